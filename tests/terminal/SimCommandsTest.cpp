// The terminal against quilder-sim on a pseudo-terminal in debug mode: each
// command line of a table is typed into TermColorMemo and Enter pressed; the
// frames the simulator logged are checked byte for byte (start, record, CRC
// from an oracle of our own, end) and the console lines read back. The map
// files come from our compiler's compile of the fixture project (qcompile).
#include "model/services/Language.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "terminal/TermConsole.h"
#include "terminal/TermMainForm.h"
#include "terminal/TermTexts.h"
#include "tests/terminal/SimLink.h"
#include "tests/terminal/TermTestSupport.h"
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>

namespace {

// The address a map gives a name, read with a pattern of the test's own.
uint16_t MapOffset(const QString& mapFile, const QString& name)
{
    QByteArray bytes;
    EXPECT_TRUE(readWholeFile(mapFile, bytes)) << mapFile.toStdString();
    const QRegularExpression line(QStringLiteral("(?m)^") + QRegularExpression::escape(name) +
                                  QStringLiteral("\\t2000:([0-9A-F]{4})\\r$"));
    const QRegularExpressionMatch m = line.match(decode1252(bytes));
    EXPECT_TRUE(m.hasMatch()) << name.toStdString();
    return uint16_t(m.captured(1).toUInt(nullptr, 16));
}

QString Le16(uint16_t v) { return QStringLiteral("%1 %2").arg(v & 0xFF, 2, 16, QLatin1Char('0')).arg(v >> 8, 2, 16, QLatin1Char('0')).toUpper(); }

class SimCommandsTest : public TermTest {
protected:
    void SetUp() override
    {
        TermTest::SetUp();
        FixtureRack();
        AddTask(QStringLiteral("A"));
        AddTask(QStringLiteral("MAIN"));
        AddVar(QStringLiteral("COUNT"), 2, 5, true, 7);
        AddVar(QStringLiteral("ARR"), 3, 4);
        AddVar(QStringLiteral("LEVEL"), 2, 1);
        CompileProject({QStringLiteral("A"), QStringLiteral("MAIN")});
        // Short waits for the exchanges that are meant to fail.
        writeFile(home() + "/QLN.INI", "[Communication]\r\nmsgGetCN_OKTimeOut=2\r\nmsgGetCN_OKRetry=1\r\n"
                                       "msgStartTimeOut=2\r\nmsgStartRetry=1\r\n");
        ASSERT_TRUE(link.Start(host, path("sim.log"))) << link.Error().toStdString();
        link.OpenLine(host);
        window = new TTermMainForm(context);
        window->ShowWithPlacement();
        console = window->findChild<TTermConsole*>(QStringLiteral("TermColorMemo"));
        ASSERT_NE(console, nullptr);
    }
    void TearDown() override
    {
        delete window;
        link.CloseLine();
        TermTest::TearDown();
    }
    // Types the line at the prompt and presses Enter: the records sent and
    // the console lines written after the command's own line.
    QStringList Type(const QString& line, QStringList* written)
    {
        link.Sim().clearFrames();
        QTest::keyClicks(console, line);
        const int before = int(console->Lines().size());
        QTest::keyClick(console, Qt::Key_Return);
        // A command of many exchanges makes them from the event loop.
        EXPECT_TRUE(WaitUntil([this] { return !console->Busy(); }, 60000)) << line.toStdString();
        const QStringList after = console->Lines();
        EXPECT_EQ(after.last(), ">") << line.toStdString();
        *written = after.mid(before, after.size() - before - 1);
        QString bad;
        QStringList sent;
        for (const QByteArray& r : link.SentRecords(&bad))
            sent.append(Hex(r));
        EXPECT_TRUE(bad.isEmpty()) << bad.toStdString();
        return sent;
    }

    SimLink link;
    TTermMainForm* window = nullptr;
    TTermConsole* console = nullptr;
};

struct Case {
    QString line;
    QStringList frames;
    QStringList output;   // "#n" stands for text n
};

// The console lines of a case, "#n" replaced by text n.
QStringList Expected(const QStringList& output)
{
    QStringList expected;
    for (const QString& l : output)
        expected.append(l.contains('#') ? l.left(l.indexOf('#')) + TermText(l.mid(l.indexOf('#') + 1).toInt()) : l);
    return expected;
}

} // namespace

TEST_F(SimCommandsTest, CommandLinesGiveTheirFramesAndConsoleLines)
{
    const uint16_t arr = MapOffset(Folder() + "/DEMO.MAP", "ARR");
    const uint16_t trace = MapOffset(Folder() + "/MAIN.MAP", "Trace");
    link.Sim().withModel([&](TControllerModel& m) {
        for (int i = 0; i < 6; ++i)
            m.memory[0x20100 + i] = uint8_t(0x10 + i);
        m.memory[0x20000 + arr + 8] = 0x2A;
        m.memory[0x20000 + trace] = 0x0C;
        m.inputs[2] = 0x04;
        m.cnOk = true;
    });
    const QString state = QStringLiteral("16 03 00");
    const Case cases[] = {
        {"RUN A", {"1F 04 00 01"}, {}},
        {"PRINT 2000:0100%3", {"00 08 00 00 01 00 20 02", "00 08 00 02 01 00 20 02", "00 08 00 04 01 00 20 02"},
         {" 4368", " 4882", " 5396"}},
        {"2000:0100# = 44", {"01 0E 00 00 01 00 20 2C 00 00 00 00 00 01"}, {}},
        // A value outside the type is refused and nothing goes out: the
        // byte written above keeps its 44.
        {"2000:0100# = 300", {}, {"#17"}},
        {"2000:0100# = 256", {}, {"#17"}},
        {"2000:0100# = -1", {}, {"#17"}},
        {"2000:0100~ = 2", {}, {"#17"}},
        {"2000:0100% = 65536", {}, {"#17"}},
        {"2000:0100% = -1", {}, {"#17"}},
        {"2000:0100& = 2147483648", {}, {"#17"}},
        {"2000:0100& = 4294967296", {}, {"#17"}},
        {"2000:0100! = 1E39", {}, {"#17"}},
        {"PRINT ARR[3]", {"00 08 00 " + Le16(uint16_t(arr + 8)) + " 00 20 04"}, {" 42"}},
        {"PRINT MAIN.TRACE", {"00 08 00 " + Le16(trace) + " 00 20 02"}, {" 12"}},
        {"HOME_P(AXE1) = 5", {state, "0B 0C 00 62 00 05 00 00 00 00 00 01"}, {}},
        {"HOME_P(AXE1) = 256", {state}, {"#17"}},
        {"HOME_P(AXE1) = -1", {state}, {"#17"}},
        {"PRINT HOME_P(AXE1)", {state, "0A 06 00 62 00 01"}, {" 5"}},
        {"PRINT INP(START)", {"02 04 00 02"}, {" On"}},
        {"STATUS", {}, {" 1 : A : #7", " 2 : MAIN : #5", " "}},
        {"PRINT WATCHDOG", {"1B 03 00"}, {"#9"}},
        {"WATCHDOG 0", {"1A 03 00"}, {"#12"}},
        {"PRINT WATCHDOG", {"1B 03 00"}, {"#10"}},
    };
    host.withTvkData([](TTvkData& d) { d.ProgramStatus[1].Status = TStatus::Running; });
    for (const Case& c : cases) {
        QStringList written;
        EXPECT_EQ(Type(c.line, &written), c.frames) << c.line.toStdString();
        EXPECT_EQ(written, Expected(c.output)) << c.line.toStdString();
    }
    link.Sim().withModel([&](TControllerModel& m) {
        EXPECT_EQ(m.memory[0x20100], 44);
        EXPECT_EQ(m.tasks[1].status, TStatus::Running);
        EXPECT_EQ(m.saveTable[98].B(), 5);
    });
    // The log file holds the same frames.
    QByteArray log;
    ASSERT_TRUE(readWholeFile(path("sim.log"), log));
    EXPECT_TRUE(log.contains("0a 1f 04 00 01") || log.contains("0A 1F 04 00 01")) << log.left(400).toStdString();
}

TEST_F(SimCommandsTest, HistoryRecallsTheLinesTypedAtThePrompt)
{
    QStringList written;
    Type(QStringLiteral("RUN A"), &written);
    Type(QStringLiteral("WATCHDOG 1"), &written);
    QTest::keyClick(console, Qt::Key_Up);
    EXPECT_EQ(console->Lines().last(), ">WATCHDOG 1");
    QTest::keyClick(console, Qt::Key_Up);
    EXPECT_EQ(console->Lines().last(), ">RUN A");
    QTest::keyClick(console, Qt::Key_Down);
    EXPECT_EQ(console->Lines().last(), ">WATCHDOG 1");
    QTest::keyClick(console, Qt::Key_Escape);
    EXPECT_EQ(console->Lines().last(), ">");
    QTest::keyClick(console, Qt::Key_Backspace);
    EXPECT_EQ(console->Lines().last(), ">");
    link.Sim().clearFrames();
    QTest::keyClick(console, Qt::Key_Return);   // a line holding only the prompt
    EXPECT_TRUE(link.SentRecords().isEmpty());
}

TEST_F(SimCommandsTest, InvalidSavedValuesGiveText14)
{
    link.Sim().withModel([](TControllerModel& m) { m.saveTableOk = false; });
    QStringList written;
    EXPECT_EQ(Type(QStringLiteral("PRINT COUNT[1]"), &written), QStringList{"16 03 00"});
    EXPECT_EQ(written, QStringList{TermText(14)});
}

TEST_F(SimCommandsTest, ASilentOrRefusingControllerGivesText1)
{
    QStringList written;
    TSimFaults silent;
    silent.silence = -1;
    link.Sim().setFaults(silent);
    Type(QStringLiteral("PRINT WATCHDOG"), &written);
    EXPECT_EQ(written, QStringList{TermText(1)});
    TSimFaults refuse;
    refuse.refuse = -1;
    link.Sim().setFaults(refuse);
    // A reply cut to its header carries no watchdog byte: no usable answer.
    EXPECT_EQ(Type(QStringLiteral("PRINT WATCHDOG"), &written), QStringList{"1B 03 00"});
    EXPECT_EQ(written, QStringList{TermText(1)});
    link.Sim().setFaults({});
}

// The saved array COUNT (five 16-bit elements from place 7: table numbers 407
// to 411) through every form of its reference. A reference that does not end
// with "]" is a name as a whole: COUNT[2 is no variable, so nothing is sent
// and the controller's saved values stay as they were, whether they are valid
// or not.
TEST_F(SimCommandsTest, SavedArrayReferencesReadAndWriteTheElementsTheyName)
{
    const auto number = [](int n) { return Le16(uint16_t(n)); };
    const auto read = [&](int n) { return "0A 06 00 " + number(n) + " 02"; };
    const QString state = QStringLiteral("16 03 00");
    const QStringList all = {state, read(407), read(408), read(409), read(410), read(411)};
    const QStringList values = {" 101", " 102", " 103", " 104", " 105"};
    struct SavedCase {
        bool valid;   // the controller's saved values are valid
        Case c;
        int element = 0;   // the element the line changes (0: none) ...
        int value = 0;     // ... and its new value
    };
    const SavedCase cases[] = {
        {true, {"PRINT COUNT", all, values}},
        {true, {"PRINT COUNT[0]", all, values}},
        {true, {"PRINT COUNT[2]", {state, read(408)}, {" 102"}}},
        {true, {"PRINT COUNT[5]", {state, read(411)}, {" 105"}}},
        {true, {"PRINT COUNT[6]", {state}, {"#17"}}},
        {true, {"PRINT COUNT[2", {}, {"#16"}}},
        {true, {"PRINT COUNT[", {}, {"#16"}}},
        {true, {"COUNT[2 = 5", {}, {"#16"}}},
        {true, {"COUNT[2=5", {}, {"#16"}}},
        {true, {"COUNT[2] = 7", {state, "0B 0C 00 " + number(408) + " 07 00 00 00 00 00 02"}, {}}, 2, 7},
        {true, {"COUNT = 9", {state, "0B 0C 00 " + number(407) + " 09 00 00 00 00 00 02"}, {}}, 1, 9},
        {true, {"COUNT[0] = 5", {state}, {"#17"}}},
        {true, {"COUNT[6] = 5", {state}, {"#17"}}},
        {true, {"COUNT[3] = X", {state}, {"#17"}}},
        {true, {"COUNT[3] = 65536", {state}, {"#17"}}},
        {true, {"COUNT[3] = 99999", {state}, {"#17"}}},
        {true, {"COUNT[3] = 4294967296", {state}, {"#17"}}},
        {true, {"COUNT[3] = -1", {state}, {"#17"}}},
        {true, {"COUNT[3] = 65535", {state, "0B 0C 00 " + number(409) + " FF FF 00 00 00 00 02"}, {}}, 3, 65535},
        {false, {"PRINT COUNT[2", {}, {"#16"}}},
        {false, {"COUNT[2 = 5", {}, {"#16"}}},
        {false, {"PRINT COUNT[2]", {state}, {"#14"}}},
        {false, {"COUNT[2] = 5", {state}, {"#14"}}},
    };
    for (const SavedCase& sc : cases) {
        link.Sim().withModel([&](TControllerModel& m) {
            m.saveTableOk = sc.valid;
            for (int i = 1; i <= 5; ++i)
                m.saveTable[uint16_t(406 + i)].setW(uint16_t(100 + i));
        });
        QStringList written;
        EXPECT_EQ(Type(sc.c.line, &written), sc.c.frames) << sc.c.line.toStdString();
        EXPECT_EQ(written, Expected(sc.c.output)) << sc.c.line.toStdString();
        link.Sim().withModel([&](TControllerModel& m) {
            for (int i = 1; i <= 5; ++i)
                EXPECT_EQ(m.saveTable[uint16_t(406 + i)].W(), i == sc.element ? sc.value : 100 + i)
                    << sc.c.line.toStdString() << ", element " << i;
        });
    }
}

// Blanks typed around a value are no part of it, through every form of
// reference a line writes to: a global through the map (LEVEL, ARR[2]), an
// address, a saved array element and an axis parameter each send the number
// typed, as they would without the blanks; a value outside its type is still
// refused and nothing goes out.
TEST_F(SimCommandsTest, AValueTypedWithBlanksAroundItIsWrittenAsTheNumberTyped)
{
    const uint16_t level = MapOffset(Folder() + "/DEMO.MAP", "LEVEL");
    const uint16_t arr = MapOffset(Folder() + "/DEMO.MAP", "ARR");
    const QString state = QStringLiteral("16 03 00");
    const auto setVar = [](uint16_t offset, const QString& value, const QString& count) {
        return "01 0E 00 " + Le16(offset) + " 00 20 " + value + " " + count;
    };
    const Case cases[] = {
        {"LEVEL=5 ", {setVar(level, "05 00 00 00 00 00", "02")}, {}},
        {"LEVEL = 6   ", {setVar(level, "06 00 00 00 00 00", "02")}, {}},
        {"ARR[2]=7 ", {setVar(uint16_t(arr + 4), "07 00 00 00 00 00", "04")}, {}},
        {"2000:0100! = 1.5 ", {setVar(0x0100, "81 00 00 00 00 40", "06")}, {}},
        {"2000:0100# =  +9  ", {setVar(0x0100, "09 00 00 00 00 00", "01")}, {}},
        {"COUNT[2] = 8 ", {state, "0B 0C 00 98 01 08 00 00 00 00 00 02"}, {}},
        {"HOME_P(AXE1) = 5 ", {state, "0B 0C 00 62 00 05 00 00 00 00 00 01"}, {}},
        {"2000:0100# = 300 ", {}, {"#17"}},
        {"LEVEL = 5.5 ", {}, {"#17"}},
        {"LEVEL = 5 5", {}, {"#17"}},
        {"LEVEL= ", {}, {"#17"}},
    };
    for (const Case& c : cases) {
        QStringList written;
        EXPECT_EQ(Type(c.line, &written), c.frames) << c.line.toStdString();
        EXPECT_EQ(written, Expected(c.output)) << c.line.toStdString();
    }
    link.Sim().withModel([&](TControllerModel& m) {
        EXPECT_EQ(m.memory[0x20000 + level], 6);
        EXPECT_EQ(m.memory[0x20000 + arr + 4], 7);
        EXPECT_EQ(m.memory[0x20100], 9);
        EXPECT_EQ(m.saveTable[408].W(), 8);
        EXPECT_EQ(m.saveTable[98].B(), 5);
    });
}

// Typed at the prompt: an index outside its array (ARR has 4 elements, LEVEL
// is one) is refused with text 17 and nothing goes out, so the variable
// after the array keeps its value; blanks and tabs before the word, around
// "=" and inside brackets are read past; a line still not understood says
// so.
TEST_F(SimCommandsTest, IndexesOutsideTheArrayAreRefusedAndBlanksWhereTheUserPutsThemAreReadPast)
{
    const uint16_t level = MapOffset(Folder() + "/DEMO.MAP", "LEVEL");
    const uint16_t arr = MapOffset(Folder() + "/DEMO.MAP", "ARR");
    link.Sim().withModel([&](TControllerModel& m) {
        for (int i = 0; i < 16; ++i)
            m.memory[0x20000 + arr + i] = uint8_t(0x10 + i);
        for (int i = 0; i < 2; ++i)
            m.memory[0x20000 + level + i] = 0x33;
    });
    const auto setVar = [](uint16_t offset, const QString& value, const QString& count) {
        return "01 0E 00 " + Le16(offset) + " 00 20 " + value + " " + count;
    };
    const auto getVar = [](uint16_t offset, const QString& count) {
        return "00 08 00 " + Le16(offset) + " 00 20 " + count;
    };
    const Case cases[] = {
        {" LEVEL = 9", {setVar(level, "09 00 00 00 00 00", "02")}, {}},
        {" PRINT LEVEL", {getVar(level, "02")}, {" 9"}},
        {"LEVEL\t=\t8", {setVar(level, "08 00 00 00 00 00", "02")}, {}},
        {"ARR[ 2 ]= 4 ", {setVar(uint16_t(arr + 4), "04 00 00 00 00 00", "04")}, {}},
        {"\tPRINT\tARR[ 2 ]", {getVar(uint16_t(arr + 4), "04")}, {" 4"}},
        {" NOSUCH = 1", {}, {"Not found"}},
        {"ARR[5]=1", {}, {"#17"}},
        {"ARR[0]=1", {}, {"#17"}},
        {"PRINT ARR[5]", {}, {"#17"}},
        {"PRINT ARR[0]", {}, {"#17"}},
        {"LEVEL[2] = 1", {}, {"#17"}},
        {"PRINT LEVEL[2]", {}, {"#17"}},
        {"PRINT MAIN.TRACE[2]", {}, {"#17"}},
    };
    for (const Case& c : cases) {
        QStringList written;
        EXPECT_EQ(Type(c.line, &written), c.frames) << c.line.toStdString();
        EXPECT_EQ(written, Expected(c.output)) << c.line.toStdString();
    }
    link.Sim().withModel([&](TControllerModel& m) {
        EXPECT_EQ(m.memory[0x20000 + arr], 0x10);   // element 1 untouched by ARR[0]
        EXPECT_EQ(m.memory[0x20000 + arr + 4], 4);
        // LEVEL, written before the refused lines, keeps its 8.
        EXPECT_EQ(m.memory[0x20000 + level], 8);
        EXPECT_EQ(m.memory[0x20000 + level + 1], 0);
    });
}

// Two lines that do nothing the user might not expect: a string at an address
// is not changed from the command line (nothing sent, nothing written), and a
// controller that restarts before it answers still gets text 8.
TEST_F(SimCommandsTest, AStringAssignmentDoesNothingAndASilentRestartWritesText8)
{
    link.Sim().withModel([](TControllerModel& m) { m.memory[0x20100] = 3; });
    QStringList written;
    EXPECT_TRUE(Type(QStringLiteral("2000:0100$ = X"), &written).isEmpty());
    EXPECT_TRUE(written.isEmpty());
    link.Sim().withModel([](TControllerModel& m) { EXPECT_EQ(m.memory[0x20100], 3); });
    TSimFaults silent;
    silent.silence = -1;
    link.Sim().setFaults(silent);
    EXPECT_EQ(Type(QStringLiteral("RESTART"), &written), QStringList{"0C 03 00"});
    EXPECT_EQ(written, QStringList{TermText(8)});
    link.Sim().setFaults({});
}

// The console's command line against keys, the mouse, cut and paste: each
// case acts on a console that already holds earlier lines; the prompt and
// those lines stay as they were, the command line reads as the user expects,
// and Enter then runs it (the frames checked). A paste of two lines runs both
// commands in order and leaves neither on screen.
TEST_F(SimCommandsTest, TheConsoleEditsOnlyTheTextAfterThePrompt)
{
    const QString runA = QStringLiteral("1F 04 00 01");
    const QString runMain = QStringLiteral("1F 04 00 02");
    const auto paste = [this](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(console, Qt::Key_V, Qt::ControlModifier);
        // The lines of a paste run one per turn of the event loop.
        EXPECT_TRUE(WaitUntil([this] { return !console->Busy(); }, 60000));
    };
    const auto clickLine = [this](int line) {
        const QTextBlock block = console->document()->findBlockByNumber(line);
        QTextCursor c(block);
        const QRect r = console->cursorRect(c);
        QTest::mouseClick(console->viewport(), Qt::LeftButton, {}, r.center() + QPoint(4, 0));
    };
    struct ConsoleCase {
        const char* name;
        std::function<void()> act;
        QString commandLine;   // the last line after the act
        QStringList frames;    // what Enter then sends
    };
    const ConsoleCase cases[] = {
        {"Home then Delete", [&] { QTest::keyClicks(console, "XRUN A"); QTest::keyClick(console, Qt::Key_Home);
                                  QTest::keyClick(console, Qt::Key_Delete); }, ">RUN A", {runA}},
        {"Home then a letter", [&] { QTest::keyClicks(console, "UN A"); QTest::keyClick(console, Qt::Key_Home);
                                    QTest::keyClicks(console, "R"); }, ">RUN A", {runA}},
        {"Home, Backspace", [&] { QTest::keyClicks(console, "RUN A"); QTest::keyClick(console, Qt::Key_Home);
                                 QTest::keyClick(console, Qt::Key_Backspace); }, ">RUN A", {runA}},
        {"a click on an earlier line, then typing", [&] { clickLine(0); QTest::keyClicks(console, "RUN A"); },
         ">RUN A", {runA}},
        {"a click on an earlier line, then Delete and Enter",
         [&] { QTest::keyClicks(console, "RUN A"); clickLine(1); QTest::keyClick(console, Qt::Key_End);
               QTest::keyClick(console, Qt::Key_Delete); }, ">RUN A", {runA}},
        {"Ctrl+X of everything", [&] { QTest::keyClicks(console, "RUN A"); QTest::keyClick(console, Qt::Key_A, Qt::ControlModifier);
                                      QTest::keyClick(console, Qt::Key_X, Qt::ControlModifier); }, ">RUN A", {runA}},
        {"Ctrl+X of the prompt", [&] { QTest::keyClick(console, Qt::Key_Home, Qt::ControlModifier);
                                      QTest::keyClick(console, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
                                      QTest::keyClick(console, Qt::Key_X, Qt::ControlModifier);
                                      QTest::keyClicks(console, "RUN A"); }, ">RUN A", {runA}},
        {"Ctrl+Backspace after the prompt", [&] { QTest::keyClick(console, Qt::Key_Backspace, Qt::ControlModifier);
                                                 QTest::keyClicks(console, "RUN A"); }, ">RUN A", {runA}},
        {"a selection over the prompt replaced by typing",
         [&] { QTest::keyClicks(console, "RUN A"); QTest::keyClick(console, Qt::Key_A, Qt::ControlModifier);
               QTest::keyClicks(console, "X"); QTest::keyClick(console, Qt::Key_Backspace); }, ">RUN A", {runA}},
        {"a cut of the command", [&] { QTest::keyClicks(console, "RUN MAIN"); QTest::keyClick(console, Qt::Key_Home, Qt::ShiftModifier);
                                      QTest::keyClick(console, Qt::Key_X, Qt::ControlModifier);
                                      QTest::keyClicks(console, "RUN A"); }, ">RUN A", {runA}},
        {"a two-line paste", [&] { paste("RUN A\nRUN MAIN\n"); }, ">", {runA, runMain}},
        {"a paste of a line and a half", [&] { paste("RUN MAIN\r\nRUN "); QTest::keyClicks(console, "A"); },
         ">RUN A", {runMain, runA}},
        {"a paste after a click on an earlier line", [&] { clickLine(0); paste("RUN A"); }, ">RUN A", {runA}},
    };
    for (const ConsoleCase& c : cases) {
        QStringList written;
        Type(QStringLiteral("PRINT WATCHDOG"), &written);   // earlier lines: the command and its answer
        const QStringList earlier = console->Lines().mid(0, console->Lines().size() - 1);
        link.Sim().clearFrames();
        c.act();
        QStringList lines = console->Lines();
        EXPECT_EQ(lines.mid(0, earlier.size()), earlier) << c.name;
        EXPECT_EQ(lines.last(), c.commandLine) << c.name;
        QTest::keyClick(console, Qt::Key_Return);
        lines = console->Lines();
        EXPECT_EQ(lines.mid(0, earlier.size()), earlier) << c.name;
        EXPECT_EQ(lines.last(), ">") << c.name;
        EXPECT_EQ(lines.size(), earlier.size() + 1) << c.name;   // no command left on screen
        QStringList sent;
        for (const QByteArray& r : link.SentRecords())
            sent.append(Hex(r));
        EXPECT_EQ(sent, c.frames) << c.name;
        QTest::keyClick(console, Qt::Key_Escape);
    }
}

// Keys and pastes that come while a PRINT of sixty values waits for the
// controller (its replies slowed) go through the console's own key path and
// are held: the value lines stay intact, no Enter runs inside the command, and
// the typed command runs at the next prompt, after the sixty reads.
TEST_F(SimCommandsTest, KeysTypedWhileACommandRunsWaitForItsPrompt)
{
    const QString runMain = QStringLiteral("1F 04 00 02");
    link.Sim().withModel([](TControllerModel& m) {
        for (int i = 0; i < 60; ++i)
            m.memory[0x20100 + i] = uint8_t(100 + i);
    });
    QStringList values;
    for (int i = 0; i < 60; ++i)
        values << QStringLiteral(" %1").arg(100 + i);
    const struct {
        const char* name;
        std::function<void()> typeAhead;
    } cases[] = {
        {"typed", [this] { QTest::keyClicks(console, "RUN MAIN"); QTest::keyClick(console, Qt::Key_Return); }},
        {"typed in two goes", [this] { QTest::keyClicks(console, "RUN "); QTest::keyClick(console, Qt::Key_Backspace);
                                        QTest::keyClicks(console, " MAIN"); QTest::keyClick(console, Qt::Key_Enter); }},
        {"pasted", [this] { QGuiApplication::clipboard()->setText("RUN MAIN\n");
                            QTest::keyClick(console, Qt::Key_V, Qt::ControlModifier); }},
    };
    TSimFaults slow;
    slow.delayMs = 25;
    link.Sim().setFaults(slow);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console->CommandCls();
        link.Sim().clearFrames();
        // Once ten values are on screen, the keys come while the command waits.
        bool typed = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!typed && console->Lines().size() > 11) {
                typed = true;
                c.typeAhead();
            }
        });
        watcher.start(0);
        QTest::keyClicks(console, "PRINT 2000:0100#60");
        QTest::keyClick(console, Qt::Key_Return);
        EXPECT_TRUE(WaitUntil([&] { return typed && !console->Busy(); }, 60000));
        watcher.stop();
        EXPECT_TRUE(typed);
        EXPECT_EQ(console->Lines().join('|'), (QStringList{">PRINT 2000:0100#60"} + values + QStringList{">"}).join('|'));
        QStringList sent;
        for (const QByteArray& r : link.SentRecords())
            sent.append(Hex(r));
        ASSERT_EQ(sent.size(), 61);
        EXPECT_EQ(sent.last(), runMain);
    }
    link.Sim().setFaults({});
}

// What is typed ahead runs in the order it was typed, and nothing after an
// EXIT is sent: the window closes, and the lines after the EXIT are dropped,
// whether typed or pasted while a command runs, or pasted at the prompt.
TEST_F(SimCommandsTest, TypedAheadLinesRunInOrderAndNothingAfterAnExitIsSent)
{
    const QString runMain = QStringLiteral("1F 04 00 02");
    const auto typeLines = [](TTermConsole* console, const QStringList& lines) {
        for (const QString& line : lines) {
            QTest::keyClicks(console, line);
            QTest::keyClick(console, Qt::Key_Return);
        }
    };
    const auto pasteLines = [](TTermConsole* console, const QStringList& lines) {
        QGuiApplication::clipboard()->setText(lines.join('\n') + '\n');
        QTest::keyClick(console, Qt::Key_V, Qt::ControlModifier);
    };
    const struct {
        const char* name;
        QStringList lines;
        bool duringPrint;   // typed while a PRINT waits for the controller, else at the prompt
        bool paste;
        int runsSent;       // RUN MAIN requests sent
    } cases[] = {
        {"EXIT then RUN typed during a command", {"EXIT", "RUN MAIN"}, true, false, 0},
        {"EXIT then RUN pasted during a command", {"EXIT", "RUN MAIN"}, true, true, 0},
        {"EXIT then RUN pasted at the prompt", {"EXIT", "RUN MAIN"}, false, true, 0},
        {"RUN then EXIT typed during a command", {"RUN MAIN", "EXIT"}, true, false, 1},
    };
    delete window;
    window = nullptr;
    TSimFaults slow;
    slow.delayMs = 25;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<TTermMainForm> term(new TTermMainForm(context));
        term->ShowWithPlacement();
        auto* console = term->findChild<TTermConsole*>(QStringLiteral("TermColorMemo"));
        ASSERT_NE(console, nullptr);
        link.Sim().setFaults(slow);
        link.Sim().clearFrames();
        const auto typeAhead = [&] { c.paste ? pasteLines(console, c.lines) : typeLines(console, c.lines); };
        if (c.duringPrint) {
            bool typed = false;
            QTimer watcher;
            QObject::connect(&watcher, &QTimer::timeout, [&] {
                if (!typed && console->Lines().size() > 4) {
                    typed = true;
                    typeAhead();
                }
            });
            watcher.start(0);
            QTest::keyClicks(console, "PRINT 2000:0100#20");
            QTest::keyClick(console, Qt::Key_Return);
            EXPECT_TRUE(WaitUntil([&] { return typed && (term.isNull() || !console->Busy()); }, 60000));
            watcher.stop();
            EXPECT_TRUE(typed);
        } else {
            typeAhead();
        }
        EXPECT_TRUE(WaitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return term.isNull();
        }, 60000)) << "the EXIT closed the window";
        EXPECT_FALSE(host.TerminalOpened);
        int runs = 0;
        for (const QByteArray& r : link.SentRecords())
            runs += Hex(r) == runMain ? 1 : 0;
        EXPECT_EQ(runs, c.runsSent);
        delete term.data();
    }
    link.Sim().setFaults({});
}

// A stop that comes while a read is in flight (a slow controller's reply
// awaited) ends the command as that read ends: Escape says so in the console
// and takes the next prompt, the window's close closes the window then. A
// large count and a long paste alike; no read is sent after the stop.
TEST_F(SimCommandsTest, AStopDuringAReadEndsTheCommandAsThatReadEnds)
{
    const auto reads = [this] {
        int n = 0;
        for (const QByteArray& r : link.SentRecords())
            n += !r.isEmpty() && r[0] == char(tMessagePC::msgGetVar) ? 1 : 0;
        return n;
    };
    const struct {
        const char* what;
        std::function<void(TTermConsole*)> start;
    } runs[] = {
        {"a count", [](TTermConsole* console) {
             QTest::keyClicks(console, "PRINT 2000:0100#999999999");
             QTest::keyClick(console, Qt::Key_Return);
         }},
        {"a paste", [](TTermConsole* console) {
             QGuiApplication::clipboard()->setText(QStringLiteral("PRINT 2000:0100#\n").repeated(2000));
             QTest::keyClick(console, Qt::Key_V, Qt::ControlModifier);
         }},
    };
    enum class Way { Escape, Close, Exit, ShiftedExit };
    const struct {
        const char* what;
        Way way;
        bool close;   // the window closes
    } ways[] = {{"Escape", Way::Escape, false},
                {"the window's close", Way::Close, true},
                {"EXIT typed", Way::Exit, true},
                {"EXIT typed in capitals, Shift held", Way::ShiftedExit, true}};
    delete window;
    window = nullptr;
    TSimFaults slow;
    slow.delayMs = 20;
    link.Sim().setFaults(slow);
    for (const auto& run : runs) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(run.what) + " stopped by " + way.what);
            QPointer<TTermMainForm> term(new TTermMainForm(context));
            term->ShowWithPlacement();
            auto* console = term->findChild<TTermConsole*>(QStringLiteral("TermColorMemo"));
            ASSERT_NE(console, nullptr);
            link.Sim().clearFrames();
            // Once five reads have been made, the stop comes from a timer that
            // runs while the next read waits for its reply.
            int atStop = -1;
            QTimer watcher;
            QObject::connect(&watcher, &QTimer::timeout, [&] {
                if (atStop >= 0 || !host.RessourcePrise || reads() < 5)
                    return;
                atStop = reads();
                switch (way.way) {
                case Way::Close: term->close(); break;
                case Way::Escape: QTest::keyClick(console, Qt::Key_Escape); break;
                case Way::Exit:
                    QTest::keyClicks(console, "exit");
                    QTest::keyClick(console, Qt::Key_Return);
                    break;
                case Way::ShiftedExit:
                    // As a keyboard gives it: the Shift key's own press first.
                    QTest::keyPress(console, Qt::Key_Shift);
                    QTest::keyClicks(console, "EXIT", Qt::ShiftModifier);
                    QTest::keyRelease(console, Qt::Key_Shift, Qt::ShiftModifier);
                    QTest::keyClick(console, Qt::Key_Return);
                    break;
                }
            });
            watcher.start(0);
            run.start(console);
            ASSERT_TRUE(WaitUntil([&] { return atStop >= 0; }, 60000));
            watcher.stop();
            if (way.close) {
                EXPECT_TRUE(WaitUntil([&] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    return term.isNull();
                }, 60000));
                EXPECT_FALSE(host.TerminalOpened);
            } else {
                ASSERT_TRUE(WaitUntil([&] { return !console->Busy(); }, 60000));
                const QStringList lines = console->Lines();
                ASSERT_GE(lines.size(), 2);
                EXPECT_EQ(lines[lines.size() - 2], TermText(termtext::Stopped));
                EXPECT_EQ(lines.last(), ">");
            }
            // The read in flight was sent before the stop; none after it.
            EXPECT_LE(reads(), atStop + 1);
            if (!way.close) {
                // The console takes the next command at once, and only it is sent.
                link.Sim().clearFrames();
                QTest::keyClicks(console, "RUN A");
                QTest::keyClick(console, Qt::Key_Return);
                QStringList sent;
                for (const QByteArray& r : link.SentRecords())
                    sent.append(Hex(r));
                EXPECT_EQ(sent, QStringList{"1F 04 00 01"});
            }
            EXPECT_FALSE(host.RessourcePrise);
            delete term.data();
        }
    }
    link.Sim().setFaults({});
}

// EXIT typed at any moment of a long paste ends it as Escape does and closes
// the window: between two pasted lines (no command runs then, only the paste
// waits) as well as while a line's read waits for its reply, whether the
// paste ends with a line break or not (its last line then stays typed after
// the prompt, and the EXIT is not added to it). No read is sent after the
// one in flight.
TEST_F(SimCommandsTest, ExitTypedDuringAPasteEndsItAtOnceAndClosesTheWindow)
{
    const auto reads = [this] {
        int n = 0;
        for (const TSimFrame& f : link.Sim().frames())
            n += f.fromProgram && f.bytes.size() > 1 && f.bytes[1] == char(tMessagePC::msgGetVar) ? 1 : 0;
        return n;
    };
    const struct {
        const char* when;
        bool duringRead;   // else between two lines
    } moments[] = {{"between two lines", false}, {"during a line's read", true}};
    const struct {
        const char* what;
        QString text;
    } pastes[] = {{"a paste that ends with a line break", QStringLiteral("PRINT 2000:0100#\n").repeated(2000)},
                  {"a paste whose last line has no line break",
                   QStringLiteral("PRINT 2000:0100#\n").repeated(1999) + QStringLiteral("PRINT 2000:0100#")}};
    delete window;
    window = nullptr;
    TSimFaults slow;
    slow.delayMs = 20;
    link.Sim().setFaults(slow);
    for (const auto& paste : pastes) {
        for (const auto& moment : moments) {
            SCOPED_TRACE(std::string(paste.what) + ", EXIT typed " + moment.when);
            QPointer<TTermMainForm> term(new TTermMainForm(context));
            term->ShowWithPlacement();
            auto* console = term->findChild<TTermConsole*>(QStringLiteral("TermColorMemo"));
            ASSERT_NE(console, nullptr);
            link.Sim().clearFrames();
            int atExit = -1;
            QTimer watcher;
            QObject::connect(&watcher, &QTimer::timeout, [&] {
                if (atExit >= 0 || term.isNull() || reads() < 5 || host.RessourcePrise != moment.duringRead)
                    return;
                atExit = reads();
                QTest::keyClicks(console, "exit");
                QTest::keyClick(console, Qt::Key_Return);
            });
            watcher.start(0);
            QGuiApplication::clipboard()->setText(paste.text);
            QTest::keyClick(console, Qt::Key_V, Qt::ControlModifier);
            ASSERT_TRUE(WaitUntil([&] { return atExit >= 0; }, 60000));
            watcher.stop();
            EXPECT_TRUE(WaitUntil([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return term.isNull();
            }, 10000)) << "the EXIT closed the window within a moment, not after the paste";
            EXPECT_FALSE(host.TerminalOpened);
            EXPECT_FALSE(host.RessourcePrise);
            // The read in flight at the EXIT was sent before it; none after.
            EXPECT_LE(reads(), atExit + 1);
            delete term.data();
        }
    }
    link.Sim().setFaults({});
}

// While a modal window asks the user something (the save question of a
// Close or a Quit), a running command waits for the answer: fifty turns of the
// modal window's event loop send no read; once it is answered the command
// goes on.
TEST_F(SimCommandsTest, ACommandWaitsWhileAModalWindowAsks)
{
    const auto reads = [this] {
        int n = 0;
        for (const QByteArray& r : link.SentRecords())
            n += !r.isEmpty() && r[0] == char(tMessagePC::msgGetVar) ? 1 : 0;
        return n;
    };
    // While the command runs the line is never idle, so the reads made so far
    // are counted as the simulator logs them, without waiting for the line's
    // end (which only the question's pause gives).
    const auto readsSoFar = [this] {
        int n = 0;
        for (const TSimFrame& f : link.Sim().frames())
            n += f.fromProgram && f.bytes.size() > 1 && f.bytes[1] == char(tMessagePC::msgGetVar) ? 1 : 0;
        return n;
    };
    link.Sim().clearFrames();
    QTest::keyClicks(console, "PRINT 2000:0100#999999999");
    QTest::keyClick(console, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return readsSoFar() >= 5; }, 60000));
    int atQuestion = -1, duringQuestion = -1, turns = 0;
    QDialog question;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (atQuestion < 0)
            atQuestion = reads();
        if (++turns == 50) {
            duringQuestion = reads();
            question.accept();
        }
    });
    QTimer::singleShot(0, &question, [&] { turn.start(0); });
    question.setModal(true);
    question.exec();
    turn.stop();
    EXPECT_EQ(duringQuestion, atQuestion);
    const int answered = readsSoFar();
    EXPECT_TRUE(WaitUntil([&] { return readsSoFar() >= answered + 5; }, 60000)) << "the command goes on";
    QTest::keyClick(console, Qt::Key_Escape);
    EXPECT_FALSE(console->Busy());
}
