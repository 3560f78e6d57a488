// Built only by the layer tests: the driver includes the stages below it, as
// it may.
#include "compiler/base/WordList.h"
#include "compiler/front/Lexer.h"
#include "compiler/gen/CodeGen.h"
#include "compiler/parse/Expressions.h"
