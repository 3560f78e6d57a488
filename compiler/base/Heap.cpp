/*
 * Hands out data-segment offsets for temporaries as a stack: Alloc raises Top, Release lowers it,
 * and Reset drops it back to Base.
 */
#include "compiler/base/Heap.h"
#include "compiler/base/CompileErrors.h"

uint16_t THeap::SizeOf(uint8_t kind)
{
    switch (kind) {
    case 40: return 1;   // bit
    case 41: return 1;   // byte
    case 42: return 2;   // integer
    case 43: return 4;   // long
    case 44: return 6;   // 6-byte real
    case 45: return 256;   // string: length byte and 255 characters
    default: return 0;
    }
}

uint16_t THeap::Alloc(uint8_t kind)
{
    uint32_t size = SizeOf(kind);
    // Summed in 32 bits so it cannot wrap: Top 65400 plus a 256-byte string gives 65656 and is
    // refused, where 16 bits would give 120 and pass.
    if (uint32_t(Top) + size > *limit_) {
        const uint32_t left = *limit_ > Top ? *limit_ - Top : 0;
        throw ESyntaxic(QStringLiteral("This statement's temporary values need %1 bytes more of the data segment, "
                                       "which has %2 bytes left below the local variables; split the statement into "
                                       "shorter ones, or use fewer variables.")
                            .arg(size)
                            .arg(left));
    }
    uint16_t offset = Top;
    blocks_.push_back({kind, offset});
    Top = uint16_t(Top + size);
    if (Top > Max)
        Max = Top;
    return offset;
}

void THeap::Release(uint16_t offset, uint8_t kind)
{
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
        if (it->offset == offset) {
            blocks_.erase(it);
            break;
        }
    }
    // Top falls by size alone, whatever the offset, so temporaries must be released last first,
    // each with the kind it was allocated with.
    Top = uint16_t(Top - SizeOf(kind));
}

void THeap::Reset()
{
    // Records of temporaries kept below Base go too; releasing one later finds no block but still
    // lowers Top.
    blocks_.clear();
    Top = Base;
}
