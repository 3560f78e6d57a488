/*
 * Puts lines into a memo, reads back the lines its selection touches, and reports when a designer
 * window is hidden by the program.
 */
#include "editor/ScreenDesigner.h"
#include <QPlainTextEdit>
#include <QTextBlock>

void InsertLines(QPlainTextEdit* memo, const QStringList& lines)
{
    QTextCursor c = memo->textCursor();
    c.clearSelection();
    c.movePosition(QTextCursor::StartOfBlock);
    // One edit block makes the whole insertion a single undo step.
    c.beginEditBlock();
    for (const QString& line : lines)
        c.insertText(line + QLatin1Char('\n'));
    c.endEditBlock();
    memo->setTextCursor(c);
    memo->setFocus();
}

QStringList SelectedLines(const QPlainTextEdit* memo)
{
    const QTextCursor c = memo->textCursor();
    const QTextDocument* doc = memo->document();
    QStringList out;
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        out << b.text();
        if (b == last)
            break;
    }
    return out;
}

void TScreenDesigner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, not the program, and is not announced.
    if (!event->spontaneous())
        emit hidden();
}
