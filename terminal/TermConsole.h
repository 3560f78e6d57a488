#pragma once
// The console TermColorMemo: a line-oriented command line on a plain text
// control. The user types after the prompt ">" on the last line; Enter runs
// that line through the dispatcher and leaves the prompt alone on the last
// line (the typed command disappears when it wrote nothing). Up and Down
// recall the history, Escape empties the line, Left and Right are ignored.
//
// Guarantees: keys, the mouse, cut and paste change only the text after the
// prompt on the last line; the prompt and the lines before it stay as they
// were written. Typing with the caret elsewhere types at the end of the
// command line. A paste of several lines runs each complete line in order as
// if it had been typed and Enter pressed, and leaves the rest typed after the
// prompt; a command that did not run is never left on screen.
//
// While a command runs (its exchanges let window messages through), keys,
// pastes and picked names are held in the order they come and replayed at
// the next prompt: nothing is typed into the command's output, and an Enter
// never runs a line inside a running command. An EXIT ends the input: what
// was typed, pasted or picked after it is dropped, never sent, as the window
// closes; typed while a paste runs (between two of its lines too), it ends
// the paste at once, as Escape does.
//
// Nothing the user starts holds the window: a command of many exchanges
// makes them one per turn of the event loop, and the lines of a paste run
// one per turn, so Escape, the window's close and the program's commands
// are taken between two exchanges. Escape (or Stop) ends the running command
// and the held input after the exchange in flight, and the console says that
// it was stopped. While a modal window is shown (a save question of the
// program's Close or Quit) the command waits. The console keeps its last
// kConsoleLines lines.
#include "model/services/RunningCommands.h"
#include <QList>
#include <QPlainTextEdit>
#include <memory>
#include <optional>

class QTimer;
class TTermCommands;

class TTermConsole : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kConsoleLines = 2000;

    explicit TTermConsole(TTermCommands* commands, QWidget* parent = nullptr);

    // Output of the commands: one line at the end, and CLS.
    void WriteLine(const QString& line);
    void CommandCls();
    // Puts text into the command line at the caret (a picked name).
    void InsertAtCaret(const QString& text);
    // The console's lines, for those who read it back.
    QStringList Lines() const;
    // The window closes (EXIT): the held input is dropped and nothing more is
    // taken. ResumeInput takes input again (the close was refused).
    void EndInput();
    void ResumeInput();
    // A command runs, or held input (a paste, keys typed ahead) waits to run.
    bool Busy() const { return running_ || !held_.isEmpty(); }
    // Ends the running command after its exchange in flight and drops the
    // held input (kept with KeepHeld::Yes); the console says so. False when
    // nothing ran.
    enum class KeepHeld { No, Yes };
    bool Stop(KeepHeld keep = KeepHeld::No);

signals:
    // The running command has ended (after a stop too).
    void CommandEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Enter();
    // The next exchange of the running command, or the next held line.
    void Tick();
    // The command has ended: the stop said, the prompt, the held input next.
    void FinishCommand();
    void SetLastLine(const QString& text);
    // Where the command line's text starts: just after the prompt.
    int EditStart() const;
    // The caret and its selection lie within the command line's text.
    bool CaretInCommand() const;
    // Brings the caret into the command line before text is typed there:
    // after the prompt when it stood before it on the last line, else at the
    // end.
    void CaretToCommand();
    // Passes a key to the text control, and takes its edit back when it
    // reached the prompt or an earlier line.
    void GuardedKey(QKeyEvent* event);
    // Input that came while a command ran: a key, or text typed at the
    // command line (a line of a paste, a picked name).
    struct THeldInput {
        std::shared_ptr<QKeyEvent> key;
        QString text;
        bool pasted = false;   // a line or line break of a paste
    };
    // Holds a paste as its lines typed, each but the last followed by Enter.
    void HoldPaste(const QString& text);
    // The command word of the line the user's held keys type after their
    // last Enter (a held paste left aside), as far as plain typing goes
    // (text, typed characters, Backspace); nothing when another key edits
    // that line.
    std::optional<QString> HeldCommandWord() const;
    // Replays the held input in order, at the prompt the last command left.
    void ReplayHeld();
    void TypeAtCommand(const QString& text);

    TTermCommands* commands_;
    QList<THeldInput> held_;
    QTimer* ticks_;           // a turn of the event loop between two exchanges or lines
    bool running_ = false;    // a command runs
    bool inCommand_ = false;  // its exchange is in flight (the command is on the stack)
    bool stopped_ = false;    // the user stopped it
    bool replaying_ = false;  // the held input is being replayed
    const QKeyEvent* replayedKey_ = nullptr;   // the held key being replayed
    bool ended_ = false;      // an EXIT ran: no input is taken
    int written_ = 0;      // lines written by the command being run
    bool cleared_ = false; // the command emptied the console
    // A project's Close or the program's Quit stops the command and the held input.
    TRunningCommands stoppable_{[this] { Stop(); }};
};
