#pragma once
// THeap: the data-segment space of temporaries. Temporaries grow upward from
// offset 0; local variables grow downward from the variable limit; the two
// must never meet. Max only rises during a compile, and every PROG or SUB block
// starts its temporaries at Max, so no two blocks share a temporary.
#include <cstdint>
#include <vector>

class THeap {
public:
    // limit points at the compile's variable limit, read at every allocation.
    explicit THeap(const uint16_t* variableLimit) : limit_(variableLimit) {}

    // Size in bytes of a temporary of a local variable kind (40 bit .. 45 string).
    static uint16_t SizeOf(uint8_t kind);

    // Offset of a new temporary; ESyntaxic, with the room there is, when it
    // would reach above the variable limit.
    uint16_t Alloc(uint8_t kind);
    // Frees the first block at that offset (if any) and always lowers Top by
    // the kind's size.
    void Release(uint16_t offset, uint8_t kind);
    void Reset();
    void SetBaseToMax() { Base = Max; }
    // Mark keeps the temporaries allocated so far (a loop's own) out of the
    // reach of Reset until the matching Restore. The marks nest: each Restore
    // gives back the base of its own Mark, so the loop around a nested loop
    // keeps its temporaries reserved and frees them when it ends.
    void Mark()
    {
        savedBases_.push_back(Base);
        Base = Top;
    }
    void Restore()
    {
        if (savedBases_.empty())
            return;
        Base = savedBases_.back();
        savedBases_.pop_back();
    }
    int BlockCount() const { return int(blocks_.size()); }
    int MarkDepth() const { return int(savedBases_.size()); }

    uint16_t Top = 0, Base = 0, Max = 0;

private:
    struct Block {
        uint8_t kind;
        uint16_t offset;
    };
    const uint16_t* limit_;
    std::vector<Block> blocks_;
    std::vector<uint16_t> savedBases_;
};
