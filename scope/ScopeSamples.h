#pragma once
// The sample store and its reading: 4000 values of 6 bytes, one block of
// 4000 div n values per recorded variable (n = 1 to 6), filled five sample
// instants at a time from the readout replies and read back as logic values
// through each variable's mask and shift.
#include "model/protocol/Messages.h"
#include "scope/ScopeTables.h"

#include <array>

struct TScopeSamples {
    std::array<tTypeBase, kScopeSampleCount> values{};
};

// Values in each variable's block (0 for no variable).
int sampleBlockSize(int variables);

// The number of readout requests for `points` points of `variables`
// variables: each brings five samples of every variable (0 for no variable).
int readoutRequests(int points, int variables);

// Point `point` (from 1) of variable `variable` (from 1) with n variables.
tTypeBase& sampleAt(TScopeSamples& s, int variables, int variable, int point);
const tTypeBase& sampleAt(const TScopeSamples& s, int variables, int variable, int point);

// Stores the reply of request `request` (from 1): its five rows, columns
// 1..n, as samples (request - 1) x 5 + 1 .. + 5 of each variable, as received.
void storeReply(TScopeSamples& s, int variables, int request, const tInfoVersPC& reply);

// A logic sample as a number: its first four bytes as an unsigned
// little-endian word, masked, shifted right.
double logicValue(const tTypeBase& sample, uint32_t mask, uint8_t shift);
