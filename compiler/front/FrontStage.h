#pragma once
// The front/ stage's check: its headers are for the stage itself and for the
// stages above it, which link quilder-compiler-front and so receive its
// definition. A stage below that includes one of them fails here.
#ifndef QUILDER_COMPILER_FRONT
#error "compiler/front/ is included from a stage below it (only targets linking quilder-compiler-front may)"
#endif
