#include "compiler/parse/Functions.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Expect.h"
#include "compiler/gen/OperationCodes.h"

namespace {

// not = NOT operand, negating the operand expression as the chain's
// precedence delimits it: the negation waits on the byte stack and is
// generated when the chain of the operand's type unwinds it.
TValueType compileNot(TCompileState& s, TValueType parser)
{
    static const char* const kTrace[] = {"Not bit", "Not byte", "Not integer"};
    static const TOperation kCode[] = {opcode::BitNot, opcode::ByteNot, opcode::IntegerNot};
    const int i = int(parser);
    TTraceScope trace(s, QString(kTrace[i]) + " :", QStringLiteral("End of ") + kTrace[i]);
    s.NextToken();
    s.Pile.Push(OperationByte(kCode[i]));
    Expression(s, parser);
    return parser;
}

constexpr uint16_t kNot = 208;

const TExpressionFunction kFunctions[] = {
    {kNot, ParserBit(TValueType::Bit) | ParserBit(TValueType::Byte) | ParserBit(TValueType::Integer), compileNot},
};

}   // namespace

const TExpressionFunction* FindExpressionFunction(uint16_t code, TValueType parser)
{
    for (const TExpressionFunction& f : kFunctions)
        if (f.Code == code && (f.Parsers & ParserBit(parser)))
            return &f;
    return nullptr;
}
