// The editor window: its controls, showing and closing, the status panels,
// the hint strip, Tab and the splitter. Find, replace and printing are in
// TaskFormEdit.cpp, the debug view in TaskFormDebug.cpp.
#include "editor/TaskFormMain.h"
#include "editor/AssistantTree.h"
#include "editor/EditorPictures.h"
#include "editor/EditorTable.h"
#include "editor/EditorTexts.h"
#include "editor/EditorWords.h"
#include "editor/LockKeys.h"
#include "editor/TaskHighlighter.h"
#include "model/project/TaskList.h"
#include "model/project/TaskTextSize.h"
#include "model/services/Language.h"
#include "platform/MessageService.h"
#include "platform/Cp1252.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The first entry is a minimum, not a fixed width: RefreshPosition widens that panel when the
// caret numbers need more room.
constexpr int kPanelWidths[6] = {50, 40, 40, 40, 60, 50};
// Pixels for one line of the hint strip. ShowHint allows one line more than the hint has, so a
// two-line hint gets 3 * 13 = 39 pixels.
constexpr int kHintLineHeight = 13;

// Control names of the window, used again after construction.
constexpr const char* kMemoName = "TaskColorMemo";

// QLabel has no signal for a plain click, so the owner sets a callback. A std::function needs no
// signal declaration in this local class.
class TClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        // Calling an empty std::function throws, so a label without a callback ignores the press.
        if (clicked)
            clicked();
    }
};

} // namespace

// ---------------------------------------------------------------- the memo

void TTaskColorMemo::mousePressEvent(QMouseEvent* event)
{
    // The base class moves the caret to the clicked place first. MemoPressed reads the caret, so
    // emitting earlier would report the old line.
    QPlainTextEdit::mousePressEvent(event);
    emit pressed();
}

// A plain Tab types two spaces in an editable memo. With a modifier, or in a read-only memo, the
// key goes to the base class as usual.
void TTaskColorMemo::keyPressEvent(QKeyEvent* event)
{
    // With columns 4 to 7 selected, the spaces go in at column 4, the selected text moves right
    // unchanged, and the caret ends at column 6 with nothing selected.
    if (event->key() == Qt::Key_Tab && !isReadOnly() && event->modifiers() == Qt::NoModifier) {
        QTextCursor c = textCursor();
        c.setPosition(c.selectionStart());   // the line is rebuilt around the caret, the selection left as text
        c.insertText(QStringLiteral("  "));
        // textCursor() returned a copy, so the visible caret moves only when the copy is set back.
        setTextCursor(c);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// The signal goes out after the base class has handled the key, so MemoKeyReleased sees the
// finished state.
void TTaskColorMemo::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    emit keyReleased();
}

// ---------------------------------------------------------------- creation

TTaskFormMain::TTaskFormMain(TEditorTable& table, int taskNumber)
    : QWidget(nullptr), TaskNumber(taskNumber), table_(table)
{
    setObjectName(QStringLiteral("TaskFormMain"));
    // Closing must not delete the window, since closeEvent leaves that to the table.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(640, 480);
    // The order matters: BuildControls makes the memo, the hint strip and both cool bars, and
    // BuildToolBars then fills those bars. The palette and the highlighters below need the memo
    // and the strip too.
    BuildControls();
    BuildToolBars();
    const THighLight colours = table_.HighLight();
    QPalette palette = memo_->palette();
    palette.setColor(QPalette::Base, AspectColor(colours.NormalAspect.BackGroundColor));
    palette.setColor(QPalette::Text, AspectColor(colours.NormalAspect.ForeGroundColor));
    memo_->setPalette(palette);
    const QStringList keywords = ReadKeywords();
    // Two highlighters share one keyword list: this one colours the memo, the other the hint
    // strip. Each is a child of the window and is freed with it.
    highlighter_ = new TTaskHighlighter(keywords, colours, this);
    highlighter_->setDocument(memo_->document());
    syntaxHighlighter_ = TTaskHighlighter::ForHints(keywords, this);
    syntaxHighlighter_->setDocument(syntax_->document());
    MenuInProgress = false;
    SetModified(false);
}

TTaskFormMain::~TTaskFormMain() = default;

// Makes the controls from the outside in. The assistant needs both the tree and the memo, so it
// comes after BuildPanel, and the signals are connected last, when the status panels they write to
// exist.
void TTaskFormMain::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    outer->addLayout(row, 1);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("TaskSplitter"));
    // The handle is as wide as the splitter picture, which lies over it.
    splitter_->setHandleWidth(10);
    // Together with the tree's minimum width of 1, this makes a closed tree one pixel wide instead
    // of hidden, so its right edge still gives the picture its place.
    splitter_->setChildrenCollapsible(false);
    row->addWidget(splitter_, 1);
    tree_ = new QTreeWidget(splitter_);
    tree_->setObjectName(QStringLiteral("TaskPropertyTreeView"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setMinimumWidth(1);
    BuildPanel(splitter_);
    // Index 1 is the text panel: it takes the extra width when the window grows, while the tree
    // keeps its own.
    splitter_->setStretchFactor(1, 1);
    // The lists are fetched from the table whenever the function is called, not captured here, so
    // the tree is not tied to the lists as they were at construction.
    assistant_ = new TAssistantTree(tree_, memo_, [this] {
        return TAssistantSources{table_.CardList(), table_.ConstList(), table_.VarList(), table_.TaskList()};
    });

    mainCoolBar_ = new QWidget(this);
    mainCoolBar_->setObjectName(QStringLiteral("TaskMainCoolBar"));
    row->addWidget(mainCoolBar_);
    BuildStatusBar(outer);

    // The picture belongs to no layout, because it has to overlap the splitter handle.
    // PlaceSplitterImage moves it by hand after a change of size.
    auto* image = new TClickableLabel(this);
    image->setObjectName(QStringLiteral("TaskImageSpliter"));
    image->setFixedSize(10, 60);
    image->setToolTip(ReadString(kTextTipSplitter));
    image->clicked = [this] { SplitterImageClicked(); };
    splitterImage_ = image;
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { SplitterMoved(); });

    // The timer is only prepared here and not started; once running it fires every 200
    // milliseconds.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("TaskTimer"));
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &TTaskFormMain::TaskTimerTimer);
    connect(memo_, &TTaskColorMemo::pressed, this, &TTaskFormMain::MemoPressed);
    connect(memo_, &TTaskColorMemo::keyReleased, this, &TTaskFormMain::MemoKeyReleased);
    connect(memo_->document(), &QTextDocument::contentsChanged, this, &TTaskFormMain::RefreshTextNote);
    // The modified mark and the caret change in many ways besides typing
    // (Replace All, a dialog, the host taking the text back): the panels
    // follow the document and the caret themselves.
    connect(memo_->document(), &QTextDocument::modificationChanged, this, &TTaskFormMain::RefreshModified);
    connect(memo_, &QPlainTextEdit::cursorPositionChanged, this, &TTaskFormMain::RefreshPosition);
}

// The text, the debug tool bars at its right and the hint strip under it.
QWidget* TTaskFormMain::BuildPanel(QWidget* parent)
{
    // Sets memo_, debugCoolBar_ and syntax_ besides returning the panel, so BuildControls must
    // call it before it uses any of them.
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("TaskPanel"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    auto* memoRow = new QHBoxLayout;
    panelLayout->addLayout(memoRow, 1);
    memo_ = new TTaskColorMemo(panel);
    memo_->setObjectName(QLatin1String(kMemoName));
    memo_->setFont(QFont(QStringLiteral("Courier New"), 10));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab has to reach the memo's keyPressEvent instead of moving the focus to the next control.
    memo_->setTabChangesFocus(false);
    memoRow->addWidget(memo_, 1);
    debugCoolBar_ = new QWidget(panel);
    debugCoolBar_->setObjectName(QStringLiteral("TaskDebugCoolBar"));
    // The hidden state also serves as a flag: MemoPressed picks a breakpoint line only while this
    // bar is not hidden.
    debugCoolBar_->hide();
    memoRow->addWidget(debugCoolBar_);

    syntax_ = new QPlainTextEdit(panel);
    syntax_->setObjectName(QStringLiteral("TaskColorMemoSyntax"));
    syntax_->setReadOnly(true);
    // Only a starting height: ShowHint sets it anew for each hint it shows.
    syntax_->setFixedHeight(30);
    // Lines of 13 pixels, as the strip's height counts them.
    QFont hintFont = syntax_->font();
    hintFont.setPixelSize(11);
    syntax_->setFont(hintFont);
    syntax_->document()->setDocumentMargin(1);
    syntax_->setFrameShape(QFrame::NoFrame);
    syntax_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    syntax_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette hint = syntax_->palette();
    hint.setColor(QPalette::Base, AspectColor(0x80FFFF));
    hint.setColor(QPalette::Text, Qt::black);
    syntax_->setPalette(hint);
    syntax_->hide();
    panelLayout->addWidget(syntax_);
    return panel;
}

// Six panels: caret, Num, Caps and Scroll Lock, modified mark, messages.
namespace {

// The message panel takes the room the status line leaves it, so a message
// wider than that room would be cut off unseen: it shows its start and an
// ellipsis instead, again at each resize, and the whole message is the
// panel's tool tip. The panel asks for no width of its own, so that a long
// message never widens the editor.
class TMessagePanel : public QLabel {
public:
    explicit TMessagePanel(QWidget* parent) : QLabel(parent)
    {
        // QLabel would otherwise guess the format, and a message containing something like a tag
        // would be shown as rich text.
        setTextFormat(Qt::PlainText);
        // With the width ignored, setting the shortened text from inside resizeEvent does not ask
        // the layout for another width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void SetWholeText(const QString& text)
    {
        whole_ = text;
        setToolTip(text);
        Elide();
    }
    // The label's own text() may be the shortened form. Code that compares the panel with a
    // message needs this one, or a long message would never match.
    const QString& WholeText() const { return whole_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        Elide();
    }

private:
    void Elide()
    {
        // The contents rectangle already leaves out the frame; the label's margin is taken off
        // once for each side.
        const int room = contentsRect().width() - 2 * margin();
        setText(fontMetrics().elidedText(whole_, Qt::ElideRight, room));
    }

    // The message as it was given, kept so that a wider panel can show more of it again.
    QString whole_;
};

} // namespace

void TTaskFormMain::BuildStatusBar(QLayout* into)
{
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("TaskStatusBar"));
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        // The last panel alone is a TMessagePanel, and SetPanel and PanelText find that out by its
        // type. It also gets the stretch, so it takes the width the five fixed panels leave.
        QLabel* panel = i == 5 ? new TMessagePanel(status) : new QLabel(status);
        panel->setObjectName(QStringLiteral("TaskStatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i < 5)
            panel->setFixedWidth(kPanelWidths[i]);
        status->addWidget(panel, i == 5 ? 1 : 0);
        // The index is the panel number used by SetPanel and PanelText throughout the window.
        panels_[size_t(i)] = panel;
    }
    into->addWidget(status);
}

// The bar must already have a layout, as the button is added to it without a test. CoolBar gives
// both of its bars one.
QToolButton* TTaskFormMain::ToolButton(QWidget* bar, const char* name, const char* picture, int tip)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setIcon(EditorPicture(QLatin1String(picture)));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(ReadString(uint16_t(tip)));
    button->setAutoRaise(true);
    bar->layout()->addWidget(button);
    return button;
}

// Two tool bars stacked in a cool bar at the window's right edge.
static std::pair<QWidget*, QWidget*> CoolBar(QWidget* coolBar, const char* first, const char* second)
{
    auto* bars = new QVBoxLayout(coolBar);
    bars->setContentsMargins(1, 1, 1, 1);
    QWidget* made[2] = {};
    const char* names[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        made[i] = new QWidget(coolBar);
        made[i]->setObjectName(QLatin1String(names[i]));
        made[i]->setLayout(new QVBoxLayout);
        made[i]->layout()->setContentsMargins(0, 0, 0, 0);
        bars->addWidget(made[i]);
    }
    // The stretch at the end keeps both bars at the top, however tall the window is.
    bars->addStretch();
    return {made[0], made[1]};
}

void TTaskFormMain::BuildToolBars()
{
    const auto [tools, dialogs] = CoolBar(mainCoolBar_, "TaskToolBarMainTools", "TaskToolBarDialog");

    QToolButton* search = ToolButton(tools, "TaskToolButtonSearch", "TASKFIND", kTextTipSearch);
    QToolButton* replace = ToolButton(tools, "TaskToolButtonReplace", "TASKREPL", kTextTipReplace);
    QToolButton* print = ToolButton(tools, "TaskToolButtonPrint", "TASKPRNT", kTextTipPrint);
    helpButton_ = ToolButton(tools, "TaskToolButtonHelp", "TASKHELP", kTextTipHelp);
    helpButton_->setCheckable(true);
    // Hints are on from the start: ShowHint shows the strip only while this button is checked.
    helpButton_->setChecked(true);
    QToolButton* designer = ToolButton(dialogs, "TaskToolButtonDialog", "TASKDLG", kTextTipDialog);
    QToolButton* edit = ToolButton(dialogs, "TaskToolButtonEdit", "TASKEDIT", kTextTipEdit);
    QToolButton* format = ToolButton(dialogs, "TaskToolButtonFormat", "TASKFMT", kTextTipFormat);
    connect(designer, &QToolButton::clicked, this, &TTaskFormMain::DialogClicked);
    connect(edit, &QToolButton::clicked, this, &TTaskFormMain::EditClicked);
    connect(format, &QToolButton::clicked, this, &TTaskFormMain::FormatClicked);
    connect(search, &QToolButton::clicked, this, [this] { OpenSearch(nullptr); });
    // The pointer is only a switch here: OpenSearch opens the replace dialog for a non-null
    // argument and the find dialog for null.
    connect(replace, &QToolButton::clicked, this, [this] { OpenSearch(this); });
    connect(print, &QToolButton::clicked, this, &TTaskFormMain::PrintClicked);
    // A checkable button changes its state before it emits clicked, so ShowHint already sees the
    // new state and shows or hides the strip at once.
    connect(helpButton_, &QToolButton::clicked, this, &TTaskFormMain::ShowHint);

    const auto [step, breakpoints] = CoolBar(debugCoolBar_, "TaskToolBarStep", "ToolBar1");
    runButton_ = ToolButton(step, "TaskToolButtonRun", "TASKRUN0", kTextTipRun);
    stepButton_ = ToolButton(step, "TaskToolButtonStep", "TASKSTEP", kTextTipStep);
    addButton_ = ToolButton(breakpoints, "TaskToolButtonAddBreakpoint", "TASKBRK0", kTextTipAddBreakpoint);
    removeButton_ = ToolButton(breakpoints, "TaskToolButtonRemoveBreakpoint", "TASKBRKX", kTextTipRemoveBreakpoint);
    SetButtonImage(runButton_, 0);
    SetButtonImage(addButton_, 0);
    connect(runButton_, &QToolButton::clicked, this, &TTaskFormMain::RunClicked);
    connect(stepButton_, &QToolButton::clicked, this, &TTaskFormMain::StepClicked);
    connect(addButton_, &QToolButton::clicked, this, &TTaskFormMain::AddBreakpointClicked);
    connect(removeButton_, &QToolButton::clicked, this, &TTaskFormMain::RemoveBreakpointClicked);
}

// ---------------------------------------------------------------- the text

// A task text's bytes as the memo holds them: one line feed a line.
static QString MemoText(const QByteArray& bytes)
{
    QString text = decode1252(bytes);
    // The pair has to be replaced before the single CR, or each CR LF would become two lines. "a",
    // CR LF, "b", CR, "c" ends as three lines.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// An empty task starts from the empty program a new task is given.
void TTaskFormMain::SetTaskText(const QByteArray& bytes)
{
    memo_->setPlainText(MemoText(bytes));
    SetModified(false);
    // Keeps the bytes as they were given, not as the memo would write them: a lone CR, for one,
    // would come back from HandBack as CR LF.
    held_ = bytes;
    // The starting program is not what the task holds, so it is marked modified, while held_ stays
    // empty. A text of one line break has two blocks and does not count as empty.
    if (memo_->document()->isEmpty()) {
        memo_->setPlainText(MemoText(TTask::kEmptyText));
        SetModified(true);
    }
}

// Each block's own characters (a no-break space or a line separator stays
// what it is), joined by CR LF: the text exactly as it will be written.
TTaskFormMain::THandBack TTaskFormMain::HandBack() const
{
    const QTextDocument* doc = memo_->document();
    QString text;
    // characterCount() includes one separator a block; the block count adds room for the second
    // character of CR LF.
    text.reserve(doc->characterCount() + doc->blockCount());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // The break goes between blocks, not after the last one. A text ending in a line break has
        // an empty last block and so still ends with CR LF.
        if (block != doc->begin())
            text += QLatin1String("\r\n");
        text += block.text();
    }
    THandBack back;
    bool fits = true;
    // The bytes are filled in even when there is a problem, so a caller that means to save them
    // must look at the problem first. LineContext uses them regardless.
    back.bytes = encode1252(text, &fits);
    // Length is judged first, so a text that is too long and also holds a character that does not
    // fit reports only its length.
    if (!TaskTextFits(back.bytes.size())) {
        back.problem = ReadString(kTextTooLong).arg(back.bytes.size());
        back.tooLong = true;
    } else if (!fits) {
        qsizetype at = -1;
        const QString character = characterOutside1252(text, &at);
        const qsizetype line = QStringView(text).left(at).count(QLatin1Char('\n')) + 1;
        back.problem = ReadString(kTextCannotBeSaved).arg(character, QString::number(line));
    }
    return back;
}

// Encodes the whole text at each call and counts a line break as two: "AB" and "C" on two lines
// make 5 bytes.
int TTaskFormMain::TaskTextLength() const { return int(HandBack().bytes.size()); }

// Notes the given bytes as those now held and clears the modified mark. The memo's text is not
// touched, so caret and undo history stay.
void TTaskFormMain::TakenBack(const QByteArray& bytes)
{
    held_ = bytes;
    SetModified(false);
}

// Tells the user about a problem in a message box, so it is more than a silent test; true means
// there was none.
bool TTaskFormMain::CheckHandBack() const { return TellHandBackProblem(HandBack()); }

// A text too long to be saved says so and what to do; a character that
// cannot be saved is named with its line.
bool TTaskFormMain::TellHandBackProblem(const THandBack& back) const
{
    if (back.problem.isEmpty())
        return true;
    const QString text = back.tooLong ? ReadString(kTextTooLongToSave).arg(windowTitle()).arg(back.bytes.size())
                                      : ReadString(kTextNotTakenBack).arg(windowTitle(), back.problem);
    showMessage(text, ReadString(kTextEditorCaption), MessageStyle::Ok | MessageStyle::IconWarning);
    return false;
}

// Panel 5 says why the text could not be taken back as long as that holds;
// an error or breakpoint message shown since is left alone.
void TTaskFormMain::RefreshTextNote()
{
    const QString note = HandBackProblem();
    // This runs at every change of the text. Returning on an unchanged note keeps typing from
    // writing it again over a newer message in the panel.
    if (note == note_)
        return;
    if (!note.isEmpty())
        SetPanel(5, note);
    else if (PanelText(5) == note_)
        SetPanel(5, QString());
    // Remembered even when the panel was left alone. If an error message has replaced the note and
    // the text then fits again, the error stays and the note counts as gone.
    note_ = note;
}

bool TTaskFormMain::Modified() const { return memo_->document()->isModified(); }
// The document keeps the only modified flag. Changing it emits modificationChanged, which updates
// the status panel, and undoing back to the unmodified state clears it too.
void TTaskFormMain::SetModified(bool modified) { memo_->document()->setModified(modified); }

int TTaskFormMain::GetY() const
{
    QTextCursor c = memo_->textCursor();
    return memo_->document()->findBlock(c.selectionStart()).blockNumber();
}

// ---------------------------------------------------------------- showing and closing

void TTaskFormMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. They must not count as another opening or reset the splitter and the caret.
    if (event->spontaneous())
        return;
    everShown_ = true;
    if (THostContext* host = Host())
        ++host->TaskOpened;
    // The width the tree will get when the picture is clicked, 128 for a window 640 wide. The tree
    // itself starts closed at one pixel.
    SplitterPos = width() / 5;
    splitter_->setSizes({1, std::max(1, splitter_->width() - 1)});
    splitterImage_->setPixmap(EditorPicture(QStringLiteral("VSPLITOF")).pixmap(10, 60));
    SplitterOn = false;
    PlaceSplitterImage(tree_);
    assistant_->Build();
    // GoToLine counts from zero, so 0 would be the first line, where no move is needed. The error
    // comes after it, so its place wins when both are set.
    if (LineNumber > 0)
        GoToLine(LineNumber);
    // An error before the task's first token (an empty task, a byte-order
    // mark) is at position 0: its text is shown all the same.
    if (ErrorPosition > 0 || !ErrorText.isEmpty())
        GoToErrorPosition();
    RefreshPosition();
    RefreshLockKeys();
}

void TTaskFormMain::closeEvent(QCloseEvent* event)
{
    // The window is never freed or hidden by its closing: the host's answer
    // has the table free it.
    event->ignore();
    // Comes last, since the table may free this window; nothing of the window is used after it.
    table_.WindowClosing(*this);
}

void TTaskFormMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout moves the picture, so it is centred again here.
    PlaceSplitterImage(memo_);
}

// The question comes once the activation is over, not inside its event.
void TTaskFormMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes on losing activation too, and only gaining it matters. Giving the timer this
    // window as its receiver drops the call if the window is destroyed first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &TTaskFormMain::CheckTaskFile);
}

void TTaskFormMain::CheckTaskFile()
{
    TTaskList* tasks = table_.TaskList();
    // Asking the user can take the activation away and bring it back, which queues this check
    // again; checkingFile_ stops a second question. A window the table no longer holds for this
    // task does nothing.
    if (!tasks || checkingFile_ || table_.Form(TaskNumber) != this)
        return;
    checkingFile_ = true;
    const TTaskList::TOutsideChange answer = tasks->CheckOutsideChange(TaskNumber, TTaskList::TOutsideCheck::Activation);
    checkingFile_ = false;
    // Looked up only after the check, as the task may have changed or gone in the meantime.
    const TTask* task = tasks->At(TaskNumber);
    if (answer != TTaskList::TOutsideChange::Reload || !task)
        return;
    // Read before SetTaskText, which puts the caret back at the start. A shorter text limits it:
    // line index 90 in a new text of 40 lines becomes 39.
    const int line = GetY();
    SetTaskText(task->Text);
    GoToLine(std::min(line, memo_->document()->blockCount() - 1));
    RefreshPosition();
    RefreshModified();
}

// Takes a zero-based line and does nothing for one the text does not have.
void TTaskFormMain::GoToLine(int line)
{
    const QTextBlock block = memo_->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    memo_->setTextCursor(QTextCursor(block));
    // The memo scrolls in lines and does not wrap, so the line's number puts it at the top of the
    // view, as far as the text allows.
    memo_->verticalScrollBar()->setValue(line);
}

// The error's position counts each line break as two characters (CR LF).
void TTaskFormMain::GoToErrorPosition()
{
    int rest = ErrorPosition;
    QTextBlock block = memo_->document()->firstBlock();
    // length() already counts one character for the line break; the + 1 makes it two. With lines
    // "AB" and "CDE", position 5 passes the first line's 4 and leaves 1, the place before "D".
    while (block.next().isValid() && rest >= block.length() + 1) {
        rest -= block.length() + 1;
        block = block.next();
    }
    QTextCursor c(block);
    // A position on the line break itself, or beyond the end of the text, puts the caret at the
    // end of the line.
    c.setPosition(block.position() + std::min(rest, block.length() - 1));
    memo_->setTextCursor(c);
    // Leaves the line above the fault in view; the first line has none above it.
    memo_->verticalScrollBar()->setValue(std::max(0, block.blockNumber() - 1));
    SetPanel(5, ErrorText);
}

void TTaskFormMain::Refresh()
{
    // The panel is cleared only if it still shows the error, so a newer message stays. The
    // comparison has to come before ErrorText is emptied.
    if (!ErrorText.isEmpty() && PanelText(5) == ErrorText)
        SetPanel(5, QString());
    ErrorText.clear();
    // With text and position both reset, the next showing of the window does not jump to the old
    // error.
    ErrorPosition = 0;
}

// ---------------------------------------------------------------- status panels and hints

void TTaskFormMain::SetPanel(int panel, const QString& text)
{
    // QLabel::setText is not virtual, so the message panel has to be recognised by type; otherwise
    // it would get neither ellipsis nor tool tip. The panel number must be 0 to 5.
    if (auto* message = dynamic_cast<TMessagePanel*>(panels_[size_t(panel)]))
        message->SetWholeText(text);
    else
        panels_[size_t(panel)]->setText(text);
}

QString TTaskFormMain::PanelText(int panel) const
{
    if (const auto* message = dynamic_cast<const TMessagePanel*>(panels_[size_t(panel)]))
        return message->WholeText();
    return panels_[size_t(panel)]->text();
}

// The panel widens for line and column numbers it would otherwise cut.
void TTaskFormMain::RefreshPosition()
{
    const QTextCursor c = memo_->textCursor();
    // Column first, then line, both counted from one: column index 4 in block 9 reads "5 : 10".
    SetPanel(0, QStringLiteral("%1 : %2").arg(c.positionInBlock() + 1).arg(c.blockNumber() + 1));
    QLabel* panel = panels_[0];
    // The width follows the text both ways but never falls below 50: a wanted width of 62 gives
    // 62, and shorter numbers bring it back.
    panel->setFixedWidth(std::max(kPanelWidths[0], panel->sizeHint().width()));
}

void TTaskFormMain::RefreshLockKeys()
{
    // The state is read afresh when the window is shown and at each key release in the memo, so a
    // change made elsewhere appears with the next key.
    const TLockKeys keys = ReadLockKeys();
    SetPanel(1, keys.num ? ReadString(kTextNumLock) : QString());
    SetPanel(2, keys.caps ? ReadString(kTextCapsLock) : QString());
    SetPanel(3, keys.scroll ? ReadString(kTextScrollLock) : QString());
}

void TTaskFormMain::RefreshModified() { SetPanel(4, Modified() ? ReadString(kTextModified) : QString()); }

void TTaskFormMain::ShowHint()
{
    syntax_->clear();
    const QTextCursor c = memo_->textCursor();
    // GetWord is given the column counted from one, while positionInBlock() counts from zero.
    const QString hint = GetSyntax(GetWord(c.block().text(), c.positionInBlock() + 1));
    if (hint.isEmpty() || !helpButton_->isChecked()) {
        syntax_->hide();
        return;
    }
    const QStringList lines = HintLines(hint);
    syntax_->setPlainText(lines.join(QLatin1Char('\n')));
    syntax_->setFixedHeight(int(lines.size() + 1) * kHintLineHeight);
    // The strip has no scroll bars, so it is set to begin with the hint's first line.
    syntax_->moveCursor(QTextCursor::Start);
    syntax_->verticalScrollBar()->setValue(0);
    syntax_->show();
}

void TTaskFormMain::MemoPressed()
{
    RefreshPosition();
    ShowHint();
    // A click chooses a breakpoint line only in the debug view: text read-only, memo enabled,
    // debug bar not hidden.
    if (memo_->isReadOnly() && memo_->isEnabled() && !debugCoolBar_->isHidden()) {
        // Breakpoint lines count from one, so a click on the first line gives 1.
        BreakPoint = uint16_t(memo_->textCursor().blockNumber() + 1);
        ShowBreakpoint();
        removeButton_->setEnabled(HasBreakpointWord());
    }
}

// A lock key is itself a key, so pressing one in the memo updates its panel here.
void TTaskFormMain::MemoKeyReleased()
{
    RefreshPosition();
    RefreshLockKeys();
    RefreshModified();
    ShowHint();
}

// ---------------------------------------------------------------- splitter

void TTaskFormMain::PlaceSplitterImage(QWidget* centreOn)
{
    // The tree's right edge is the left edge of the handle, in the window's own coordinates.
    const QPoint edge = tree_->mapTo(this, QPoint(tree_->width(), 0));
    const QPoint top = centreOn->mapTo(this, QPoint(0, 0));
    // Centred on the given widget's height: for a top of 0 and a height of 400, y is (400 - 60) /
    // 2 = 170.
    splitterImage_->move(edge.x(), top.y() + (centreOn->height() - splitterImage_->height()) / 2);
    // The picture shares its place with the splitter, so it must lie on top to be seen and
    // clicked.
    splitterImage_->raise();
}

void TTaskFormMain::SplitterMoved()
{
    // A dragged splitter counts as open at whatever width it is left, so the next click on the
    // picture closes the tree.
    SplitterOn = true;
    splitterImage_->setPixmap(EditorPicture(QStringLiteral("VSPLITON")).pixmap(10, 60));
    SplitterPos = std::max(1, tree_->width());
    PlaceSplitterImage(memo_);
}

void TTaskFormMain::SplitterImageClicked()
{
    // The handle's width is not shared out: a splitter 640 wide leaves 630. Opening with a stored
    // 128 gives the tree 128 and the text 502.
    const int total = splitter_->width() - splitter_->handleWidth();
    if (SplitterOn) {
        // The width is stored before the tree shrinks, so that the next click opens it at the same
        // size.
        SplitterPos = tree_->width();
        SplitterOn = false;
        splitterImage_->setPixmap(EditorPicture(QStringLiteral("VSPLITOF")).pixmap(10, 60));
        splitter_->setSizes({1, std::max(1, total - 1)});
    } else {
        SplitterOn = true;
        splitterImage_->setPixmap(EditorPicture(QStringLiteral("VSPLITON")).pixmap(10, 60));
        // The lower limit of 1 keeps the text's share positive when the window has become narrower
        // than the stored tree width.
        splitter_->setSizes({SplitterPos, std::max(1, total - SplitterPos)});
    }
    // Comes after the sizes are set, because it reads the tree's new width.
    PlaceSplitterImage(tree_);
}
