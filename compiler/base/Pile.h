#pragma once
// TPile: the byte stack of pending operation codes and sub-expression markers.
// Every NOT, unary minus, bracket and function argument of an expression
// leaves one byte on it while the expression compilers recurse into what it
// encloses, so its height is the nesting depth of the expression: past
// kMaxHeight bytes the nesting is refused ("Expression nested too deeply")
// before the recursion exhausts the compiler's own stack. The operators of
// one level keep at most four codes on it (one per precedence), so the limit
// leaves far more nesting than any program needs.
#include "compiler/base/CompileErrors.h"
#include <cstdint>
#include <vector>

class TPile {
public:
    static constexpr int kMaxHeight = 1024;

    void Push(uint8_t b)
    {
        if (int(bytes_.size()) >= kMaxHeight)
            throw ESyntaxic(QStringLiteral("Expression nested too deeply"));
        bytes_.push_back(b);
    }
    // The top byte, removed; 0 when the stack is empty.
    uint8_t Pop()
    {
        if (bytes_.empty())
            return 0;
        uint8_t b = bytes_.back();
        bytes_.pop_back();
        return b;
    }
    // The top byte, kept; 0 when the stack is empty.
    uint8_t Top() const { return bytes_.empty() ? 0 : bytes_.back(); }
    bool IsEmpty() const { return bytes_.empty(); }
    void Clear() { bytes_.clear(); }

private:
    std::vector<uint8_t> bytes_;
};
