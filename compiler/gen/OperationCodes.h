#pragma once
// Operation codes: one byte naming one typed operation, turned into code by
// TCodeGenerator::GenerateOperation, which dispatches on the code itself.
// Codes 0 and 1 (the empty byte stack and the sub-expression marker) and codes
// above 72 generate nothing. The byte stack holds them as bytes
// (OperationFromByte).
#include "compiler/gen/GenStage.h"
#include <cstdint>

enum class TOperation : uint8_t {
    None = 0,
    Marker = 1,
    BitNot = 2,
    ByteNot = 3,
    IntegerNot = 4,
    LongNeg = 5,
    RealNeg = 6,
    RealPower = 7,
    ByteMultiply = 8,
    IntegerMultiply = 9,
    LongMultiply = 10,
    RealMultiply = 11,
    ByteDivide = 12,
    IntegerDivide = 13,
    LongDivide = 14,
    RealDivide = 15,
    ByteModulus = 16,
    IntegerModulus = 17,
    LongModulus = 18,
    BitAnd = 19,
    ByteAnd = 20,
    IntegerAnd = 21,
    ByteLeftShift = 22,
    IntegerLeftShift = 23,
    ByteRightShift = 24,
    IntegerRightShift = 25,
    BytePlus = 26,
    IntegerPlus = 27,
    LongPlus = 28,
    RealPlus = 29,
    StringPlus = 30,
    ByteMinus = 31,
    IntegerMinus = 32,
    LongMinus = 33,
    RealMinus = 34,
    BitOr = 35,
    ByteOr = 36,
    IntegerOr = 37,
    BitExclusiveOr = 38,
    ByteExclusiveOr = 39,
    IntegerExclusiveOr = 40,
    BitEqual = 41,
    ByteEqual = 42,
    IntegerEqual = 43,
    LongEqual = 44,
    RealEqual = 45,
    StringEqual = 46,
    BitDifferent = 47,
    ByteDifferent = 48,
    IntegerDifferent = 49,
    LongDifferent = 50,
    RealDifference = 51,
    StringDifference = 52,
    ByteLower = 53,
    IntegerLower = 54,
    LongLower = 55,
    RealLower = 56,
    StringLower = 57,
    ByteGreater = 58,
    IntegerGreater = 59,
    LongGreater = 60,
    RealGreater = 61,
    StringGreater = 62,
    ByteLowerEqual = 63,
    IntegerLowerEqual = 64,
    LongLowerEqual = 65,
    RealLowerEqual = 66,
    StringLowerEqual = 67,
    ByteGreaterEqual = 68,
    IntegerGreaterEqual = 69,
    LongGreaterEqual = 70,
    RealGreaterEqual = 71,
    StringGreaterEqual = 72,
};
constexpr uint8_t kFirstOperation = 2, kLastOperation = 72;

constexpr TOperation OperationFromByte(uint8_t code) { return static_cast<TOperation>(code); }
constexpr uint8_t OperationByte(TOperation op) { return static_cast<uint8_t>(op); }

namespace opcode {
using enum TOperation;
}
