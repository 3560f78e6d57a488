/*
 * Frames the compiling of a function call, from its keyword to the value it leaves. Opening and
 * closing brackets must pair up, because one pushes a marker and the other pops it. Code for the
 * arguments is generated before the runtime call that uses them.
 */
#include "compiler/parse/FunctionFrame.h"
#include "compiler/gen/OperationCodes.h"
#include "compiler/parse/CompileState.h"

TFunctionTrace::TFunctionTrace(TCompileState& s, const char* name)
    : s_(s), scope_(s, s.Lst ? QString::fromLatin1(name) + " expression :" : QString(),
                    s.Lst ? "End of " + QString::fromLatin1(name) + " expression" : QString())
{
    // Needs the keyword still current; with nested calls the last entry is the innermost, which
    // refusals quote.
    s_.FunctionCalls.append(s_.Token().Text);
}

TFunctionTrace::~TFunctionTrace() { s_.FunctionCalls.removeLast(); }

void ExpectLeftBracket(TCompileState& s)
{
    ExpectToken(s, {tkLeftBracket}, QString());
    s.Pile.Push(OperationByte(opcode::Marker));
    s.NextToken();
}

void ExpectRightBracket(TCompileState& s)
{
    ExpectToken(s, {tkRightBracket}, QString());
    // Pops unchecked, so the argument's chain must already have removed its operations above the
    // marker.
    s.Pile.Pop();
    s.NextToken();
}

void ExpectComma(TCompileState& s)
{
    ExpectToken(s, {tkCommat}, QString());
    s.NextToken();
}

void CallRuntime(TCompileState& s, TRuntimeRef f)
{
    const TRuntimeFunction* entry = FindRuntimeFunction(f.Kind, f.Number);
    const QLatin1String comment(entry ? entry->comment : "");
    if (f.Kind == RuntimeKind::System)
        s.Gen.GeneAsmCallSystemFunction(TSystemFunction{f.Number}, comment);
    else
        s.Gen.GeneAsmCallUserFunction(TUserFunction{f.Number}, comment);
}

void CallWritingTemporary(TCompileState& s, uint8_t kind, void (*arguments)(TCompileState& s), TRuntimeRef f,
                          TCapacity capacity)
{
    // Reserved before the arguments, so a nested call such as SIN(COS(x)) allocates its own
    // temporary after this one.
    const uint16_t result = s.Heap.Alloc(kind);
    s.NextToken();
    ExpectLeftBracket(s);
    arguments(s);
    s.Gen.GeneAsmPushLocalAdress(result);
    if (capacity == TCapacity::Pushed)
        s.Gen.GeneAsmPushWord(0xFF);
    CallRuntime(s, f);
    s.Gen.GeneAsmPushLocalAdress(result);
    ExpectRightBracket(s);
}
