#include "compiler/parse/ControlStatements.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Expect.h"

// goto = GOTO label name
void CompileGoto(TCompileState& s)
{
    TTraceScope trace(s, QStringLiteral("Goto :"), QStringLiteral("End of Goto"));
    s.NextToken();
    ExpectToken(s, {tkUndefinedIdentifier}, QString());
    s.Gen.GeneAsmCallSuivant();
    const QString name = s.Token().Text;
    TWordEntry label;
    if (s.Labels.Find(name, &label) != 0) {
        s.Gen.GeneAsmJmp(TJumpTarget::At(label.Address), name);
    } else {
        const uint16_t at = s.Gen.GeneAsmJmp(kForward, name);
        s.PendingLabels.Add(name, tkLabel, at, 0, 0, 0);
    }
    s.NextToken();
}

// call = CALL sub name
void CompileCall(TCompileState& s)
{
    TTraceScope trace(s, QStringLiteral("Branch :"), QStringLiteral("End of Call"));
    s.NextToken();
    s.Gen.GeneAsmCallSuivant();
    ExpectToken(s, {tkUndefinedIdentifier}, QString());
    const QString name = s.Token().Text;
    TWordEntry sub;
    if (s.Subs.Find(name, &sub) != 0) {
        s.Gen.GeneAsmCall(TJumpTarget::At(sub.Address), name);
        s.WriteTrace(s.TracePrefix + "Call to existing sub");
    } else {
        const uint16_t at = s.Gen.GeneAsmCall(kForward, name);
        s.PendingSubs.Add(name, tkSub, at, 0, 0, 0);
        s.WriteTrace(s.TracePrefix + "Undefined call");
    }
    s.NextToken();
}
