// Cell geometry, with L, T, R, B the cell's edges (R and B just outside it, as
// the system's rectangles have them), w = R - L, h = B - T, r = arrondi:
//   m = r(T + h/2) the middle, y0 = m + r((B - m)/2) the rung line,
//   q = r(w/12) the shift of coil shapes away from the right rail.
// Texts are placed by their top-left corner with cx, cy their extent.
#include "ladder/CellPainter.h"
#include "ladder/EditRules.h"
#include "ladder/LadderPaint.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

// Paints ladder cells, turning a cell record and a rectangle into contacts, coils, links, banners
// and blocks. LadderPLCDgridplantravailDrawCell is the entry: it looks up the record, picks the
// routine by cell type, then adds corner points, rails and parallel links, which must come last
// because the shape routines begin by filling the cell. Within a contact or coil the shape comes
// first, then its letter or diagonal, then the label. Positions come from the rectangle through
// Geo, so parts drawn in neighbouring cells meet. The pen, brush and font helpers switch between
// screen and print. ladderFont itself gives any name but Courier New the serif face.
QFont ladderFont(const QString& systemName, double points, bool bold)
{
    const bool mono = systemName.compare(courierNew(), Qt::CaseInsensitive) == 0;
    QFont f(mono ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Serif"));
    f.setStyleHint(mono ? QFont::TypeWriter : QFont::Serif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The limits belong to the larger size: 59 gives 8, 60 gives 10, 80 gives 12 and 100 gives 14.
int ajustementPolice1(int width) { return width < 60 ? 8 : width < 80 ? 10 : width < 100 ? 12 : 14; }

namespace {
// The measures shared by the drawing routines. A cell at (0,0) of 96 x 64 has R = 96, B = 64, m =
// 32, y0 = 48 and q = 8; the examples below use this cell.
struct Geo {
    // The order of declaration matters: members are initialised in this order, and m, y0 and q are
    // computed from those before them.
    int L, T, R, B, w, h, m, y0, q;
    explicit Geo(const QRect& r)
        : L(r.left()), T(r.top()), R(r.left() + r.width()), B(r.top() + r.height()), w(r.width()),
          h(r.height()), m(arrondi(T + h / 2.0)), y0(m + arrondi((B - m) / 2.0)), q(arrondi(w / 12.0))
    {
    }
};
// Takes edges in Geo's sense, with x2 and y2 just outside, so box(L, T, R, B) gives back the
// cell's own rectangle.
QRect box(int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1, y2 - y1); }
} // namespace

// Print ignores the colours stored in the cell, so highlighting on the screen does not reach the
// paper. Shapes and texts should take their colour from here and from brush, not from the record.
uint32_t LadderPaint::pen(const TCellRecord& c) const { return style.print ? kBlack : c.CellPen; }
uint32_t LadderPaint::brush(const TCellRecord& c) const { return style.print ? kWhite : c.CellBrush; }

// On the screen the size follows the cell width; in print it is a fixed 8 points whatever the
// width.
QFont LadderPaint::labelFont(int width) const
{
    return style.print ? ladderFont(timesNewRoman(), 8) : ladderFont(courierNew(), ajustementPolice1(width));
}
QFont LadderPaint::blockFont(int width) const
{
    return style.print ? ladderFont(courierNew(), 8) : ladderFont(courierNew(), ajustementPolice1(width));
}

void LadderPaint::fill(const QRect& r, uint32_t colour) { painter.fillRect(r, ladderColor(colour)); }

void LadderPaint::line(int x1, int y1, int x2, int y2, uint32_t colour, int width)
{
    // With a flat cap a line ends at its end points. A square cap would push a 5 wide rail about
    // 2.5 pixels into the rows above and below.
    painter.setPen(QPen(ladderColor(colour), width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(x1, y1, x2, y2);
}

QString LadderPaint::label(const TCellRecord& c) const { return elementLabel(c, locals); }

// ---------------------------------------------------------------- the dispatch

void LadderPaint::LadderPLCDgridplantravailDrawCell(int col, int row, const QRect& rect)
{
    // A position without a record is left untouched, not even cleared.
    const TCellRecord* cell = table.cellAt(row, col);
    if (!cell)
        return;
    const TCellRecord& c = *cell;
    switch (c.CellType) {
    case TCellType::Aucun: fill(rect, brush(c)); break;
    case TCellType::Contact: DessinContact(rect, c); break;
    case TCellType::Bobine: DessinBobine(rect, c); break;
    case TCellType::Lien: DessinLienSerie(rect, c); break;
    case TCellType::Bloc:
        c.BlocTypeRecord.BlocType == TBlocType::TIMER ? DessinTempo(rect, c) : DessinCounter(rect, c);
        break;
    case TCellType::Commentaire:
        DessinCommentaire(rect, row, col, c);
        if (col == 11)
            DessinFinReseau(rect);
        break;
    case TCellType::Extra:
        c.ExtraType == TExtraType::Actionneur ? DessinExtraAction(rect, c) : DessinExtraCondition(rect, c);
        break;
    }
    // From here on the additions go over the finished cell; drawn earlier, they would be wiped by
    // the fill in the shape routines.
    DessinQuadrillage(rect);
    if (col == 0) {
        // Column 0 belongs to the left rail: whatever its record made the switch draw is covered
        // in white, and parallel links are not drawn there. Column 1 tells whether the row is a
        // header; a missing record counts as an ordinary row.
        fill(rect, kWhite);
        const TCellRecord* first = table.cellAt(row, 1);
        DessinDebutReseau(rect, first && first->isHeader());
    } else {
        // The banner clears the row through column 11 on the screen, so the right rail has to be
        // drawn after it.
        if (col == 11)
            DessinFinReseau(rect);
        if (c.Lienparallelehaut)
            DessinLPH(rect, c);
        if (c.Lienparallelebas)
            DessinLPB(rect, c);
    }
}

// ---------------------------------------------------------------- frame

void LadderPaint::DessinQuadrillage(const QRect& r)
{
    const Geo g(r);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPoint(g.L, g.T);
    // R and B lie just outside the cell, so the last pixels inside are R - 1 and B - 1.
    painter.drawPoint(g.R - 1, g.T);
    painter.drawPoint(g.R - 1, g.B - 1);
    painter.drawPoint(g.L, g.B - 1);
}

void LadderPaint::DessinDebutReseau(const QRect& r, bool headerRow)
{
    const Geo g(r);
    if (style.print)   // on paper the rail runs on column 1's left edge, with no stub
        return line(g.L, g.T, g.L, g.B, kBlack, style.rail);
    const int x = g.L + arrondi(g.w / 4.0);
    line(x, g.T, x, g.B, kBlack, style.rail);
    // The stub joins the rail to the rung at three quarters of the height, 48 in a 64 high cell,
    // the same as y0. A header row has a banner in place of a rung, so it gets no stub.
    if (!headerRow) {
        const int y = g.T + arrondi(3 * g.h / 4.0);
        line(x, y, g.R, y, kBlack, 1);
    }
}

void LadderPaint::DessinFinReseau(const QRect& r)
{
    const Geo g(r);
    // One sixth of the width is about 2q, so the rail stands where coilShape ends its right lead:
    // 96 - 16 = 80 in the example cell.
    const int x = g.R - arrondi(g.w / 6.0);
    line(x, g.T, x, g.B, kBlack, style.rail);
}

void LadderPaint::DessinLPH(const QRect& r, const TCellRecord& c)
{
    const Geo g(r);
    // Runs from the top edge to just past the rung: 0 to 49 in the example cell, where the rung is
    // at 48. DessinLPB starts at the same point and goes on to the bottom, so a cell with both
    // links shows one unbroken vertical.
    line(g.L, g.T, g.L, g.B - arrondi(g.h / 4.0) + 1, pen(c), style.link);
}

void LadderPaint::DessinLPB(const QRect& r, const TCellRecord& c)
{
    const Geo g(r);
    line(g.L, g.B - arrondi(g.h / 4.0) + 1, g.L, g.B, pen(c), style.link);
}

// ---------------------------------------------------------------- contacts and coils

// The label in the upper half of the cell, centred (shifted left by `shift`
// for coil shapes) or from the left edge when it is not narrower than the cell.
void LadderPaint::upperLabel(const QRect& r, const TCellRecord& c, const QString& text, int shift)
{
    const Geo g(r);
    // The font is set before the metrics are read, since fontMetrics describes the painter's
    // current font.
    painter.setFont(labelFont(g.w));
    const QFontMetrics fm = painter.fontMetrics();
    const int cx = fm.horizontalAdvance(text), cy = fm.height();
    // A text 40 wide in a 96 wide cell starts at 48 - 20 = 28, or at 20 for a coil with shift 8.
    // One that is too wide starts at the left edge, so its beginning stays readable and its end is
    // clipped.
    const int x = cx < g.w ? g.L + arrondi(g.w / 2.0 - cx / 2.0 - shift) : g.L;
    const int y = g.T + arrondi(g.h / 4.0 - cy / 2.0);
    painter.save();
    // The clip stops a tall or long label from running into the shape below or the next cell. It
    // is set between save and restore, as it would otherwise cut everything painted later.
    painter.setClipRect(box(g.L, g.T, g.R, g.T + arrondi(g.h / 2.0)));
    painter.setPen(ladderColor(pen(c)));
    // drawText takes the baseline, while y is the top of the text; adding the ascent converts one
    // into the other, here and in the other text routines.
    painter.drawText(x, y + fm.ascent(), text);
    painter.restore();
}

void LadderPaint::contactShape(const QRect& r, const TCellRecord& c)
{
    const Geo g(r);
    fill(r, brush(c));
    // The plates stand at one and two thirds of the width, 32 and 64, and reach d = 12 above and
    // below the rung: 36 to 60, which stays below the middle line at 32 and so clear of the label.
    const int x1 = g.L + arrondi(g.w / 3.0), x2 = g.R - arrondi(g.w / 3.0);
    const int d = arrondi(3 * (g.y0 - g.m) / 4.0);
    line(g.L, g.y0, x1, g.y0, pen(c), style.lead);
    line(g.R, g.y0, x2, g.y0, pen(c), style.lead);
    line(x1, g.y0 - d, x1, g.y0 + d, pen(c), style.plate);
    line(x2, g.y0 - d, x2, g.y0 + d, pen(c), style.plate);
}

void LadderPaint::letterOnContact(const QRect& r, const TCellRecord& c, const QString& letter)
{
    const Geo g(r);
    const int d = arrondi(3 * (g.y0 - g.m) / 4.0);
    QFont f = ladderFont(courierNew(), 8);
    // In a low cell the formula falls to zero or below, which is no valid font size; hence the
    // minimum of 1. A height of 64 gives 24 - 3 = 21.
    const int size = std::max(1, arrondi(3 * g.h / 8.0) - 3);
    // The same number is taken as device pixels in print and as points on the screen.
    style.print ? f.setPixelSize(size) : f.setPointSize(size);
    painter.setFont(f);
    const QFontMetrics fm = painter.fontMetrics();
    const int cx = fm.horizontalAdvance(letter), cy = fm.height();
    painter.setPen(ladderColor(pen(c)));
    painter.drawText(g.L + arrondi(g.w / 2.0 - cx / 2.0), g.y0 - d + arrondi((2 * d - cy) / 2.0) + fm.ascent(), letter);
}

void LadderPaint::DessinContact(const QRect& r, const TCellRecord& c)
{
    const Geo g(r);
    contactShape(r, c);
    const int x1 = g.L + arrondi(g.w / 3.0);
    // Half the gap between the plates, 48 - 32 = 16. The diagonal takes the middle half of the
    // gap: from 32 + 8 = 40 to 32 + 24 = 56, and from 40 to 56 in height, so it crosses the rung
    // at its centre without touching the plates.
    const double half = g.L + g.w / 2.0 - x1;
    switch (c.ContactType) {
    case TContactType::NF:
        line(x1 + arrondi(half / 2), g.y0 - arrondi((g.y0 - g.m) / 2.0), x1 + arrondi(3 * half / 2),
             g.y0 + arrondi((g.y0 - g.m) / 2.0), pen(c), style.diagonal);
        break;
    case TContactType::FP: letterOnContact(r, c, QStringLiteral("P")); break;
    case TContactType::FN: letterOnContact(r, c, QStringLiteral("N")); break;
    case TContactType::NO: break;
    }
    upperLabel(r, c, label(c), 0);
}

void LadderPaint::DessinExtraCondition(const QRect& r, const TCellRecord& c)
{
    contactShape(r, c);
    letterOnContact(r, c, QStringLiteral("F"));
    // The text comes straight from the record here, without the lookup through label that ordinary
    // contacts use.
    upperLabel(r, c, c.TextExtra, 0);
}

// The coil: two arcs facing each other like a pair of parentheses. The
// system's arcs run anticlockwise from a start to an end radial; in Qt's
// angles (anticlockwise, 0 at three o'clock) the left one starts at 90 and
// the right one at 270 degrees, each over 180.
void LadderPaint::coilShape(const QRect& r, const TCellRecord& c)
{
    const Geo g(r);
    fill(r, brush(c));
    // Moved left by q, the coil spans 16 to 64 in the example cell, with its centre at 40 instead
    // of 48. letterOnCoil and upperLabel are given the same shift, so a change here must be made
    // there too.
    const int xa = g.L + arrondi(g.w / 4.0) - g.q;
    line(g.L, g.y0, xa, g.y0, pen(c), style.lead);
    line(g.R - arrondi(g.w / 4.0) - g.q, g.y0, g.R - 2 * g.q, g.y0, pen(c), style.lead);
    const int yt = g.m + arrondi((g.B - g.m) / 8.0), yb = g.B - arrondi((g.B - g.m) / 8.0);
    painter.setPen(QPen(ladderColor(pen(c)), style.arc, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree. The left arc is the left half of an ellipse
    // in 16 to 48, the right arc the right half of one in 32 to 64, so their outermost points, 16
    // and 64, meet the ends of the two leads on the rung.
    painter.drawArc(box(xa, yt, xa + arrondi(g.w / 3.0), yb), 90 * 16, 180 * 16);
    painter.drawArc(box(xa + arrondi(g.w / 3.0) - arrondi(g.w / 6.0), yt, xa + arrondi(g.w / 2.0), yb), 270 * 16,
                    180 * 16);
}

void LadderPaint::letterOnCoil(const QRect& r, const TCellRecord& c, const QString& letter)
{
    const Geo g(r);
    QFont f = ladderFont(courierNew(), 8);
    const int size = std::max(1, arrondi((g.B - g.m) / 2.0));
    style.print ? f.setPixelSize(size) : f.setPointSize(size);
    painter.setFont(f);
    const QFontMetrics fm = painter.fontMetrics();
    const int cx = fm.horizontalAdvance(letter), cy = fm.height();
    painter.setPen(ladderColor(pen(c)));
    painter.drawText(g.L + arrondi(g.w / 2.0 - cx / 2.0 - g.q), g.T + arrondi(3 * g.h / 4.0) - arrondi(cy / 2.0)
                         + fm.ascent(), letter);
}

void LadderPaint::DessinBobine(const QRect& r, const TCellRecord& c)
{
    const Geo g(r);
    coilShape(r, c);
    switch (c.BobineType) {
    case TBobineType::SORTIE_INV: {
        // The diagonal is centred on the shifted coil: it runs from 32 to 47 across and from 40 to
        // 56 down, between the arcs.
        const int xs = g.L + arrondi(g.w / 2.0 - g.w / 12.0) - g.q;
        line(xs, g.m + arrondi((g.B - g.m) / 4.0), xs + arrondi(g.w / 6.0) - 1, g.B - arrondi((g.B - g.m) / 4.0),
             pen(c), style.diagonal);
        break;
    }
    case TBobineType::ACTION_SET: letterOnCoil(r, c, QStringLiteral("S")); break;
    case TBobineType::ACTION_RESET: letterOnCoil(r, c, QStringLiteral("R")); break;
    case TBobineType::SORTIE_NORM: break;
    }
    upperLabel(r, c, label(c), g.q);
}

void LadderPaint::DessinExtraAction(const QRect& r, const TCellRecord& c)
{
    const Geo g(r);
    coilShape(r, c);
    letterOnCoil(r, c, QStringLiteral("F"));
    upperLabel(r, c, c.TextExtra, g.q);
}

void LadderPaint::DessinLienSerie(const QRect& r, const TCellRecord& c)
{
    const Geo g(r);
    fill(r, brush(c));
    line(g.L, g.y0, g.R, g.y0, pen(c), style.lead);
}

// ---------------------------------------------------------------- the banner

void LadderPaint::DessinCommentaire(const QRect& r, int row, int col, const TCellRecord& c)
{
    // Only the Debut cell holds the banner; the others in the row redraw it by calling the
    // dispatch for column 1. The test on col ends the recursion there. The translated rectangle is
    // right only while the columns are equally wide: from column 5 it moves four widths left. In
    // print nothing is repainted, so the banner is drawn once.
    if (c.CaseReseau != TReseau::Debut) {
        // The banner covers the whole row: any header cell repaints it.
        if (col != 1 && !style.print)
            LadderPLCDgridplantravailDrawCell(1, row, r.translated((1 - col) * r.width(), 0));
        return;
    }
    const Geo g(r);
    const QString text = networkWord + QLatin1Char(' ') + QString::number(c.NumeroReseau) + QStringLiteral(": ") + c.Texte;
    const int top = g.T + arrondi(g.h / 8.0), bottom = g.B - arrondi(g.h / 8.0);
    QRect outline;
    int textX = 0;
    if (style.print) {
        outline = box(g.R, top, g.L + 10 * g.w - 1, bottom);
        painter.setFont(ladderFont(timesNewRoman(), 12, true));
        textX = g.R + arrondi(g.w / 8.0);
    } else {
        // Clears eleven cell widths, counted from this cell, while the outline below covers only
        // ten; the rest is left to the right rail.
        fill(box(g.L, g.T, g.L + 11 * g.w, g.B), kWhite);
        outline = box(g.L, top, g.L + 10 * g.w - 1, bottom);
        painter.setFont(labelFont(g.w));
        textX = g.L + arrondi(g.w / 8.0);
    }
    painter.setPen(QPen(ladderColor(pen(c)), style.banner, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(ladderColor(brush(c)));
    // Qt strokes a rectangle's right and bottom sides one pixel beyond its size, so it is made one
    // smaller to keep a 1 wide outline within the area.
    painter.drawRect(outline.adjusted(0, 0, -1, -1));
    painter.setBrush(Qt::NoBrush);
    const QFontMetrics fm = painter.fontMetrics();
    painter.save();
    // A long title is cut at the banner's edge instead of running on over the rail.
    painter.setClipRect(outline);
    painter.drawText(textX, top + arrondi((bottom - top - fm.height()) / 2.0) + fm.ascent(), text);
    painter.restore();
}

// ---------------------------------------------------------------- blocks

void LadderPaint::blockText(const QRect& r, const TCellRecord& c, const QString& text, int x, int y,
                            const QRect& clip)
{
    const QFontMetrics fm = painter.fontMetrics();
    painter.save();
    // Passing {} as clip means the whole cell. The text is drawn in the painter's current font,
    // which block sets beforehand.
    painter.setClipRect(clip.isNull() ? r : clip);
    painter.setPen(ladderColor(pen(c)));
    painter.drawText(x, y + fm.ascent(), text);
    painter.restore();
}

void LadderPaint::DessinTempo(const QRect& r, const TCellRecord& c) { block(r, c, true); }
void LadderPaint::DessinCounter(const QRect& r, const TCellRecord& c) { block(r, c, false); }

// Draws one of the six cells that together form a timer or counter; elt() tells which part this
// is. The H parts draw the box's top and the upper stretch of its sides, the L parts the lower
// stretch and the bottom, so the box is complete only when all six are painted with the same cell
// size.
void LadderPaint::block(const QRect& r, const TCellRecord& c, bool timer)
{
    const Geo g(r);
    const TBlocTypeRecord& b = c.BlocTypeRecord;
    fill(r, brush(c));
    painter.setFont(blockFont(g.w));
    const QFontMetrics fm = painter.fontMetrics();
    const int cy = fm.height();
    auto width = [&](const QString& s) { return fm.horizontalAdvance(s); };
    const uint32_t p = pen(c);
    const int boxTop = g.T + arrondi(g.h / 4.0);
    // A timer's box ends halfway down its lower row. A counter's goes on to an eighth above the
    // edge, which makes room for the reset input that LL draws at three quarters of the height.
    const int boxBottom = timer ? g.T + arrondi(g.h / 2.0) : g.B - arrondi(g.h / 8.0);
    const int quarter = arrondi(g.w / 4.0), lineY = g.T + arrondi(3 * g.h / 4.0);
    // Centres the text in the lower half of the cell: with h = 64 and a text height of 14 the top
    // is 64 - (9 + 14) = 41, leaving 9 pixels above and below.
    const int lowTextY = g.B - arrondi((arrondi(g.h / 2.0) - cy) / 2.0 + cy);
    // Like upperLabel, a text as wide as the cell or wider is not centred but starts at fallback,
    // and the clip cuts its end.
    auto centred = [&](const QString& s, int fallback) {
        return width(s) < g.w ? g.L + arrondi(g.w / 2.0 - width(s) / 2.0) : fallback;
    };
    switch (b.elt()) {
    case TElt::HL: {
        line(g.L, lineY, g.L + quarter, lineY, p, style.link);
        line(g.L + quarter, g.B, g.L + quarter, boxTop, p, style.box);
        line(g.L + quarter, boxTop, g.R, boxTop, p, style.box);
        if (timer) {
            const QString e = QStringLiteral("E");
            blockText(r, c, e, g.L + arrondi(g.w / 4.0 + (arrondi(g.w / 3.0) - width(e)) / 2.0),
                      g.B - arrondi((arrondi(g.h / 3.0) - cy) / 2.0 + cy), {});
        } else {
            const QString s = b.TypeCount == TCount::Decompteur ? QStringLiteral("CDN") : QStringLiteral("CUP");
            // Only the first letter is measured: the text starts where a lone C would be centred
            // in the third of the cell beside the box's side, then runs on to the right. With a C
            // 8 wide that is 24 + (32 - 8) / 2 = 36. RST in LL is placed the same way by its R.
            const int cxC = width(QStringLiteral("C"));
            blockText(r, c, s, cxC < g.w ? g.L + arrondi(g.w / 4.0 + (arrondi(g.w / 3.0) - cxC) / 2.0) : g.L, lowTextY,
                      {});
        }
        break;
    }
    case TElt::HM: {
        line(g.L, boxTop, g.R, boxTop, p, style.box);
        const QString& name = b.name();
        // A timer's name is centred in the whole space under the box's top, three quarters of the
        // cell, a counter's in the lower half. The clip starts at the box's top, so a tall name
        // cannot show above it.
        const int y = timer ? g.B - arrondi((arrondi(3 * g.h / 4.0) - cy) / 2.0 + cy) : lowTextY;
        blockText(r, c, name, centred(name, timer ? g.L + 1 : g.L), y, box(g.L, boxTop, g.R, g.B));
        break;
    }
    case TElt::HR: {
        line(g.L, boxTop, g.R - quarter, boxTop, p, style.box);
        line(g.R - quarter, boxTop, g.R - quarter, g.B, p, style.box);
        line(g.R - quarter, lineY, g.R, lineY, p, style.link);
        const QString qs = QStringLiteral("Q");
        // Mirrors the placing of the input letter, measured from the right edge: a Q 8 wide starts
        // at 96 - (24 + 20) = 52, centred in the band from 40 to 72.
        blockText(r, c, qs, g.R - arrondi(g.w / 4.0 + (arrondi(g.w / 3.0) + width(qs)) / 2.0), lowTextY, {});
        break;
    }
    case TElt::LL: {
        line(g.R, boxBottom, g.L + quarter, boxBottom, p, style.box);
        // The side runs up to T - 1, one pixel into the cell above, so that it joins the side
        // drawn there without a gap.
        line(g.L + quarter, boxBottom, g.L + quarter, g.T - 1, p, style.box);
        if (!timer) {
            line(g.L, lineY, g.L + quarter, lineY, p, style.link);
            const int cxR = width(QStringLiteral("R"));
            blockText(r, c, QStringLiteral("RST"),
                      cxR < g.w ? g.L + arrondi(g.w / 4.0 + (arrondi(g.w / 3.0) - cxR) / 2.0) : g.L,
                      g.B - arrondi((arrondi(g.h / 2.0) - cy) / 2.0 + cy + 5), {});
        }
        break;
    }
    case TElt::LM: {
        line(g.L, boxBottom, g.R, boxBottom, p, style.box);
        // A variable's name takes precedence over the number: the value, for a timer with its unit
        // directly after it, is shown only when the name is empty.
        const QString preset = timer ? (b.TimerVar.isEmpty() ? QString::number(b.TimerValue) + b.TimerUnit : b.TimerVar)
                                     : (b.CounterVar.isEmpty() ? QString::number(b.CountValue) : b.CounterVar);
        // A timer's preset is centred on a quarter of the height, the middle of the strip above
        // the box's bottom. A counter's sits 5 pixels higher than centred in the lower half: with
        // a text height of 14 it covers 36 to 50, clear of the bottom line at 56.
        const int y = timer ? g.T + arrondi(g.h / 4.0 - cy / 2.0)
                            : g.B - arrondi((arrondi(g.h / 2.0) - cy) / 2.0 + cy + 5);
        blockText(r, c, preset, centred(preset, g.L), y, box(g.L, g.T, g.R, boxBottom));
        break;
    }
    case TElt::LR:
        line(g.L, boxBottom, g.R - quarter, boxBottom, p, style.box);
        line(g.R - quarter, boxBottom, g.R - quarter, g.T - 1, p, style.box);
        break;
    }
}
