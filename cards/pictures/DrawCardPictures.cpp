// Draws the card library's pictures into a folder (assets/GFX): the CANopen
// dialog's design pictures of a local and a distant node (JPEG, written
// through libjpeg-turbo) and the terminal photos Photo0.bmp to Photo2.bmp
// that replace the local one (one per terminal model), the speed profiles
// SINUS.BMP and NORMAL.BMP and the homing methods POM0.BMP to POM21.BMP (11
// per language) of the axis dialogs. All our own drawing.
//
//   quilder-draw-card-pictures FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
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

// The speed profile of a move: straight ramps, or sine ramps.
QImage drawProfile(bool sinus)
{
    QImage image(160, 90, QImage::Format_RGB888);
    image.fill(QColor(248, 248, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawLine(12, 78, 152, 78);   // time
    p.drawLine(12, 78, 12, 8);     // speed
    QPainterPath path(QPointF(14, 78));
    const double rampEnd = 54, fallStart = 110, top = 20;
    if (sinus) {
        path.cubicTo(QPointF(34, 78), QPointF(34, top), QPointF(rampEnd, top));
        path.lineTo(fallStart, top);
        path.cubicTo(QPointF(130, top), QPointF(130, 78), QPointF(150, 78));
    } else {
        path.lineTo(rampEnd, top);
        path.lineTo(fallStart, top);
        path.lineTo(150, 78);
    }
    p.setPen(QPen(sinus ? QColor(30, 110, 50) : QColor(40, 70, 160), 2.5));
    p.drawPath(path);
    return image;
}

// The homing method `type` (0 to 10) as a drawing: the axis, the sensor and
// the encoder zero it seeks, the direction and a fast approach; the caption
// in the language (0 French, 1 English).
QImage drawHoming(int type, int language)
{
    QImage image(200, 90, QImage::Format_RGB888);
    image.fill(QColor(248, 248, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool sensor = type >= 3;
    const bool zero = type == 1 || type == 2 || type >= 7;
    const bool fast = type == 5 || type == 6 || type >= 9;
    const bool plus = type != 0 && type % 2 == 1;
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(10, 60, 190, 60);
    if (zero) {
        p.setPen(QPen(QColor(40, 70, 160), 1));
        for (int x = 20; x < 190; x += 24)
            p.drawLine(x, 54, x, 66);
    }
    if (sensor) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 60, 40));
        p.drawRect(QRectF(plus ? 140 : 48, 40, 12, 14));
    }
    if (type != 0) {
        p.setPen(QPen(QColor(30, 110, 50), 2));
        const double from = plus ? 60 : 140, to = plus ? 130 : 70;
        p.drawLine(QPointF(from, 30), QPointF(to, 30));
        const double head = plus ? -8 : 8;
        p.drawLine(QPointF(to, 30), QPointF(to + head, 25));
        p.drawLine(QPointF(to, 30), QPointF(to + head, 35));
        if (fast) {
            p.drawLine(QPointF(to + head, 30), QPointF(to + 2 * head, 25));
            p.drawLine(QPointF(to + head, 30), QPointF(to + 2 * head, 35));
        }
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 110, 50));
        p.drawEllipse(QPointF(100, 60), 6, 6);
    }
    p.setPen(QColor(20, 20, 20));
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    const QString word = language == 0 ? QStringLiteral("Type %1") : QStringLiteral("Method %1");
    p.drawText(QRectF(0, 70, 200, 18), Qt::AlignCenter, word.arg(type));
    return image;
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
    ok = drawProfile(true).save(folder + QStringLiteral("/SINUS.BMP"), "BMP") && ok;
    ok = drawProfile(false).save(folder + QStringLiteral("/NORMAL.BMP"), "BMP") && ok;
    for (int language = 0; language < 2; ++language)
        for (int type = 0; type <= 10; ++type)
            ok = drawHoming(type, language).save(folder + QStringLiteral("/POM%1.BMP").arg(type + 11 * language), "BMP") && ok;
    return ok ? 0 : 1;
}
