#include "compiler/parse/TerminalStatements.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/ChannelStatements.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Expect.h"
#include "compiler/parse/Expressions.h"
#include "compiler/parse/FunctionFrame.h"

namespace {

// What follows a terminal statement's keyword, one character per step:
// "(" ")" "," "=" the token itself (checked and read past), y a byte
// expression, b a bit expression, i an integer expression, c the cursor's
// bit constant, z the buzzer's.
struct TTerminalStatement {
    uint16_t Code;
    const char* Shape;
    TUserFunction Function;
    const char* Trace;
};
constexpr TTerminalStatement kStatements[] = {
    {176, "y,y", userfn::Locate, "Locate"},       {83, "=c", userfn::Cursor, "Cursor"},
    {27, "(y,y,y,y,b,y)", userfn::Box, "Box"},    {119, "=y", userfn::Font, "Font"},
    {137, "(y,y,y,b)", userfn::HLine, "HLine"},   {162, "(y)=y", userfn::Led, "Led"},
    {223, "(y,y,b)", userfn::Pixel, "Pixel"},     {337, "(y,y,y,b)", userfn::VLine, "VLine"},
    {159, "=y", userfn::SetKeyDelay, "KeyDelay"}, {160, "=y", userfn::SetKeyRepeat, "KeyRepeat"},
    {21, "=i", userfn::BackLight, "BackLight"},   {26, "", userfn::Beep, "Beep"},
    {30, "=z", userfn::Buzzer, "Buzzer"},
};

uint8_t punctuationKind(char c)
{
    switch (c) {
    case '(': return tkLeftBracket;
    case ')': return tkRightBracket;
    case ',': return tkCommat;
    default: return tkEqual;
    }
}

// CURSOR = 1 (ON, TRUE) pushes 1, any other bit constant 0; BUZZER takes
// only 0 and 1.
void bitConstant(TCompileState& s, bool buzzer)
{
    ExpectToken(s, {tkLocalBitConstant}, QString());
    const QString& text = s.Token().Text;
    if (buzzer && text != QLatin1String("0") && text != QLatin1String("1"))
        throw EContext("Buzzer : Bit constant expected");
    s.Gen.GeneAsmPushWord(text == QLatin1String("1") ? 1 : 0);
    s.NextToken();
}

}   // namespace

void CompileTerminalStatement(TCompileState& s)
{
    const TTerminalStatement& t = RowOf<TTerminalStatement>(kStatements, s.Token().Code);
    TTraceScope trace(s, s.Lst ? QString::fromLatin1(t.Trace) + " :" : QString(),
                      s.Lst ? "End of " + QString::fromLatin1(t.Trace) : QString());
    PushChannelByte(s, 1);
    s.NextToken();
    for (const char* c = t.Shape; *c != '\0'; ++c) {
        switch (*c) {
        case 'y': ByteExpression(s); break;
        case 'b': BitExpression(s); break;
        case 'i': IntegerExpression(s); break;
        case 'c': bitConstant(s, false); break;
        case 'z': bitConstant(s, true); break;
        default:
            ExpectToken(s, {punctuationKind(*c)}, QString());
            s.NextToken();
            break;
        }
    }
    CallRuntime(s, t.Function);
}

// The graphic terminal clears to black or white, by the first letter of the
// word written (CLS BLACK is CLS B); the text terminals take a constant.
void CompileCls(TCompileState& s)
{
    TTraceScope trace(s, "Cls :", "End of Cls");
    PushChannelByte(s, 1);
    s.NextToken();
    const TToken& t = s.Token();
    if (t.Kind == tkEndOfLine) {
        s.Gen.GeneAsmPushWord(0);
    } else if (s.Options.Vesk == TVesk::Vesk640) {
        const QChar first = t.Text.isEmpty() ? QChar() : t.Text[0];
        if (first != QLatin1Char('B') && first != QLatin1Char('W') && first != QLatin1Char('b') &&
            first != QLatin1Char('w'))
            throw ESyntaxic("B or W expected");
        s.Gen.GeneAsmPushWord(first.unicode());
        s.NextToken();
    } else {
        ExpectToken(s, {tkLocalBitConstant, tkLocalByteConstant}, QString());
        s.Gen.GeneAsmPushWord(uint16_t(t.Text.toUInt()));
        s.NextToken();
    }
    CallRuntime(s, userfn::Cls);
    GeneLineMarker(s);
}
