/*
 * Generates code for the built-in functions that can stand inside an expression: real mathematics,
 * real and long conversions, status queries, the timer, counters and a few direct reads. A compile
 * function is entered with its keyword as the current token, emits code for its argument if it has
 * one, then leaves the result on the run-time stack and returns its type to the caller. Functions
 * of one shape share a routine and differ by a table row, picked by the keyword's code before the
 * token is read past.
 */
#include "compiler/parse/ExpressionFunctions.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/FunctionFrame.h"
#include "compiler/parse/SystemStatements.h"

namespace {

// A function from real to real: the keyword code that selects the row, the runtime routine to call
// and the name shown in the listing.
struct TRealFunction {
    uint16_t Code;
    TSystemFunction Function;
    const char* Trace;
};
constexpr TRealFunction kRealFunctions[] = {
    {1, sysfn::AbsReal, "Abs"},        {278, sysfn::SignReal, "Sgn"},     {284, sysfn::SqrtReal, "Sqr"},
    {280, sysfn::SinReal, "Sin"},      {77, sysfn::CosReal, "Cos"},       {312, sysfn::TanReal, "Tan"},
    {11, sysfn::ArcTanReal, "Arctan"}, {10, sysfn::ArcSinReal, "Arcsin"}, {9, sysfn::ArcCosReal, "Arccos"},
    {156, sysfn::IntReal, "Int"},      {111, sysfn::ExpReal, "Exp"},      {177, sysfn::LnReal, "Log"},
    {122, sysfn::FracReal, "Frac"},
};

// Result decides both how much of the truncated value is kept and the type reported to the caller,
// so the two cannot disagree.
struct TRealConversion {
    uint16_t Code;
    TValueType Result;
    const char* Trace;
};
constexpr TRealConversion kRealConversions[] = {
    {248, TValueType::Byte, "RealToByte"},
    {249, TValueType::Integer, "RealToInteger"},
    {250, TValueType::Long, "RealToLong"},
};

// A function without an argument. Result also says where the answer is fetched from: DX:AX for a
// Long, AX alone for Bit and Integer.
struct TStatusFunction {
    uint16_t Code;
    TRuntimeRef Function;
    TValueType Result;
    const char* Trace;
};
constexpr TStatusFunction kStatusFunctions[] = {
    {23, userfn::BankOk, TValueType::Bit, "BankOk"},
    {25, userfn::BattOk, TValueType::Bit, "BattOk"},
    {62, sysfn::SauvegardeOk, TValueType::Bit, "ChkOk"},
    {242, userfn::PowerOnOk, TValueType::Bit, "RamOk"},
    {259, sysfn::ResetAChaud, TValueType::Bit, "Restart"},
    {339, sysfn::GetCnOk, TValueType::Bit, "WatchDog"},
    {217, userfn::GetFault, TValueType::Bit, "OutFault"},
    {130, sysfn::GetEvenementUrgent, TValueType::Integer, "GetEvent"},
    {319, sysfn::GetTimeOfDay, TValueType::Long, "Time"},
};

uint16_t realTemporary(TCompileState& s) { return s.Heap.Alloc(TCodeGenerator::kKindReal); }

}   // namespace

// The keyword is still the current token when CallWritingTemporary takes over; the lambda compiles
// the argument as a real expression. The unnamed parameter is not used.
TValueType CompileRealFunction(TCompileState& s, TValueType)
{
    const TRealFunction& f = RowOf<TRealFunction>(kRealFunctions, s.Token().Code);
    TFunctionTrace trace(s, f.Trace);
    CallWritingTemporary(
        s, TCodeGenerator::kKindReal, [](TCompileState& s) { RealExpression(s); }, f.Function);
    return TValueType::Real;
}

// "Trunc Real" answers the truncated value in DX:AX; the conversions keep its
// low byte, its low word or all of it, and never check a range.
TValueType CompileRealConversion(TCompileState& s, TValueType)
{
    // The row must be found before NextToken, because the code belongs to the keyword's token.
    const TRealConversion& f = RowOf<TRealConversion>(kRealConversions, s.Token().Code);
    TFunctionTrace trace(s, f.Trace);
    s.NextToken();
    ExpectLeftBracket(s);
    RealExpression(s);
    CallRuntime(s, sysfn::TruncReal);
    if (f.Result == TValueType::Long) {
        s.Gen.GeneAsmPushDXAX();
    } else {
        // With 70000.9 the truncated value is 70000, whose low word gives 4464 as an integer;
        // 300.7 becomes 300, whose low byte gives 44.
        s.Gen.GeneAsmPushAX();
        if (f.Result == TValueType::Byte)
            s.Gen.GeneAsmIntegerToByteNumber(0);
    }
    ExpectRightBracket(s);
    return f.Result;
}

// Converts the long in place on the stack, without a runtime call.
TValueType CompileLongToInteger(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "LongToInteger");
    s.NextToken();
    ExpectLeftBracket(s);
    LongExpression(s);
    s.Gen.GeneAsmLongToInteger();
    ExpectRightBracket(s);
    return TValueType::Integer;
}

TValueType CompileStatusFunction(TCompileState& s, TValueType)
{
    const TStatusFunction& f = RowOf<TStatusFunction>(kStatusFunctions, s.Token().Code);
    // CHKOK's end line is written in a form of its own.
    const bool chkOk =
        f.Function.Kind == RuntimeKind::System && f.Function.Number == RuntimeNumber(sysfn::SauvegardeOk);
    // The labels are built only with the listing on, since the scope ignores them otherwise. It
    // opens before NextToken so that the entry line shows the keyword.
    TTraceScope trace(s, s.Lst ? QString::fromLatin1(f.Trace) + " expression :" : QString(),
                      s.Lst ? (chkOk ? QStringLiteral("End Of ") : QStringLiteral("End of ")) + f.Trace + " expression"
                            : QString());
    s.NextToken();
    CallRuntime(s, f.Function);
    // A Long needs both registers pushed; pushing AX alone would lose its high word and leave the
    // stack one word short.
    f.Result == TValueType::Long ? s.Gen.GeneAsmPushDXAX() : s.Gen.GeneAsmPushAX();
    return f.Result;
}

TValueType CompileTimer(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Timer");
    const uint16_t result = realTemporary(s);
    s.NextToken();
    // The first push hands the runtime the temporary to fill; the second, after the call, leaves
    // the same address as the expression's value, which is how a real is passed on here.
    s.Gen.GeneAsmPushLocalAdress(result);
    CallRuntime(s, sysfn::GetLongTimeOfDay);
    s.Gen.GeneAsmPushLocalAdress(result);
    return TValueType::Real;
}

// Takes no brackets: the value is pushed directly and the token after the keyword becomes current.
TValueType CompilePile(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Pile");
    s.NextToken();
    s.Gen.GeneAsmPushPile();
    return TValueType::Integer;
}

// ReadIntegerFlash = "READINTEGERFLASH" "(" integer expression ")"
// The value-th word of the task's data block, which the image holds at
// CS:12 + 2 x (value - 1).
TValueType CompileReadIntegerFlash(TCompileState& s, TValueType)
{
    TTraceScope trace(s, "ReadIntegerFlash expression :", "End of ReadIntegerFlash expression");
    s.NextToken();
    ExpectLeftBracket(s);
    IntegerExpression(s);
    // Turns the one-based number into a zero-based index: 1 reads the word at CS:12, and 3 becomes
    // 2 and reads CS:16.
    s.Gen.GeneAsmPushWord(1);
    s.Gen.GeneAsmIntegerMinus();
    s.Gen.GeneAsmPushGlobalIntegerConstant(12);
    ExpectRightBracket(s);
    return TValueType::Integer;
}

// The counter's number is a literal 1 or 2, in brackets that hold no
// expression (so no marker).
TValueType CompileCounter(TCompileState& s, TValueType)
{
    TTraceScope trace(s, "Counter_s :", "End of Counter_s");
    s.NextToken();
    // ExpectToken reads nothing, so each bracket needs its own NextToken.
    ExpectToken(s, {tkLeftBracket}, QString());
    s.NextToken();
    PushCounterNumber(s);
    ExpectToken(s, {tkRightBracket}, QString());
    CallRuntime(s, sysfn::GetCounter);
    s.Gen.GeneAsmPushAX();
    s.NextToken();
    return TValueType::Integer;
}

// The argument is compiled as a byte, but the answer is taken from AX as a whole word and typed
// Integer.
TValueType CompileCamboxVar(TCompileState& s, TValueType)
{
    TTraceScope trace(s, "CamboxVar expression :", "CamboxVar");
    s.NextToken();
    ExpectLeftBracket(s);
    ByteExpression(s);
    ExpectRightBracket(s);
    CallRuntime(s, userfn::ReadInternalBits);
    s.Gen.GeneAsmPushAX();
    return TValueType::Integer;
}
