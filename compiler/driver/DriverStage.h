#pragma once
// The driver/ stage's check: its headers are for the stage itself and for the
// stages above it, which link quilder-compiler-driver and so receive its
// definition. A stage below that includes one of them fails here.
#ifndef QUILDER_COMPILER_DRIVER
#error "compiler/driver/ is included from a stage below it (only targets linking quilder-compiler-driver may)"
#endif
