// Stand-in for the statement dispatcher until the statement compilers exist:
// a statement line is read token by token, without code, so that every error
// of the lexer surfaces; END ends the statement list. Its trace lines are the
// dispatcher's.
#include "compiler/base/CompileErrors.h"
#include "compiler/driver/CompileState.h"
#include "compiler/driver/TaskBlocks.h"

// statement = end of line | { token } end of line   (until the statement compilers exist)
void CompileInstruction(TCompileState& s)
{
    const TToken& t = s.Token();
    s.WriteTrace(s.TracePrefix + "Instruction :" + t.Text);
    s.Indent();
    if (t.Kind == tkKeyWord && t.Text == QLatin1String("END"))
        throw EInstruction("Instruction expected");
    if (t.Kind == tkEndOfLine) {
        s.NextToken();
    } else {
        while (s.Token().Kind != tkEndOfLine)
            s.NextToken();
    }
    s.Outdent();
    s.WriteTrace(s.TracePrefix + "End of Instruction");
}
