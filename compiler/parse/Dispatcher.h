#pragma once
// The statement dispatcher: what a statement is, decided by its first token's
// kind and, for a keyword, by its code. The block compilers and the compound
// statements compile a statement list by calling CompileInstruction until it
// raises EInstruction on a token that starts no statement (END, ELSE, NEXT, a
// keyword whose statement the compiler does not have ...): the caller then
// requires its own closing word, so such a token is reported, never skipped.
//
// Besides the statements the dispatcher gives the code its shape: label
// definitions, the scheduler call at the end of every non-empty line and the
// line marker of the trace and debug options at the start of the next one.
#include "compiler/parse/ParseStage.h"
#include <cstdint>

struct TCompileState;

// Compiles the statement or line end at the current token and leaves the
// current token on the first token after it; EInstruction "Instruction
// expected" on a token that starts no statement.
void CompileInstruction(TCompileState& s);

// Whether the current token starts a statement or line end, that is whether
// CompileInstruction would go past its first step without EInstruction. The
// statement loops ask it first, with the listings off, and end without the
// exception (costly where every block ends so); with the listings on they
// let CompileInstruction try, whose attempt the listing traces.
bool StartsInstruction(TCompileState& s);

// The compiler of a keyword's statement, entered with the keyword as the
// current token (it reads past it itself).
using TStatementCompiler = void (*)(TCompileState& s);
struct TKeywordStatement {
    uint16_t Code;   // keyword code
    TStatementCompiler Compile;
};
// The statement of a keyword code; nullptr when the code starts none. A
// statement joins the language by one row of the table in Dispatcher.cpp.
TStatementCompiler FindKeywordStatement(uint16_t code);
