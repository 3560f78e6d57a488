// Loads, stores and conversions run in the emulator; expected values are
// worked out here by hand or with plain C++.
#include "tests/support/Oracle.h"
#include "tests/runtime/Sequence.h"
#include <gtest/gtest.h>
#include <unicorn/unicorn.h>
#include <cmath>

namespace {

constexpr uint16_t DS = TEmulator::kDataSegment;

TEST(Constants, PushWordAndLong)
{
    TSequence s;
    // The return value is the offset of the pushed immediate, not of the instruction: the opcode
    // takes byte 0, so the word starts at 1. A caller can keep it and fill in the value once it is
    // known.
    const uint16_t at = s.Gen.GeneAsmPushWord(0);
    s.Gen.GeneAsmPushLong(0xFFFFFFFFu);
    s.Gen.GeneAsmPushLong(0x12345678u);
    EXPECT_EQ(at, 1);   // the immediate word of the first PUSH
    s.Gen.Encoder().ObjPatchWord(at, 0xBEEF);   // patching changes only the pushed value
    ASSERT_EQ(s.Run(), "");
    // One word and two longs make 2 + 4 + 4 = 10 bytes. StackWord and StackLong both take an index
    // in words counted from the top, so the last long is at 0, the one before it at 2 and the
    // first word at 4.
    ASSERT_EQ(s.StackBytes(), 10);
    EXPECT_EQ(s.Emu.StackLong(0), 0x12345678u);
    EXPECT_EQ(s.Emu.StackLong(2), 0xFFFFFFFFu);
    EXPECT_EQ(s.Emu.StackWord(4), 0xBEEF);
}

TEST(Constants, RuntimeAnswersInAXAndDXAX)
{
    TSequence s;
    s.Gen.GeneAsmPushAX();
    s.Gen.GeneAsmPushDXAX();
    // The registers are loaded after the code is generated but before it runs, standing in for
    // what a runtime function returns. DX is the high half of the long, and AX must still hold its
    // value for the second push.
    s.Emu.SetRegister(UC_X86_REG_AX, 0x5678);
    s.Emu.SetRegister(UC_X86_REG_DX, 0x1234);
    ASSERT_EQ(s.Run(), "");
    ASSERT_EQ(s.StackBytes(), 6);
    EXPECT_EQ(s.Emu.StackLong(0), 0x12345678u);
    EXPECT_EQ(s.Emu.StackWord(2), 0x5678);
}

TEST(Constants, PushMaskShiftsValueAndMask)
{
    // The bit number is pushed first and the value above it. Both are replaced: the mask 1 << bit
    // ends on top and the shifted value below it, so {4, 0xAB} leaves 0x0010 over 0x0AB0. The mask
    // depends on the bit number alone, even when the value is wider than one bit.
    const std::pair<uint16_t, uint16_t> cases[] = {{0, 1}, {3, 1}, {15, 1}, {4, 0xAB}, {8, 0x00FF}};
    for (auto [bit, value] : cases) {
        TSequence s;
        s.Gen.GeneAsmPushWord(bit);
        s.Gen.GeneAsmPushWord(value);
        s.Gen.GeneAsmPushMask();
        ASSERT_EQ(s.Run(), "");
        ASSERT_EQ(s.StackBytes(), 4);
        EXPECT_EQ(s.Emu.StackWord(0), uint16_t(1u << bit)) << bit;
        EXPECT_EQ(s.Emu.StackWord(1), uint16_t(value << bit)) << bit;
    }
}

// Reads through a far address, from the data segment and from the code
// segment (a constant of the literal pool, ES differing from DS).
TEST(FarReads, WordsAndLongsInMemoryOrderAndReversed)
{
    // The reads start at index 1, so the leading 00 would show up in a result if the index were
    // ignored. From 12 34 the plain word is 0x3412, low byte first, and the reversed one 0x1234.
    const QByteArray bytes = fromHex("00 12 34 56 78");
    for (bool inCode : {false, true}) {
        // Takes the read routine as a member pointer, so that all four run over both placements.
        // The checks inside are EXPECT because ASSERT needs a function returning void, and this
        // one returns the value read.
        auto run = [&](void (TCodeGenerator::*read)(uint16_t), int size) {
            TSequence s;
            const uint16_t pool = 0x0010;   // code starts after the pool
            if (inCode) {
                s.Emu.Write(TEmulator::kCodeSegment, pool, bytes);
                s.Gen.GeneAsmPushLocalStringConstantAdress(pool);
            } else {
                s.Gen.GeneAsmPushLocalAdress(s.PlaceBytes(bytes));
            }
            (s.Gen.*read)(1);
            // The argument keeps the code clear of the pool bytes, which occupy 0x10 to 0x14.
            EXPECT_EQ(s.Run(0x40), "");
            EXPECT_EQ(s.StackBytes(), size);
            return size == 2 ? uint32_t(s.Emu.StackWord(0)) : s.Emu.StackLong(0);
        };
        SCOPED_TRACE(inCode ? "pool constant" : "data");
        EXPECT_EQ(run(&TCodeGenerator::GeneAsmPushWordFromAdress, 2), 0x3412u);
        EXPECT_EQ(run(&TCodeGenerator::GeneAsmPushWordReverseFromAdress, 2), 0x1234u);
        EXPECT_EQ(run(&TCodeGenerator::GeneAsmPushLongFromAdress, 4), 0x78563412u);
        EXPECT_EQ(run(&TCodeGenerator::GeneAsmPushLongReverseFromAdress, 4), 0x12345678u);
    }
}

TEST(StringStores, CharactersWordsAndLongsAtAddressPlusIndex)
{
    struct Case {
        const char* name;
        std::function<void(TCodeGenerator&, uint16_t)> generate;
        QByteArray expected;   // bytes 0..7 of the string after the store
    };
    // The first byte is the length, 7, and the characters "ABCDEFG" follow. Indexes count from the
    // length byte, so index 2 is the "B" that the char case replaces with 5A.
    const QByteArray before = fromHex("07 41 42 43 44 45 46 47");
    const Case cases[] = {
        {"char", [](TCodeGenerator& g, uint16_t a) { g.GeneAsmModifyCharFromString(a, 2, 0x5A); },
         fromHex("07 41 5A 43 44 45 46 47")},
        {"word", [](TCodeGenerator& g, uint16_t a) { g.GeneAsmPushWord(0x1234); g.GeneAsmPushWordIntoString(a, 1); },
         fromHex("07 34 12 43 44 45 46 47")},
        {"word reversed",
         [](TCodeGenerator& g, uint16_t a) { g.GeneAsmPushWord(0x1234); g.GeneAsmPushWordReverseIntoString(a, 1); },
         fromHex("07 12 34 43 44 45 46 47")},
        {"long", [](TCodeGenerator& g, uint16_t a) { g.GeneAsmPushLong(0x12345678); g.GeneAsmPushLongIntoString(a, 3); },
         fromHex("07 41 42 78 56 34 12 47")},
        {"long reversed",
         [](TCodeGenerator& g, uint16_t a) { g.GeneAsmPushLong(0x12345678); g.GeneAsmPushLongReverseIntoString(a, 3); },
         fromHex("07 41 42 12 34 56 78 47")},
    };
    for (const Case& c : cases) {
        TSequence s;
        // The string is placed before the code is generated, because its address is built into the
        // store instructions. Each case starts from a new copy, so a stray write shows up against
        // the unchanged neighbours.
        const uint16_t a = s.PlaceBytes(before);
        c.generate(s.Gen, a);
        ASSERT_EQ(s.Run(), "") << c.name;
        // The stores must take their operand off the stack; a leftover word would shift whatever
        // the surrounding code pushed earlier.
        EXPECT_EQ(s.StackBytes(), 0) << c.name;
        EXPECT_EQ(toHex(s.Emu.ReadData(a, 8)), toHex(c.expected)) << c.name;
    }
}

TEST(Locals, PushAndPopEveryWordType)
{
    TSequence s;
    const uint16_t bit = s.PlaceBytes(fromHex("01")), byte = s.PlaceBytes(fromHex("C8")),
                   word = s.PlaceBytes(fromHex("34 12")), dword = s.PlaceBytes(fromHex("78 56 34 12"));
    // A byte holding 3 reads as the bit 1; a byte's high byte is 0.
    const uint16_t odd = s.PlaceBytes(fromHex("03 FF"));
    // The first value pushed ends deepest, so the checks below read in reverse: the long at words
    // 0 and 1, the integer at 2, the byte at 3 and the two bits at 4 and 5. That is 6 words, or 12
    // bytes, as bits and bytes each take a full word.
    s.Gen.GeneAsmPushLocalBit(odd);
    s.Gen.GeneAsmPushLocalBit(bit);
    s.Gen.GeneAsmPushLocalByte(byte);
    s.Gen.GeneAsmPushLocalInteger(word);
    s.Gen.GeneAsmPushLocalLong(dword);
    ASSERT_EQ(s.Run(), "");
    ASSERT_EQ(s.StackBytes(), 12);
    EXPECT_EQ(s.Emu.StackLong(0), 0x12345678u);
    EXPECT_EQ(s.Emu.StackWord(2), 0x1234);
    EXPECT_EQ(s.Emu.StackWord(3), 0x00C8);
    EXPECT_EQ(s.Emu.StackWord(4), 1);
    EXPECT_EQ(s.Emu.StackWord(5), 1);

    TSequence p;
    // The EE filling shows where a store ends. Bit and byte stores must write one byte each, or
    // they would spoil the neighbour; the ninth byte, still EE, shows that the long stopped after
    // four.
    const uint16_t target = p.PlaceBytes(QByteArray(12, char(0xEE)));
    p.Gen.GeneAsmPushWord(0x0003);     // a bit value is cut to bit 0
    p.Gen.GeneAsmPopLocalBit(target);
    p.Gen.GeneAsmPushWord(0x01C8);     // a byte value keeps its low byte
    p.Gen.GeneAsmPopLocalByte(target + 1);
    p.Gen.GeneAsmPushWord(0xBEEF);
    p.Gen.GeneAsmPopLocalInteger(target + 2);
    p.Gen.GeneAsmPushLong(0xCAFEBABE);
    p.Gen.GeneAsmPopLocalLong(target + 4);
    ASSERT_EQ(p.Run(), "");
    EXPECT_EQ(p.StackBytes(), 0);
    EXPECT_EQ(toHex(p.Emu.ReadData(target, 9)), "01 C8 EF BE BE BA FE CA EE");
}

TEST(Locals, RealAndStringCopiesThroughFarAddresses)
{
    TSequence s;
    const QByteArray real = fromHex("81 00 00 00 00 40");   // 1.5
    const uint16_t pool = 0x0010;
    s.Emu.Write(TEmulator::kCodeSegment, pool, real);
    // Two bytes longer than the real, so the seventh byte must still be EE after a copy of exactly
    // six.
    const uint16_t realTarget = s.PlaceBytes(QByteArray(8, char(0xEE)));
    s.Gen.GeneAsmPushLocalRealConstantAdress(pool);
    s.Gen.GeneAsmPopLocalRealAdress(realTarget);

    const uint16_t source = s.PlaceString("HELLO");
    // A string copy takes its size from the length byte: 05 and five characters make 6 bytes, and
    // the EE behind them stays.
    const uint16_t stringTarget = s.PlaceBytes(QByteArray(8, char(0xEE)));
    s.Gen.GeneAsmPushLocalAdress(source);
    s.Gen.GeneAsmPopLocalStringAdress(stringTarget);

    // With length 0 the copy must still write the length byte, or the target would keep its old
    // text.
    const uint16_t empty = s.PlaceString("");
    const uint16_t emptyTarget = s.PlaceBytes(QByteArray(3, char(0xEE)));
    s.Gen.GeneAsmPushLocalAdress(empty);
    s.Gen.GeneAsmPopLocalStringAdress(emptyTarget);
    ASSERT_EQ(s.Run(0x40), "");
    EXPECT_EQ(s.StackBytes(), 0);
    // The copies read from the code segment as well as from the data segment. Later code reaches
    // its locals through DS, so a copy that left it changed would break everything after it.
    EXPECT_EQ(s.Emu.Register(UC_X86_REG_DS), DS);   // DS restored after each copy
    EXPECT_EQ(toHex(s.Emu.ReadData(realTarget, 7)), toHex(real + fromHex("EE")));
    EXPECT_EQ(toHex(s.Emu.ReadData(stringTarget, 7)), toHex(QByteArray("\x05HELLO\xEE")));
    EXPECT_EQ(toHex(s.Emu.ReadData(emptyTarget, 2)), "00 EE");   // exactly one byte copied
}

TEST(SavedVariables, ReadSavedVarCopiesIntoTheLocal)
{
    TSequence s;
    // Seven distinct bytes let one source serve both copies: the integer takes 11 22, the real
    // takes 11 to 66, and the 77 must not arrive in either target.
    s.Emu.Write(TEmulator::kSavedSegment, 0x0020, fromHex("11 22 33 44 55 66 77"));
    const uint16_t word = s.PlaceBytes(QByteArray(3, char(0xEE))), real = s.PlaceBytes(QByteArray(7, char(0xEE)));
    s.Gen.GeneAsmSavedIntegerVariableToLocal(0x0020, word);
    s.Gen.GeneAsmSavedRealVariableToLocal(0x0020, real);
    ASSERT_EQ(s.Run(), "");
    EXPECT_EQ(s.StackBytes(), 0);
    EXPECT_EQ(toHex(s.Emu.ReadData(word, 3)), "11 22 EE");
    EXPECT_EQ(toHex(s.Emu.ReadData(real, 7)), "11 22 33 44 55 66 EE");
    ASSERT_EQ(s.Emu.Calls().size(), 2u);
    // The arguments are the offset in the saved segment, the far address of the local and the
    // number of bytes, 2 for an integer and 6 for a real. The size is the only thing that tells
    // the runtime which type it copies.
    const RuntimeCall& call = s.Emu.Calls()[0];
    EXPECT_EQ(call.name, "ReadSavedVar");
    ASSERT_EQ(call.arguments.size(), 3u);
    EXPECT_EQ(call.arguments[0].value, 0x20u);
    EXPECT_EQ(call.arguments[1].segment(), DS);
    EXPECT_EQ(call.arguments[1].offset(), word);
    EXPECT_EQ(call.arguments[2].value, 2u);
    EXPECT_EQ(s.Emu.Calls()[1].arguments[2].value, 6u);
}

TEST(LiteralPool, IntegerTableIndexedFromTheStack)
{
    TSequence s;
    const uint16_t table = 0x000C;
    s.Emu.Write(TEmulator::kCodeSegment, table, fromHex("11 11 22 22 33 33"));
    // The index counts integers, not bytes: entry 2 lies at 0x0C + 2 * 2 = 0x10 and holds 0x3333.
    // Used as a byte offset, 2 would give 0x2222.
    s.Gen.GeneAsmPushWord(2);
    s.Gen.GeneAsmPushGlobalIntegerConstant(table);
    ASSERT_EQ(s.Run(0x40), "");
    ASSERT_EQ(s.StackBytes(), 2);
    EXPECT_EQ(s.Emu.StackWord(0), 0x3333);
}

// One row of the conversion table. stackBytes is 2 or 4 and also decides whether the result is
// read as a word or as a long, so it must match the width the routine leaves.
struct WordConversion {
    const char* name;
    std::function<void(TCodeGenerator&)> generate;   // pushes operands and converts
    int stackBytes;
    uint32_t expected;
};

// googletest finds this overload through the namespace of WordConversion and prints the row's name
// in failures instead of its raw bytes.
void PrintTo(const WordConversion& c, std::ostream* os) { *os << c.name; }

class Conversions : public ::testing::TestWithParam<WordConversion> {};

TEST_P(Conversions, ResultOnTheStack)
{
    const WordConversion& c = GetParam();
    TSequence s;
    c.generate(s.Gen);
    ASSERT_EQ(s.Run(), "");
    ASSERT_EQ(s.StackBytes(), c.stackBytes);
    EXPECT_EQ(c.stackBytes == 4 ? s.Emu.StackLong(0) : s.Emu.StackWord(0), c.expected);
}

std::vector<WordConversion> conversions()
{
    using G = TCodeGenerator;
    // w and l return generators that push one word or one long. They capture the value by copy
    // because they run later, from the test body, when the arguments are gone.
    auto w = [](uint16_t v) { return [v](G& g) { g.GeneAsmPushWord(v); }; };
    auto l = [](uint32_t v) { return [v](G& g) { g.GeneAsmPushLong(v); }; };
    // Runs a before b, so a's operand lies below b's on the stack. Nested, it reads as value, bit
    // number, conversion.
    auto then = [](std::function<void(G&)> a, std::function<void(G&)> b) {
        return [a, b](G& g) { a(g); b(g); };
    };
    // Operand widths differ between routines: LongBitSet and LongBitReset take the bit number as a
    // long, LongToBit takes it as a word. BitSet turns 0x1000 with bit 3 into 0x1000 | 0x0008 =
    // 0x1008. MaskByteNumber clears the numbered byte and keeps the other, so 0 turns 0x1234 into
    // 0x1200. IntegerToByteNumber gives the low byte for 2 just as for 0.
    return {
        {"BitSet", then(then(w(0x1000), w(3)), [](G& g) { g.GeneAsmBitSet(); }), 2, 0x1008},
        {"BitReset", then(then(w(0xFFFF), w(15)), [](G& g) { g.GeneAsmBitReset(); }), 2, 0x7FFF},
        {"LongBitSet", then(then(l(0), l(31)), [](G& g) { g.GeneAsmLongBitSet(); }), 4, 0x80000000u},
        {"LongBitReset", then(then(l(0xFFFFFFFF), l(16)), [](G& g) { g.GeneAsmLongBitReset(); }), 4, 0xFFFEFFFFu},
        {"IntegerToByte bit 4", then(then(w(0x0010), w(4)), [](G& g) { g.GeneAsmIntegerToByte(); }), 2, 1},
        {"IntegerToByte bit 3", then(then(w(0xFFF7), w(3)), [](G& g) { g.GeneAsmIntegerToByte(); }), 2, 0},
        {"LongToBit bit 31", then(then(l(0x80000000u), w(31)), [](G& g) { g.GeneAsmLongToBit(); }), 2, 1},
        {"LongToBit bit 0", then(then(l(0xFFFFFFFEu), w(0)), [](G& g) { g.GeneAsmLongToBit(); }), 2, 0},
        {"ByteNumberToInteger 0", then(w(0x12AB), [](G& g) { g.GeneAsmByteNumberToInteger(0); }), 2, 0x00AB},
        {"ByteNumberToInteger 1", then(w(0x00AB), [](G& g) { g.GeneAsmByteNumberToInteger(1); }), 2, 0xAB00},
        {"IntegerToByteNumber 0", then(w(0x1234), [](G& g) { g.GeneAsmIntegerToByteNumber(0); }), 2, 0x34},
        {"IntegerToByteNumber 1", then(w(0x1234), [](G& g) { g.GeneAsmIntegerToByteNumber(1); }), 2, 0x12},
        {"IntegerToByteNumber 2", then(w(0x1234), [](G& g) { g.GeneAsmIntegerToByteNumber(2); }), 2, 0x34},
        {"LongToByteNumber 0", then(l(0x12345678), [](G& g) { g.GeneAsmLongToByteNumber(0); }), 2, 0x78},
        {"LongToByteNumber 1", then(l(0x12345678), [](G& g) { g.GeneAsmLongToByteNumber(1); }), 2, 0x56},
        {"LongToByteNumber 2", then(l(0x12345678), [](G& g) { g.GeneAsmLongToByteNumber(2); }), 2, 0x34},
        {"LongToByteNumber 3", then(l(0x12345678), [](G& g) { g.GeneAsmLongToByteNumber(3); }), 2, 0x12},
        {"MaskByteNumber 0", then(w(0x1234), [](G& g) { g.GeneAsmMaskByteNumber(0); }), 2, 0x1200},
        {"MaskByteNumber 1", then(w(0x1234), [](G& g) { g.GeneAsmMaskByteNumber(1); }), 2, 0x0034},
        {"BitToInteger", then(w(0x0003), [](G& g) { g.GeneAsmBitToInteger(); }), 2, 1},
        {"BitToLong", then(w(0x0001), [](G& g) { g.GeneAsmBitToLong(); }), 4, 1},
        {"ByteToLong", then(w(0xFF), [](G& g) { g.GeneAsmByteToLong(); }), 4, 255},
        {"IntegerToLong is unsigned", then(w(0xFFFF), [](G& g) { g.GeneAsmIntegerToLong(); }), 4, 65535},
        {"LongToInteger keeps the low word", then(l(0x12345678), [](G& g) { g.GeneAsmLongToInteger(); }), 2,
         0x5678},
        {"PushPile gives SP before the push", [](G& g) { g.GeneAsmPushPile(); }, 2, TEmulator::kStackTop},
    };
}

INSTANTIATE_TEST_SUITE_P(Routines, Conversions, ::testing::ValuesIn(conversions()),
                         [](const auto& info) {
                             // googletest accepts only letters, digits and underscores in these
                             // names, and they must be unique. "LongToBit bit 31" becomes
                             // "LongToBit_bit_31", so two rows must not differ in punctuation
                             // alone.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// Shares its name with the parameterized suite without a clash, since that one runs as
// Routines/Conversions.
TEST(Conversions, ToRealThroughLongToReal)
{
    struct Case {
        const char* name;
        std::function<void(TCodeGenerator&, uint16_t)> generate;
        double expected;
    };
    // Integers widen without sign, so 0xFFFF gives 65535, while a long is signed and keeps
    // -100000.
    const Case cases[] = {
        {"bit", [](TCodeGenerator& g, uint16_t t) { g.GeneAsmPushWord(1); g.GeneAsmBitToReal(t); }, 1},
        {"byte", [](TCodeGenerator& g, uint16_t t) { g.GeneAsmPushWord(200); g.GeneAsmByteToRealAdress(t); }, 200},
        {"integer", [](TCodeGenerator& g, uint16_t t) { g.GeneAsmPushWord(0xFFFF); g.GeneAsmIntegerToRealAdress(t); },
         65535},
        {"long", [](TCodeGenerator& g, uint16_t t) { g.GeneAsmPushLong(uint32_t(-100000)); g.GeneAsmLongToReal(t); },
         -100000},
    };
    for (const Case& c : cases) {
        TSequence s;
        // The generated code writes the real to this offset in the data segment and leaves its far
        // address, not the six bytes, on the stack: 4 bytes of segment and offset.
        const uint16_t temp = 0x0300;
        c.generate(s.Gen, temp);
        ASSERT_EQ(s.Run(), "") << c.name;
        ASSERT_EQ(s.StackBytes(), 4) << c.name;
        EXPECT_EQ(s.TopSegment(), DS);
        EXPECT_EQ(s.TopOffset(), temp);
        EXPECT_EQ(s.RealAt(DS, temp), c.expected) << c.name;
        // The narrower types are widened to a long first, so each case makes exactly one runtime
        // call, and always to the same function.
        ASSERT_EQ(s.Emu.Calls().size(), 1u);
        EXPECT_EQ(s.Emu.Calls()[0].name, "LongToReal");
    }
}

}
