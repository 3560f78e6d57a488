#pragma once
// What the debug view asks of the controller: the controller's number of a
// task, the place of its breakpoint word and the five requests it sends.
//
// The breakpoint words lie at 2000h:FFC0h, one word per controller task
// (2000h:FFC0h + 2n). Only tasks 0 to 31 have one: the word of task 32 would
// wrap to 2000h:0000h, over the program's data, so no request is ever made
// for it (BreakpointAddress answers none).
#include "model/project/TaskList.h"
#include "model/protocol/Messages.h"
#include <QList>
#include <optional>

constexpr uint16_t kBreakpointSegment = 0x2000;
constexpr uint16_t kBreakpointBase = 0xFFC0;
constexpr uint16_t kStepBreakpoint = 0xFFFF;   // written by Step; read back as no breakpoint

// The controller's number of the task at index (0-based) of a list with these
// activations: the event task is 0, the others 1, 2, ... in list order,
// skipping the event task.
uint8_t ControllerTaskNumber(int index, const QList<TActivation>& activations);
QList<TActivation> Activations(TTaskList* tasks);

// The breakpoint word of controller task n, or none beyond the window's end.
std::optional<TFarAddress> BreakpointAddress(uint8_t task);

// A request with the time-out and retry count of its QLN.INI key.
struct TTaskRequest {
    tInfoDuPC request;
    uint16_t timeOut = 10;
    uint8_t retry = 3;
};

TTaskRequest ReadBreakpointRequest(TFarAddress at);
TTaskRequest WriteBreakpointRequest(TFarAddress at, uint16_t line);
// msgstart, msgstop or msgResume for controller task n.
TTaskRequest TaskCommandRequest(tMessagePC code, uint8_t task);
