#pragma once
// The typed expression parsers and their operator chains. A statement or a
// function that needs a value of a type calls the parser of that type with the
// current token on the expression's first token; the parser reads one operand,
// pushes it (converted to its own type where a conversion exists) and hands
// over to the operator chain of the operand's type, which reads operator and
// operand pairs for as long as the current token is one of its operators. On
// return the generated code has left one value of the parser's type on the
// evaluation stack, and the current token is the first one after the
// expression.
//
// Pending operations wait on the byte stack (TPile) as operation codes; the
// code 1 is the marker that bounds a sub-expression, below which no chain ever
// reaches. A chain emits an operation as soon as no operator of higher or
// equal precedence can still bind its right operand, so equal precedences
// group from the left.
//
// Single: with the forced-parentheses option on, a parser called with Single
// true reads its operand without the chain after it, so that an expression
// level holds at most one binary operator.
#include "compiler/parse/ParseStage.h"
#include <cstdint>

struct TCompileState;

enum class TValueType : uint8_t { Bit, Byte, Integer, Long, Real, String };

void BitExpression(TCompileState& s, bool single = false);
void ByteExpression(TCompileState& s, bool single = false);
void IntegerExpression(TCompileState& s, bool single = false);
void LongExpression(TCompileState& s, bool single = false);
void RealExpression(TCompileState& s, bool single = false);
// allowNumeric: a numeric expression is accepted and turned into its text.
void StringExpression(TCompileState& s, bool allowNumeric, bool single = false);
// The parser of a type.
void Expression(TCompileState& s, TValueType type, bool single = false);

// bit selection = "." bit number: bit n of the byte, integer or long value on
// the stack, bit 1 the least significant, as 0 or 1. The current token is the
// one after the point. The bit number is compiled between markers, so the
// operations pending around the operand wait until it is done.
void BitSelection(TCompileState& s, bool isLong);
// byte or bit selection = ( L | H | bit number ): the low or high byte, or one
// bit, of the integer on the stack. The current token is the one after the point.
void ByteOrBitSelection(TCompileState& s);

// The operator chains: one per type for the operators that keep the type, and
// one per non-bit type for the comparisons that make a bit of a value.
enum class TChain : uint8_t {
    Bit,
    BitFromByte,
    Byte,
    BitFromInteger,
    Integer,
    BitFromLong,
    Long,
    BitFromReal,
    Real,
    BitFromString,
    String,
};
void OperatorChain(TCompileState& s, TChain chain);
// The chain of the operators that keep a type.
TChain ChainOf(TValueType type);
// The chain of the comparisons of a non-bit type inside a bit expression.
TChain ComparisonChainOf(TValueType type);

// The precedence of an operation code on the byte stack: 0 for the empty
// stack and the marker, 4 for the negations, 3 for the multiplicative
// operations, 2 for the additive ones, 1 for the comparisons.
int OperationPrecedence(uint8_t code);
// Pops and generates every pending operation down to the nearest marker.
void UnwindPending(TCompileState& s);
