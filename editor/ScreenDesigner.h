#pragma once
// What both terminal screen designers share: the lines they insert at the
// caret of the editor's memo, and the lines of the memo's selection they read.
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

// Inserts the lines at the caret line, each below the previous one, pushing
// the caret line and what follows down; the memo gets the focus.
void InsertLines(QPlainTextEdit* memo, const QStringList& lines);
// The lines from the one holding the selection's start to the one holding
// its end (the caret's line without a selection). The caret and selection
// stay as they are.
QStringList SelectedLines(const QPlainTextEdit* memo);

// A designer window: shown without blocking, it tells when it is hidden.
class TScreenDesigner : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void hidden();

protected:
    void hideEvent(QHideEvent* event) override;
};
