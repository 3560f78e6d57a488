#pragma once
// The gen/ stage's check: its headers are for the stage itself and for the
// stages above it, which link quilder-compiler-gen and so receive its
// definition. A stage below that includes one of them fails here.
#ifndef QUILDER_COMPILER_GEN
#error "compiler/gen/ is included from a stage below it (only targets linking quilder-compiler-gen may)"
#endif
