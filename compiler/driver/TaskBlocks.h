#pragma once
// The blocks of a task text: one PROG block, the task's main program, and any
// number of SUB blocks. The compile driver hands each block here; a block's
// body is a statement list, compiled by CompileInstruction until it raises
// EInstruction on END.
#include "compiler/driver/DriverStage.h"
#include "compiler/front/Token.h"
#include "compiler/parse/Dispatcher.h"
#include "compiler/parse/Expect.h"
#include "model/project/TaskList.h"
#include <QString>

struct TCompileState;

// The top level of a task's text: its PROG and SUB blocks up to the end of the
// text, with the first token not yet read. A text that ends inside a block is
// an error (ESyntaxic "Unexpected end of file"): the block has no end.
void CompileTaskText(TCompileState& s, const QString& taskName, TActivation activation);

// The current token is the word PROG (SUB); both leave the current token on
// the first token after the block.
void CompileProgBlock(TCompileState& s, const QString& taskName, TActivation activation);
void CompileSubBlock(TCompileState& s);

// The record number of the task being compiled: 0 for the event task, else its
// number, less 1 after the event task.
uint8_t RecordNumber(const TCompileState& s, TActivation activation);
