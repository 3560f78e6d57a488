#pragma once
// The stub of the controller's runtime functions: reads the data word after
// INT 0EDh, takes the function's arguments off the stack as the table gives
// them, runs a model of the function where the tests need one, and answers in
// AX or DX:AX. Reals are 6-byte reals (the core codec); strings are
// length-prefixed.
#include "tests/runtime/Emulator.h"
#include <string>

struct RuntimeStub {
    // Serves the call whose INT 0EDh has just run; fills in the call's
    // function and arguments. Returns "" or what the stub could not do.
    static std::string Serve(TEmulator& emu, RuntimeCall& call);
};
