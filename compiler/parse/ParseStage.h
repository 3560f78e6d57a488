#pragma once
// The parse/ stage's check: its headers are for the stage itself and for the
// stages above it, which link quilder-compiler-parse and so receive its
// definition. A stage below that includes one of them fails here.
#ifndef QUILDER_COMPILER_PARSE
#error "compiler/parse/ is included from a stage below it (only targets linking quilder-compiler-parse may)"
#endif
