#include "compiler/parse/StringFunctions.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/FunctionFrame.h"

namespace {

constexpr uint16_t kCapacity = 0xFF;   // the longest string a runtime function writes
constexpr uint16_t kChr = 63, kSpace = 283, kLeft = 163, kMid = 182, kDate = 89;

uint16_t stringTemporary(TCompileState& s) { return s.Heap.Alloc(TCodeGenerator::kKindString); }

// The first character of the string on the stack, as a word: the high byte
// of the word at the length byte.
void firstCharacter(TCompileState& s)
{
    s.Gen.GeneAsmPushWordFromAdress(0);
    s.Gen.GeneAsmIntegerToByteNumber(1);
}

void stringArgument(TCompileState& s) { StringExpression(s, false); }

// The common shape of a function of one string argument: keyword, "(", the
// string, what `body` emits, ")".
template <typename Body>
void oneString(TCompileState& s, Body&& body)
{
    s.NextToken();
    ExpectLeftBracket(s);
    StringExpression(s, false);
    body();
    ExpectRightBracket(s);
}

struct TTransform {
    uint16_t Code;
    TSystemFunction Function;
    const char* Trace;
};
constexpr TTransform kTransforms[] = {
    {180, sysfn::LeftTrim, "LTrim$"},
    {261, sysfn::RightTrim, "RTrim$"},
    {327, sysfn::UpCaseString, "UCase$"},
    {161, sysfn::LowCaseString, "LCase"},
};

struct TPack {
    uint16_t Code;
    bool Long;
    void (TCodeGenerator::*Store)(uint16_t, uint8_t);
    const char* Trace;
};
constexpr TPack kPacks[] = {
    {183, false, &TCodeGenerator::GeneAsmPushWordIntoString, "Mki$"},
    {184, false, &TCodeGenerator::GeneAsmPushWordReverseIntoString, "Mkir$"},
    {185, true, &TCodeGenerator::GeneAsmPushLongIntoString, "Mkl$"},
    {186, true, &TCodeGenerator::GeneAsmPushLongReverseIntoString, "Mklr$"},
};

struct TUnpack {
    uint16_t Code;
    TValueType Result;
    void (TCodeGenerator::*Read)(uint16_t);
    const char* Trace;
};
constexpr TUnpack kUnpacks[] = {
    {84, TValueType::Integer, &TCodeGenerator::GeneAsmPushWordFromAdress, "Cvi"},
    {85, TValueType::Integer, &TCodeGenerator::GeneAsmPushWordReverseFromAdress, "Cvir"},
    {86, TValueType::Long, &TCodeGenerator::GeneAsmPushLongFromAdress, "Cvl"},
    {87, TValueType::Long, &TCodeGenerator::GeneAsmPushLongReverseFromAdress, "Cvlr"},
};

}   // namespace

// The runtime receives the destination, the count, the capacity and the
// character.
TValueType CompileFillString(TCompileState& s, TValueType)
{
    const uint16_t code = s.Token().Code;
    TFunctionTrace trace(s, code == kChr ? "Chr$" : code == kSpace ? "Space$" : "String$");
    TCodeGenerator& g = s.Gen;
    const uint16_t result = stringTemporary(s);
    s.NextToken();
    ExpectLeftBracket(s);
    g.GeneAsmPushLocalAdress(result);
    if (code == kChr) {
        g.GeneAsmPushWord(1);
        g.GeneAsmPushWord(kCapacity);
        ByteExpression(s);
    } else {
        ByteExpression(s);
        g.GeneAsmPushWord(kCapacity);
        if (code == kSpace) {
            g.GeneAsmPushWord(0x20);
        } else {
            ExpectComma(s);
            StringExpression(s, false);
            firstCharacter(s);
        }
    }
    CallRuntime(s, sysfn::FillString);
    g.GeneAsmPushLocalAdress(result);
    ExpectRightBracket(s);
    return TValueType::String;
}

// The runtime receives the source, the destination, the position (MID$), the
// count and the capacity.
TValueType CompileCutString(TCompileState& s, TValueType)
{
    const uint16_t code = s.Token().Code;
    TFunctionTrace trace(s, code == kLeft ? "Left$" : code == kMid ? "Mid$" : "Right$");
    TCodeGenerator& g = s.Gen;
    const uint16_t result = stringTemporary(s);
    s.NextToken();
    ExpectLeftBracket(s);
    StringExpression(s, false);
    g.GeneAsmPushLocalAdress(result);
    ExpectComma(s);
    ByteExpression(s);
    if (code == kMid) {
        ExpectComma(s);
        ByteExpression(s);
    }
    // LEFT$ closes its bracket before the capacity; the code is the same.
    if (code == kLeft)
        ExpectRightBracket(s);
    g.GeneAsmPushWord(kCapacity);
    CallRuntime(s, code == kLeft ? sysfn::LeftString : code == kMid ? sysfn::MidString : sysfn::RightString);
    g.GeneAsmPushLocalAdress(result);
    if (code != kLeft)
        ExpectRightBracket(s);
    return TValueType::String;
}

TValueType CompileTransformString(TCompileState& s, TValueType)
{
    const TTransform& f = RowOf<TTransform>(kTransforms, s.Token().Code);
    TFunctionTrace trace(s, f.Trace);
    CallWritingTemporary(s, TCodeGenerator::kKindString, stringArgument, f.Function, TCapacity::Pushed);
    return TValueType::String;
}

TValueType CompileStr(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Str$");
    CallWritingTemporary(
        s, TCodeGenerator::kKindString, [](TCompileState& s) { RealExpression(s); }, sysfn::Real2Str);
    return TValueType::String;
}

// The runtime receives the value, the number of digits, the precision, the
// fill character, the sign flag, the left-alignment flag and the destination.
TValueType CompileFormat(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Format$");
    CallWritingTemporary(
        s, TCodeGenerator::kKindString,
        [](TCompileState& s) {
            RealExpression(s);
            ExpectComma(s);
            ByteExpression(s);
            ExpectComma(s);
            ByteExpression(s);
            ExpectComma(s);
            StringExpression(s, false);
            firstCharacter(s);
            ExpectComma(s);
            BitExpression(s);
            ExpectComma(s);
            BitExpression(s);
        },
        sysfn::RealFormat);
    return TValueType::String;
}

// The clock's date or time as a long, turned into text; no brackets.
TValueType CompileClockText(TCompileState& s, TValueType)
{
    const bool date = s.Token().Code == kDate;
    TFunctionTrace trace(s, date ? "Date$" : "Time$");
    const uint16_t result = stringTemporary(s);
    s.NextToken();
    CallRuntime(s, date ? sysfn::CurrentDate : sysfn::CurrentTime);
    s.Gen.GeneAsmPushDXAX();
    s.Gen.GeneAsmPushLocalAdress(result);
    CallRuntime(s, date ? sysfn::DateToStr : sysfn::TimeToStr);
    s.Gen.GeneAsmPushLocalAdress(result);
    return TValueType::String;
}

// The length byte is set before the value is compiled, so the result always
// has 2 or 4 characters.
TValueType CompilePack(TCompileState& s, TValueType)
{
    const TPack& f = RowOf<TPack>(kPacks, s.Token().Code);
    TFunctionTrace trace(s, f.Trace);
    const uint16_t result = stringTemporary(s);
    s.NextToken();
    ExpectLeftBracket(s);
    s.Gen.GeneAsmModifyCharFromString(result, 0, f.Long ? 4 : 2);
    f.Long ? LongExpression(s) : IntegerExpression(s);
    (s.Gen.*f.Store)(result, 1);
    s.Gen.GeneAsmPushLocalAdress(result);
    ExpectRightBracket(s);
    return TValueType::String;
}

TValueType CompileVal(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Val");
    CallWritingTemporary(s, TCodeGenerator::kKindReal, stringArgument, sysfn::Str2Real);
    return TValueType::Real;
}

TValueType CompileInstr(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Instr");
    s.NextToken();
    ExpectLeftBracket(s);
    StringExpression(s, false);
    ExpectComma(s);
    StringExpression(s, false);
    ExpectRightBracket(s);
    CallRuntime(s, sysfn::PosString);
    s.Gen.GeneAsmPushAX();
    return TValueType::Byte;
}

TValueType CompileLen(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Len");
    oneString(s, [&] {
        s.Gen.GeneAsmPushWordFromAdress(0);
        s.Gen.GeneAsmIntegerToByteNumber(0);
    });
    return TValueType::Byte;
}

// With n the string's offset moves to n - 1: the word there has character n
// as its high byte (ASC(A$, 0) gives the length byte). No index is compared
// with the length.
TValueType CompileAsc(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Asc");
    TCodeGenerator& g = s.Gen;
    oneString(s, [&] {
        if (s.Token().Kind == tkCommat) {
            s.NextToken();
            ByteExpression(s);
            g.GeneAsmIntegerPlus();
            g.GeneAsmPushWord(1);
            g.GeneAsmIntegerMinus();
        }
        firstCharacter(s);
    });
    return TValueType::Byte;
}

TValueType CompileCrc(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Crc");
    oneString(s, [&] {
        CallRuntime(s, userfn::CalcCRC);
        s.Gen.GeneAsmPushAX();
    });
    return TValueType::Integer;
}

TValueType CompileUnpack(TCompileState& s, TValueType)
{
    const TUnpack& f = RowOf<TUnpack>(kUnpacks, s.Token().Code);
    TFunctionTrace trace(s, f.Trace);
    oneString(s, [&] { (s.Gen.*f.Read)(1); });
    return f.Result;
}
