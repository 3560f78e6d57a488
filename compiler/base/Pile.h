#pragma once
// TPile: the byte stack of pending operation codes and sub-expression markers.
#include <cstdint>
#include <vector>

class TPile {
public:
    void Push(uint8_t b) { bytes_.push_back(b); }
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
