// Draws the task editor's pictures: the splitter's two pictures (the tree
// shown, the tree hidden) and the pictures of the tool buttons, as BMP files
// on the buttons' grey; the two operator terminals' pictures of the screen
// designers; and the graphic terminal's 6 x 8 display font T6963C.BMP (16
// characters a row from character 32, black points on white).
// Usage: krdtas-draw-pictures FOLDER
#include "T6963Glyphs.h"
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

// Renders a fixed set of small pictures in memory and writes them as BMP files into one folder.
// DrawAll runs through the list: painted pictures go through Picture, which prepares a grey image,
// hands a painter to the caller's drawing function and saves the result, while the font bitmap is
// set pixel by pixel and goes through Save. Both build the path from the shared folder string, so
// main must set it before DrawAll runs. Failures travel up as false and end as the exit code,
// without stopping the remaining pictures.
constexpr int kButton = 22;
const QColor kFace(240, 240, 240);
const QColor kInk(40, 40, 40);
const QColor kRed(200, 30, 30);
const QColor kGreen(20, 150, 40);
QString folder;

// Runs draw at once, before returning, so drawing functions may hold references to the caller's
// data. False means the file could not be written; the reason is printed here, and callers need
// only pass the result on.
bool Picture(const char* name, int w, int h, const std::function<void(QPainter&)>& draw)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill must come before painting. Antialiased edges
    // blend into this grey and the format has no transparency: a picture looks right only on a
    // background of the same colour.
    image.fill(kFace);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // Painting ends before the image is saved, so the file holds the finished drawing.
    p.end();
    const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".BMP");
    if (!image.save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool Button(const char* name, const std::function<void(QPainter&)>& draw) { return Picture(name, kButton, kButton, draw); }

QPen Line(const QColor& c = kInk, qreal w = 1.6) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Leaves its own pen and brush set on the painter, as Triangle and Dot do; code drawing after any
// of them must set its own.
void Magnifier(QPainter& p, QPointF centre, qreal r)
{
    p.setPen(Line(kInk, 2));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(centre, r, r);
    p.setPen(Line(kInk, 3));
    // The handle starts on the rim, as 0.7 is close to the cosine of 45 degrees, and ends at 1.6
    // radii. With centre 9 and radius 5.5 it runs from 12.85 to 17.8 in both directions, which
    // still leaves room for the 3 wide pen in a 22 pixel button.
    p.drawLine(centre + QPointF(r * 0.7, r * 0.7), centre + QPointF(r * 1.6, r * 1.6));
}

// Points right: the tip is the middle of the right edge of r. Without an outline the shape stays
// inside r.
void Triangle(QPainter& p, const QColor& c, QRectF r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF{r.topLeft(), QPointF(r.right(), r.center().y()), r.bottomLeft()});
}

// The outline is centred on the circle's edge, so the dot reaches half a pixel beyond r.
void Dot(QPainter& p, QPointF centre, qreal r)
{
    p.setPen(Line(QColor(120, 0, 0), 1));
    p.setBrush(kRed);
    p.drawEllipse(centre, r, r);
}

void Letters(QPainter& p, const QString& text, const QRectF& r, int size)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is in pixels, not points, so the letters keep their proportion to the picture
    // whatever the screen's resolution.
    f.setPixelSize(size);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(r, Qt::AlignCenter, text);
}

// The splitter's picture: a grip with an arrow towards where the tree goes.
bool Splitter(const char* name, bool pointsLeft)
{
    return Picture(name, 10, 60, [=](QPainter& p) {
        p.setPen(QPen(QColor(160, 160, 160), 1));
        p.setBrush(QColor(225, 225, 225));
        p.drawRoundedRect(QRectF(0.5, 0.5, 9, 59), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        // Pointing left gives the triangle (2,30), (8,24), (8,36); pointing right mirrors it
        // within the 10 pixel width, with the tip at 8 and the base at 2.
        const qreal tip = pointsLeft ? 2 : 8, base = pointsLeft ? 8 : 2;
        p.drawPolygon(QPolygonF{QPointF(tip, 30), QPointF(base, 24), QPointF(base, 36)});
    });
}

// For images filled without a painter; it names the file and reports failure the same way as
// Picture.
bool Save(const QImage& image, const char* name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".BMP");
    if (!image.save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The display font: every glyph in its 6 x 8 cell; codes without a glyph
// stay blank.
bool T6963Font()
{
    // The 224 codes from 32 to 255 make 14 rows of 16 cells, an image of 96 x 112 pixels. A reader
    // of the font must use the same cell size and first code.
    constexpr int kCellW = 6, kCellH = 8, kPerRow = 16, kFirst = 32, kCount = 256 - kFirst;
    QImage image(kCellW * kPerRow, kCellH * (kCount / kPerRow), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Sets one row of a glyph. Code 65 is the 33rd after 32, so it lands in column 1 of cell row
    // 2, with its corner at x = 6, y = 16. Bit 0x10 is the leftmost of five points; the sixth
    // column stays white as the gap between characters. Only black points are written, so calls
    // for the same cell add up and cannot erase. Codes below 32 would fall outside the image.
    auto put = [&](int code, int row, uint8_t bits) {
        const int x = ((code - kFirst) % kPerRow) * kCellW, y = ((code - kFirst) / kPerRow) * kCellH + row;
        for (int col = 0; col < 5; ++col)
            if (bits & (0x10 >> col))
                image.setPixel(x + col, y, qRgb(0, 0, 0));
    };
    for (const TGlyph& g : kT6963Glyphs)
        for (int row = 0; row < 7; ++row)
            put(g.Code, row, g.Rows[size_t(row)]);
    // An accented character is put together from the glyph of its base letter and its own two top
    // rows. The base's rows 0 and 1 are left out, since points once set could not be cleared to
    // make room for the accent. If the base has no glyph, only the accent rows and the cedilla
    // appear.
    for (const TAccented& a : kT6963Accented) {
        for (const TGlyph& g : kT6963Glyphs) {
            if (g.Code != uint8_t(a.Base))
                continue;
            for (int row = 2; row < 7; ++row)
                put(a.Code, row, g.Rows[size_t(row)]);
        }
        put(a.Code, 0, a.Top0);
        put(a.Code, 1, a.Top1);
        // The cedilla is a single point in the middle column (0x04 is column 2) of the eighth row,
        // which ordinary glyphs leave blank.
        if (a.Cedilla)
            put(a.Code, 7, 0x04);
    }
    return Save(image, "T6963C");
}

// A terminal's front: a dark bezel around a window of the given size.
bool Terminal(const char* name, int w, int h, const QRect& window, const QColor& glass)
{
    return Picture(name, w, h, [=](QPainter& p) {
        p.setPen(QPen(QColor(30, 30, 30), 2));
        p.setBrush(QColor(70, 75, 85));
        // The 2 wide pen is centred on a rectangle one pixel in from the border, so its outer edge
        // just reaches the picture's edge.
        p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 8, 8);
        p.setPen(QPen(QColor(20, 20, 20), 2));
        p.setBrush(glass);
        // The frame is drawn two pixels outside window to keep its stroke off the glass. For a
        // window starting at 20 the edge is at 18 and the stroke covers 17 to 19, so the full 240
        // x 128 area of the first terminal stays free.
        p.drawRect(window.adjusted(-2, -2, 2, 2));
    });
}

// The assistant tree's pictures TREE0..TREE6: cards, constants, variables,
// tasks, a card, a group of names, a name.
bool TreePictures()
{
    // The index in this array is the digit in the file name, so reordering the entries changes
    // which picture a tree node gets. Coordinates ending in .5 put a 1 wide line exactly on one
    // row or column of pixels, which keeps it sharp under antialiasing.
    const std::function<void(QPainter&)> draw[7] = {
        [](QPainter& p) {   // the rack
            p.setPen(Line(kInk, 1));
            p.setBrush(QColor(120, 140, 170));
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            for (int x : {4, 7, 10, 13})
                p.drawLine(QPointF(x, 4), QPointF(x, 12));
        },
        [](QPainter& p) { Letters(p, QStringLiteral("K"), QRectF(0, 0, 16, 16), 12); },
        [](QPainter& p) { Letters(p, QStringLiteral("x"), QRectF(0, 0, 16, 16), 13); },
        [](QPainter& p) {   // a page of text
            p.setPen(Line(kInk, 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3.5, 1.5, 9, 13));
            for (int y : {5, 8, 11})
                p.drawLine(QPointF(5, y), QPointF(11, y));
        },
        [](QPainter& p) {   // a card
            p.setPen(Line(kInk, 1));
            p.setBrush(kGreen);
            p.drawRect(QRectF(2.5, 3.5, 11, 9));
            p.setBrush(QColor(230, 200, 60));
            p.drawRect(QRectF(4.5, 12.5, 7, 2));
        },
        [](QPainter& p) {   // a folder
            p.setPen(Line(QColor(150, 120, 0), 1));
            p.setBrush(QColor(255, 220, 110));
            p.drawRect(QRectF(1.5, 4.5, 13, 9));
            p.drawRect(QRectF(1.5, 2.5, 5, 2));
        },
        [](QPainter& p) {   // a name
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 80, 200));
            p.drawEllipse(QPointF(8, 8), 3, 3);
        },
    };
    bool ok = true;
    for (int i = 0; i < 7; ++i)
        ok &= Picture(qPrintable(QStringLiteral("TREE%1").arg(i)), 16, 16, draw[i]);
    return ok;
}

bool DrawAll()
{
    // Results are joined with &=, which evaluates its right side even when ok is already false; &&
    // would skip the pictures after the first failure.
    bool ok = T6963Font();
    ok &= TreePictures();
    ok &= Terminal("VESK640", 280, 168, QRect(20, 20, 240, 128), Qt::black);
    ok &= Terminal("VESK80", 300, 110, QRect(40, 12, 164, 84), QColor(120, 130, 60));
    ok &= Splitter("VSPLITON", true);
    ok &= Splitter("VSPLITOF", false);
    ok &= Button("TASKFIND", [](QPainter& p) { Magnifier(p, {9, 9}, 5.5); });
    ok &= Button("TASKREPL", [](QPainter& p) {
        Magnifier(p, {7, 7}, 4.5);
        p.setPen(Line(kGreen, 2));
        p.drawLine(QPointF(12, 18), QPointF(20, 18));
        p.drawLine(QPointF(17, 15), QPointF(20, 18));
        p.drawLine(QPointF(17, 21), QPointF(20, 18));
    });
    ok &= Button("TASKPRNT", [](QPainter& p) {
        p.setPen(Line());
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 2.5, 10, 7));
        // Order matters here: the body is painted after the upper sheet, and the lower sheet after
        // the body, so that it covers the body's lower part and seems to come out of it.
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(QRectF(2.5, 9.5, 17, 7), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 14.5, 10, 5));
    });
    ok &= Button("TASKHELP", [](QPainter& p) {
        p.setPen(Line(QColor(150, 120, 0), 1));
        p.setBrush(QColor(255, 230, 110));
        p.drawEllipse(QPointF(11, 11), 9, 9);
        Letters(p, QStringLiteral("?"), QRectF(0, 0, 22, 22), 14);
    });
    ok &= Button("TASKDLG", [](QPainter& p) {
        p.setPen(Line());
        p.setBrush(QColor(60, 90, 60));
        p.drawRoundedRect(QRectF(2.5, 3.5, 17, 12), 1.5, 1.5);
        p.setPen(Line(QColor(150, 255, 150), 1));
        p.drawLine(QPointF(5, 7), QPointF(13, 7));
        p.drawLine(QPointF(5, 10), QPointF(16, 10));
        p.setPen(Line());
        p.drawLine(QPointF(11, 15.5), QPointF(11, 19));
        p.drawLine(QPointF(6, 19.5), QPointF(16, 19.5));
    });
    ok &= Button("TASKEDIT", [](QPainter& p) {
        p.setPen(Line());
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 8.5, 14, 7));
        p.setPen(Line(kInk, 1));
        p.drawLine(QPointF(5, 10.5), QPointF(5, 13.5));
        p.setPen(Line(QColor(0, 90, 200), 2.4));
        p.drawLine(QPointF(12, 18), QPointF(20, 4));
    });
    ok &= Button("TASKFMT", [](QPainter& p) { Letters(p, QStringLiteral("$#"), QRectF(0, 0, 22, 22), 11); });
    ok &= Button("TASKRUN0", [](QPainter& p) { Triangle(p, kGreen, QRectF(6, 4, 12, 14)); });
    ok &= Button("TASKRUN1", [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 80, 200));
        p.drawRect(QRectF(6, 4, 4, 14));
        p.drawRect(QRectF(13, 4, 4, 14));
    });
    ok &= Button("TASKSTEP", [](QPainter& p) {
        p.setPen(Line(kInk, 1.2));
        for (int y : {5, 11, 17})
            p.drawLine(QPointF(11, y), QPointF(20, y));
        p.setPen(Line(kGreen, 2));
        p.drawLine(QPointF(4, 5), QPointF(4, 11));
        Triangle(p, kGreen, QRectF(2, 9, 6, 6).translated(0, 0));
    });
    ok &= Button("TASKBRK0", [](QPainter& p) { Dot(p, {11, 11}, 6); });
    // The dot is smaller and moved up and left compared with TASKBRK0, making room for the white
    // pointer drawn over its lower right part.
    ok &= Button("TASKBRK1", [](QPainter& p) {
        Dot(p, {8, 8}, 5);
        p.setPen(Line(kInk, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF{QPointF(11, 10), QPointF(11, 21), QPointF(14, 18), QPointF(17, 21), QPointF(19, 19),
                                QPointF(16, 16), QPointF(20, 14)});
    });
    ok &= Button("TASKBRKX", [](QPainter& p) {
        Dot(p, {11, 11}, 6);
        p.setPen(Line(kInk, 2.2));
        p.drawLine(QPointF(4, 4), QPointF(18, 18));
        p.drawLine(QPointF(18, 4), QPointF(4, 18));
    });
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts need the application object before any text is drawn. It also takes Qt's own options,
    // such as -platform, out of argc, so the arguments are counted only afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: krdtas-draw-pictures FOLDER\n");
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too and accepts an existing folder. The result is not looked
    // at: if the folder cannot be made, the saves fail and report it.
    QDir().mkpath(folder);
    // Exit code 0 means every picture was written, 1 that at least one was not, and 2, above, a
    // wrong call.
    return DrawAll() ? 0 : 1;
}
