#include "compiler/parse/SystemStatements.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CardFunctions.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Expect.h"
#include "compiler/parse/Expressions.h"
#include "compiler/parse/FunctionFrame.h"
#include "compiler/parse/VariableAccess.h"

namespace {

void expect(TCompileState& s, const TKindSet& kinds) { ExpectToken(s, kinds, QString()); }

// The token after the current one, which must be of the kind given.
void past(TCompileState& s, uint8_t kind)
{
    expect(s, {kind});
    s.NextToken();
}

// "(" card symbol: the card's token is current on return.
void openCard(TCompileState& s, const TKindSet& kinds)
{
    s.NextToken();
    past(s, tkLeftBracket);
    expect(s, kinds);
}

struct TClockStatement {
    uint16_t Code;
    int Fields;
    TSystemFunction Function;
    const char* Entry;
    const char* Exit;
};
constexpr TClockStatement kClockStatements[] = {
    {129, 4, sysfn::GetDate, "GetDate :", "End of GetDate"},   // GETDATE
    {131, 3, sysfn::GetTime, "GetTime :", "End of GetTime"},   // GETTIME
    {271, 3, sysfn::SetDate, "SetDate :", "End of SetDate"},   // SETDATE
    {274, 3, sysfn::SetTime, "SetTime :", "End of SetTime"},   // SETTIME
};

struct TSystemCall {
    uint16_t Code;
    TRuntimeRef Function;
    bool Emits;
    const char* Entry;
    const char* Exit;
};
constexpr TSystemCall kSystemCalls[] = {
    {62, sysfn::RazDefautSauvegarde, true, "ChkOk :", "End of ChkOk"},   // CHKOK
    {243, userfn::RamToBank, true, "RamToBank :", "End of RamToBank"},   // RAMTOFLASH
    {24, userfn::BankToRam, true, "BankToRam :", "End of BankToRam"},   // FLASHTORAM
    {259, userfn::RestartSystem, true, "Restart :", "End of Restart"},   // RESTART
    // The flash is cleared by the loader; the statement stays for old texts.
    {66, sysfn::RazDefautSauvegarde, false, "ClearFlash :", "End of ClearFlash"},   // CLEARFLASH
};

}   // namespace

void PushCounterNumber(TCompileState& s)
{
    expect(s, {tkLocalBitConstant, tkLocalByteConstant});
    const QString& n = s.Token().Text;
    if (n != QLatin1String("1") && n != QLatin1String("2"))
        throw EContext("Setup counter : 1 or 2 expected");
    s.Gen.GeneAsmPushWord(n == QLatin1String("1") ? 1 : 2);
    s.NextToken();
}

// The output's card and its number, then the value as the bit shifted to
// that number with its one-bit mask: "SetSTOR" changes that output alone.
void CompileOut(TCompileState& s)
{
    TTraceScope trace(s, "Out :", "End of Out");
    openCard(s, {tkOutput});
    s.Gen.GeneAsmPushWord(s.Token().Address);
    s.Gen.GeneAsmPushWord(s.Token().Number);
    s.NextToken();
    past(s, tkRightBracket);
    past(s, tkEqual);
    BitExpression(s);
    s.Gen.GeneAsmPushMask();
    CallRuntime(s, sysfn::SetSTOR);
}

// An 8-output bloc is one half of its card's output word: the upper half
// takes the byte shifted by 8 under the mask FF00h, the lower half the byte
// widened under 00FFh.
void CompileOutb(TCompileState& s)
{
    TTraceScope trace(s, "Outb :", "End of Outb");
    openCard(s, {tkOutputs8});
    const bool upper = s.Token().Number != 0;
    s.Gen.GeneAsmPushWord(s.Token().Address);
    s.NextToken();
    past(s, tkRightBracket);
    past(s, tkEqual);
    ByteExpression(s);
    if (upper) {
        s.Gen.GeneAsmPushWord(8);
        s.Gen.GeneAsmIntegerLeftShift();
        s.Gen.GeneAsmPushWord(0xFF00);
    } else {
        s.Gen.GeneAsmByteNumberToInteger(0);
        s.Gen.GeneAsmPushWord(0x00FF);
    }
    CallRuntime(s, sysfn::SetSTOR);
}

void CompileSetInp(TCompileState& s)
{
    TTraceScope trace(s, "SetInp :", "End of SetInp");
    openCard(s, {tkInputs32, tkInputs16, tkInputs8});
    s.Gen.GeneAsmPushWord(s.Token().Address);
    s.NextToken();
    ExpectComma(s);
    LongExpression(s);
    ExpectComma(s);
    ByteExpression(s);
    CallRuntime(s, sysfn::SetMasqueETOR);
    past(s, tkRightBracket);
}

void CompileSetOut(TCompileState& s)
{
    TTraceScope trace(s, "SetOut :", "End of SetOut");
    openCard(s, {tkOutputs16, tkOutputs8});
    s.Gen.GeneAsmPushWord(s.Token().Address);
    s.NextToken();
    ExpectComma(s);
    LongExpression(s);
    s.Gen.GeneAsmLongToInteger();
    CallRuntime(s, sysfn::SetMasqueSTOR);
    past(s, tkRightBracket);
}

void CompileSetupCounter(TCompileState& s)
{
    TTraceScope trace(s, "SetupCounter :", "End of SetupCounter");
    s.NextToken();
    past(s, tkLeftBracket);
    PushCounterNumber(s);
    ExpectComma(s);
    ByteExpression(s);
    ExpectComma(s);
    BitExpression(s);
    ExpectComma(s);
    ByteExpression(s);
    past(s, tkRightBracket);
    CallRuntime(s, sysfn::SetupCounter);
}

void CompileClearCounter(TCompileState& s)
{
    TTraceScope trace(s, "Counter :", "End of ClearCounter");
    s.NextToken();
    past(s, tkLeftBracket);
    PushCounterNumber(s);
    expect(s, {tkRightBracket});
    CallRuntime(s, sysfn::ClearCounter);
    s.NextToken();
}

// The date and time fields are written by the runtime through the far
// addresses of local integer variables, declared here when new.
void CompileGetClock(TCompileState& s)
{
    const TClockStatement& c = RowOf<TClockStatement>(kClockStatements, s.Token().Code);
    TTraceScope trace(s, c.Entry, c.Exit);
    s.NextToken();
    expect(s, {tkLeftBracket});
    for (int i = 0; i < c.Fields; ++i) {
        if (i > 0)
            expect(s, {tkCommat});
        s.NextToken();
        expect(s, {tkLocalIntegerVariable});
        s.Gen.GeneAsmPushLocalAdress(LocalVariableAddress(s));
        s.NextToken();
    }
    past(s, tkRightBracket);
    CallRuntime(s, c.Function);
}

void CompileSetClock(TCompileState& s)
{
    const TClockStatement& c = RowOf<TClockStatement>(kClockStatements, s.Token().Code);
    TTraceScope trace(s, c.Entry, c.Exit);
    s.NextToken();
    ExpectLeftBracket(s);
    for (int i = 0; i < c.Fields; ++i) {
        if (i > 0)
            ExpectComma(s);
        IntegerExpression(s);
    }
    ExpectRightBracket(s);
    CallRuntime(s, c.Function);
}

void CompileSystemCall(TCompileState& s)
{
    const TSystemCall& c = RowOf<TSystemCall>(kSystemCalls, s.Token().Code);
    TTraceScope trace(s, c.Entry, c.Exit);
    s.NextToken();
    if (c.Emits)
        CallRuntime(s, c.Function);
}

void CompilePowerFail(TCompileState& s)
{
    TTraceScope trace(s, "Secteur :", "End of Secteur");
    s.NextToken();
    past(s, tkEqual);
    BitExpression(s);
    CallRuntime(s, sysfn::DetectionDefautSecteur);
}

// The signal follows the value at run time: "Set CN_OK" when it is set,
// "Reset CN_OK" otherwise; both calls are always compiled.
void CompileWatchDog(TCompileState& s)
{
    TTraceScope trace(s, "WatchDog :", "End of WatchDog");
    const QString reset = NewLabelName(s);
    const QString done = NewLabelName(s);
    s.NextToken();
    past(s, tkEqual);
    BitExpression(s);
    TCodeGenerator& g = s.Gen;
    const uint16_t toReset = g.GeneAsmIfNotJmp(kForward, reset);
    CallRuntime(s, sysfn::SetCnOk);
    const uint16_t toDone = g.GeneAsmJmp(kForward, done);
    g.Encoder().ObjPatchJump(toReset, g.GeneAsmLabel(reset));
    CallRuntime(s, sysfn::ResetCnOk);
    g.Encoder().ObjPatchJump(toDone, g.GeneAsmLabel(done));
}

void CompilePosStatement(TCompileState& s)
{
    TTraceScope trace(s, "Pos :", "End of Pos");
    CompileAxisPosition(s, TValueType::Real);
}
