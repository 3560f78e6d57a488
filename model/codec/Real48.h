#pragma once
// The 6-byte real of the controller and of the project's binary files:
// byte 0 the exponent with bias 129 (0 means the value 0), bytes 1 to 5 a
// 39-bit fraction with an implicit leading 1, least significant byte first,
// the sign in the top bit of byte 5.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

using Real48 = std::array<uint8_t, 6>;

class Real48RangeError : public std::range_error {
public:
    explicit Real48RangeError(double value);
    double value;
};

// Largest and smallest positive normal values a 6-byte real holds.
constexpr double kReal48Max = 1.7014118346031e38;   // (2 - 2^-39) * 2^126, rounded for display
double real48Max();                                  // exact
double real48MinNormal();                            // 2^-128

// Decodes; exponent byte 0 gives 0 whatever the other bytes.
double decodeReal48(const uint8_t* bytes);
inline double decodeReal48(const Real48& r) { return decodeReal48(r.data()); }

// Encodes with rounding to nearest (ties to even). A value whose magnitude
// rounds below the smallest normal becomes 0; a value too large, an infinity
// or a NaN throws Real48RangeError.
Real48 encodeReal48(double value);

// Same without throwing: empty when out of range.
std::optional<Real48> tryEncodeReal48(double value);
