// Whole tasks compiled through the compile driver, the task blocks and the
// code generator: the exact bytes of each task's object code, and a pass of
// each PROG run in the emulator with its runtime calls and stack.
#include "tests/compiler/front_support.h"
#include "tests/runtime/Emulator.h"
#include "tests/support/Oracle.h"
#include <gtest/gtest.h>

namespace {

struct TaskCase {
    const char* name;
    const char* text;
    int activation;   // 0 automatic, 2 event
    TDebug debug;
    const char* object;   // the whole object code
    uint16_t entry, runTo;   // one pass of the PROG: its entry to its JMP back
    std::vector<std::string> calls;
};

// Task 1 of a project without globals: its context record ends at 0FEFCh, so
// SP and BP are saved at 0FEF6h and 0FEF4h; its trace word is at 0FF82h (the
// event task's at 0FF80h). A line marker carries the lexer's line number once
// the line's end was read: 2 for the header line, 3 for END PROG's.
const TaskCase kCases[] = {
    {"Plain",
     "PROG\r\nEND PROG\r\n",
     0,
     TDebug::PasDeDebug,
     "89 26 F6 FE 89 2E F4 FE CD EB E9 FB FF",
     0,
     10,
     {"next task"}},
    {"EventTask",
     "PROG\r\nEND PROG\r\n",
     2,
     TDebug::PasDeDebug,
     "89 26 F6 FE 89 2E F4 FE 68 00 00 CD ED 3C 00 CD EB E9 F4 FF",
     0,
     17,
     {"Restart tache urgente", "next task"}},
    {"Trace",
     "PROG\r\nEND PROG\r\n",
     0,
     TDebug::CodeDeTrace,
     "89 26 F6 FE 89 2E F4 FE C7 06 82 FF 02 00 CD EB E9 F5 FF C7 06 82 FF 03 00",
     0,
     16,
     {"next task"}},
    {"Debug",
     "PROG\r\nEND PROG\r\n",
     0,
     TDebug::CodeDeDebug,
     "89 26 F6 FE 89 2E F4 FE 68 02 00 CD ED 58 11 CD EB E9 F4 FF 68 03 00 CD ED 58 11",
     0,
     17,
     {"Debug", "next task"}},
    {"EventTaskWithTrace",
     "PROG EV\r\nEND PROG\r\n",
     2,
     TDebug::CodeDeTrace,
     "89 26 F6 FE 89 2E F4 FE C7 06 80 FF 02 00 68 00 00 CD ED 3C 00 CD EB E9 EE FF C7 06 80 FF 03 00",
     0,
     23,
     {"Restart tache urgente", "next task"}},
    {"SubBeforeProg",
     "SUB S\r\nEND SUB\r\nPROG\r\nEND PROG\r\n",
     0,
     TDebug::PasDeDebug,
     "C3 89 26 F6 FE 89 2E F4 FE CD EB E9 FB FF",
     1,
     11,
     {"next task"}},
};

void PrintTo(const TaskCase& c, std::ostream* os) { *os << c.name; }

class WholeTasks : public FrontProjectTest, public ::testing::WithParamInterface<TaskCase> {
protected:
    void SetUp() override { FrontProjectTest::SetUp(); }
    void TearDown() override { FrontProjectTest::TearDown(); }
};

TEST_P(WholeTasks, ObjectBytesAndOnePassInTheEmulator)
{
    const TaskCase& c = GetParam();
    writeProject({{"MAIN", c.text, c.activation}});
    TCompilerOptions options;
    options.Debug = c.debug;
    ASSERT_EQ(compile("MAIN", options).ErrorText, "");   // a check keeps the object file
    const QByteArray object = readFile(folder() + "/MAIN.OBJ");
    EXPECT_EQ(toHex(object).toStdString(), c.object);

    TEmulator emu;
    emu.LoadCode(object);
    ASSERT_EQ(emu.Run(c.entry, c.runTo), "");
    EXPECT_EQ(emu.SP(), TEmulator::kStackTop);   // the pass leaves the stack as it found it
    EXPECT_EQ(emu.DataWord(0xFEF6), TEmulator::kStackTop);   // SP saved in the task's context
    std::vector<std::string> calls;
    for (const RuntimeCall& call : emu.Calls())
        calls.push_back(call.name);
    EXPECT_EQ(calls, c.calls);
    if (c.activation == 2) {
        ASSERT_FALSE(emu.Calls().empty());
        ASSERT_EQ(emu.Calls()[0].arguments.size(), 1u);
        EXPECT_EQ(emu.Calls()[0].arguments[0].value, 0u);   // the restart's argument
    }
}

INSTANTIATE_TEST_SUITE_P(Tasks, WholeTasks, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace
