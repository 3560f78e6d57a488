// Every operation code run in the emulator on a table of operands; the
// expected results are computed here with plain C++ arithmetic.
#include "compiler/gen/OperationCodes.h"
#include "tests/runtime/Sequence.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace {

// How an operand lies on the stack and how it is read. Bits, bytes and integers each take one
// 16-bit word; a long takes two.
enum class Type { Bit, Byte, Integer, Long };

// Pushes a value of a word or long type with the generator's constant pushes.
void pushValue(TSequence& s, Type type, int64_t value)
{
    // The casts keep the low bits of a negative value in two's complement, so a long of -1 is
    // pushed as FFFFFFFFh.
    if (type == Type::Long)
        s.Gen.GeneAsmPushLong(static_cast<uint32_t>(value));
    else
        s.Gen.GeneAsmPushWord(static_cast<uint16_t>(value));
}

// One row of the table: an operation code, the type of its operands and a model of its result. A
// truth result is one word whatever the operand type, so a comparison of longs takes 8 bytes off
// the stack and leaves 2.
struct WordCase {
    const char* name;
    TOperation code;
    Type type;
    bool truthResult;                                  // a comparison: one word 0 or 1
    // Works in 64 bits, where these operands do not overflow, so a result that wraps in the
    // generated code has to be cut by the row itself. A unary row is still passed a second
    // argument and ignores it.
    std::function<int64_t(int64_t, int64_t)> expect;   // nullptr operand b for unary codes
    bool unary = false;
};

// These three cut a 64-bit result to the width the generated code leaves. For example, u8(200 +
// 100) is 44, u16(0 - 1) is 65535, and s32(2147483647 + 1) is -2147483648.
int64_t u8(int64_t v) { return v & 0xFF; }
int64_t u16(int64_t v) { return v & 0xFFFF; }
int64_t s32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Rows without a cut state that the result fits as it is. ByteMultiply is one of them because its
// whole product stays in the word: 255 * 255 = 65025. Shift counts are masked with 31, as the
// processor does from the 80186 on: a byte shift of 200 by 100 shifts by 4, and 3200 cut to a byte
// is 128.
std::vector<WordCase> wordCases()
{
    using namespace opcode;
    // Captured by value in the rows, since they outlive this function and a reference to the local
    // lambda would dangle.
    auto b = [](int64_t x) { return x ? 1 : 0; };
    return {
        {"BitNot", BitNot, Type::Bit, false, [](int64_t a, int64_t) { return a ^ 1; }, true},
        {"BitAnd", BitAnd, Type::Bit, false, [](int64_t a, int64_t c) { return a & c; }},
        {"BitOr", BitOr, Type::Bit, false, [](int64_t a, int64_t c) { return a | c; }},
        {"BitExclusiveOr", BitExclusiveOr, Type::Bit, false, [](int64_t a, int64_t c) { return a ^ c; }},
        {"BitEqual", BitEqual, Type::Bit, true, [b](int64_t a, int64_t c) { return b(a == c); }},
        {"BitDifferent", BitDifferent, Type::Bit, true, [b](int64_t a, int64_t c) { return b(a != c); }},

        {"ByteNot", ByteNot, Type::Byte, false, [](int64_t a, int64_t) { return u8(~a); }, true},
        {"BytePlus", BytePlus, Type::Byte, false, [](int64_t a, int64_t c) { return u8(a + c); }},
        {"ByteMinus", ByteMinus, Type::Byte, false, [](int64_t a, int64_t c) { return u8(a - c); }},
        {"ByteMultiply", ByteMultiply, Type::Byte, false, [](int64_t a, int64_t c) { return a * c; }},
        {"ByteDivide", ByteDivide, Type::Byte, false, [](int64_t a, int64_t c) { return a / c; }},
        {"ByteModulus", ByteModulus, Type::Byte, false, [](int64_t a, int64_t c) { return a % c; }},
        {"ByteAnd", ByteAnd, Type::Byte, false, [](int64_t a, int64_t c) { return a & c; }},
        {"ByteOr", ByteOr, Type::Byte, false, [](int64_t a, int64_t c) { return a | c; }},
        {"ByteExclusiveOr", ByteExclusiveOr, Type::Byte, false, [](int64_t a, int64_t c) { return a ^ c; }},
        {"ByteLeftShift", ByteLeftShift, Type::Byte, false, [](int64_t a, int64_t c) { return u8(a << (c & 31)); }},
        {"ByteRightShift", ByteRightShift, Type::Byte, false, [](int64_t a, int64_t c) { return a >> (c & 31); }},
        {"ByteEqual", ByteEqual, Type::Byte, true, [b](int64_t a, int64_t c) { return b(a == c); }},
        {"ByteDifferent", ByteDifferent, Type::Byte, true, [b](int64_t a, int64_t c) { return b(a != c); }},
        {"ByteLower", ByteLower, Type::Byte, true, [b](int64_t a, int64_t c) { return b(a < c); }},
        {"ByteGreater", ByteGreater, Type::Byte, true, [b](int64_t a, int64_t c) { return b(a > c); }},
        {"ByteLowerEqual", ByteLowerEqual, Type::Byte, true, [b](int64_t a, int64_t c) { return b(a <= c); }},
        {"ByteGreaterEqual", ByteGreaterEqual, Type::Byte, true, [b](int64_t a, int64_t c) { return b(a >= c); }},

        {"IntegerNot", IntegerNot, Type::Integer, false, [](int64_t a, int64_t) { return u16(~a); }, true},
        {"IntegerPlus", IntegerPlus, Type::Integer, false, [](int64_t a, int64_t c) { return u16(a + c); }},
        {"IntegerMinus", IntegerMinus, Type::Integer, false, [](int64_t a, int64_t c) { return u16(a - c); }},
        {"IntegerMultiply", IntegerMultiply, Type::Integer, false, [](int64_t a, int64_t c) { return u16(a * c); }},
        {"IntegerDivide", IntegerDivide, Type::Integer, false, [](int64_t a, int64_t c) { return a / c; }},
        {"IntegerModulus", IntegerModulus, Type::Integer, false, [](int64_t a, int64_t c) { return a % c; }},
        {"IntegerAnd", IntegerAnd, Type::Integer, false, [](int64_t a, int64_t c) { return a & c; }},
        {"IntegerOr", IntegerOr, Type::Integer, false, [](int64_t a, int64_t c) { return a | c; }},
        {"IntegerExclusiveOr", IntegerExclusiveOr, Type::Integer, false, [](int64_t a, int64_t c) { return a ^ c; }},
        {"IntegerLeftShift", IntegerLeftShift, Type::Integer, false,
         [](int64_t a, int64_t c) { return u16(a << (c & 31)); }},
        {"IntegerRightShift", IntegerRightShift, Type::Integer, false,
         [](int64_t a, int64_t c) { return a >> (c & 31); }},
        {"IntegerEqual", IntegerEqual, Type::Integer, true, [b](int64_t a, int64_t c) { return b(a == c); }},
        {"IntegerDifferent", IntegerDifferent, Type::Integer, true, [b](int64_t a, int64_t c) { return b(a != c); }},
        {"IntegerLower", IntegerLower, Type::Integer, true, [b](int64_t a, int64_t c) { return b(a < c); }},
        {"IntegerGreater", IntegerGreater, Type::Integer, true, [b](int64_t a, int64_t c) { return b(a > c); }},
        {"IntegerLowerEqual", IntegerLowerEqual, Type::Integer, true, [b](int64_t a, int64_t c) { return b(a <= c); }},
        {"IntegerGreaterEqual", IntegerGreaterEqual, Type::Integer, true,
         [b](int64_t a, int64_t c) { return b(a >= c); }},

        {"LongNeg", LongNeg, Type::Long, false, [](int64_t a, int64_t) { return s32(-a); }, true},
        {"LongPlus", LongPlus, Type::Long, false, [](int64_t a, int64_t c) { return s32(a + c); }},
        {"LongMinus", LongMinus, Type::Long, false, [](int64_t a, int64_t c) { return s32(a - c); }},
        {"LongMultiply", LongMultiply, Type::Long, false, [](int64_t a, int64_t c) { return s32(a * c); }},
        {"LongDivide", LongDivide, Type::Long, false, [](int64_t a, int64_t c) { return a / c; }},
        {"LongModulus", LongModulus, Type::Long, false, [](int64_t a, int64_t c) { return a % c; }},
        {"LongEqual", LongEqual, Type::Long, true, [b](int64_t a, int64_t c) { return b(a == c); }},
        {"LongDifferent", LongDifferent, Type::Long, true, [b](int64_t a, int64_t c) { return b(a != c); }},
        {"LongLower", LongLower, Type::Long, true, [b](int64_t a, int64_t c) { return b(a < c); }},
        {"LongGreater", LongGreater, Type::Long, true, [b](int64_t a, int64_t c) { return b(a > c); }},
        {"LongLowerEqual", LongLowerEqual, Type::Long, true, [b](int64_t a, int64_t c) { return b(a <= c); }},
        {"LongGreaterEqual", LongGreaterEqual, Type::Long, true, [b](int64_t a, int64_t c) { return b(a >= c); }},
    };
}

// Operand pairs per type (values as the type reads them: unsigned bytes and
// integers, signed longs).
std::vector<std::pair<int64_t, int64_t>> operands(Type type)
{
    // No pair for a type with a division has a zero as its second value. Keep that in mind when
    // adding pairs, as the same list serves every operation of the type.
    switch (type) {
    case Type::Bit:
        // The complete truth table of two bits.
        return {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    case Type::Byte:
        // Includes values above 127, where a signed reading would turn comparisons round, and
        // pairs that leave the byte range: 200 + 100 wraps to 44, 0 - 1 to 255, and 200 * 2 gives
        // 400.
        return {{0, 1}, {1, 1}, {200, 100}, {200, 2}, {100, 200}, {255, 255}, {17, 5}, {128, 7}, {3, 8}, {255, 1}};
    case Type::Integer:
        // 0x8001 against 0x7FFF tells unsigned from signed comparison: unsigned it is the greater,
        // signed it would be negative. 40000 + 30000 wraps to 4464, and shifting 4660 left by 16
        // pushes out every bit of the word and gives 0.
        return {{0, 1},     {1, 2},      {65535, 1},  {1, 65535}, {40000, 30000}, {12345, 7},
                {256, 255}, {0x8000, 2}, {0xFFFF, 15}, {4660, 16}, {1000, 1000}, {0x8001, 0x7FFF}};
    // The signs are mixed to pin down division, which truncates toward zero: -7 by 2 gives -3
    // remainder -1, and 7 by -2 gives -3 remainder 1. Products that overflow keep their low 32
    // bits: 65536 * 65536 leaves 0, and 100000 * 100000 leaves 1410065408.
    case Type::Long:
        return {{-1, 1},          {1, -1},         {123456789, -987}, {-123456789, 987}, {2147483647, 1},
                {-2147483647, 3}, {65536, 65536},  {-7, 2},           {7, -2},           {0, 5},
                {100000, 100000}, {-5, -5}};
    }
    // The switch returns for each enumerator; this serves a value outside the enumeration.
    return {};
}

// A zero divisor has no expected value: the C++ division in the row would be undefined, and the
// processor's own division faults. A new dividing code has to be added to this list to get the
// same protection.
bool skip(const WordCase& c, int64_t a, int64_t b)
{
    const bool divides = c.code == opcode::ByteDivide || c.code == opcode::ByteModulus ||
                         c.code == opcode::IntegerDivide || c.code == opcode::IntegerModulus ||
                         c.code == opcode::LongDivide || c.code == opcode::LongModulus;
    (void)a;
    return divides && b == 0;
}

// GoogleTest finds this function through the namespace of its argument and prints the row's name
// instead of its raw bytes.
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class WordOperations : public ::testing::TestWithParam<WordCase> {};

// For each operand pair, a fresh sequence pushes the operands, runs the one operation and compares
// what is left on the stack with the row's model. A new TSequence per pair keeps the code, the
// stack and the list of calls of one pair out of the next.
TEST_P(WordOperations, ResultsMatchPlainArithmetic)
{
    const WordCase& c = GetParam();
    for (auto [a, b] : operands(c.type)) {
        if (skip(c, a, b))
            continue;
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(a) + ", " + std::to_string(b));
        TSequence s;
        // The left operand goes first, so the right one is on top of the stack. The order matters
        // for subtraction, division, shifts and the ordered comparisons.
        pushValue(s, c.type, a);
        if (!c.unary)
            pushValue(s, c.type, b);
        s.Gen.GenerateOperation(c.code);
        ASSERT_EQ(s.Run(), "");
        // The generator's count of the stack against the emulated processor's.
        EXPECT_EQ(s.Gen.StackDepth(), s.StackBytes());
        const int64_t expected = c.expect(a, b);
        if (c.type == Type::Long && !c.truthResult) {
            ASSERT_EQ(s.StackBytes(), 4);
            // The row's results for longs are signed, so the stack's 32 bits are read as signed
            // too; FFFFFFFFh has to compare equal to -1.
            EXPECT_EQ(int32_t(s.Emu.StackLong(0)), expected);
        } else {
            ASSERT_EQ(s.StackBytes(), 2);
            // The word is read unsigned, which is why the rows for NOT and subtraction cut to
            // 0..65535 or 0..255 and do not expect negative numbers.
            EXPECT_EQ(s.Emu.StackWord(0), expected);
        }
        // These operations have to be done by the emitted instructions alone, without a call to
        // the runtime.
        EXPECT_TRUE(s.Emu.Calls().empty());
    }
}

// The row's name becomes part of the test's name. GoogleTest requires such names to be unique and
// to consist of letters, digits and underscores, so a new row's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Codes, WordOperations, ::testing::ValuesIn(wordCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- reals ----

struct RealCase {
    const char* name;
    TOperation code;
    // Truth values are returned as 1.0 or 0.0 so that one signature serves arithmetic and
    // comparisons alike.
    std::function<double(double, double)> expect;   // value, or 0/1 for comparisons
    bool truthResult;
    bool unary;
    // Two codes may share a function: RealDifference expects fRealEQ, like RealEqual, so the
    // generated code has to turn the answer round.
    const char* function;   // the runtime function called
};

std::vector<RealCase> realCases()
{
    using namespace opcode;
    auto t = [](bool v) { return v ? 1.0 : 0.0; };
    return {
        {"RealNeg", RealNeg, [](double a, double) { return -a; }, false, true, "NegReal"},
        {"RealPlus", RealPlus, [](double a, double b) { return a + b; }, false, false, "AddReal"},
        {"RealMinus", RealMinus, [](double a, double b) { return a - b; }, false, false, "SubReal"},
        {"RealMultiply", RealMultiply, [](double a, double b) { return a * b; }, false, false, "MulReal"},
        {"RealDivide", RealDivide, [](double a, double b) { return a / b; }, false, false, "DivReal"},
        {"RealPower", RealPower, [](double a, double b) { return std::pow(a, b); }, false, false, "RealPower"},
        {"RealEqual", RealEqual, [t](double a, double b) { return t(a == b); }, true, false, "fRealEQ"},
        {"RealDifference", RealDifference, [t](double a, double b) { return t(a != b); }, true, false, "fRealEQ"},
        {"RealLower", RealLower, [t](double a, double b) { return t(a < b); }, true, false, "RealLT"},
        {"RealGreater", RealGreater, [t](double a, double b) { return t(a > b); }, true, false, "RealGT"},
        {"RealLowerEqual", RealLowerEqual, [t](double a, double b) { return t(a <= b); }, true, false, "RealLE"},
        {"RealGreaterEqual", RealGreaterEqual, [t](double a, double b) { return t(a >= b); }, true, false,
         "RealGE"},
    };
}

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class RealOperations : public ::testing::TestWithParam<RealCase> {};

// Operands go in as far addresses, and the runtime does the arithmetic. An arithmetic code also
// hands over the address of a temporary and leaves that address on the stack as its result; a
// comparison uses no temporary and leaves a truth word.
TEST_P(RealOperations, RuntimeComputesIntoATemporary)
{
    const RealCase& c = GetParam();
    std::vector<std::pair<double, double>> pairs = {{1.5, 2.25}, {-3, 0.5}, {1e10, 3}, {2, 10}, {2.5, 2.5}, {0.1, -7}};
    // The power needs pairs of its own: -3 to the power 0.5 has no real value, and std::pow would
    // give NaN. These cover a negative base with a whole exponent (-27), a negative exponent
    // (0.01) and a zero exponent (1).
    if (c.code == opcode::RealPower)
        pairs = {{1.5, 2.25}, {-3, 3}, {2, 10}, {10, -2}, {2.5, 0}};
    for (auto [a, b] : pairs) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(a) + ", " + std::to_string(b));
        TSequence s;
        s.Gen.GeneAsmPushLocalAdress(s.PlaceReal(a));
        if (!c.unary)
            s.Gen.GeneAsmPushLocalAdress(s.PlaceReal(b));
        s.Gen.GenerateOperation(c.code);
        ASSERT_EQ(s.Run(), "");
        // The generator's count of the stack against the emulated processor's.
        EXPECT_EQ(s.Gen.StackDepth(), s.StackBytes());
        ASSERT_EQ(s.Emu.Calls().size(), 1u);
        const RuntimeCall& call = s.Emu.Calls()[0];
        EXPECT_EQ(call.name, c.function);
        if (c.truthResult) {
            ASSERT_EQ(s.StackBytes(), 2);
            EXPECT_EQ(s.Emu.StackWord(0), c.expect(a, b));
            EXPECT_EQ(call.arguments.size(), 2u);
            // The checks below concern the temporary, which a comparison does not have.
            continue;
        }
        // Three far addresses (two for the negation) went to the runtime; the
        // result is the far address of the temporary.
        EXPECT_EQ(call.arguments.size(), c.unary ? 2u : 3u);
        ASSERT_EQ(s.StackBytes(), 4);
        ASSERT_EQ(s.Temps.size(), 1u);
        EXPECT_EQ(s.TopSegment(), TEmulator::kDataSegment);
        // The result has to be the very temporary the generator asked for, and the size check
        // above shows that it asked for one.
        EXPECT_EQ(s.TopOffset(), s.Temps[0]);
        const double expected = c.expect(a, b);
        // A 6-byte real has a 40-bit mantissa, a relative precision near 1e-12, so 1e-11 leaves
        // room for rounding the operands and the result. The tolerance shrinks with the expected
        // value: for 2.5 - 2.5 it is 0 and the result must be exact.
        EXPECT_NEAR(s.RealAt(s.TopSegment(), s.TopOffset()), expected, std::fabs(expected) * 1e-11);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, RealOperations, ::testing::ValuesIn(realCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- strings ----

struct StringCase {
    const char* name;
    TOperation code;
    // Comparing std::string orders characters as unsigned bytes and puts a string before its own
    // extensions, and the generated code is held to the same order.
    std::function<bool(const std::string&, const std::string&)> relation;
};

std::vector<StringCase> stringCases()
{
    using namespace opcode;
    return {
        {"StringEqual", StringEqual, [](const std::string& a, const std::string& b) { return a == b; }},
        {"StringDifference", StringDifference, [](const std::string& a, const std::string& b) { return a != b; }},
        {"StringLower", StringLower, [](const std::string& a, const std::string& b) { return a < b; }},
        {"StringGreater", StringGreater, [](const std::string& a, const std::string& b) { return a > b; }},
        {"StringLowerEqual", StringLowerEqual, [](const std::string& a, const std::string& b) { return a <= b; }},
        {"StringGreaterEqual", StringGreaterEqual,
         [](const std::string& a, const std::string& b) { return a >= b; }},
    };
}

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

class StringComparisons : public ::testing::TestWithParam<StringCase> {};

// The six relations share one runtime function, so the difference between them lies in how the
// generated code turns its answer into 0 or 1.
TEST_P(StringComparisons, AnswerOfCompareStringBecomesATruthValue)
{
    const StringCase& c = GetParam();
    // The pairs cover less, equal and greater. \"AB\" follows its prefix \"A\", while \"B\"
    // follows the longer \"AAA\" because the first character decides before the length. The byte
    // E9h must sort after \"e\" (65h); read as signed it would come before.
    const std::pair<std::string, std::string> pairs[] = {
        {"ABC", "ABD"}, {"ABC", "ABC"}, {"ABD", "ABC"}, {"", "A"}, {"AB", "A"}, {"", ""}, {"B", "AAA"}, {"\xE9", "e"}};
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(std::string(c.name) + " '" + a + "', '" + b + "'");
        TSequence s;
        s.Gen.GeneAsmPushLocalAdress(s.PlaceString(QByteArray::fromStdString(a)));
        // The length byte is stored with the characters, so an empty string is still a valid
        // operand of one zero byte.
        s.Gen.GeneAsmPushLocalAdress(s.PlaceString(QByteArray::fromStdString(b)));
        s.Gen.GenerateOperation(c.code);
        ASSERT_EQ(s.Run(), "");
        // The generator's count of the stack against the emulated processor's.
        EXPECT_EQ(s.Gen.StackDepth(), s.StackBytes());
        ASSERT_EQ(s.StackBytes(), 2);
        EXPECT_EQ(s.Emu.StackWord(0), c.relation(a, b) ? 1 : 0);
        ASSERT_EQ(s.Emu.Calls().size(), 1u);
        EXPECT_EQ(s.Emu.Calls()[0].name, "compareString");
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, StringComparisons, ::testing::ValuesIn(stringCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The result is a far address of a temporary, as with reals. In the last pair 200 + 100 characters
// exceed the limit, so the 200 of the first string and 55 of the second remain.
TEST(StringPlus, ConcatenatesIntoATemporaryUpTo255Characters)
{
    const std::pair<QByteArray, QByteArray> pairs[] = {
        {"ABC", "DEF"}, {"", "X"}, {"", ""}, {QByteArray(200, 'a'), QByteArray(100, 'b')}};
    for (const auto& [a, b] : pairs) {
        TSequence s;
        s.Gen.GeneAsmPushLocalAdress(s.PlaceString(a));
        s.Gen.GeneAsmPushLocalAdress(s.PlaceString(b));
        s.Gen.GenerateOperation(opcode::StringPlus);
        ASSERT_EQ(s.Run(), "");
        ASSERT_EQ(s.StackBytes(), 4);
        ASSERT_EQ(s.Temps.size(), 1u);
        EXPECT_EQ(s.TopOffset(), s.Temps[0]);
        EXPECT_EQ(s.StringAt(s.TopSegment(), s.TopOffset()), (a + b).left(255));
        const RuntimeCall& call = s.Emu.Calls().at(0);
        EXPECT_EQ(call.name, "AddString");
        // The two operands, the temporary and the maximum length. Arguments are listed in the
        // order they were pushed, so the last one is the top of the stack.
        ASSERT_EQ(call.arguments.size(), 4u);
        EXPECT_EQ(call.arguments[3].value, 255u);   // the maximum length, on top
    }
}

TEST(OperationCodes, CodesOutsideTwoToSeventyTwoGenerateNothing)
{
    // 1 and 73 are the neighbours of the valid range, and 0 and 255 the ends of the byte. The
    // check is on the emitted code itself, so nothing is run.
    for (int code : {0, 1, 73, 100, 255}) {
        TSequence s;
        s.Gen.GenerateOperation(OperationFromByte(static_cast<uint8_t>(code)));
        EXPECT_EQ(s.Obj.Code().size(), 0) << code;
    }
}

// The whole 16-bit byte product stays on the stack (200 * 2 gives 400), and
// a byte division or modulus after it divides the whole word and cuts the
// result to a byte: no DIV BL overflow faults the controller.
TEST(ByteMultiply, WholeProductThenByteDivisionOrModulus)
{
    // The operation computes a * b and then applies second with c; c is not pushed when second is
    // None.
    struct Case {
        uint16_t a, b;
        TOperation second;
        uint16_t c;
        uint16_t expected;
    };
    // Most products are above 255, so a second operation that read just the low byte would show:
    // 400 has the low byte 144, and 144 / 4 would give 36 instead of 100.
    const Case cases[] = {
        {200, 2, opcode::None, 0, 400},              // the product alone
        {200, 2, opcode::ByteDivide, 4, 100},
        {20, 20, opcode::ByteModulus, 7, 1},
        {200, 2, opcode::ByteDivide, 1, 144},        // 400 cut to a byte; DIV BL would fault
        {200, 2, opcode::ByteModulus, 1, 0},
        {255, 255, opcode::ByteDivide, 255, 255},
        {255, 255, opcode::ByteModulus, 254, 1},     // 65025 = 256 * 254 + 1
        {10, 10, opcode::ByteDivide, 3, 33},         // where DIV BL does not fault, its results
        {10, 10, opcode::ByteModulus, 3, 1},
    };
    for (const Case& c : cases) {
        TSequence s;
        s.Gen.GeneAsmPushWord(c.a);
        s.Gen.GeneAsmPushWord(c.b);
        s.Gen.GenerateOperation(opcode::ByteMultiply);
        // The product stays on the stack as the left operand of the second operation, with no step
        // between them that could cut it to a byte.
        if (c.second != opcode::None) {
            s.Gen.GeneAsmPushWord(c.c);
            s.Gen.GenerateOperation(c.second);
        }
        ASSERT_EQ(s.Run(), "") << c.a << " " << c.b << " " << c.c;
        ASSERT_EQ(s.StackBytes(), 2);
        EXPECT_EQ(s.Emu.StackWord(0), c.expected) << c.a << " " << c.b << " " << c.c;
    }
}

// The compare answers the emulated runtime gives have junk in AH; only AL
// counts.
TEST(StringComparisons, OnlyTheAnswerInALCounts)
{
    // The strings are equal, so AL is 0 and \"different\" must give 0. Code that tested the whole
    // of AX would take the junk in AH for a difference and leave 1.
    TSequence s;
    s.Gen.GeneAsmPushLocalAdress(s.PlaceString("ABC"));
    s.Gen.GeneAsmPushLocalAdress(s.PlaceString("ABC"));
    s.Gen.GenerateOperation(opcode::StringDifference);
    ASSERT_EQ(s.Run(), "");
    EXPECT_EQ(s.Emu.StackWord(0), 0);
}

}
