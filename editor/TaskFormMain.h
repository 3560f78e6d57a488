#pragma once
// TTaskFormMain: the editor window of one task. It edits a copy of the task's
// text (the host takes it back when the window closes), colours it, explains
// the word under the caret in a hint strip, finds and replaces line by line,
// prints, offers the names of the project in the assistant tree, composes
// EDIT and FORMAT$ lines and terminal screens (TaskFormDialogs.cpp), and in
// debug mode becomes the task's debug view (TaskFormDebug.cpp): read-only,
// following the line the task runs, with Run, Step and one breakpoint.
//
// The window is created hidden by the library's table (EditorTable.h) and
// freed only by it. Its close handler does not free or hide it: it tells the
// host (notification 4), whose answer takes the text back and has the table
// free the window later.
#include "model/protocol/Messages.h"
#include <QByteArray>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWidget;
class TAssistantTree;
class TEditorTable;
struct TLineContext;
class TTaskFindDialog;
class TTaskHighlighter;
class TTaskReplaceDialog;
struct THostContext;

// The text memo: it announces mouse presses and key releases after its own
// handling of them, and turns Tab into two blanks.
class TTaskColorMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

signals:
    void pressed();
    void keyReleased();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

class TTaskFormMain : public QWidget {
    Q_OBJECT
public:
    TTaskFormMain(TEditorTable& table, int taskNumber);
    ~TTaskFormMain() override;

    // The text as the host keeps it: Windows-1252 bytes, lines ended by CR LF.
    void SetTaskText(const QByteArray& bytes);
    // The text handed back, and why it cannot be (an empty problem when it
    // can). It is built in this one place from the document's own
    // characters, only each line's end becoming CR LF, and the checks are
    // made on those bytes: more than a task text holds, or a character
    // Windows-1252 has no code for (the first one and its line).
    struct THandBack {
        QByteArray bytes;
        QString problem;
        bool tooLong = false;   // the problem is the size
    };
    THandBack HandBack() const;
    QByteArray TaskText() const { return HandBack().bytes; }
    int TaskTextLength() const;   // the bytes handed back: a line break counts two
    // The text the host holds for the task: as given (SetTaskText) or as
    // last taken back (TakenBack, which clears the modified mark). An
    // unchanged window hands nothing back, so this is its length to the host
    // even when its lines, ended by CR LF, would make it longer.
    int HeldLength() const { return int(held_.size()); }
    void TakenBack(const QByteArray& bytes);
    bool Modified() const;
    void SetModified(bool modified);
    QString HandBackProblem() const { return HandBack().problem; }
    // True when the text can be handed back; otherwise the user is told why
    // in a box, and the text and its modified mark stay as they are.
    bool CheckHandBack() const;
    // The same for what HandBack gave: true when it has no problem.
    bool TellHandBackProblem(const THandBack& back) const;

    // The 0-based line that holds the caret.
    int GetY() const;
    void Normal();
    void Manual();
    // A compile found no error in the task: the error an earlier compile
    // gave is no longer shown, and showing the window no longer goes to it.
    void Refresh();
    // Prints the whole text on the program's printer, without a dialog.
    void Print();
    // Prints the text, or the lines of the selection, on the program's printer.
    void PrintOn(bool selection);

    // Find next and replace, as the dialogs ask for them.
    void FindNext(const QString& what, bool matchCase);
    void Replace(const QString& what, const QString& by, bool matchCase, bool all);

    QString PanelText(int panel) const;
    TTaskColorMemo* Memo() const { return memo_; }
    TTaskHighlighter* Highlighter() const { return highlighter_; }
    TAssistantTree* Assistant() const { return assistant_; }
    // The open screen designer, or null.
    QWidget* Designer() const { return designer_; }

    // The Edit, Format and Dialog buttons. Edit and Format run their dialog
    // on the caret line and put back the line it gives. Dialog opens the
    // screen designer of the project's terminal without blocking; the window
    // waits for it (MenuInProgress) and frees it once it is hidden.
    void EditClicked();
    void FormatClicked();
    void DialogClicked();
    bool EverShown() const { return everShown_; }

    // When the window is activated: the task's file, if another program
    // changed it, is asked about (TTaskList::CheckOutsideChange); a reload
    // puts the file's text in the window, the caret kept on its line.
    void CheckTaskFile();

    // The window's request routine: refused with a beep (result 1, nothing
    // sent) while another request holds the host's RessourcePrise; otherwise
    // sent through the host's SendMessageToThread with the flag held.
    uint8_t SendMessageToTvk(tInfoDuPC request, tInfoVersPC& reply, uint16_t timeOut, uint8_t retry);

    int TaskNumber = 0;
    int LineNumber = 0;
    int ErrorPosition = 0;
    QString ErrorText;
    uint8_t TaskRealNum = 0;
    bool FirstTime = false;
    uint16_t BreakPoint = 0;
    bool SplitterOn = false;
    int SplitterPos = 0;
    bool MenuInProgress = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildPanel(QWidget* parent);
    void BuildStatusBar(QLayout* into);
    void BuildToolBars();
    QToolButton* ToolButton(QWidget* bar, const char* name, const char* picture, int tip);
    void SetPanel(int panel, const QString& text);
    void RefreshPosition();
    void RefreshLockKeys();
    void RefreshModified();
    void RefreshTextNote();
    void ShowHint();
    void GoToLine(int line);
    void GoToErrorPosition();
    void PlaceSplitterImage(QWidget* centreOn);
    void SplitterMoved();
    void SplitterImageClicked();
    void OpenSearch(QWidget* dialog);
    void MemoPressed();
    void MemoKeyReleased();
    void PrintClicked();
    void RunLineDialog(bool (*open)(QWidget*, QString&, const TLineContext*, int*));
    void ShowPlacementOnce();

    // The debug view (TaskFormDebug.cpp).
    THostContext* Host() const;
    TTaskStatus ControllerStatus() const;
    void TaskTimerTimer();
    void RunClicked();
    void StepClicked();
    void AddBreakpointClicked();
    void RemoveBreakpointClicked();
    bool WriteBreakpoint(uint16_t line);
    void ReadBreakpoint();
    void ShowBreakpoint();
    bool TaskRequest(tMessagePC code);
    void SetButtonImage(QToolButton* button, int image);
    bool HasBreakpointWord() const;

    TEditorTable& table_;
    TTaskColorMemo* memo_ = nullptr;
    QPlainTextEdit* syntax_ = nullptr;
    TTaskHighlighter* highlighter_ = nullptr;
    TTaskHighlighter* syntaxHighlighter_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    TAssistantTree* assistant_ = nullptr;
    QPointer<QWidget> designer_;
    QSplitter* splitter_ = nullptr;
    QLabel* splitterImage_ = nullptr;
    QWidget* mainCoolBar_ = nullptr;
    QWidget* debugCoolBar_ = nullptr;
    QToolButton* helpButton_ = nullptr;
    QToolButton* runButton_ = nullptr;
    QToolButton* stepButton_ = nullptr;
    QToolButton* addButton_ = nullptr;
    QToolButton* removeButton_ = nullptr;
    std::array<QLabel*, 6> panels_{};
    QTimer* timer_ = nullptr;
    QPointer<TTaskFindDialog> findDialog_;
    QPointer<TTaskReplaceDialog> replaceDialog_;
    bool everShown_ = false;
    bool checkingFile_ = false;   // the question of CheckTaskFile is open
    QString note_;   // what panel 5 says of a text that cannot be handed back
    QByteArray held_;   // the text the host holds (HeldLength)
};
