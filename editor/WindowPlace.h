#pragma once
// Where the editor's own windows open: the instruction dialogs, the screen
// designers and the find and replace dialogs are placed beside the editor
// window by one rule, at the place asked for, moved as little as needed for
// the whole window, frame included, to lie inside the available screen
// (the screen's area less the panels) that the editor is on.
//
// A window not yet shown has no frame; the editor's own frame stands for
// it, as one window manager decorates both.
#include <QPoint>
#include <Qt>

class QWidget;

// Moves window (given its texts and its size made to fit them first, when
// not shown) so
// that the corner of its frame is at the screen point at, then into the
// available screen of editor.
void PlaceBesideEditor(QWidget* window, const QWidget* editor, QPoint at, Qt::Corner corner);
