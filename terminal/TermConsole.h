#pragma once
// The console TermColorMemo: a line-oriented command line on a plain text
// control. The user types after the prompt ">" on the last line; Enter runs
// the line through the dispatcher and leaves the prompt alone on the last
// line (the typed command disappears when it wrote nothing). Up and Down
// recall the history, Escape empties the line, Left and Right are ignored,
// and neither Backspace nor Enter can take the prompt away.
#include <QPlainTextEdit>

class TTermCommands;

class TTermConsole : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TTermConsole(TTermCommands* commands, QWidget* parent = nullptr);

    // Output of the commands: one line at the end, and CLS.
    void WriteLine(const QString& line);
    void CommandCls();
    // Puts text into the caret's line at the caret (a picked name).
    void InsertAtCaret(const QString& text);
    // The console's lines, for those who read it back.
    QStringList Lines() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Enter();
    void SetLastLine(const QString& text);
    QString CaretLine() const;

    TTermCommands* commands_;
    int written_ = 0;      // lines written by the command being run
    bool cleared_ = false; // the command emptied the console
};
