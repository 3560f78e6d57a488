/*
 * Converts between double and the 6-byte real with integer shifts, so the host's byte order does
 * not matter. Encoding splits the value with frexp, rounds to 40 bits and drops the leading 1,
 * which decoding puts back.
 */
#include "model/codec/Real48.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr uint64_t kHiddenBit = uint64_t(1) << kFractionBits;   // the implicit leading 1
constexpr uint64_t kFractionMask = kHiddenBit - 1;

std::string rangeMessage(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return std::string("value ") + text + " does not fit in a 6-byte real";
}

// Rounds a 53-bit significand to 40 bits, to nearest with ties to even.
uint64_t roundTo40Bits(uint64_t significand53)
{
    // Drops 53 - 40 = 13 bits, so half is 4096; a remainder of exactly 4096 rounds up only when
    // kept is odd.
    constexpr int drop = 53 - (kFractionBits + 1);
    constexpr uint64_t half = uint64_t(1) << (drop - 1);
    constexpr uint64_t lowMask = (uint64_t(1) << drop) - 1;
    const uint64_t kept = significand53 >> drop;
    const uint64_t low = significand53 & lowMask;
    if (low > half || (low == half && (kept & 1)))
        return kept + 1;
    return kept;
}

} // namespace

Real48RangeError::Real48RangeError(double v)
    : std::range_error(rangeMessage(v)), value(v)
{
}

double real48Max()
{
    return std::ldexp(double((kHiddenBit << 1) - 1), 255 - kBias - kFractionBits);
}

double real48MinNormal()
{
    return std::ldexp(1.0, 1 - kBias);
}

double decodeReal48(const uint8_t* bytes)
{
    const int exponent = bytes[0];
    if (exponent == 0)
        return 0.0;
    uint64_t raw = 0;
    for (int i = 5; i >= 1; --i)
        raw = (raw << 8) | bytes[i];
    const bool negative = (raw >> kFractionBits) & 1;
    const uint64_t significand = kHiddenBit | (raw & kFractionMask);
    // The significand is an integer with 39 fraction bits: exponent byte 129 and fraction 0 give
    // 2^39 * 2^-39 = 1.
    const double magnitude = std::ldexp(double(significand), exponent - kBias - kFractionBits);
    return negative ? -magnitude : magnitude;
}

std::optional<Real48> tryEncodeReal48(double value)
{
    Real48 out{};
    if (std::isnan(value) || std::isinf(value))
        return std::nullopt;
    // Without this, frexp's exponent 0 for zero would be stored as 128, which decodes as 0.5.
    // Negative zero loses its sign here.
    if (value == 0.0)
        return out;
    int e = 0;
    const double m = std::frexp(std::fabs(value), &e);         // m in [0.5, 1)
    uint64_t significand = roundTo40Bits(uint64_t(std::ldexp(m, 53)));
    // frexp's m is half the stored significand, hence the - 1: 1.0 is 0.5 * 2^1, giving 129.
    int exponent = e + kBias - 1;
    if (significand == (kHiddenBit << 1)) {                    // rounded up to the next power of two
        significand >>= 1;
        ++exponent;
    }
    // Checked after the carry, so a value just under 2^-128 that rounds up to it is kept.
    if (exponent < 1)
        return out;                                            // below the smallest normal: 0
    if (exponent > 255)
        return std::nullopt;
    uint64_t raw = significand & kFractionMask;
    if (value < 0)
        raw |= kHiddenBit;                                     // sign bit, top of byte 5
    out[0] = uint8_t(exponent);
    for (int i = 1; i <= 5; ++i) {
        out[i] = uint8_t(raw & 0xFF);
        raw >>= 8;
    }
    return out;
}

Real48 encodeReal48(double value)
{
    const std::optional<Real48> r = tryEncodeReal48(value);
    if (!r)
        throw Real48RangeError(value);
    return *r;
}
