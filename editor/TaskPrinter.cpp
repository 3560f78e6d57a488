/*
 * Prints a task's text in two passes. LayoutTaskPages first splits the lines into pages of
 * numbered rows, using only a width function and a limit, and PrintTask then draws those pages
 * through TPageFrame, which turns fractions of the page into device units. The layout has to be
 * complete before the first page is drawn, because DrawPageFrame puts the page total in each
 * footer.
 */
#include "editor/TaskPrinter.h"
#include "model/services/Printing.h"
#include "platform/FileResolver.h"
#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace {

constexpr int kLastRow = 60;
constexpr int kShortString = 255;

// The shortest prefix of rest wider than limit, or the whole rest.
int PieceLength(const QString& rest, const std::function<double(const QString&)>& width, double limit)
{
    if (width(rest) <= limit)
        return int(rest.size());
    // Binary search, which relies on a prefix never getting narrower as it grows. The result here
    // is at least 1, so the loop in LayoutTaskPages always moves on. With characters 1 wide and a
    // limit of 10, 25 characters come out as pieces of 11, 11 and 3.
    int low = 1, high = int(rest.size());   // width(rest.left(high)) > limit
    while (low < high) {
        const int mid = (low + high) / 2;
        if (width(rest.left(mid)) > limit)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

struct TPageFrame {
    QPainter& painter;
    double w, h;

    int X(double fraction) const { return int(std::lround(w * fraction)); }
    int Y(double fraction) const { return int(std::lround(h * fraction)); }
    // Text with its top-left corner at (x, y), as the printout places it.
    void Text(int x, int y, const QString& text) const
    {
        // drawText takes the baseline, so the font's ascent is added to y.
        painter.drawText(QPointF(x, y + QFontMetricsF(painter.font(), painter.device()).ascent()), text);
    }
};

QFont Font(const char* family, int points, bool bold = false, bool underline = false)
{
    QFont font(QString::fromLatin1(family), points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void DrawPageFrame(const TPageFrame& f, int page, int total, const QString& caption, const QString& fileName)
{
    if (page == 1) {
        f.painter.setFont(Font("TIMES NEW ROMAN", 12, true, true));
        const double textWidth = QFontMetricsF(f.painter.font(), f.painter.device()).horizontalAdvance(caption);
        f.Text(int(std::lround((f.w - textWidth) * 0.5)), f.Y(0.02), caption);
    }
    f.painter.setFont(Font("TIMES NEW ROMAN", 10));
    f.Text(f.X(0.9), f.Y(0.98), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    f.Text(f.X(0.05), f.Y(0.98), QStringLiteral("%1 - Page %2/%3").arg(fileName).arg(page).arg(total));
    if (page > 1)
        f.Text(f.X(0.8), f.Y(0.05), caption);
}

} // namespace

QList<TPrintPage> LayoutTaskPages(const QStringList& lines, const std::function<double(const QString&)>& width,
                                  double limit)
{
    QList<TPrintPage> pages(1);
    int row = 1;
    for (int i = 0; i < lines.size(); ++i) {
        QString rest = lines[i].left(kShortString);
        // The body runs at least once, so an empty line still takes a row.
        do {
            if (row > kLastRow) {   // a wrapped line goes on over the page's end, never over its footer
                pages.append(TPrintPage());
                row = 0;
            }
            const int n = PieceLength(rest, width, limit);
            pages.last().append({row++, rest.left(n)});
            rest.remove(0, n);
        } while (!rest.isEmpty());
        // Breaks only when lines are left: 60 short lines fill rows 1 to 60 of one page, and a
        // 61st goes to row 0 of the next.
        if (row > kLastRow && i + 1 < lines.size()) {
            pages.append(TPrintPage());
            row = 0;
        }
    }
    return pages;
}

void PrintTask(const QString& caption, const QString& projectFile, const QStringList& lines)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintJob job(QStringLiteral("Quillane"), caption);
    if (job.started()) {
        QPrinter& printer = job.printer();
        QPainter& painter = job.painter();
        const TPageFrame frame{painter, double(printer.width()), double(printer.height())};
        const QFont body = Font("COURIER NEW", 10);
        // Measured against the printer, so that the widths are in the same units as frame.w.
        const QFontMetricsF metrics(body, &printer);
        const QList<TPrintPage> pages = LayoutTaskPages(
            lines, [&](const QString& text) { return metrics.horizontalAdvance(text); }, frame.w * 0.8);
        const QString fileName = QFileInfo(normalizeSeparators(projectFile)).fileName();
        for (int p = 0; p < pages.size(); ++p) {
            if (p > 0)
                printer.newPage();
            DrawPageFrame(frame, p + 1, int(pages.size()), caption, fileName);
            // DrawPageFrame leaves its own font on the painter, so the body font is set again for
            // each page.
            painter.setFont(body);
            for (const TPrintRow& row : pages[p])
                frame.Text(frame.X(0.1), frame.Y(row.row * 0.015 + 0.05), row.text);
        }
    }
    QGuiApplication::restoreOverrideCursor();
}
