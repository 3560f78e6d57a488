// Control flow, trace and debug code run in the emulator.
#include "compiler/gen/OperationCodes.h"
#include "tests/support/Oracle.h"
#include "tests/runtime/Sequence.h"
#include <gtest/gtest.h>
#include <unicorn/unicorn.h>

namespace {

// Lies between the temporaries, which rise from 0100h, and the placed operands, which rise from
// 8000h.
constexpr uint16_t kCounter = 0x7000;

// counter := counter - 1; push (counter <> 0)
void decrementAndTest(TCodeGenerator& g)
{
    g.GeneAsmPushLocalInteger(kCounter);
    g.GeneAsmPushWord(1);
    g.GenerateOperation(opcode::IntegerMinus);
    g.GeneAsmPopLocalInteger(kCounter);
    // The pop has taken the difference off the stack, so the counter is pushed again to be tested.
    g.GeneAsmPushLocalInteger(kCounter);
    g.GeneAsmPushWord(0);
    g.GenerateOperation(opcode::IntegerDifferent);
}

// A loop whose start is the first byte of the task's code jumps back to it:
// position 0 is a target like any other.
TEST(Jumps, LoopStartingAtPositionZeroJumpsBack)
{
    TSequence s;
    // The word is stored low byte first, so the counter starts at 5 and the rounds leave 4, 3, 2,
    // 1 and 0.
    s.Emu.WriteData(kCounter, fromHex("05 00"));
    const TJumpTarget top = s.Gen.GeneAsmLabel("Loop");
    ASSERT_EQ(top, TJumpTarget::At(0));
    s.Gen.GeneAsmCallSuivant();
    decrementAndTest(s.Gen);
    // The jump consumes the truth value, which is why the stack is empty again after the last
    // round.
    s.Gen.GeneAsmIfJmp(top, "Loop");
    ASSERT_EQ(s.Run(), "");
    EXPECT_EQ(s.Emu.DataWord(kCounter), 0);
    EXPECT_EQ(s.Emu.Calls().size(), 5u);   // one pass to the next task per round
    EXPECT_EQ(s.StackBytes(), 0);
}

TEST(Jumps, ForwardJumpsPatchedWhenTheTargetIsPlaced)
{
    for (bool condition : {false, true}) {
        TSequence s;
        s.Gen.GeneAsmPushWord(condition ? 1 : 0);
        // With kForward the target is still unknown; the returned position is kept so that
        // ObjPatchJump can fill it in once the label is placed.
        const uint16_t ifNot = s.Gen.GeneAsmIfNotJmp(kForward, "Else");
        s.Gen.GeneAsmPushWord(0x1111);
        const uint16_t toEnd = s.Gen.GeneAsmJmp(kForward, "EndIf");
        // The Else label comes after the jump to EndIf. Placed before it, the false branch would
        // take that jump too and skip its own push.
        s.Gen.Encoder().ObjPatchJump(ifNot, s.Gen.GeneAsmLabel("Else"));
        s.Gen.GeneAsmPushWord(0x2222);
        s.Gen.Encoder().ObjPatchJump(toEnd, s.Gen.GeneAsmLabel("EndIf"));
        ASSERT_EQ(s.Run(), "");
        ASSERT_EQ(s.StackBytes(), 2);
        // A condition of 1 falls through to 1111h and then jumps over the second push; 0 goes
        // straight to 2222h. Two words on the stack would mean that both branches ran.
        EXPECT_EQ(s.Emu.StackWord(0), condition ? 0x1111 : 0x2222);
    }
}

TEST(Jumps, IfJmpJumpsOnTrue)
{
    for (bool condition : {false, true}) {
        TSequence s;
        // Both values are nonzero, so a test of the whole word would jump in both cases. 3 has bit
        // 0 set and jumps; 2 has it clear and falls through to the push.
        s.Gen.GeneAsmPushWord(condition ? 3 : 2);   // bit 0 decides
        const uint16_t at = s.Gen.GeneAsmIfJmp(kForward, "Skip");
        s.Gen.GeneAsmPushWord(0x1111);
        s.Gen.Encoder().ObjPatchJump(at, s.Gen.GeneAsmLabel("Skip"));
        ASSERT_EQ(s.Run(), "");
        EXPECT_EQ(s.StackBytes(), condition ? 0 : 2);
    }
}

TEST(Jumps, JcAfterCompareALBLJumpsWhenEqual)
{
    for (uint8_t bl : {0, 1}) {
        TSequence s;
        // compareString of two equal strings answers 0 in AL.
        s.Gen.GeneAsmPushLocalAdress(s.PlaceString("A"));
        // A second copy of the string at another address: the answer must come from the
        // characters, not from equal addresses.
        s.Gen.GeneAsmPushLocalAdress(s.PlaceString("A"));
        s.Gen.GeneAsmCallSystemFunction(sysfn::CompareString, "compareString");
        s.Gen.GeneAsmMovBL(bl);
        s.Gen.GeneAsmCompareALBL();
        const uint16_t at = s.Gen.GeneAsmJc(kForward, "Equal");
        s.Gen.GeneAsmPushWord(0x1111);
        s.Gen.Encoder().ObjPatchJump(at, s.Gen.GeneAsmLabel("Equal"));
        ASSERT_EQ(s.Run(), "");
        // AL is 0 here. With BL 0 the compare finds them equal and the jump skips the push; with
        // BL 1 the word stays on the stack.
        EXPECT_EQ(s.StackBytes(), bl == 0 ? 0 : 2);
    }
}

// SUB at position 0, then the main code calls it backwards (relative) and a
// second SUB forwards (patched later).
TEST(Calls, RelativeCallToPositionZeroAndPatchedForwardCall)
{
    TSequence s;
    const TJumpTarget first = s.Gen.GeneAsmLabel("First");
    s.Gen.GeneAsmPushWord(0x1111);
    s.Gen.GeneAsmPopLocalInteger(0x7000);
    s.Gen.GeneAsmRet();
    const TJumpTarget main = s.Gen.GeneAsmLabel("Main");
    s.Gen.GeneAsmCall(first, "First");
    const uint16_t pending = s.Gen.GeneAsmCall(kForward, "Second");
    // Without this jump the main code would run on into Second after the calls and meet its return
    // with no return address on the stack.
    const uint16_t skip = s.Gen.GeneAsmJmp(kForward, "End");
    const TJumpTarget second = s.Gen.GeneAsmLabel("Second");
    s.Gen.GeneAsmPushWord(0x2222);
    s.Gen.GeneAsmPopLocalInteger(0x7002);
    s.Gen.GeneAsmRet();
    s.Gen.Encoder().ObjPatchJump(pending, second);
    s.Gen.Encoder().ObjPatchJump(skip, s.Gen.GeneAsmLabel("End"));
    s.Emu.LoadCode(s.Obj.Code());
    // TSequence::Run would start at byte 0, inside First, so the code is loaded and started at
    // Main by hand. The empty stack afterwards shows that both returns took their address off.
    ASSERT_EQ(s.Emu.Run(main.Position(), s.Obj.ObjPosition()), "");
    EXPECT_EQ(s.Emu.DataWord(0x7000), 0x1111);
    EXPECT_EQ(s.Emu.DataWord(0x7002), 0x2222);
    EXPECT_EQ(s.StackBytes(), 0);
}

// A case table of three entries: selectors 1 to 3 reach their entry; 0 and 4
// reach the end label.
TEST(CaseTables, GotoCaseDispatchesOnTheSelector)
{
    for (uint16_t selector = 0; selector <= 4; ++selector) {
        TSequence s;
        s.Gen.GeneAsmPushWord(selector);
        uint16_t endJump = 0, count = 0;
        // Emits the dispatch and fills in two positions to be patched later: the jump for
        // selectors outside the table, and the word that holds its size.
        s.Gen.GeneAsmGotoCase(endJump, count);
        std::vector<uint16_t> entries, exits;
        // The table must follow the dispatch directly, as one jump per entry; the bodies come
        // after it.
        for (int i = 0; i < 3; ++i)
            entries.push_back(s.Gen.GeneAsmJmp(kForward, "Case"));
        for (int i = 0; i < 3; ++i) {
            s.Gen.Encoder().ObjPatchJump(entries[i], s.Gen.GeneAsmLabel("Case"));
            s.Gen.GeneAsmPushWord(static_cast<uint16_t>(0x100 + i + 1));
            exits.push_back(s.Gen.GeneAsmJmp(kForward, "FinCase"));
        }
        const TJumpTarget end = s.Gen.GeneAsmLabel("FinCase");
        for (uint16_t at : exits)
            s.Gen.Encoder().ObjPatchJump(at, end);
        s.Gen.Encoder().ObjPatchJump(endJump, end);
        // The word takes the number of entries less one, so 2 for this table of three.
        s.Gen.Encoder().ObjPatchWord(count, 3 - 1);
        ASSERT_EQ(s.Run(), "") << selector;
        if (selector >= 1 && selector <= 3) {
            ASSERT_EQ(s.StackBytes(), 2) << selector;
            EXPECT_EQ(s.Emu.StackWord(0), 0x100 + selector);
        } else {
            // The dispatch takes the selector off the stack even when no entry matches.
            EXPECT_EQ(s.StackBytes(), 0) << selector;
        }
    }
}

TEST(CaseTables, CallCaseCallsTheEntryAndReturnsToTheEnd)
{
    for (uint16_t selector = 0; selector <= 3; ++selector) {
        TSequence s;
        // The subs come first in the code so that the table can call them backwards; the run has
        // to jump over them.
        const uint16_t skipSubs = s.Gen.GeneAsmJmp(kForward, "Main");
        std::vector<TJumpTarget> subs;
        for (int i = 0; i < 2; ++i) {
            subs.push_back(s.Gen.GeneAsmLabel("Sub"));
            s.Gen.GeneAsmPushWord(static_cast<uint16_t>(0x100 + i + 1));
            s.Gen.GeneAsmPopLocalInteger(0x7000);
            s.Gen.GeneAsmRet();
        }
        s.Gen.Encoder().ObjPatchJump(skipSubs, s.Gen.GeneAsmLabel("Main"));
        s.Gen.GeneAsmPushWord(selector);
        uint16_t endJump = 0, count = 0;
        s.Gen.GeneAsmCallCase(endJump, count);
        std::vector<uint16_t> exits;
        for (int i = 0; i < 2; ++i) {
            // An entry here is a call and a jump. The sub returns to the jump behind its own call,
            // which leaves the table for the end label.
            s.Gen.GeneAsmCall(subs[i], "Sub");
            exits.push_back(s.Gen.GeneAsmJmp(kForward, "FinCase"));
        }
        // If control ran past the table, this word would stay on the stack and the check for an
        // empty stack would fail.
        s.Gen.GeneAsmPushWord(0xDEAD);   // never reached
        const TJumpTarget end = s.Gen.GeneAsmLabel("FinCase");
        for (uint16_t at : exits)
            s.Gen.Encoder().ObjPatchJump(at, end);
        s.Gen.Encoder().ObjPatchJump(endJump, end);
        s.Gen.Encoder().ObjPatchWord(count, 2 - 1);
        ASSERT_EQ(s.Run(), "") << selector;
        EXPECT_EQ(s.StackBytes(), 0) << selector;
        // For selectors 0 and 3 no sub writes the word, so the expected 0 is the value the data
        // segment starts with.
        EXPECT_EQ(s.Emu.DataWord(0x7000), selector >= 1 && selector <= 2 ? 0x100 + selector : 0) << selector;
    }
}

TEST(TaskFrame, InitSavesSPAndBPInTheContextRecord)
{
    // spSlot is the offset that receives SP; BP goes into the word below it. The slots fit records
    // of 11 bytes going down from the base: task 1 has 1000h - 6 = 0FFAh, and task 3 lies two
    // records lower at 0FE4h, or one record lower at 0FEFh when the event task has been seen.
    struct Case {
        uint8_t task;
        bool eventSeen;
        uint16_t spSlot;
    };
    // base 1000h: task 3 after the event task ends its record at 0FF5h.
    for (Case c : {Case{3, true, 0x0FEF}, Case{3, false, 0x0FE4}, Case{1, false, 0x0FFA}}) {
        TSequence s;
        s.Gen.Task.EventSeen = c.eventSeen;
        s.Gen.GeneAsmInit(c.task, 0x1000);
        // A recognisable BP, set before the run, so that the saved word can be told from one that
        // was not written.
        s.Emu.SetRegister(UC_X86_REG_BP, 0x4321);
        ASSERT_EQ(s.Run(), "");
        EXPECT_EQ(s.Emu.DataWord(c.spSlot), TEmulator::kStackTop);
        EXPECT_EQ(s.Emu.DataWord(c.spSlot - 2), 0x4321);
    }
}

TEST(TaskFrame, TraceWordOfTheTask)
{
    struct Case {
        bool eventTask, eventSeen;
        uint8_t task;
        uint16_t address;
    };
    // The addresses fit one word per task from FF80h. The event task has the first; task 3 has
    // FF80h + 2 * 3 = FF86h, or FF84h when the event task has been seen and the number counts one
    // less.
    for (Case c : {Case{true, false, 4, 0xFF80}, Case{false, true, 3, 0xFF84}, Case{false, false, 3, 0xFF86}}) {
        TSequence s;
        // The braces fill Task in the order number, event seen, event task, which is not the order
        // of the fields in Case.
        s.Gen.Task = {c.task, c.eventSeen, c.eventTask};
        s.Gen.GeneAsmModifVarTrace(1234);
        ASSERT_EQ(s.Run(), "");
        EXPECT_EQ(s.Emu.DataWord(c.address), 1234);
        // Six bytes fit one MOV of an immediate word to a direct address: two for the instruction,
        // two for the address and two for the value.
        EXPECT_EQ(s.Obj.Code().size(), 6);
    }
}

TEST(TaskFrame, DebugCallSchedulerAndNextTaskReachTheRuntime)
{
    TSequence s;
    s.Gen.GeneAsmCallDebug(42);
    s.Gen.GeneAsmCallscheduler();
    s.Gen.GeneAsmCallSuivant();
    // The word is the argument of the restart function; the empty stack below shows that the call
    // removes it.
    s.Gen.GeneAsmPushWord(0);
    s.Gen.GeneAsmCallSystemFunction(sysfn::RestartTacheUrgente, "Restart tache urgente");
    ASSERT_EQ(s.Run(), "");
    EXPECT_EQ(s.StackBytes(), 0);
    ASSERT_EQ(s.Emu.Calls().size(), 4u);
    EXPECT_EQ(s.Emu.Calls()[0].name, "Debug");
    EXPECT_EQ(s.Emu.Calls()[0].kind, RuntimeKind::User);
    EXPECT_EQ(s.Emu.Calls()[0].arguments.at(0).value, 42u);
    // The scheduler and the pass to the next task have interrupts of their own, so they are told
    // apart by number and not by name.
    EXPECT_EQ(s.Emu.Calls()[1].interrupt, 0xEC);
    EXPECT_EQ(s.Emu.Calls()[2].interrupt, 0xEB);
    EXPECT_EQ(s.Emu.Calls()[3].name, "Restart tache urgente");
}

// A PROG block's frame: start-up, body, pass to the next task, jump back to
// Begin. The emulator stops it after a number of rounds.
TEST(TaskFrame, ProgBlockRunsItsBodyForever)
{
    TSequence s;
    s.Gen.GeneAsmLabel("MAIN");
    s.Gen.GeneAsmInit(1, 0x1000);
    const TJumpTarget begin = s.Gen.GeneAsmLabel("Begin");
    s.Gen.GeneAsmPushLocalInteger(kCounter);
    s.Gen.GeneAsmPushWord(1);
    s.Gen.GenerateOperation(opcode::IntegerPlus);
    s.Gen.GeneAsmPopLocalInteger(kCounter);
    s.Gen.GeneAsmCallscheduler();
    s.Gen.GeneAsmCallSuivant();
    // Jumps to Begin and not to MAIN, so that the start-up code runs once and the body repeats.
    s.Gen.GeneAsmJmp(begin, "Begin");
    s.Emu.LoadCode(s.Obj.Code());
    // The limit of 100 ends the run, so here a message from Run is the expected outcome and an
    // empty string would be the failure.
    const std::string result = s.Emu.Run(0, s.Obj.ObjPosition(), 100);
    EXPECT_NE(result, "");   // never reaches its end
    EXPECT_GT(s.Emu.DataWord(kCounter), 5);
    EXPECT_EQ(s.StackBytes(), 0);
}

}
