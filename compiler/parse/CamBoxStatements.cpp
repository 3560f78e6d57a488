#include "compiler/parse/CardStatements.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/FunctionFrame.h"

namespace {

// The global long variable the cam box counts in: unsaved, so that the
// runtime reaches it by its far address.
void pushCamboxVariable(TCompileState& s)
{
    ExpectToken(s, {tkGlobalLongVariable}, QString());
    if (s.Token().Saved)
        throw ESyntaxic("Not saved variable expected");
    s.Gen.GeneAsmPushLocalAdress(s.Token().Address);
    s.NextToken();
}

// outputs = "0" | 16 outputs bloc | 8 outputs bloc: the word 0 or the
// ordinal of the bloc's output card. Only the text "0" stands for no
// outputs; an expression is no outputs argument.
void pushCamboxOutputs(TCompileState& s)
{
    if (s.Token().Text == QLatin1String("0")) {
        s.Gen.GeneAsmPushWord(0);
    } else {
        ExpectToken(s, {tkOutputs16, tkOutputs8}, QString());
        s.Gen.GeneAsmPushWord(s.Token().Address);
    }
    s.NextToken();
}

// The arguments of a cam box statement, in brackets and separated by commas,
// one letter each: b byte, t bit, i integer, l long expression, v the
// counting variable, o the outputs.
void camboxArguments(TCompileState& s, const char* letters)
{
    s.NextToken();
    ExpectLeftBracket(s);
    for (const char* a = letters; *a; ++a) {
        if (a != letters)
            ExpectComma(s);
        switch (*a) {
        case 'b': ByteExpression(s); break;
        case 't': BitExpression(s); break;
        case 'i': IntegerExpression(s); break;
        case 'l': LongExpression(s); break;
        case 'v': pushCamboxVariable(s); break;
        default: pushCamboxOutputs(s); break;
        }
    }
    ExpectRightBracket(s);
}

}   // namespace

// cambox = CAMBOX "(" byte "," byte "," variable "," bit "," long ","
//          outputs "," byte "," byte ")"
void CompileCambox(TCompileState& s)
{
    TTraceScope trace(s, "Cambox :", "End of Cambox");
    camboxArguments(s, "bbvtlobb");
    CallRuntime(s, sysfn::Cambox);
}

// cambox segment = CAMBOXSEG "(" byte "," byte "," byte "," long "," long ")"
void CompileCamboxSeg(TCompileState& s)
{
    TTraceScope trace(s, "CamboxSeg :", "End of CamboxSeg");
    camboxArguments(s, "bbbll");
    CallRuntime(s, sysfn::CamboxSeg);
}

// cambox delay = CAMBOXDELAY "(" byte "," byte "," long "," long ")"
void CompileCamboxDelay(TCompileState& s)
{
    TTraceScope trace(s, "CamboxDelay :", "End of CamboxDelay");
    camboxArguments(s, "bbll");
    CallRuntime(s, sysfn::CamboxDelay);
}

// cambox bits = CAMBOXVAR "(" byte "," integer ")"
void CompileCamboxVarStatement(TCompileState& s)
{
    TTraceScope trace(s, "CamboxVar :", "End of CamboxVar");
    camboxArguments(s, "bi");
    CallRuntime(s, userfn::WriteInternalBits);
}

// start cambox = STARTCAMBOX "(" byte ")": the control word 1 starts it.
void CompileStartCambox(TCompileState& s)
{
    TTraceScope trace(s, "Startcambox :", "End of Startcam");
    camboxArguments(s, "b");
    s.Gen.GeneAsmPushWord(1);
    CallRuntime(s, sysfn::CamboxControl);
}
