// Draws the program's pictures: the tool-button icons, the splash and about
// pictures, the main window's background and the project window's pictures. Usage: quilder-draw-pictures FOLDER
#include "shell/pictures/DrawProjectPictures.h"
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// Side of the square tool icons in pixels. The numbers in the icon drawings below are coordinates
// on this canvas, with y growing downwards.
constexpr int kIcon = 24;
// The target folder, set by main before the first Save; Save adds the slash between it and the
// file name.
QString folder;

// Names the path on stderr when writing fails and returns false, leaving it to the caller to go
// on. The format is passed explicitly and does not depend on the file's extension.
bool Save(const QImage& image, const char* name, const char* format = "PNG")
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (!image.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Gives draw a cleared canvas with its own painter, so pens and brushes set for one icon never
// carry over to the next.
bool Icon(const char* name, const std::function<void(QPainter&)>& draw)
{
    QImage image(kIcon, kIcon, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // Painting has to be finished before the image is saved.
    p.end();
    return Save(image, name);
}

QPen Outline(const QColor& c = QColor(40, 40, 40), qreal w = 1.2) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A thick arrow from a to b.
void Arrow(QPainter& p, QPointF a, QPointF b, const QColor& color)
{
    p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    // The unit vector along the arrow, with n at right angles to it. The two points must differ,
    // or this divides by zero.
    const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF n(-d.y(), d.x());
    // The tip lies 2.5 beyond b and the base 3.5 before it, 4 to each side. From (18, 9) to (18,
    // 20) this gives the tip (18, 22.5) and the base corners (14, 16.5) and (22, 16.5), so b needs
    // some room to the canvas edge.
    QPolygonF head{b + d * 2.5, b - d * 3.5 + n * 4, b - d * 3.5 - n * 4};
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(head);
}

// Draws a sheet with its top right corner cut off by 5 pixels; the two lines added at the end form
// the folded flap, so r must be wider and higher than 5.
void Page(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(Outline());
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5));
    p.drawLine(QPointF(r.right() - 5, r.top() + 5), QPointF(r.right(), r.top() + 5));
}

void TextLines(QPainter& p, qreal x, qreal y, qreal w, int n)
{
    p.setPen(QPen(QColor(90, 110, 160), 1.2));
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(x, y + 3 * i), QPointF(x + w - (i % 2) * 3, y + 3 * i));
}

// A controller card: a green board with a connector and chips.
void Card(QPainter& p, const QRectF& r)
{
    p.setPen(Outline(QColor(20, 70, 30)));
    p.setBrush(QColor(60, 150, 80));
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(QColor(220, 180, 60));
    p.setPen(Qt::NoPen);
    // The contacts sit on the lower edge, 3.2 apart. On the 14 wide card at x = 2 they start at 4,
    // 7.2, 10.4 and 13.6, and the last ends at 15.6, just inside the board.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(r.left() + 2 + i * 3.2, r.bottom() - 2.5, 2, 2.5));
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRectF(r.left() + 3, r.top() + 3, 5, 4));
    p.drawRect(QRectF(r.left() + 10, r.top() + 3, 3, 4));
}

void Variables(QPainter& p)
{
    p.setPen(QPen(QColor(30, 60, 140)));
    QFont f(QStringLiteral("DejaVu Sans"));
    // Set in pixels, not points, so the text keeps its size whatever the screen resolution.
    f.setPixelSize(11);
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.drawText(QRectF(1, 2, 16, 14), Qt::AlignCenter, QStringLiteral("x="));
}

// Draws a toothed wheel as one closed path of 2 * teeth arcs' chords, alternately at the full
// radius and at 78 percent of it. Each chord spans an angle of pi / teeth, so its end has the same
// angle as the next one's start and the joining line becomes a straight tooth flank. With 8 teeth
// there are 16 chords of 22.5 degrees each.
void Gear(QPainter& p, QPointF c, qreal r, int teeth, const QColor& color)
{
    QPainterPath path;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a = M_PI * i / teeth;
        const qreal rr = (i % 2) ? r * 0.78 : r;
        const qreal a1 = a - M_PI / teeth / 2, a2 = a + M_PI / teeth / 2;
        const QPointF p1 = c + QPointF(std::cos(a1), std::sin(a1)) * rr;
        const QPointF p2 = c + QPointF(std::cos(a2), std::sin(a2)) * rr;
        if (i == 0)
            path.moveTo(p1);
        else
            path.lineTo(p1);
        path.lineTo(p2);
    }
    path.closeSubpath();
    path.addEllipse(c, r * 0.32, r * 0.32);
    // With this rule the inner circle is a hole that shows what lies beneath, not a filled disc.
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(Outline(color.darker(170), 1.0));
    p.setBrush(color);
    p.drawPath(path);
}

// Draws and saves the tool icons one after another. The &= does not short-circuit, so a failed
// file does not keep the following ones from being written, and each failure gets its own message.
bool DrawIcons()
{
    const QColor up(200, 70, 20), down(20, 120, 200), red(200, 30, 30), green(30, 150, 50);
    bool ok = true;
    ok &= Icon("ToolNew.png", [](QPainter& p) {
        Page(p, QRectF(5, 2, 14, 19));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 200, 30));
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, alternate between radius 5 and 2.2. The angle starts
            // at -90 degrees, which is upwards here, so the first corner is (18, 13).
            const qreal a = -M_PI / 2 + M_PI * i / 5, r = (i % 2) ? 2.2 : 5.0;
            star << QPointF(18 + r * std::cos(a), 18 + r * std::sin(a));
        }
        p.drawPolygon(star);
    });
    ok &= Icon("ToolOpen.png", [](QPainter& p) {
        p.setPen(Outline(QColor(120, 80, 10)));
        p.setBrush(QColor(230, 180, 60));
        p.drawPolygon(QPolygonF{{2, 6}, {8, 6}, {10, 8}, {19, 8}, {19, 19}, {2, 19}});
        // The front flap comes second because it overlaps the back of the folder.
        p.setBrush(QColor(250, 210, 100));
        p.drawPolygon(QPolygonF{{5, 11}, {22, 11}, {19, 19}, {2, 19}});
    });
    ok &= Icon("ToolSave.png", [](QPainter& p) {
        p.setPen(Outline(QColor(20, 30, 70)));
        p.setBrush(QColor(50, 80, 170));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(QRectF(13, 4.5, 2.5, 4));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 13, 12, 8));
    });
    ok &= Icon("ToolPrint.png", [](QPainter& p) {
        Page(p, QRectF(7, 2, 10, 9));
        p.setPen(Outline());
        p.setBrush(QColor(170, 170, 180));
        p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 15, 12, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 200, 40));
        p.drawEllipse(QPointF(18.5, 12), 1.2, 1.2);
    });
    ok &= Icon("ToolAdd.png", [green](QPainter& p) {
        p.setPen(Outline(green.darker(160)));
        p.setBrush(green);
        p.drawPolygon(QPolygonF{{9, 3}, {15, 3}, {15, 9}, {21, 9}, {21, 15}, {15, 15}, {15, 21}, {9, 21}, {9, 15},
                                {3, 15}, {3, 9}, {9, 9}});
    });
    ok &= Icon("ToolModify.png", [](QPainter& p) {
        p.setPen(Outline());
        p.setBrush(QColor(240, 190, 50));
        p.drawPolygon(QPolygonF{{6, 15}, {16, 5}, {19, 8}, {9, 18}});
        p.setBrush(QColor(240, 150, 150));
        p.drawPolygon(QPolygonF{{16, 5}, {18, 3}, {21, 6}, {19, 8}});
        p.setBrush(QColor(250, 230, 190));
        p.drawPolygon(QPolygonF{{6, 15}, {9, 18}, {4, 20}});
        p.setPen(QPen(QColor(30, 30, 30), 1.4));
        p.drawLine(QPointF(3, 22), QPointF(21, 22));
    });
    ok &= Icon("ToolDelete.png", [red](QPainter& p) {
        p.setPen(QPen(red, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
    ok &= Icon("ToolView.png", [](QPainter& p) {
        // The handle is drawn first, so the lens and its rim cover the handle's round end.
        p.setPen(QPen(QColor(90, 60, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 15), QPointF(21, 21));
        p.setPen(Outline(QColor(40, 40, 40), 2));
        p.setBrush(QColor(190, 225, 250));
        p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    });
    ok &= Icon("ToolCompile.png", [](QPainter& p) {
        Page(p, QRectF(2, 2, 13, 17));
        TextLines(p, 4.5, 7, 7, 4);
        // Drawn after the page to lie over its lower corner; centre 16.5 and radius 6.5 bring the
        // teeth to 23, within the canvas of 24.
        Gear(p, QPointF(16.5, 16.5), 6.5, 8, QColor(150, 150, 160));
    });
    ok &= Icon("ToolLink.png", [](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.drawLine(QPointF(2, 12), QPointF(7, 12));
        p.drawLine(QPointF(17, 12), QPointF(22, 12));
        p.setPen(Outline());
        p.setBrush(QColor(230, 120, 30));
        p.drawRoundedRect(QRectF(6, 7, 6, 10), 1.5, 1.5);
        p.setBrush(QColor(40, 120, 210));
        p.drawRoundedRect(QRectF(13, 7, 5, 10), 1.5, 1.5);
        p.setPen(QPen(QColor(120, 120, 120), 1.6));
        p.drawLine(QPointF(12, 9.5), QPointF(13.5, 9.5));
        p.drawLine(QPointF(12, 14.5), QPointF(13.5, 14.5));
    });
    ok &= Icon("ToolReceiveSetup.png", [down](QPainter& p) {
        // The card ends at x = 16, and the arrow's shaft at x = 18 passes beside it; only the
        // head, drawn last, reaches back to 14.
        Card(p, QRectF(2, 2, 14, 12));
        Arrow(p, QPointF(18, 9), QPointF(18, 20), down);
    });
    ok &= Icon("ToolSendSetup.png", [up](QPainter& p) {
        Card(p, QRectF(2, 2, 14, 12));
        Arrow(p, QPointF(18, 21), QPointF(18, 10), up);
    });
    ok &= Icon("ToolReceiveVariables.png", [down](QPainter& p) {
        Variables(p);
        Arrow(p, QPointF(18, 9), QPointF(18, 20), down);
    });
    ok &= Icon("ToolSendVariables.png", [up](QPainter& p) {
        Variables(p);
        Arrow(p, QPointF(18, 21), QPointF(18, 10), up);
    });
    ok &= Icon("ToolSendTasks.png", [up](QPainter& p) {
        Page(p, QRectF(2, 2, 13, 19));
        TextLines(p, 4.5, 7, 7, 5);
        Arrow(p, QPointF(19, 21), QPointF(19, 10), up);
    });
    ok &= Icon("ToolClearTasks.png", [red](QPainter& p) {
        Page(p, QRectF(2, 2, 13, 19));
        TextLines(p, 4.5, 7, 7, 5);
        p.setPen(QPen(red, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 13), QPointF(21, 21));
        p.drawLine(QPointF(21, 13), QPointF(13, 21));
    });
    ok &= Icon("ToolRun.png", [green](QPainter& p) {
        p.setPen(Outline(green.darker(170)));
        p.setBrush(green);
        p.drawPolygon(QPolygonF{{6, 3}, {20, 12}, {6, 21}});
    });
    ok &= Icon("ToolStop.png", [red](QPainter& p) {
        p.setPen(Outline(red.darker(170)));
        p.setBrush(red);
        p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
    });
    ok &= Icon("ToolTerminal.png", [](QPainter& p) {
        p.setPen(Outline());
        p.setBrush(QColor(190, 190, 195));
        p.drawRoundedRect(QRectF(2, 3, 20, 15), 2, 2);
        p.setBrush(QColor(20, 30, 30));
        p.drawRect(QRectF(4, 5, 16, 11));
        p.setBrush(QColor(150, 150, 155));
        p.drawRect(QRectF(8, 18, 8, 3));
        p.setPen(QPen(QColor(80, 240, 100), 1.4));
        p.drawPolyline(QPolygonF{{6, 8}, {8.5, 10.5}, {6, 13}});
        p.drawLine(QPointF(10, 13), QPointF(14, 13));
    });
    ok &= Icon("ToolScope.png", [](QPainter& p) {
        p.setPen(Outline());
        p.setBrush(QColor(60, 70, 90));
        p.drawRoundedRect(QRectF(2, 3, 20, 18), 2, 2);
        p.setBrush(QColor(10, 40, 20));
        p.drawRect(QRectF(4, 5, 16, 14));
        p.setPen(QPen(QColor(40, 110, 60), 0.6));
        // Three lines each way divide the 16 by 14 screen into quarters: x = 8, 12, 16 and y =
        // 8.5, 12, 15.5.
        for (int i = 1; i < 4; ++i) {
            p.drawLine(QPointF(4 + 4 * i, 5), QPointF(4 + 4 * i, 19));
            p.drawLine(QPointF(4, 5 + 3.5 * i), QPointF(20, 5 + 3.5 * i));
        }
        QPolygonF wave;
        // 33 points half a pixel apart cover the screen's width. The sine repeats every 16 points,
        // so two full waves show; the minus makes the first half-wave rise, and the amplitude of 5
        // keeps y between 7 and 17.
        for (int x = 0; x <= 32; ++x)
            wave << QPointF(4 + x * 0.5, 12 - 5 * std::sin(x * M_PI / 8));
        p.setPen(QPen(QColor(120, 255, 140), 1.3));
        p.drawPolyline(wave);
    });
    return ok;
}

// The large pictures: a deep blue field with a motion profile, an axis gear
// and a dark band at the foot for the white status text.
QImage Banner(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(18, 42, 96));
    sky.setColorAt(1, QColor(8, 92, 140));
    // Covers the whole image, which is needed as its pixels are undefined until now.
    p.fillRect(image.rect(), sky);

    // A nearly transparent white, so the 20 pixel grid only tints the gradient.
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    for (int x = 0; x < width; x += 20)
        p.drawLine(x, 0, x, height);
    for (int y = 0; y < height; y += 20)
        p.drawLine(0, y, width, y);

    // A trapezoid velocity profile and its S-shaped position curve.
    p.setPen(QPen(QColor(255, 200, 60), 3));
    p.drawPolyline(QPolygonF{{30, 130}, {110, 50}, {250, 50}, {330, 130}});
    QPolygonF position;
    for (int i = 0; i <= 100; ++i) {
        const qreal t = i / 100.0;
        // Two parabolas that meet at t = 0.5 with s = 0.5 and the same slope. At t = 0.25, s is
        // 0.125, which puts the point at (105, 118.125); the curve spans the same x range, 30 to
        // 330, as the trapezoid.
        const qreal s = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        position << QPointF(30 + 300 * t, 130 - 95 * s);
    }
    p.setPen(QPen(QColor(120, 220, 255), 2.5));
    p.drawPolyline(position);

    // Placed from the right edge, so the gears keep their distance to it at other widths. The
    // centres are about 113 pixels apart and the radii add up to 96, so the wheels do not touch.
    Gear(p, QPointF(width - 95, 90), 62, 14, QColor(200, 210, 225));
    Gear(p, QPointF(width - 170, 175), 34, 10, QColor(160, 175, 200));

    // Half-transparent black over the lowest 30 pixels. At a height of 299 it starts at 269, so
    // the splash's status label and progress bar, at 274 and 276, lie on it.
    p.fillRect(QRect(0, height - 30, width, 30), QColor(0, 0, 0, 140));
    p.setPen(QPen(QColor(255, 200, 60), 2));
    p.drawLine(0, height - 30, width, height - 30);
    return image;
}

// Draws two concentric gears on a transparent ground, so the window's own colour shows around them
// and through the centre.
QImage Background()
{
    QImage image(220, 220, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Gear(p, QPointF(110, 110), 100, 16, QColor(150, 150, 150));
    // Even between its teeth this gear reaches a radius of 35.1, enough to cover the large gear's
    // hole of 32; only its own hole of 14.4 stays open.
    Gear(p, QPointF(110, 110), 45, 10, QColor(170, 170, 170));
    return image;
}

// The status bar's link picture (a bitmap on the bar's grey): two plugs,
// joined and green when the controller answers, apart and red when it does not.
QImage LinkPicture(bool connected)
{
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor lamp = connected ? QColor(40, 170, 60) : QColor(200, 40, 40);
    // Half of the gap moves each plug outwards. Joined, they cover x = 6 to 13 and 14 to 21;
    // apart, 4 to 11 and 16 to 23.
    const qreal gap = connected ? 0 : 4;
    p.setPen(QPen(QColor(60, 60, 60), 2));
    // The cables come before the plugs, which cover the cable ends when they move outwards.
    p.drawLine(QPointF(1, 8), QPointF(6, 8));
    p.drawLine(QPointF(21, 8), QPointF(26, 8));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(6 - gap / 2, 4, 7, 8), 1.5, 1.5);
    p.drawRoundedRect(QRectF(14 + gap / 2, 4, 7, 8), 1.5, 1.5);
    p.setBrush(lamp);
    p.drawEllipse(QPointF(28.5, 8), 3, 3);
    p.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before text can be drawn. It also removes Qt's own options from argc, so a call with
    // "-platform offscreen" and a folder still passes the count below.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quilder-draw-pictures FOLDER\n");
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    // The result is not tested here; without the folder the saves below fail and report it.
    QDir().mkpath(folder);
    bool ok = DrawIcons();
    // The same size as the splash window, so the scaled picture label shows it undistorted.
    ok &= Save(Banner(500, 299), "Splash.png");
    ok &= Save(Banner(500, 294), "About.png");
    ok &= Save(Background(), "Background.png");
    ok &= DrawProjectPictures(folder);
    ok &= Save(LinkPicture(true), "DEBUGON.BMP", "BMP");
    ok &= Save(LinkPicture(false), "DEBUGOFF.BMP", "BMP");
    // Returns 1 when at least one picture failed, apart from the 2 for a wrong call.
    return ok ? 0 : 1;
}
