// Every element painted into a QImage at two cell sizes; pixels read where
// the drawing rules put them: the contact's plates and the NF diagonal, the
// coil's arcs, the 5-pixel rails, the block boxes, the banner and its text,
// the parallel links, and the label clipped from the left edge when it is too
// wide.
#include "ladder/CellPainter.h"
#include "tests/ladder/LadderTestSupport.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct Sized {
    int w, h;
};
// The cell sizes the window gives for two grid widths: (width - 30) / 12 and 2/3 of it.
const Sized kSizes[] = {{48, 32}, {96, 64}};

bool dark(QRgb c) { return qGray(c) < 96; }

// Whether a dark pixel lies within `radius` of (x, y).
bool darkNear(const QImage& img, int x, int y, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (img.valid(x + dx, y + dy) && dark(img.pixel(x + dx, y + dy)))
                return true;
    return false;
}

struct Canvas {
    QImage img;
    Diagram d{2};
    QRect cell;
    explicit Canvas(Sized s) : img(s.w * 12, s.h * 12, QImage::Format_RGB32), cell(0, 0, s.w, s.h)
    {
        img.fill(Qt::white);
    }
    // Paints cell (col, row) of the diagram at its place in a 12 x 12 grid.
    QRect paint(int col, int row)
    {
        QPainter p(&img);
        LadderPaint paint{p, d.table(), d.locals, QStringLiteral("Network")};
        const QRect r(col * cell.width(), row * cell.height(), cell.width(), cell.height());
        paint.LadderPLCDgridplantravailDrawCell(col, row, r);
        return r;
    }
};

struct Geo {
    int L, T, R, B, w, h, m, y0, q;
    explicit Geo(const QRect& r)
        : L(r.left()), T(r.top()), R(r.left() + r.width()), B(r.top() + r.height()), w(r.width()), h(r.height()),
          m(arrondi(T + h / 2.0)), y0(m + arrondi((B - m) / 2.0)), q(arrondi(w / 12.0))
    {
    }
};

TEST(LadderPainter, ArrondiRoundsHalvesUpAndTheLabelSizeFollowsTheCellWidth)
{
    EXPECT_EQ(arrondi(2.5), 3);
    EXPECT_EQ(arrondi(2.49), 2);
    EXPECT_EQ(arrondi(-2.5), -2);
    EXPECT_EQ(ajustementPolice1(59), 8);
    EXPECT_EQ(ajustementPolice1(60), 10);
    EXPECT_EQ(ajustementPolice1(99), 12);
    EXPECT_EQ(ajustementPolice1(100), 14);
}

TEST(LadderPainter, CourierNewAndTimesNewRomanAreDrawnWithTheirLiberationFaces)
{
    EXPECT_EQ(QFontInfo(ladderFont(courierNew(), 10)).family(), "Liberation Mono");
    EXPECT_EQ(QFontInfo(ladderFont(timesNewRoman(), 8)).family(), "Liberation Serif");
    EXPECT_TRUE(QFontInfo(ladderFont(timesNewRoman(), 12, true)).bold());
}

TEST(LadderPainter, ContactsShowTheirPlatesLeadsAndTheNFDiagonal)
{
    for (Sized s : kSizes) {
        Canvas c(s);
        c.d.contact(2, 3, QString(), TContactType::NO).contact(2, 5, QString(), TContactType::NF);
        const Geo no(c.paint(3, 2)), nf(c.paint(5, 2));
        const int x1 = no.L + arrondi(no.w / 3.0), x2 = no.R - arrondi(no.w / 3.0);
        const int d = arrondi(3 * (no.y0 - no.m) / 4.0);
        SCOPED_TRACE(s.w);
        EXPECT_TRUE(darkNear(c.img, no.L + 1, no.y0, 0));               // left lead
        EXPECT_TRUE(darkNear(c.img, x1, no.y0 - d + 1, 1));             // plates
        EXPECT_TRUE(darkNear(c.img, x2, no.y0 + d - 1, 1));
        EXPECT_FALSE(darkNear(c.img, x1, no.y0 - d - 3, 1));            // nothing above them
        EXPECT_FALSE(darkNear(c.img, no.L + no.w / 2, no.y0, 1));       // open between the plates
        const int nx1 = nf.L + arrondi(nf.w / 3.0);
        const double half = nf.L + nf.w / 2.0 - nx1;
        const int xs = nx1 + arrondi(half / 2), xe = nx1 + arrondi(3 * half / 2);
        const int ys = nf.y0 - arrondi((nf.y0 - nf.m) / 2.0), ye = nf.y0 + arrondi((nf.y0 - nf.m) / 2.0);
        EXPECT_TRUE(darkNear(c.img, (xs + xe) / 2, (ys + ye) / 2, 1));   // the NF diagonal
        EXPECT_TRUE(darkNear(c.img, xs, ys, 1));
        EXPECT_TRUE(darkNear(c.img, xe, ye, 1));
    }
}

TEST(LadderPainter, CoilsAreTwoFacingArcsShiftedFromTheRail)
{
    for (Sized s : kSizes) {
        Canvas c(s);
        c.d.coil(2, QString(), TBobineType::SORTIE_NORM);
        const Geo g(c.paint(11, 2));
        const int xa = g.L + arrondi(g.w / 4.0) - g.q;
        const int yt = g.m + arrondi((g.B - g.m) / 8.0), yb = g.B - arrondi((g.B - g.m) / 8.0);
        const int mid = (yt + yb) / 2;
        const int rightEdge = xa + arrondi(g.w / 2.0);
        SCOPED_TRACE(s.w);
        EXPECT_TRUE(darkNear(c.img, xa, mid, 1));              // the left arc's outer edge
        EXPECT_TRUE(darkNear(c.img, rightEdge - 1, mid, 1));   // the right arc's outer edge
        EXPECT_FALSE(darkNear(c.img, xa + arrondi(g.w / 6.0) + 1, mid, 0));   // open inside
        EXPECT_TRUE(darkNear(c.img, g.L + 1, g.y0, 0));        // left lead
        EXPECT_TRUE(darkNear(c.img, g.R - 2 * g.q - 1, g.y0, 0));   // right lead ends before the rail
    }
}

TEST(LadderPainter, RailsAreFivePixelsWideAndHeaderRowsHaveNoStub)
{
    for (Sized s : kSizes) {
        Canvas c(s);
        const Geo left(c.paint(0, 2)), header(c.paint(0, 0)), right(c.paint(11, 3));
        auto run = [&](int y, int from, int to) {
            int count = 0;
            for (int x = from; x < to; ++x)
                count += dark(c.img.pixel(x, y));
            return count;
        };
        SCOPED_TRACE(s.w);
        const int rail = left.L + arrondi(left.w / 4.0);
        EXPECT_EQ(run(left.T + 2, left.L, left.R), 5);
        EXPECT_TRUE(dark(c.img.pixel(rail, left.T + 2)));
        EXPECT_TRUE(dark(c.img.pixel(left.R - 1, left.T + arrondi(3 * left.h / 4.0))));   // the stub
        EXPECT_FALSE(dark(c.img.pixel(header.R - 2, header.T + arrondi(3 * header.h / 4.0))));
        const int fin = right.R - arrondi(right.w / 6.0);
        EXPECT_TRUE(dark(c.img.pixel(fin, right.T + 2)));
        EXPECT_EQ(run(right.T + 2, right.L + 1, right.R - 1), 5);
    }
}

TEST(LadderPainter, BlocksDrawTheirBoxAndTimersEndHigherThanCounters)
{
    for (Sized s : kSizes) {
        Canvas c(s);
        c.d.timer(1, 1, QStringLiteral("T"), 999, QStringLiteral("ms")).counter(3, 5, QStringLiteral("C"), 5,
                                                                             TCount::Compteur);
        const Geo hl(c.paint(1, 1)), ll(c.paint(1, 2)), cll(c.paint(5, 4));
        c.paint(2, 1);
        const Geo hr(c.paint(3, 1));
        SCOPED_TRACE(s.w);
        EXPECT_TRUE(darkNear(c.img, hl.L + arrondi(hl.w / 4.0), hl.T + arrondi(hl.h / 4.0) + 3, 1));   // box side
        EXPECT_TRUE(darkNear(c.img, hl.R - 2, hl.T + arrondi(hl.h / 4.0), 1));                          // box top
        EXPECT_TRUE(darkNear(c.img, hr.R - arrondi(hr.w / 4.0), hr.B - 2, 1));                          // right side
        EXPECT_TRUE(darkNear(c.img, hr.R - 1, hr.T + arrondi(3 * hr.h / 4.0), 0));                       // output line
        EXPECT_TRUE(darkNear(c.img, ll.R - 2, ll.T + arrondi(ll.h / 2.0), 1));     // timer bottom at h/2
        EXPECT_TRUE(darkNear(c.img, cll.R - 2, cll.B - arrondi(cll.h / 8.0), 1));  // counter bottom at B - h/8
        EXPECT_FALSE(darkNear(c.img, cll.R - 2, cll.T + arrondi(cll.h / 2.0), 0));
    }
}

TEST(LadderPainter, TheBannerCoversTheRowInTheHeaderColoursWithItsText)
{
    for (Sized s : kSizes) {
        Canvas c(s);
        c.d.comment(1, QStringLiteral("Pump"));
        const Geo g(c.paint(6, 0));   // any header cell paints the banner
        const QRect col1(s.w, 0, s.w, s.h);
        const int top = arrondi(s.h / 8.0), bottom = s.h - arrondi(s.h / 8.0);
        SCOPED_TRACE(s.w);
        EXPECT_EQ(QColor(c.img.pixel(col1.left() + 9 * s.w, s.h / 2)), QColor(Qt::blue));   // inside, blue
        EXPECT_EQ(QColor(c.img.pixel(col1.left() + 10 * s.w + 2, s.h / 2)), QColor(Qt::white));   // past its end
        EXPECT_EQ(QColor(c.img.pixel(col1.left() + 2 * s.w, top - 1)), QColor(Qt::white));   // above the outline
        EXPECT_LT(top, bottom);
        int textPixels = 0;
        for (int x = col1.left() + arrondi(s.w / 8.0); x < col1.left() + 4 * s.w; ++x)
            for (int y = top + 1; y < bottom - 1; ++y)
                textPixels += qGray(c.img.pixel(x, y)) > 160;   // white text on blue
        EXPECT_GT(textPixels, 10);
        (void)g;
    }
}

TEST(LadderPainter, ParallelLinksRunOnTheLeftEdgeAndLongLabelsStartAtTheLeftEdge)
{
    Canvas c({48, 32});
    c.d.contact(2, 4, QStringLiteral("AVeryLongInputName")).parallel(2, 4);
    const Geo upper(c.paint(4, 2)), lower(c.paint(4, 3));
    EXPECT_TRUE(dark(c.img.pixel(upper.L, upper.B - 2)));
    EXPECT_TRUE(dark(c.img.pixel(lower.L, lower.T + 2)));
    EXPECT_FALSE(dark(c.img.pixel(lower.L, lower.B - 2)));
    int firstDark = -1;
    for (int x = upper.L; x < upper.R && firstDark < 0; ++x)
        for (int y = upper.T; y < upper.T + upper.h / 2; ++y)
            if (dark(c.img.pixel(x, y))) {
                firstDark = x;
                break;
            }
    EXPECT_GE(firstDark, upper.L);
    EXPECT_LE(firstDark, upper.L + 3);   // drawn from the left edge, not centred
    for (int y = upper.T; y < upper.T + upper.h / 2; ++y)
        EXPECT_FALSE(dark(c.img.pixel(upper.R + 1, y)));   // and clipped to the cell
}

} // namespace
