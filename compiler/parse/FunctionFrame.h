#pragma once
// What every expression function's compiler shares: the trace lines of a
// call, the brackets around argument expressions (with the marker that keeps
// the argument's operator chain from reaching an operation still pending in
// the surrounding expression), the comma between arguments, and the result
// pushes after a runtime call.
#include "compiler/parse/ParseStage.h"
#include "compiler/gen/RuntimeFunctions.h"
#include "compiler/parse/Expect.h"
#include "compiler/base/CompileErrors.h"
#include <QString>
#include <span>

struct TCompileState;

// Entry "<name> expression :" and the keyword's text, exit "End of <name>
// expression". The function's keyword (the current token) stands in the
// compile state's FunctionCalls while its arguments are read.
class TFunctionTrace {
public:
    TFunctionTrace(TCompileState& s, const char* name);
    ~TFunctionTrace();
    TFunctionTrace(const TFunctionTrace&) = delete;
    TFunctionTrace& operator=(const TFunctionTrace&) = delete;

private:
    TCompileState& s_;
    TTraceScope scope_;
};

// "(" around an argument expression: the bracket, the marker on the byte
// stack, the token after it.
void ExpectLeftBracket(TCompileState& s);
// ")" after an argument expression: the bracket, the marker removed, the
// token after it.
void ExpectRightBracket(TCompileState& s);
// "," between two arguments, and the token after it.
void ExpectComma(TCompileState& s);

// A runtime function named by its system or user number.
struct TRuntimeRef {
    constexpr TRuntimeRef(TSystemFunction f) : Kind(RuntimeKind::System), Number(RuntimeNumber(f)) {}
    constexpr TRuntimeRef(TUserFunction f) : Kind(RuntimeKind::User), Number(RuntimeNumber(f)) {}
    RuntimeKind Kind;
    uint8_t Number;
};
// The call, with the function's own name from the runtime table as its
// listing comment.
void CallRuntime(TCompileState& s, TRuntimeRef f);

// function "(" arguments ")" whose runtime call writes its result through
// the far address of a temporary of a local kind (44 real, 45 string): the
// temporary reserved, the arguments, its address, with the capacity 255
// after it for a string function that receives one, the call, and its
// address again as the function's value.
enum class TCapacity : uint8_t { None, Pushed };
void CallWritingTemporary(TCompileState& s, uint8_t kind, void (*arguments)(TCompileState& s), TRuntimeRef f,
                          TCapacity capacity = TCapacity::None);

// The row of a keyword code in a compiler's table of the functions or
// statements it serves. The dispatch that brought the compiler here found
// the keyword in its own table, so a missing row is a table out of step.
template <typename Row>
const Row& RowOf(std::span<const Row> rows, uint16_t code)
{
    for (const Row& r : rows)
        if (r.Code == code)
            return r;
    throw EContext("Keyword " + QString::number(code) + " has no compiler");
}
