#pragma once
// The card library's controller commands: live parameter writes, the forcing
// of one output, the CANopen card's commands, and the manual-page motion
// commands of the axis dialogs (which send nothing yet).
//
// Every sending command passes the request gate first (debug mode on and no
// user request running), then takes RessourcePrise and the hour-glass cursor,
// sends one request through the host's SendMessageToThread with the retry
// count and time-out kept in QLN.INI under the message's key, and gives both
// back whatever the outcome. The reply's data are never read.
//
// Parameter writes and forcing report the outcome (true: the controller took
// it) and never beep: the dialog decides. The CANopen commands report nothing
// and beep when the gate refuses or the request fails. The CANopen card is
// addressed as its slot + 1; parameter writes carry the slot as it is.
#include "model/host/HostContext.h"
#include <cstdint>
#include <functional>

namespace cards {

// Debug mode runs and no other user request holds the line.
bool GateOpen(const THostContext& host);

bool WriteBitParam(THostContext& host, uint8_t slot, uint8_t paramType, bool value);
bool WriteByteParam(THostContext& host, uint8_t slot, uint8_t paramType, uint8_t value);
bool WriteWordParam(THostContext& host, uint8_t slot, uint8_t paramType, uint16_t value);
bool WriteLongParam(THostContext& host, uint8_t slot, uint8_t paramType, int32_t value);
bool WriteRealParam(THostContext& host, uint8_t slot, uint8_t paramType, double value);

// Output `bit` (0..15) of the output card of rank `ordinal` takes `value`.
bool SetOutputBit(THostContext& host, uint8_t ordinal, uint8_t bit, uint8_t value);

void StartCan(THostContext& host, uint8_t slot, uint8_t bitRate, uint8_t nodeId, uint8_t timeOut);
void StopCan(THostContext& host, uint8_t slot);
void ClearCanError(THostContext& host, uint8_t slot);
void StartCanTest(THostContext& host, uint8_t slot, uint8_t distantNodeId);
void StopCanTest(THostContext& host);

// The analogue output has no message: true when the gate would let a request
// through; nothing is sent and nothing beeps.
bool WriteAnalogOutput(THostContext& host, uint8_t ordinal, uint8_t output, double value);

// The manual-page motion commands: the gate is tested and refuses with a
// beep; an open gate sends nothing (the controller has no frames for them).
enum class TMotion : uint8_t {
    MoveAbsolute, MoveRelative, MoveInfinite, SetMoveSpeed, SetMoveAcc, SetMoveDec, LoopAxis, UnloopAxis,
    ResetPosition, MoveHome, MoveCycle, ForceOutput, StopAxis, EnableAxis, LimitCurrent,
};
void Motion(THostContext& host, TMotion command);

// What the manual pages pass to a motion command: the axis (the slot, or the
// class rank for the value, loop, force and output commands), and the
// command's own values. A field a command does not take keeps its default.
struct TMotionArgs {
    uint8_t axis = 0;
    uint8_t direction = 0;       // MoveInfinite: 1 towards +, 0 towards -
    double position = 0;         // P1
    double position2 = 0;        // P2 (MoveCycle)
    int32_t delay = 0;           // MoveCycle
    double speed = 0, acc = 0, dec = 0;   // percentages
    double value = 0;            // SetMoveSpeed/Acc/Dec: the scaled value; ForceOutput: the set-point
    uint8_t output = 0;          // ForceOutput: its first argument
    bool state = false;          // EnableAxis, LimitCurrent
    friend bool operator==(const TMotionArgs&, const TMotionArgs&) = default;
};
void Motion(THostContext& host, TMotion command, const TMotionArgs& args);

// Where the motion commands go: by default the placeholder above (gate test,
// beep on refusal). A test puts a recording double in its place; the previous
// handler is returned so that it can be put back.
using TMotionHandler = std::function<void(THostContext&, TMotion, const TMotionArgs&)>;
TMotionHandler SetMotionHandler(TMotionHandler handler);

} // namespace cards
