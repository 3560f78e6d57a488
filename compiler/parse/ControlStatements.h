#pragma once
// The statements that move control: GOTO to a label of the block and CALL of
// a SUB of the task. A target not yet defined is jumped to or called with a
// displacement corrected when it is defined (the pending label and SUB
// references). Both give the processor to the next task first.
#include "compiler/parse/ParseStage.h"

struct TCompileState;

// goto = GOTO label name
void CompileGoto(TCompileState& s);
// call = CALL sub name
void CompileCall(TCompileState& s);
