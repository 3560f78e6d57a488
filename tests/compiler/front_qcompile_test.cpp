// The command-line compiler qcompile: exit codes, its one output line, the
// single-task check and the compiler options taken from the project file.
#include "tests/compiler/front_support.h"
#include "model/project/ProjectLock.h"
#include "tests/support/Oracle.h"
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

class QCompile : public FrontProjectTest {};

namespace {
// The one line of a run that memory ran out under, wherever it ran out.
constexpr char kOutOfMemory[] = "qcompile: Out of memory: the compile was stopped, and nothing of it was kept.";
}   // namespace

TEST_F(QCompile, SuccessPrintsNothing)
{
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    ToolRun r = qcompile({prj()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

// Task files as editors leave them: CR LF at the end, a bare LF, or CR LF and
// a DOS end-of-file mark; each compiles.
TEST_F(QCompile, TaskFilesEndingInCrLfLfOrEndOfFileMarkCompile)
{
    writeProject({{"CRLF", "PROG\r\n\r\nEND PROG\r\n"},
                  {"LF", "PROG\r\n\r\nEND PROG\n"},
                  {"EOFMARK", "PROG\r\n\r\nEND PROG\r\n\x1A"}});
    ToolRun r = qcompile({prj()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    // A task's check keeps its object file: the task's whole code.
    for (const char* task : {"CRLF", "LF", "EOFMARK"}) {
        EXPECT_EQ(qcompile({prj(), task}).exitCode, 0) << task;
        EXPECT_EQ(readFile(folder() + "/" + task + ".OBJ").size(), 13) << task;
    }
}

TEST_F(QCompile, ErrorPrintsTaskPositionAndText)
{
    writeProject({{"ONE", "PROG\r\nEND PROG\r\n"}, {"TWO", "PROG\r\n x% = 12B\r\nEND PROG\r\n"}});
    ToolRun r = qcompile({prj()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "TWO:10: Not a binary value\n");
    EXPECT_EQ(qcompile({prj(), "ONE"}).exitCode, 0);
    EXPECT_EQ(qcompile({prj(), "TWO"}).out, "TWO:10: Not a binary value\n");
}

// The usage line answers a call without a project (none, an empty name, too
// many arguments) on stderr with exit 2, and --help, which is no file name,
// on stdout with exit 0.
TEST_F(QCompile, UsageAnswersACallWithoutAProjectAndHelp)
{
    const QString usage = "usage: qcompile PROJECT.PRJ [TASK]\n";
    const struct {
        QStringList args;
        int exitCode;
        QString out, err;
    } cases[] = {
        {{}, 2, "", usage},
        {{""}, 2, "", usage},
        {{"", "T1"}, 2, "", usage},
        {{"A.PRJ", "T1", "more"}, 2, "", usage},
        {{"--help"}, 0, usage, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = qcompile(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(QCompile, ProjectThatCannotBeLoaded)
{
    EXPECT_EQ(qcompile({path("NONE.PRJ")}).exitCode, 2);
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    writeFile(folder() + "/LINE.VAR", QByteArray(100, 'x'));   // shorter than one record
    ToolRun r = qcompile({prj()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(qcompile({}).exitCode, 2);
}

// Two event tasks: one would never run. The project is refused at load with
// a line naming both, and the outputs of the last compile stay as they were.
TEST_F(QCompile, TwoEventTasksAreRefusedAndTheOutputsKept)
{
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}, {"EV1", "PROG\r\nEND PROG\r\n", 2}});
    ASSERT_EQ(qcompile({prj()}).exitCode, 0);
    const QByteArray image = readFile(folder() + "/LINE.BIN");
    ASSERT_FALSE(image.isEmpty());
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}, {"EV1", "PROG\r\nEND PROG\r\n", 2},
                  {"EV2", "PROG\r\nEND PROG\r\n", 2}});
    const ToolRun r = qcompile({prj()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("[Task1] EV1 and [Task2] EV2 are both event tasks")) << r.err.toStdString();
    EXPECT_EQ(readFile(folder() + "/LINE.BIN"), image);
}

// A task file that is no regular file (a link to a device, a pipe) is
// refused at once: read, it would never end or never start.
TEST_F(QCompile, ATaskFileThatIsNoRegularFileIsRefusedAtOnce)
{
    const QByteArray good = "PROG\r\nEND PROG\r\n";
    for (const char* kind : {"device", "pipe"}) {
        SCOPED_TRACE(kind);
        writeProject({{"MAIN", good}, {"ODD", good}});
        ASSERT_EQ(qcompile({prj()}).exitCode, 0);
        const QByteArray image = readFile(folder() + "/LINE.BIN");
        const QString odd = folder() + "/ODD.TSK";
        QFile::remove(odd);
        if (QByteArray(kind) == "device")
            ASSERT_TRUE(QFile::link("/dev/zero", odd));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(odd).constData(), 0644), 0);
        const ToolRun r = qcompile({prj()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "ODD:0: Can't open ODD.TSK\n");
        EXPECT_EQ(readFile(folder() + "/LINE.BIN"), image);
        QDir(folder()).removeRecursively();
    }
}

TEST_F(QCompile, CodeOptionComesFromTheProjectFile)
{
    // The code option of the project file decides each block line's marker:
    // none, the trace word MOV [0FF82h],line, or the debugger call PUSH line;
    // INT 0EDh; DW 1158h.
    const char* text = "PROG\r\nEND PROG\r\n";
    struct Case {
        const char* debug;
        const char* object;
    };
    const Case cases[] = {
        {"0", "89 26 F6 FE 89 2E F4 FE CD EB E9 FB FF"},
        {"1", "89 26 F6 FE 89 2E F4 FE C7 06 82 FF 02 00 CD EB E9 F5 FF C7 06 82 FF 03 00"},
        {"2", "89 26 F6 FE 89 2E F4 FE 68 02 00 CD ED 58 11 CD EB E9 F4 FF 68 03 00 CD ED 58 11"},
    };
    for (const Case& c : cases) {
        writeProject({{"MAIN", text}}, QByteArray("[Compile]\r\nDebug=") + c.debug + "\r\n");
        ASSERT_EQ(qcompile({prj(), "MAIN"}).exitCode, 0) << c.debug;   // a check keeps MAIN.OBJ
        EXPECT_EQ(toHex(readFile(folder() + "/MAIN.OBJ")).toStdString(), c.object) << c.debug;
    }
}

// Every listing and output of a two-task project that uses every kind of
// statement of the compile benchmark, with the debugger's line markers, is
// byte for byte what the compiler wrote before its listing text was made lazy
// (golden files in tests/compiler/listing_golden, written by that compiler,
// and written again since only for the FOR loops' test of a step that carries
// the variable past its type): the listings with both switches on, the
// include files, the maps, the page file and the entry text.
TEST_F(QCompile, ListingsAndOutputsMatchTheirGoldenFiles)
{
    const QString golden = sourcePath("tests/compiler/listing_golden");
    writeDebugIni("[Files]\r\nLst=1\r\nAsm=1\r\n");
    writeProject({{"MAIN", readFile(golden + "/MAIN.TSK")}, {"OTHER", readFile(golden + "/OTHER.TSK")}},
                 "[Compile]\r\nDebug=2\r\n");
    ToolRun r = qcompile({prj()});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    for (const char* file : {"MAIN.LST", "MAIN.ASM", "MAIN.INC", "MAIN.MAP", "OTHER.LST", "OTHER.ASM", "OTHER.INC",
                             "OTHER.MAP", "LINE.B00", "LINE.MAP", "LINE.UTI"}) {
        const QByteArray expected = readFile(golden + "/" + file);
        ASSERT_FALSE(expected.isEmpty()) << file;
        EXPECT_EQ(firstDifference(expected, readFile(folder() + "/" + file)), "") << file;
    }
}

// The tool loads Qt Core and the compile without its window, never Qt Gui or
// Widgets (a display library would cost a small compile more than the
// compile): the dynamic loader's own list of what it started says so.
TEST_F(QCompile, LoadsQtCoreAndTheCompileWithoutItsWindowOnly)
{
    writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILDER_HOME", home());
    env.insert("LD_DEBUG", "libs");
    p.setProcessEnvironment(env);
    p.start(binaryPath("tools/qcompile"), {prj()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    QStringList started;
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardError()).split('\n'))
        if (line.contains("calling init:"))
            started << line.section("calling init:", 1).trimmed().section('/', -1);
    EXPECT_TRUE(started.filter("libQt6Core.so").size() == 1) << started.join(' ').toStdString();
    EXPECT_TRUE(started.contains("libquilder-base.so")) << started.join(' ').toStdString();
    EXPECT_TRUE(started.contains("libquilder-compiler.so")) << started.join(' ').toStdString();
    for (const char* unwanted : {"libQt6Gui", "libQt6Widgets", "libquilder-core.so", "KRDCOP.so"})
        EXPECT_TRUE(started.filter(unwanted).isEmpty()) << unwanted << ": " << started.join(' ').toStdString();
}

namespace {

// Every file of a folder, hidden ones and those of subfolders too, by path
// under it, with the checksum of its content (plain strings, which a failed
// comparison prints readably).
std::map<std::string, std::string> checksums(const QString& folder)
{
    std::map<std::string, std::string> sums;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        sums[QDir(folder).relativeFilePath(file).toStdString()] =
            QCryptographicHash::hash(readFile(file), QCryptographicHash::Sha256).toHex().toStdString();
    }
    return sums;
}

}   // namespace

// A failure is never reported as success and never leaves half a set: each
// row's task first compiles, with every listing on, then is broken as a user
// may break it; the compile then exits 1 with one readable line placed in the
// failing task (a control character of the text shown as \xNN), and every
// file of the project, listings included, is as the good compile left it. A
// task name that is not in the project exits 2 and writes nothing at all.
TEST_F(QCompile, AFailureExitsWithOneReadableLineAndWritesNothing)
{
    writeDebugIni("[Files]\r\nLst=1\r\nAsm=1\r\n");
    const QByteArray good = "PROG\r\n  A% = 1\r\n  B% = A% + 2\r\nEND PROG\r\n";
    struct Case {
        const char* task;
        QByteArray text;   // the broken text; null: the file removed
        QString line;   // what qcompile prints
    };
    const Case cases[] = {
        {"LF", "  PROG\n  A% = 1\nEND PROG\n", "LF:2: '\\x0A' Unexpected : task lines end in CR LF"},
        {"NUL", QByteArray("PROG\r\n A% = 1\0\r\nEND PROG\r\n", 25), "NUL:12: '\\x00' Unexpected"},
        {"ESC", "PROG\r\n\x1B[2J\r\nEND PROG\r\n", "ESC:5: '\\x1B' Unexpected"},
        {"BOM", "\xEF\xBB\xBF", "BOM:0: '\xC3\xAF' Unexpected"},
        {"BOMPROG", "\xEF\xBB\xBFPROG\r\nEND PROG\r\n", "BOMPROG:0: '\xC3\xAF' Unexpected"},
        {"EMPTY", "",
         "EMPTY:0: This task has no PROG block, where it starts to run; write one, from a line PROG to a line END "
         "PROG."},
        {"MISSING", QByteArray(),
         "MISSING:0: The file of task MISSING is missing: open the task in the editor and save it, or take the task "
         "out of the project (the file is " +
             folder() + "/MISSING.TSK)."},
        // The tool leaves the texts to the compiler, which refuses one too long.
        {"LONG", "PROG\r\n" + QByteArray(65535, ' ') + "\r\nEND PROG\r\n",
         "LONG:0: LONG.TSK is longer than 65535 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        writeProject({{"FIRST", good}, {c.task, good}});
        ASSERT_EQ(qcompile({prj()}).exitCode, 0);
        ASSERT_TRUE(QFile::exists(folder() + "/" + c.task + ".LST"));
        const QString taskFile = folder() + "/" + c.task + ".TSK";
        if (c.text.isNull())
            QFile::remove(taskFile);
        else
            writeFile(taskFile, c.text);
        std::map<std::string, std::string> before = checksums(folder());
        const QByteArray projectBefore = readFile(prj());

        ToolRun r = qcompile({prj()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, c.line + "\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(checksums(folder()), before);
        EXPECT_EQ(readFile(prj()), projectBefore);
        QDir(folder()).removeRecursively();
    }

    // A name no task has: nothing is compiled, nothing written (the progress
    // trace in DEBUG.INI included).
    writeProject({{"FIRST", good}, {"LAST", good}});
    ASSERT_EQ(qcompile({prj()}).exitCode, 0);
    std::map<std::string, std::string> before = checksums(folder());
    const QByteArray projectBefore = readFile(prj());
    const QByteArray debugBefore = readFile(home() + "/DEBUG.INI");
    for (const char* name : {"NOSUCH", "LAST "}) {
        ToolRun r = qcompile({prj(), name});
        EXPECT_EQ(r.exitCode, 2) << name;
        EXPECT_EQ(r.out, "") << name;
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString("named ") + name + " in the project ")) << r.err.toStdString();
        EXPECT_EQ(checksums(folder()), before) << name;
        EXPECT_EQ(readFile(prj()), projectBefore) << name;
        EXPECT_EQ(readFile(home() + "/DEBUG.INI"), debugBefore) << name;
    }
    // A task is named as the compiler reads its name: "last" is LAST, whose
    // errors are said under its own name.
    writeFile(folder() + "/LAST.TSK", "PROG\r\n  x% = \r\nEND PROG\r\n");
    ToolRun r = qcompile({prj(), "last"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("LAST:")) << r.out.toStdString();
}

// Under a small data limit (ulimit -d) qcompile never ends by a signal: it
// compiles (the heap's settings are put back when its first large step does
// not fit, so 6000 KB is plenty), or an allocation that fails ends it with a
// message and exit 1, whether the project is there or not. Limits from one
// too small for the dynamic loader itself (its own exit 127) up to 6000 KB;
// some of them run out inside the compile.
TEST_F(QCompile, TooLittleMemoryEndsWithAMessageNeverASignal)
{
    writeProject({{"MAIN", "PROG\r\n  A% = 1\r\nEND PROG\r\n"}});
    int outOfMemory = 0;
    for (const QString& project : {prj(), path("NONE.PRJ")}) {
        for (int limit = 400; limit <= 6000; limit += limit < 1200 ? 50 : 800) {
            SCOPED_TRACE(project.toStdString() + " " + std::to_string(limit));
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QUILDER_HOME", home());
            p.setProcessEnvironment(env);
            p.start("sh", {"-c", "ulimit -d $2 && exec \"$0\" \"$1\"", binaryPath("tools/qcompile"), project,
                           QString::number(limit)});
            ASSERT_TRUE(p.waitForFinished(60000));
            const QString said = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
            ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << said.toStdString();
            const int code = p.exitCode();
            if (code == 127)
                continue;   // the dynamic loader could not even start it
            const bool missing = project != prj();
            EXPECT_EQ(code, code == 0 && !missing ? 0 : code == 2 && missing ? 2 : 1) << said.toStdString();
            if (code == 1) {
                ++outOfMemory;
                EXPECT_EQ(said, QString(kOutOfMemory) + "\n");
            }
            if (limit == 6000) {
                EXPECT_EQ(code, missing ? 2 : 0) << said.toStdString();
            }
        }
    }
    EXPECT_GT(outOfMemory, 0);
}

namespace {

// What of a project folder no run may leave: a lock file beside the project
// file, a staged output in its folder.
QStringList leftovers(const QString& projectFile, const QString& folder)
{
    QStringList found;
    for (const QString& name : QDir(QFileInfo(projectFile).path()).entryList(QDir::Files | QDir::Hidden))
        if (name.endsWith(".LCK", Qt::CaseInsensitive))
            found << name;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.endsWith(".staged"))
            found << name;
    return found;
}

// Holds a project folder's compile lock, as a compile of another program does.
struct CompileLockHolder {
    explicit CompileLockHolder(const QString& folder)
        : fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~CompileLockHolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
    bool locked = false;
};

}   // namespace

// Every way qcompile can refuse a project says why on its first line, a whole
// sentence in English, and leaves the project as it found it: no byte of it
// changed, no lock file and nothing staged. The project first compiles, with
// every listing on; each row then breaks it as a user may.
TEST_F(QCompile, EveryRefusalSaysItsReasonFirstAndLeavesTheProjectAsItWas)
{
    writeDebugIni("[Files]\r\nLst=1\r\nAsm=1\r\n");
    const QByteArray good = "PROG\r\n  A% = 1\r\nEND PROG\r\n";
    enum class Break {
        HeldByAProgram,
        NoCardFileAndDamagedVariables,
        ProjectFileIsAFolder,
        CompileLockHeld,
        Option,
        OneByteFile
    };
    const struct {
        const char* what;
        Break how;
        QByteArray option;      // the project file's lines added, for Break::Option
        int exitCode;
        QString firstLine;      // after "qcompile: "
        QString secondLine;     // contains this
        const char* file = nullptr;   // of the project folder, for Break::OneByteFile
    } cases[] = {
        {"a project another program has open", Break::HeldByAProgram, {}, 2,
         "This project is already open in another program; it was not opened here.", prj()},
        {"no card file and a damaged variable file", Break::NoCardFileAndDamagedVariables, {}, 2,
         "The variable file is damaged.", "LINE.VAR"},
        {"a project file that is a folder", Break::ProjectFileIsAFolder, {}, 2,
         "This project file is a folder, not a file:", prj()},
        {"a compile of another program under way", Break::CompileLockHeld, {}, 1,
         "Project LINE is being compiled by another program.", ""},
        {"Debug=7", Break::Option, "[Compile]\r\nDebug=7\r\n", 2, "This project file cannot be read.",
         "[Compile] Debug \"7\" is not 0 to 2."},
        {"Debug=-1", Break::Option, "[Compile]\r\nDebug=-1\r\n", 2, "This project file cannot be read.",
         "[Compile] Debug \"-1\" is not 0 to 2."},
        {"MaxTime=-5", Break::Option, "[Multitasking]\r\nMaxTime=-5\r\n", 2, "This project file cannot be read.",
         "[Multitasking] MaxTime \"-5\" is not 1 to 2147483647."},
        {"NormalPriority=99999999999", Break::Option, "[Multitasking]\r\nNormalPriority=99999999999\r\n", 2,
         "This project file cannot be read.", "[Multitasking] NormalPriority \"99999999999\" is not 1 to 2147483647."},
        {"Modele=99", Break::Option, "[Vesk]\r\nModele=99\r\n", 2, "This project file cannot be read.",
         "[Vesk] Modele \"99\" is not 0 to 2."},
        // A count of one byte is worded in the singular.
        {"a card file of one byte", Break::OneByteFile, {}, 2, "Error while reading the card configuration file.",
         "LINE.CFG: 1 byte instead of 62856", "LINE.CFG"},
        {"no card file and a variable file of one byte", Break::OneByteFile, {}, 2, "The variable file is damaged.",
         "LINE.VAR: entry 1 at byte 0: 1 byte left, a record needs 364", "LINE.VAR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeProject({{"MAIN", good}, {"OTHER", good}});
        ASSERT_EQ(qcompile({prj()}).exitCode, 0);
        std::unique_ptr<TProjectLock> held;
        std::unique_ptr<CompileLockHolder> compiling;
        switch (c.how) {
        case Break::HeldByAProgram:
            held = std::make_unique<TProjectLock>();
            ASSERT_TRUE(held->Take(prj()));
            break;
        case Break::NoCardFileAndDamagedVariables:
            ASSERT_FALSE(QFile::exists(folder() + "/LINE.CFG"));
            writeFile(folder() + "/LINE.VAR", QByteArray(100, 'x'));
            break;
        case Break::ProjectFileIsAFolder:
            QFile::remove(prj());
            QDir().mkpath(prj());
            break;
        case Break::CompileLockHeld:
            compiling = std::make_unique<CompileLockHolder>(folder());
            ASSERT_TRUE(compiling->locked);
            break;
        case Break::Option:
            writeFile(prj(), readFile(prj()) + c.option);
            break;
        case Break::OneByteFile:
            writeFile(folder() + "/" + c.file, "x");
            break;
        }
        const std::map<std::string, std::string> before = checksums(work());

        const ToolRun r = qcompile({prj()});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
        const QStringList lines = r.err.split('\n');
        EXPECT_EQ(lines.value(0), "qcompile: " + c.firstLine) << r.err.toStdString();
        if (!c.secondLine.isEmpty()) {
            EXPECT_TRUE(lines.value(1).startsWith("qcompile: ")) << r.err.toStdString();
            EXPECT_TRUE(lines.value(1).contains(c.secondLine)) << r.err.toStdString();
        }
        for (const QString& line : lines.mid(0, lines.size() - 1))
            EXPECT_GT(line.size(), QString("qcompile: ").size()) << r.err.toStdString();
        EXPECT_EQ(checksums(work()), before);
        held.reset();
        EXPECT_EQ(leftovers(prj(), folder()), QStringList());
        QDir(folder()).removeRecursively();
        QDir(prj()).removeRecursively();
        QFile::remove(prj());
    }
}

// Memory that runs out anywhere in the compile of a twelve-task project with
// every listing on (ulimit -d swept from where the dynamic loader can hardly
// start the tool to where the compile fits) gives one line, always the same,
// and exit 1; the lock is released, nothing staged is left and every file of
// the project is as it was. So for the whole compile and for the single-task
// check of one task, whose object file, image and listings, there from a check
// before, are replaced whole or not at all.
TEST_F(QCompile, MemoryThatRunsOutEndsWithOneLineAndLeavesNothingBehind)
{
    writeDebugIni("[Files]\r\nLst=1\r\nAsm=1\r\n");
    std::vector<TaskFixture> twelve;
    for (int t = 1; t <= 12; ++t) {
        QByteArray text = "PROG\r\n";
        for (int line = 1; line <= 60; ++line)
            text += "  A% = A% + " + QByteArray::number(line) + "\r\n  B! = B! * 1.5 + A%\r\n  PRINT \"line " +
                QByteArray::number(line) + "\"\r\n";
        twelve.push_back({"T" + QString::number(t), text + "END PROG\r\n"});
    }
    writeProject(twelve);
    ASSERT_EQ(qcompile({prj()}).exitCode, 0);
    for (const QString& task : {QString(), QStringLiteral("T7")}) {
        SCOPED_TRACE(task.isEmpty() ? "the whole project" : "the single-task check of " + task.toStdString());
        QStringList arguments{prj()};
        if (!task.isEmpty()) {
            arguments << task;
            ASSERT_EQ(qcompile(arguments).exitCode, 0);
            for (const char* output : {".OBJ", ".BIN", ".LST", ".ASM", ".INC"})
                ASSERT_TRUE(QFile::exists(folder() + "/" + task + output)) << output;
        }
        int outOfMemory = 0, compiled = 0;
        for (int limit = 500; limit <= 9000; limit += limit < 1500 ? 50 : limit < 4500 ? 100 : 250) {
            SCOPED_TRACE(limit);
            const std::map<std::string, std::string> before = checksums(work());
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QUILDER_HOME", home());
            p.setProcessEnvironment(env);
            p.start("sh",
                    QStringList{"-c", "limit=$1; shift; ulimit -d $limit && exec \"$0\" \"$@\"",
                                binaryPath("tools/qcompile"), QString::number(limit)} +
                        arguments);
            ASSERT_TRUE(p.waitForFinished(60000));
            const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
            const QString err = QString::fromLocal8Bit(p.readAllStandardError());
            ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
            if (p.exitCode() == 127)
                continue;   // the dynamic loader could not even start it
            EXPECT_EQ(leftovers(prj(), folder()), QStringList());
            if (p.exitCode() == 0) {
                ++compiled;
                continue;
            }
            ++outOfMemory;
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_EQ(out, "");
            EXPECT_EQ(err, QString(kOutOfMemory) + "\n");
            EXPECT_EQ(checksums(work()), before);
        }
        EXPECT_GT(outOfMemory, 10);
        EXPECT_GT(compiled, 0);
    }
}

namespace {

// The project's own names: the global integer DOUBLE, the global real V, the
// constant LIMIT, the input SENSOR of the card IN in slot A and the card
// Inputs in slot B with its block Low.
void WriteNamedLists(const QString& prj)
{
    TCardList cards;
    TCard& card = cards.List[0];
    card.Name = QStringLiteral("IN");
    changeModel(card, TModel::KXDCard);
    cards.InitCard(0);
    card.KXD.Bloc1InputName[0] = QStringLiteral("SENSOR");
    // A card named in mixed case, with a block of its own name.
    TCard& mixed = cards.List[1];
    mixed.Name = QStringLiteral("Inputs");
    changeModel(mixed, TModel::KXDCard);
    cards.InitCard(1);
    mixed.KXD.Bloc1Name = QStringLiteral("Low");
    ASSERT_TRUE(cards.WriteToFile(prj));
    TConstList consts;
    auto* k = new TConst;
    k->Name = QStringLiteral("LIMIT");
    k->Size = 1;
    k->Len = 1;
    k->Data = QByteArray(2, '\0');
    consts.TTypedLinkList<TConst>::Add(k);
    ASSERT_TRUE(consts.WriteToFile(prj, nullptr));
    TVarList vars;
    auto* v = new TVar;
    v->Name = QStringLiteral("DOUBLE");
    v->Size = 2;
    v->Len = 2;
    v->Number = 1;
    v->Data = v->NewBlock(1);
    vars.TTypedLinkList<TVar>::Add(v);
    auto* real = new TVar;
    real->Name = QStringLiteral("V");
    real->Size = 4;
    real->Len = 6;
    real->Number = 1;
    real->Data = real->NewBlock(1);
    vars.TTypedLinkList<TVar>::Add(real);
    auto* table = new TVar;
    table->Name = QStringLiteral("TABLE");
    table->Size = 4;
    table->Len = 6;
    table->Number = 4;
    table->Data = table->NewBlock(4);
    vars.TTypedLinkList<TVar>::Add(table);
    ASSERT_TRUE(vars.WriteToFile(prj, nullptr));
}

}   // namespace

// A jump, a call or a label that names a word the project or the language
// already gives a meaning is refused at that word in one plain sentence:
// what the word is, and what the statement needs.
TEST_F(QCompile, AJumpOrALabelNamedLikeAProjectOrLanguageWordIsSaidAsSuch)
{
    const QString global = "DOUBLE is the name of a global integer variable of the project; ";
    const QString constant = "LIMIT is the name of a global byte constant of the project; ";
    const QString card = "SENSOR is a channel of card IN; ";
    const QString keyword = "PRINT is a keyword of the language; ";
    const QString truth = "ON is a truth word of the language; ";
    const QString toLabel = "a GOTO goes to a label, and a label needs a name of its own.";
    const QString jumpToLabel = "a JUMP goes to a label, and a label needs a name of its own.";
    const QString toSub = "a CALL calls a SUB, and a SUB needs a name of its own.";
    const QString iCallToSub = "an ICALL calls a SUB, and a SUB needs a name of its own.";
    const QString label = "a label needs a name of its own.";
    const QString caseWord = "write GOTO and the labels to jump to, or CALL and the SUBs to call, after the value.";
    // A name missing after the word, and a label's colon in a jump.
    const auto noLabel = [](const char* after) {
        return QStringLiteral("the label's name is missing after %1; write the name of a label of this block.")
            .arg(QLatin1String(after));
    };
    const auto noSub = [](const char* after) {
        return QStringLiteral("the SUB's name is missing after %1; write the name of a SUB of this task.")
            .arg(QLatin1String(after));
    };
    const auto colon = [](const char* name) {
        return QStringLiteral("%1 is written with a colon, which only the line that defines a label takes; write %1 "
                              "without it.")
            .arg(QLatin1String(name));
    };
    const struct {
        const char* line;   // the second line of the task
        int position;       // of the word, in the task's text
        QString message;
    } cases[] = {
        {" GOTO DOUBLE", 12, "Goto DOUBLE: " + global + toLabel},
        {" GOTO Limit", 12, "Goto LIMIT: " + constant + toLabel},
        {" GOTO SENSOR", 12, "Goto SENSOR: " + card + toLabel},
        {" GOTO INPUTS", 12, "Goto INPUTS: INPUTS is the name of card Inputs; " + toLabel},
        {" CALL low", 12, "Call LOW: LOW is a block of channels of card Inputs; " + toSub},
        {" I% = inputs", 12,
         "INPUTS is the name of card Inputs and gives no value by itself; read the card with its function, or write "
         "a value here."},
        {" GOTO PRINT", 12, "Goto PRINT: " + keyword + toLabel},
        {" GOTO on", 12, "Goto ON: " + truth + toLabel},
        {" CALL DOUBLE", 12, "Call DOUBLE: " + global + toSub},
        {" CALL ON", 12, "Call ON: " + truth + toSub},
        {" CASE 1 GOTO HERE, DOUBLE", 25, "Case Goto DOUBLE: " + global + toLabel},
        {" CASE 1 GOTO ON", 19, "Case Goto ON: " + truth + toLabel},
        {" CASE 1 CALL PRINT", 19, "Case Call PRINT: " + keyword + toSub},
        {" CASE 1 CALL SENSOR", 19, "Case Call SENSOR: " + card + toSub},
        {"DOUBLE:", 6, "Label DOUBLE: " + global + label},
        {"LIMIT:", 6, "Label LIMIT: " + constant + label},
        {"SENSOR:", 6, "Label SENSOR: " + card + label},
        {"PRINT:", 6, "Label PRINT: " + keyword + label},
        {"ON:", 6, "Label ON: " + truth + label},
        {" GOTO X%", 12, "Goto X%: X% is the name of a local variable (its type suffix says so); " + toLabel},
        {" JUMP PRINT", 12, "Jump PRINT: " + keyword + jumpToLabel},
        {" ICALL LIMIT", 13, "ICall LIMIT: " + constant + iCallToSub},
        {" GOTO", 12, "Goto: " + noLabel("GOTO")},
        {" JUMP", 12, "Jump: " + noLabel("JUMP")},
        {" CALL", 12, "Call: " + noSub("CALL")},
        {" ICALL", 13, "ICall: " + noSub("ICALL")},
        {" GOTO (", 12, "Goto (: " + noLabel("GOTO")},
        {" CASE 1 PRINT", 14,
         "Case PRINT: PRINT stands where GOTO or CALL should follow the CASE's value; " + caseWord},
        {" CASE I% + 1 )", 19, "Case ')': ')' stands where GOTO or CALL should follow the CASE's value; " + caseWord},
        {" CASE 1", 14, "Case: the line ends where GOTO or CALL should follow the CASE's value; " + caseWord},
        {" CASE 1 GOTO", 19, "Case Goto: " + noLabel("GOTO")},
        {" CASE 1 GOTO HERE,", 25, "Case Goto: " + noLabel("the comma")},
        {" CASE 1 CALL", 19, "Case Call: " + noSub("CALL")},
        {" CASE 1 CALL S,", 22, "Case Call: " + noSub("the comma")},
        {" GOTO HERE:", 12, "Goto HERE: " + colon("HERE")},
        {" JUMP HERE:", 12, "Jump HERE: " + colon("HERE")},
        {" CASE 1 GOTO HERE:", 19, "Case Goto HERE: " + colon("HERE")},
        {" CALL S:", 12, "Call S: " + colon("S")},
        // Text after the name: a second name where the line ends, or a CASE
        // list's comma left out.
        {" GOTO HERE HERE", 17,
         "Goto HERE HERE: HERE follows the label's name HERE where the line should end; a GOTO goes to one label, "
         "so end the line after HERE."},
        {" JUMP HERE )", 17,
         "Jump HERE ): ) follows the label's name HERE where the line should end; a JUMP goes to one label, so end "
         "the line after HERE."},
        {" CALL S S", 14,
         "Call S S: S follows the SUB's name S where the line should end; a CALL calls one SUB, so end the line "
         "after S."},
        {" CASE 1 GOTO HERE HERE", 24,
         "Case Goto HERE HERE: HERE follows the label's name HERE without a comma; separate the labels of a CASE "
         "list with commas, or end the line after HERE."},
        {" CASE 1 GOTO HERE, HERE THERE", 30,
         "Case Goto HERE THERE: THERE follows the label's name HERE without a comma; separate the labels of a CASE "
         "list with commas, or end the line after HERE."},
        {" CASE 1 CALL S S", 21,
         "Case Call S S: S follows the SUB's name S without a comma; separate the SUBs of a CASE list with commas, "
         "or end the line after S."},
        // A name that is no label of the block, or no SUB of the task.
        {" GOTO PI", 12,
         "Undefined label PI; define it in this block with a line PI:, or write the name of a label of "
         "this block."},
        {" GOTO SERIAL1", 12,
         "Undefined label SERIAL1; define it in this block with a line SERIAL1:, or write the "
         "name of a label of this block."},
        {" CALL PI", 12,
         "Undefined sub PI; define it in this task with SUB PI and END SUB, or write the name of a SUB "
         "of this task."},
        {" CALL HERE", 12,
         "HERE is the name of a label on line 3, not a SUB; jump to it with GOTO HERE, or call a SUB "
         "of this task."},
        {" GOTO @X", 12,
         "@X is no system constant (the codes of the terminal's keys in capitals, as @F1, @ESC or "
         "@RETURN); write one of them, or a number."},
        {"X%:", 6,
         "X% is written with a colon, but a label's name takes no type suffix and a variable's name no "
         "colon; write X: to define a label, or X% alone."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        writeProject(
            {{"MAIN", "PROG\r\n" + QByteArray(c.line) + "\r\nHERE:\r\nTHERE:\r\nEND PROG\r\nSUB S\r\nEND SUB\r\n"}});
        WriteNamedLists(prj());
        const ToolRun r = qcompile({prj()});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), QStringLiteral("MAIN:%1: %2\n").arg(c.position).arg(c.message).toStdString());
        EXPECT_FALSE(r.out.contains("Find")) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("expected")) << r.out.toStdString();
    }
    // Words of their own reach their labels and SUBs.
    writeProject({{"MAIN",
                   "PROG\r\n GOTO HERE\r\nHERE:\r\n CALL S\r\n CASE 1 GOTO HERE\r\n"
                   " IF I% = 1 THEN GOTO HERE ELSE CALL S\r\n IF I% = 1 THEN CASE 1 GOTO HERE, HERE ELSE JUMP HERE\r\n"
                   "END PROG\r\nSUB S\r\nEND SUB\r\n"}});
    WriteNamedLists(prj());
    EXPECT_EQ(qcompile({prj()}).out.toStdString(), "");
}

// A task folder the compile cannot write in (sealed with chattr +i, which
// holds for root too): the first file the compile creates there is named
// with the system's reason, whether the listings are on or not, for the
// whole compile and for one task's check.
TEST_F(QCompile, AFolderTheCompileCannotWriteInIsSaidWithTheSystemsReason)
{
    const QString reason = "could not be created (Operation not permitted) in the folder " + folder() +
        "; make sure the folder is there and can be written, and compile again.";
    const struct {
        QByteArray debugIni;
        QStringList args;   // after the project
        QString line;
    } cases[] = {
        {"", {}, "MAIN:0: MAIN.OBJ " + reason},
        {"", {"MAIN"}, "MAIN:0: MAIN.OBJ " + reason},
        {"[Files]\r\nLst=1\r\n", {}, "MAIN:0: MAIN.LST " + reason},
        {"[Files]\r\nAsm=1\r\n", {"MAIN"}, "MAIN:0: MAIN.ASM " + reason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        writeDebugIni(c.debugIni);
        writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
        const QString sealed = folder();
        ASSERT_EQ(QProcess::execute("chattr", {"+i", sealed}), 0);
        auto unseal = qScopeGuard([&sealed] { QProcess::execute("chattr", {"-i", sealed}); });
        const ToolRun r = qcompile(QStringList{prj()} + c.args);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_EQ(r.out, c.line + "\n");
    }
}

// A number past the range of the value read where it stands, and a string
// where a number is read, are each said in one sentence: the number and the
// range, or what gives the string and what it cannot be given to.
TEST_F(QCompile, ANumberPastItsRangeOrAStringWhereANumberIsReadIsSaidAsSuch)
{
    const QString range = "; give a number in that range here.";
    const QString mismatch = "which cannot be given to %1 (type mismatch); give a number here.";
    const QString longRange = " (-2147483648 to 2147483647); give a number in that range here, and write the "
                              "smallest long as -2147483647-1.";
    const struct {
        const char* line;   // the second line of the task
        int position;   // of the number or the string, in the task's text
        QString message;
    } cases[] = {
        {" PRINT FORMAT$(R!,300,2)", 24, "Number 300 is past the range of a byte (0 to 255) in an argument of FORMAT$" + range},
        {" PRINT FORMAT$(R!,2,256)", 26, "Number 256 is past the range of a byte (0 to 255) in an argument of FORMAT$" + range},
        {" PRINT LEFT$(A$,ASC(\"A\") + 300)", 33,
         "Number 300 is past the range of a byte (0 to 255) in an argument of LEFT$" + range},
        {" A# = 70000", 12, "Number 70000 is past the range of a byte (0 to 255)" + range},
        {" I% = 70000", 12, "Number 70000 is past the range of an integer (0 to 65535)" + range},
        // The widest whole number a text can write: minus applies to the
        // number after it, so the smallest long is written as a difference.
        {" L& = 2147483648", 12, "Number 2147483648 is past the range of a long" + longRange},
        {" L& = -2147483648", 13, "Number 2147483648 is past the range of a long" + longRange},
        {" I% = 1 + 99999999999999", 16, "Number 99999999999999 is past the range of a long" + longRange},
        {" A# = 1.5", 12, "Number 1.5 is a real, and a byte takes whole numbers only; give a whole number here."},
        {" L& = 1.5", 12, "Number 1.5 is a real, and a long takes whole numbers only; give a whole number here."},
        {" R! = EDIT$(5,6,7)", 12, "EDIT$ gives a string, " + mismatch.arg("a real")},
        {" R! = LEFT$(A$,1)", 12, "LEFT$ gives a string, " + mismatch.arg("a real")},
        {" I% = 1 + LEFT$(A$,1)", 16, "LEFT$ gives a string, " + mismatch.arg("an integer")},
        {" A# = CHR$(65)", 12, "CHR$ gives a string, " + mismatch.arg("a byte")},
        {" L& = A$", 12, "A$ is a string, " + mismatch.arg("a long")},
        {" R! = \"X\"", 12, "\"X\" is a string, " + mismatch.arg("a real")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        writeProject({{"MAIN", "PROG\r\n" + QByteArray(c.line) + "\r\nEND PROG\r\n"}});
        const ToolRun r = qcompile({prj()});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), QStringLiteral("MAIN:%1: %2\n").arg(c.position).arg(c.message).toStdString());
    }
    // The edges of each range still compile.
    writeProject({{"MAIN",
                   "PROG\r\n PRINT FORMAT$(R!,255,0,\" \",0,0)\r\n A# = 255\r\n I% = 65535\r\n"
                   " L& = 70000\r\n R! = 1.5\r\n L& = 2147483647\r\n L& = -2147483647-1\r\nEND PROG\r\n"}});
    EXPECT_EQ(qcompile({prj()}).out, "");
}

// A word or a sign that no value of the type read (or no task's name) can
// start is refused at it in one sentence: what it is there, and what to
// write instead. Only a name that is truly not defined is an undefined
// identifier.
TEST_F(QCompile, AWordOrSignThatStartsNoValueOrTaskNameIsSaidWithWhatToWrite)
{
    const auto colon = [](const char* name) {
        return QStringLiteral("':' Unexpected after %1: only the line that defines a label takes a colon; write %1 "
                              "without it.")
            .arg(QLatin1String(name));
    };
    const struct {
        const char* line;   // the second line of the task
        const char* at;   // the first text of the line the refusal stands at
        QString message;
    } cases[] = {
        // A label's colon after a variable's name: V is the project's real.
        {" S$ = FORMAT$(V:,10,3,\"*\",1,0)", ":", colon("V")},
        {" PRINT V:", ":", colon("V")},
        {" IF v: > 1 THEN", ":", colon("v")},
        {" I% = 1 + V:", ":", colon("V")},
        {" S$ = V:", ":", colon("V")},
        // A minus sign where no negative value can be.
        {" PRINT FORMAT$(R!,-1,2)", "-",
         "A minus sign cannot start a byte, which is never negative (0 to 255) in an argument of FORMAT$; give a "
         "number in that range here, or compute a negative value in a long or a real."},
        {" I% = -I%", "-",
         "A minus sign cannot start an integer, which is never negative (0 to 65535); give a number in that range "
         "here, or compute a negative value in a long or a real."},
        {" IF -1 > A# THEN", "-",
         "A minus sign cannot start a bit expression; write a negative value on the right of a comparison with a "
         "long or a real (L& > -1)."},
        // A CASE without the value that chooses, and other operands missing.
        {" CASE GOTO HERE", "GOTO",
         "Case GOTO: the value that chooses is missing before GOTO; write an integer value "
         "between CASE and GOTO."},
        {" CASE CALL S", "CALL",
         "Case CALL: the value that chooses is missing before CALL; write an integer value "
         "between CASE and CALL."},
        {" I% = ", "", "The line ends where an integer value is read; write the value."},
        {" I% = )", ")", "')' Unexpected where an integer value is read; write the value before it."},
        // A name defined nowhere: the ways to define it.
        {" I% = NOWHERE", "NOWHERE",
         "Undefined identifier NOWHERE; declare it as a variable or a constant of the project, write NOWHERE% for a "
         "local integer variable, or check its spelling."},
        {" IF NOWHERE THEN", "NOWHERE",
         "Undefined identifier NOWHERE; declare it as a variable or a constant of the project, write NOWHERE~ for a "
         "local bit variable, or check its spelling."},
        {" S$ = NOWHERE", "NOWHERE",
         "Undefined identifier NOWHERE; declare it as a variable or a constant of the project, write NOWHERE$ for a "
         "local string variable, or check its spelling."},
        {" PRINT LEFT$(NOWHERE,1)", "NOWHERE",
         "Undefined identifier NOWHERE; declare it as a variable or a constant of the project, write NOWHERE$ for a "
         "local string variable, or check its spelling."},
        // A name that is defined, where a value of another type is read: what
        // it is and what is read there.
        {" I% = V(1)", "V",
         "V is a real variable of the project, which cannot be given to an integer (type mismatch); give an integer "
         "value here."},
        {" A# = R!", "R!",
         "R! is a local real variable, which cannot be given to a byte (type mismatch); give a byte value here."},
        {" S$ = LIMIT", "LIMIT",
         "LIMIT is a byte constant of the project, which cannot be given to a string (type mismatch); give a string "
         "value here."},
        {" S$ = LEFT$(DOUBLE,1)", "DOUBLE",
         "DOUBLE is an integer variable of the project, which cannot be given to a string (type mismatch); give a "
         "string value here."},
        {" I% = MAIN", "MAIN",
         "MAIN is the name of a task of the project and gives no value, so it cannot stand where an integer value is "
         "read; give an integer value here."},
        {" S$ = 5", "5", "Number 5 cannot be given to a string (type mismatch); write it in quotes, as \"5\"."},
        {" S$ = TRUE", "TRUE",
         "TRUE is a truth word, which cannot be given to a string (type mismatch); give a string value here."},
        // A second name or value after a value, where an argument or the line
        // ends.
        {" S$ = FORMAT$(R!Xy,5,2,\"*\",0,0)", "Xy",
         "XY follows the variable R! without an operator or a comma; put one between them, or remove XY."},
        {" PRINT FORMAT$(LIMIT 2,5,2)", "2",
         "2 follows the constant LIMIT without an operator or a comma; put one between them, or remove 2."},
        {" R! = ABS(R! J%)", "J%",
         "J% follows the variable R! without an operator; put one between them, or remove J%."},
        {" PRINT R! Xy", "Xy",
         "XY follows the variable R! where the line should end; put an operator between them, or end the line after "
         "R!."},
        // Round brackets after a variable: a single one takes no index, an
        // array's is written in square brackets.
        {" TABLE(2) = 1", "(",
         "TABLE is an array, whose elements are indexed in square brackets; write the index "
         "in square brackets after TABLE, as TABLE[1]."},
        {" V(1) = -1", "(",
         "V is a single variable, not an array, so it takes no index; write V without the brackets "
         "after it."},
        {" R!(1) = -1", "(",
         "R! is a single variable, not an array, so it takes no index; write R! without the "
         "brackets after it."},
        {" PRINT FORMAT$(V(1),5,2)", "(1)",
         "V is a single variable, not an array, so it takes no index; write V without "
         "the brackets after it."},
        {" I% = SENSOR + 1", "SENSOR",
         "SENSOR is a channel of card IN and gives no value by itself; read the card with its function, or write "
         "a value here."},
        {" IF SENSOR THEN", "SENSOR",
         "SENSOR is a channel of card IN and gives no value by itself; read the card with its function, or write "
         "a value here."},
        // A keyword that gives no value of the type read, or none at all.
        {" I% = PLCOUTW(1)", "PLCOUTW",
         "PLCOUTW cannot be read as an integer (only bit, long and real expressions read it); give an integer value "
         "here."},
        {" I% = POSMIN_P(1)", "POSMIN_P",
         "POSMIN_P cannot be read as an integer (only real expressions read it); give an integer value here."},
        {" R! = SDOEVENT(1)", "SDOEVENT",
         "SDOEVENT cannot be read as a real (only bit, byte, integer and long expressions read it); give a real "
         "value here."},
        {" PRINT \"a\", BEEP", "BEEP",
         "BEEP is a keyword that gives no value, so it cannot stand where a real value is read; write the value "
         "here."},
        // A word or a sign where a task's name is read.
        {" A# = STATUS(SENSOR)", "SENSOR",
         "STATUS SENSOR: SENSOR is a channel of card IN; STATUS takes the name of a task of the project."},
        {" RUN PRINT", "PRINT",
         "RUN PRINT: PRINT is a keyword of the language; RUN takes the name of a task of the project."},
        {" A# = STATUS()", ")",
         "STATUS: the task's name is missing; STATUS takes the name of a task of the project, so write one."},
        {" SUSPEND", "",
         "SUSPEND: the task's name is missing; SUSPEND takes the name of a task of the project, so write one."},
        {" HALT MAIN:", "MAIN", "HALT MAIN: a task's name is written without a colon; write MAIN alone."},
        // A statement that starts with a name defined nowhere is said at the
        // name, with the ways to define it.
        {" V1 = 0", "V1",
         "Undefined identifier V1; declare it as a variable of the project, write it with the type suffix of a "
         "local variable (V1% for a local integer variable), or check its spelling."},
        {" BLAH R! = EDIT(1)", "BLAH",
         "BLAH starts no statement of the language; check its spelling, or write a statement here."},
        // A name defined nowhere that no equal sign or index follows cannot be
        // a variable given a value: it starts no statement.
        {" SELECT CASE I%", "SELECT",
         "SELECT starts no statement of the language; check its spelling, or write a statement here."},
        {" PRNT 1", "PRNT", "PRNT starts no statement of the language; check its spelling, or write a statement here."},
        {" V1(1) = 0", "V1",
         "Undefined identifier V1; declare it as a variable of the project, write it with the type suffix of a "
         "local variable (V1% for a local integer variable), or check its spelling."},
        // A word or a sign where another is expected: what stands there and
        // what is expected there, in one sentence.
        {" SUB K1", "SUB",
         "SUB cannot stand inside a block: a SUB is written after END PROG or after the END SUB of the SUB before "
         "it; end this block first."},
        {" // hi", "/", "'/' starts no statement; write a statement here, or END to end the block."},
        {" ABS 1", "ABS", "ABS starts no statement; write a statement here, or END to end the block."},
        {" OUT(OUT0)", "OUT0",
         "Undefined identifier OUT0 stands where an output is expected; write an output there, or check its "
         "spelling."},
        {" OUT(SENSOR)", "SENSOR", "SENSOR stands where an output is expected; write an output there."},
        {" I% = 1 + 2 )", ")",
         "')' stands where the line should end; remove it and what follows it, or end the line before it."},
        // EXIT stands only in a SUB; a value that gives no truth value where
        // one is read says how to make one.
        {" EXIT SUB", "EXIT",
         "EXIT leaves a SUB and stands only inside a SUB block; remove it here, or move it into a SUB."},
        {" IF I% THEN", "THEN",
         "An integer value gives no truth value here; compare it with another value, or select one of its bits with a "
         "point and the bit's number."},
        {" IF S$ THEN", "THEN", "A string value gives no truth value here; compare it with another value."},
        // An END of a block that is not open says so.
        {" END IF", "IF", "END IF: no IF is open here to end; remove this line, or end the PROG block open here with END PROG."},
        {" END WHILE", "WHILE",
         "END WHILE: no WHILE is open here to end; remove this line, or end the PROG block open here with END PROG."},
        // A word that begins no block END ends is said as such.
        {" END SELECT", "SELECT",
         "END SELECT: SELECT begins no block of the language, and END ends a PROG, SUB, IF or WHILE block; remove "
         "this line, or end the PROG block open here with END PROG."},
        {" END REPEAT", "REPEAT",
         "END REPEAT: a REPEAT loop ends with UNTIL and its condition, and END ends a PROG, SUB, IF or WHILE block; "
         "remove this line, or end the PROG block open here with END PROG."},
        {" END FOR", "FOR",
         "END FOR: a FOR loop ends with NEXT, and END ends a PROG, SUB, IF or WHILE block; remove this line, or end "
         "the PROG block open here with END PROG."},
        {" WHILE 1 DO\r\n END IF", "IF",
         "END IF: no IF is open here to end; remove this line, or end the WHILE block open here with END WHILE."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        writeProject({{"MAIN", "PROG\r\n" + QByteArray(c.line) + "\r\nEND IF\r\nEND PROG\r\n"}});
        WriteNamedLists(prj());
        const ToolRun r = qcompile({prj()});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        // An empty text stands for the end of the line, whose token stands at
        // its line feed.
        const QByteArray line(c.line);
        const int position = 6 + int(*c.at ? line.indexOf(c.at) : line.size() + 1);
        EXPECT_EQ(r.out.toStdString(), QStringLiteral("MAIN:%1: %2\n").arg(position).arg(c.message).toStdString());
    }
    // A label of the task or an event, read as a value, is said as such.
    const struct {
        const char* text;
        const char* what;
    } named[] = {
        {"PROG\r\nHERE:\r\n I% = HERE\r\nEND PROG\r\n", "a label of this task"},
        {"PROG\r\n SIGNAL HERE\r\n I% = HERE\r\nEND PROG\r\n", "an event of the project"},
        {"PROG\r\n WAIT EVENT HERE\r\n I% = HERE\r\nEND PROG\r\n", "an event of the project"},
    };
    for (const auto& n : named) {
        SCOPED_TRACE(n.text);
        const QByteArray text(n.text);
        writeProject({{"MAIN", text}});
        WriteNamedLists(prj());
        EXPECT_EQ(qcompile({prj()}).out.toStdString(),
                  QStringLiteral("MAIN:%1: HERE is the name of %2 and gives no value, so it cannot stand where an "
                                 "integer value is read; give an integer value here.\n")
                      .arg(text.lastIndexOf("HERE"))
                      .arg(QLatin1String(n.what))
                      .toStdString());
    }
    // Without the colon each reads its value; a long and a real take a minus.
    writeProject({{"MAIN",
                   "PROG\r\n S$ = FORMAT$(V,10,3,\"*\",1,0)\r\n PRINT V\r\n L& = -1 + -I%\r\n"
                   " R! = -V\r\n CASE I% GOTO HERE\r\nHERE:\r\n TABLE[2] = V\r\nEND PROG\r\n"}});
    WriteNamedLists(prj());
    EXPECT_EQ(qcompile({prj()}).out, "");
}

// A label and a SUB of one task that share a name, two labels of one block
// and two SUBs of one task, are refused at the second of the two in the
// text, in one sentence that names the line of the first.
TEST_F(QCompile, ALabelOrSubNameGivenTwiceIsRefusedAtTheSecondNamingTheLineOfTheFirst)
{
    const QString share = "a label and a SUB of one task cannot share a name, so rename one.";
    const struct {
        const char* text;
        int position;   // of the second name
        QString message;
    } cases[] = {
        {"PROG\r\nS:\r\nEND PROG\r\nSUB S\r\nEND SUB\r\n", 24,
         "Sub S: S is already the name of a label on line 2; " + share},
        {"SUB S\r\nEND SUB\r\nPROG\r\nEND PROG\r\nSUB T\r\n S:\r\nEND SUB\r\n", 40,
         "Label S: S is already the name of a SUB on line 1; " + share},
        // Two of one kind: the second names the line of the first.
        {"PROG\r\nA:\r\n\r\nA:\r\nEND PROG\r\n", 12,
         "Label A: A is already the name of a label of this block on line 2; two labels of one block cannot share a "
         "name, so rename one."},
        {"PROG\r\nEND PROG\r\nSUB S\r\nEND SUB\r\nSUB T\r\nEND SUB\r\nSUB S\r\nEND SUB\r\n", 52,
         "Sub S: S is already the name of a SUB on line 3; two SUBs of one task cannot share a name, so rename one."},
        // A label of one name in two blocks is two labels.
        {"PROG\r\nA:\r\nEND PROG\r\nSUB T\r\nA:\r\nEND SUB\r\nSUB T\r\nEND SUB\r\n", 44,
         "Sub T: T is already the name of a SUB on line 4; two SUBs of one task cannot share a name, so rename one."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeProject({{"MAIN", c.text}});
        const ToolRun r = qcompile({prj()});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), QStringLiteral("MAIN:%1: %2\n").arg(c.position).arg(c.message).toStdString());
    }
}

// A jump reaches only a label of its own block: a SUB's name, or a label
// of another block, is said as what it is, at the name in the jump.
TEST_F(QCompile, AJumpToASubOrToALabelOfAnotherBlockSaysWhatTheNameIs)
{
    const struct {
        const char* text;
        int position;   // of the name in the jump
        QString message;
    } cases[] = {
        {"SUB S\r\nEND SUB\r\nPROG\r\n GOTO S\r\nEND PROG\r\n", 28,
         "S is the name of a SUB on line 1, not a label; call it with CALL S, or jump to a label of this block."},
        {"PROG\r\nA:\r\nEND PROG\r\nSUB T\r\n JUMP A\r\nEND SUB\r\n", 33,
         "A is a label of another block, on line 2; a jump reaches only the labels of its own block, so define A: in "
         "this block."},
        // The SUB or label is written after the block that jumps: the name is
        // said as what the task makes it, and a later block's label of that
        // name does not answer the jump.
        {"PROG\r\n GOTO S1\r\nEND PROG\r\nSUB S1\r\nEND SUB\r\n", 12,
         "S1 is the name of a SUB on line 4, not a label; call it with CALL S1, or jump to a label of this block."},
        {"PROG\r\n CASE 1 GOTO A, S1\r\nA:\r\nEND PROG\r\nSUB S1\r\nEND SUB\r\n", 22,
         "S1 is the name of a SUB on line 5, not a label; call it with CALL S1, or jump to a label of this block."},
        {"PROG\r\n JUMP A\r\nEND PROG\r\nSUB T\r\nA:\r\nEND SUB\r\n", 12,
         "A is a label of another block, on line 5; a jump reaches only the labels of its own block, so define A: in "
         "this block."},
        {"SUB T\r\n GOTO B\r\nEND SUB\r\nPROG\r\nEND PROG\r\n", 13,
         "Undefined label B; define it in this block with a line B:, or write the name of a label of this block."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeProject({{"MAIN", c.text}});
        const ToolRun r = qcompile({prj()});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), QStringLiteral("MAIN:%1: %2\n").arg(c.position).arg(c.message).toStdString());
    }
}

// A project without tasks whose task folder is missing, and a card whose
// two channels have one name: each is said in one sentence that names what
// is wrong and what to do.
// A ladder task's text is written from its diagram when the ladder editor
// closes: missing, the way to make it is the diagram's editor, not a text
// editor (which would offer an empty text in the diagram's place).
TEST_F(QCompile, ALadderTaskWithoutItsTextIsToldToWriteItFromItsDiagram)
{
    for (const bool ladder : {false, true}) {
        SCOPED_TRACE(ladder);
        writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}, {"LAD", QByteArray()}});
        if (ladder) {
            QByteArray ini = readFile(prj());
            ini.replace("Name=LAD\r\nPriority=0\r\nKind=0", "Name=LAD\r\nPriority=0\r\nKind=1");
            writeFile(prj(), ini);
        }
        const ToolRun r = qcompile({prj()});
        EXPECT_EQ(r.exitCode, 1);
        const QString file = folder() + "/LAD.TSK).\n";
        EXPECT_EQ(r.out, ladder ? "LAD:0: Ladder task LAD has no text written from its diagram: open the task's diagram "
                                  "in the ladder editor and close it to write its text, then compile again (the file is " +
                                      file
                                : "LAD:0: The file of task LAD is missing: open the task in the editor and save it, or "
                                  "take the task out of the project (the file is " +
                                      file);
        EXPECT_FALSE(QFile::exists(folder() + "/LAD.TSK"));
    }
}

TEST_F(QCompile, AProjectWithoutTasksOrFolderAndTwinChannelsAreNamed)
{
    writeProject({});
    QDir(folder()).removeRecursively();
    ToolRun r = qcompile({prj()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "qcompile: Project LINE has no tasks and no task folder LINE.REP; add a task to the project and "
                     "compile again.\n");
    EXPECT_FALSE(QDir(folder()).exists());
    // A task, but no task folder: the task's file is missing.
    writeProject({{"MAIN", QByteArray()}});
    QDir(folder()).removeRecursively();
    r = qcompile({prj()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
              "MAIN:0: The file of task MAIN is missing: open the task in the editor and save it, or take "
              "the task out of the project (the file is " +
                  folder() + "/MAIN.TSK).\n");
    EXPECT_FALSE(QDir(folder()).exists());

    // Names of one card are compared as the language compares them: case
    // does not count.
    const struct {
        const char* first;
        const char* second;
        const char* named;
    } twins[] = {
        {"TWIN", "TWIN", "TWIN"},
        {"I1", "i1", "I1 (also written i1)"},
    };
    for (const auto& t : twins) {
        SCOPED_TRACE(t.second);
        writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
        TCardList cards;
        TCard& card = cards.List[0];
        card.Name = QStringLiteral("IN");
        changeModel(card, TModel::KXDCard);
        cards.InitCard(0);
        card.KXD.Bloc1InputName[0] = QLatin1String(t.first);
        card.KXD.Bloc2InputName[2] = QLatin1String(t.second);
        ASSERT_TRUE(cards.WriteToFile(prj()));
        r = qcompile({prj()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String(t.named) +
                                   " is given twice on card IN (slot A), to input 1 and to "
                                   "input 11: a task reaches only the first. Rename one."))
            << r.err.toStdString();
    }
}
