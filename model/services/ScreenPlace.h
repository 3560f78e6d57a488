#pragma once
// Where a window comes back. A window that keeps its place (in the project
// file or the user's configuration file) is put back there, wholly on the
// screen nearest to it: a place kept from another screen set-up (a screen
// since removed, a smaller one, a hand-edited file) would leave the window
// out of sight, where neither the mouse nor the window's own menu item can
// reach it. A place wholly on a screen is kept exactly.
//
// The place written back at the close is the one the user left: a window
// that was only brought on screen and not moved keeps its stored place as
// it stood, so a window opened and closed untouched changes no byte of the
// file that keeps it.
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <optional>

class QWidget;
class TWindowManagerPlace;

// The widths of the window's frame on each side (none before it is shown).
QMargins WindowFrameMargins(const QWidget& window);

// The rectangle moved as little as needed to lie wholly inside area; one
// wider or higher than area starts at its left or top edge.
QRect InsideArea(const QRect& frame, const QRect& area);

// The frame rectangle wholly on the available area (the screen less its
// panels) of the screen nearest to it: the one it overlaps most, else the
// one closest to it. A rectangle wholly on a screen comes back as it is.
// With no screen at all it is left as it is.
QRect OnNearestScreen(const QRect& frame);

// A window's place kept in a file, from its restoring to its close.
class TKeptPlace {
public:
    // Moves window so that its frame's top-left corner (as QWidget::move
    // takes it) is at the stored place, put wholly on the nearest screen.
    // Nothing stored: the window stays where it is.
    void Restore(QWidget& window, const std::optional<QPoint>& stored);
    // The same for a window that keeps its geometry (the area inside its
    // frame); one larger than the screen's available area is cut to it.
    void RestoreGeometry(QWidget& window, const std::optional<QRect>& stored);
    // Where the window is now that it is first shown since it was
    // restored: the place the user may move it from. Where the window
    // manager puts it until the window is first painted or activated counts as well.
    void Shown(QWidget& window);

    // What the close writes: the window's place when the user moved (or
    // sized) it since it was shown; else nothing, so the stored place stays
    // as it was written, also one that was put on screen (the next showing
    // puts it there again) or one written by hand in a form of its own.
    std::optional<QPoint> PlaceToKeep(const QWidget& window) const;
    std::optional<QRect> GeometryToKeep(const QWidget& window) const;

private:
    bool Moved(const QWidget& window) const;
    std::optional<QPoint> requested_;   // where Restore put it (frame, or inside for a geometry)
    QPoint shownPos_;
    QRect shownGeometry_;
    bool everShown_ = false;
    QPointer<TWindowManagerPlace> placedBy_;   // lives on the window
};
