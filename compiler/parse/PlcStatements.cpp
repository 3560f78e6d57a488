#include "compiler/parse/CardStatements.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/FunctionFrame.h"

namespace {

constexpr uint16_t kPlcInpPe = 230, kPlcInpNe = 229, kPlcInpb = 226, kPlcInpw = 227, kPlcInpx = 228;
constexpr uint16_t kPlcOutb = 232, kPlcOutw = 233;

// A global variable of `kind` that is not saved, by its far address.
void pushUnsavedVariable(TCompileState& s, uint8_t kind)
{
    ExpectToken(s, {kind}, QString());
    if (s.Token().Saved)
        throw ESyntaxic("Not saved variable expected");
    s.Gen.GeneAsmPushLocalAdress(s.Token().Address);
    s.NextToken();
}

// bit place = input symbol | byte expression "," ...: the symbol's card
// number, or the first byte expression. Returns the symbol's bit number, or
// -1 when the place is the two expressions (the second read later, after the
// card's image is fetched).
int pushBitCard(TCompileState& s, uint8_t symbolKind)
{
    if (s.Token().Kind == symbolKind) {
        s.Gen.GeneAsmPushWord(s.Token().Address);
        const int bit = s.Token().Number;
        s.NextToken();
        return bit;
    }
    ByteExpression(s);
    return -1;
}

void pushBitNumber(TCompileState& s, int bit)
{
    if (bit >= 0) {
        s.Gen.GeneAsmPushWord(uint16_t(bit));
    } else {
        ExpectComma(s);
        ByteExpression(s);
    }
}

// bloc = bloc symbol of one of `kinds`, after "(": its card number pushed;
// returns its index on the card.
uint16_t pushBloc(TCompileState& s, uint8_t kind)
{
    ExpectToken(s, {kind}, QString());
    s.Gen.GeneAsmPushWord(s.Token().Address);
    const uint16_t number = s.Token().Number;
    s.NextToken();
    return number;
}

void expectAssignment(TCompileState& s)
{
    ExpectToken(s, {tkEqual}, QString());
    s.NextToken();
}

}   // namespace

// plc init = PLCINIT "(" long variable "," long variable "," integer
//            variable "," integer variable ")", global and not saved
void CompilePlcInit(TCompileState& s)
{
    TTraceScope trace(s, "PlcInitInstruction:", "End of PlcInitInstruction");
    s.NextToken();
    ExpectLeftBracket(s);
    const uint8_t kinds[] = {tkGlobalLongVariable, tkGlobalLongVariable, tkGlobalIntegerVariable,
                             tkGlobalIntegerVariable};
    for (size_t i = 0; i < std::size(kinds); ++i) {
        if (i > 0)
            ExpectComma(s);
        pushUnsavedVariable(s, kinds[i]);
    }
    ExpectRightBracket(s);
    CallRuntime(s, userfn::PlcInit);
}

// plc read = PLCREADINPUTS
void CompilePlcReadInputs(TCompileState& s)
{
    TTraceScope trace(s, "PlcReadInputs :", "End of PlcReadInputs");
    s.NextToken();
    CallRuntime(s, userfn::PlcReadInputs);
}

// plc write = PLCWRITEOUTPUTS
void CompilePlcWriteOutputs(TCompileState& s)
{
    TTraceScope trace(s, "PlcWriteOutputs :", "End of PlcWriteOutputs");
    s.NextToken();
    CallRuntime(s, userfn::PlcWriteOutputs);
}

// plc out = PLCOUT "(" ( output | byte expression "," byte expression ) ")"
//           "=" bit expression: the bit and its mask, shifted to its place
void CompilePlcOut(TCompileState& s)
{
    TTraceScope trace(s, "PlcOut :", "End of PlcOut");
    s.NextToken();
    ExpectLeftBracket(s);
    pushBitNumber(s, pushBitCard(s, tkOutput));
    ExpectRightBracket(s);
    expectAssignment(s);
    BitExpression(s);
    s.Gen.GeneAsmPushMask();
    CallRuntime(s, userfn::PlcSetOut);
}

// plc out bloc = PLCOUTB "(" 8 outputs bloc ")" "=" byte expression: the
// byte in the low or high half of the card's image
void CompilePlcOutb(TCompileState& s)
{
    TTraceScope trace(s, "PlcOutb :", "End of PlcOutb");
    s.NextToken();
    ExpectLeftBracket(s);
    const uint16_t bloc = pushBloc(s, tkOutputs8);
    ExpectRightBracket(s);
    expectAssignment(s);
    ByteExpression(s);
    if (bloc == 0) {
        s.Gen.GeneAsmByteNumberToInteger(0);
        s.Gen.GeneAsmPushWord(0x00FF);
    } else {
        s.Gen.GeneAsmPushWord(8);
        s.Gen.GeneAsmIntegerLeftShift();
        s.Gen.GeneAsmPushWord(0xFF00);
    }
    CallRuntime(s, userfn::PlcSetOut);
}

// plc out word = PLCOUTW "(" 16 outputs bloc ")" "=" integer expression
void CompilePlcOutw(TCompileState& s)
{
    TTraceScope trace(s, "PlcOutw :", "End of PlcOutw");
    s.NextToken();
    ExpectLeftBracket(s);
    pushBloc(s, tkOutputs16);
    ExpectRightBracket(s);
    expectAssignment(s);
    IntegerExpression(s);
    s.Gen.GeneAsmPushWord(0xFFFF);
    CallRuntime(s, userfn::PlcSetOut);
}

// plc input = ( PLCINP | PLCINPPE | PLCINPNE ) "(" ( input | byte
//             expression "," byte expression ) ")"
//           | PLCINPB "(" 8 inputs bloc ")"
//           | ( PLCINPW | PLCINPX ) "(" 16 inputs bloc ")"
// The card's 32-bit input image, and of it one bit, one byte, the low word
// or the whole.
TValueType CompilePlcInpFunction(TCompileState& s, TValueType)
{
    const uint16_t code = s.Token().Code;
    const char* label = code == kPlcInpPe ? "PlcInpPe"
        : code == kPlcInpNe               ? "PlcInpNe"
        : code == kPlcInpb                ? "PlcInpb"
        : code == kPlcInpw                ? "PlcInpw"
        : code == kPlcInpx                ? "PlcInpx"
                                          : "PlcInp";
    TFunctionTrace trace(s, label);
    s.NextToken();
    ExpectLeftBracket(s);
    TValueType result = TValueType::Bit;
    if (code == kPlcInpb) {
        const uint16_t bloc = pushBloc(s, tkInputs8);
        CallRuntime(s, userfn::PlcGetInp);
        s.Gen.GeneAsmPushDXAX();
        s.Gen.GeneAsmLongToByteNumber(uint8_t(bloc));
        result = TValueType::Byte;
    } else if (code == kPlcInpw || code == kPlcInpx) {
        pushBloc(s, tkInputs16);
        CallRuntime(s, userfn::PlcGetInp);
        if (code == kPlcInpw) {
            s.Gen.GeneAsmPushAX();
            result = TValueType::Integer;
        } else {
            s.Gen.GeneAsmPushDXAX();
            result = TValueType::Long;
        }
    } else {
        const int bit = pushBitCard(s, tkInput);
        CallRuntime(s, code == kPlcInpPe ? userfn::PlcGetInpPe
                         : code == kPlcInpNe ? userfn::PlcGetInpNe
                                             : userfn::PlcGetInp);
        s.Gen.GeneAsmPushDXAX();
        pushBitNumber(s, bit);
        s.Gen.GeneAsmLongToBit();
    }
    ExpectRightBracket(s);
    return result;
}

// plc output read = PLCOUT "(" ( output | byte expression "," byte
//                   expression ) ")" | PLCOUTB "(" 8 outputs bloc ")"
//                 | PLCOUTW "(" 16 outputs bloc ")"
// The card's 16-bit output image, and of it one bit, one byte or the whole.
TValueType CompilePlcOutFunction(TCompileState& s, TValueType)
{
    const uint16_t code = s.Token().Code;
    TFunctionTrace trace(s, code == kPlcOutb ? "PlcOutb" : code == kPlcOutw ? "PlcOutw" : "PlcOut");
    s.NextToken();
    ExpectLeftBracket(s);
    TValueType result = TValueType::Bit;
    if (code == kPlcOutb) {
        const uint16_t bloc = pushBloc(s, tkOutputs8);
        CallRuntime(s, userfn::PlcGetOut);
        s.Gen.GeneAsmPushAX();
        s.Gen.GeneAsmIntegerToByteNumber(uint8_t(bloc));
        result = TValueType::Byte;
    } else if (code == kPlcOutw) {
        pushBloc(s, tkOutputs16);
        CallRuntime(s, userfn::PlcGetOut);
        s.Gen.GeneAsmPushAX();
        result = TValueType::Integer;
    } else {
        const int bit = pushBitCard(s, tkOutput);
        CallRuntime(s, userfn::PlcGetOut);
        s.Gen.GeneAsmPushAX();
        pushBitNumber(s, bit);
        s.Gen.GeneAsmIntegerToByte();
    }
    ExpectRightBracket(s);
    return result;
}
