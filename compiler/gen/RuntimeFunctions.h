#pragma once
// The controller runtime's functions that compiled code calls: INT 0EDh
// followed by a data word, n * 4 for system function n and (n + 1000) * 4 for
// user function n. The runtime takes its arguments from the stack and removes
// them; it answers in AX (a word or a truth value) or DX:AX (a long), or writes
// a real or a string through a far address passed to it.
//
// One table serves the code generator (the number and the comment its call
// carries in the listing) and the emulated runtime of the tests (the
// arguments and the answer).
#include "compiler/gen/GenStage.h"
#include <cstdint>
#include <vector>

enum class RuntimeKind : uint8_t { System, User };

struct TRuntimeFunction {
    RuntimeKind kind;
    uint8_t number;
    const char* comment;     // the listing comment of the call
    // The arguments in the order the call site pushes them: 'w' a word,
    // 'l' a long (32-bit push), 'f' a far address (segment, then offset).
    // nullptr while the call sites that fix them are not described yet.
    const char* arguments;
    // The answer: 'n' none, 'a' AX, 'd' DX:AX.
    char result;
};

const std::vector<TRuntimeFunction>& RuntimeFunctions();
// The entry for a function; nullptr for a number the runtime does not have.
const TRuntimeFunction* FindRuntimeFunction(RuntimeKind kind, uint8_t number);
// The data word that follows INT 0EDh.
uint16_t RuntimeCallWord(RuntimeKind kind, uint8_t number);
// The function a data word selects; false when the word names none.
bool DecodeRuntimeCallWord(uint16_t word, RuntimeKind& kind, uint8_t& number);

// Numbers of the functions the code generator calls itself.
namespace sysfn {
constexpr uint8_t ReadSavedVar = 1;
constexpr uint8_t RestartTacheUrgente = 15;
constexpr uint8_t CompareString = 38;
constexpr uint8_t AddString = 39;
constexpr uint8_t NegReal = 46;
constexpr uint8_t AddReal = 47;
constexpr uint8_t SubReal = 48;
constexpr uint8_t MulReal = 49;
constexpr uint8_t DivReal = 50;
constexpr uint8_t RealLT = 54;
constexpr uint8_t RealLE = 55;
constexpr uint8_t RealEQ = 56;
constexpr uint8_t RealGE = 57;
constexpr uint8_t RealGT = 58;
constexpr uint8_t LongToReal = 70;
}
namespace userfn {
constexpr uint8_t RealPower = 10;
constexpr uint8_t Debug = 110;
}
