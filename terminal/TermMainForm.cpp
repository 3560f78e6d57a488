/*
 * Builds the terminal window, wires its parts together and runs it from the first show to the
 * close. A typed line goes from the console to the dispatcher, whose output comes back through
 * callbacks, while controller exchanges go through the one requester. A timer carries the task
 * states and watch values the host holds into the grid, the strip and the watch list. Closing and
 * freeing both depend on the requester: with an exchange in flight they only set a flag, and
 * ExchangeEnded finishes the work. The two side panels each keep a shown flag and a remembered
 * size, which the toggles, the splitter drags and the first show all share.
 */
#include "terminal/TermMainForm.h"
#include "model/project/ProjectFileEdit.h"
#include "model/host/HostContext.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "terminal/NamePicker.h"
#include "terminal/TaskGrid.h"
#include "terminal/TermConsole.h"
#include "terminal/TermPictures.h"
#include "terminal/TermTexts.h"
#include "terminal/WatchList.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Section of the project file that holds the window's Left and Top; ApplyPlacement and
// SavePlacement must use the same one.
const QString kTerminal = QStringLiteral("Terminal");
constexpr int kPanelMargin = 10;   // between a panel's edge and what it holds

// The watch list's two columns: the name, and the value from the tab stop
// at 30 per cent of the width.
class TabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style draws the row with its text cleared, so that background, selection and focus
        // look native; the two columns are then drawn over it by hand.
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString text = o.text;
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        const int tab = int(text.indexOf(QLatin1Char('\t')));
        const QRect r = o.rect.adjusted(2, 0, -2, 0);
        // In a row 200 wide the stop is 60: the name is clipped to the first 60 pixels and the
        // value starts at 60. Without a tab, left(-1) returns the whole text, so it all stands in
        // the name column and the value stays empty.
        const int stop = r.width() * 3 / 10;
        painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(r.adjusted(0, 0, -(r.width() - stop), 0), Qt::AlignVCenter | Qt::AlignLeft, text.left(tab));
        painter->drawText(r.adjusted(stop, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, tab < 0 ? QString() : text.mid(tab + 1));
    }
};

// The text given here is what the label starts with; the tag is set at once so that it is in place
// when FormShow runs SetLanguageTree over the window.
QLabel* Title(const char* name, uint16_t tag, const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    setTag(label, tag);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QToolButton* ToolButton(QToolBar* bar, const char* name, const QString& picture, bool checkable)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon(TermPicture(picture)));
    b->setCheckable(checkable);
    bar->addWidget(b);
    return b;
}

QToolBar* VerticalBar(const char* name, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setOrientation(Qt::Vertical);
    return bar;
}

} // namespace

// The order of the steps matters. The task table, withTrace_ and the dispatcher must be ready
// before BuildPanels, which hands them to the grid and the console; the watch list comes after it,
// because it needs watchBox_. requester_ is built from the member context_, which is declared
// before it and so already exists.
TTermMainForm::TTermMainForm(const TTermContext& context) : QWidget(nullptr), context_(context), requester_(context_)
{
    setObjectName(QStringLiteral("TermMainForm"));
    // closeEvent calls deleteLater itself, so Qt must not delete the window on close as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setTag(this, termtext::Caption);
    setWindowTitle(QStringLiteral("Hyper terminal"));
    resize(640, 480);
    withTrace_ = context_.host().CompilerOptions.Debug != TDebug::PasDeDebug;
    table_.Build(context_.tasks());
    TTermCommands::TOutput output;
    // The callbacks read console_ when they are called, not here, where it is still null. No
    // command may therefore produce output before BuildPanels has run.
    output.WriteLine = [this](const QString& line) { console_->WriteLine(line); };
    output.Clear = [this] { console_->CommandCls(); };
    // Nothing typed after an EXIT is sent: the console takes no more input.
    output.Close = [this] {
        console_->EndInput();
        // The close waits for the event loop, so the command that asked for it can return before
        // the window starts to go.
        QTimer::singleShot(0, this, &QWidget::close);
    };
    commands_ = std::make_unique<TTermCommands>(context_, requester_, table_, output);
    requester_.SetEnded([this] { ExchangeEnded(); });
    BuildPanels();
    watch_ = std::make_unique<TTermWatchList>(context_, watchBox_);
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("TermTimer"));
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &TTermMainForm::TermTimerTimer);
    timer_->start();
    // Only a starting position: ApplyPlacement replaces it when the project file holds one.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The picker is created without the window as its parent, so Qt does not free it along with the
// children. When none was ever made the pointer is null, and deleting that does nothing.
TTermMainForm::~TTermMainForm() { delete picker_; }

// Nests two splitters: the task panel beside a right-hand widget, and in that widget the console
// above the watch panel. The toggles and PlaceHandles rely on these positions: the task panel is
// index 0 of its splitter, the watch panel index 1 of the other.
void TTermMainForm::BuildPanels()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitterTask_ = new QSplitter(Qt::Horizontal, this);
    splitterTask_->setObjectName(QStringLiteral("TermSplitterTask"));
    // A closed panel keeps one pixel instead of collapsing to nothing, which matches the size 1
    // the toggles set.
    splitterTask_->setChildrenCollapsible(false);
    splitterTask_->addWidget(BuildTaskPanel());
    auto* right = new QWidget(splitterTask_);
    right->setObjectName(QStringLiteral("TermPanel"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    splitterWatch_ = new QSplitter(Qt::Vertical, right);
    splitterWatch_->setObjectName(QStringLiteral("TermSplitterWatch"));
    splitterWatch_->setChildrenCollapsible(false);
    splitterWatch_->addWidget(BuildMemoPanel());
    splitterWatch_->addWidget(BuildWatchPanel());
    rightLayout->addWidget(splitterWatch_);
    splitterTask_->addWidget(right);
    // Extra width from enlarging the window goes to the console side; the task panel has stretch
    // 0.
    splitterTask_->setStretchFactor(1, 1);
    layout->addWidget(splitterTask_, 1);
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("TermStatusBar"));
    layout->addWidget(status);

    // The handles are in no layout: they float over the splitters as children of the window, and
    // PlaceHandles has to move them after each change of size. A label has no click signal, hence
    // the event filter.
    taskHandle_ = new QLabel(this);
    taskHandle_->setObjectName(QStringLiteral("TermImageTaskSplitter"));
    taskHandle_->setFixedSize(10, 60);
    taskHandle_->setScaledContents(true);
    taskHandle_->installEventFilter(this);
    watchHandle_ = new QLabel(this);
    watchHandle_->setObjectName(QStringLiteral("TermImageWatchSplitter"));
    watchHandle_->setFixedSize(60, 10);
    watchHandle_->setScaledContents(true);
    watchHandle_->installEventFilter(this);

    // A drag counts as opening the panel, whatever state it was in. The flag, the remembered
    // width, the picture and the button are brought into line here, so that the next toggle closes
    // the panel and the one after restores the dragged width.
    connect(splitterTask_, &QSplitter::splitterMoved, this, [this] {
        taskPanelShown_ = true;
        taskPanelWidth_ = std::max(1, splitterTask_->sizes().value(0));
        taskHandle_->setPixmap(TermPicture(termpictures::VSplitOn));
        taskButton_->setChecked(true);
        PlaceHandles();
    });
    // The same for the watch panel, which is the lower part, so its height is the second size.
    connect(splitterWatch_, &QSplitter::splitterMoved, this, [this] {
        watchPanelShown_ = true;
        watchPanelHeight_ = std::max(1, splitterWatch_->sizes().value(1));
        watchHandle_->setPixmap(TermPicture(termpictures::HSplitOn));
        watchButton_->setChecked(true);
        PlaceHandles();
    });
}

QWidget* TTermMainForm::BuildTaskPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("TermPanelTask"));
    // An explicit minimum overrides the one the layout would impose; without it the panel could
    // not shrink to the single pixel of its closed state. BuildWatchPanel does the same for its
    // height.
    panel->setMinimumWidth(1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    layout->addWidget(Title("TermPanelTaskTitle", termtext::TaskTitle, "Execution", panel));
    auto* strip = new QFrame(panel);
    strip->setObjectName(QStringLiteral("TermPanelTvkBack"));
    strip->setFrameShape(QFrame::Panel);
    strip->setFrameShadow(QFrame::Sunken);
    strip->setStyleSheet(QStringLiteral("#TermPanelTvkBack { background: black; } QLabel, QCheckBox { color: silver; }"));
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(2, 2, 2, 2);
    auto* stripTitle = new QLabel(QStringLiteral("    Ostrelle :"), strip);
    stripTitle->setObjectName(QStringLiteral("TermPanelTvkTitle"));
    stripLayout->addWidget(stripTitle);
    bitCheckBox_ = new QCheckBox(strip);
    bitCheckBox_->setObjectName(QStringLiteral("TermBitCheckBox"));
    // The box is a display only: TermTimerTimer sets it from what the grid's Refresh returns, so
    // neither mouse nor keyboard may change it.
    bitCheckBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bitCheckBox_->setFocusPolicy(Qt::NoFocus);
    stripLayout->addWidget(bitCheckBox_);
    stripLayout->addStretch();
    layout->addWidget(strip);
    grid_ = new TTermTaskGrid(table_, requester_, withTrace_, panel);
    layout->addWidget(grid_, 1);
    return panel;
}

QWidget* TTermMainForm::BuildMemoPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("TermPanelMemo"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(Title("TermPanelMemoTitle", termtext::TerminalTitle, "Terminal", panel));
    auto* row = new QHBoxLayout;
    // The console gets a plain pointer to the dispatcher, which commands_ goes on owning;
    // commands_ must be set by now.
    console_ = new TTermConsole(commands_.get(), panel);
    row->addWidget(console_, 1);
    auto* cool = new QWidget(panel);
    cool->setObjectName(QStringLiteral("TermCoolBar"));
    auto* coolLayout = new QVBoxLayout(cool);
    coolLayout->setContentsMargins(0, 0, 0, 0);
    QToolBar* bar = VerticalBar("TermToolBarMain", cool);
    coolLayout->addWidget(bar);
    coolLayout->addStretch();
    QToolButton* insert = ToolButton(bar, "TermMainToolButtonWatch", termpictures::Insert, false);
    // A click flips a checkable button by itself; the toggle then sets the check from the panel's
    // real state. setChecked does not emit clicked, so this cannot loop.
    taskButton_ = ToolButton(bar, "TermToolButtonTask", termpictures::TaskPanel, true);
    watchButton_ = ToolButton(bar, "TermToolButtonWatch", termpictures::WatchPanel, true);
    connect(insert, &QToolButton::clicked, this, &TTermMainForm::InsertPickedName);
    connect(taskButton_, &QToolButton::clicked, this, &TTermMainForm::ToggleTaskPanel);
    connect(watchButton_, &QToolButton::clicked, this, &TTermMainForm::ToggleWatchPanel);
    row->addWidget(cool);
    layout->addLayout(row, 1);
    return panel;
}

QWidget* TTermMainForm::BuildWatchPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("TermPanelWatch"));
    panel->setMinimumHeight(1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(Title("TermPanelWatchTitle", termtext::WatchTitle, "Observations", panel));
    auto* row = new QHBoxLayout;
    watchBox_ = new QListWidget(panel);
    watchBox_->setObjectName(QStringLiteral("TermTabListBox"));
    // A view does not take ownership of its delegate, so the list is made its parent to free it.
    watchBox_->setItemDelegate(new TabStopDelegate(watchBox_));
    row->addWidget(watchBox_, 1);
    auto* cool = new QWidget(panel);
    cool->setObjectName(QStringLiteral("TermCoolBarWatch"));
    auto* coolLayout = new QVBoxLayout(cool);
    coolLayout->setContentsMargins(0, 0, 0, 0);
    QToolBar* bar = VerticalBar("TermToolBarWatch", cool);
    coolLayout->addWidget(bar);
    coolLayout->addStretch();
    QToolButton* add = ToolButton(bar, "TermToolButtonAddWatch", termpictures::AddWatch, false);
    QToolButton* del = ToolButton(bar, "TermToolButtonDeleteWatch", termpictures::DeleteWatch, false);
    connect(add, &QToolButton::clicked, this, &TTermMainForm::AddWatch);
    connect(del, &QToolButton::clicked, this, &TTermMainForm::DeleteWatch);
    row->addWidget(cool);
    layout->addLayout(row, 1);
    return panel;
}

// --- Showing, placement, closing -------------------------------------------------

void TTermMainForm::ShowWithPlacement()
{
    // Placed before it is shown, so the window does not appear in one spot and jump to another.
    ApplyPlacement();
    show();
    // The place is written at the close only when the user moved the window.
    place_.Shown(*this);
    FormShow();
}

// Brings the shown window to its starting state. It runs after show() because the panel sizes are
// computed from the window's actual width and height.
void TTermMainForm::FormShow()
{
    SetLanguageTree(this);
    if (!picker_)
        picker_ = new TTermPropertyForm(context_);
    // The task panel takes a third of the width with trace columns, else a
    // quarter, and at least what shows every column of its grid whole (the
    // panel's margins on either side).
    taskPanelWidth_ = std::max(width() / (withTrace_ ? 3 : 4), grid_->NeededWidth() + 2 * kPanelMargin);
    // Marked closed first so that the toggle takes its opening branch and uses the width just
    // computed; marked open, it would overwrite that width and close the panel. With traces, a
    // window 640 wide gives 213; a grid that needs 250 raises it to 270.
    taskPanelShown_ = false;
    ToggleTaskPanel();
    watchPanelHeight_ = height() / 2;
    watchPanelShown_ = false;
    ToggleWatchPanel();
    watch_->LoadWatchList();
    console_->CommandCls();
    // Typed keys go to the command line from the start.
    console_->setFocus();
    THostContext& host = context_.host();
    // Remembers what held at this moment; OutlivedItsProject compares the host against it on each
    // tick.
    shownInDebugMode_ = host.DebugMode;
    shownWithProject_ = host.ProjectOpened;
    host.TerminalOpened = true;
}

// Leaves the window where it is when there is no project file or the file has no Left key. If only
// Top is missing, the present y is kept.
void TTermMainForm::ApplyPlacement()
{
    const QString file = context_.projectFile();
    if (file.isEmpty())
        return;
    IniFile ini(file);
    if (!ini.keyExists(kTerminal, QStringLiteral("Left")))
        return;
    place_.Restore(*this, QPoint(ini.readInteger(kTerminal, QStringLiteral("Left"), x()),
                                 ini.readInteger(kTerminal, QStringLiteral("Top"), y())));
}

// Writes nothing without a project file or when place_ has no position to keep. Both keys are
// changed before the single commit, so they are saved together.
void TTermMainForm::SavePlacement() const
{
    const QString file = context_.projectFile();
    const std::optional<QPoint> place = place_.PlaceToKeep(*this);
    if (file.isEmpty() || !place)
        return;
    // Into the project file as its keys are saved: a failure is told.
    TProjectFileEdit edit(file);
    edit.change(kTerminal, QStringLiteral("Left"), QString::number(place->x()));
    edit.change(kTerminal, QStringLiteral("Top"), QString::number(place->y()));
    edit.commitOrTell();
}

// May run twice for one close. While an exchange is in flight the event is refused and only
// closeAfterExchange_ is set; ExchangeEnded then calls close() again, and that pass finds no
// request and goes through to the end.
void TTermMainForm::closeEvent(QCloseEvent* event)
{
    // A running command or paste ends; with an exchange of the window in
    // flight, the window closes as that exchange ends.
    console_->Stop();
    if (requester_.RequestInProgress()) {
        closeAfterExchange_ = true;
        event->ignore();
        return;
    }
    THostContext& host = context_.host();
    host.TerminalOpened = false;
    // With the count at zero and TerminalOpened cleared, nothing is left to fetch for this window.
    host.withTvkData([](TTvkData& d) { d.Request.NumberOfRequest = 0; });
    SavePlacement();
    timer_->stop();
    event->accept();
    // Listeners are told while the window still exists. It is freed with deleteLater, since this
    // handler and its callers are still on the stack.
    emit Closed();
    deleteLater();
}

// Unlike closeEvent it leaves TerminalOpened and the watch count alone and emits no Closed. With
// no exchange in flight the window is gone when this returns, so a caller must not touch its
// pointer afterwards.
void TTermMainForm::HideAndFree()
{
    console_->Stop();
    timer_->stop();
    // The place the user moved it to is kept as its own close keeps it: the
    // program frees it before a transfer and when debug mode ends.
    SavePlacement();
    hide();
    if (requester_.RequestInProgress()) {
        freeAfterExchange_ = true;   // the exchange on the stack ends first
        return;
    }
    delete this;
}

// Called by the requester as an exchange ends. The requester is a member of this window and still
// on the stack, so both outcomes are put off to the event loop. A pending free wins over a pending
// close, and the close flag is cleared so that a later exchange does not close the window again.
void TTermMainForm::ExchangeEnded()
{
    if (freeAfterExchange_)
        deleteLater();
    else if (closeAfterExchange_)
        QTimer::singleShot(0, this, &QWidget::close);
    closeAfterExchange_ = false;
}

void TTermMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceHandles();
}

// Turns a press on either handle into a toggle and consumes it. The mouse button is not looked at,
// so a press of any of them works.
bool TTermMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == taskHandle_) {
            ToggleTaskPanel();
            return true;
        }
        if (watched == watchHandle_) {
            ToggleWatchPanel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Panels ------------------------------------------------------------------------

void TTermMainForm::ToggleTaskPanel()
{
    QList<int> sizes = splitterTask_->sizes();
    // The splitter's sizes leave out its bar and may still be small before the layout has settled,
    // so the window's width is the lower limit. The sum need not be exact: QSplitter shares out a
    // difference in proportion.
    const int total = std::max(sizes.value(0) + sizes.value(1), width());
    if (taskPanelShown_) {
        taskPanelWidth_ = std::max(1, sizes.value(0));
        // With a total of 640 and a remembered width of 213, closing sets 1 and 639 and opening
        // sets 213 and 427. The current width is stored just before closing, so reopening brings
        // it back.
        sizes = {1, total - 1};
    } else {
        sizes = {taskPanelWidth_, total - taskPanelWidth_};
    }
    // Flipped before the picture and the button are set, as both are chosen from the new state.
    taskPanelShown_ = !taskPanelShown_;
    splitterTask_->setSizes(sizes);
    taskHandle_->setPixmap(TermPicture(taskPanelShown_ ? termpictures::VSplitOn : termpictures::VSplitOff));
    taskButton_->setChecked(taskPanelShown_);
    PlaceHandles();
}

// Mirrors ToggleTaskPanel with the panel as the second part: with a total of 460 and a remembered
// height of 240, opening sets 220 and 240, closing 459 and 1.
void TTermMainForm::ToggleWatchPanel()
{
    QList<int> sizes = splitterWatch_->sizes();
    const int total = std::max(sizes.value(0) + sizes.value(1), splitterWatch_->height());
    if (watchPanelShown_) {
        watchPanelHeight_ = std::max(1, sizes.value(1));
        sizes = {total - 1, 1};
    } else {
        sizes = {total - watchPanelHeight_, watchPanelHeight_};
    }
    watchPanelShown_ = !watchPanelShown_;
    splitterWatch_->setSizes(sizes);
    watchHandle_->setPixmap(TermPicture(watchPanelShown_ ? termpictures::HSplitOn : termpictures::HSplitOff));
    watchButton_->setChecked(watchPanelShown_);
    PlaceHandles();
}

void TTermMainForm::PlaceHandles()
{
    // resizeEvent also calls this, so it has to do nothing until BuildPanels has made the
    // splitters and handles.
    if (!taskHandle_ || !splitterTask_)
        return;
    const QWidget* taskPanel = splitterTask_->widget(0);
    // The middle of the task panel's right edge, in window coordinates. For a panel at the top
    // left, 213 wide and 456 high, that is (213, 228), and the handle, 60 high, goes to (213,
    // 198).
    const QPoint taskRight = taskPanel->mapTo(this, QPoint(taskPanel->width(), taskPanel->height() / 2));
    taskHandle_->move(taskRight.x(), taskRight.y() - taskHandle_->height() / 2);
    taskHandle_->raise();
    const QWidget* watchPanel = splitterWatch_->widget(1);
    const QPoint watchTop = watchPanel->mapTo(this, QPoint(watchPanel->width() / 2, 0));
    // Centred on the watch panel's top edge and moved up by the bar's thickness, so that it starts
    // on the splitter bar.
    watchHandle_->move(watchTop.x() - watchHandle_->width() / 2, watchTop.y() - splitterWatch_->handleWidth());
    watchHandle_->raise();
}

// --- Requests, refresh, watch list --------------------------------------------------

uint8_t TTermMainForm::SendMessageToTvk(const tInfoDuPC& request, tInfoVersPC& reply, uint16_t timeOut, uint8_t retry)
{
    return requester_.SendMessageToTvk(request, reply, timeOut, retry);
}

bool TTermMainForm::GetSavedVarState(uint8_t& ok) { return requester_.GetSavedVarState(ok); }

// Only the loss of something the window was shown with counts: one opened without a project is not
// closed for lacking one.
bool TTermMainForm::OutlivedItsProject() const
{
    const THostContext& host = context_.host();
    return (shownInDebugMode_ && !host.DebugMode) || (shownWithProject_ && !host.ProjectOpened);
}

void TTermMainForm::TermTimerTimer()
{
    if (OutlivedItsProject()) {
        // The project closed, or debug mode ended, under the window: its task
        // states and watch values would stay as last seen, and no request
        // would reach the controller. It closes as the user would close it.
        close();
        return;
    }
    // The states are returned from the lambda, so the grid is redrawn after withTvkData has
    // finished and not inside it.
    const auto states = context_.host().withTvkData([](TTvkData& d) { return d.ProgramStatus; });
    bitCheckBox_->setChecked(grid_->Refresh(states));
    watch_->ShowWatchValues();
}

// Whether a name was picked is judged by PickText alone; the result of exec() is not used. The
// same picker serves each call, and it is made here if FormShow has not done so yet.
bool TTermMainForm::Pick()
{
    if (!picker_)
        picker_ = new TTermPropertyForm(context_);
    picker_->exec();
    // Back from the picker, typed keys go to the command line again.
    console_->setFocus();
    return !picker_->PickText.isEmpty();
}

void TTermMainForm::AddWatch()
{
    // Checked before the picker opens, so nobody chooses a name for which the list has no room.
    if (watch_->Full()) {
        beep();
        return;
    }
    if (pickerShowing_)
        return;
    // exec() runs its own event loop, during which another call can arrive. This flag is shared
    // with InsertPickedName, because both would open the same picker a second time.
    pickerShowing_ = true;
    if (Pick())
        watch_->Add(picker_->PickText, picker_->PickRequest);
    pickerShowing_ = false;
}

void TTermMainForm::DeleteWatch() { watch_->DeleteSelected(); }

void TTermMainForm::InsertPickedName()
{
    if (pickerShowing_)
        return;
    pickerShowing_ = true;
    // The name goes in at the caret and is not run; the user still completes and sends the line.
    if (Pick())
        console_->InsertAtCaret(picker_->PickText);
    pickerShowing_ = false;
}
