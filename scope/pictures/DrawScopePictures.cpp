// Draws the oscilloscope's screen picture: a black screen of 400 x 320 pixels
// with a grid of 10 x 8 divisions in dark green, dotted sub-divisions on the
// two centre lines. Usage: quilder-draw-scope-pictures FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

constexpr int kWidth = 400, kHeight = 320;
constexpr int kDivX = 10, kDivY = 8;

QImage Screen()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    const QColor grid(0, 80, 0);
    p.setPen(QPen(grid, 1, Qt::DotLine));
    for (int i = 1; i < kDivX; ++i)
        p.drawLine(i * kWidth / kDivX, 0, i * kWidth / kDivX, kHeight - 1);
    for (int i = 1; i < kDivY; ++i)
        p.drawLine(0, i * kHeight / kDivY, kWidth - 1, i * kHeight / kDivY);
    p.setPen(QPen(grid, 1));
    p.drawRect(0, 0, kWidth - 1, kHeight - 1);
    // Sub-division ticks on the centre lines, five per division.
    for (int x = 0; x < kWidth; x += kWidth / kDivX / 5)
        p.drawLine(x, kHeight / 2 - 2, x, kHeight / 2 + 2);
    for (int y = 0; y < kHeight; y += kHeight / kDivY / 5)
        p.drawLine(kWidth / 2 - 2, y, kWidth / 2 + 2, y);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quilder-draw-scope-pictures FOLDER\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Screen.bmp");
    if (!Screen().save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
