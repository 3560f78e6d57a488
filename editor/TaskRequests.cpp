/*
 * Works out how the controller numbers a task and where its breakpoint word lies, and fills in the
 * requests of the debug view without sending them. Each builder starts from Setting, which gives
 * the message type, time-out and retry count, then adds the length and the fields of its own
 * message.
 */
#include "editor/TaskRequests.h"
#include "model/services/CommonServices.h"

namespace {

// The request's QLN.INI key (as the system names it) and its defaults.
TTaskRequest Setting(tMessagePC code, const char* key)
{
    TTaskRequest r;
    r.request.typeMessage = code;
    r.timeOut = uint16_t(GetTimeOut(QString::fromLatin1(key), 10));
    r.retry = uint8_t(GetRetry(QString::fromLatin1(key), 3));
    return r;
}

} // namespace

uint8_t ControllerTaskNumber(int index, const QList<TActivation>& activations)
{
    // Starts from index + 1 and gives up one place when an event task stands earlier in the list.
    // With the event task at index 1, indexes 0, 1 and 2 give 1, 0 and 2.
    int number = index + 1;
    for (int i = 0; i < activations.size(); ++i) {
        if (activations[i] != TActivation::Event)
            continue;
        if (i == index)
            number = 0;
        else if (i < index)
            number = index;
    }
    return uint8_t(number);
}

QList<TActivation> Activations(TTaskList* tasks)
{
    QList<TActivation> activations;
    if (!tasks)
        return activations;
    for (int i = 0; i < tasks->Count(); ++i)
        if (const TTask* task = tasks->At(i))
            activations << task->Activation;
    return activations;
}

std::optional<TFarAddress> BreakpointAddress(uint8_t task)
{
    // Kept in 32 bits so that the overflow shows before narrowing: task 31 gives FFFEh, task 32
    // gives 10000h and is refused.
    const uint32_t offset = kBreakpointBase + 2u * task;
    if (offset + 1 > 0xFFFF)
        return std::nullopt;
    return TFarAddress{uint16_t(offset), kBreakpointSegment};
}

TTaskRequest ReadBreakpointRequest(TFarAddress at)
{
    TTaskRequest r = Setting(tMessagePC::msgGetVar, "msgGetVar");
    r.request.longueur = 8;
    r.request.adrVarGet = at;
    r.request.nbByteGetVar = 2;
    return r;
}

TTaskRequest WriteBreakpointRequest(TFarAddress at, uint16_t line)
{
    TTaskRequest r = Setting(tMessagePC::msgSetVar, "msgSetVar");
    r.request.longueur = 14;
    r.request.adrVarSet = at;
    r.request.valeurSetVar.setW(line);
    r.request.nbByteSetVar = 2;
    return r;
}

TTaskRequest TaskCommandRequest(tMessagePC code, uint8_t task)
{
    const char* key = code == tMessagePC::msgstop ? "msgStop" : code == tMessagePC::msgstart ? "msgStart" : "msgResume";
    TTaskRequest r = Setting(code, key);
    r.request.longueur = 4;
    r.request.numTask = task;
    return r;
}
