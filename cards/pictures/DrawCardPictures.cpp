// Draws the card library's pictures into a folder (assets/GFX): the CANopen
// dialog's design pictures of a local and a distant node (JPEG, written
// through libjpeg-turbo) and the terminal photos Photo0.bmp to Photo2.bmp
// that replace the local one (one per terminal model). All our own drawing.
//
//   quilder-draw-card-pictures FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 72;

// A controller rack with a CANopen card, its connector lit.
QImage drawNode(const QColor& body, const QString& label)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(QColor(236, 236, 228));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(10, 8, 76, 50), 4, 4);
    p.setBrush(QColor(40, 40, 40));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(16 + 17 * i, 14, 12, 34));
    p.setBrush(QColor(240, 200, 40));
    p.drawEllipse(QPointF(73, 52), 4, 4);
    p.setPen(QColor(20, 20, 20));
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 58, kWidth, 14), Qt::AlignCenter, label);
    return image;
}

// A terminal: a screen and keys, the screen's size by model.
QImage drawTerminal(int model)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(QColor(236, 236, 228));
    QPainter p(&image);
    p.setPen(QPen(QColor(50, 50, 50), 2));
    p.setBrush(QColor(90, 96, 110));
    p.drawRoundedRect(QRectF(8, 6, 80, 60), 5, 5);
    const int screenWidth = 30 + 15 * model;
    p.setBrush(QColor(150, 200, 150));
    p.drawRect(QRectF(14, 12, screenWidth, 26));
    p.setBrush(QColor(220, 220, 220));
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(14 + 12 * i, 46, 8, 8));
    return image;
}

bool writeJpeg(const QImage& image, const QString& path)
{
    FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> row(size_t(rgb.width()) * 3);
    while (info.next_scanline < info.image_height) {
        const uchar* line = rgb.constScanLine(int(info.next_scanline));
        std::copy_n(line, row.size(), row.begin());
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quilder-draw-card-pictures FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = writeJpeg(drawNode(QColor(70, 110, 170), QStringLiteral("CAN 1")), folder + QStringLiteral("/CanLocal.jpg"));
    ok = writeJpeg(drawNode(QColor(170, 100, 60), QStringLiteral("CAN 2")), folder + QStringLiteral("/CanDistant.jpg")) && ok;
    for (int model = 0; model < 3; ++model)
        ok = drawTerminal(model).save(folder + QStringLiteral("/Photo%1.bmp").arg(model), "BMP") && ok;
    return ok ? 0 : 1;
}
