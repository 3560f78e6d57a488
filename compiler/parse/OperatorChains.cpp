// The operator chains. A chain looks at the current token once: on one of its
// operators it emits the pending operations that bind at least as tightly,
// pushes the operator's code and reads the right operand (whose own chain
// carries on); on anything else it ends. Either way it finally emits every
// pending operation down to the nearest marker.
#include "compiler/base/CompileErrors.h"
#include "compiler/gen/OperationCodes.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Expect.h"
#include "compiler/parse/Expressions.h"

namespace {

// The operators of the language, whatever the type they apply to.
enum class TOperator : uint8_t {
    None,
    Multiply,
    Divide,
    Div,
    Mod,
    And,
    LeftShift,
    RightShift,
    Plus,
    Minus,
    Or,
    Xor,
    Power,
    Equal,
    Different,
    Lower,
    Greater,
    LowerEqual,
    GreaterEqual,
    Point,
};

// Keyword codes of the operators that are words.
constexpr uint16_t kAnd = 8, kDiv = 97, kMod = 187, kOr = 211, kXor = 341;

TOperator operatorOf(const TToken& t)
{
    switch (t.Kind) {
    case tkPlus: return TOperator::Plus;
    case tkMinus: return TOperator::Minus;
    case tkMultiply: return TOperator::Multiply;
    case tkDivide: return TOperator::Divide;
    case tkPoint: return TOperator::Point;
    case tkPower: return TOperator::Power;
    case tkGreater: return TOperator::Greater;
    case tkRightShift: return TOperator::RightShift;
    case tkGreaterOrEqual: return TOperator::GreaterEqual;
    case tkLower: return TOperator::Lower;
    case tkLeftShift: return TOperator::LeftShift;
    case tkDifferent: return TOperator::Different;
    case tkLowerOrEqual: return TOperator::LowerEqual;
    case tkEqual: return TOperator::Equal;
    case tkKeyWord:
        switch (t.Code) {
        case kAnd: return TOperator::And;
        case kDiv: return TOperator::Div;
        case kMod: return TOperator::Mod;
        case kOr: return TOperator::Or;
        case kXor: return TOperator::Xor;
        default: return TOperator::None;
        }
    default: return TOperator::None;
    }
}

struct TOperatorCode {
    TOperator Operator;
    TOperation Code;
};

struct TChainRow {
    const char* Entry;
    const char* Exit;
    TValueType Right;   // the type of the right operands
    bool Comparison;   // a BitFrom chain: a comparison or a bit selection must follow
    std::initializer_list<TOperatorCode> Operators;
};

using O = TOperator;
using namespace opcode;

const TChainRow kChains[] = {
    {"Bit Operation :",
     "End of Bit Operation",
     TValueType::Bit,
     false,
     {{O::And, BitAnd}, {O::Or, BitOr}, {O::Xor, BitExclusiveOr}, {O::Equal, BitEqual}, {O::Different, BitDifferent}}},
    {"Bit from byte Operation :",
     "End of Bit from Byte Operation",
     TValueType::Byte,
     true,
     {{O::Equal, ByteEqual},
      {O::Different, ByteDifferent},
      {O::Lower, ByteLower},
      {O::Greater, ByteGreater},
      {O::LowerEqual, ByteLowerEqual},
      {O::GreaterEqual, ByteGreaterEqual}}},
    {"Byte Operation :",
     "End of Byte Operation",
     TValueType::Byte,
     false,
     {{O::Multiply, ByteMultiply},
      {O::Divide, ByteDivide},
      {O::Div, ByteDivide},
      {O::Mod, ByteModulus},
      {O::And, ByteAnd},
      {O::LeftShift, ByteLeftShift},
      {O::RightShift, ByteRightShift},
      {O::Plus, BytePlus},
      {O::Minus, ByteMinus},
      {O::Or, ByteOr},
      {O::Xor, ByteExclusiveOr}}},
    {"Bit from Integer Operation :",
     "End of Bit from Integer Operation",
     TValueType::Integer,
     true,
     {{O::Equal, IntegerEqual},
      {O::Different, IntegerDifferent},
      {O::Lower, IntegerLower},
      {O::Greater, IntegerGreater},
      {O::LowerEqual, IntegerLowerEqual},
      {O::GreaterEqual, IntegerGreaterEqual}}},
    {"Integer Operation :",
     "End of Integer Operation",
     TValueType::Integer,
     false,
     {{O::Multiply, IntegerMultiply},
      {O::Divide, IntegerDivide},
      {O::Div, IntegerDivide},
      {O::Mod, IntegerModulus},
      {O::And, IntegerAnd},
      {O::LeftShift, IntegerLeftShift},
      {O::RightShift, IntegerRightShift},
      {O::Plus, IntegerPlus},
      {O::Minus, IntegerMinus},
      {O::Or, IntegerOr},
      {O::Xor, IntegerExclusiveOr}}},
    {"Bit from long Operation :",
     "End of Bit from Long Operation",
     TValueType::Long,
     true,
     {{O::Equal, LongEqual},
      {O::Different, LongDifferent},
      {O::Lower, LongLower},
      {O::Greater, LongGreater},
      {O::LowerEqual, LongLowerEqual},
      {O::GreaterEqual, LongGreaterEqual}}},
    {"Long Operation :",
     "End of Long Operation",
     TValueType::Long,
     false,
     {{O::Multiply, LongMultiply},
      {O::Divide, LongDivide},
      {O::Div, LongDivide},
      {O::Mod, LongModulus},
      {O::Plus, LongPlus},
      {O::Minus, LongMinus}}},
    {"Bit from Real Operation :",
     "End of Bit from Real Operation",
     TValueType::Real,
     true,
     {{O::Equal, RealEqual},
      {O::Different, RealDifference},
      {O::Lower, RealLower},
      {O::Greater, RealGreater},
      {O::LowerEqual, RealLowerEqual},
      {O::GreaterEqual, RealGreaterEqual}}},
    {"Real Operation :",
     "End of Real Operation",
     TValueType::Real,
     false,
     {{O::Power, RealPower},
      {O::Multiply, RealMultiply},
      {O::Divide, RealDivide},
      {O::Plus, RealPlus},
      {O::Minus, RealMinus}}},
    {"Bit from String Operation :",
     "End of Bit from String Operation",
     TValueType::String,
     true,
     {{O::Equal, StringEqual},
      {O::Different, StringDifference},
      {O::Lower, StringLower},
      {O::Greater, StringGreater},
      {O::LowerEqual, StringLowerEqual},
      {O::GreaterEqual, StringGreaterEqual}}},
    {"String Operation :", "End of String Operation", TValueType::String, false, {{O::Plus, StringPlus}}},
};

TOperation codeOf(const TChainRow& row, TOperator op)
{
    for (const TOperatorCode& c : row.Operators)
        if (c.Operator == op)
            return c.Code;
    return TOperation::None;
}

// A value of another type where a truth value is read is taken only with a
// comparison after it (or, for a whole number, a bit selection); the operand
// before a comparison stands alone, so an operator of its own type cannot
// follow it there.
[[noreturn]] void refuseUncompared(TCompileState& s, TOperator op, TValueType type)
{
    static const char* const kTypes[] = {"bit", "byte", "integer", "long", "real", "string"};
    const QString value = QLatin1String(kTypes[int(type)]) + " value";
    if (op != TOperator::None) {
        throw ESyntaxic(WrittenToken(s, s.Token()) + " cannot follow a " + value +
                        " where a truth value is read; compare the value first, and write a calculation only on the "
                        "right side of a comparison.");
    }
    const QString article = type == TValueType::Integer ? "An " : "A ";
    const QString bits =
        type <= TValueType::Long ? ", or select one of its bits with a point and the bit's number" : "";
    throw ESyntaxic(article + value + " gives no truth value here; compare it with another value" + bits + ".");
}

// Emits the pending operations that bind at least as tightly as `code`.
void reduce(TCompileState& s, uint8_t code)
{
    while (OperationPrecedence(s.Pile.Top()) >= OperationPrecedence(code))
        s.Gen.GenerateOperation(OperationFromByte(s.Pile.Pop()));
}

}   // namespace

int OperationPrecedence(uint8_t code)
{
    if (code <= 1 || code > kLastOperation)
        return 0;
    if (code <= 6)
        return 4;
    if (code <= 25)
        return 3;
    if (code <= 40)
        return 2;
    return 1;
}

void UnwindPending(TCompileState& s)
{
    while (s.Pile.Top() != 0 && s.Pile.Top() != OperationByte(opcode::Marker))
        s.Gen.GenerateOperation(OperationFromByte(s.Pile.Pop()));
}

TChain ChainOf(TValueType type)
{
    static const TChain kOwn[] = {TChain::Bit,  TChain::Byte, TChain::Integer,
                                  TChain::Long, TChain::Real, TChain::String};
    return kOwn[int(type)];
}

TChain ComparisonChainOf(TValueType type)
{
    static const TChain kCompare[] = {TChain::Bit,         TChain::BitFromByte, TChain::BitFromInteger,
                                      TChain::BitFromLong, TChain::BitFromReal, TChain::BitFromString};
    return kCompare[int(type)];
}

// chain = [ operator right operand ]  (the right operand's own chain reads on)
void OperatorChain(TCompileState& s, TChain chain)
{
    const TChainRow& row = kChains[int(chain)];
    TTraceScope trace(s, row.Entry, row.Exit);
    const TOperator op = operatorOf(s.Token());
    const TOperation code = codeOf(row, op);
    if (code != TOperation::None) {
        reduce(s, OperationByte(code));
        s.Pile.Push(OperationByte(code));
        s.NextToken();
        if (s.Options.Parenthese) {
            Expression(s, row.Right, true);
        } else {
            Expression(s, row.Right, false);
            OperatorChain(s, ChainOf(row.Right));
        }
    } else if (op == TOperator::Point && row.Comparison && row.Right <= TValueType::Long) {
        // bit selection: bit n of the value, n counted from 1.
        s.NextToken();
        BitSelection(s, row.Right == TValueType::Long);
        if (!s.Options.Parenthese)
            OperatorChain(s, TChain::Bit);
    } else if (row.Comparison) {
        refuseUncompared(s, op, row.Right);
    }
    UnwindPending(s);
}
