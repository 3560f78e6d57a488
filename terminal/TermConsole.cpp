#include "terminal/TermConsole.h"
#include "terminal/TermCommands.h"
#include "model/services/Language.h"
#include "terminal/TermTexts.h"
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>

namespace {
const QString kPrompt = QStringLiteral(">");
constexpr int kModalPause = 50;   // ms between two looks at a modal window
// A read waits for its reply in an event loop that holds the user's input
// back, and the event loop leaves that filter in force until it next waits
// on its own: a read started at once after the last one would keep the
// input (Escape, the window's close, a menu) held for as long as the command
// runs. The next read starts after this pause, in which the input typed
// meanwhile is handled first.
constexpr int kBetweenReads = 5;   // ms
constexpr int kLineLength = 255;

// A key that only types its text (a letter, a digit, a blank, a sign).
bool TypesText(const QKeyEvent* event)
{
    const QString text = event->text();
    return !text.isEmpty() && (text[0].isPrint() || text[0] == QLatin1Char('\t')) &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}
} // namespace

TTermConsole::TTermConsole(TTermCommands* commands, QWidget* parent) : QPlainTextEdit(parent), commands_(commands)
{
    setObjectName(QStringLiteral("TermColorMemo"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    // A text dragged inside the console would be moved out of an earlier line.
    setAcceptDrops(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, QColor(0xC0, 0xC0, 0xC0));
    setPalette(p);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    setFont(mono);
    // A command of a large count writes without end: the oldest lines go.
    setMaximumBlockCount(kConsoleLines);
    ticks_ = new QTimer(this);
    ticks_->setSingleShot(true);
    ticks_->setInterval(kBetweenReads);
    connect(ticks_, &QTimer::timeout, this, &TTermConsole::Tick);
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

void TTermConsole::EndInput()
{
    ended_ = true;
    held_.clear();
}

void TTermConsole::ResumeInput() { ended_ = false; }

void TTermConsole::InsertAtCaret(const QString& text)
{
    if (ended_)
        return;
    if (Busy()) {
        held_.append({nullptr, text});
        return;
    }
    CaretToCommand();
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
    setFocus();
}

int TTermConsole::EditStart() const { return document()->lastBlock().position() + int(kPrompt.size()); }

bool TTermConsole::CaretInCommand() const
{
    const QTextCursor c = textCursor();
    return std::min(c.position(), c.anchor()) >= EditStart();
}

void TTermConsole::CaretToCommand()
{
    if (CaretInCommand())
        return;
    QTextCursor c = textCursor();
    if (c.block() == document()->lastBlock() && c.anchor() == c.position())
        c.setPosition(EditStart());
    else
        c.movePosition(QTextCursor::End);
    setTextCursor(c);
}

void TTermConsole::SetLastLine(const QString& text)
{
    QTextCursor c(document()->lastBlock());
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(text);
    moveCursor(QTextCursor::End);
}

void TTermConsole::Enter()
{
    // The command line is the last line, wherever the caret stands.
    const QTextBlock line = document()->lastBlock();
    if (line.text().size() < 2)
        return;
    const QString command = line.text().mid(1).left(kLineLength);
    written_ = 0;
    cleared_ = false;
    stopped_ = false;
    commands_->AddToHistory(command);
    running_ = true;
    inCommand_ = true;
    commands_->ExecuteCommand(command);
    inCommand_ = false;
    if (commands_->Pending() && !stopped_) {
        ticks_->start();
        return;
    }
    FinishCommand();
}

void TTermConsole::Tick()
{
    // While a modal window asks the user something (the save question of a
    // Close or a Quit, the name picker), the command waits for the answer:
    // nothing is read that the user may be about to stop.
    if (QApplication::activeModalWidget()) {
        ticks_->start(kModalPause);
        return;
    }
    ticks_->setInterval(kBetweenReads);
    if (!running_) {
        ReplayHeld();
        return;
    }
    if (commands_->Pending() && !stopped_) {
        inCommand_ = true;
        commands_->Step();
        inCommand_ = false;
    }
    if (commands_->Pending() && !stopped_) {
        ticks_->start();
        return;
    }
    FinishCommand();
}

void TTermConsole::FinishCommand()
{
    running_ = false;
    commands_->Stop();
    commands_->Resume();
    if (stopped_) {
        stopped_ = false;
        WriteLine(ReadString(termtext::Stopped));
    }
    if (!cleared_) {
        // A command that wrote nothing disappears: its line becomes the
        // prompt again. Otherwise the prompt takes a line of its own.
        if (written_ == 0)
            SetLastLine(kPrompt);
        else
            appendPlainText(kPrompt);
    }
    moveCursor(QTextCursor::End);
    emit CommandEnded();
    if (!held_.isEmpty() && !ended_)
        ticks_->start();
}

bool TTermConsole::Stop(KeepHeld keep)
{
    if (!Busy())
        return false;
    if (keep == KeepHeld::No)
        held_.clear();
    commands_->Stop();
    if (running_) {
        stopped_ = true;
        // Between two exchanges the command ends now; with its exchange in
        // flight, as that exchange ends.
        if (!inCommand_) {
            ticks_->stop();
            FinishCommand();
        }
        return true;
    }
    // Between two lines of a paste: the prompt line says it, and what was
    // kept (an EXIT typed) runs next.
    ticks_->stop();
    commands_->Resume();
    SetLastLine(ReadString(termtext::Stopped));
    appendPlainText(kPrompt);
    moveCursor(QTextCursor::End);
    if (!held_.isEmpty() && !ended_)
        ticks_->start();
    return true;
}

void TTermConsole::ReplayHeld()
{
    // One line at a time: after each replayed Enter the event loop has its
    // turn, so that what the user does meanwhile (Escape, a close) is taken
    // before the next line runs. A replayed Enter whose command runs on
    // holds what comes after it until that command ends.
    if (replaying_)
        return;
    replaying_ = true;
    while (!held_.isEmpty() && !running_ && !ended_) {
        const THeldInput input = held_.takeFirst();
        if (!input.key) {
            TypeAtCommand(input.text);
            continue;
        }
        const bool enter = input.key->key() == Qt::Key_Return || input.key->key() == Qt::Key_Enter;
        replayedKey_ = input.key.get();
        keyPressEvent(input.key.get());
        replayedKey_ = nullptr;
        if (enter)
            break;
    }
    replaying_ = false;
    if (!held_.isEmpty() && !running_ && !ended_)
        ticks_->start();
}

void TTermConsole::TypeAtCommand(const QString& text)
{
    CaretToCommand();
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
    ensureCursorVisible();
}

void TTermConsole::HoldPaste(const QString& pasted)
{
    QString text = pasted;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Each line but the last is ended by a line break: it runs as if typed
    // and entered; the last stays typed after the prompt.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            held_.append({std::make_shared<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier), QString(), true});
        if (!lines[i].isEmpty())
            held_.append({nullptr, lines[i], true});
    }
}

std::optional<QString> TTermConsole::HeldCommandWord() const
{
    QString line;
    for (const THeldInput& input : held_) {
        // What the user types is read apart from a paste held before it.
        if (input.pasted)
            continue;
        if (!input.key) {
            line += input.text;
            continue;
        }
        switch (input.key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: line.clear(); break;
        case Qt::Key_Backspace: line.chop(1); break;
        // A modifier pressed on its own (Shift for capitals) types nothing
        // and leaves the line as it is.
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock: break;
        default:
            if (!TypesText(input.key.get()))
                return std::nullopt;
            line += input.key->text();
        }
    }
    // The command word ends at the first blank or "=", as the dispatcher splits it.
    const qsizetype end = line.indexOf(QRegularExpression(QStringLiteral("[ =]")));
    return (end < 0 ? line : line.left(end)).toUpper();
}

void TTermConsole::GuardedKey(QKeyEvent* event)
{
    const int start = EditStart();
    const int blocks = document()->blockCount();
    const QString before = toPlainText();
    QPlainTextEdit::keyPressEvent(event);
    if (document()->blockCount() == blocks && toPlainText().left(start) == before.left(start))
        return;
    setPlainText(before);
    moveCursor(QTextCursor::End);
}

void TTermConsole::keyPressEvent(QKeyEvent* event)
{
    if (ended_) {
        event->accept();
        return;
    }
    // A key that comes now, not one replayed from the held input (which a
    // key may reach while a replayed line's command waits for its reply).
    const bool fresh = event != replayedKey_;
    // Escape while a command runs or held lines wait stops them.
    if (event->key() == Qt::Key_Escape && fresh && Busy()) {
        Stop();
        event->accept();
        return;
    }
    // What comes while a command runs, or before the held input has run,
    // waits behind it in the order it came.
    if (running_ || (fresh && !held_.isEmpty())) {
        // A paste is held as the clipboard holds it now.
        if (event->matches(QKeySequence::Paste)) {
            if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(); data && data->hasText())
                HoldPaste(data->text());
        } else {
            // An EXIT typed while a command runs or a paste waits, between
            // two of its lines too, ends that command and the paste: the
            // lines typed before it run in their order, then it closes the
            // window.
            const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
            const bool pasteHeld =
                std::any_of(held_.cbegin(), held_.cend(), [](const THeldInput& input) { return input.pasted; });
            const bool exit = enter && fresh && (running_ || pasteHeld) && HeldCommandWord() == QLatin1String("EXIT");
            held_.append({std::shared_ptr<QKeyEvent>(event->clone()), QString()});
            if (exit) {
                held_.removeIf([](const THeldInput& input) { return input.pasted; });
                Stop(KeepHeld::Yes);
            }
        }
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Enter(); return;
    case Qt::Key_Backspace:
        // The prompt is never erased: Backspace takes a selection within the
        // command, or the character before the caret after the prompt.
        if (!CaretInCommand() || (!textCursor().hasSelection() && textCursor().position() <= EditStart()))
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
    if (event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::SelectStartOfLine)) {
        // On the command line, Home goes to the start of the command.
        QTextCursor c = textCursor();
        if (c.block() == document()->lastBlock()) {
            c.setPosition(EditStart(), event->matches(QKeySequence::SelectStartOfLine) ? QTextCursor::KeepAnchor
                                                                                       : QTextCursor::MoveAnchor);
            setTextCursor(c);
            return;
        }
    }
    if (event->matches(QKeySequence::Cut)) {
        if (CaretInCommand())
            cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (TypesText(event))
        CaretToCommand();
    GuardedKey(event);
}

// A paste goes through the held input, so that the commands of its lines
// and anything typed while they run keep their order.
void TTermConsole::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText() || ended_)
        return;
    const bool idle = !Busy();
    HoldPaste(source->text());
    if (idle)
        ReplayHeld();
}

void TTermConsole::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    // Cut and Delete take away only what lies after the prompt, and nothing
    // while a command writes its lines.
    const bool inCommand = CaretInCommand() && !running_;
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("edit-cut") || action->objectName() == QLatin1String("edit-delete"))
            action->setEnabled(action->isEnabled() && inCommand);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
