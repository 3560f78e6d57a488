#pragma once
// Every access to a variable or a constant of the task language: the
// assignments whose first word is a variable, and the operands of expressions
// that are variables or constants.
//
// Global variables live at fixed data-segment addresses and are read and
// written through the runtime, which checks the index against the element
// count; saved variables are reached through their save-table number; local
// variables (named with a type suffix, declared by their first use in the
// task) are placed by the compiler below the variable limit and accessed
// directly; constants, global or written in the text, become immediate values
// or entries of the task's literal pool.
//
// On entry the current token is the variable or constant; on exit it is the
// first token after the access (for an assignment: after its expression).
#include "compiler/parse/ParseStage.h"
#include "compiler/parse/Expressions.h"
#include "compiler/front/Token.h"
#include <cstdint>

struct TCompileState;

// The type of a constant, variable or literal token kind (18..23, 26..31,
// 34..39, 40..45).
TValueType TypeOfKind(uint8_t kind);
// In line: every statement and operand asks.
inline bool IsGlobalConstantKind(uint8_t k) { return k >= tkGlobalBitConstant && k <= tkGlobalStringConstant; }
inline bool IsGlobalVariableKind(uint8_t k) { return k >= tkGlobalBitVariable && k <= tkGlobalStringVariable; }
inline bool IsLiteralKind(uint8_t k) { return k >= tkLocalBitConstant && k <= tkLocalStringConstant; }
inline bool IsLocalVariableKind(uint8_t k) { return k >= tkLocalBitVariable && k <= tkLocalStringVariable; }

// assignment = variable [ "[" integer expression "]" ] [ "." selector ] "=" expression
// The current token is a global (kinds 26..31) or local (40..45) variable.
void CompileAssignment(TCompileState& s);

// The data-segment address of the local variable named by the current token,
// declared now when the task has not used it before: the variable limit is
// lowered by the kind's size; ESyntaxic, naming the variable, its size and
// the room there is, when it would reach the temporaries.
uint16_t LocalVariableAddress(TCompileState& s);

// Pushes the value of the variable or global constant of the current token,
// in its own type, and reads past it (and past an index in brackets).
void ReadVariable(TCompileState& s);
void ReadGlobalConstant(TCompileState& s);
// Pushes a literal (kinds 34..39) as a value of type `as`.
void ReadLiteral(TCompileState& s, TValueType as);
// integer variable "." ( L | H | bit number ): one byte or one bit of it.
void ReadByteOfIntegerVariable(TCompileState& s);
// integer constant "." ( L | H ): one byte of it.
void ReadByteOfIntegerConstant(TCompileState& s);
