#pragma once
// The statements that reach the controller's own services: the digital
// outputs and the masks of the input and output cards, the two hardware
// counters, the real-time clock, the saved-variable fault flag, the memory
// banks, the power-fail detection, the watchdog signal and a restart. Each
// pushes its arguments and calls one runtime function, which removes them,
// so every statement leaves the evaluation stack as it found it. A card of
// another model than the statement's is refused by the kind check of its
// argument, naming the kinds it expects.
#include "compiler/parse/ParseStage.h"

struct TCompileState;

// counter = "1" | "2", written as a literal (TRUE is 1): the counter's
// number pushed, and the token after it; EContext "Setup counter : 1 or 2
// expected" for another value.
void PushCounterNumber(TCompileState& s);

// OUT "(" output ")" "=" bit expression
void CompileOut(TCompileState& s);
// OUTB "(" 8 outputs bloc ")" "=" byte expression
void CompileOutb(TCompileState& s);
// SETINP "(" input bloc "," long expression "," byte expression ")"
void CompileSetInp(TCompileState& s);
// SETOUT "(" output bloc "," long expression ")"
void CompileSetOut(TCompileState& s);
// SETUPCOUNTER "(" counter "," byte expression "," bit expression "," byte expression ")"
void CompileSetupCounter(TCompileState& s);
// CLEARCOUNTER "(" counter ")"
void CompileClearCounter(TCompileState& s);
// GETDATE "(" local integer variable "," ... ")" (four), GETTIME (three)
void CompileGetClock(TCompileState& s);
// SETDATE "(" integer expression "," integer expression "," integer expression ")", SETTIME alike
void CompileSetClock(TCompileState& s);
// CHKOK | RAMTOFLASH | FLASHTORAM | RESTART | CLEARFLASH
void CompileSystemCall(TCompileState& s);
// POWERFAIL "=" bit expression
void CompilePowerFail(TCompileState& s);
// WATCHDOG "=" bit expression
void CompileWatchDog(TCompileState& s);
// POS "(" axis ")" "=" real expression
// Refused at its axis, as the POS function is: no runtime function takes an
// axis position.
void CompilePosStatement(TCompileState& s);
