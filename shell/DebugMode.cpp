#include "shell/DebugMode.h"
#include "link/CardSetup.h"
#include "link/LinkSupport.h"
#include "model/host/Libraries.h"
#include "model/host/PortFailure.h"
#include "model/project/CardList.h"
#include "model/project/CompiledState.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "platform/MessageService.h"
#include "shell/AccessoriesWindow.h"
#include "shell/CompileCommands.h"
#include "shell/DebugWindows.h"
#include "model/project/ImageHeader.h"
#include "shell/MainForm.h"
#include "shell/ProjectForm.h"
#include "shell/ShellNames.h"
#include "shell/TransferFrame.h"
#include <QAction>
#include <QApplication>
#include <QLabel>

namespace {

enum : uint16_t {
    kTextDebugMode = 339,
    kTextNormalMode = 340,
    kTextSetupQuestion = 354,
    kTextSetupQuestion2 = 355,
    kTextSetupQuestion3 = 356,
    kTextDifferent = 374,
    kTextNoProgram = 3657,   // the controller's program name when it was erased
    kTextSilent = 419,
    kTextGoOn = 295,
};
constexpr int kNamePadding = 12;
constexpr uint16_t kLinkTestLength = 3;

// The tool buttons switched off while debug mode changes.
constexpr const char* kTransferButtons[] = {
    "MainToolButtonCommunication",    "MainToolButtonReceiveSetup",  "MainToolButtonSendSetup",
    "MainToolButtonReceiveVariables", "MainToolButtonSendVariables", "MainToolButtonSendTasks",
    "MainToolButtonClearTasks",       "MainToolButtonRunTvk",        "MainToolButtonStopTvk"};

QString Padded(const QString& name) { return name.leftJustified(kNamePadding, QLatin1Char(' ')); }
// The compile date and time of the project's image, when it is the
// project's program.
void ReadImageDate(const QString& projectFile, bool compiled, QString& date, QString& time)
{
    const auto header = compiled ? ReadImageHeader(projectFile) : std::nullopt;
    date = header ? header->Date
                  : QStringLiteral("?"
                                   "?/?"
                                   "?/?"
                                   "???");
    time = header ? header->ShownTime()
                  : QStringLiteral("?"
                                   "?:?"
                                   "?:?"
                                   "?  ");
}

int Ask(const QString& text, int buttons)
{
    return ShowMessageBox(text, QStringLiteral("Confirmation"), buttons | MessageStyle::IconQuestion);
}

// Runs the main window's busy cursor for the life of the object.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

TMainForm* Main() { return Host() ? qobject_cast<TMainForm*>(Host()->MainWindow) : nullptr; }

}   // namespace

QString ShownControllerText(const QString& text) { return ControlsEscaped(text); }

QString CompareProgramText(const QString& projectFile, const TTvkInfo& controller, bool compiled)
{
    const QString projectName = Padded(ProjectName(projectFile));
    // A field left as erased flash (first character FFh) holds nothing: a
    // controller whose program was erased holds no program.
    const QString controllerText = controller.ProgramName.blank() ? ReadString(kTextNoProgram) : controller.ProgramName.text();
    const QString controllerName = Padded(controllerText);
    QString fileDate, fileTime;
    ReadImageDate(projectFile, compiled, fileDate, fileTime);
    const QString controllerDate = controller.ProgramDate.blank() ? QString() : controller.ProgramDate.text();
    const QString controllerTime =
        controller.ProgramTime.blank() ? QString() : ShownTime(controller.ProgramTime.text());
    if (controllerName.toUpper() == projectName.toUpper() && fileDate == controllerDate && fileTime == controllerTime)
        return QString();
    // What the controller sent is compared as it is and shown escaped.
    const QString lf = QStringLiteral("\n\r");
    return ReadString(kTextDifferent) + lf + lf + QStringLiteral("PC\t\t\tTVK 71 RT") + lf + lf + projectName +
        QStringLiteral("\t\t") + Padded(ShownControllerText(controllerText)) + lf + fileDate + QStringLiteral("\t\t") +
        ShownControllerText(controllerDate) + lf + fileTime + QStringLiteral("\t\t") + ShownControllerText(controllerTime);
}

TDebugModeCommands::TDebugModeCommands(TMainForm& main) : QObject(&main), main_(main)
{
    setObjectName(QStringLiteral("DebugModeCommands"));
    connect(main_.Command(QLatin1String(Names::MainMenuItemModeDebug)), &QAction::triggered, this,
            &TDebugModeCommands::Toggle);
    connect(main_.Command(QLatin1String(Names::MainMenuItemDebugKV71RT)), &QAction::triggered, this,
            &TDebugModeCommands::MainMenuItemDebugKV71RTClick);
    const char* items[] = {Names::MainMenuItemDebugSlot0, Names::MainMenuItemDebugSlot1, Names::MainMenuItemDebugSlot2};
    for (int slot = 0; slot < 3; ++slot)
        connect(main_.Command(QLatin1String(items[slot])), &QAction::triggered, this,
                [this, slot] { DebugSlotClick(slot); });
    // The task list stops the poll thread around the editor's error display,
    // and the project window's closing ends it.
    CommThreadControl().Stop = [] {
        if (TMainForm* main = Main())
            main->DebugLink().StopCommThread();
    };
    CommThreadControl().Start = [](uint8_t port) {
        TMainForm* main = Main();
        return main && main->DebugLink().StartCommThread(port);
    };
}

void TDebugModeCommands::MainMenuItemDebugKV71RTClick() { TOptionForm::Open(main_); }

void TDebugModeCommands::DebugSlotClick(int slot)
{
    if (auto* form = qobject_cast<TProjectForm*>(main_.ProjectWindow()))
        form->ProjectViewSlotClick(slot);
}

// What the open windows show is taken back first; the comparison is then
// with the project's program: a project changed since its last good compile,
// or compiled from changes not saved, is compiled first, as Send does. A
// compile that fails says so itself, and the comparison then finds the
// project without a program.
bool TDebugModeCommands::MayEnter()
{
    if (!main_.TakeBackOpenWindows())
        return false;
    if (auto* compile = main_.findChild<TCompileCommands*>())
        compile->CompileUnlessUpToDate();
    return TestLink();
}

void TDebugModeCommands::CompareProgram()
{
    const THostContext& host = main_.HostContext();
    const TTvkInfo info = main_.HostContext().withTvkData([](TTvkData& d) { return d.TvkInfo; });
    // A project changed since its last good compile (a task, a list, a
    // setting built into the image), or compiled from changes not saved, has
    // no program yet: the image on disk is another one's, which the
    // controller may well hold.
    const QString text = CompareProgramText(host.ProjectFile, info, ProgramUpToDate(host));
    if (!text.isEmpty())
        ShowMessageBox(text, QStringLiteral("Information"), MessageStyle::IconInformation);
}

void TDebugModeCommands::SetButtons(bool enabled)
{
    for (const char* name : kTransferButtons)
        main_.Command(QLatin1String(name))->setEnabled(enabled);
    if (enabled)
        main_.ShowLinkButton();
    else
        main_.HideLinkButton();
}

bool TDebugModeCommands::TestLink()
{
    THostContext& host = main_.HostContext();
    tInfoDuPC request;
    request.typeMessage = tMessagePC::msgGetTvkInfo;
    request.longueur = kLinkTestLength;
    tInfoVersPC reply;
    uint8_t result = 1;
    bool opened = false;
    {
        main_.HideLinkButton();
        Hourglass busy;
        ClearPortFailure();
        // The line opens and closes as for every transfer, so that what the
        // user types during the test's tries is dropped, not run after it.
        opened = line::Open(host.CommPC);
        if (opened && host.SendMessageToTvk)
            result = host.SendMessageToTvk(&request, &reply, uint16_t(GetTimeOut(QStringLiteral("msgGetTvkInfo"), 10)),
                                           uint8_t(GetRetry(QStringLiteral("msgGetTvkInfo"), 5)));
        line::Close();
        main_.ShowLinkButton();
    }
    const QString cr = QStringLiteral("\r");
    // A port that did not open is named with the system's reason in place of
    // the silent controller's text.
    if (result != 0)
        return Ask((opened ? ReadString(kTextSilent) : PortFailureText()) + cr + ReadString(kTextGoOn),
                   MessageStyle::YesNo) == MessageResult::Yes;
    host.withTvkData([&reply](TTvkData& d) { d.TvkInfo = reply.TvkInfo; });
    CompareProgram();
    const QString question =
        ReadString(kTextSetupQuestion) + cr + ReadString(kTextSetupQuestion2) + cr + ReadString(kTextSetupQuestion3);
    switch (Ask(question, MessageStyle::YesNoCancel)) {
    case MessageResult::Yes:
        if (!host.CommInProgress) {
            host.CommInProgress = true;
            ReceiveSetup(host.CommPC, *host.CardList);
            host.CommInProgress = false;
            main_.TransferEnded();
        }
        return true;
    case MessageResult::No: return true;
    default: return false;
    }
}

bool TDebugModeCommands::MayLeave()
{
    THostContext& host = main_.HostContext();
    if (RefusedWhileAWindowRequestRuns(host))
        return false;
    if (main_.Assistant())
        return !RefusedByOpenWindows(main_);
    const TLibraries& l = Libraries();
    if (host.TerminalOpened) {
        host.TerminalOpened = false;
        if (l.Terminal.Hide)
            l.Terminal.Hide();
    }
    if (host.ScopeOpened) {
        host.ScopeOpened = false;
        if (l.Scope.Hide)
            l.Scope.Hide();
    }
    return true;
}

void TDebugModeCommands::Toggle()
{
    THostContext& host = main_.HostContext();
    const bool entering = !host.DebugMode;
    // Live mode shows the records again in the open card dialogs: what they
    // show that is not yet in the records is taken back first, or the mode
    // stays as it is.
    if (!host.CommInProgress && (entering ? MayEnter() : MayLeave())) {
        Hourglass busy;
        main_.SetNormalButtons();
        SetButtons(false);   // after SetNormalButtons, which enables the transfer buttons
        if (entering)
            Enter();
        else
            Leave();
        SetButtons(true);
    }
    // The item shows the mode, whatever its click did to its check mark.
    main_.Command(QLatin1String(Names::MainMenuItemModeDebug))->setChecked(host.DebugMode);
}

void TDebugModeCommands::Enter()
{
    THostContext& host = main_.HostContext();
    main_.DebugLink().ClearCommState();
    host.DebugMode = main_.DebugLink().StartCommThread(host.CommPC);
    if (!host.DebugMode)
        return;
    main_.StatusPanel(0)->setText(ReadString(kTextDebugMode));
    if (Libraries().Setup.Manual)
        Libraries().Setup.Manual();
    if (host.OptionOpened)
        if (TOptionForm* options = TOptionForm::Current(main_))
            options->Manual();
    main_.SetDebugButtons();
}

void TDebugModeCommands::Leave()
{
    THostContext& host = main_.HostContext();
    main_.DebugLink().StopCommThread();
    main_.StatusPanel(0)->setText(ReadString(kTextNormalMode));
    if (Libraries().Setup.Normal)
        Libraries().Setup.Normal();
    if (host.OptionOpened)
        if (TOptionForm* options = TOptionForm::Current(main_))
            options->Normal();
    if (const auto normal = Libraries().Task.Normal)
        for (int i = 0; i < host.TaskList->Count(); ++i)
            normal(uint8_t(i));
    host.DebugMode = false;
}
