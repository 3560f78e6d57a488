#pragma once
// The statements by which a task acts on the other tasks and on the
// controller's events: RUN, SUSPEND, CONTINUE and HALT of a task named in the
// text, SIGNAL and DIFFUSE of an event, MODIFYEVENT and DELAY.
//
// Tasks and events are numbered by the compile: a task by its record number
// when its PROG block is compiled, an event in the order in which SIGNAL or
// DIFFUSE first names it (at most 32). A name used before it has a number is
// pushed as 0 and the word is corrected later, in the object file and the task
// image of the task that used it.
#include "compiler/parse/ParseStage.h"
#include <QString>

struct TCompileState;

// Pushes the record number of the task named by the current token (a name
// no symbol has), or 0 to be corrected when that task's PROG block is
// compiled later in the same compile. Reads no token. Any other token is
// refused with ESyntaxic in one sentence that starts with `keyword` (the
// statement's or the function's word) and says what it takes.
void PushTaskRecord(TCompileState& s, const QString& keyword);

// task statement = ( RUN | SUSPEND | CONTINUE | HALT ) task name
void CompileRun(TCompileState& s);
void CompileSuspend(TCompileState& s);
void CompileContinue(TCompileState& s);
void CompileHalt(TCompileState& s);
// event statement = ( SIGNAL | DIFFUSE ) event name
void CompileSignal(TCompileState& s);
void CompileDiffuse(TCompileState& s);
// modifyevent = MODIFYEVENT "(" integer expression "," integer expression "," integer expression "," integer expression ")"
void CompileModifyEvent(TCompileState& s);
// delay = DELAY integer expression
void CompileDelay(TCompileState& s);
