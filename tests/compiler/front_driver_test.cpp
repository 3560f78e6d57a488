// The compile driver and the compiler entry over fixture projects: the error
// texts with their task and byte position, the task walk, record numbers, the
// switches of DEBUG.INI and the project map's variable section.
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"
#include "compiler/driver/CompilerEntry.h"
#include "compiler/driver/SyntaxicAnalyzer.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "tests/compiler/front_support.h"

namespace {

struct ErrorCase {
    const char* text;   // the text of the one task MAIN
    const char* message;   // "" for success
    int position;
};

const ErrorCase kErrorCases[] = {
    // Blocks at the top level of a task.
    {"PROG\r\nEND PROG\r\n", "", 0},
    {"SUB X\r\nEND SUB\r\n",
     "This task has no PROG block, where it starts to run; write one, from a line PROG to a line END PROG.", 15},
    {"PROG\r\nEND PROG\r\nPROG\r\nEND PROG\r\n", "This task already has its PROG block, and a task has only one; make this block a SUB, or remove it.", 16},
    {"X = 1\r\nPROG\r\nEND PROG\r\n", "X stands outside the task's blocks; every statement is written in the PROG block or in a SUB, so start "
     "a block with PROG or SUB before it.", 0},
    {"\"PROG\"\r\n", "\"PROG\" stands outside the task's blocks; every statement is written in the PROG block or in a SUB, so "
     "start a block with PROG or SUB before it.", 0},
    {"PROG 12\r\nEND PROG\r\n", "PROG 12: 12 is a number; a PROG block needs a name of its own.", 5},
    {"PROG X Y\r\nEND PROG\r\n",
     "Y stands where the line should end; remove it and what follows it, or end the line before it.", 7},
    {"PROG X THEN\r\n",
     "THEN stands where the line should end; remove it and what follows it, or end the line before it.", 7},
    {"PROG\r\nEND SUB\r\n", "END SUB: no SUB is open here to end; remove this line, or end the PROG block open here with END PROG.", 10},
    {"PROG\r\nEND PROG X\r\n",
     "X stands where the line should end; remove it and what follows it, or end the line before it.", 15},
    {"SUB 5\r\n", "Sub 5: 5 is a number; a SUB needs a name of its own.", 4},
    {"SUB S\r\nEND PROG\r\n", "END PROG: no PROG is open here to end; remove this line, or end the SUB block open here with END SUB.", 11},
    // The end of the text.
    {"PROG\r\nEND PROG", "", 0},
    {"PROG\r\nEND PROG\r\n' the end", "", 0},
    {"PROG\r\nEND PROG\r\n{{ the end", "", 0},
    {"PROG\r\n  x% = 1\r\n", "Unexpected end of file", 15},
    {"PROG", "Unexpected end of file", 0},
    {"SUB S\r\n x% = 1\r\nEND", "Unexpected end of file", 16},
    {"PROG\r\nEND PROG\r\n) \r\n",
     "')' stands outside the task's blocks; every statement is written in the PROG block or in a SUB, so start a "
     "block with PROG or SUB before it.", 16},
    // The text's last byte starts no token: a bare LF, an end-of-file mark or
    // a stray character after the last line end ends the text.
    {"PROG\r\nEND PROG\n", "", 0},
    {"PROG\r\nEND PROG\r\n\x1A", "", 0},
    {"PROG\r\nEND PROG\r\n)", "", 0},
    // Errors of the lexer: the position is that of the token before.
    {"PROG\r\nEND PROG\r\n  1A2", "Not a decimal value", 15},
    {"PROG\r\n a$ = \"abc\r\nEND PROG\r\n", "Unexpected end of line", 10},
    {"PROG\r\n a% = b% ? c\r\nEND PROG\r\n", "'?' Unexpected", 12},
    // A control character of the text is shown as \xNN: the error stays one line.
    {"PROG\r\n a% = 1\nEND PROG\r\n", "'\\x0A' Unexpected : task lines end in CR LF", 12},
    {"PROG\r\n' caf\xE9 \x80\r\n x! = 1.\r\nEND PROG\r\n", "\\x0D Unexpected : Char from 0 to 9 expected", 20},
    {"PROG\r\n{ x }}\r\nEND PROG\r\n", "Comment bloc : Unexpected char \" \"", 5},
    {"PROG\r\n x% = @f1\r\nEND PROG\r\n",
     "@f1 is no system constant (the codes of the terminal's keys in capitals, as @F1, @ESC or @RETURN); write one "
     "of them, or a number.",
     12},
};

}   // namespace

class DriverErrors : public FrontProjectTest {};

TEST_F(DriverErrors, Table)
{
    for (const ErrorCase& c : kErrorCases) {
        writeProject({{"MAIN", c.text}});
        TCompileResult r = compile();
        EXPECT_EQ(r.ErrorText, QString::fromLatin1(c.message)) << c.text;
        if (*c.message) {
            EXPECT_EQ(r.TaskName, "MAIN") << c.text;
            EXPECT_EQ(r.ErrorPosition, c.position) << c.text;
        }
    }
}

TEST_F(DriverErrors, MissingTaskFile)
{
    writeProject({{"FIRST", "PROG\r\nEND PROG\r\n"}, {"SECOND", QByteArray()}});
    TCompileResult r = compile();
    EXPECT_EQ(r.ErrorText,
              "The file of task SECOND is missing: open the task in the editor and save it, or take the "
              "task out of the project (the file is " +
                  folder() + "/SECOND.TSK).");
    EXPECT_EQ(r.TaskName, "SECOND");
    EXPECT_EQ(r.ErrorPosition, 0);   // the start of SECOND, not the last token read in FIRST
}

TEST_F(DriverErrors, TheErrorNamesTheTaskInWhichItArose)
{
    writeProject({{"ONE", "PROG\r\nEND PROG\r\n"},
                  {"TWO", "PROG\r\n x! = 1..2\r\nEND PROG\r\n"},
                  {"THREE", "PROG\r\nEND PROG\r\n"}});
    TCompileResult r = compile();
    EXPECT_EQ(r.ErrorText, ". Unexpected : Char from 0 to 9 expected");
    EXPECT_EQ(r.TaskName, "TWO");
    EXPECT_EQ(r.ErrorPosition, 10);
}

TEST_F(DriverErrors, SuccessLeavesTheLastTaskAndItsLastToken)
{
    writeProject({{"ONE", "PROG\r\nEND PROG\r\n"}, {"TWO", "PROG\r\n\r\nEND PROG\r\n"}});
    TCompileResult r = compile();
    EXPECT_EQ(r.ErrorText, "");
    EXPECT_EQ(r.TaskName, "TWO");
    EXPECT_EQ(r.ErrorPosition, 17);
}

TEST_F(DriverErrors, ThirtyThirdTaskIsTooMany)
{
    // The project model holds 32 tasks; a 33rd is added in memory.
    std::vector<TaskFixture> list;
    for (int i = 1; i <= 32; ++i)
        list.push_back({QString("T%1").arg(i), "PROG\r\nEND PROG\r\n", i == 5 ? 2 : 0});
    writeProject(list);
    writeFile(folder() + "/T33.TSK", "PROG\r\nEND PROG\r\n");
    load();
    auto* extra = new TTask;
    extra->Name = "T33";
    tasks->TTypedLinkList<TTask>::Add(extra);
    TCompileResult r = RunCompiler(prj(), cards.get(), consts.get(), vars.get(), tasks.get(), QString(), {});
    EXPECT_EQ(r.ErrorText, "Too many tasks");
    EXPECT_EQ(r.TaskName, "T33");
    EXPECT_EQ(r.ErrorPosition, 5);
}

TEST_F(DriverErrors, GlobalVariablesThatDoNotFitAreRefusedBeforeAnyTask)
{
    // 300 strings of 255 characters take 76800 bytes: more than the segment.
    QByteArray entry(364, '\0');
    entry[0] = 3;
    entry.replace(1, 3, "BIG");
    entry[256] = 0;   // Number: the count is in NewNumber
    entry[257] = char(255);
    entry[261] = char(300 & 0xFF);
    entry[262] = char(300 >> 8);
    entry[359] = 5;   // string
    entry += QByteArray(255 * 300, ' ');
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    writeFile(folder() + "/LINE.VAR", entry);
    TCompileResult r = compile();
    EXPECT_EQ(r.ErrorText,
              "The variable BIG needs 76800 bytes of the data segment, which has 65276 bytes left for "
              "it; make it smaller, or take other variables out of the project.");
    EXPECT_EQ(r.TaskName, "");
    EXPECT_EQ(r.ErrorPosition, 0);
}

namespace {

// The variable file's record of one variable of `count` elements of `len`
// bytes of a type (5 string, 6 cam table), followed by its values.
QByteArray variable(const QByteArray& name, int count, int len, int type = 5)
{
    QByteArray entry(364, '\0');
    entry[0] = char(name.size());
    entry.replace(1, name.size(), name);
    entry[257] = char(len);
    entry[261] = char(count & 0xFF);   // Number stays 0: the count is in NewNumber
    entry[262] = char(count >> 8);
    entry[359] = char(type);
    return entry + QByteArray(len * count, ' ');
}

}   // namespace

// The variable that does not fit is named, with what it needs and the room
// the variables before it leave.
TEST_F(DriverErrors, AVariableThatDoesNotFitIsNamedWithItsSizeAndTheRoomLeft)
{
    const struct {
        QByteArray variables;
        const char* message;
    } cases[] = {
        {variable("TEXTS", 19999, 255),
         "The variable TEXTS needs 5119744 bytes of the data segment, which has 65276 bytes left for it; make it "
         "smaller, or take other variables out of the project."},
        {variable("CAMS", 19999, 12, 6),
         "The variable CAMS needs 239988 bytes of the data segment, which has 65276 bytes left for it; make it "
         "smaller, or take other variables out of the project."},
        {variable("FIRST", 200, 255) + variable("SECOND", 100, 255),
         "The variable SECOND needs 25600 bytes of the data segment, which has 14076 bytes left for it; make it "
         "smaller, or take other variables out of the project."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
        writeFile(folder() + "/LINE.VAR", c.variables);
        TCompileResult r = compile();
        EXPECT_EQ(r.ErrorText, c.message);
        EXPECT_EQ(r.TaskName, "");
    }
}

// Each task has an 11-byte context below the global variables: 535 strings
// of 120 characters take 65270 of the 65276 bytes and leave 6.
TEST_F(DriverErrors, TaskContextsThatDoNotFitBelowTheGlobalVariablesAreRefusedBeforeAnyTask)
{
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    writeFile(folder() + "/LINE.VAR", variable("WIDE", 535, 120));
    TCompileResult r = compile();
    EXPECT_EQ(r.ErrorText,
              "The project's tasks need 11 bytes each for their contexts, 11 in all, and the project's "
              "variables leave 6 bytes of the data segment; take variables or tasks out of the project.");
    EXPECT_EQ(r.TaskName, "");
    EXPECT_EQ(r.ErrorPosition, 0);
}

TEST_F(DriverErrors, ATaskTextLongerThan65535BytesIsRefused)
{
    // Written beside the project model (which refuses to load such a text).
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    load();
    QByteArray text = "PROG\r\n" + QByteArray(65535, ' ') + "\r\nEND PROG\r\n";
    writeFile(folder() + "/MAIN.TSK", text);
    TCompileResult r = RunCompiler(prj(), cards.get(), consts.get(), vars.get(), tasks.get(), QString(), {});
    EXPECT_EQ(r.ErrorText, "MAIN.TSK is longer than 65535 bytes");
    EXPECT_EQ(r.TaskName, "MAIN");
    writeFile(folder() + "/MAIN.TSK", "PROG\r\n" + QByteArray(65535 - 18, ' ') + "\r\nEND PROG\r\n");
    EXPECT_EQ(RunCompiler(prj(), cards.get(), consts.get(), vars.get(), tasks.get(), QString(), {}).ErrorText, "");
}

// Every NOT, unary minus, bracket and function argument nests one level of
// the expression compilers; a nesting that a 64 KB text can reach is refused
// with a message (at the token where it goes past the limit), never by a
// crash of the compiler, while the nestings of real programs compile.
TEST_F(DriverErrors, AnExpressionNestedTooDeeplyIsRefused)
{
    struct Case {
        const char* head;   // from the start of the statement
        const char* level;   // repeated `count` times
        int count;
        QByteArray tail;
        bool refused;
    };
    const Case cases[] = {
        {"A% = ", "NOT ", 16000, "1", true},
        {"A# = ", "NOT ", 16000, "1", true},
        {"A~ = ", "NOT ", 16000, "1", true},
        {"A% = ", "(NOT ", 13000, "1", true},
        {"A% = ", "(", 32000, "1", true},
        {"A& = ", "-", 60000, "1", true},
        {"A! = ", "-(", 20000, "1", true},
        {"A% = ", "NOT ", 1000, "1", false},
        {"A% = ", "(", 1000, "1" + QByteArray(1000, ')'), false},
        {"A& = ", "-", 1000, "1", false},
        {"A% = ", "1 + (", 500, "1" + QByteArray(500, ')'), false},
        {"A! = ", "ABS(", 100, "1" + QByteArray(100, ')'), false},
    };
    for (const Case& c : cases) {
        const QByteArray head = QByteArray("PROG\r\n  ") + c.head;
        QByteArray text = head;
        for (int i = 0; i < c.count; ++i)
            text += c.level;
        text += c.tail + "\r\nEND PROG\r\n";
        writeProject({{"MAIN", text}});
        const TCompileResult r = compile();
        const std::string what = std::string(c.head) + c.level + " x" + std::to_string(c.count);
        if (!c.refused) {
            EXPECT_EQ(r.ErrorText, "") << what;
            continue;
        }
        EXPECT_EQ(r.ErrorText, "Expression nested too deeply") << what;
        EXPECT_EQ(r.TaskName, "MAIN") << what;
        EXPECT_GT(r.ErrorPosition, head.size()) << what;
        EXPECT_LT(r.ErrorPosition, text.size() / 4) << what;   // well before the end: refused at the limit
    }
}

TEST_F(DriverErrors, ALongMessageIsCutTo255Characters)
{
    QByteArray word(250, 'W');
    writeProject({{"MAIN", word + "\r\n"}});
    TCompileResult r = compile();
    EXPECT_EQ(r.ErrorText.size(), 255);
    EXPECT_EQ(r.ErrorText, QString(word + " stands outside the task's blocks").left(255));
}

class Driver : public FrontProjectTest {};

TEST_F(Driver, EmptyProjectCompiles)
{
    writeProject({});
    EXPECT_EQ(compile().ErrorText, "");
}

TEST_F(Driver, SingleTaskCheckCompilesOnlyThatTask)
{
    writeProject({{"GOOD", "PROG\r\nEND PROG\r\n"}, {"BAD", "PROG\r\n 1A2\r\n"}, {"LAST", "PROG\r\nEND PROG\r\n"}});
    EXPECT_EQ(compile("GOOD").ErrorText, "");
    EXPECT_TRUE(fileExists(folder() + "/GOOD.OBJ"));
    EXPECT_FALSE(fileExists(folder() + "/LAST.OBJ"));
    TCompileResult bad = compile("BAD");
    EXPECT_EQ(bad.ErrorText, "Not a decimal value");
    EXPECT_EQ(bad.TaskName, "BAD");
    // A name that no task has checks the last task of the list.
    TCompileResult none = compile("NOSUCH");
    EXPECT_EQ(none.ErrorText, "");
    EXPECT_EQ(none.TaskName, "LAST");
}

TEST_F(Driver, RecordNumbersAndTaskEntries)
{
    // The event task anywhere in the list gets record 0; the tasks after it
    // one below their task numbers; stacks follow the task number.
    writeProject({{"A", "PROG\r\nEND PROG\r\n", 0, 1},
                  {"B", "PROG\r\nEND PROG\r\n", 1},
                  {"EV", "PROG\r\nEND PROG\r\n", 2},
                  {"C", "PROG\r\nEND PROG\r\n", 0}});
    load();
    TSyntaxicAnalyzer driver(folder(), cards.get(), consts.get(), vars.get(), tasks.get(), TCompilerOptions{},
                             QString(), nullptr);
    driver.CompileProject();
    const TCompileState& s = driver.State();
    struct Expected {
        const char* name;
        int record, stackSegment, autoStart, rapide;
    };
    const Expected expected[] = {
        {"A", 1, 0x3F00, 1, 1}, {"B", 2, 0x3E80, 0, 0}, {"EV", 0, 0x3E00, 1, 0}, {"C", 3, 0x3D80, 1, 0}};
    ASSERT_EQ(s.CompiledTasks.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(s.CompiledTasks[size_t(i)].Name, e.name);
        EXPECT_EQ(s.CompiledTasks[size_t(i)].RecordNumber, e.record) << e.name;
        const TTaskEntry& entry = s.TaskEntries[size_t(e.record)];
        EXPECT_EQ(entry.StackOffset, 0x07FF);
        EXPECT_EQ(entry.StackSegment, e.stackSegment) << e.name;
        EXPECT_EQ(entry.AutoStart, e.autoStart) << e.name;
        EXPECT_EQ(entry.Rapide, e.rapide) << e.name;
        EXPECT_EQ(entry.DataSeg, 0x2000);
    }
    EXPECT_EQ(s.Progs.Find("EV"), tkProg);
    TWordEntry prog;
    s.Progs.Find("C", &prog);
    EXPECT_EQ(prog.Address, 3);
}

namespace {
// Stops the compile at its n-th token; at that moment it reads DEBUG.INI from
// the disk, as a user would after a crash.
class StopAtToken : public TCompileMonitor {
public:
    StopAtToken(QString debugIni, int n) : ini_(std::move(debugIni)), left_(n) {}
    bool AbortRequested() const override
    {
        if (--left_ != 0)
            return false;
        seen = {ini_.readString("Test", "Path"), ini_.readString("Test", "Run"), ini_.readString("Test", "Lex")};
        return true;
    }
    mutable QStringList seen;

private:
    IniFile ini_;
    mutable int left_;
};
}   // namespace

// The progress trace is on the disk while the compile runs: a compile stopped
// half-way (an abort here; a crash or a killed qcompile alike) leaves the task
// and the step it reached.
TEST_F(Driver, DebugIniShowsWhereAStoppedCompileWas)
{
    writeProject({{"A", "PROG\r\nEND PROG\r\n"}, {"B", "PROG\r\nEND PROG\r\n"}, {"C", "PROG\r\nEND PROG\r\n"}});
    load();
    StopAtToken monitor(home() + "/DEBUG.INI", 8);   // A reads 5 tokens and its end; then B
    TSyntaxicAnalyzer driver(folder(), cards.get(), consts.get(), vars.get(), tasks.get(), TCompilerOptions{},
                             QString(), &monitor);
    EXPECT_EQ(CompileErrorText([&] { driver.CompileProject(); }), "Compilation aborted by user");
    ASSERT_EQ(monitor.seen.size(), 3);
    EXPECT_TRUE(monitor.seen[0].endsWith("LINE.REP\\B.TSK")) << monitor.seen[0].toStdString();
    EXPECT_EQ(monitor.seen[1], "4");   // the task's lexer exists: its text is being read
    EXPECT_EQ(monitor.seen[2], "12");
    IniFile ini(home() + "/DEBUG.INI");
    EXPECT_TRUE(ini.readString("Test", "Path").endsWith("B.TSK"));
    EXPECT_EQ(ini.readInteger("Test", "Run", 0), 4);
}

TEST_F(Driver, VariableLimitLeavesElevenBytesPerTask)
{
    writeProject({{"A", "PROG\r\nEND PROG\r\n"}, {"B", "PROG\r\nEND PROG\r\n"}});
    load();
    TSyntaxicAnalyzer driver(folder(), cards.get(), consts.get(), vars.get(), tasks.get(), TCompilerOptions{},
                             QString(), nullptr);
    EXPECT_EQ(driver.State().LowestGlobal, 0xFEFC);
    EXPECT_EQ(driver.State().VariableLimit, 0xFEFC - 22);
}

TEST_F(Driver, ProgWithoutNameTakesTheTaskNameInCapitals)
{
    writeProject({{"motor1", "PROG\r\nEND PROG\r\n"}});
    load();
    TSyntaxicAnalyzer driver(folder(), cards.get(), consts.get(), vars.get(), tasks.get(), TCompilerOptions{},
                             QString(), nullptr);
    driver.CompileProject();
    EXPECT_EQ(driver.State().Progs.Find("MOTOR1"), tkProg);
}

TEST_F(Driver, DebugIniSwitchesAndProgressTrace)
{
    writeDebugIni("[Files]\r\nLst=1\r\nAsm=1\r\n");
    writeProject({{"MAIN", "PROG\r\n x% = 1\r\nEND PROG\r\n"}});
    EXPECT_EQ(compile().ErrorText, "");
    EXPECT_TRUE(fileExists(folder() + "/MAIN.ASM"));
    QString lst = QString::fromLatin1(readFile(folder() + "/MAIN.LST"));
    for (const char* line :
         {";  No Data present\r\n", ";  Prog Bloc :PROG\r\n", ";    Set min\r\n", ";    Instruction :X%\r\n",
          ";    End of Instruction\r\n", ";    Find :END\r\n", ";  End of File\r\n", ";  Offset = 12\r\n"})
        EXPECT_TRUE(lst.contains(line)) << line << "\n" << lst.toStdString();
    // The block reads the token after its END PROG line before it traces its
    // end; the text ends there, so the end of the block is never traced.
    EXPECT_FALSE(lst.contains("End of Prog Bloc")) << lst.toStdString();
    IniFile ini(home() + "/DEBUG.INI");
    EXPECT_EQ(ini.readInteger("Test", "Line", 0), 4);
    EXPECT_EQ(ini.readInteger("Test", "Run", 0), 4);
    EXPECT_EQ(ini.readInteger("Test", "Lex", 0), 12);
    EXPECT_EQ(ini.readString("Test", "Name"), ".TSK");
    EXPECT_TRUE(ini.readString("Test", "Path").endsWith("MAIN.TSK"));
    EXPECT_EQ(ini.readString("Files", "Lst"), "1");   // the switches stay as the user wrote them
}

// Where a block follows, the PROG block's end is traced after the token
// after its END PROG line was read, and before that block's first line.
TEST_F(Driver, ListingTracesABlocksEndAfterReadingTheTokenAfterIt)
{
    writeDebugIni("[Files]\r\nLst=1\r\n");
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\nSUB S\r\nEND SUB\r\n\r\n"}});
    EXPECT_EQ(compile().ErrorText, "");
    QStringList trace;   // the trace lines alone, without the code between them
    for (const QString& line : QString::fromLatin1(readFile(folder() + "/MAIN.LST")).split("\r\n"))
        if (line.startsWith(";  "))
            trace << line;
    const QString lines = trace.join('|');
    EXPECT_TRUE(lines.contains(";    Find :|;    End of Find|;    CODEDEBUG|;  End of Prog Bloc|;  Sub Bloc :SUB|"))
        << lines.toStdString();
    EXPECT_TRUE(lines.endsWith(";  End of SubBloc|;  End of File|;  No data present|;  Offset = 12")) << lines.toStdString();
}

TEST_F(Driver, NoListingsWithoutTheSwitches)
{
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    EXPECT_EQ(compile().ErrorText, "");
    EXPECT_TRUE(fileExists(folder() + "/MAIN.MAP"));
    EXPECT_FALSE(fileExists(folder() + "/MAIN.LST"));
    EXPECT_FALSE(fileExists(folder() + "/MAIN.ASM"));
}

TEST_F(Driver, DataFileMovesTheLiteralPool)
{
    writeDebugIni("[Files]\r\nLst=1\r\n");
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    writeFile(folder() + "/MAIN.DAT", QByteArray(20, 'd'));
    EXPECT_EQ(compile().ErrorText, "");
    QString lst = QString::fromLatin1(readFile(folder() + "/MAIN.LST"));
    EXPECT_TRUE(lst.contains(";  20 Datas present\r\n")) << lst.toStdString();
    EXPECT_TRUE(lst.contains(";  Offset = 32\r\n")) << lst.toStdString();
}
