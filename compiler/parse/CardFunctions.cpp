#include "compiler/parse/CardFunctions.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/ChannelStatements.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Expect.h"
#include "compiler/gen/OperationCodes.h"
#include "compiler/parse/FunctionFrame.h"
#include "compiler/parse/TaskStatements.h"

namespace {

constexpr uint16_t kTaskContextSize = 11;
constexpr uint16_t kErrorByteBelowKey = 10;

// How a card read turns the runtime's answer into its value.
enum class TCardAnswer : uint8_t { InputBit, InputByte, InputWord, InputLong, OutputBit, OutputByte };

struct TCardRead {
    uint16_t Code;
    uint8_t Kind;   // the card symbol's kind
    TCardAnswer Answer;
    TValueType Result;
    const char* Trace;
};
constexpr TCardRead kCardReads[] = {
    {148, tkInput, TCardAnswer::InputBit, TValueType::Bit, "Inp"},   // INP
    {149, tkInputs8, TCardAnswer::InputByte, TValueType::Byte, "Inpb_P"},   // INPB
    {153, tkInputs16, TCardAnswer::InputWord, TValueType::Integer, "Inpw_P"},   // INPW
    {154, tkInputs16, TCardAnswer::InputLong, TValueType::Long, "Inpx"},   // INPX
    {214, tkOutput, TCardAnswer::OutputBit, TValueType::Bit, "Out"},   // OUT
    {215, tkOutputs8, TCardAnswer::OutputByte, TValueType::Byte, "Outb"},   // OUTB
};

// "(" symbol of one of the kinds ")" around no expression (so no marker):
// the symbol's token is current on return.
void symbolInBrackets(TCompileState& s, const TKindSet& kinds)
{
    s.NextToken();
    ExpectToken(s, {tkLeftBracket}, QString());
    s.NextToken();
    ExpectToken(s, kinds, QString());
}

void closeBracket(TCompileState& s)
{
    s.NextToken();
    ExpectToken(s, {tkRightBracket}, QString());
    s.NextToken();
}

struct TKeyRead {
    uint16_t Code;
    const char* Trace;
};
constexpr TKeyRead kKeyReads[] = {
    {147, "Inkey"},   // INKEY
    {251, "Readkey"},   // READKEY
    {158, "Key"},   // KEY
    {109, "Err"},   // ERR
};

}   // namespace

uint16_t TaskKeyByteAddress(const TCompileState& s)
{
    const int n = s.TaskNumber - (s.EventSeen ? 1 : 0);
    return uint16_t(s.LowestGlobal - kTaskContextSize * n);
}

// The input functions take their bits from the 32 inputs "GetETOR" answers
// for the card, the output functions from the 16 outputs "GetSTOR" answers.
TValueType CompileCardRead(TCompileState& s, TValueType)
{
    const TCardRead& f = RowOf<TCardRead>(kCardReads, s.Token().Code);
    TFunctionTrace trace(s, f.Trace);
    symbolInBrackets(s, {f.Kind});
    const TToken& card = s.Token();
    TCodeGenerator& g = s.Gen;
    g.GeneAsmPushWord(card.Address);
    const bool input = f.Answer < TCardAnswer::OutputBit;
    CallRuntime(s, input ? TRuntimeRef(sysfn::GetETOR) : TRuntimeRef(sysfn::GetSTOR));
    switch (f.Answer) {
    case TCardAnswer::InputBit:
        g.GeneAsmPushDXAX();
        g.GeneAsmPushWord(card.Number);
        g.GeneAsmLongToBit();
        break;
    case TCardAnswer::InputByte:
        g.GeneAsmPushDXAX();
        g.GeneAsmLongToByteNumber(uint8_t(card.Number));
        break;
    case TCardAnswer::InputWord: g.GeneAsmPushAX(); break;
    case TCardAnswer::InputLong: g.GeneAsmPushDXAX(); break;
    case TCardAnswer::OutputBit:
        g.GeneAsmPushAX();
        g.GeneAsmPushWord(card.Number);
        g.GeneAsmIntegerToByte();
        break;
    case TCardAnswer::OutputByte:
        g.GeneAsmPushAX();
        g.GeneAsmIntegerToByteNumber(uint8_t(card.Number));
        break;
    }
    closeBracket(s);
    return f.Result;
}

TValueType CompileAxisPosition(TCompileState& s, TValueType)
{
    const bool sensor = s.Token().Code == 238;
    TFunctionTrace trace(s, sensor ? "Pos_S" : "Pos");
    if (sensor)
        symbolInBrackets(s, {tkKXA, tkKXB, tkKXK, tkKXL, tkKXM, tkKXP, tkKXQ});
    else
        symbolInBrackets(s, {tkKXB, tkKXL, tkKXM, tkKXQ});
    throw EContext(sensor ? QStringLiteral("Can't use Pos_S : no runtime function reads the axis position")
                          : QStringLiteral("Can't use Pos : no runtime function reads the axis position"));
}

// Without a channel, the terminal's channel 1.
TValueType CompileChannelCount(TCompileState& s, TValueType)
{
    const bool in = s.Token().Code == 59;
    TTraceScope trace(
        s, in ? "Car in expression :" : "Car out expression :", in ? "Car in expression" : "End Of Car out expression");
    s.NextToken();
    uint8_t channel = 1;
    if (s.Token().Kind == tkLeftBracket) {
        s.NextToken();
        channel = ChannelNumber(s);
        closeBracket(s);
    }
    PushChannelByte(s, channel);
    CallRuntime(s, in ? TRuntimeRef(sysfn::InCount) : TRuntimeRef(sysfn::OutCount));
    s.Gen.GeneAsmPushAX();
    return TValueType::Integer;
}

TValueType CompileOutEmpty(TCompileState& s, TValueType)
{
    TTraceScope trace(s, "OutEmpty expression :", "End of Out Empty expression");
    s.NextToken();
    ExpectToken(s, {tkLeftBracket}, QString());
    s.NextToken();
    PushChannelByte(s, ChannelNumber(s));
    CallRuntime(s, sysfn::ComOutEmpty);
    s.Gen.GeneAsmPushAX();
    closeBracket(s);
    return TValueType::Bit;
}

TValueType CompileSeekFunction(TCompileState& s, TValueType)
{
    TTraceScope trace(s, "Seek expression :", "Seek expression");
    s.NextToken();
    ExpectToken(s, {tkLeftBracket}, QString());
    s.NextToken();
    const uint8_t channel = ChannelNumber(s);
    closeBracket(s);
    PushChannelByte(s, channel);
    CallRuntime(s, userfn::GetSeek);
    s.Gen.GeneAsmPushDXAX();
    return TValueType::Long;
}

// The channel's byte, the type code 0 (characters) and the count, the
// address of the first character and of the length byte: "ReadComOk" removes
// the four and reads the channel from the word beneath, which is removed
// after the call, as INPUT does. The count ends the line; the line's end is
// left to the statement dispatcher, which calls the scheduler and writes the
// next line's marker once the statement holding INPUT$ is complete.
TValueType CompileInputString(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Input");
    const uint16_t r = s.Heap.Alloc(TCodeGenerator::kKindString);
    s.NextToken();
    PushChannelByte(s, ChannelNumber(s));
    s.NextToken();
    ExpectComma(s);
    s.Gen.GeneAsmPushWord(0);
    s.Pile.Push(OperationByte(opcode::Marker));
    IntegerExpression(s);
    s.Pile.Pop();
    s.Gen.GeneAsmPushLocalAdress(uint16_t(r + 1));
    s.Gen.GeneAsmPushLocalAdress(r);
    CallRuntime(s, sysfn::ReadComOk);
    s.Gen.GeneAsmPopWord();
    s.Gen.GeneAsmPushLocalAdress(r);
    ExpectToken(s, {tkEndOfLine}, QString());
    return TValueType::String;
}

// INKEY and READKEY keep the low byte of the runtime's answer; KEY and ERR
// read the task's own key and error bytes.
TValueType CompileKeyRead(TCompileState& s, TValueType)
{
    const TKeyRead& f = RowOf<TKeyRead>(kKeyReads, s.Token().Code);
    TFunctionTrace trace(s, f.Trace);
    s.NextToken();
    TCodeGenerator& g = s.Gen;
    switch (f.Code) {
    case 147:
        PushChannelByte(s, 1);
        CallRuntime(s, userfn::Inkey);
        g.GeneAsmPushAX();
        g.GeneAsmIntegerToByteNumber(0);
        break;
    case 251:
        CallRuntime(s, userfn::Readkey);
        g.GeneAsmPushAX();
        g.GeneAsmIntegerToByteNumber(0);
        break;
    case 158: g.GeneAsmPushLocalByte(TaskKeyByteAddress(s)); break;
    default: g.GeneAsmPushLocalByte(uint16_t(TaskKeyByteAddress(s) - kErrorByteBelowKey)); break;
    }
    return TValueType::Byte;
}

// The terminal's channel, the result temporary and the task's key byte, then
// "(" and the line, column and width of the entry field; the temporary's
// address is returned.
uint16_t editField(TCompileState& s, uint8_t kind)
{
    PushChannelByte(s, 1);
    const uint16_t r = s.Heap.Alloc(kind);
    s.Gen.GeneAsmPushLocalAdress(r);
    s.Gen.GeneAsmPushLocalAdress(TaskKeyByteAddress(s));
    s.NextToken();
    ExpectLeftBracket(s);
    ByteExpression(s);
    ExpectComma(s);
    ByteExpression(s);
    ExpectComma(s);
    ByteExpression(s);
    return r;
}

// After the field: sign allowed, point allowed and access-code entry (0 when
// not written).
TValueType CompileEdit(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Edit");
    const uint16_t r = editField(s, TCodeGenerator::kKindReal);
    ExpectComma(s);
    BitExpression(s);
    ExpectComma(s);
    BitExpression(s);
    if (s.Token().Kind == tkCommat) {
        s.NextToken();
        BitExpression(s);
    } else {
        s.Gen.GeneAsmPushWord(0);
    }
    ExpectRightBracket(s);
    CallRuntime(s, userfn::Edit);
    s.Gen.GeneAsmPushLocalAdress(r);
    return TValueType::Real;
}

TValueType CompileEditString(TCompileState& s, TValueType)
{
    if (s.Options.Vesk == TVesk::Vesk160)
        throw EContext("Can't use Edit$ on Vesk 160");
    TFunctionTrace trace(s, "EditD");
    const uint16_t r = editField(s, TCodeGenerator::kKindString);
    ExpectRightBracket(s);
    CallRuntime(s, userfn::EditDollar);
    s.Gen.GeneAsmPushLocalAdress(r);
    return TValueType::String;
}

TValueType CompileStatus(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Task status");
    const QString keyword = s.Token().Text;
    s.NextToken();
    ExpectToken(s, {tkLeftBracket}, QString());
    s.NextToken();
    PushTaskRecord(s, keyword);
    closeBracket(s);
    CallRuntime(s, userfn::Status);
    s.Gen.GeneAsmPushAX();
    return TValueType::Byte;
}
