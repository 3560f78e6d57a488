#pragma once
// The expression functions that read the rack's input and output cards, the
// serial channels, the operator terminal and the state of other tasks. Their
// arguments are mostly symbols of the project (an input, an output bloc, an
// axis), channel numbers or task names rather than expressions: the routines
// take the values they need from the token, and a symbol of another card
// model than the function's is refused by the kind check, naming the kinds
// it expects.
//
// POS and POS_S, the axis positions, are refused once their axis is read:
// the controller's runtime has no function that answers an axis position,
// and code that only pushed the axis's parameters would leave them on the
// stack.
#include "compiler/parse/ParseStage.h"
#include "compiler/parse/Expressions.h"
#include <cstdint>

struct TCompileState;

// The data address of the key byte of the task being compiled, in its
// context record; its error byte lies 10 below.
uint16_t TaskKeyByteAddress(const TCompileState& s);

// card read = ( INP | INPB | INPW | INPX | OUT | OUTB ) "(" card symbol ")"
TValueType CompileCardRead(TCompileState& s, TValueType parser);
// axis position = ( POS | POS_S ) "(" axis ")"
TValueType CompileAxisPosition(TCompileState& s, TValueType parser);
// count = ( CARIN | CAROUT ) [ "(" channel ")" ]
TValueType CompileChannelCount(TCompileState& s, TValueType parser);
// out empty = OUTEMPTY "(" channel ")"
TValueType CompileOutEmpty(TCompileState& s, TValueType parser);
// seek = SEEK "(" channel ")"
TValueType CompileSeekFunction(TCompileState& s, TValueType parser);
// input$ = INPUT$ channel "," integer expression end of line
TValueType CompileInputString(TCompileState& s, TValueType parser);
// key read = INKEY | READKEY | KEY | ERR
TValueType CompileKeyRead(TCompileState& s, TValueType parser);
// edit = EDIT "(" byte "," byte "," byte "," bit "," bit [ "," bit ] ")"
TValueType CompileEdit(TCompileState& s, TValueType parser);
// edit$ = EDIT$ "(" byte "," byte "," byte ")"
TValueType CompileEditString(TCompileState& s, TValueType parser);
// status = STATUS "(" task name ")"
TValueType CompileStatus(TCompileState& s, TValueType parser);
