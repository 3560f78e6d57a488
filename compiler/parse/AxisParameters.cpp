#include "compiler/parse/CardStatements.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/FunctionFrame.h"

namespace {

// The card parameter number of the minimum position.
constexpr uint16_t kPosminParam = 26;
constexpr uint8_t kLocalRealKind = 44;

// servo card = card symbol of a KXB, KXL or KXM card, read after "(": its
// slot and the parameter number pushed.
void pushServoParameter(TCompileState& s)
{
    ExpectToken(s, {tkKXB, tkKXL, tkKXM}, QString());
    s.Gen.GeneAsmPushWord(s.Token().Len);
    s.Gen.GeneAsmPushWord(kPosminParam);
    s.NextToken();
}

}   // namespace

// posmin statement = POSMIN_P "(" servo card ")" "=" real expression
void CompilePosminP(TCompileState& s)
{
    TTraceScope trace(s, "Posmin_p :", "End of Posmin_p");
    s.NextToken();
    ExpectToken(s, {tkLeftBracket}, QString());
    s.NextToken();
    pushServoParameter(s);
    ExpectToken(s, {tkRightBracket}, QString());
    s.NextToken();
    ExpectToken(s, {tkEqual}, QString());
    s.NextToken();
    RealExpression(s);
    CallRuntime(s, userfn::WriteRealParam);
}

// posmin read = POSMIN_P "(" servo card ")": the runtime writes the value
// into a real temporary whose far address is the operand.
TValueType CompilePosminPFunction(TCompileState& s, TValueType)
{
    TFunctionTrace trace(s, "Posmin_P");
    CallWritingTemporary(s, kLocalRealKind, pushServoParameter, userfn::ReadRealParam);
    return TValueType::Real;
}
