/*
 * Puts the chosen corner of a window's frame on a given point, then fits the frame into the
 * available area of the editor's screen, or of the window's own without an editor.
 */
#include "editor/WindowPlace.h"
#include "model/services/Language.h"
#include "model/services/ScreenPlace.h"
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>


void PlaceBesideEditor(QWidget* window, const QWidget* editor, QPoint at, Qt::Corner corner)
{
    // The editor's windows take their texts when shown; they are given them
    // now, so that the size placed is the size shown.
    if (!window->isVisible()) {
        SetLanguageTree(window);
        window->adjustSize();
    }
    // A hidden window borrows the frame margins of the editor when there is one.
    const QMargins margins = window->isVisible() || !editor ? WindowFrameMargins(*window) : WindowFrameMargins(*editor);
    const QSize frame = window->size().grownBy(margins);
    QPoint topLeft = at;
    // The frame includes the pixel at the point: 200 wide with its right edge at x = 500, it
    // starts at 301.
    if (corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner)
        topLeft.rx() -= frame.width() - 1;
    if (corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner)
        topLeft.ry() -= frame.height() - 1;
    const QWidget* reference = editor ? editor : window;
    QScreen* screen = QGuiApplication::screenAt(reference->frameGeometry().center());
    if (!screen)
        screen = reference->screen();
    if (screen)
        topLeft = InsideArea(QRect(topLeft, frame), screen->availableGeometry()).topLeft();
    window->move(topLeft);
}
