#include "editor/WindowPlace.h"
#include "model/services/Language.h"
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

QMargins FrameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry(), inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

// Keeps [start, start + length) inside [low, high]; a window longer than
// the room starts at low.
int Inside(int start, int length, int low, int high) { return std::max(low, std::min(start, high + 1 - length)); }

} // namespace

void PlaceBesideEditor(QWidget* window, const QWidget* editor, QPoint at, Qt::Corner corner)
{
    // The editor's windows take their texts when shown; they are given them
    // now, so that the size placed is the size shown.
    if (!window->isVisible()) {
        SetLanguageTree(window);
        window->adjustSize();
    }
    const QMargins margins = window->isVisible() || !editor ? FrameMargins(window) : FrameMargins(editor);
    const QSize frame = window->size().grownBy(margins);
    QPoint topLeft = at;
    if (corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner)
        topLeft.rx() -= frame.width() - 1;
    if (corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner)
        topLeft.ry() -= frame.height() - 1;
    const QWidget* reference = editor ? editor : window;
    QScreen* screen = QGuiApplication::screenAt(reference->frameGeometry().center());
    if (!screen)
        screen = reference->screen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        topLeft = {Inside(topLeft.x(), frame.width(), area.left(), area.right()),
                   Inside(topLeft.y(), frame.height(), area.top(), area.bottom())};
    }
    window->move(topLeft);
}
