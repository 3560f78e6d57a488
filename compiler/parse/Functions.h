#pragma once
// The expression functions: keywords that stand as operands in expressions
// (NOT, and the numeric, string and status functions). The parsers find a
// function by its keyword code; its compiler reads the call, leaves the value
// on the evaluation stack and says which type it left. A function joins the
// language by one row of the table in Functions.cpp.
#include "compiler/parse/ParseStage.h"
#include "compiler/parse/Expressions.h"
#include <cstdint>

struct TCompileState;

struct TExpressionFunction {
    uint16_t Code;   // keyword code
    // The parsers that accept the function: one bit per TValueType.
    uint8_t Parsers;
    // Compiles the call with the keyword as the current token, for the parser
    // of type `parser`; returns the type of the value it left.
    TValueType (*Compile)(TCompileState& s, TValueType parser);
};

constexpr uint8_t ParserBit(TValueType t) { return uint8_t(1u << unsigned(t)); }

// The function of a keyword code accepted by the parser of type `parser`;
// nullptr when the code is no function or the parser does not take it.
const TExpressionFunction* FindExpressionFunction(uint16_t code, TValueType parser);
