/*
 * Paints pictures of the controller and its cards with QPainter and saves them as BMP and PNG
 * files. DrawProjectPictures runs the whole job: for each model Controller paints the 420 x 320
 * housing, and SaveAs writes the result. The rectangles at the top tie the pictures together:
 * Controller draws an empty slot around each card rectangle, and Card paints a picture of exactly
 * that size, so a card laid at its rectangle fits its slot. Painting text needs a QGuiApplication
 * to exist beforehand.
 */
#include "shell/pictures/DrawProjectPictures.h"
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

namespace {

// Where the project window places its active spots on the controller picture
// (left, top, width, height); the pictures are drawn so that each spot lies
// over what it stands for.
const QRect kInputsCard(28, 22, 36, 62);
const QRect kOutputsCard(28, 102, 34, 66);
const QRect kCanCard(338, 24, 52, 85);
const QRect kSerial2(338, 160, 50, 86);
const QRect kSerial1(243, 246, 95, 46);
const QRect kAccessories(19, 219, 139, 71);

// The caller names the format, so it does not depend on the file's ending. The folder must already
// exist, since QImage::save creates none; a failure is printed with its path and returned as
// false.
bool SaveAs(const QImage& image, const QString& folder, const char* name, const char* format)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (!image.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Sized in pixels rather than points, so the text takes the same room in the picture whatever the
// resolution.
QFont Font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// An empty card slot of the rack: a dark recess with its guide rails.
void Slot(QPainter& p, const QRect& r)
{
    p.setPen(QPen(QColor(40, 40, 45), 1));
    p.setBrush(QColor(70, 72, 78));
    // The recess reaches 2 pixels beyond r and the rails run 1 pixel outside it (bottom() is the
    // last row inside r), so both still show when a card picture of r's size covers the slot.
    p.drawRect(r.adjusted(-2, -2, 2, 2));
    p.setPen(QPen(QColor(110, 112, 120), 1));
    p.drawLine(r.left(), r.top() - 1, r.right(), r.top() - 1);
    p.drawLine(r.left(), r.bottom() + 1, r.right(), r.bottom() + 1);
}

// A serial connector: a D-shaped shell with its pins.
void Connector(QPainter& p, const QRect& area, bool upright)
{
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(90, 92, 98));
    p.drawRoundedRect(area.adjusted(2, 2, -2, -2), 4, 4);
    const QRectF shell = upright ? QRectF(area.center().x() - 10, area.top() + 10, 20, area.height() - 20)
                                 : QRectF(area.left() + 12, area.center().y() - 9, area.width() - 24, 18);
    p.setBrush(QColor(190, 190, 200));
    p.drawRoundedRect(shell, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    for (int i = 0; i < 5; ++i) {
        // Each pin sits in the middle of one of five equal parts: t is 0.1, 0.3, 0.5, 0.7, 0.9.
        // For kSerial2 the shell starts at y 170 and is 86 - 20 = 66 high, so the first pin is at
        // 176.6.
        const qreal t = (i + 0.5) / 5.0;
        const QPointF c = upright ? QPointF(shell.center().x(), shell.top() + t * shell.height())
                                  : QPointF(shell.left() + t * shell.width(), shell.center().y());
        p.drawEllipse(c, 2, 2);
    }
}

// The operator terminal: a text display for the small model, a larger
// graphic screen for the others, with keys below.
void Terminal(QPainter& p, int model)
{
    const QRect face(95, 20, 225, 190);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, QColor(215, 218, 225));
    g.setColorAt(1, QColor(170, 174, 182));
    p.setPen(QPen(QColor(60, 60, 70), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(face, 8, 8);
    const bool graphic = model != 0;
    const QRect screen = graphic ? QRect(110, 32, 195, 110) : QRect(115, 40, 185, 50);
    p.setBrush(graphic ? QColor(30, 60, 90) : QColor(120, 160, 90));
    p.drawRect(screen);
    p.setFont(Font(graphic ? 12 : 11, true));
    p.setPen(graphic ? QColor(150, 220, 255) : QColor(25, 40, 20));
    const QString caption = model == 0 ? QStringLiteral("OSTRELLE 80")
                            : model == 1 ? QStringLiteral("OSTRELLE 160") : QStringLiteral("OSTRELLE 640");
    p.drawText(screen.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, caption);
    if (graphic) {
        p.setPen(QPen(QColor(255, 200, 60), 2));
        p.drawPolyline(QPolygonF{{125, 130}, {160, 80}, {230, 80}, {265, 130}});
    }
    // Both layouts end on the same key row: two rows start at 152 and 177, four at 102, 127, 152
    // and 177. The last one ends at 196, within the face, which ends at 210.
    const int keysTop = graphic ? 152 : 102;
    const int rows = graphic ? 2 : 4;
    p.setPen(QPen(QColor(60, 60, 70), 1));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 8; ++col) {
            p.setBrush(col >= 6 ? QColor(200, 80, 60) : QColor(245, 245, 245));
            p.drawRoundedRect(QRect(113 + col * 24, keysTop + row * 25, 19, 19), 3, 3);
        }
}

QImage Controller(int model)
{
    QImage image(420, 320, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, 320);
    body.setColorAt(0, QColor(120, 126, 138));
    body.setColorAt(1, QColor(80, 84, 94));
    // This fill must cover the whole image, because a new QImage starts with undefined pixels.
    p.fillRect(image.rect(), body);
    p.setPen(QPen(QColor(40, 40, 45), 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 pixels wide and centred on the outline, so the inset keeps the frame from being
    // cut off at the image's edge.
    p.drawRect(image.rect().adjusted(1, 1, -2, -2));
    Slot(p, kInputsCard);
    Slot(p, kOutputsCard);
    Slot(p, kCanCard);
    Terminal(p, model);
    Connector(p, kSerial2, true);
    Connector(p, kSerial1, false);
    // The accessories: clock, watchdog contact and back-light.
    p.setPen(QPen(QColor(40, 40, 45), 1));
    p.setBrush(QColor(55, 58, 66));
    p.drawRoundedRect(kAccessories, 6, 6);
    p.setBrush(QColor(230, 230, 235));
    p.drawEllipse(QPointF(kAccessories.left() + 30, kAccessories.top() + 30), 18, 18);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    // The hands start at the dial's centre, 12 pixels up and 9 to the right, showing three o'clock
    // inside the radius of 18.
    const QPointF clock(kAccessories.left() + 30, kAccessories.top() + 30);
    p.drawLine(clock, clock + QPointF(0, -12));
    p.drawLine(clock, clock + QPointF(9, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 220, 90));
    p.drawEllipse(QPointF(kAccessories.left() + 75, kAccessories.top() + 22), 6, 6);
    p.setBrush(QColor(255, 200, 60));
    p.drawEllipse(QPointF(kAccessories.left() + 105, kAccessories.top() + 22), 6, 6);
    // Maker's plate.
    p.setFont(Font(9, true));
    p.setPen(QColor(235, 235, 240));
    p.drawText(QRect(335, 270, 80, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("QUILDER"));
    return image;
}

// A card as seen from the front: its face plate, status lamps and terminals.
QImage Card(const QSize& size, const QColor& plate, int terminals)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, plate.lighter(130));
    g.setColorAt(1, plate.darker(120));
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(Qt::NoBrush);
    // drawRect with a 1 pixel pen reaches one pixel past the rectangle's width and height, hence
    // the -1.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 230, 90));
    p.drawEllipse(QPointF(7, 7), 3, 3);
    p.setBrush(QColor(240, 190, 50));
    p.drawEllipse(QPointF(16, 7), 3, 3);
    // The terminals share the height left below the lamps, less 4 pixels at the foot. The inputs
    // card is 62 high, so 42 / 8 gives a step of 5.25 and terminals 3.15 high.
    const qreal top = 16, step = (size.height() - top - 4) / qreal(terminals);
    p.setBrush(QColor(210, 210, 215));
    for (int i = 0; i < terminals; ++i)
        p.drawRect(QRectF(size.width() - 12, top + i * step, 8, step * 0.6));
    return image;
}

QImage ModelChoice(int model)
{
    const QImage controller = Controller(model);
    // The crop is Terminal's face with a margin of 10 on each side. Keeping the proportions, 245 x
    // 210 becomes 137 high and just under 160 wide, so the width may come out slightly short of
    // 160.
    return controller.copy(QRect(85, 10, 245, 210)).scaled(160, 137, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

bool DrawProjectPictures(const QString& folder)
{
    // The &= on bool does not short-circuit: after a failure the remaining pictures are still
    // drawn and written, and ok stays false.
    bool ok = true;
    for (int model = 0; model <= 2; ++model) {
        const QByteArray name = "Vesk" + QByteArray::number(model) + ".bmp";
        // 256 colours keep the bitmap small.
        ok &= SaveAs(Controller(model).convertToFormat(QImage::Format_Indexed8), folder, name.constData(), "BMP");
    }
    ok &= SaveAs(Card(kInputsCard.size(), QColor(40, 110, 60), 8), folder, "CardInputs.png", "PNG");
    ok &= SaveAs(Card(kOutputsCard.size(), QColor(150, 60, 40), 8), folder, "CardOutputs.png", "PNG");
    ok &= SaveAs(Card(kCanCard.size(), QColor(40, 70, 140), 4), folder, "CardCan.png", "PNG");
    ok &= SaveAs(ModelChoice(0), folder, "TvkSelect80.png", "PNG");
    ok &= SaveAs(ModelChoice(2), folder, "TvkSelect640.png", "PNG");
    return ok;
}
