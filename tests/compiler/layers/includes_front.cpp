// Built only by the layer tests: the generator includes a header of the
// lexer's stage, its sibling, and must fail to build.
#include "compiler/front/Lexer.h"
