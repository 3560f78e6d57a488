// The command line's dispatcher against the simulator's controller model
// answering in-process: the split of a line, the history, every command and
// every form of reference, with the exact request records each line sends
// and the console lines it writes.
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "terminal/TermCommands.h"
#include "terminal/TermTexts.h"
#include "tests/terminal/TermTestSupport.h"

namespace {

class CommandsTest : public TermTest {
protected:
    void SetUp() override
    {
        TermTest::SetUp();
        FixtureRack();
        AddTask(QStringLiteral("A"));
        AddTask(QStringLiteral("MAIN"));
        AddVar(QStringLiteral("COUNT"), 2, 5, true, 7);
        AddVar(QStringLiteral("SPEED"), 4, 1, true, 12);
        AddVar(QStringLiteral("ARR"), 3, 4);
        AddVar(QStringLiteral("MSG"), 5, 3, false, 0, 4);
        AddVar(QStringLiteral("PLAIN"), 2, 1);
        WriteMap(QStringLiteral("DEMO.MAP"), "\nVariable Mapping\n\nARR\t2000:0010\nMSG\t2000:0020\nPLAIN\t2000:0030\n\n");
        WriteMap(QStringLiteral("MAIN.MAP"), "Debug Variable for MAIN\n\nTrace\t2000:FF82\n\nVariable Mapping for MAIN\n\n"
                                             "COUNT%\t2000:0004\n\nSub Mapping for MAIN\n\nINIT\t0005\n");
        table.Build(tasks);
        TTermCommands::TOutput out;
        out.WriteLine = [this](const QString& l) { lines.append(l); };
        out.Clear = [this] { ++clears; };
        out.Close = [this] { ++closes; };
        commands = std::make_unique<TTermCommands>(context, requester, table, out);
    }
    // Runs the line; the requests it sent, as hex records.
    QStringList Run(const QString& line)
    {
        lines.clear();
        Fake().Requests.clear();
        commands->ExecuteCommand(line);
        // A command of many exchanges makes its later ones as steps.
        while (commands->Pending())
            commands->Step();
        QStringList sent;
        for (const QByteArray& r : Fake().Requests)
            sent.append(Hex(r));
        return sent;
    }

    TTermTaskTable table;
    TTermRequester requester{context};
    std::unique_ptr<TTermCommands> commands;
    QStringList lines;
    int clears = 0, closes = 0;
};

const QString kState = QStringLiteral("16 03 00");   // msgSavedVarState

struct Case {
    const char* line;
    QStringList requests;
    QStringList output;   // "#n" stands for text n
};

QStringList Expand(const QStringList& output)
{
    QStringList out;
    for (const QString& l : output)
        out.append(l.startsWith(QLatin1Char('#')) ? TermText(l.mid(1).toInt()) : l);
    return out;
}

} // namespace

TEST_F(CommandsTest, SplitGivesTheCommandWordAndTheArgument)
{
    struct Split {
        const char* line;
        const char* word;
        const char* argument;
        int count;
    };
    const Split cases[] = {
        {"PRINT X = 1", "PRINT", "X = 1", 1}, {"X = 1", "X", "1", 1}, {"X=1", "X", "1", 1},
        {"X 1", "X", "1", 1},                 {"STATUS", "STATUS", "", 0}, {"X =", "X", "=", 1},
        {"RUN  MAIN", "RUN", "MAIN", 1},
        // Blanks and tabs before the word, around "=" and inside brackets
        // are no part of the line's meaning.
        {" NAME = 9", "NAME", "9", 1},        {"  PRINT NAME", "PRINT", "NAME", 1},
        {"NAME\t=\t8", "NAME", "8", 1},       {"\tRUN\tMAIN", "RUN", "MAIN", 1},
        {"ARR[ 2 ]= 4 ", "ARR[2]", "4", 1}, {"PRINT ARR[\t3 ]", "PRINT", "ARR[3]", 1},
    };
    for (const Split& c : cases) {
        commands->Argument.clear();
        commands->CommandWord = QString::fromLatin1(c.line);
        commands->SplitCommand();
        EXPECT_EQ(commands->CommandWord, QString::fromLatin1(c.word)) << c.line;
        EXPECT_EQ(commands->Argument, QString::fromLatin1(c.argument)) << c.line;
        EXPECT_EQ(commands->ArgumentCount, c.count) << c.line;
    }
}

TEST_F(CommandsTest, HistoryRecallsTheLatestFirstAndKeepsNine)
{
    EXPECT_FALSE(commands->RecallOlder());
    for (const char* c : {"A", "B", "C"})
        commands->AddToHistory(QString::fromLatin1(c));
    EXPECT_EQ(*commands->RecallOlder(), "C");
    EXPECT_EQ(*commands->RecallOlder(), "B");
    EXPECT_EQ(*commands->RecallOlder(), "A");
    EXPECT_EQ(*commands->RecallOlder(), "A");
    EXPECT_EQ(*commands->RecallNewer(), "B");
    EXPECT_EQ(*commands->RecallNewer(), "C");
    EXPECT_EQ(*commands->RecallNewer(), "C");
    for (int i = 1; i <= 10; ++i)
        commands->AddToHistory(QStringLiteral("K%1").arg(i));
    QStringList seen;
    for (int i = 0; i < 12; ++i)
        seen.append(*commands->RecallOlder());
    EXPECT_FALSE(seen.contains("K1"));
    EXPECT_TRUE(seen.contains("K2"));
    EXPECT_EQ(seen.first(), "K10");
}

// The table of command lines: what each sends, record by record, and what it writes.
TEST_F(CommandsTest, EachLineSendsItsRequestsAndWritesItsLines)
{
    Fake().Model.cnOk = true;
    Fake().Model.saveTable[98] = {};
    tTypeBase five;
    five.setW(1234);
    Fake().Model.saveTable[409] = five;
    tTypeBase vel;
    vel.setR(2.5);
    Fake().Model.saveTable[113] = vel;
    Fake().Model.inputs[2] = 0x04;   // INPUTS2: its input 3
    Fake().Model.outputs[1] = 0x02;  // OUTPUTS: its output 2
    for (int i = 0; i < 6; ++i)
        Fake().Model.memory[0x20100 + i] = uint8_t(0x10 + i);
    Fake().Model.memory[0x2001C] = 9;                  // ARR[4] low byte
    Fake().Model.memory[0x2FF82] = 7;                  // MAIN's current line
    const Case cases[] = {
        {"run a", {"1F 04 00 01"}, {}},
        {"RUN MAIN", {"1F 04 00 02"}, {}},
        {"RUN", {"1F 04 00 02"}, {}},   // the argument of the line before
        {"HALT A", {"22 04 00 01"}, {}},
        {"SUSPEND A", {"20 04 00 01"}, {}},
        {"CONTINUE A", {"21 04 00 01"}, {}},
        {"RUN NOTASK", {}, {}},
        {"PRINT 2000:0100%3", {"00 08 00 00 01 00 20 02", "00 08 00 02 01 00 20 02", "00 08 00 04 01 00 20 02"},
         {" 4368", " 4882", " 5396"}},
        {"2000:0100# = 44", {"01 0E 00 00 01 00 20 2C 00 00 00 00 00 01"}, {}},
        {"2000:0100# = 300", {}, {"#17"}},   // outside a byte: refused, nothing sent
        {"2000:0100$ = X", {}, {}},
        {"PRINT ARR[4]", {"00 08 00 1C 00 00 20 04"}, {" 9"}},
        {"PRINT MAIN.TRACE", {"00 08 00 82 FF 00 20 02"}, {" 7"}},
        {"PRINT MAIN.COUNT%", {"00 08 00 04 00 00 20 02"}, {" 0"}},
        {"HOME_P(AXE1) = 5", {kState, "0B 0C 00 62 00 05 00 00 00 00 00 01"}, {}},
        {"PRINT VEL_P(axe1)", {kState, "0A 06 00 71 00 06"}, {" 2.5"}},
        {"PRINT COUNT[3]", {kState, "0A 06 00 99 01 02"}, {" 1234"}},
        {"COUNT[2] = $10", {kState, "0B 0C 00 98 01 10 00 00 00 00 00 02"}, {}},
        {"COUNT[6] = 1", {kState}, {"#17"}},
        {"COUNT[0] = 1", {kState}, {"#17"}},
        {"COUNT = 1X", {kState}, {"#17"}},
        {"PRINT COUNT[9]", {kState}, {"#17"}},
        {"PRINT PLAIN", {"00 08 00 30 00 00 20 02"}, {" 0"}},
        {"PRINT INP(START)", {"02 04 00 02"}, {" On"}},
        {"PRINT INP(C1)", {"02 04 00 02"}, {" Off"}},
        {"PRINT INP(NOPE)", {}, {"#20"}},
        {"PRINT OUT(LAMP)", {"03 04 00 01"}, {" On"}},
        {"PRINT OUT(NOPE)", {}, {"#21"}},
        {"PRINT VEL_P(NOCARD)", {kState}, {"#18"}},
        {"PRINT NOTHING", {}, {"Not found"}},
        {"PRINT WATCHDOG", {"1B 03 00"}, {"#9"}},
        {"WATCHDOG 0", {"1A 03 00"}, {"#12"}},
        {"WATCHDOG 1", {"19 03 00"}, {"#11"}},
        {"RESTART", {"0C 03 00"}, {"#8"}},
        // A line still not understood says so.
        {"FOO", {}, {"Not found"}},
        {" FOO = 1", {}, {"Not found"}},
        // Blanks and tabs where the user puts them.
        {" PLAIN = 9", {"01 0E 00 30 00 00 20 09 00 00 00 00 00 02"}, {}},
        {" PRINT PLAIN", {"00 08 00 30 00 00 20 02"}, {" 9"}},
        {"PLAIN\t=\t8", {"01 0E 00 30 00 00 20 08 00 00 00 00 00 02"}, {}},
        {"ARR[ 2 ]= 4 ", {"01 0E 00 14 00 00 20 04 00 00 00 00 00 04"}, {}},
        {"PRINT ARR[ 2 ]", {"00 08 00 14 00 00 20 04"}, {" 4"}},
    };
    for (const Case& c : cases) {
        const QStringList sent = Run(QString::fromLatin1(c.line));
        EXPECT_EQ(sent, c.requests) << c.line;
        EXPECT_EQ(lines, Expand(c.output)) << c.line;
    }
    EXPECT_EQ(Fake().Model.memory[0x20100], 44);   // the 300 refused left it as written
    EXPECT_EQ(Fake().Model.saveTable[98].B(), 5);
}

// An index names an element of its array or nothing: outside 1 to the
// array's count (a global of the map, a task's local, a saved variable) the
// line is refused with text 17 and nothing is read or written, so that no
// neighbouring variable is touched. The watch list takes no such entry.
TEST_F(CommandsTest, AnIndexOutsideItsArrayIsRefusedAndNothingIsSent)
{
    for (int i = 0; i < 0x30; ++i)
        Fake().Model.memory[0x20000 + i] = 0x55;
    const Case cases[] = {
        {"ARR[5] = 1", {}, {"#17"}},
        {"ARR[0] = 1", {}, {"#17"}},
        {"ARR[-1] = 1", {}, {"#17"}},
        {"ARR[X] = 1", {}, {"#17"}},
        {"ARR[65537] = 1", {}, {"#17"}},
        {"PRINT ARR[5]", {}, {"#17"}},
        {"PRINT ARR[0]", {}, {"#17"}},
        {"PLAIN[2] = 1", {}, {"#17"}},
        {"PRINT MAIN.COUNT%[2]", {}, {"#17"}},
        {"MAIN.COUNT%[0] = 1", {}, {"#17"}},
        {"PRINT COUNT[6]", {kState}, {"#17"}},
        {"COUNT[6] = 1", {kState}, {"#17"}},
        {"PRINT ARR[4]", {"00 08 00 1C 00 00 20 04"}, {" 1431655765"}},
        {"PRINT MAIN.COUNT%[1]", {"00 08 00 04 00 00 20 02"}, {" 21845"}},
    };
    for (const Case& c : cases) {
        const QStringList sent = Run(QString::fromLatin1(c.line));
        EXPECT_EQ(sent, c.requests) << c.line;
        EXPECT_EQ(lines, Expand(c.output)) << c.line;
    }
    for (int i = 0; i < 0x30; ++i)
        EXPECT_EQ(Fake().Model.memory[0x20000 + i], 0x55) << i;
    TTermReferences refs(context);
    EXPECT_FALSE(refs.WatchRequestOf(QStringLiteral("ARR[5]")));
    EXPECT_FALSE(refs.WatchRequestOf(QStringLiteral("ARR[0]")));
    EXPECT_TRUE(refs.WatchRequestOf(QStringLiteral("ARR[4]")));
}

TEST_F(CommandsTest, WatchdogWithoutOneOrZeroWritesText13AndTheArgument)
{
    Run(QStringLiteral("WATCHDOG 2"));
    EXPECT_EQ(lines, QStringList{TermText(13) + "2"});
    Run(QStringLiteral("WATCHDOG"));   // the argument of the line before
    EXPECT_EQ(lines, QStringList{TermText(13) + "2"});
}

TEST_F(CommandsTest, SavedArrayWithoutIndexPrintsEveryElement)
{
    for (const char* line : {"PRINT COUNT", "PRINT COUNT[0]"}) {
        const QStringList sent = Run(QString::fromLatin1(line));
        ASSERT_EQ(sent.size(), 6) << line;
        EXPECT_EQ(sent[1], "0A 06 00 97 01 02");   // 400 + 7
        EXPECT_EQ(sent[5], "0A 06 00 9B 01 02");
        EXPECT_EQ(lines.size(), 5);
    }
}

TEST_F(CommandsTest, StringAtAnAddressPrintsEachCharacterAndItsCode)
{
    Fake().Model.memory[0x20100] = 2;
    Fake().Model.memory[0x20101] = 'A';
    Fake().Model.memory[0x20102] = 7;
    const QStringList sent = Run(QStringLiteral("PRINT 2000:0100$"));
    EXPECT_EQ(sent.size(), 3);
    EXPECT_EQ(lines, (QStringList{" \" A \"\t65", " \"   \"\t7"}));
}

// A string array's elements are placed at an even size by the compiler:
// 4 characters take 6 bytes (not 5), so element 3 of MSG is at 0020 + 12.
TEST_F(CommandsTest, StringArrayElementsAreSteppedAsTheCompilerPlacesThem)
{
    const QStringList sent = Run(QStringLiteral("PRINT MSG[3]"));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0], "00 08 00 2C 00 00 20 01");
}

TEST_F(CommandsTest, SavedValuesNotValidWriteText14)
{
    Fake().Model.saveTableOk = false;
    EXPECT_EQ(Run(QStringLiteral("PRINT COUNT[1]")), QStringList{kState});
    EXPECT_EQ(lines, QStringList{TermText(termtext::SavedNotValid)});
    Run(QStringLiteral("HOME_P(AXE1) = 5"));
    EXPECT_EQ(lines, QStringList{TermText(termtext::SavedNotValid)});
}

TEST_F(CommandsTest, ASilentControllerGivesText1WhereTheAnswerWouldStand)
{
    Fake().Silent = true;
    const char* lines1[] = {"PRINT 2000:0100%", "PRINT COUNT[1]", "PRINT INP(START)", "PRINT WATCHDOG", "WATCHDOG 1",
                            "RUN A", "HOME_P(AXE1) = 5", "2000:0100# = 1"};
    for (const char* l : lines1) {
        Run(QString::fromLatin1(l));
        EXPECT_EQ(lines, QStringList{TermText(1)}) << l;
    }
}

// A controller that restarts may go before it answers: RESTART does not look
// at the result and always writes text 8.
TEST_F(CommandsTest, ARestartWritesText8WhateverTheReply)
{
    Fake().Silent = true;
    EXPECT_EQ(Run(QStringLiteral("RESTART")), QStringList{"0C 03 00"});
    EXPECT_EQ(lines, QStringList{TermText(8)});
}

TEST_F(CommandsTest, ARequestWhileAnotherRunsBeepsAndSendsNothing)
{
    CountingBeeps beeps;
    host.RessourcePrise = true;
    EXPECT_TRUE(Run(QStringLiteral("RUN A")).isEmpty());
    EXPECT_EQ(lines, QStringList{TermText(1)});
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_TRUE(host.RessourcePrise);
}

TEST_F(CommandsTest, UnknownNamesWriteTheirTexts)
{
    AddVar(QStringLiteral("LOCAL"), 2, 1);   // not saved, not mapped
    Run(QStringLiteral("PRINT NOPE_P(AXE1)"));
    EXPECT_EQ(lines, QStringList{"Not found"});
    Run(QStringLiteral("HOME_P(NOCARD) = 1"));
    EXPECT_EQ(lines, QStringList{TermText(18)});
}

TEST_F(CommandsTest, StatusListsEveryTaskWithItsStateThenABlankLine)
{
    host.withTvkData([](TTvkData& d) { d.ProgramStatus[2].Status = TStatus::Running; });
    EXPECT_TRUE(Run(QStringLiteral("STATUS")).isEmpty());
    EXPECT_EQ(lines, (QStringList{" 1 : A : " + TermText(5), " 2 : MAIN : " + TermText(7), " "}));
}

TEST_F(CommandsTest, ClsAndExitReachTheWindow)
{
    Run(QStringLiteral("CLS"));
    Run(QStringLiteral("EXIT"));
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(closes, 1);
}
