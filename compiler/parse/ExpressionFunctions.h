#pragma once
// The numeric, conversion and status functions of expressions: the real
// functions of one real argument (ABS .. FRAC), the truncating conversions,
// LONGTOINTEGER, the controller's status words, the clocks, the stack
// pointer, the counters and the cam box's internal bits. Each compiler is
// entered with the function's keyword as the current token and leaves the
// current token after the call; it returns the type of the value it left.
// A real result lies in a temporary reserved before the arguments are read
// and kept until the statement ends.
#include "compiler/parse/ParseStage.h"
#include "compiler/parse/Expressions.h"

struct TCompileState;

// real function = ( ABS | SGN | SQR | SIN | COS | TAN | ARCTAN | ARCSIN
//                 | ARCCOS | INT | EXP | LOG | FRAC ) "(" real expression ")"
TValueType CompileRealFunction(TCompileState& s, TValueType parser);
// real conversion = ( REALTOBYTE | REALTOINTEGER | REALTOLONG ) "(" real expression ")"
TValueType CompileRealConversion(TCompileState& s, TValueType parser);
// long to integer = LONGTOINTEGER "(" long expression ")"
TValueType CompileLongToInteger(TCompileState& s, TValueType parser);
// status = FLASHOK | BATTOK | CHKOK | RAMOK | RESTART | WATCHDOG | OUTFAULT
//        | GETEVENT | TIME
TValueType CompileStatusFunction(TCompileState& s, TValueType parser);
// timer = TIMER
TValueType CompileTimer(TCompileState& s, TValueType parser);
// pile = PILE
TValueType CompilePile(TCompileState& s, TValueType parser);
TValueType CompileReadIntegerFlash(TCompileState& s, TValueType parser);
// counter = COUNTER_S "(" ( 1 | 2 ) ")"
TValueType CompileCounter(TCompileState& s, TValueType parser);
// cam box variable = CAMBOXVAR "(" byte expression ")"
TValueType CompileCamboxVar(TCompileState& s, TValueType parser);
