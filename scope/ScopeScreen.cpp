// The screen: the picture reloaded at every drawing, the curves in their
// channel colours, scrolling, the zoom, the "x 1000" boxes, and the cursors
// with their readouts. Positions come from ScopeGeometry; this file only
// paints them.
#include "model/codec/Real48.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/FileResolver.h"
#include "platform/MessageService.h"
#include "platform/ProgramFolder.h"
#include "scope/ScopeDialog.h"
#include "scope/ScopeGeometry.h"
#include "scope/ScopeRestore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <stdexcept>

namespace {

// Segments drawn between two looks at pending window messages.
constexpr int kSegmentsPerEvents = 100;

// Its message is the path of the picture that did not load, which PaintOnScreen adds under the
// language text.
class EScreenPicture : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// GFX/Screen.bmp beside the program, brought to the screen's size so that
// the curves drawn in its pixels lie where the control shows them.
QImage screenPicture(const QSize& size)
{
    const QString file = resolvePath(programFolder() + QStringLiteral("/GFX/Screen.bmp"));
    QImage picture(file);
    // QImage reports a missing or undecodable file only by being null, so the failure is turned
    // into an exception here.
    if (picture.isNull())
        throw EScreenPicture(file.toStdString());
    // QPainter cannot paint on an indexed image, so the picture gets a 32-bit format before
    // drawCurves draws on it.
    picture = picture.convertToFormat(QImage::Format_RGB32);
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return picture;
}

// What setZoomed applies for one screen size. x, y, dx and dy are the lefts of the captions, the
// Pos fields those of their readouts.
struct TZoomPlace {
    QSize panel, interior;
    int verticalHeight, horizontalWidth, legendTop;
    int x, xPos, y, yPos, dx, dxPos, dy, dyPos;
    int channelLeft, channelStep;
    int scrollTop, scrollWidth;
};
// The picture is 8 pixels smaller than the interior each way: 400 x 320, which makes 10 x 8
// divisions of 40 pixels. The panel width 428 is also how ScreenImageDblClick knows the normal
// size, so it must differ from the zoomed one.
constexpr TZoomPlace kNormal{{428, 378}, {408, 328}, 323, 399, 300, 47, 71, 127, 152, 206, 232, 291, 310,
                             171, 40, 352, 406};
constexpr TZoomPlace kZoomed{{620, 450}, {600, 400}, 395, 591, 372, 47, 71, 166, 190, 276, 300, 395, 419,
                             260, 59, 424, 598};

} // namespace

// Variables count from 1, the decoding tables from 0. The block is found with ShownVariables, so
// that must be the count the samples were stored with.
double TScopeDialog::ReadSample(int variable, int point) const
{
    const size_t v = size_t(variable - 1);
    return asReal48(logicValue(sampleAt(Samples, ShownVariables, variable, point), Decode.mask[v], Decode.shift[v]));
}

void TScopeDialog::showOverlays(bool on)
{
    for (int c = 1; c <= kScopeChannels; ++c)
        ChannelLabel[size_t(c)]->setVisible(on);
    for (QWidget* w : {static_cast<QWidget*>(XLabel), static_cast<QWidget*>(YLabel),
                       static_cast<QWidget*>(XPosLabel), static_cast<QWidget*>(YPosLabel),
                       static_cast<QWidget*>(dXLabel), static_cast<QWidget*>(dYLabel),
                       static_cast<QWidget*>(dXPosLabel), static_cast<QWidget*>(dYPosLabel),
                       static_cast<QWidget*>(StateLabel), static_cast<QWidget*>(VerticalMesureShape),
                       static_cast<QWidget*>(HorizontalMesureShape), static_cast<QWidget*>(VerticalReferenceShape),
                       static_cast<QWidget*>(HorizontalReferenceShape)})
        w->setVisible(on);
}

// Paints one polyline per recorded variable into the caller's picture, which is not on show yet.
// Between segments it lets window messages in, so handlers can run in the middle of a drawing;
// this is why the click handlers that change a scale, the time base or the selection test Painting
// first.
void TScopeDialog::drawCurves(QImage& picture)
{
    const int n = ShownVariables;
    if (n == 0)
        return;
    const int width = ScreenImage->width(), height = ScreenImage->height();
    const double step = pointStep(PeriodeSpinEdit->value(), TimeBase, width);
    // ShownPoints counts the values of all variables together: 4000 with n = 4 gives 1000 points a
    // curve.
    const int points = ShownPoints / n;
    QPainter painter(&picture);
    int segments = 0;
    for (int v = 1; v <= n; ++v) {
        const int c = Decode.channel[size_t(v - 1)];
        if (c < 1 || c > kScopeChannels)
            continue;
        painter.setPen(QPen(kChannelColours[size_t(c - 1)], 1));
        // Must come before the polyline: a shorter range can clamp the bar, whose change handler
        // then rewrites Origin[0], read just below.
        ScreenScrollBar->setMaximum(scrollMaximum(step, points, width));
        const QVector<QPoint> line = curvePolyline(Origin[0], step, points, width, [&](int k) {
            return valueRow(Origin[size_t(c)], Scale[size_t(c)], ReadSample(v, k), height);
        });
        for (int i = 1; i < line.size(); ++i) {
            painter.drawLine(line[i - 1], line[i]);
            if (++segments % kSegmentsPerEvents == 0)
                QCoreApplication::processEvents();
        }
    }
}

// The new picture is built apart and shown only when complete, so a failed drawing leaves the
// former one on the screen. Requests that arrive meanwhile are merged into a single redraw
// afterwards.
void TScopeDialog::PaintOnScreen()
{
    // A drawing asked for while one runs (a readout in a tick that the
    // running drawing's window messages let through) follows it.
    if (Painting) {
        repaintPending_ = true;
        return;
    }
    const TBusy busy(this);
    StartSpeedButton->setEnabled(false);
    AutoBitCheckBox->setEnabled(false);
    Painting = true;
    showOverlays(false);
    ScreenScrollBar->setEnabled(false);
    TRestore done([this] {
        showOverlays(true);
        ScreenScrollBar->setEnabled(true);
        StartSpeedButton->setEnabled(true);
        AutoBitCheckBox->setEnabled(true);
        Painting = false;
    });
    try {
        QImage picture = screenPicture(ScreenImage->size());
        drawCurves(picture);
        ScreenImage->setPicture(picture);
    } catch (const Real48RangeError&) {
        // An impossible number ends the drawing without a word.
    } catch (const std::exception& error) {
        showMessage(ReadString(ScopeText::PictureUnreadable) + QStringLiteral("\n") + QString::fromStdString(error.what()),
                    windowTitle(), MessageStyle::Ok | MessageStyle::IconError);
    }
    // Run by hand here, since Painting must be false before the pending redraw: otherwise the
    // nested call would only set repaintPending_ again and return.
    done.run();
    if (repaintPending_) {
        // Cleared before the call, so that only a request made during the new drawing causes
        // another.
        repaintPending_ = false;
        PaintOnScreen();
    }
}

// The curves follow the bar whenever it moves: also when a drawing sets a
// shorter range and the bar is clamped to it, so that the drawing under way
// starts from the bar's new place. Only the redraw waits for no drawing.
void TScopeDialog::ScreenScrollBarChange(int position)
{
    Origin[0] = -position;
    if (Painting)
        return;
    PaintOnScreen();
}

// Refused during a drawing, because curves not yet computed would take the new scale while those
// already painted keep the old one.
void TScopeDialog::X1000Click(int c)
{
    if (Painting) {
        beep();
        return;
    }
    Scale[size_t(c)] = channelScale(ScreenImage->height(), AmplitudeIndex[size_t(c)], Channel[size_t(c)].x1000->isChecked());
    PaintOnScreen();
}

// Only places the controls. The caller must redraw, since the picture held by the screen still has
// the former size.
void TScopeDialog::setZoomed(bool zoomed)
{
    const TZoomPlace& z = zoomed ? kZoomed : kNormal;
    ScreenPanel->resize(z.panel);
    ScreenInteriorPanel->resize(z.interior);
    ScreenImage->resize(z.interior - QSize(8, 8));
    VerticalMesureShape->resize(1, z.verticalHeight);
    VerticalReferenceShape->resize(1, z.verticalHeight);
    HorizontalMesureShape->resize(z.horizontalWidth, 1);
    HorizontalReferenceShape->resize(z.horizontalWidth, 1);
    StateLabel->move(StateLabel->x(), z.legendTop);
    const std::pair<QWidget*, int> lefts[] = {{XLabel, z.x},   {XPosLabel, z.xPos},   {YLabel, z.y},
                                              {YPosLabel, z.yPos}, {dXLabel, z.dx},   {dXPosLabel, z.dxPos},
                                              {dYLabel, z.dy}, {dYPosLabel, z.dyPos}};
    for (const auto& [w, left] : lefts)
        w->move(left, w->y());
    // The normal lefts run 171, 211 and so on to 371; the zoomed ones 260, 319 and so on to 555.
    for (int c = 1; c <= kScopeChannels; ++c)
        ChannelLabel[size_t(c)]->move(z.channelLeft + z.channelStep * (c - 1), z.legendTop);
    ScreenScrollBar->setGeometry(ScreenScrollBar->x(), z.scrollTop, z.scrollWidth, ScreenScrollBar->height());
    ScreenPanel->raise();
}

void TScopeDialog::ScreenImageDblClick()
{
    if (Painting) {
        beep();
        return;
    }
    // No flag is kept for the zoom: a panel 428 wide is the normal one and gets enlarged, any
    // other width goes back to normal.
    setZoomed(ScreenPanel->width() == kNormal.panel.width());
    PaintOnScreen();
}

// --- Cursors.

void TScopeDialog::ScreenImageMouseMove(int x, int y)
{
    // A dX or dY mode moves its reference line; without a mode both measuring lines follow the
    // mouse. The move comes before the readouts, so the differences are taken from the reference's
    // new place.
    if (MeasureX)
        VerticalReferenceShape->move(x, VerticalReferenceShape->y());
    else if (MeasureY)
        HorizontalReferenceShape->move(HorizontalReferenceShape->x(), y);
    else {
        HorizontalMesureShape->move(HorizontalMesureShape->x(), y);
        VerticalMesureShape->move(x, VerticalMesureShape->y());
    }
    const int width = ScreenImage->width();
    XPosLabel->setText(timeText(cursorTime(x, Origin[0], TimeBase, width), TimeBase));
    dXPosLabel->setText(
        timeText(cursorDeltaTime(x, Origin[0], VerticalReferenceShape->x(), TimeBase, width), TimeBase));
    if (SelectedVariable == 0) {
        YPosLabel->clear();
        dYPosLabel->clear();
        return;
    }
    const int c = Decode.channel[size_t(SelectedVariable - 1)];
    // Here the last texts stay. A channel outside 1 to 6 would index past the tables, and a zero
    // scale gives no value for a row.
    if (c < 1 || c > kScopeChannels || Scale[size_t(c)] == 0)
        return;
    YPosLabel->setText(numberText(cursorValue(Origin[size_t(c)], y, Scale[size_t(c)])));
    dYPosLabel->setText(numberText(cursorDeltaValue(HorizontalReferenceShape->y(), y, Scale[size_t(c)])));
}

// Ends the dX and dY modes, leaving the reference lines where the mouse last put them.
void TScopeDialog::ScreenImageClick()
{
    ScreenImage->unsetCursor();
    MeasureX = MeasureY = false;
    const QString lime = QStringLiteral("color: lime; background: black; font-size: 8pt;");
    dXLabel->setStyleSheet(lime);
    dYLabel->setStyleSheet(lime);
}

void TScopeDialog::dXLabelClick()
{
    MeasureX = true;
    ScreenImage->setCursor(Qt::SizeHorCursor);
}

void TScopeDialog::dYLabelClick()
{
    MeasureY = true;
    ScreenImage->setCursor(Qt::SizeVerCursor);
}

void TScopeDialog::ChannelLabelClick(int channel)
{
    if (Painting) {
        beep();
        return;
    }
    // The former selection gets its channel colour back before it is overwritten. Its label is
    // searched by the "variable" property that applyChannelList sets, because variable and channel
    // numbers can differ.
    if (SelectedVariable >= 1 && SelectedVariable <= kScopeChannels)
        for (int c = 1; c <= kScopeChannels; ++c)
            if (ChannelLabel[size_t(c)]->property("variable").toInt() == SelectedVariable)
                ChannelLabel[size_t(c)]->setStyleSheet(
                    QStringLiteral("color: %1;").arg(kChannelColours[size_t(c - 1)].name()));
    SelectedVariable = uint8_t(ChannelLabel[size_t(channel)]->property("variable").toInt());
    PaintOnScreen();
}
