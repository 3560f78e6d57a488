// The bytes, listing lines and returned positions of GeneAsm routines, as
// documented, where neither the emulator nor the listing oracle shows them.
#include "compiler/base/CompileErrors.h"
#include "compiler/gen/CodeGen.h"
#include "compiler/gen/OperationCodes.h"
#include "tests/support/Oracle.h"
#include "tests/support/TestSupport.h"
#include <QDir>

namespace {

// A generator whose program listing is kept (in memory and in a file).
class GenTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        QDir().mkpath(path("P.REP"));
        listing.LstSwitch = true;
        listing.OpenListing(path("P.REP/T"));
    }
    QString lst() const { return QString::fromLatin1(listing.LstText()); }
    QString bytes() const { return toHex(obj.Code()); }

    TObjectFile obj;
    TListing listing;
    std::vector<uint8_t> kinds;
    TCodeGenerator gen{obj, listing, [this](uint8_t kind) {
                           kinds.push_back(kind);
                           return uint16_t(0x0010 * kinds.size());
                       }};
};

TEST_F(GenTest, RuntimeCalls)
{
    gen.GeneAsmCallUserFunction(userfn::Debug, "Debug");
    gen.GeneAsmCallUserFunction(userfn::Cls, "Cls");
    gen.GeneAsmCallSystemFunction(sysfn::LongToReal, "LongToReal");
    EXPECT_EQ(bytes(), "CD ED 58 11 CD ED A0 0F CD ED 18 01");
    EXPECT_TRUE(lst().contains("\t\tDW\t01158h\t\t\t\t;Debug"));
    EXPECT_TRUE(lst().contains("\t\tINT\t0EDh\t\t\t\t;User function"));
    EXPECT_TRUE(lst().contains("\t\tINT\t0EDh\t\t\t\t;System function"));
}

TEST_F(GenTest, SchedulerAndNextTaskHaveOnlyTheirBanners)
{
    gen.GeneAsmCallscheduler();
    gen.GeneAsmCallSuivant();
    EXPECT_EQ(bytes(), "CD EC CD EB");
    EXPECT_EQ(lst(), "\r\n;----GeneAsmCallscheduler----\r\n\r\n\r\n;----GeneAsmCallSuivant----\r\n\r\n");
}

TEST_F(GenTest, CompareALBLHasNoBanner)
{
    gen.GeneAsmMovBL(0);
    gen.GeneAsmCompareALBL();
    EXPECT_EQ(bytes(), "B3 00 38 D8");
    EXPECT_EQ(lst(),
              "\r\n;----GeneAsmMovBL----\r\n\r\n\t\tMOV\tBL,000h\t\t\t\t;\r\n"
              "\t\tCMP\tAL,BL\t\t\t\t;Test for equal\r\n");
}

TEST_F(GenTest, PushesReturnThePositionOfTheirWord)
{
    EXPECT_EQ(gen.GeneAsmPushWord(0), 1);
    gen.GeneAsmPushLong(0xFFFFFFFF);
    EXPECT_EQ(gen.GeneAsmPushWord(7), 10);
    EXPECT_EQ(bytes(), "68 00 00 66 68 FF FF FF FF 68 07 00");
    EXPECT_TRUE(lst().contains("\t\tPUSH\tDWord FFFFFFFFh\t\t\t;"));
}

TEST_F(GenTest, JumpsAndCallsReturnTheirDisplacementField)
{
    EXPECT_EQ(gen.GeneAsmJmp(kForward, "L"), 1);
    EXPECT_EQ(gen.GeneAsmJc(kForward, "L"), 5);
    EXPECT_EQ(gen.GeneAsmIfJmp(kForward, "L"), 14);
    EXPECT_EQ(gen.GeneAsmIfNotJmp(kForward, "L"), 23);
    EXPECT_EQ(bytes(), "E9 00 00 0F 84 00 00 58 0F BA E0 00 0F 82 00 00 58 0F BA E0 00 0F 83 00 00");
    EXPECT_TRUE(lst().contains("\t\tJE\tL\t\t\t\t;"));

    TObjectFile o;
    TListing l;
    TCodeGenerator g(o, l, nullptr);
    for (int i = 0; i < 0x20; ++i)
        o.AppendByte(0x90);
    EXPECT_EQ(g.GeneAsmCall(TJumpTarget::At(0x10), "S"), 0x21);
    EXPECT_EQ(g.GeneAsmCall(kForward, "S"), 0x24);
    EXPECT_EQ(toHex(o.Code().mid(0x20)), "E8 ED FF E8 00 00");
}

TEST_F(GenTest, CaseTables)
{
    uint16_t end = 0, count = 0;
    gen.GeneAsmGotoCase(end, count);
    EXPECT_EQ(bytes(), "5B 4B B8 00 00 39 C3 0F 87 00 00 69 DB 03 00 E8 00 00 58 05 08 00 01 D8 50 C3");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(end, 9);
    EXPECT_TRUE(lst().contains("\t\tMUL\tBX,3\t\t\t\t;"));
    EXPECT_TRUE(lst().contains("\t\tADD\t08H\t\t\t\t;"));
    EXPECT_TRUE(lst().contains("\t\tPOP\tBX\t\t\t\t;Selector"));

    TObjectFile o;
    TListing l;
    TCodeGenerator g(o, l, nullptr);
    g.GeneAsmCallCase(end, count);
    EXPECT_EQ(toHex(o.Code().mid(11, 4)), "69 DB 06 00");
}

TEST_F(GenTest, ProgressCodeIsSixBytesForTraceAndSevenForDebug)
{
    gen.Task = {3, true, false};
    gen.GeneAsmModifVarTrace(0x0102);
    EXPECT_EQ(bytes(), "C7 06 84 FF 02 01");
    gen.GeneAsmCallDebug(0x0102);
    EXPECT_EQ(obj.Code().size(), 13);
    EXPECT_EQ(toHex(obj.Code().mid(6)), "68 02 01 CD ED 58 11");
    EXPECT_TRUE(lst().contains("\t\tMOV\tDS:[$FF80+(Num-1)*2],Numero\t;"));
    EXPECT_TRUE(lst().contains("\t\tPUSH\t00102h\t\t\t\t;"));
}

TEST_F(GenTest, InitStoresSPAndBPInTheContextRecord)
{
    gen.Task.EventSeen = true;
    gen.GeneAsmInit(3, 0x1000);
    EXPECT_EQ(bytes(), "89 26 EF 0F 89 2E ED 0F");
    EXPECT_TRUE(lst().contains("\t\tMOV\tDS:[00FEFh],SP\t\t\t;"));
}

TEST_F(GenTest, RealAndStringOperationsTakeTheirTemporaries)
{
    gen.GenerateOperation(opcode::RealPlus);
    gen.GenerateOperation(opcode::StringPlus);
    gen.GenerateOperation(opcode::RealLower);   // comparisons need no temporary
    EXPECT_EQ(kinds, (std::vector<uint8_t>{TCodeGenerator::kKindReal, TCodeGenerator::kKindString}));
    // PUSH DS; PUSH 0010h; INT 0EDh; DW AddReal; PUSH DS; PUSH 0010h
    EXPECT_EQ(toHex(obj.Code().left(14)), "1E 68 10 00 CD ED BC 00 1E 68 10 00 1E 68");
}

TEST_F(GenTest, BannersNameTheirRoutine)
{
    gen.GenerateOperation(opcode::BytePlus);
    gen.GenerateOperation(opcode::IntegerMinus);
    gen.GenerateOperation(opcode::ByteLeftShift);
    gen.GenerateOperation(opcode::IntegerAnd);
    gen.GenerateOperation(opcode::RealDifference);
    for (const char* banner :
         {";----GeneAsmBytePlus;----", ";----GeneAsmIntegerMinus;----", ";----GeneAsmByteLeftShift;----",
          ";----GeneAsmIntegerAnd----", ";----GeneAsmRealDifference----", ";----GeneAsmCallSystemFunction----"})
        EXPECT_TRUE(lst().contains(QString(banner) + "\r\n")) << banner;
    EXPECT_TRUE(lst().contains("\t\tDW\t000E0h\t\t\t\t;RealEQ"));
}

TEST_F(GenTest, ComparisonListingsWriteALOnlyForTheEqualities)
{
    gen.GenerateOperation(opcode::IntegerEqual);
    gen.GenerateOperation(opcode::IntegerDifferent);
    gen.GenerateOperation(opcode::LongLower);
    gen.GenerateOperation(opcode::StringGreater);
    const QString text = lst();
    EXPECT_TRUE(text.contains("\t\tSETE\tAL\t\t\t\t;"));
    EXPECT_TRUE(text.contains("\t\tSETNE\tAX\t\t\t\t;"));
    EXPECT_TRUE(text.contains("\t\tSETL\tAX\t\t\t\t;"));
    EXPECT_TRUE(text.contains("\t\tCMP\tAL,01H\t\t\t\t;"));
    EXPECT_TRUE(text.contains("\t\tSETE\tAX\t\t\t\t;"));   // the string comparison
}

// The byte product is cut to a byte: XOR AH,AH follows MUL BL.
TEST_F(GenTest, ByteMultiplyPushesTheWholeProduct)
{
    gen.GeneAsmByteMultiply();
    EXPECT_EQ(bytes(), "5B 58 F6 E3 50");
}

// A byte division divides the whole word by the divisor byte; the quotient is
// cut to a byte, the remainder is one already.
TEST_F(GenTest, ByteDivisionDividesTheWholeWord)
{
    gen.GeneAsmByteDivide();
    gen.GeneAsmByteModulus();
    EXPECT_EQ(bytes(),
              "5B 58 30 FF 31 D2 F7 F3 30 E4 50 "
              "5B 58 30 FF 31 D2 F7 F3 52");
}

}   // namespace

namespace {

// Every operation code against what its operands and result take from the
// evaluation stack: two words pop to one, two longs or far addresses to one,
// a comparison leaves a truth value word, NOT and NEG leave the stack as is.
TEST(StackCount, EveryOperationMovesTheDepthByItsOperandsAndResult)
{
    struct Case {
        TOperation first, last;
        int effect;
    };
    const Case cases[] = {
        {opcode::BitNot, opcode::RealNeg, 0},
        {opcode::RealPower, opcode::RealPower, -4},
        {opcode::ByteMultiply, opcode::IntegerMultiply, -2},
        {opcode::LongMultiply, opcode::RealMultiply, -4},
        {opcode::ByteDivide, opcode::IntegerDivide, -2},
        {opcode::LongDivide, opcode::RealDivide, -4},
        {opcode::ByteModulus, opcode::IntegerModulus, -2},
        {opcode::LongModulus, opcode::LongModulus, -4},
        {opcode::BitAnd, opcode::IntegerPlus, -2},
        {opcode::LongPlus, opcode::StringPlus, -4},
        {opcode::ByteMinus, opcode::IntegerMinus, -2},
        {opcode::LongMinus, opcode::RealMinus, -4},
        {opcode::BitOr, opcode::IntegerEqual, -2},   // logic, then the word comparisons: 2 words to 1
        {opcode::LongEqual, opcode::StringEqual, -6},
        {opcode::BitDifferent, opcode::IntegerDifferent, -2},
        {opcode::LongDifferent, opcode::StringDifference, -6},
        {opcode::ByteLower, opcode::IntegerLower, -2},
        {opcode::LongLower, opcode::StringLower, -6},
        {opcode::ByteGreater, opcode::IntegerGreater, -2},
        {opcode::LongGreater, opcode::StringGreater, -6},
        {opcode::ByteLowerEqual, opcode::IntegerLowerEqual, -2},
        {opcode::LongLowerEqual, opcode::StringLowerEqual, -6},
        {opcode::ByteGreaterEqual, opcode::IntegerGreaterEqual, -2},
        {opcode::LongGreaterEqual, opcode::StringGreaterEqual, -6},
    };
    int covered = 0;
    for (const Case& c : cases) {
        for (uint8_t code = OperationByte(c.first); code <= OperationByte(c.last); ++code) {
            TObjectFile obj;
            TListing listing;
            TCodeGenerator gen(obj, listing, [](uint8_t) { return uint16_t(0x0100); });
            gen.GenerateOperation(OperationFromByte(code));
            EXPECT_EQ(gen.StackDepth(), c.effect) << int(code);
            EXPECT_EQ(OperationStackEffect(OperationFromByte(code)), c.effect) << int(code);
            ++covered;
        }
    }
    EXPECT_EQ(covered, kLastOperation - kFirstOperation + 1);
}

// A statement that leaves a value on the stack is an error of the compile,
// before any code runs; one that leaves the stack as it found it passes.
TEST(StackCount, UnbalancedStatementFailsAtCompileTime)
{
    TObjectFile obj;
    TListing listing;
    TCodeGenerator gen(obj, listing, nullptr);
    gen.GeneAsmPushWord(1);
    gen.GeneAsmPopLocalInteger(0x0100);
    EXPECT_NO_THROW(gen.CheckStackDepth(0, "A% = 1"));
    gen.GeneAsmPushWord(1);
    gen.GeneAsmPushWord(2);
    gen.GeneAsmIntegerPlus();
    try {
        gen.CheckStackDepth(0, "1 + 2");
        ADD_FAILURE() << "nothing thrown";
    } catch (const EStack& e) {
        EXPECT_EQ(e.message(), "Evaluation stack unbalanced in 1 + 2: 2 bytes, 0 expected");
    }
}

// Runtime calls count the arguments the runtime removes: the event task's
// restart call takes its word, the debug call its line number.
TEST(StackCount, RuntimeCallsRemoveTheirArguments)
{
    TObjectFile obj;
    TListing listing;
    TCodeGenerator gen(obj, listing, nullptr);
    gen.GeneAsmPushWord(0);
    gen.GeneAsmCallSystemFunction(sysfn::RestartTacheUrgente, "Restart tache urgente");
    EXPECT_EQ(gen.StackDepth(), 0);
    gen.GeneAsmCallDebug(12);
    EXPECT_EQ(gen.StackDepth(), 0);
    uint16_t end = 0, count = 0;
    gen.GeneAsmPushWord(1);
    gen.GeneAsmGotoCase(end, count);
    EXPECT_EQ(gen.StackDepth(), 0);   // the selector popped; CALL 0 and RET balance
}

}   // namespace
