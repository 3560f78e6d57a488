#include "shell/MainForm.h"
#include "model/project/ProjectFileEdit.h"
#include "shell/ShellNames.h"
#include "model/project/CardList.h"
#include "model/services/Printing.h"
#include "model/services/CommonServices.h"
#include "model/project/ConstList.h"
#include "model/services/Language.h"
#include "model/services/RunningCommands.h"
#include "model/host/Libraries.h"
#include "model/project/TakeBack.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "platform/MessageService.h"
#include "shell/Pictures.h"
#include "shell/AccessoriesWindow.h"
#include "shell/CommCommands.h"
#include "shell/DebugWindows.h"
#include "shell/CompileCommands.h"
#include "shell/DebugMode.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectForm.h"
#include "shell/SearchWindow.h"
#include "shell/WindowCommands.h"
#include "shell/ProgramSettings.h"
#include "shell/RequestRoutine.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>

namespace {
constexpr uint16_t kTextPrintedToFile = 3416;   // %1 the file, %2 its pages
// The status panels come back after the notice (it covers them).
constexpr int kPrintedNoticeMs = 20000;
}

namespace {

// The client area: grey, with the program's picture centred on it.
class TClientArea : public QMdiArea {
public:
    explicit TClientArea(QWidget* parent) : QMdiArea(parent), picture_(ProgramPicture(QStringLiteral("Background.png")))
    {
        setObjectName(QStringLiteral("MainClientArea"));
        setBackground(QColor(128, 128, 128));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMdiArea::paintEvent(event);
        if (picture_.isNull())
            return;
        QPainter painter(viewport());
        const QRect area = viewport()->rect();
        painter.drawPixmap(area.center() - QPoint(picture_.width() / 2, picture_.height() / 2), picture_);
    }

private:
    QPixmap picture_;
};

// The notification entry the libraries call through the host context. A call
// from another thread waits until the main window has answered.
void NotifyMainWindow(THostContext* host, int32_t code, int32_t argument)
{
    auto* form = host ? qobject_cast<TMainForm*>(host->MainWindow) : nullptr;
    if (!form)
        return;
    if (QThread::currentThread() == form->thread())
        form->WProc(code, argument);
    else
        QMetaObject::invokeMethod(form, [form, code, argument] { form->WProc(code, argument); },
                                  Qt::BlockingQueuedConnection);
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), binder_(host_, Libraries(), &SendMessageToThread), debugLink_(host_)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QLatin1String(kProgramTitle));
    // Notifications reach this window from now on.
    host_.MainWindow = this;
    host_.Notify = &NotifyMainWindow;
    SetHost(&host_);
    // Every printout to a file, of the program or a library, is named here.
    SetPrintedToFileNotice([this](const QString& file, int pages) {
        statusBar()->showMessage(ReadString(kTextPrintedToFile).arg(file).arg(pages), kPrintedNoticeMs);
    });

    host_.CompilerOptions = TCompilerOptions{};
    host_.CommInProgress = host_.ProjectOpened = host_.ColorOpened = host_.OptionOpened = host_.ScopeOpened = false;
    CreateLists();

    clientArea_ = new TClientArea(this);
    setCentralWidget(clientArea_);
    BuildMenus();
    BuildMenuToolBar();
    BuildButtonToolBar();
    BuildStatusBar();
    connect(&debugLink_, &TDebugLink::LinkShown, this, &TMainForm::ShowLink);
    connect(&debugLink_, &TDebugLink::LinkCleared, this, &TMainForm::ClearLinkPanels);
    BuildLanguageMenu();
    ReadSettings();
    qApp->installEventFilter(this);

    HideSaveButton();
    HidePrintButton();
    HideAddButton();
    HideModifyButton();
    HideDeleteButton();
    HideViewButton();
    HideCompileButton();
    HideLinkButton();
    SetProjectOptionsEnabled(false);
    SetNoButtons();
    host_.ShowInProgress = false;
    new TProjectCommands(*this);   // the project and options commands
    new TCompileCommands(*this);   // compile and send
    new TCommCommands(*this);      // the communication menu
    new TDebugModeCommands(*this); // debug mode and the Debug menu's items
    new TWindowCommands(*this);    // search, information, printing, accessories

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("MainTimer"));
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &TMainForm::MainTimerTimer);
    timer_->start();
    resize(800, 560);
}

TMainForm::~TMainForm()
{
    debugLink_.StopCommThread();
    SetPrintedToFileNotice(nullptr);
    qApp->removeEventFilter(this);
    FreeLists();
    host_.MainWindow = nullptr;
    host_.Notify = nullptr;
    if (Host() == &host_)
        SetHost(nullptr);
}

QLabel* TMainForm::StatusPanel(int index) const { return panels_.value(index); }

bool TMainForm::Assistant() const
{
    const QAction* wizard = Command(QLatin1String(Names::MainMenuItemWizard));
    return wizard && wizard->isChecked();
}

// ---------------------------------------------------------------- lists

void TMainForm::CreateLists()
{
    host_.CardList = new TCardList;
    host_.ConstList = new TConstList;
    host_.VarList = new TVarList;
    host_.TaskList = new TTaskList;
}

void TMainForm::FreeLists()
{
    delete host_.TaskList;
    delete host_.VarList;
    delete host_.ConstList;
    delete host_.CardList;
    host_.TaskList = nullptr;
    host_.VarList = nullptr;
    host_.ConstList = nullptr;
    host_.CardList = nullptr;
}

// ---------------------------------------------------------------- settings

void TMainForm::ReadSettings()
{
    Command(QLatin1String(Names::MainMenuItemWizard))->setChecked(ReadAssistant());
    ReadHighLight(host_.HighLight);
}

void TMainForm::WriteSettings()
{
    if (!WriteProgramSettings(Assistant(), host_.HighLight))
        qWarning("QLN.INI could not be written: the assistant option and the editor colours are not kept");
}

// Tool tips (hints) of this window and its child windows show only with the
// assistant on.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !Assistant()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- enabled states

void TMainForm::SetCommands(std::initializer_list<const char*> names, bool enabled)
{
    for (const char* name : names)
        if (QAction* action = Command(QLatin1String(name)))
            action->setEnabled(enabled);
}

void TMainForm::SetSaveCommands(bool enabled)
{
    SetCommands({Names::MainMenuItemSort, Names::MainMenuItemInformations, Names::MainMenuItemSave, Names::MainMenuItemSaveAs,
                 Names::MainMenuItemCopy, Names::MainMenuItemClose, Names::MainToolButtonSave},
                enabled);
}

void TMainForm::ShowCompileButton()
{
    SetCommands({Names::MainMenuItemCompile, Names::MainToolButtonCompile, Names::MainMenuItemCodeDebug}, true);
    Command(QLatin1String(Names::MainMenuItemCodeTrace))
        ->setEnabled(!Command(QLatin1String(Names::MainMenuItemCodeDebug))->isChecked());
}

void TMainForm::HideCompileButton()
{
    SetCommands({Names::MainMenuItemCompile, Names::MainMenuItemCodeTrace, Names::MainMenuItemCodeDebug, Names::MainToolButtonCompile},
                false);
}

// The transfer commands that SetNoButtons, SetNormalButtons and
// SetDebugButtons all switch together (the items inside the submenus too:
// their tool buttons follow them).
void TMainForm::SetTransferCommands(bool enabled)
{
    SetCommands({Names::MainMenuItemSetup, Names::MainMenuItemVariables, Names::MainMenuItemTasks, Names::MainMenuItemFlash,
                 Names::MainMenuItemDebug, Names::MainMenuItemRunTvk, Names::MainMenuItemStopTvk, Names::MainMenuItemOSUpdate,
                 Names::MainMenuItemOSClear, Names::MainMenuItemSendSetup, Names::MainMenuItemReceiveSetup,
                 Names::MainMenuItemSendVariables, Names::MainMenuItemReceiveVariables, Names::MainMenuItemSendTasks,
                 Names::MainMenuItemClearTasks, Names::MainMenuItemCopyFlash, Names::MainMenuItemCheckFlash,
                 Names::MainToolButtonReceiveSetup, Names::MainToolButtonSendSetup,
                 Names::MainToolButtonReceiveVariables, Names::MainToolButtonSendVariables, Names::MainToolButtonSendTasks,
                 Names::MainToolButtonClearTasks, Names::MainToolButtonRunTvk, Names::MainToolButtonStopTvk},
                enabled);
}

void TMainForm::SetNoButtons()
{
    SetTransferCommands(false);
    SetCommands({Names::MainMenuItemDebugConfiguration, Names::MainMenuItemDebugTask, Names::MainMenuItemTerminal,
                 Names::MainMenuItemScope, Names::MainMenuItemRemote, Names::MainToolButtonTerminal, Names::MainToolButtonScope},
                false);
}

void TMainForm::SetNormalButtons()
{
    Command(QLatin1String(Names::MainMenuItemModeDebug))->setChecked(false);
    SetTransferCommands(true);
    SetCommands({Names::MainMenuItemRemote}, true);
    SetCommands({Names::MainMenuItemDebugConfiguration, Names::MainMenuItemDebugTask, Names::MainMenuItemTerminal,
                 Names::MainMenuItemScope, Names::MainToolButtonTerminal, Names::MainToolButtonScope},
                false);
}

void TMainForm::SetDebugButtons()
{
    Command(QLatin1String(Names::MainMenuItemModeDebug))->setChecked(true);
    SetTransferCommands(true);
    SetCommands({Names::MainMenuItemDebugConfiguration, Names::MainMenuItemDebugTask, Names::MainMenuItemTerminal,
                 Names::MainMenuItemScope, Names::MainToolButtonTerminal, Names::MainToolButtonScope},
                true);
    SetCommands({Names::MainMenuItemRemote}, false);
}

void TMainForm::SetProjectOptionsEnabled(bool enabled) { SetCommands({Names::MainMenuItemProjet}, enabled); }

// ---------------------------------------------------------------- notifications

bool TMainForm::TakeBackOpenWindows()
{
    QListWidget* rows = projectWindow_ ? projectWindow_->findChild<QListWidget*>(QStringLiteral("ProjectListBoxVar"))
                                       : nullptr;
    if (TOptionForm* accessories = TOptionForm::Current(*this))
        accessories->HandBack();
    // The ladder editor stays open: its diagram's text is generated and taken
    // into the task, in memory, as a task editor's; a save writes it.
    QByteArray ladderText;
    if (const auto ladder = Libraries().Ladder.HandBack; ladder && !ladder(&ladderText))
        return false;
    if (host_.TaskList)
        host_.TaskList->TakeLadderText(ladderText);
    return ::TakeBackOpenWindows(host_, rows);
}

bool TMainForm::StoreOpenWindows()
{
    const auto store = Libraries().Ladder.Store;
    return !store || store();
}

bool TMainForm::CloseProjectWindows()
{
    // The ladder editor's text was taken back before the question, and Yes
    // stored its diagram: it closes writing nothing.
    if (const auto drop = Libraries().Ladder.Drop)
        drop();
    if (TOptionForm* accessories = TOptionForm::Current(*this); accessories && !accessories->close())
        return false;
    // The search window lists the project's lines: it goes with it.
    for (TMainSearchForm* search : findChildren<TMainSearchForm*>(QString(), Qt::FindDirectChildrenOnly))
        search->close();
    // The dialer dials on the project's port and writes its calls into the
    // project's folder: it goes with it, through its own close (which ends
    // a running sequence and keeps the window's place).
    const bool dialerClosed = CloseWindowsNamed({"DialForm"});
    return CloseDebugWindows() && dialerClosed;
}

void TMainForm::WProc(int32_t code, int32_t argument)
{
    const TLibraries& libraries = Libraries();
    switch (code) {
    case kNotifyCardClosed:
        if (libraries.Setup.Delete)
            libraries.Setup.Delete(uint8_t(argument & 0xFF));
        break;
    case kNotifyDataClosed: {
        QListWidget* rows = projectWindow_ ? projectWindow_->findChild<QListWidget*>(QStringLiteral("ProjectListBoxVar"))
                                           : nullptr;
        // Values the list refuses stay in their window, which stays open.
        if (host_.VarList && !host_.VarList->ReadFromEditor(argument, rows))
            break;
        if (libraries.Data.DeleteData)
            libraries.Data.DeleteData(argument);
        break;
    }
    case kNotifyTaskClosed:
        // A text the task list refuses stays in its window, which stays open.
        if (host_.TaskList && !host_.TaskList->ReadFromEditor(argument))
            break;
        if (libraries.Task.DeleteText)
            libraries.Task.DeleteText(uint8_t(argument & 0xFF));
        break;
    case kNotifyLadderWritten:
        if (host_.TaskList)
            host_.TaskList->ReadFromLadder();
        break;
    default:
        break;   // not a code the libraries send: ignored
    }
}

// ---------------------------------------------------------------- showing and timer

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    MainFormShow();
    Tell(QStringLiteral("shown"));
}

void TMainForm::MainFormShow()
{
    ShowCompilerOptions();
    StatusPanel(0)->clear();
    OpenLibraries();
    StatusPanel(1)->setFixedWidth(0);
    StatusPanel(1)->setToolTip(QString());
    TranslateMenus();
}

// The six libraries that keep the addresses of the host context's variable
// and of the lists they need.
void TMainForm::OpenLibraries()
{
    const TLibraries& l = Libraries();
    THostRef main = HostAddress();
    if (l.Setup.Open)
        l.Setup.Open(main, &host_.CardList);
    if (l.Data.Open)
        l.Data.Open(main, &host_.CardList);
    if (l.Task.Open)
        l.Task.Open(main, &host_.CardList, &host_.ConstList, &host_.VarList, &host_.TaskList, &host_.HighLight);
    if (l.Ladder.Open)
        l.Ladder.Open(main, &host_.CardList, &host_.VarList);
    if (l.Terminal.Open)
        l.Terminal.Open(main, &host_.CardList, &host_.VarList, &host_.TaskList);
    if (l.Scope.Open)
        l.Scope.Open(main, &host_.CardList);
}

void TMainForm::TranslateMenus()
{
    for (const char* name : {Names::MainMenuItemFichier, Names::MainMenuItemEdit, Names::MainMenuItemConfig,
                             Names::MainMenuItemCommunication, Names::MainMenuItemDebug, Names::MainMenuItemOptions,
                             Names::MainMenuItemHelp})
        SetLanguage(Menu(QLatin1String(name)));
    SetLanguage(menuBar_);
    SetLanguage(buttonBar_);
}

void TMainForm::MainTimerTimer()
{
    host_.CountElapsed = true;
    if (host_.ChangeLanguage) {
        host_.ChangeLanguage = false;
        TranslateMenus();
        if (auto* project = qobject_cast<TProjectForm*>(projectWindow_))
            project->LanguageChanged();
    }
}

// ---------------------------------------------------------------- closing

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (closed_) {
        event->accept();
        return;
    }
    const TOneTellingPerCommand oneBox;   // the windows closing with the program
    StopRunningCommands();
    // A transfer is never cut (a controller left with half a program or half
    // a system): the program closes when it ends.
    if (host_.CommInProgress) {
        closeAfterTransfer_ = true;
        event->ignore();
        return;
    }
    // What a window leaves behind it (a modem call still up) is named before
    // anything else is asked; Cancel keeps the program open.
    if (!AskQuitQuestions()) {
        event->ignore();
        return;
    }
    // Debug mode with the assistant keeps everything open, and is asked
    // before the project window, whose closing would end debug mode.
    if (host_.DebugMode && Assistant() && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The project window answers next (its save question may keep it open).
    if (projectWindow_ && !projectWindow_->close()) {
        event->ignore();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    MainFormClose();
    event->accept();
}

void TMainForm::TransferEnded()
{
    if (!closeAfterTransfer_)
        return;
    closeAfterTransfer_ = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool TMainForm::FormCloseQuery()
{
    if (!host_.DebugMode)
        return true;
    if (Assistant()) {
        ShowMessageBox(ReadString(357), windowTitle(), MessageStyle::IconInformation);
        return false;
    }
    LeaveDebugMode();
    return !host_.DebugMode;
}

void TMainForm::LeaveDebugMode()
{
    debugLink_.StopCommThread();
    host_.DebugMode = false;
    host_.RessourcePrise = false;
    SetNormalButtons();
}

// Everything that holds the lists or the libraries' code goes first: the
// libraries' windows are freed (and their deferred deletions run) while the
// lists and the libraries still exist; then the libraries are released; the
// lists, whose addresses the libraries kept, go last.
void TMainForm::MainFormClose()
{
    closed_ = true;
    timer_->stop();
    // The poll thread uses the communication library: it ends before the
    // libraries are released.
    debugLink_.StopCommThread();
    FreeLibraryWindows();
    binder_.FreeAll();
    FreeLists();
    host_.ProjectOpened = false;
    WriteSettings();
    Tell(QStringLiteral("closed"));
}

void TMainForm::FreeLibraryWindows()
{
    const TLibraries& l = Libraries();
    if (host_.CardList)
        host_.CardList->CloseAll();
    if (host_.VarList)
        host_.VarList->CloseAll();
    if (host_.TaskList)
        host_.TaskList->CloseAll();
    if (host_.TerminalOpened && l.Terminal.Hide)
        l.Terminal.Hide();
    if (host_.ScopeOpened && l.Scope.Hide)
        l.Scope.Hide();
    if (l.Ladder.Hide)
        l.Ladder.Hide();
    host_.OptionOpened = false;
    host_.ColorOpened = false;
    // Windows freed with deleteLater are destroyed now, while their code is loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TMainForm::Tell(const QString& event)
{
    if (observer_)
        observer_(event);
}

void TMainForm::AddSubWindow(QMdiSubWindow* window)
{
    clientArea_->addSubWindow(window);
    if (QMenu* menu = window->systemMenu())
        for (QAction* action : menu->actions())
            action->setShortcuts({});
}
