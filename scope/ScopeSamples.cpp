/*
 * Lays the samples out as one block per variable, so that storing a reply and reading a curve go
 * through the same index and must be given the same variable count.
 */
#include "scope/ScopeSamples.h"

int sampleBlockSize(int variables)
{
    return variables > 0 ? kScopeSampleCount / variables : 0;
}

int readoutRequests(int points, int variables)
{
    // The division drops a remainder: 4000 points of 6 variables take 4000 / 30 = 133 requests,
    // which bring 665 samples of each.
    return variables > 0 ? points / (kScopeRowsPerReply * variables) : 0;
}

static size_t sampleIndex(int variables, int variable, int point)
{
    // With 3 variables a block is 1333 values, so variable 2, point 1 is index 1333.
    return size_t((variable - 1) * sampleBlockSize(variables) + (point - 1));
}

tTypeBase& sampleAt(TScopeSamples& s, int variables, int variable, int point)
{
    return s.values.at(sampleIndex(variables, variable, point));
}

const tTypeBase& sampleAt(const TScopeSamples& s, int variables, int variable, int point)
{
    return s.values.at(sampleIndex(variables, variable, point));
}

void storeReply(TScopeSamples& s, int variables, int request, const tInfoVersPC& reply)
{
    for (int r = 1; r <= kScopeRowsPerReply; ++r)
        for (int v = 1; v <= variables; ++v)
            sampleAt(s, variables, v, (request - 1) * kScopeRowsPerReply + r) =
                reply.resultatScope[size_t(r - 1)][size_t(v - 1)];
}

double logicValue(const tTypeBase& sample, uint32_t mask, uint8_t shift)
{
    const uint32_t word = uint32_t(sample.AW(1)) | uint32_t(sample.AW(2)) << 16;
    return double((word & mask) >> shift);
}
