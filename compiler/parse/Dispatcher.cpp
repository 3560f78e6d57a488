#include "compiler/parse/Dispatcher.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/CardStatements.h"
#include "compiler/parse/ChannelStatements.h"
#include "compiler/parse/ControlStatements.h"
#include "compiler/parse/Expect.h"
#include "compiler/parse/SystemStatements.h"
#include "compiler/parse/TerminalStatements.h"
#include "compiler/parse/TaskStatements.h"
#include "compiler/parse/VariableAccess.h"
#include <span>
#include "model/project/Keywords.h"
#include <array>

namespace {

// The keyword statements, by code. The control, task, terminal, channel,
// system, PLC, CAN and cam box statements join here as they are written.
constexpr TKeywordStatement kKeywordStatements[] = {
    // Control statements
    {31, CompileCall},   // CALL
    {61, CompileCase},   // CASE
    {110, CompileExit},   // EXIT
    {120, CompileFor},   // FOR
    {133, CompileGoto},   // GOTO
    // The operator terminal.
    {71, CompileCls},   // CLS
    {176, CompileTerminalStatement},   // LOCATE
    {83, CompileTerminalStatement},   // CURSOR
    {27, CompileTerminalStatement},   // BOX
    {119, CompileTerminalStatement},   // FONT
    {137, CompileTerminalStatement},   // HLINE
    {162, CompileTerminalStatement},   // LED
    {223, CompileTerminalStatement},   // PIXEL
    {337, CompileTerminalStatement},   // VLINE
    {159, CompileTerminalStatement},   // KEYDELAY
    {160, CompileTerminalStatement},   // KEYREPEAT
    {21, CompileTerminalStatement},   // BACKLIGHT
    {26, CompileTerminalStatement},   // BEEP
    {30, CompileTerminalStatement},   // BUZZER
    // The channels and the serial ports.
    {210, CompileOpen},   // OPEN
    {70, CompileClose},   // CLOSE
    {240, CompilePrint},   // PRINT
    {151, CompileInput},   // INPUT
    {67, CompileClearChannel},   // CLEARIN
    {68, CompileClearChannel},   // CLEAROUT
    {267, CompileSeek},   // SEEK
    {326, CompileTx485},   // TX485
    {318, CompileTest},   // TEST
    {141, CompileICall},   // ICALL
    {142, CompileIf},   // IF
    {157, CompileJump},   // JUMP
    {258, CompileRepeat},   // REPEAT
    {338, CompileWait},   // WAIT
    {340, CompileWhile},   // WHILE
    // Task and event statements
    {76, CompileContinue},   // CONTINUE
    {93, CompileDelay},   // DELAY
    {94, CompileDiffuse},   // DIFFUSE
    {136, CompileHalt},   // HALT
    {262, CompileRun},   // RUN
    {277, CompileModifyEvent},   // MODIFYEVENT
    {279, CompileSignal},   // SIGNAL
    {311, CompileSuspend},   // SUSPEND
    // System, input-output and clock statements.
    {214, CompileOut},   // OUT
    {215, CompileOutb},   // OUTB
    {272, CompileSetInp},   // SETINP
    {273, CompileSetOut},   // SETOUT
    {276, CompileSetupCounter},   // SETUPCOUNTER
    {64, CompileClearCounter},   // CLEARCOUNTER
    {129, CompileGetClock},   // GETDATE
    {131, CompileGetClock},   // GETTIME
    {271, CompileSetClock},   // SETDATE
    {274, CompileSetClock},   // SETTIME
    {62, CompileSystemCall},   // CHKOK
    {243, CompileSystemCall},   // RAMTOFLASH
    {24, CompileSystemCall},   // FLASHTORAM
    {259, CompileSystemCall},   // RESTART
    {66, CompileSystemCall},   // CLEARFLASH
    {239, CompilePowerFail},   // POWERFAIL
    {339, CompileWatchDog},   // WATCHDOG
    {236, CompilePosStatement},   // POS
    // The PLC cycle.
    {224, CompilePlcInit},   // PLCINIT
    {234, CompilePlcReadInputs},   // PLCREADINPUTS
    {235, CompilePlcWriteOutputs},   // PLCWRITEOUTPUTS
    {231, CompilePlcOut},   // PLCOUT
    {232, CompilePlcOutb},   // PLCOUTB
    {233, CompilePlcOutw},   // PLCOUTW
    // The CANopen card.
    {291, CompileCanStatement},   // STARTCAN
    {302, CompileCanStatement},   // STOPCAN
    {275, CompileCanStatement},   // SETUPCAN
    {53, CompileCanStatement},   // CANSETUP#
    {55, CompileCanStatement},   // CANSETUP%
    {54, CompileCanStatement},   // CANSETUP&
    {47, CompileCanStatement},   // CANLOCAL#
    {49, CompileCanStatement},   // CANLOCAL%
    {48, CompileCanStatement},   // CANLOCAL&
    {50, CompileCanStatement},   // CANREMOTE#
    {52, CompileCanStatement},   // CANREMOTE%
    {51, CompileCanStatement},   // CANREMOTE&
    {220, CompileCanStatement},   // PDO
    {43, CompileCanStatement},   // CAN
    // Axis parameters and cam boxes.
    {237, CompilePosminP},   // POSMIN_P
    {39, CompileCambox},   // CAMBOX
    {41, CompileCamboxSeg},   // CAMBOXSEG
    {40, CompileCamboxDelay},   // CAMBOXDELAY
    {42, CompileCamboxVarStatement},   // CAMBOXVAR
    {287, CompileStartCambox},   // STARTCAMBOX
};

// label definition = name ":"
// The jumps written before the label reach it now. A name already a label of
// the block, or a SUB of the task, is refused, and so is one the project or
// the language gives a meaning: no jump could name it.
void defineLabel(TCompileState& s)
{
    const QString name = s.Token().Text;
    TToken word = s.Token();
    word.Kind = s.Lexer->WordKind(name);
    RefuseNameTaken(s, word, QStringLiteral("Label"), QStringLiteral("a label needs a name of its own"));
    const TJumpTarget label = s.Gen.GeneAsmLabel(name);
    TWordEntry first;
    if (s.Labels.Find(name, &first) != 0) {
        throw ESyntaxic("Label " + name + ": " + name + " is already the name of a label of this block on line " +
                        QString::number(first.Number) +
                        "; two labels of one block cannot share a name, so rename one.");
    }
    RefuseLabelAndSubOfOneName(QStringLiteral("Label"), name, s.TaskSubNames, "SUB");
    if (!s.TaskLabelNames.contains(name))   // one label per block: the first line is kept
        s.TaskLabelNames.insert(name, s.Lexer->LineNumber);
    s.Labels.Add(name, tkLabel, label.Position(), s.Lexer->LineNumber, 0, 0);   // Number: its line
    TWordEntry ref;
    while (s.PendingLabels.Find(name, &ref) == tkLabel) {
        s.PendingLabels.Remove(name, tkLabel);
        s.Gen.Encoder().ObjPatchJump(ref.Address, label);
    }
    s.NextToken();
}

// line end = end of line: the scheduler call after a non-empty line, the
// line marker before the next non-empty one.
void lineEnd(TCompileState& s)
{
    if (s.Lexer->PreviousToken.Kind != tkEndOfLine)
        s.Gen.GeneAsmCallscheduler();
    s.NextToken();
    if (s.Token().Kind == s.Lexer->PreviousToken.Kind)
        return;
    GeneLineMarker(s);
}

}   // namespace

TStatementCompiler FindKeywordStatement(uint16_t code)
{
    // The table's first row of each code, found once: every statement asks.
    using TIndex = std::array<TStatementCompiler, kKeywordCount + 1>;
    static const TIndex index = [] {
        TIndex t{};
        for (const TKeywordStatement& k : std::span(kKeywordStatements))
            if (k.Code <= kKeywordCount && !t[k.Code])
                t[k.Code] = k.Compile;
        return t;
    }();
    return code <= kKeywordCount ? index[code] : nullptr;
}

bool StartsInstruction(TCompileState& s)
{
    const TToken& t = s.Token();
    if (t.Kind == tkKeyWord)
        return FindKeywordStatement(t.Code) != nullptr;
    return IsGlobalVariableKind(t.Kind) || IsLocalVariableKind(t.Kind) || t.Kind == tkLabel || t.Kind == tkEndOfLine;
}

// statement = assignment | keyword statement | label definition | end of line
void CompileInstruction(TCompileState& s)
{
    TTraceScope trace(s, QStringLiteral("Instruction :"), QStringLiteral("End of Instruction"));
    const TToken& t = s.Token();
    // Every statement's temporaries are free again for the next one, those
    // of an assignment as well as a keyword statement's (an enclosing FOR
    // keeps its own through the heap's mark).
    if (IsGlobalVariableKind(t.Kind) || IsLocalVariableKind(t.Kind)) {
        CompileAssignment(s);
        s.Heap.Reset();
    } else if (t.Kind == tkKeyWord) {
        TStatementCompiler statement = FindKeywordStatement(t.Code);
        if (!statement)
            throw EInstruction("Instruction expected");
        statement(s);
        s.Heap.Reset();
    } else if (t.Kind == tkLabel) {
        defineLabel(s);
    } else if (t.Kind == tkEndOfLine) {
        lineEnd(s);
    } else {
        throw EInstruction("Instruction expected");
    }
}
