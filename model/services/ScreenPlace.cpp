#include "model/services/ScreenPlace.h"
#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>

QMargins WindowFrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry(), inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

namespace {

// A window not yet framed (not yet shown, or being shown) has no frame:
// the frame of a shown window of the program stands for it, as one window
// manager decorates both.
QMargins LikelyFrameMargins(const QWidget& window)
{
    if (window.isVisible())
        if (const QMargins own = WindowFrameMargins(window); !own.isNull())
            return own;
    if (const QWidget* active = QApplication::activeWindow(); active && active != &window)
        return WindowFrameMargins(*active);
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && other->isWindow())
            return WindowFrameMargins(*other);
    return {};
}

// How far the point is from the rectangle (0 inside it), squared.
qint64 DistanceSquared(const QRect& area, QPoint p)
{
    const qint64 dx = p.x() < area.left() ? area.left() - p.x() : p.x() > area.right() ? p.x() - area.right() : 0;
    const qint64 dy = p.y() < area.top() ? area.top() - p.y() : p.y() > area.bottom() ? p.y() - area.bottom() : 0;
    return dx * dx + dy * dy;
}

// Start of a span of length moved into [low, high]; a span longer than the
// room starts at low.
int Inside(int start, int length, int low, int high) { return std::max(low, std::min(start, high + 1 - length)); }

} // namespace

QRect InsideArea(const QRect& frame, const QRect& area)
{
    return QRect(QPoint(Inside(frame.left(), frame.width(), area.left(), area.right()),
                        Inside(frame.top(), frame.height(), area.top(), area.bottom())),
                 frame.size());
}

namespace {

// The screen whose available area the rectangle overlaps most, else the one
// closest to its centre; none when there is no screen.
const QScreen* NearestScreen(const QRect& frame)
{
    const QScreen* nearest = nullptr;
    qint64 bestOverlap = 0, bestDistance = LLONG_MAX;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QRect common = area.intersected(frame);
        const qint64 overlap = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        const qint64 distance = DistanceSquared(area, frame.center());
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestDistance)) {
            nearest = screen;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return nearest;
}

} // namespace

QRect OnNearestScreen(const QRect& frame)
{
    const QScreen* screen = NearestScreen(frame);
    return screen ? InsideArea(frame, screen->availableGeometry()) : frame;
}

// Follows a window from its showing: until it is first painted or activated
// (the window manager places a window before it maps it, and the window is
// painted once mapped) a move the window system makes is the window manager
// placing the window (a window with no stored place goes where the manager
// chooses), which the user did not ask for; a move the window system makes
// after that is the user's (a drag of the frame), however small. A window
// moved by the user without being activated is known by its paint.
class TWindowManagerPlace : public QObject {
public:
    explicit TWindowManagerPlace(QWidget& window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }
    std::optional<QPoint> frame, inside;
    bool userMoved = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_)
            return false;
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Paint) {
            placed_ = true;
        } else if (event->type() == QEvent::Move && event->spontaneous()) {
            if (placed_) {
                userMoved = true;
            } else {
                frame = window_.pos();
                inside = window_.geometry().topLeft();
            }
        }
        return false;
    }

private:
    QWidget& window_;
    bool placed_ = false;
};

void TKeptPlace::Restore(QWidget& window, const std::optional<QPoint>& stored)
{
    everShown_ = false;
    requested_.reset();
    if (!stored)
        return;
    const QMargins likely = LikelyFrameMargins(window);
    const QRect frame(*stored, window.size().grownBy(likely));
    requested_ = OnNearestScreen(frame).topLeft();
    // A window already made for the screen but not yet framed (one placed
    // as it is being shown) takes a move as the place of the area inside its
    // frame: the frame's likely widths are added, so that the frame lands at
    // the place.
    QPoint at = *requested_;
    if (window.testAttribute(Qt::WA_WState_Created) && WindowFrameMargins(window).isNull())
        at += QPoint(likely.left(), likely.top());
    window.move(at);
}

void TKeptPlace::RestoreGeometry(QWidget& window, const std::optional<QRect>& stored)
{
    everShown_ = false;
    requested_.reset();
    if (!stored)
        return;
    const QMargins margins = LikelyFrameMargins(window);
    QRect frame = stored->marginsAdded(margins);
    if (const QScreen* screen = NearestScreen(frame)) {
        const QRect area = screen->availableGeometry();
        frame = InsideArea(QRect(frame.topLeft(), frame.size().boundedTo(area.size())), area);
    }
    window.setGeometry(frame.marginsRemoved(margins));
    requested_ = window.geometry().topLeft();
}

void TKeptPlace::Shown(QWidget& window)
{
    if (everShown_)
        return;   // a move in an earlier showing still counts
    shownPos_ = window.pos();
    shownGeometry_ = window.geometry();
    everShown_ = true;
    if (!placedBy_)
        placedBy_ = new TWindowManagerPlace(window);
}

// A window counts as moved when neither its frame nor the area inside it
// lies where it was shown, put back or placed by the window manager. The
// user's own drag after the window was placed counts however small it is.
// Otherwise the comparison allows the frame's own widths: a window manager
// that decorates the window after its showing shifts it by at most those
// widths (placing the frame or the inside at the place asked, on either
// axis), while the user drags it further. With no frame the comparison is
// exact.
bool TKeptPlace::Moved(const QWidget& window) const
{
    if (!everShown_)
        return false;
    const QPoint frame = window.pos(), inside = window.geometry().topLeft();
    const std::optional<QPoint> none;
    const std::optional<QPoint> references[] = {std::optional<QPoint>(shownPos_),
                                                std::optional<QPoint>(shownGeometry_.topLeft()), requested_,
                                                placedBy_ ? placedBy_->frame : none,
                                                placedBy_ ? placedBy_->inside : none};
    for (const std::optional<QPoint>& reference : references)
        if (reference && (frame == *reference || inside == *reference))
            return false;
    if (placedBy_ && placedBy_->userMoved)
        return true;
    const QMargins m = WindowFrameMargins(window);
    const int slackX = m.left() + m.right(), slackY = m.top() + m.bottom();
    const auto near = [&](QPoint at, QPoint reference) {
        const QPoint d = at - reference;
        return std::abs(d.x()) <= slackX && std::abs(d.y()) <= slackY;
    };
    for (const std::optional<QPoint>& reference : references)
        if (reference && (near(frame, *reference) || near(inside, *reference)))
            return false;
    return true;
}

std::optional<QPoint> TKeptPlace::PlaceToKeep(const QWidget& window) const
{
    if (Moved(window))
        return window.pos();
    return std::nullopt;
}

std::optional<QRect> TKeptPlace::GeometryToKeep(const QWidget& window) const
{
    if (everShown_ && window.geometry().size() != shownGeometry_.size())
        return window.geometry();
    if (Moved(window))
        return window.geometry();
    return std::nullopt;
}
