#include "compiler/parse/Functions.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Expect.h"
#include "compiler/gen/OperationCodes.h"
#include "compiler/parse/CardFunctions.h"
#include "compiler/parse/CardStatements.h"
#include "compiler/parse/ExpressionFunctions.h"
#include "compiler/parse/StringFunctions.h"
#include "model/project/Keywords.h"
#include <array>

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

// The parsers that accept a function, by its result type: a numeric value is
// taken by every parser at least as wide (and by the bit parser, as the left
// operand of a comparison), a string by the string parser only.
constexpr uint8_t kBitOrByteResult = ParserBit(TValueType::Bit) | ParserBit(TValueType::Byte) |
    ParserBit(TValueType::Integer) | ParserBit(TValueType::Long) | ParserBit(TValueType::Real);
constexpr uint8_t kIntegerResult = ParserBit(TValueType::Bit) | ParserBit(TValueType::Integer) |
    ParserBit(TValueType::Long) | ParserBit(TValueType::Real);
constexpr uint8_t kLongResult = ParserBit(TValueType::Bit) | ParserBit(TValueType::Long) | ParserBit(TValueType::Real);
constexpr uint8_t kRealResult = ParserBit(TValueType::Bit) | ParserBit(TValueType::Real);
constexpr uint8_t kStringResult = ParserBit(TValueType::String);

const TExpressionFunction kFunctions[] = {
    {kNot, ParserBit(TValueType::Bit) | ParserBit(TValueType::Byte) | ParserBit(TValueType::Integer), compileNot},
    // Numeric, conversion and status functions.
    {1, kRealResult, CompileRealFunction},   // ABS
    {278, kRealResult, CompileRealFunction},   // SGN
    {284, kRealResult, CompileRealFunction},   // SQR
    {280, kRealResult, CompileRealFunction},   // SIN
    {77, kRealResult, CompileRealFunction},   // COS
    {312, kRealResult, CompileRealFunction},   // TAN
    {11, kRealResult, CompileRealFunction},   // ARCTAN
    {10, kRealResult, CompileRealFunction},   // ARCSIN
    {9, kRealResult, CompileRealFunction},   // ARCCOS
    {156, kRealResult, CompileRealFunction},   // INT
    {111, kRealResult, CompileRealFunction},   // EXP
    {177, kRealResult, CompileRealFunction},   // LOG
    {122, kRealResult, CompileRealFunction},   // FRAC
    {248, kBitOrByteResult, CompileRealConversion},   // REALTOBYTE
    {249, kIntegerResult, CompileRealConversion},   // REALTOINTEGER
    {250, kLongResult, CompileRealConversion},   // REALTOLONG
    {178, kIntegerResult, CompileLongToInteger},   // LONGTOINTEGER
    {23, kBitOrByteResult, CompileStatusFunction},   // FLASHOK
    {25, kBitOrByteResult, CompileStatusFunction},   // BATTOK
    {62, kBitOrByteResult, CompileStatusFunction},   // CHKOK
    {242, kBitOrByteResult, CompileStatusFunction},   // RAMOK
    {259, kBitOrByteResult, CompileStatusFunction},   // RESTART
    {339, kBitOrByteResult, CompileStatusFunction},   // WATCHDOG
    {217, kBitOrByteResult, CompileStatusFunction},   // OUTFAULT
    {130, kIntegerResult, CompileStatusFunction},   // GETEVENT
    {319, kLongResult, CompileStatusFunction},   // TIME
    {321, kRealResult, CompileTimer},   // TIMER
    {222, kIntegerResult, CompilePile},   // PILE
    {247, kIntegerResult, CompileReadIntegerFlash},   // READINTEGERFLASH
    {81, kIntegerResult, CompileCounter},   // COUNTER_S
    {42, kIntegerResult, CompileCamboxVar},   // CAMBOXVAR
    // String functions.
    {63, kStringResult, CompileFillString},   // CHR$
    {283, kStringResult, CompileFillString},   // SPACE$
    {305, kStringResult, CompileFillString},   // STRING$
    {163, kStringResult, CompileCutString},   // LEFT$
    {260, kStringResult, CompileCutString},   // RIGHT$
    {182, kStringResult, CompileCutString},   // MID$
    {180, kStringResult, CompileTransformString},   // LTRIM$
    {261, kStringResult, CompileTransformString},   // RTRIM$
    {327, kStringResult, CompileTransformString},   // UCASE$
    {161, kStringResult, CompileTransformString},   // LCASE$
    {306, kStringResult, CompileStr},   // STR$
    {121, kStringResult, CompileFormat},   // FORMAT$
    {89, kStringResult, CompileClockText},   // DATE$
    {320, kStringResult, CompileClockText},   // TIME$
    {183, kStringResult, CompilePack},   // MKI$
    {184, kStringResult, CompilePack},   // MKIR$
    {185, kStringResult, CompilePack},   // MKL$
    {186, kStringResult, CompilePack},   // MKLR$
    {330, kRealResult, CompileVal},   // VAL
    {155, kBitOrByteResult, CompileInstr},   // INSTR
    {164, kBitOrByteResult, CompileLen},   // LEN
    {13, kBitOrByteResult, CompileAsc},   // ASC
    {82, kIntegerResult, CompileCrc},   // CRC
    {84, kIntegerResult, CompileUnpack},   // CVI
    {85, kIntegerResult, CompileUnpack},   // CVIR
    {86, kLongResult, CompileUnpack},   // CVL
    {87, kLongResult, CompileUnpack},   // CVLR
    // Card, channel, terminal and task functions.
    {148, kBitOrByteResult, CompileCardRead},   // INP
    {149, kBitOrByteResult, CompileCardRead},   // INPB
    {153, kIntegerResult, CompileCardRead},   // INPW
    {154, kLongResult, CompileCardRead},   // INPX
    {214, kBitOrByteResult, CompileCardRead},   // OUT
    {215, kBitOrByteResult, CompileCardRead},   // OUTB
    {236, kRealResult, CompileAxisPosition},   // POS
    {238, kRealResult, CompileAxisPosition},   // POS_S
    {59, kIntegerResult, CompileChannelCount},   // CARIN
    {60, kIntegerResult, CompileChannelCount},   // CAROUT
    {216, kBitOrByteResult, CompileOutEmpty},   // OUTEMPTY
    {267, ParserBit(TValueType::Long) | ParserBit(TValueType::Real), CompileSeekFunction},   // SEEK
    {152, kStringResult, CompileInputString},   // INPUT$
    {147, kBitOrByteResult, CompileKeyRead},   // INKEY
    {251, kBitOrByteResult, CompileKeyRead},   // READKEY
    {158, kBitOrByteResult, CompileKeyRead},   // KEY
    {109, kBitOrByteResult, CompileKeyRead},   // ERR
    {99, kRealResult, CompileEdit},   // EDIT
    {100, kStringResult, CompileEditString},   // EDIT$
    {296, kBitOrByteResult, CompileStatus},   // STATUS
    // The PLC images. PLCOUT, PLCOUTB and PLCOUTW keep the narrower sets of
    // parsers they have always had.
    {225, kBitOrByteResult, CompilePlcInpFunction},   // PLCINP
    {230, kBitOrByteResult, CompilePlcInpFunction},   // PLCINPPE
    {229, kBitOrByteResult, CompilePlcInpFunction},   // PLCINPNE
    {226, kBitOrByteResult, CompilePlcInpFunction},   // PLCINPB
    {227, kIntegerResult, CompilePlcInpFunction},   // PLCINPW
    {228, kLongResult, CompilePlcInpFunction},   // PLCINPX
    {231, ParserBit(TValueType::Bit) | ParserBit(TValueType::Byte) | ParserBit(TValueType::Integer),
     CompilePlcOutFunction},   // PLCOUT
    {232, ParserBit(TValueType::Bit) | ParserBit(TValueType::Byte), CompilePlcOutFunction},   // PLCOUTB
    {233, ParserBit(TValueType::Bit) | ParserBit(TValueType::Long) | ParserBit(TValueType::Real),
     CompilePlcOutFunction},   // PLCOUTW
    // The CANopen card. SDOEVENT and SDOSUBINDEX are no real operands.
    {44, kBitOrByteResult, CompileCanFunction},   // CANERROR
    {45, kIntegerResult, CompileCanFunction},   // CANERRORCOUNTER
    {46, kBitOrByteResult, CompileCanFunction},   // CANEVENT
    {263, kBitOrByteResult & ~ParserBit(TValueType::Real), CompileCanFunction},   // SDOEVENT
    {264, kIntegerResult, CompileCanFunction},   // SDOINDEX
    {265, kBitOrByteResult & ~ParserBit(TValueType::Real), CompileCanFunction},   // SDOSUBINDEX
    {221, kBitOrByteResult, CompileCanFunction},   // PDOEVENT
    {53, kBitOrByteResult, CompileCanFunction},   // CANSETUP#
    {55, kIntegerResult, CompileCanFunction},   // CANSETUP%
    {54, kLongResult, CompileCanFunction},   // CANSETUP&
    {47, kBitOrByteResult, CompileCanFunction},   // CANLOCAL#
    {49, kIntegerResult, CompileCanFunction},   // CANLOCAL%
    {48, kLongResult, CompileCanFunction},   // CANLOCAL&
    {50, kBitOrByteResult, CompileCanFunction},   // CANREMOTE#
    {52, kIntegerResult, CompileCanFunction},   // CANREMOTE%
    {51, kLongResult, CompileCanFunction},   // CANREMOTE&
    {220, kStringResult, CompileCanFunction},   // PDO
    {43, kStringResult, CompileCanFunction},   // CAN
    // The minimum position of a servo axis, read in real expressions only.
    {237, ParserBit(TValueType::Real), CompilePosminPFunction},   // POSMIN_P
};

}   // namespace

const TExpressionFunction* FindExpressionFunction(uint16_t code, TValueType parser)
{
    // The table's first row of each code and parser, found once: every
    // operand of every expression asks.
    constexpr int kParsers = int(TValueType::String) + 1;
    using TIndex = std::array<std::array<const TExpressionFunction*, kParsers>, kKeywordCount + 1>;
    static const TIndex index = [] {
        TIndex t{};
        for (const TExpressionFunction& f : kFunctions)
            for (int p = 0; p < kParsers; ++p)
                if (f.Code <= kKeywordCount && (f.Parsers & ParserBit(TValueType(p))) && !t[f.Code][size_t(p)])
                    t[f.Code][size_t(p)] = &f;
        return t;
    }();
    if (code > kKeywordCount || int(parser) >= kParsers)
        return nullptr;
    return index[code][size_t(parser)];
}
