#include "compiler/parse/TaskStatements.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Expect.h"
#include "compiler/parse/Expressions.h"

namespace {

constexpr uint16_t kMaxEvents = 32;

// Pushes the record number of the task named by the current token; then
// calls f.
void taskStatement(TCompileState& s, TSystemFunction f, const char* comment)
{
    const QString keyword = s.Token().Text;
    s.NextToken();
    PushTaskRecord(s, keyword);
    s.Gen.GeneAsmCallSystemFunction(f, QLatin1String(comment));
    s.NextToken();
}

// The number of an event named for the first time: the next one of the
// compile. The WAIT EVENT statements that named it before, in this task or in
// tasks compiled earlier, get it written into their pushed word.
uint16_t numberEvent(TCompileState& s, const QString& name)
{
    if (s.EventCounter >= kMaxEvents)
        throw ESyntaxic("Too many events");
    const uint16_t number = s.EventCounter;
    s.Events.Add(name, tkEvent, number, 0, 0, 0);
    TWordEntry ref;
    TTaskNumberPatches patches;
    while (s.PendingEvents.Find(name, &ref) == tkEvent) {
        s.PendingEvents.Remove(name, tkEvent);
        if (TTask* task = s.TaskList->At(ref.Number - 1))
            patches.Add(s.TaskPath(task->Name), ref.Address, number);
    }
    s.TaskList->At(s.TaskNumber - 1);   // the cursor back on the task being compiled
    patches.Apply(s.Obj);
    ++s.EventCounter;
    return number;
}

// Pushes the number of the event named by the current token; then calls f.
void eventStatement(TCompileState& s, TSystemFunction f, const char* comment)
{
    s.NextToken();
    ExpectToken(s, {tkUndefinedIdentifier}, QString());
    const QString name = s.Token().Text;
    TWordEntry event;
    const uint16_t number = s.Events.Find(name, &event) != 0 ? event.Address : numberEvent(s, name);
    s.Gen.GeneAsmPushWord(number);
    s.Gen.GeneAsmCallSystemFunction(f, QLatin1String(comment));
    s.NextToken();
}

}   // namespace

// task name = a word that is no keyword and no symbol
void PushTaskRecord(TCompileState& s, const QString& keyword)
{
    const TToken& t = s.Token();
    const QString takes = keyword + " takes the name of a task of the project";
    RefuseNameTaken(s, t, keyword, takes);
    if (t.Kind == tkLabel) {
        throw ESyntaxic(keyword + " " + t.Text + ": a task's name is written without a colon; write " + t.Text +
                        " alone.");
    }
    if (t.Kind != tkUndefinedIdentifier)
        throw ESyntaxic(keyword + ": the task's name is missing; " + takes + ", so write one.");
    ExpectToken(s, {tkUndefinedIdentifier}, QString());
    const QString name = t.Text;
    TWordEntry prog;
    if (s.Progs.Find(name, &prog) != 0) {
        s.Gen.GeneAsmPushWord(prog.Address);
    } else {
        const uint16_t at = s.Gen.GeneAsmPushWord(0);
        s.PendingProgs.Add(name, tkProg, at, s.TaskNumber, s.Token().Position, 0);
    }
}

void CompileRun(TCompileState& s)
{
    TTraceScope trace(s, "Run :", "End of Run");
    taskStatement(s, sysfn::StartTask, "Start Task");
}

void CompileSuspend(TCompileState& s)
{
    TTraceScope trace(s, "Suspend :", "End of Suspend");
    taskStatement(s, sysfn::ProcessSuspend, "Process Suspend");
}

void CompileContinue(TCompileState& s)
{
    TTraceScope trace(s, "Continue :", "End of Continue");
    taskStatement(s, sysfn::ProcessResume, "Process Resume");
}

void CompileHalt(TCompileState& s)
{
    TTraceScope trace(s, "Halt :", "End of Halt");
    taskStatement(s, sysfn::Kill, "Kill");
}

void CompileSignal(TCompileState& s)
{
    TTraceScope trace(s, "Signal :", "End of Signal");
    eventStatement(s, sysfn::Signal, "Signal");
}

void CompileDiffuse(TCompileState& s)
{
    TTraceScope trace(s, "Diffuse :", "End of Diffuse");
    eventStatement(s, sysfn::Diffuse, "Diffuse");
}

void CompileModifyEvent(TCompileState& s)
{
    TTraceScope trace(s, "SetupEvent :", "End of SetupEvent");
    s.NextToken();
    ExpectToken(s, {tkLeftBracket}, QString());
    s.NextToken();
    IntegerExpression(s);
    for (int i = 0; i < 3; ++i) {
        ExpectToken(s, {tkCommat}, QString());
        s.NextToken();
        IntegerExpression(s);
    }
    ExpectToken(s, {tkRightBracket}, QString());
    s.NextToken();
    s.Gen.GeneAsmCallSystemFunction(sysfn::SetMasqueEvenementUrgent, QStringLiteral("Set masque evenement urgent"));
}

void CompileDelay(TCompileState& s)
{
    TTraceScope trace(s, "Delay :", "End of Delay");
    s.NextToken();
    IntegerExpression(s);
    s.Gen.GeneAsmCallSystemFunction(sysfn::Delay, QStringLiteral("Delay"));
}
