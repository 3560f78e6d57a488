// Draws the terminal's pictures into a folder: the four splitter handles
// (open and closed, for the task and the watch panel), the task states of the
// grid, the tool buttons of the console and the watch list, and the nodes of
// the name picker. Usage: terminal-draw-pictures FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

// Both are shared by main and Draw: main sets the folder before the first picture, and one failed
// write clears ok for good, which main turns into the exit code.
QString folder;
bool ok = true;

// The callback paints in pixel coordinates on an image already filled with its background. A
// failed write is reported and remembered but stops nothing, so one run names each picture that
// could not be written.
void Draw(const char* name, QSize size, const char* format, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32);
    // QImage leaves new pixels uninitialised, so the fill must come before painting. The BMP
    // handles get an opaque grey that shows at their rounded corners; the PNG pictures keep a
    // transparent ground.
    image.fill(QString::fromLatin1(format) == QLatin1String("BMP") ? QColor(0xD4, 0xD0, 0xC8) : QColor(Qt::transparent));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // The painter is closed before the image is saved, so the file is written from finished pixels
    // with no painter still open on them.
    p.end();
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (!image.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ok = false;
    }
}

// A splitter handle: a raised grip with an arrow pointing where the panel goes.
void Handle(QPainter& p, QSize size, bool vertical, bool pointsForward)
{
    // The half-pixel inset puts the one-pixel outline on whole pixels: a 60 x 10 handle gets a
    // rectangle from 0.5 to 59.5 and 0.5 to 9.5, so no edge is cut off or blurred.
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(QColor(0xE8, 0xE6, 0xE0));
    p.drawRoundedRect(r, 2, 2);
    QPainterPath arrow;
    const QPointF c = r.center();
    // The sign mirrors the arrow about the centre. In a 60 x 10 handle the centre is (30, 5):
    // forward puts the tip at y 3, pointing up, backward at y 7, pointing down. In a vertical
    // handle forward is right.
    const double d = pointsForward ? 1 : -1;
    if (vertical) {
        arrow.moveTo(c.x() - 2 * d, c.y() - 5);
        arrow.lineTo(c.x() + 2 * d, c.y());
        arrow.lineTo(c.x() - 2 * d, c.y() + 5);
    } else {
        arrow.moveTo(c.x() - 5, c.y() + 2 * d);
        arrow.lineTo(c.x(), c.y() - 2 * d);
        arrow.lineTo(c.x() + 5, c.y() + 2 * d);
    }
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x40, 0x80));
    p.drawPath(arrow);
}

// The circle is centred on (8, 8) of a 16 x 16 picture, and the marks drawn over it are placed
// around that point. The outline is derived from the fill, so a new colour needs no second one.
void Dot(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
}

// Leaves its own pen and brush set in the painter, so a caller that draws lines afterwards has to
// set its pen after this call.
void Page(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

} // namespace

int main(int argc, char** argv)
{
    // The application object must exist before any text is drawn, as Qt's fonts depend on it. It
    // also removes the options Qt itself knows from argc, so the count is checked after it.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: terminal-draw-pictures FOLDER\n");
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    const QSize horizontal(60, 10), state(16, 16), tool(24, 24);

    // Splitter handles: "on" points towards the panel's edge (it closes), "off" away (it opens).
    // The vertical pair, VSPLITON.BMP and VSPLITOF.BMP, is the task editor's and drawn by its tool.
    Draw("HSPLITON.BMP", horizontal, "BMP", [&](QPainter& p) { Handle(p, horizontal, false, false); });
    Draw("HSPLITOF.BMP", horizontal, "BMP", [&](QPainter& p) { Handle(p, horizontal, false, true); });

    // Task states: halted red, suspended amber with a pause bar, running green with a play mark.
    Draw("TaskHalted.png", state, "PNG", [](QPainter& p) {
        Dot(p, QColor(0xD0, 0x30, 0x30));
        p.fillRect(QRectF(5.5, 5.5, 5, 5), Qt::white);
    });
    Draw("TaskSuspended.png", state, "PNG", [](QPainter& p) {
        Dot(p, QColor(0xF0, 0xB0, 0x20));
        p.fillRect(QRectF(5.5, 5, 2, 6), Qt::white);
        p.fillRect(QRectF(8.5, 5, 2, 6), Qt::white);
    });
    Draw("TaskRunning.png", state, "PNG", [](QPainter& p) {
        Dot(p, QColor(0x30, 0xA0, 0x40));
        QPainterPath play;
        // The corners average to x (6.5 + 11 + 6.5) / 3 = 8, so the triangle's weight sits on the
        // dot's centre although its box does not.
        play.moveTo(6.5, 5);
        play.lineTo(11, 8);
        play.lineTo(6.5, 11);
        play.closeSubpath();
        p.fillPath(play, Qt::white);
    });

    // Tool buttons.
    Draw("TermInsert.png", tool, "PNG", [](QPainter& p) {
        p.fillRect(QRectF(2, 5, 20, 14), Qt::black);
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 2));
        p.drawLine(QPointF(5, 9), QPointF(8, 12));
        p.drawLine(QPointF(8, 12), QPointF(5, 15));
        p.drawLine(QPointF(11, 15), QPointF(17, 15));
    });
    Draw("TermTaskPanel.png", tool, "PNG", [](QPainter& p) {
        Page(p, QRectF(3.5, 3.5, 17, 17));
        // The rows start at y 6, 10, 14 and 18; the last ends at 20, just inside the page's lower
        // edge at 20.5. A fifth row would not fit.
        for (int i = 0; i < 4; ++i) {
            p.fillRect(QRectF(6, 6 + 4 * i, 3, 2), i == 1 ? QColor(0xD0, 0x30, 0x30) : QColor(0x30, 0xA0, 0x40));
            p.fillRect(QRectF(10, 6 + 4 * i, 8, 2), QColor(0x60, 0x60, 0x60));
        }
    });
    Draw("TermWatchPanel.png", tool, "PNG", [](QPainter& p) {
        p.setPen(QPen(QColor(0x20, 0x40, 0x80), 2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3, 7, 8, 8));
        p.drawEllipse(QRectF(13, 7, 8, 8));
        p.drawLine(QPointF(11, 11), QPointF(13, 11));
    });
    Draw("TermAddWatch.png", tool, "PNG", [](QPainter& p) {
        Page(p, QRectF(3.5, 3.5, 13, 17));
        // Set after Page, which changes the pen. The plus is centred on (17, 15), so it overlaps
        // the page's right edge at 16.5.
        p.setPen(QPen(QColor(0x30, 0xA0, 0x40), 3));
        p.drawLine(QPointF(17, 10), QPointF(17, 20));
        p.drawLine(QPointF(12, 15), QPointF(22, 15));
    });
    Draw("TermDeleteWatch.png", tool, "PNG", [](QPainter& p) {
        Page(p, QRectF(3.5, 3.5, 13, 17));
        p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 3));
        p.drawLine(QPointF(13, 11), QPointF(21, 19));
        p.drawLine(QPointF(21, 11), QPointF(13, 19));
    });

    // Name picker nodes.
    Draw("PickCards.png", state, "PNG", [](QPainter& p) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(QColor(0x90, 0x90, 0x98));
        p.drawRect(QRectF(1.5, 3.5, 13, 10));
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(3 + 3 * i, 5, 2, 7), QColor(0x30, 0x70, 0x30));
    });
    Draw("PickVariables.png", state, "PNG", [](QPainter& p) {
        p.setPen(QPen(QColor(0x20, 0x40, 0x80), 1));
        p.setBrush(QColor(0xE0, 0xE8, 0xF8));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setFont(QFont(QStringLiteral("Sans"), 7, QFont::Bold));
        p.drawText(QRectF(1.5, 2.5, 13, 11), Qt::AlignCenter, QStringLiteral("x"));
    });
    Draw("PickTasks.png", state, "PNG", [](QPainter& p) {
        Page(p, QRectF(2.5, 1.5, 11, 13));
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(4.5, 4 + 2.5 * i, 7, 1), QColor(0x60, 0x60, 0x60));
    });
    Draw("PickCard.png", state, "PNG", [](QPainter& p) {
        p.setPen(QPen(QColor(0x20, 0x50, 0x20), 1));
        p.setBrush(QColor(0x40, 0x90, 0x40));
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.fillRect(QRectF(5, 12, 6, 2), QColor(0xE0, 0xC0, 0x40));
    });
    Draw("PickGroup.png", state, "PNG", [](QPainter& p) {
        p.setPen(QPen(QColor(0x90, 0x70, 0x20), 1));
        p.setBrush(QColor(0xF0, 0xD0, 0x70));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 6, 2));
    });
    Draw("PickLeaf.png", state, "PNG", [](QPainter& p) {
        p.setPen(QPen(QColor(0x20, 0x40, 0x80), 1));
        p.setBrush(QColor(0x60, 0x90, 0xD0));
        p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
    });
    // 1 means at least one picture was not written, the others may be there; 2 is kept for a
    // missing argument.
    return ok ? 0 : 1;
}
