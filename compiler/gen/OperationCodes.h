#pragma once
// Operation codes: one byte naming one typed operation, turned into code by
// TCodeGenerator::GenerateOperation. Codes 0 and 1 (the empty byte stack and
// the sub-expression marker) and codes above 72 generate nothing.
#include "compiler/gen/GenStage.h"
#include <cstdint>

namespace opcode {
constexpr uint8_t None = 0, Marker = 1;
constexpr uint8_t BitNot = 2, ByteNot = 3, IntegerNot = 4, LongNeg = 5, RealNeg = 6, RealPower = 7;
constexpr uint8_t ByteMultiply = 8, IntegerMultiply = 9, LongMultiply = 10, RealMultiply = 11;
constexpr uint8_t ByteDivide = 12, IntegerDivide = 13, LongDivide = 14, RealDivide = 15;
constexpr uint8_t ByteModulus = 16, IntegerModulus = 17, LongModulus = 18;
constexpr uint8_t BitAnd = 19, ByteAnd = 20, IntegerAnd = 21;
constexpr uint8_t ByteLeftShift = 22, IntegerLeftShift = 23, ByteRightShift = 24, IntegerRightShift = 25;
constexpr uint8_t BytePlus = 26, IntegerPlus = 27, LongPlus = 28, RealPlus = 29, StringPlus = 30;
constexpr uint8_t ByteMinus = 31, IntegerMinus = 32, LongMinus = 33, RealMinus = 34;
constexpr uint8_t BitOr = 35, ByteOr = 36, IntegerOr = 37;
constexpr uint8_t BitExclusiveOr = 38, ByteExclusiveOr = 39, IntegerExclusiveOr = 40;
constexpr uint8_t BitEqual = 41, ByteEqual = 42, IntegerEqual = 43, LongEqual = 44, RealEqual = 45, StringEqual = 46;
constexpr uint8_t BitDifferent = 47, ByteDifferent = 48, IntegerDifferent = 49, LongDifferent = 50;
constexpr uint8_t RealDifference = 51, StringDifference = 52;
constexpr uint8_t ByteLower = 53, IntegerLower = 54, LongLower = 55, RealLower = 56, StringLower = 57;
constexpr uint8_t ByteGreater = 58, IntegerGreater = 59, LongGreater = 60, RealGreater = 61, StringGreater = 62;
constexpr uint8_t ByteLowerEqual = 63, IntegerLowerEqual = 64, LongLowerEqual = 65, RealLowerEqual = 66,
                  StringLowerEqual = 67;
constexpr uint8_t ByteGreaterEqual = 68, IntegerGreaterEqual = 69, LongGreaterEqual = 70, RealGreaterEqual = 71,
                  StringGreaterEqual = 72;
constexpr uint8_t First = 2, Last = 72;
}
