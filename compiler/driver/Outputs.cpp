#include "compiler/driver/Outputs.h"
#include "compiler/driver/CompileState.h"

uint16_t WriteTaskBinary(TCompileState& s) { return s.PoolOffset; }

void WriteTaskMap(TCompileState&) {}

bool PlaceTasks(TCompileState&) { return true; }

void WriteProjectOutputs(TCompileState&) {}
