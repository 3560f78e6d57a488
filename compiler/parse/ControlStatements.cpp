#include "compiler/parse/ControlStatements.h"
#include "compiler/parse/ChannelStatements.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CardFunctions.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Dispatcher.h"
#include "compiler/parse/Expect.h"
#include "compiler/parse/Expressions.h"
#include "compiler/parse/VariableAccess.h"
#include <span>

namespace {

// The channel byte of channel 1: FF00h minus the channel number.
// Each task's context record is 11 bytes, below the global variables.

// The jump to a label of the block: back to a known one, or forward with the
// displacement left to the label's definition.
void jumpToLabel(TCompileState& s, const QString& name)
{
    TWordEntry label;
    if (s.Labels.Find(name, &label) != 0) {
        s.Gen.GeneAsmJmp(TJumpTarget::At(label.Address), name);
    } else {
        const uint16_t at = s.Gen.GeneAsmJmp(kForward, name);
        s.PendingLabels.Add(name, tkLabel, at, 0, s.Token().Position, 0);
    }
}

// The call of a SUB of the task: to a known one, or forward with the
// displacement left to the SUB's block.
void callSub(TCompileState& s, const QString& name)
{
    TWordEntry sub;
    if (s.Subs.Find(name, &sub) != 0) {
        s.Gen.GeneAsmCall(TJumpTarget::At(sub.Address), name);
        if (s.Lst)
            s.WriteTrace(s.TracePrefix + "Call to existing sub");
    } else {
        const uint16_t at = s.Gen.GeneAsmCall(kForward, name);
        s.PendingSubs.Add(name, tkSub, at, 0, s.Token().Position, 0);
        if (s.Lst)
            s.WriteTrace(s.TracePrefix + "Undefined call");
    }
}

// A statement that names a label or a SUB, as its refusals say it: the
// statement ("Goto", "Case Call"), the word the task wrote (GOTO, JUMP,
// CALL, ICALL) and what it names.
struct TTargetStatement {
    const char* Statement;
    const char* Word;
    bool Sub;
};

// target name = label name | sub name
// A word that is no keyword and no symbol. One the project or the language
// gives a meaning is said as such, a label's colon written in the jump is
// said as such, and any other token is a name missing after `after` (the
// statement's word, or the comma of a CASE list). Reads no token.
QString targetName(TCompileState& s, const TTargetStatement& target, const QString& after)
{
    const TToken& t = s.Token();
    const QLatin1String word(target.Word);
    const QString article = QString::fromLatin1(word.front() == 'I' ? "an " : "a ");
    const QString statement = QLatin1String(target.Statement);
    RefuseNameTaken(s, t, statement,
                    target.Sub ? article + word + " calls a SUB, and a SUB needs a name of its own"
                               : article + word + " goes to a label, and a label needs a name of its own");
    if (t.Kind == tkLabel) {
        throw ESyntaxic(statement + " " + t.Text + ": " + t.Text +
                        " is written with a colon, which only the line that defines a label takes; write " + t.Text +
                        " without it.");
    }
    if (t.Kind != tkUndefinedIdentifier) {
        throw ESyntaxic(
            statement + (t.Text.isEmpty() ? QString() : " " + t.Text) + ": " +
            (target.Sub ? "the SUB's name is missing after " + after + "; write the name of a SUB of this task."
                        : "the label's name is missing after " + after + "; write the name of a label of this block."));
    }
    ExpectToken(s, {tkUndefinedIdentifier}, QString());
    return t.Text;
}

// After a target's name the line ends, a single-line IF goes on with its
// ELSE, or, in a CASE list, a comma leads to the next name. Anything else
// is text that follows the name: a second name where the line should end,
// or a CASE list's comma left out. Said here, before the statement loop
// stops at it and the block's end takes it for an undefined label or END.
void endAfterTarget(TCompileState& s, const TTargetStatement& target, const QString& name, bool inList)
{
    const TToken& t = s.Token();
    if (t.Kind == tkEndOfLine || (t.Kind == tkKeyWord && t.Text == QLatin1String("ELSE")) ||
        (inList && t.Kind == tkCommat))
        return;
    const QString statement = QLatin1String(target.Statement);
    const QString what = QLatin1String(target.Sub ? "the SUB's name " : "the label's name ") + name;
    if (inList) {
        throw ESyntaxic(statement + " " + name + " " + t.Text + ": " + t.Text + " follows " + what +
                        " without a comma; separate the " + QLatin1String(target.Sub ? "SUBs" : "labels") +
                        " of a CASE list with commas, or end the line after " + name + ".");
    }
    const QLatin1String word(target.Word);
    const QString article = QString::fromLatin1(word.front() == 'I' ? "an " : "a ");
    throw ESyntaxic(statement + " " + name + " " + t.Text + ": " + t.Text + " follows " + what +
                    " where the line should end; " + article + word +
                    (target.Sub ? " calls one SUB" : " goes to one label") + ", so end the line after " + name + ".");
}

// The jump or call to the named target, then past its name.
void toNamedTarget(TCompileState& s, void (*to)(TCompileState&, const QString&), const TTargetStatement& target)
{
    const QString name = targetName(s, target, QLatin1String(target.Word));
    to(s, name);
    s.NextToken();
    endAfterTarget(s, target, name, false);
}

// One statement of a single-line IF or ELSE; a token that starts none is
// reported under the branch's name.
void compileBranchStatement(TCompileState& s, const char* message)
{
    const QString prefix = s.TracePrefix;
    try {
        CompileInstruction(s);
    } catch (const EInstruction&) {
        s.TracePrefix = prefix;
        throw ESyntaxic(QLatin1String(message));
    }
}

// A loop that passes to the next task until a condition holds: the loop of
// WAIT STATE and WAIT with a condition.
void waitUntil(TCompileState& s)
{
    const QString head = NewLabelName(s);
    const TJumpTarget h = s.Gen.GeneAsmLabel(head);
    s.Gen.GeneAsmCallSuivant();
    BitExpression(s);
    s.Gen.GeneAsmIfNotJmp(h, head);
}

// The system menus CALL opens on the operator terminal, by name.
struct TSystemMenu {
    const char* Name;
    TUserFunction Function;
    const char* Comment;
};
constexpr TSystemMenu kSystemMenus[] = {
    {"_MENUTVK", userfn::Menu, "Menu"},         {"_PARAMTVK", userfn::Param, "Param"},
    {"_MANUTVK", userfn::Manu, "Manu"},         {"_VARIABTVK", userfn::Variable, "Variable"},
    {"_MEMORYTVK", userfn::Memory, "Memory"},   {"_CLOCKTVK", userfn::Clock, "Clock"},
};

const TSystemMenu* findSystemMenu(const QString& name)
{
    for (const TSystemMenu& m : std::span(kSystemMenus))
        if (name == QLatin1String(m.Name))
            return &m;
    return nullptr;
}

// What a FOR loop needs of its variable's type: the parser of its limit and
// step, and the operations on it. Lower is the unsigned comparison of a byte
// or integer step with the sum it gave; a long has none (its sum is signed).
struct TForType {
    uint8_t Kind;
    void (*Limit)(TCompileState&, bool);
    void (*Step)(TCompileState&, bool);
    void (TCodeGenerator::*Push)(uint16_t);
    void (TCodeGenerator::*Pop)(uint16_t);
    void (TCodeGenerator::*Greater)();
    void (TCodeGenerator::*Plus)();
    void (TCodeGenerator::*Lower)();
};
constexpr TForType kForTypes[] = {
    {tkLocalByteVariable, ByteExpression, ByteExpression, &TCodeGenerator::GeneAsmPushLocalByte,
     &TCodeGenerator::GeneAsmPopLocalByte, &TCodeGenerator::GeneAsmByteGreater, &TCodeGenerator::GeneAsmBytePlus,
     &TCodeGenerator::GeneAsmByteLower},
    {tkLocalIntegerVariable, IntegerExpression, ByteExpression, &TCodeGenerator::GeneAsmPushLocalInteger,
     &TCodeGenerator::GeneAsmPopLocalInteger, &TCodeGenerator::GeneAsmIntegerGreater,
     &TCodeGenerator::GeneAsmIntegerPlus, &TCodeGenerator::GeneAsmIntegerLower},
    {tkLocalLongVariable, LongExpression, LongExpression, &TCodeGenerator::GeneAsmPushLocalLong,
     &TCodeGenerator::GeneAsmPopLocalLong, &TCodeGenerator::GeneAsmLongGreater, &TCodeGenerator::GeneAsmLongPlus,
     nullptr},
};

const TForType* findForType(uint8_t kind)
{
    for (const TForType& t : std::span(kForTypes))
        if (t.Kind == kind)
            return &t;
    return nullptr;
}

// The loop itself, from the variable's initial assignment to the release of
// its limit and step; the current token is the loop variable, named name.
void compileForLoop(TCompileState& s, const TForType& type, const QString& name)
{
    TCodeGenerator& g = s.Gen;
    const uint16_t limit = s.Heap.Alloc(type.Kind);
    const uint16_t step = s.Heap.Alloc(type.Kind);
    CompileAssignment(s);
    TWordEntry entry;
    s.LocalVariables.Find(name, &entry);
    const uint16_t variable = entry.Address;

    const QString head = NewLabelName(s);
    const QString out = NewLabelName(s);
    ExpectToken(s, {tkKeyWord}, QStringLiteral("TO"));
    s.NextToken();
    type.Limit(s, false);
    (g.*type.Pop)(limit);
    if (s.Token().Text == QLatin1String("STEP")) {
        s.NextToken();
        type.Step(s, false);
    } else if (type.Kind == tkLocalLongVariable) {
        g.GeneAsmPushLong(1);
    } else {
        g.GeneAsmPushWord(1);
    }
    (g.*type.Pop)(step);

    // The loop ends when the variable has gone past the limit.
    const TJumpTarget h = g.GeneAsmLabel(head);
    (g.*type.Push)(variable);
    (g.*type.Push)(limit);
    (g.*type.Greater)();
    const uint16_t exit = g.GeneAsmIfJmp(kForward, out);

    // The body's statements release their temporaries, never the loop's.
    s.Heap.Mark();
    CompileStatementList(s);
    s.Heap.Restore();

    (g.*type.Push)(variable);
    (g.*type.Push)(step);
    (g.*type.Plus)();
    (g.*type.Pop)(variable);
    // A step that carries the variable past the largest value of its type
    // ends the loop too: the sum, cut to the type, would start the loop
    // again from the bottom of the range, so that a loop up to that value
    // (FOR I# = 0 TO 255) never ended. A byte or integer sum has wrapped when
    // it is below the step; a long one when the signed addition overflowed.
    uint16_t wrapped;
    if (type.Lower) {
        (g.*type.Push)(variable);
        (g.*type.Push)(step);
        (g.*type.Lower)();
        wrapped = g.GeneAsmIfJmp(kForward, out);
    } else {
        wrapped = g.GeneAsmJo(kForward, out);
    }
    g.GeneAsmCallSuivant();
    g.GeneAsmJmp(h, head);
    const TJumpTarget end = g.GeneAsmLabel(out);
    g.Encoder().ObjPatchJump(exit, end);
    g.Encoder().ObjPatchJump(wrapped, end);
    s.Heap.Release(step, type.Kind);
    s.Heap.Release(limit, type.Kind);
}

}   // namespace


void CompileStatementList(TCompileState& s)
{
    const int depth = s.Gen.StackDepth();
    const QString prefix = s.TracePrefix;
    try {
        while (s.Lst || StartsInstruction(s)) {
            CompileInstruction(s);
            s.Gen.CheckStackDepthAt(depth, [&] {
                return QStringLiteral("the statement before line %1").arg(s.Lexer->LineNumber);
            });
        }
    } catch (const EInstruction&) {
        s.TracePrefix = prefix;
    }
}

void CompileIf(TCompileState& s)
{
    TTraceScope trace(s, "If :", "End of If");
    TCodeGenerator& g = s.Gen;
    const QString elseLabel = NewLabelName(s);
    const QString endLabel = NewLabelName(s);
    s.NextToken();
    BitExpression(s);
    const uint16_t toElse = g.GeneAsmIfNotJmp(kForward, elseLabel);
    ExpectToken(s, {tkKeyWord}, QStringLiteral("THEN"));
    s.NextToken();
    uint16_t toEnd = 0;
    if (s.Token().Kind == tkEndOfLine) {
        s.OpenBlocks.append(QStringLiteral("IF"));
        {
            TTraceScope then(s, "Then : ", "End of Then");
            CompileStatementList(s);
        }
        toEnd = g.GeneAsmJmp(kForward, endLabel);
        g.Encoder().ObjPatchJump(toElse, g.GeneAsmLabel(elseLabel));
        if (s.Token().Text == QLatin1String("ELSE")) {
            TTraceScope otherwise(s, "Else :", "End of Else Instruction");
            s.NextToken();
            CompileStatementList(s);
        }
        ExpectToken(s, {tkKeyWord}, QStringLiteral("END"));
        s.NextToken();
        ExpectBlockEnd(s, QStringLiteral("IF"));
        s.OpenBlocks.removeLast();
        s.NextToken();
        GeneLineMarker(s);
    } else {
        compileBranchStatement(s, "IF : Instruction expected");
        toEnd = g.GeneAsmJmp(kForward, endLabel);
        g.Encoder().ObjPatchJump(toElse, g.GeneAsmLabel(elseLabel));
        if (s.Token().Text.toUpper() == QLatin1String("ELSE")) {
            s.NextToken();
            compileBranchStatement(s, "ELSE : Instruction expected");
        }
    }
    ExpectToken(s, {tkEndOfLine}, QString());
    g.Encoder().ObjPatchJump(toEnd, g.GeneAsmLabel(endLabel));
    GeneLineMarker(s);
}

void CompileWhile(TCompileState& s)
{
    TTraceScope trace(s, "While :", "End of While");
    TCodeGenerator& g = s.Gen;
    const QString out = NewLabelName(s);
    const QString head = NewLabelName(s);
    s.NextToken();
    const TJumpTarget h = g.GeneAsmLabel(head);
    BitExpression(s);
    const uint16_t exit = g.GeneAsmIfNotJmp(kForward, out);
    ExpectToken(s, {tkKeyWord}, QStringLiteral("DO"));
    s.NextToken();
    s.OpenBlocks.append(QStringLiteral("WHILE"));
    CompileStatementList(s);
    g.GeneAsmCallSuivant();
    g.GeneAsmJmp(h, head);
    g.Encoder().ObjPatchJump(exit, g.GeneAsmLabel(out));
    ExpectToken(s, {tkKeyWord}, QStringLiteral("END"));
    s.NextToken();
    ExpectBlockEnd(s, QStringLiteral("WHILE"));
    s.OpenBlocks.removeLast();
    s.NextToken();
    ExpectToken(s, {tkEndOfLine}, QString());
    GeneLineMarker(s);
}

void CompileRepeat(TCompileState& s)
{
    TTraceScope trace(s, "Repeat :", "End of Repeat");
    TCodeGenerator& g = s.Gen;
    const QString head = NewLabelName(s);
    const TJumpTarget h = g.GeneAsmLabel(head);
    g.GeneAsmCallSuivant();
    s.NextToken();
    CompileStatementList(s);
    ExpectToken(s, {tkKeyWord}, QStringLiteral("UNTIL"));
    s.NextToken();
    BitExpression(s);
    g.GeneAsmIfNotJmp(h, head);   // again while the condition is false
    ExpectToken(s, {tkEndOfLine}, QString());
    GeneLineMarker(s);
}

void CompileFor(TCompileState& s)
{
    TTraceScope trace(s, "For :", "For");
    s.NextToken();
    // A name longer than the kept 20 characters never matches its NEXT.
    const QString variable = s.Token().Text;
    const QString name = variable.left(20);
    if (const TForType* type = findForType(s.Token().Kind))
        compileForLoop(s, *type, variable);
    ExpectToken(s, {tkKeyWord}, QStringLiteral("NEXT"));
    s.NextToken();
    if (s.Token().Text != name)
        throw ESyntaxic(name + " expected");
    s.NextToken();
    ExpectToken(s, {tkEndOfLine}, QString());
    GeneLineMarker(s);
}

void CompileGoto(TCompileState& s)
{
    TTraceScope trace(s, "Goto :", "End of Goto");
    s.NextToken();
    s.Gen.GeneAsmCallSuivant();
    toNamedTarget(s, jumpToLabel, {"Goto", "GOTO", false});
}

void CompileJump(TCompileState& s)
{
    TTraceScope trace(s, "Jump :", "End of Jump");
    s.NextToken();
    toNamedTarget(s, jumpToLabel, {"Jump", "JUMP", false});
}

void CompileCall(TCompileState& s)
{
    TTraceScope trace(s, "Branch :", "End of Call");
    s.NextToken();
    s.Gen.GeneAsmCallSuivant();
    if (const TSystemMenu* menu = findSystemMenu(s.Token().Text)) {
        PushChannelByte(s, 1);
        s.Gen.GeneAsmCallUserFunction(menu->Function, QLatin1String(menu->Comment));
        s.NextToken();
    } else {
        toNamedTarget(s, callSub, {"Call", "CALL", true});
    }
}

void CompileICall(TCompileState& s)
{
    TTraceScope trace(s, "ICall :", "End of ICall");
    s.NextToken();
    toNamedTarget(s, callSub, {"ICall", "ICALL", true});
}

void CompileCase(TCompileState& s)
{
    TTraceScope trace(s, "Case :", "End of Case");
    TCodeGenerator& g = s.Gen;
    s.NextToken();
    const TToken& t = s.Token();
    const auto isJump = [&t] { return t.Kind == tkKeyWord && t.Code == 133; };   // GOTO
    const auto isCall = [&t] { return t.Kind == tkKeyWord && t.Code == 31; };   // CALL
    if (isJump() || isCall()) {
        throw ESyntaxic("Case " + t.Text + ": the value that chooses is missing before " + t.Text +
                        "; write an integer value between CASE and " + t.Text + ".");
    }
    IntegerExpression(s);
    const bool jumps = isJump();
    const bool calls = isCall();
    if (!jumps && !calls) {
        const QString todo = QStringLiteral("should follow the CASE's value; write GOTO and the labels to jump to, or "
                                            "CALL and the SUBs to call, after the value.");
        if (t.Kind == tkEndOfLine)
            throw ESyntaxic("Case: the line ends where GOTO or CALL " + todo);
        const QString word = WrittenToken(s, t);
        throw ESyntaxic("Case " + word + ": " + word + " stands where GOTO or CALL " + todo);
    }
    const QString caseEnd = QStringLiteral("#CASE");
    uint16_t endJump = 0, entryCount = 0;
    if (jumps)
        g.GeneAsmGotoCase(endJump, entryCount);
    else
        g.GeneAsmCallCase(endJump, entryCount);
    uint16_t names = 0;
    const TTargetStatement target =
        jumps ? TTargetStatement{"Case Goto", "GOTO", false} : TTargetStatement{"Case Call", "CALL", true};
    do {
        s.NextToken();
        const QString name = targetName(
            s, target, names == 0 ? QString::fromLatin1(jumps ? "GOTO" : "CALL") : QStringLiteral("the comma"));
        if (jumps) {
            jumpToLabel(s, name);
        } else {
            callSub(s, name);
            const uint16_t at = g.GeneAsmJmp(kForward, QStringLiteral("FinCase"));
            s.PendingLabels.Add(caseEnd, tkLabel, at, 0, 0, 0);
        }
        ++names;
        s.NextToken();
        endAfterTarget(s, target, name, true);
    } while (s.Token().Kind == tkCommat);
    const TJumpTarget end = g.GeneAsmLabel(QStringLiteral("FinCase"));
    g.Encoder().ObjPatchJump(endJump, end);
    g.Encoder().ObjPatchWord(entryCount, uint16_t(names - 1));
    TWordEntry ref;
    while (s.PendingLabels.Find(caseEnd, &ref) == tkLabel) {
        s.PendingLabels.Remove(caseEnd, tkLabel);
        g.Encoder().ObjPatchJump(ref.Address, end);
    }
}

void CompileExit(TCompileState& s)
{
    TTraceScope trace(s, "ExitSub :", "End of ExitSub");
    if (!s.InSubBlock)
        throw EContext("EXIT leaves a SUB and stands only inside a SUB block; remove it here, or move it into a SUB.");
    s.NextToken();
    ExpectToken(s, {tkKeyWord}, QStringLiteral("SUB"));
    s.NextToken();
    ExpectToken(s, {tkEndOfLine}, QString());
    s.Gen.GeneAsmRet();
}

void CompileWait(TCompileState& s)
{
    TTraceScope trace(s, "Wait :", "End of Wait");
    TCodeGenerator& g = s.Gen;
    s.NextToken();
    const QString word = s.Token().Text;
    if (word == QLatin1String("EVENT")) {
        s.NextToken();
        ExpectToken(s, {tkUndefinedIdentifier}, QString());
        const QString name = s.Token().Text;
        TWordEntry event;
        if (s.Events.Find(name, &event) != 0) {
            g.GeneAsmPushWord(event.Address);
        } else {
            // SIGNAL or DIFFUSE corrects the word when it numbers the event.
            const uint16_t at = g.GeneAsmPushWord(0);
            s.PendingEvents.Add(name, tkEvent, at, s.TaskNumber, s.Token().Position, 0);
        }
        g.GeneAsmCallSystemFunction(sysfn::WaitEvent, QStringLiteral("Wait Event"));
        s.NextToken();
    } else if (word == QLatin1String("STATE")) {
        s.NextToken();
        waitUntil(s);
    } else if (word == QLatin1String("KEY")) {
        s.NextToken();
        PushChannelByte(s, 1);
        g.GeneAsmPushLocalAdress(TaskKeyByteAddress(s));
        g.GeneAsmCallUserFunction(userfn::WaitKey, QStringLiteral("Wait Key"));
    } else {
        waitUntil(s);
    }
}
