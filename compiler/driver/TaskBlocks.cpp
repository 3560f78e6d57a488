#include "compiler/driver/TaskBlocks.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"

namespace {

// A block's temporaries start above those of every block compiled before.
void startTemporaries(TCompileState& s)
{
    s.Heap.SetBaseToMax();
    s.Heap.Reset();
    if (s.Lst)
        s.WriteTrace(s.TracePrefix + "Set min");
}

// statements = { statement }, up to the END of the block
// Runs the statement list of a block body up to its END. Every statement
// leaves the evaluation stack as it found it: empty.
void compileBody(TCompileState& s)
{
    s.NextToken();
    if (s.Token().Text == QLatin1String("END"))
        return;
    try {
        while (s.Lst || StartsInstruction(s)) {
            CompileInstruction(s);
            s.Gen.CheckStackDepthAt(0, [&] {
                return QStringLiteral("the statement before line %1").arg(s.Lexer->LineNumber);
            });
        }
    } catch (const EInstruction&) {
    }
    s.Outdent();
}

// A jump to a name no label of its block has, said as what the task makes
// the name: a SUB's, a label of another block, or defined nowhere.
[[noreturn]] void refuseUnreachedLabel(TCompileState& s, const TWordEntry& pending)
{
    s.ErrorAt(pending.Len);
    const QString& name = pending.Name;
    if (const auto sub = s.TaskSubNames.constFind(name); sub != s.TaskSubNames.cend()) {
        throw ESyntaxic(name + " is the name of a SUB on line " + QString::number(*sub) +
                        ", not a label; call it with CALL " + name + ", or jump to a label of this block.");
    }
    if (const auto label = s.TaskLabelNames.constFind(name); label != s.TaskLabelNames.cend()) {
        throw ESyntaxic(name + " is a label of another block, on line " + QString::number(*label) +
                        "; a jump reaches only the labels of its own block, so define " + name + ": in this block.");
    }
    throw ESyntaxic("Undefined label " + name + "; define it in this block with a line " + name +
                    ":, or write the name of a label of this block.");
}

// A jump reaches only a label of its own block. A name left pending at the
// block's end that the task has already given is refused at once; any other
// waits for the end of the task's text, where a SUB or a label of a later
// block may have it. Either way no later block's label answers the jump.
void checkLabels(TCompileState& s)
{
    s.Labels.Clear();
    TWordEntry pending;
    if (s.PendingLabels.First(&pending) == 0)
        return;
    if (s.TaskSubNames.contains(pending.Name) || s.TaskLabelNames.contains(pending.Name))
        refuseUnreachedLabel(s, pending);
    if (!s.UnreachedLabel)
        s.UnreachedLabel = pending;
    s.PendingLabels.Clear();
}

// A token outside a block, as a refusal names it: a sign in quotes, a text
// in its quotes, anything else as written.
QString blockWord(const TToken& t)
{
    if (t.Kind == tkLocalStringConstant)
        return '"' + t.Text + '"';
    if (t.Kind >= tkPlus && t.Kind <= tkSemicolon)
        return "'" + t.Text + "'";
    return t.Text;
}

// Every earlier reference to this PROG gets its record number.
void resolveProgReferences(TCompileState& s, const QString& name, uint8_t record)
{
    TWordEntry ref;
    TTaskNumberPatches patches;
    while (s.PendingProgs.Find(name, &ref) != 0) {
        s.PendingProgs.Remove(name, ref.Kind);
        TTask* task = s.TaskList->At(ref.Number - 1);
        if (task)
            patches.Add(s.TaskPath(task->Name), ref.Address, record);
    }
    s.TaskList->At(s.TaskNumber - 1);   // the cursor back on the task being compiled
    patches.Apply(s.Obj);
}

}   // namespace

// task text = { end of line | prog block | sub block }, with exactly one prog block
void CompileTaskText(TCompileState& s, const QString& taskName, TActivation activation)
{
    s.ProgDefined = false;
    s.InBlock = false;
    s.OpenBlocks.clear();
    s.TaskLabelNames.clear();
    s.TaskSubNames.clear();
    s.UnreachedLabel.reset();
    const QString prefix = s.TracePrefix;
    try {
        s.NextToken();
        for (;;) {
            const TToken& t = s.Token();
            if (t.Kind == tkEndOfLine) {
                s.NextToken();
            } else if (t.Kind == tkKeyWord && t.Text == QLatin1String("PROG")) {
                if (s.ProgDefined)
                    throw ESyntaxic("This task already has its PROG block, and a task has only one; make this block "
                                    "a SUB, or remove it.");
                s.ProgDefined = s.InBlock = true;
                CompileProgBlock(s, taskName, activation);
            } else if (t.Kind == tkKeyWord && t.Text == QLatin1String("SUB")) {
                s.InBlock = true;
                CompileSubBlock(s);
            } else {
                throw ESyntaxic(blockWord(t) + " stands outside the task's blocks; every statement is written in "
                                "the PROG block or in a SUB, so start a block with PROG or SUB before it.");
            }
        }
    } catch (const EEndOfFile& e) {
        if (s.InBlock)
            throw ESyntaxic(e.message());
        // A text that ends right after a block's last line leaves the block
        // before it has traced its end; the task's lines keep their prefix.
        s.TracePrefix = prefix;
    }
    if (s.UnreachedLabel)
        refuseUnreachedLabel(s, *s.UnreachedLabel);
}

uint8_t RecordNumber(const TCompileState& s, TActivation activation)
{
    if (activation == TActivation::Event)
        return 0;
    return uint8_t(s.TaskNumber - (s.EventSeen ? 1 : 0));
}

// prog block = PROG [name] end of line, statements, END PROG end of line
// A name that the PROG block of a task compiled before already has is refused.
void CompileProgBlock(TCompileState& s, const QString& taskName, TActivation activation)
{
    if (s.Lst)
        s.WriteTrace(s.TracePrefix + "Prog Bloc :" + s.Token().Text);
    s.InSubBlock = false;
    s.Indent();
    startTemporaries(s);

    s.NextToken();
    uint8_t record = RecordNumber(s, activation);
    QString name;
    if (s.Token().Kind == tkUndefinedIdentifier || s.Token().Kind == tkEndOfLine) {
        bool named = s.Token().Kind == tkUndefinedIdentifier;
        name = named ? s.Token().Text : taskName.toUpper();
        if (s.TaskNumber > 32)
            throw ESyntaxic("Too many tasks");
        // RUN, SUSPEND, CONTINUE and HALT find a task by its PROG name: a
        // second PROG of a name would never be reached by it.
        // Each entry keeps the number of the task whose PROG it names.
        TWordEntry other;
        if (s.Progs.Find(name, &other) != 0) {
            if (named)
                throw ESyntaxic("PROG " + name + ": " + name +
                                " is already the name of the PROG block of another task; "
                                "two tasks cannot share a name, so rename one.");
            // A PROG without a name is said from its own line, which holds
            // no name: the one it takes and the task that gave it first.
            const TTask* owner = s.TaskList ? s.TaskList->At(other.Number - 1) : nullptr;
            const QString task = owner ? "task " + owner->Name : QStringLiteral("another task");
            if (s.TaskList)
                s.TaskList->At(s.TaskNumber - 1);   // the cursor back on the task being compiled
            const QString that = owner ? task : QStringLiteral("that task");
            throw ESyntaxic(
                "PROG: this block takes the task's name " + name + ", which " + task +
                " already gave its PROG block; write another name after PROG, or rename the PROG block of " + that +
                ".");
        }
        s.Progs.Add(name, tkProg, record, s.TaskNumber, 0, 0);
        if (named) {
            s.NextToken();
            ExpectToken(s, {tkEndOfLine}, QString());
        }
    } else {
        RefuseNameTaken(s, s.Token(), QStringLiteral("PROG"), QStringLiteral("a PROG block needs a name of its own"));
        throw ESyntaxic("PROG " + blockWord(s.Token()) + ": the PROG block takes a name of its own or none; write "
                        "a name after PROG, or end the line after it.");
    }
    s.Gen.Listing().WriteAsmHeader(name);
    s.ProgEntry = s.Gen.GeneAsmLabel(name).Position();
    s.Gen.GeneAsmInit(s.TaskNumber, s.LowestGlobal);
    const TJumpTarget begin = s.Gen.GeneAsmLabel(QStringLiteral("Begin"));
    GeneLineMarker(s);
    resolveProgReferences(s, name, record);

    s.OpenBlocks = {QStringLiteral("PROG")};
    compileBody(s);
    checkLabels(s);
    ExpectToken(s, {tkKeyWord}, QStringLiteral("END"));
    s.NextToken();
    ExpectBlockEnd(s, QStringLiteral("PROG"));
    s.OpenBlocks.clear();
    if (activation == TActivation::Event) {
        s.Gen.GeneAsmPushWord(0);
        s.Gen.GeneAsmCallSystemFunction(sysfn::RestartTacheUrgente, QStringLiteral("Restart tache urgente"));
    }
    s.Gen.GeneAsmCallSuivant();
    s.Gen.GeneAsmJmp(begin, QStringLiteral("Begin"));
    s.Gen.CheckStackDepth(0, QStringLiteral("PROG ") + name);
    s.InBlock = false;   // the block's code is complete

    s.NextToken();
    ExpectToken(s, {tkEndOfLine}, QString());
    GeneLineMarker(s);
    // The token after the block is read before the block is traced as ended:
    // where the text ends there, the listing's last line is the line end's.
    s.NextToken();
    s.Outdent();
    if (s.Lst)
        s.WriteTrace(s.TracePrefix + "End of Prog Bloc");
}

// sub block = SUB name end of line, statements, END SUB
// A name already given to a SUB or a label of the task is refused, and so is
// one the project or the language gives a meaning (RefuseNameTaken).
void CompileSubBlock(TCompileState& s)
{
    if (s.Lst)
        s.WriteTrace(s.TracePrefix + "Sub Bloc :" + s.Token().Text);
    s.InSubBlock = true;
    s.Indent();
    s.NextToken();
    startTemporaries(s);

    RefuseNameTaken(s, s.Token(), QStringLiteral("Sub"), QStringLiteral("a SUB needs a name of its own"));
    ExpectToken(s, {tkUndefinedIdentifier}, QString());
    QString name = s.Token().Text;
    if (const auto first = s.TaskSubNames.constFind(name); first != s.TaskSubNames.cend()) {
        throw ESyntaxic("Sub " + name + ": " + name + " is already the name of a SUB on line " +
                        QString::number(*first) + "; two SUBs of one task cannot share a name, so rename one.");
    }
    RefuseLabelAndSubOfOneName(QStringLiteral("Sub"), name, s.TaskLabelNames, "label");
    s.TaskSubNames.insert(name, s.Lexer->LineNumber);
    const TJumpTarget entry = s.Gen.GeneAsmLabel(name);
    const uint16_t position = entry.Position();
    if (name == QLatin1String("ERROR")) {
        s.ErrorHandler = position;
    } else {
        if (s.Lst)
            s.WriteTrace(s.TracePrefix + "Adding Sub : " + name + " at adress : " + QString::number(position));
        s.Subs.Add(name, tkSub, position, 0, 0, 0);
        TWordEntry ref;
        while (s.PendingSubs.Find(name, &ref) != 0) {
            s.PendingSubs.Remove(name, ref.Kind);
            s.Gen.Encoder().ObjPatchJump(ref.Address, entry);
        }
    }
    s.NextToken();
    ExpectToken(s, {tkEndOfLine}, QString());
    GeneLineMarker(s);

    s.OpenBlocks = {QStringLiteral("SUB")};
    compileBody(s);
    checkLabels(s);
    ExpectToken(s, {tkKeyWord}, QStringLiteral("END"));
    s.NextToken();
    ExpectBlockEnd(s, QStringLiteral("SUB"));
    s.OpenBlocks.clear();
    s.Gen.GeneAsmRet();
    s.Gen.CheckStackDepth(0, QStringLiteral("SUB ") + name);
    s.InBlock = false;   // the block's code is complete

    s.NextToken();
    s.Outdent();
    if (s.Lst)
        s.WriteTrace(s.TracePrefix + "End of SubBloc");
}
