/*
 * Clears the way for a transfer callback and restores the debug session afterwards. The refusals
 * in debug mode come before the poll thread is stopped, so their early returns have nothing to
 * undo. Past that point control runs straight through to the restoring steps, even when the
 * question is answered with no.
 */
#include "shell/TransferFrame.h"
#include "model/host/Libraries.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/MessageService.h"
#include "shell/DebugWindows.h"
#include "shell/MainForm.h"

namespace {

constexpr int kTextCloseFirst = 360;
constexpr int kTextCloseTerminal = 361;
constexpr int kTextCloseScope = 362;

}   // namespace

bool RefusedByOpenWindows(TMainForm& main)
{
    const THostContext& host = main.HostContext();
    // With both windows open only the terminal is named; the oscilloscope's turn comes at the next
    // try.
    const int which = host.TerminalOpened ? kTextCloseTerminal : host.ScopeOpened ? kTextCloseScope : 0;
    if (which == 0)
        return false;
    ShowMessageBox(ReadString(kTextCloseFirst) + QStringLiteral("\r\n") + ReadString(uint16_t(which)),
                   QStringLiteral("Information"), MessageStyle::IconInformation);
    return true;
}

namespace {

void HideOpenWindows(const THostContext& host)
{
    const TLibraries& l = Libraries();
    if (host.TerminalOpened && l.Terminal.Hide)
        l.Terminal.Hide();
    if (host.ScopeOpened && l.Scope.Hide)
        l.Scope.Hide();
}

void ShowOpenWindows(const THostContext& host)
{
    const TLibraries& l = Libraries();
    if (host.TerminalOpened && l.Terminal.Show)
        l.Terminal.Show();
    if (host.ScopeOpened && l.Scope.Show)
        l.Scope.Show();
}

}   // namespace

bool RunTransferFrame(TMainForm& main, const std::function<void()>& transfer, const TTransferQuestion& question)
{
    THostContext& host = main.HostContext();
    // Kept from the start, so stopping and starting the poll thread stay paired even if the
    // transfer changes DebugMode.
    const bool debug = host.DebugMode;
    if (debug) {
        if (RefusedWhileAWindowRequestRuns(host))
            return false;
        if (main.Assistant()) {
            if (RefusedByOpenWindows(main))
                return false;
        } else {
            HideOpenWindows(host);
        }
        main.DebugLink().StopCommThread();
    }
    bool ran = false;
    // The question is not asked while another transfer runs; an empty question counts as yes.
    if (!host.CommInProgress && (!question || question())) {
        host.CommInProgress = true;
        transfer();
        host.CommInProgress = false;
        ran = true;
    }
    if (debug)
        main.DebugLink().StartCommThread(host.CommPC);
    ShowOpenWindows(host);
    // Told only after a transfer that ran, once the poll thread and windows are back.
    if (ran)
        main.TransferEnded();
    return ran;
}
