// Built only by the layer tests: a stage below the parsers includes the
// compile state of the parse stage and must fail to build.
#include "compiler/parse/CompileState.h"
