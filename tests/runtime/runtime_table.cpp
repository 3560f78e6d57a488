// The one table of runtime functions, and the stub's answers to calls it
// cannot serve.
#include "compiler/gen/RuntimeFunctions.h"
#include "tests/runtime/Sequence.h"
#include <gtest/gtest.h>
#include <set>

namespace {

// A set of kind and number pairs catches repeats: insert reports false for a second equal pair,
// while the same number may stand once under each kind. The totals must come to 88 system and 120
// user functions.
TEST(RuntimeTable, EveryNumberOnceAndTheUnusedOnesAbsent)
{
    std::set<std::pair<RuntimeKind, uint8_t>> seen;
    int system = 0, user = 0;
    for (const TRuntimeFunction& f : RuntimeFunctions()) {
        EXPECT_TRUE(seen.insert({f.kind, f.number}).second) << int(f.number);
        (f.kind == RuntimeKind::System ? system : user)++;
        EXPECT_NE(std::string(f.comment), "");
    }
    EXPECT_EQ(system, 91 - 3);    // 1 to 91 but 4, 5 and 23
    EXPECT_EQ(user, 124 - 4);     // 0 to 123 but 21, 61, 66 and 99
    // The totals would still match if the wrong numbers were absent, so each gap is looked up by
    // itself, together with 0, 92 and 124 just outside the ranges.
    for (int n : {0, 4, 5, 23, 92})
        EXPECT_EQ(FindRuntimeFunction(RuntimeKind::System, uint8_t(n)), nullptr) << n;
    for (int n : {21, 61, 66, 99, 124})
        EXPECT_EQ(FindRuntimeFunction(RuntimeKind::User, uint8_t(n)), nullptr) << n;
    EXPECT_STREQ(FindRuntimeFunction(RuntimeKind::System, 56)->comment, "fRealEQ");
    EXPECT_STREQ(FindRuntimeFunction(RuntimeKind::User, 110)->comment, "Debug");
}

TEST(RuntimeTable, DataWords)
{
    // A data word is the number times 4, plus 4000 for a user function: 47 gives 188, and 110
    // gives 4000 + 440 = 4440.
    EXPECT_EQ(RuntimeCallWord(RuntimeKind::System, 47), 188);
    EXPECT_EQ(RuntimeCallWord(RuntimeKind::User, 0), 4000);
    EXPECT_EQ(RuntimeCallWord(RuntimeKind::User, 110), 4440);
    // Each entry must survive encoding and decoding. ASSERT ends the test on a refused word,
    // before kind and number are compared.
    for (const TRuntimeFunction& f : RuntimeFunctions()) {
        RuntimeKind kind;
        uint8_t number;
        ASSERT_TRUE(DecodeRuntimeCallWord(RuntimeCallWord(f.kind, f.number), kind, number));
        EXPECT_EQ(kind, f.kind);
        EXPECT_EQ(number, f.number);
    }
    RuntimeKind kind;
    uint8_t number;
    EXPECT_FALSE(DecodeRuntimeCallWord(6, kind, number));      // not a multiple of 4
    EXPECT_FALSE(DecodeRuntimeCallWord(2000, kind, number));   // 500: between the two ranges
}

TEST(RuntimeStub, RefusesWhatItCannotServe)
{
    struct Case {
        std::function<void(TCodeGenerator&)> generate;
        const char* error;
    };
    // Word 005Ch is 23 * 4 = 92, and interrupt 33 is 21h in decimal. The divisor is pushed last,
    // so the divide case computes 5 / 0.
    const Case cases[] = {
        {[](TCodeGenerator& g) { g.GeneAsmCallSystemFunction(TSystemFunction{23}, "none"); },
         "INT 0EDh: the runtime has no function for the word 005Ch"},
        // A card parameter write of the keywords that never match: no call
        // site describes its arguments.
        {[](TCodeGenerator& g) { g.GeneAsmCallUserFunction(TUserFunction{58}, "Write bit param"); },
         "runtime function Write bit param: its arguments are not described"},
        {[](TCodeGenerator& g) { g.Encoder().ObjInt(0x21); }, "interrupt 33"},
        {[](TCodeGenerator& g) { g.GeneAsmPushWord(5); g.GeneAsmPushWord(0); g.GeneAsmIntegerDivide(); },
         "divide error"},
    };
    for (const Case& c : cases) {
        TSequence s;
        c.generate(s.Gen);
        EXPECT_EQ(s.Run(), c.error);
    }
}

TEST(RuntimeStub, ScriptedAnswersAndTheCallLog)
{
    TSequence s;
    // Set before Run, under the kind and number of the call. "A" does not sort above "B", so the 1
    // found on the stack comes from this answer and not from comparing the strings.
    s.Emu.Answers[{RuntimeKind::System, 38}] = 0x0001;   // compareString: "above"
    s.Gen.GeneAsmPushLocalAdress(s.PlaceString("A"));
    s.Gen.GeneAsmPushLocalAdress(s.PlaceString("B"));
    s.Gen.GeneAsmStringGreater();
    s.Gen.GeneAsmCallscheduler();
    ASSERT_EQ(s.Run(), "");
    EXPECT_EQ(s.Emu.StackWord(0), 1);
    // The log keeps the order of execution; its size is asserted before entries are indexed.
    ASSERT_EQ(s.Emu.Calls().size(), 2u);
    const RuntimeCall& call = s.Emu.Calls()[0];
    EXPECT_EQ(call.interrupt, 0xED);
    EXPECT_EQ(call.name, "compareString");
    ASSERT_EQ(call.arguments.size(), 2u);
    EXPECT_EQ(call.arguments[0].kind, 'f');
    EXPECT_EQ(call.arguments[0].segment(), TEmulator::kDataSegment);
    EXPECT_EQ(s.Emu.Calls()[1].name, "scheduler");
}

}
