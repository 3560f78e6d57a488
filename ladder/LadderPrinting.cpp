// Page geometry, from the page's width W and height H in device pixels:
// top r(0.05 H), bottom r(0.95 H), left r(2W/21), right r(19.5W/21); 18 rows
// of rh = r((bottom - top)/18), 11 columns of cw = r((right - left)/11).
// The printout is laid out first (which row or legend line goes on which
// page, and where), then drawn, so the footers know the page count.
#include "ladder/LadderPrinting.h"
#include "ladder/CellPainter.h"
#include "ladder/LadderTexts.h"
#include "ladder/PresetInput.h"
#include "model/services/Language.h"
#include "model/services/Printing.h"
#include "platform/FileResolver.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <vector>

// ---------------------------------------------------------------- the selection

QList<int> printAll(int networkCount) { return printRange(1, networkCount, networkCount); }

QList<int> printRange(int from, int to, int networkCount)
{
    QList<int> list;
    for (int n = std::max(from, 1); n <= std::min(to, networkCount); ++n)
        list << n;
    return list;
}

QList<int> printList(const QString& text, int networkCount)
{
    QList<int> list;
    for (const QString& piece : text.split(QLatin1Char('-'))) {
        const NumberRead r = readInteger32(piece);
        if (r.ok && r.value > 0 && r.value <= networkCount)
            list << int(r.value);
    }
    return list;
}

QString diagramNetworks(int networkCount)
{
    if (networkCount < 1)
        return ReadString(ladtext::NoNetwork);
    if (networkCount == 1)
        return ReadString(ladtext::OneNetwork);
    return ReadString(ladtext::NetworksOneTo).arg(networkCount);
}

PrintFieldVerdict checkPrintRange(const QString& from, const QString& to, int networkCount)
{
    const NumberRead a = readInteger32(from), b = readInteger32(to);
    if (!a.ok)
        return {0, a.badPos, a.badLength, numberRefusal(from, a)};
    if (!b.ok)
        return {1, b.badPos, b.badLength, numberRefusal(to, b)};
    if (b.value < a.value)
        return {1, 0, int(to.size()), ReadString(ladtext::RangeEndBeforeStart).arg(int64_t(a.value))};
    // A range that reaches into the diagram prints the networks it holds; one
    // wholly beyond either end would print nothing.
    if (a.value > networkCount)
        return {0, 0, int(from.size()), diagramNetworks(networkCount)};
    if (b.value < 1)
        return {1, 0, int(to.size()), diagramNetworks(networkCount)};
    return {};
}

// list = number {"-" number}, the numbers strictly increasing.
PrintFieldVerdict checkPrintList(const QString& text, int networkCount)
{
    if (text.isEmpty())
        return {2, 0, 0, ReadString(ladtext::ListEmpty)};
    for (int i = 0; i < text.size(); ++i)
        if ((text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) && text[i] != QLatin1Char('-'))
            return {2, i, 1, ReadString(ladtext::ListCharacter).arg(text[i])};
    int start = 0;
    double previous = -1;
    QString previousText;
    bool namesOne = false;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char('-'))
            continue;
        const QString piece = text.mid(start, i - start);
        if (piece.isEmpty())
            return {2, i < text.size() ? i : i - 1, 1, ReadString(ladtext::ListDashAlone)};
        const NumberRead r = readInteger32(piece);
        if (!r.ok)
            return {2, start + r.badPos, r.badLength, numberRefusal(piece, r)};
        if (r.value <= previous)
            return {2, start, int(piece.size()), ReadString(ladtext::ListNotIncreasing).arg(piece, previousText)};
        namesOne = namesOne || (r.value >= 1 && r.value <= networkCount);
        previous = r.value;
        previousText = piece;
        start = i + 1;
    }
    if (!namesOne)
        return {2, 0, int(text.size()), diagramNetworks(networkCount)};
    return {};
}

// ---------------------------------------------------------------- layout

namespace {

constexpr int kRowsPerPage = 18;

struct PageGeometry {
    int W, H, top, bottom, left, right, rh, cw;
    PageGeometry(int w, int h)
        : W(w), H(h), top(arrondi(0.05 * h)), bottom(arrondi(0.95 * h)), left(arrondi(2.0 * w / 21)),
          right(arrondi(19.5 * w / 21)), rh(arrondi((bottom - top) / double(kRowsPerPage))),
          cw(arrondi((right - left) / 11.0))
    {
    }
};

// One thing to print: a grid row, or a legend line under its network.
struct Item {
    int page = 0;
    int y = 0;
    int row = -1;          // grid row, or -1 for a legend line
    QString legend;
    int indent = 0;        // a legend's continued line starts under its text
};

struct NetworkRows {
    std::vector<int> rows;       // the rows that print, header included
    QStringList conditions, actions;
};

// A legend line: its text and how far in it starts.
struct LegendLine {
    QString text;
    int indent = 0;
};

bool rowPrints(const TLigne& row)
{
    for (const TCellRecord& c : row.Colonne)
        if (c.CellType != TCellType::Aucun || c.Lienparallelehaut || c.Lienparallelebas)
            return true;
    return false;
}

// RowUsed and NbRowUsed over one network: its printing rows, and the free
// texts that are not narrower than a column (they go to the legend).
NetworkRows networkRows(const TTable& table, int header, int cw, const QFontMetrics& legendFont)
{
    NetworkRows n;
    for (int r = header; r < table.rowCount(); ++r) {
        const TLigne* row = table.row(r);
        if (r > header && row->isHeader())
            break;
        if (!rowPrints(*row))
            continue;
        n.rows.push_back(r);
        for (int col = 1; col < kColumns; ++col) {
            const TCellRecord& c = row->Colonne[col];
            if (c.CellType == TCellType::Extra && legendFont.horizontalAdvance(c.TextExtra) >= cw)
                (c.ExtraType == TExtraType::Condition ? n.conditions : n.actions) << c.TextExtra;
        }
    }
    return n;
}

// The legend's box: from column 2 to the grid's last column but one.
int legendWidth(const PageGeometry& g) { return g.right - g.cw - (g.left + g.cw); }

// One legend, "Condition<k>:  text", broken into lines that fit the width:
// at blanks where it can, inside a word that alone is too wide. The lines
// after the first start under the text, so the name stands out.
std::vector<LegendLine> wrapLegend(const QString& label, const QString& text, int width, const QFontMetrics& fm)
{
    std::vector<LegendLine> lines;
    const QString head = label + QStringLiteral(":  ");
    const int indent = std::min(fm.horizontalAdvance(head), width / 2);
    QString rest = text;
    QString current = head;
    int room = width;
    auto fits = [&](const QString& t) { return fm.horizontalAdvance(t) <= room; };
    while (!rest.isEmpty()) {
        // The longest start of rest that fits, ended at a blank when one is in it.
        int take = 0;
        while (take < rest.size() && fits(current + rest.left(take + 1)))
            ++take;
        if (take < rest.size()) {
            const int blank = rest.left(take + 1).lastIndexOf(QLatin1Char(' '));
            if (blank > 0)
                take = blank + 1;
            else if (take == 0 && current.isEmpty())
                take = 1;   // not one character fits: it goes alone
        }
        current += rest.left(take);
        rest.remove(0, take);
        if (!rest.isEmpty() || !current.isEmpty()) {
            lines.push_back({current, lines.empty() ? 0 : indent});
            current.clear();
            room = width - indent;
        }
    }
    if (lines.empty())
        lines.push_back({head, 0});
    return lines;
}

std::vector<LegendLine> legendLines(const NetworkRows& n, int width, const QFontMetrics& fm)
{
    std::vector<LegendLine> lines;
    auto add = [&](const QStringList& texts, const char* name) {
        for (int k = 0; k < texts.size(); ++k)
            for (LegendLine& l : wrapLegend(QLatin1String(name) + QString::number(k + 1), texts[k], width, fm))
                lines.push_back(std::move(l));
    };
    add(n.conditions, "Condition");
    add(n.actions, "Action");
    return lines;
}

int linesNeeded(const NetworkRows& n, int legendLineCount)
{
    return int(n.rows.size()) + (legendLineCount + 2) / 3;
}

int headerIndexOf(const TTable& table, int network)
{
    int index = 0;
    for (TLigne* row = table.FirstRow; row; row = row->LigneSuivante, ++index)
        if (row->isHeader() && row->Colonne[1].NumeroReseau == network)
            return index;
    return -1;
}

// Places every row and legend line. Space is counted in thirds of a row (a
// legend line takes one third, the gap before the legend too): a page holds
// 54. A network whose line count (rows, plus its legend lines three to a
// row) does not fit on the page started goes to a fresh page; what of a
// network longer than a page does not fit goes on to the next.
std::vector<Item> layout(const LadderPrintJob& job, const QList<int>& selection, const PageGeometry& g,
                         const QFontMetrics& legendFont, int* pages)
{
    constexpr int kThirds = 3 * kRowsPerPage;
    std::vector<Item> items;
    int page = 0, units = 0;
    const int legendStep = arrondi(g.rh / 3.0);
    auto place = [&](int size) {
        if (units > 0 && units + size > kThirds) {
            ++page;
            units = 0;
        }
        const int y = g.top + (units / 3) * g.rh + (units % 3) * legendStep;
        units += size;
        return y;
    };
    for (int network : selection) {
        const int header = headerIndexOf(job.table, network);
        if (header < 0)
            continue;
        const NetworkRows n = networkRows(job.table, header, g.cw, legendFont);
        const std::vector<LegendLine> legends = legendLines(n, legendWidth(g), legendFont);
        const int lines = (units + 2) / 3;
        units = 3 * lines;
        if (lines > 0 && lines + linesNeeded(n, int(legends.size())) > kRowsPerPage) {
            ++page;
            units = 0;
        }
        for (int r : n.rows)
            items.push_back({page, place(3), r, {}, 0});
        if (!legends.empty())
            place(1);
        for (const LegendLine& l : legends) {
            const int y = place(1);
            items.push_back({page, y, -1, l.text, l.indent});
        }
    }
    *pages = items.empty() ? 0 : page + 1;
    return items;
}

// ---------------------------------------------------------------- drawing

// Everything on paper is measured with the painter's metrics, the printer's,
// never the screen's. The title stands centred on the page and within the
// grid's width: a wider one loses its beginning, so the task's name at its
// end stays.
void PresentationPage(QPainter& p, const LadderPrintJob& job, const PageGeometry& g, int page, int pages)
{
    QFont title = ladderFont(timesNewRoman(), 12, true);
    title.setUnderline(true);
    p.setFont(title);
    p.setPen(Qt::black);
    QFontMetrics fm = p.fontMetrics();
    const int halfWidth = std::min(arrondi(g.W / 2.0) - g.left, g.right - arrondi(g.W / 2.0));
    const QString text = fm.elidedText(job.texts.title + QStringLiteral(": ") + normalizeSeparators(job.taskPath),
                                       Qt::ElideLeft, 2 * halfWidth);
    p.drawText(arrondi(g.W / 2.0) - arrondi(fm.horizontalAdvance(text) / 2.0), arrondi(0.02 * g.H) + fm.ascent(), text);
    p.setFont(ladderFont(timesNewRoman(), 10));
    fm = p.fontMetrics();
    const int y = arrondi(0.98 * g.H) + fm.ascent();
    p.drawText(arrondi(0.05 * g.W), y, QStringLiteral("Page %1/%2").arg(page).arg(pages));
    p.drawText(arrondi(0.9 * g.W), y, QLocale().toString(job.date, QLocale::ShortFormat));
}

// The free text a cell shows on paper: its own, or its legend's name.
void printRow(LadderPaint& paint, const LadderPrintJob& job, const PageGeometry& g, int row, int y,
              const QFontMetrics& legendFont, int& conditions, int& actions)
{
    const TLigne* line = job.table.row(row);
    for (int col = 1; col < kColumns; ++col) {
        TCellRecord c = line->Colonne[col];
        const QRect rect(g.left + (col - 1) * g.cw, y, g.cw, g.rh);
        switch (c.CellType) {
        case TCellType::Contact: paint.DessinContact(rect, c); break;
        case TCellType::Bobine: paint.DessinBobine(rect, c); break;
        case TCellType::Lien: paint.DessinLienSerie(rect, c); break;
        case TCellType::Bloc:
            c.BlocTypeRecord.BlocType == TBlocType::TIMER ? paint.DessinTempo(rect, c) : paint.DessinCounter(rect, c);
            break;
        case TCellType::Commentaire: paint.DessinCommentaire(rect, row, col, c); break;
        case TCellType::Extra:
            if (legendFont.horizontalAdvance(c.TextExtra) >= g.cw)
                c.TextExtra = c.ExtraType == TExtraType::Condition ? QStringLiteral("Condition%1").arg(++conditions)
                                                                   : QStringLiteral("Action%1").arg(++actions);
            c.ExtraType == TExtraType::Actionneur ? paint.DessinExtraAction(rect, c) : paint.DessinExtraCondition(rect, c);
            break;
        case TCellType::Aucun: break;
        }
        if (col == 1)
            paint.DessinDebutReseau(rect, line->isHeader());
        if (col == 11)
            paint.DessinFinReseau(rect);
        if (c.Lienparallelehaut)
            paint.DessinLPH(rect, c);
        if (c.Lienparallelebas)
            paint.DessinLPB(rect, c);
    }
}

} // namespace

int ImpressionSelection(const LadderPrintJob& job, const QList<int>& selection)
{
    if (selection.isEmpty())
        return 0;
    const PrintJob printJob(job.texts.job, job.texts.job);
    if (!printJob.started())
        return 0;
    QPrinter& printer = printJob.printer();
    QPainter& p = printJob.painter();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const PageGeometry g(page.width(), page.height());
    const QFont legend = ladderFont(timesNewRoman(), 8);
    const QFontMetrics legendFont(legend, &printer);
    int pages = 0;
    const std::vector<Item> items = layout(job, selection, g, legendFont, &pages);
    LadderPaint paint{p, job.table, job.locals, job.texts.network, LadderPaintStyle::printer()};
    int current = -1, conditions = 0, actions = 0;
    for (const Item& item : items) {
        if (item.page != current) {
            if (current >= 0)
                printer.newPage();
            current = item.page;
            PresentationPage(p, job, g, current + 1, pages);
        }
        if (item.row >= 0) {
            if (job.table.row(item.row)->isHeader())
                conditions = actions = 0;
            printRow(paint, job, g, item.row, item.y, legendFont, conditions, actions);
        } else {
            p.setFont(legend);
            p.setPen(Qt::black);
            const QRect box(g.left + g.cw + item.indent, item.y, legendWidth(g) - item.indent, arrondi(g.rh / 3.0));
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop, item.legend);
        }
    }
    return pages;
}
