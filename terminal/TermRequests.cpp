/*
 * Carries each terminal request to the controller through the host's SendMessageToThread callback.
 * Send looks up the time-out and retry count for a message key, then hands over to
 * SendMessageToTvk, which checks that sending is possible and marks the host busy for the whole
 * call. GetSavedVarState shows the usual pattern: build with TermRequest, pass to Send, and read
 * the reply only when the result is 0.
 */
#include "terminal/TermRequests.h"
#include "model/host/HostContext.h"
#include "model/services/CommonServices.h"
#include "platform/Beep.h"
#include <QApplication>
#include <QCursor>

namespace {

// The hourglass for the length of an exchange, where there are windows.
class HourGlass {
public:
    // The cast gives null under a plain QCoreApplication, where no cursor exists to override.
    HourGlass() : shown_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~HourGlass()
    {
        // Qt stacks override cursors, so each one set needs exactly one restore.
        if (shown_)
            QApplication::restoreOverrideCursor();
    }

private:
    bool shown_;
};

} // namespace

tInfoDuPC TermRequest(tMessagePC code, uint16_t length)
{
    tInfoDuPC q;
    q.typeMessage = code;
    q.longueur = length;
    return q;
}

uint8_t TTermRequester::SendMessageToTvk(tInfoDuPC request, tInfoVersPC& reply, uint16_t timeOut, uint8_t retry)
{
    // Tested before the busy check, so a stopped command returns without a beep.
    if (stopped_)
        return kTermRequestStopped;
    THostContext& host = context_.host();
    if (host.RessourcePrise) {
        beep();
        return kTermRequestRefused;
    }
    if (!host.SendMessageToThread) {
        // Not in debug mode (no window shows the terminal then): nothing to send through.
        return kTermRequestRefused;
    }
    HourGlass hourGlass;
    requestInProgress_ = true;
    host.RessourcePrise = true;
    const uint8_t result = host.SendMessageToThread(&request, &reply, timeOut, retry);
    host.RessourcePrise = false;
    requestInProgress_ = false;
    // Runs after both flags are cleared, so the callback finds the terminal idle.
    if (ended_)
        ended_();
    return result;
}

uint8_t TTermRequester::Send(const tInfoDuPC& request, tInfoVersPC& reply, const TTermMessageKey& key)
{
    const QString name = QString::fromLatin1(key.Key);
    const int timeOut = GetTimeOut(name, key.TimeOut);
    const int retry = GetRetry(name, key.Retry);
    return SendMessageToTvk(request, reply, uint16_t(timeOut), uint8_t(retry));
}

bool TTermRequester::GetSavedVarState(uint8_t& ok)
{
    tInfoVersPC reply;
    if (Send(TermRequest(tMessagePC::msgSavedVarState, 3), reply, termkeys::SavedVarState) != 0)
        return false;
    ok = reply.savedVarOk ? 1 : 0;
    return true;
}
