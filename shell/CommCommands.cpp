/*
 * Connects the main form's communication and Debug menu actions to handlers that start controller
 * operations or open tool windows. The transfer handlers fetch the shared host context and pass
 * their work to RunTransferFrame as a callable, with a second callable where the user must agree
 * first. Remote maintenance calls its library directly and manages the CommInProgress flag itself.
 * The terminal and oscilloscope share one opening routine, which needs a saved project and uses
 * ShowInProgress to refuse overlapping calls.
 */
#include "shell/CommCommands.h"
#include "link/CardSetup.h"
#include "link/Download.h"
#include "link/MemoryClear.h"
#include "link/OsUpdate.h"
#include "link/SavedVariables.h"
#include "model/host/Libraries.h"
#include "model/project/CardList.h"
#include "model/project/VarList.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/FileResolver.h"
#include "platform/MessageService.h"
#include "shell/MainForm.h"
#include "shell/ProjectForm.h"
#include "shell/ShellNames.h"
#include "shell/TransferFrame.h"
#include <QAction>
#include <QApplication>

namespace {

// Text numbers for ReadString. Erase receives its two as int and casts them back to uint16_t, so
// values must stay within 16 bits.
enum : uint16_t {
    kTextCopyFlash = 229,
    kTextQuestionCaption = 230,
    kTextEraseProgram = 231,
    kTextPowerCycle = 232,
    kTextPowerCycle2 = 233,
    kTextEraseCaption = 234,
    kTextProgramErased = 235,
    kTextSaveFirst = 270,
    kTextSaveFirstCaption = 271,
    kTextCommFailed = 273,
    kTextCommFailedCaption = 274,
    kTextEraseSystem = 414,
    kTextSystemErased = 415,
    kTextSystemWarning = 416,
    kTextSystemWarning2 = 417,
    kTextUpdateSystem = 402,
    kTextEraseUnconfirmed = 3330,
};

QString Text(uint16_t number) { return ReadString(number); }

// Any result other than Yes counts as a refusal.
bool AskYesNo(const QString& text)
{
    return ShowMessageBox(text, Text(kTextQuestionCaption), MessageStyle::YesNo) == MessageResult::Yes;
}

// Puts both warnings before the question, separated by two carriage returns: an erase shows texts
// 416, 417 and 414, an update 416, 417 and 402.
QString SystemQuestion(uint16_t last)
{
    const QString cr2 = QStringLiteral("\r\r");
    return Text(kTextSystemWarning) + cr2 + Text(kTextSystemWarning2) + cr2 + Text(last);
}

}   // namespace

// The main form becomes the QObject parent and so deletes this object. Its actions must exist
// before construction, because Wire looks each one up immediately.
TCommCommands::TCommCommands(TMainForm& main) : QObject(&main), main_(main)
{
    setObjectName(QStringLiteral("CommCommands"));
    Wire(Names::MainMenuItemSendSetup, &TCommCommands::MainMenuItemSendSetupClick);
    Wire(Names::MainMenuItemReceiveSetup, &TCommCommands::MainMenuItemReceiveSetupClick);
    Wire(Names::MainMenuItemSendVariables, &TCommCommands::MainMenuItemSendVariablesClick);
    Wire(Names::MainMenuItemReceiveVariables, &TCommCommands::MainMenuItemReceiveVariablesClick);
    Wire(Names::MainMenuItemCopyFlash, &TCommCommands::MainMenuItemCopyFlashClick);
    Wire(Names::MainMenuItemCheckFlash, &TCommCommands::MainMenuItemCheckFlashClick);
    Wire(Names::MainMenuItemRunTvk, &TCommCommands::MainMenuItemRunTvkClick);
    Wire(Names::MainMenuItemStopTvk, &TCommCommands::MainMenuItemStopTvkClick);
    Wire(Names::MainMenuItemClearTasks, &TCommCommands::MainMenuItemClearTasksClick);
    Wire(Names::MainMenuItemOSUpdate, &TCommCommands::MainMenuItemOSUpdateClick);
    Wire(Names::MainMenuItemOSClear, &TCommCommands::MainMenuItemOSClearClick);
    Wire(Names::MainMenuItemRemote, &TCommCommands::MainMenuItemRemoteClick);
    Wire(Names::MainMenuItemTerminal, &TCommCommands::MainMenuItemTerminalClick);
    Wire(Names::MainMenuItemScope, &TCommCommands::MainMenuItemScopeClick);
}

// With this object as the receiver, Qt drops the connection when it is destroyed. The checked flag
// that triggered carries is ignored, as the handlers take no argument.
void TCommCommands::Wire(const char* item, void (TCommCommands::*handler)())
{
    connect(main_.Command(QLatin1String(item)), &QAction::triggered, this, handler);
}

// What is sent is what the open windows show: they are taken back first, and
// a window that refuses sends nothing.
void TCommCommands::MainMenuItemSendSetupClick()
{
    if (!main_.TakeBackOpenWindows())
        return;
    THostContext& h = main_.HostContext();
    // h is itself a reference, so the capture refers to the host context and not to a local of
    // this handler.
    RunTransferFrame(main_, [&h] { SendSetup(h.CommPC, *h.CardList); });
}

void TCommCommands::MainMenuItemReceiveSetupClick()
{
    THostContext& h = main_.HostContext();
    RunTransferFrame(main_, [&h] { ReceiveSetup(h.CommPC, *h.CardList); });
}

void TCommCommands::MainMenuItemSendVariablesClick()
{
    if (!main_.TakeBackOpenWindows())
        return;
    THostContext& h = main_.HostContext();
    RunTransferFrame(main_, [&h] { SendVariables(h.CommPC, *h.VarList); });
}

void TCommCommands::MainMenuItemReceiveVariablesClick()
{
    THostContext& h = main_.HostContext();
    auto* form = qobject_cast<TProjectForm*>(main_.ProjectWindow());
    // rows stays null when there is no project window or it is not a TProjectForm; the transfer
    // still runs and is handed the null. Being a local pointer, it is captured by value.
    QListWidget* rows = form ? form->ListBoxVar() : nullptr;
    RunTransferFrame(main_, [&h, rows] { ReceiveVariables(h.CommPC, *h.VarList, rows); });
}

void TCommCommands::MainMenuItemCopyFlashClick()
{
    THostContext& h = main_.HostContext();
    RunTransferFrame(
        main_, [&h] { CopyFlash(h.CommPC); }, [] { return AskYesNo(Text(kTextCopyFlash)); });
}

void TCommCommands::MainMenuItemCheckFlashClick()
{
    THostContext& h = main_.HostContext();
    RunTransferFrame(main_, [&h] { CheckFlash(h.CommPC); });
}

void TCommCommands::MainMenuItemRunTvkClick()
{
    THostContext& h = main_.HostContext();
    RunTransferFrame(main_, [&h] { RunTvk(h.CommPC); });
}

void TCommCommands::MainMenuItemStopTvkClick()
{
    THostContext& h = main_.HostContext();
    RunTransferFrame(main_, [&h] { StopTvk(h.CommPC); });
}

// The user flag selects both the wording and the success rule. With true the question stands
// alone; with false SystemQuestion puts the warnings before it. question and success are text
// numbers.
void TCommCommands::Erase(bool user, int question, int success)
{
    THostContext& h = main_.HostContext();
    RunTransferFrame(
        main_,
        [&h, user, success] {
            // The user is asked to power the controller again once its port
            // is open; the program's erase is reported done only when the
            // controller confirms it; a port that did not open has been
            // reported already.
            const TEraseOutcome outcome = EraseAndConfirm(h.CommPC, user, [] {
                ShowMessageBox(Text(kTextPowerCycle) + QStringLiteral("\r") + Text(kTextPowerCycle2),
                               Text(kTextEraseCaption), MessageStyle::Ok);
            });
            // For the program, Confirmed shows text 235 and Sent shows 3330. For the operating
            // system, Sent is already enough for 415. Other outcomes show no box here.
            if (outcome == TEraseOutcome::Confirmed || (outcome == TEraseOutcome::Sent && !user))
                ShowMessageBox(Text(uint16_t(success)), Text(kTextEraseCaption), MessageStyle::Ok);
            else if (outcome == TEraseOutcome::Sent)
                ShowMessageBox(Text(kTextEraseUnconfirmed), Text(kTextEraseCaption), MessageStyle::IconInformation);
        },
        [user, question] { return AskYesNo(user ? Text(uint16_t(question)) : SystemQuestion(uint16_t(question))); });
}

void TCommCommands::MainMenuItemClearTasksClick() { Erase(true, kTextEraseProgram, kTextProgramErased); }

void TCommCommands::MainMenuItemOSClearClick() { Erase(false, kTextEraseSystem, kTextSystemErased); }

void TCommCommands::MainMenuItemOSUpdateClick()
{
    THostContext& h = main_.HostContext();
    // The update's result goes straight to ShowUpdateResult within the same callable, so it is
    // reported as part of the transfer's work.
    RunTransferFrame(
        main_, [&h] { ShowUpdateResult(UpdateOperatingSystem(h.CommPC)); },
        [] { return AskYesNo(SystemQuestion(kTextUpdateSystem)); });
}

void TCommCommands::MainMenuItemRemoteClick()
{
    THostContext& h = main_.HostContext();
    // A click during another communication is dropped without a message.
    if (h.CommInProgress)
        return;
    // The flag stays set for the whole library call. TCompileCommands::Compile reads the same flag
    // and does not compile while it is set.
    h.CommInProgress = true;
    // Without an Open entry nothing is dialled, but the flag is still cleared and TransferEnded
    // still called.
    if (const auto open = Libraries().Dialer.Open)
        open(HostAddress());
    h.CommInProgress = false;
    main_.TransferEnded();
}

void TCommCommands::ShowWindow(void (*show)())
{
    THostContext& h = main_.HostContext();
    // Both a project without a path and one whose file is no longer on disk end here with the
    // request to save first.
    if (h.ProjectFile.isEmpty() || !fileExists(h.ProjectFile)) {
        ShowMessageBox(Text(kTextSaveFirst), Text(kTextSaveFirstCaption), MessageStyle::IconInformation);
        return;
    }
    // The flag lives in the host context and serves both windows, so asking for one while the
    // other is still being opened only beeps.
    if (h.ShowInProgress) {
        beep();
        return;
    }
    h.ShowInProgress = true;
    // Qt stacks override cursors, so this call needs exactly one matching restore; the early
    // returns therefore all come before it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A null entry opens nothing, yet the cursor and the flag are still reset below.
    if (show)
        show();
    QApplication::restoreOverrideCursor();
    h.ShowInProgress = false;
}

// The library entry is read at each click, not once when the menu is wired.
void TCommCommands::MainMenuItemTerminalClick() { ShowWindow(Libraries().Terminal.Show); }

void TCommCommands::MainMenuItemScopeClick() { ShowWindow(Libraries().Scope.Show); }
