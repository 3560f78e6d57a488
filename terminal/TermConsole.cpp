#include "terminal/TermConsole.h"
#include "terminal/TermCommands.h"
#include <QKeyEvent>
#include <QTextBlock>

namespace {
const QString kPrompt = QStringLiteral(">");
constexpr int kLineLength = 255;
} // namespace

TTermConsole::TTermConsole(TTermCommands* commands, QWidget* parent) : QPlainTextEdit(parent), commands_(commands)
{
    setObjectName(QStringLiteral("TermColorMemo"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, QColor(0xC0, 0xC0, 0xC0));
    setPalette(p);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    setFont(mono);
}

QStringList TTermConsole::Lines() const { return toPlainText().split(QLatin1Char('\n')); }

void TTermConsole::WriteLine(const QString& line)
{
    ++written_;
    appendPlainText(line);
}

void TTermConsole::CommandCls()
{
    cleared_ = true;
    setPlainText(kPrompt);
    moveCursor(QTextCursor::End);
}

void TTermConsole::InsertAtCaret(const QString& text)
{
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
    setFocus();
}

QString TTermConsole::CaretLine() const { return textCursor().block().text(); }

void TTermConsole::SetLastLine(const QString& text)
{
    QTextCursor c(document()->lastBlock());
    c.select(QTextCursor::BlockUnderCursor);
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(text);
    moveCursor(QTextCursor::End);
}

void TTermConsole::Enter()
{
    const QTextBlock line = textCursor().block();
    const QString command = line.text().mid(1).left(kLineLength);
    written_ = 0;
    cleared_ = false;
    const int lineNumber = line.blockNumber();
    if (!command.isEmpty()) {
        commands_->AddToHistory(command);
        commands_->ExecuteCommand(command);
    }
    if (cleared_)
        return;
    if (written_ == 0) {
        // The typed command disappears: its line becomes the prompt again.
        QTextCursor c(document()->findBlockByNumber(lineNumber));
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(kPrompt);
        setTextCursor(c);
    } else {
        appendPlainText(kPrompt);
    }
    moveCursor(QTextCursor::End);
}

void TTermConsole::keyPressEvent(QKeyEvent* event)
{
    const QString line = CaretLine();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (line.size() >= 2)
            Enter();
        return;
    case Qt::Key_Backspace:
        if (line.size() < 2 || textCursor().positionInBlock() < 2)
            return;
        break;
    case Qt::Key_Escape:
        SetLastLine(kPrompt);
        commands_->CommandWord.clear();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const std::optional<QString> entry =
            event->key() == Qt::Key_Up ? commands_->RecallOlder() : commands_->RecallNewer();
        if (entry)
            SetLastLine(kPrompt + *entry);
        return;
    }
    default: break;
    }
    QPlainTextEdit::keyPressEvent(event);
}
