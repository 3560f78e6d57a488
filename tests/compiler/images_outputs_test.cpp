// The outputs of a compile are replaced together or not at all: the output set
// alone, then whole compiles of a fixture project through the compiler entry.
// Each fault test fails on the behaviour that deletes the old image and
// reports success, writes a task image no page can hold, or leaves the outputs
// of the previous compile half replaced.
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"
#include "compiler/parse/CompileState.h"
#include "compiler/base/OutputSet.h"
#include "compiler/driver/Outputs.h"
#include "compiler/front/Token.h"
#include "platform/IniFile.h"
#include "tests/compiler/images_support.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kEmptyProg = "PROG\r\nEND PROG\r\n";

// Hidden files the output set leaves behind (there must be none).
QStringList leftovers(const QString& folder)
{
    QStringList hidden = QDir(folder).entryList(QDir::Hidden | QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    return hidden.filter(QRegularExpression("^\\."));
}

// The file's identity: the same number after a compile means it was left as
// it was (a replaced output is a new file).
ino_t fileNumber(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The refusal of an output the compile could not create: the file, the
// system's reason and the folder.
QString cannotCreate(const QString& path, const char* reason)
{
    const QFileInfo info(path);
    return info.fileName() + " could not be created (" + QLatin1String(reason) + ") in the folder " +
        info.absolutePath() + "; make sure the folder is there and can be written, and compile again.";
}

std::string messageOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const ECompilerError& e) {
        return e.message().toStdString();
    }
    return "(no error)";
}

}   // namespace

class OutputSetTest : public QuilderTest {
protected:
    QString at(const QString& name) const { return path(name); }
};

TEST_F(OutputSetTest, TargetsChangeOnlyWithTheCommit)
{
    writeFile(at("A.MAP"), "old a");
    writeFile(at("GONE.B03"), "old page");
    {
        TOutputSet set;
        set.Stage(at("A.MAP"), "new a");
        set.Stage(at("B.UTI"), "new b");
        set.StageRemoval(at("GONE.B03"));
        set.RemoveAfterCommit(at("WORK.INF"));
        writeFile(at("WORK.INF"), "working");
        EXPECT_EQ(readFile(at("A.MAP")), "old a");
        EXPECT_FALSE(QFileInfo::exists(at("B.UTI")));
        EXPECT_TRUE(QFileInfo::exists(at("GONE.B03")));
        set.Commit();
    }
    EXPECT_EQ(readFile(at("A.MAP")), "new a");
    EXPECT_EQ(readFile(at("B.UTI")), "new b");
    EXPECT_FALSE(QFileInfo::exists(at("GONE.B03")));
    EXPECT_FALSE(QFileInfo::exists(at("WORK.INF")));
    EXPECT_EQ(leftovers(work()), QStringList());
}

TEST_F(OutputSetTest, ASetNeverCommittedLeavesNothing)
{
    writeFile(at("A.MAP"), "old a");
    {
        TOutputSet set;
        set.Stage(at("A.MAP"), "new a");
        set.Stage(at("B.UTI"), "new b");
    }
    EXPECT_EQ(readFile(at("A.MAP")), "old a");
    EXPECT_FALSE(QFileInfo::exists(at("B.UTI")));
    EXPECT_EQ(leftovers(work()), QStringList());
}

TEST_F(OutputSetTest, AnOutputThatCannotBeWrittenIsNamedAndNothingIsReplaced)
{
    writeFile(at("A.MAP"), "old a");
    writeFile(at("C.BIN/inside"), "a folder where the image should go");
    TOutputSet set;
    set.Stage(at("A.MAP"), "new a");
    EXPECT_EQ(messageOf([&] { set.Stage(at("C.BIN"), "image"); }),
              cannotCreate(at("C.BIN"), "Is a directory").toStdString());
    set.Discard();
    EXPECT_EQ(readFile(at("A.MAP")), "old a");
    EXPECT_EQ(leftovers(work()), QStringList());
}

TEST_F(OutputSetTest, AFailedCommitPutsBackWhatItHadReplaced)
{
    writeFile(at("A.MAP"), "old a");
    writeFile(at("GONE.B03"), "old page");
    TOutputSet set;
    set.Stage(at("A.MAP"), "new a");
    set.StageRemoval(at("GONE.B03"));
    set.Stage(at("NEW.UTI"), "new");
    set.Stage(at("C.BIN"), "image");
    // The last staged file vanishes: its rename fails after the others were done.
    ASSERT_TRUE(QFile::remove(at(".C.BIN.staged")));
    EXPECT_EQ(messageOf([&] { set.Commit(); }), cannotCreate(at("C.BIN"), "No such file or directory").toStdString());
    EXPECT_EQ(readFile(at("A.MAP")), "old a");
    EXPECT_EQ(readFile(at("GONE.B03")), "old page");
    EXPECT_FALSE(QFileInfo::exists(at("NEW.UTI")));
    EXPECT_FALSE(QFileInfo::exists(at("C.BIN")));
    EXPECT_EQ(leftovers(work()), QStringList());
}

// An output whose target already holds its bytes is not staged: the target
// keeps its file (and date); one staged earlier in the set with other bytes
// is forgotten. A link with the same bytes is replaced by a file, as any
// other link is.
TEST_F(OutputSetTest, ATargetThatHoldsTheContentAlreadyIsLeftAsItIs)
{
    writeFile(at("SAME.MAP"), "same");
    writeFile(at("OTHER.UTI"), "old");
    writeFile(at("BACK.LST"), "first");
    writeFile(at("ELSEWHERE"), "linked");
    ASSERT_TRUE(QFile::link(at("ELSEWHERE"), at("LINK.BIN")));
    const ino_t same = fileNumber(at("SAME.MAP")), other = fileNumber(at("OTHER.UTI")),
                back = fileNumber(at("BACK.LST"));
    {
        TOutputSet set;
        set.Stage(at("SAME.MAP"), "same");
        set.Stage(at("OTHER.UTI"), "new");
        set.Stage(at("BACK.LST"), "second");
        set.Stage(at("BACK.LST"), "first");   // back to what the target holds
        set.Stage(at("LINK.BIN"), "linked");
        EXPECT_EQ(set.Count(), 2);
        set.Commit();
    }
    EXPECT_EQ(fileNumber(at("SAME.MAP")), same);
    EXPECT_EQ(readFile(at("SAME.MAP")), "same");
    EXPECT_NE(fileNumber(at("OTHER.UTI")), other);
    EXPECT_EQ(readFile(at("OTHER.UTI")), "new");
    EXPECT_EQ(fileNumber(at("BACK.LST")), back);
    EXPECT_EQ(readFile(at("BACK.LST")), "first");
    EXPECT_FALSE(QFileInfo(at("LINK.BIN")).isSymLink());
    EXPECT_EQ(readFile(at("LINK.BIN")), "linked");
    EXPECT_EQ(leftovers(work()), QStringList());
}

// A replaced target keeps its permissions: a project file shared with a
// group stays writable by it, a private one stays private, a read-only
// listing stays read-only. A new target gets a new file's.
TEST_F(OutputSetTest, AReplacedTargetKeepsItsPermissions)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct Case {
        const char* name;
        mode_t before;   // 0: the target does not exist yet
        mode_t after;
    };
    const Case cases[] = {{"SHARED.PRJ", 0660, 0660},
                          {"PRIVATE.PRJ", 0600, 0600},
                          {"READONLY.LST", 0444, 0444},
                          {"OPEN.MAP", 0666, 0666},
                          {"NEW.UTI", 0, 0666 & ~mask}};
    for (const Case& c : cases) {
        if (c.before != 0) {
            writeFile(at(c.name), "old");
            ASSERT_EQ(::chmod(QFile::encodeName(at(c.name)).constData(), c.before), 0) << c.name;
        }
    }
    {
        TOutputSet set;
        for (const Case& c : cases)
            set.Stage(at(c.name), "new");
        set.Commit();
    }
    for (const Case& c : cases) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(at(c.name)).constData(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 07777, c.after) << c.name;
        EXPECT_EQ(readFile(at(c.name)), "new") << c.name;
    }
    EXPECT_EQ(leftovers(work()), QStringList());
}

// With much else waiting to be written (here 32 MB of another file), the
// commit syncs its own files only, and replaces them all as well.
TEST_F(OutputSetTest, ACommitBesideMuchUnwrittenDataReplacesEveryTarget)
{
    {
        QFile other(at("OTHER.DAT"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 20, 'x');
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(other.write(block), block.size());
    }
    for (int i = 0; i < 8; ++i)
        writeFile(at(QString("T%1.MAP").arg(i)), "old");
    {
        TOutputSet set;
        for (int i = 0; i < 8; ++i)
            set.Stage(at(QString("T%1.MAP").arg(i)), QByteArray("new ") + QByteArray::number(i));
        set.Commit();
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(readFile(at(QString("T%1.MAP").arg(i))), QByteArray("new ") + QByteArray::number(i)) << i;
    EXPECT_EQ(leftovers(work()), QStringList());
    QFile::remove(at("OTHER.DAT"));
}

// What a compile killed half-way leaves (a staged file cut short, a second
// name of an old content) neither reaches a target nor stops the next set:
// the targets keep their old content until that set's commit, which replaces
// them all and leaves nothing hidden behind.
TEST_F(OutputSetTest, WhatAKilledCompileLeftIsWrittenOverByTheNextSet)
{
    writeFile(at("A.MAP"), "old a");
    writeFile(at(".A.MAP.staged"), "ne");            // cut short
    writeFile(at(".A.MAP.previous"), "older a");     // kept by a commit that never ended
    writeFile(at(".B.UTI.staged"), "partial b");
    writeFile(at("ELSEWHERE"), "not an output");
    ASSERT_TRUE(QFile::link(at("ELSEWHERE"), at(".C.DEF.staged")));   // never written through
    {
        TOutputSet set;
        set.Stage(at("A.MAP"), "new a");
        EXPECT_EQ(readFile(at("A.MAP")), "old a");
        set.Stage(at("B.UTI"), "new b");
        set.Stage(at("C.DEF"), "new c");
        set.Commit();
    }
    EXPECT_EQ(readFile(at("A.MAP")), "new a");
    EXPECT_EQ(readFile(at("B.UTI")), "new b");
    EXPECT_EQ(readFile(at("C.DEF")), "new c");
    EXPECT_EQ(readFile(at("ELSEWHERE")), "not an output");
    EXPECT_EQ(leftovers(work()), QStringList());
}

class CompileOutputs : public ImagesTest {
protected:
    // MAIN (automatic), EV (the event task), LAST (automatic).
    void writeLine() { writeProject({{"MAIN", kEmptyProg}, {"EV", kEmptyProg, 2}, {"LAST", kEmptyProg}}); }
    // The lasting outputs of a whole compile, by name.
    std::map<QString, QByteArray> outputs() const
    {
        std::map<QString, QByteArray> files;
        for (const char* name : {"LINE.BIN", "LINE.B00", "LINE.UTI", "MAIN.MAP", "EV.MAP", "LAST.MAP"})
            files[name] = readFile(folder() + "/" + name);
        files["LINE.PRJ"] = readFile(prj());
        return files;
    }
    void expectUnchanged(const std::map<QString, QByteArray>& before) const
    {
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(readFile(name == "LINE.PRJ" ? prj() : folder() + "/" + name), bytes) << name.toStdString();
    }
};

TEST_F(CompileOutputs, AWholeCompileWritesImagePageFileMapsAndBlocks)
{
    writeLine();
    writeFile(folder() + "/LINE.B05", "page of an older compile");
    ASSERT_EQ(compile().ErrorText, "");
    QByteArray image = readFile(folder() + "/LINE.BIN");
    ASSERT_EQ(image.size(), 482);
    EXPECT_EQ(storedCrc(image), bitwiseCrc(image.mid(2)));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/LINE.B00"));
    EXPECT_FALSE(QFileInfo::exists(folder() + "/LINE.B05"));
    IniFile project(prj());
    EXPECT_TRUE(project.readBool("Blocks", "Block0", false));
    EXPECT_FALSE(project.readBool("Blocks", "Block5", true));
    EXPECT_TRUE(readFile(folder() + "/EV.MAP").startsWith("Debug Variable for EV\r\n\r\nTrace\t2000:FF80\r\n"));
    EXPECT_TRUE(readFile(folder() + "/LAST.MAP").contains("Trace\t2000:FF84\r\n"));
    QByteArray map = readFile(folder() + "/LINE.MAP");
    EXPECT_TRUE(map.contains("\r\nProg Mapping\r\n\r\nMAIN\t0001\r\nEV\t0000\r\nLAST\t0002\r\n")) << map.toStdString();
    EXPECT_EQ(leftovers(folder()), QStringList());
}

// A compile leaves every output that comes out the same as it was: compiled
// again unchanged, no map or page file is replaced; a task changed replaces
// its page and the outputs that tell of it, not the map of another task.
TEST_F(CompileOutputs, OutputsThatComeOutTheSameAreLeftAsTheyWere)
{
    writeLine();
    ASSERT_EQ(compile().ErrorText, "");
    const char* kept[] = {"LINE.B00", "LINE.UTI", "LINE.MAP", "MAIN.MAP", "EV.MAP", "LAST.MAP"};
    std::map<QString, ino_t> before;
    for (const char* name : kept)
        before[name] = fileNumber(folder() + "/" + name);
    const ino_t project = fileNumber(prj());
    ASSERT_EQ(compile().ErrorText, "");
    for (const char* name : kept)
        EXPECT_EQ(fileNumber(folder() + "/" + name), before[name]) << name;
    EXPECT_EQ(fileNumber(prj()), project);

    writeFile(folder() + "/MAIN.TSK", "PROG\r\n  A% = 1\r\nEND PROG\r\n");
    ASSERT_EQ(compile().ErrorText, "");
    EXPECT_NE(fileNumber(folder() + "/LINE.B00"), before["LINE.B00"]);
    EXPECT_EQ(fileNumber(folder() + "/EV.MAP"), before["EV.MAP"]);
    EXPECT_EQ(leftovers(folder()), QStringList());
}

// The project file, rewritten with its [Blocks] by a whole compile, stays
// as shared as it was.
// Two programs compiling one project at once wrote the same staged outputs:
// the second emptied files the first was about to rename, and the first
// reported success with empty listings. While another program compiles the
// project (it holds the project folder locked), a compile is refused and
// touches nothing; once that compile is over, it goes ahead.
TEST_F(CompileOutputs, ACompileWhileAnotherProgramCompilesTheProjectIsRefusedAndTouchesNothing)
{
    writeLine();
    ASSERT_EQ(compile().ErrorText, "");
    const auto before = outputs();
    writeFile(folder() + "/MAIN.TSK", "PROG\r\n  A% = 1\r\nEND PROG\r\n");
    const int other = ::open(QFile::encodeName(folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const TCompileResult refused = compile();
    EXPECT_EQ(refused.ErrorText, "Project LINE is being compiled by another program.");
    EXPECT_EQ(refused.TaskName, "");
    for (const QString& task : {QString(), QStringLiteral("MAIN")})
        EXPECT_EQ(compile(task).ErrorText, refused.ErrorText) << task.toStdString();
    expectUnchanged(before);
    EXPECT_EQ(leftovers(folder()), QStringList());
    ::close(other);
    ASSERT_EQ(compile().ErrorText, "");
    EXPECT_NE(readFile(folder() + "/LINE.B00"), before.at("LINE.B00"));
}

TEST_F(CompileOutputs, TheProjectFileKeepsItsPermissions)
{
    writeLine();
    const QByteArray name = QFile::encodeName(prj());
    ASSERT_EQ(::chmod(name.constData(), 0660), 0);
    const ino_t before = fileNumber(prj());
    ASSERT_EQ(compile().ErrorText, "");
    ASSERT_NE(fileNumber(prj()), before);   // replaced, [Blocks] added
    struct stat st;
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0660));
}

TEST_F(CompileOutputs, AnUnreadableEntryFileNeitherLosesTheImageNorPassesForSuccess)
{
    // The entry table goes into the image from memory: a LINE.INF that cannot
    // be opened (here a folder) changes nothing.
    writeLine();
    writeFile(folder() + "/LINE.BIN", "the image of an older compile");
    writeFile(folder() + "/LINE.INF/inside", "not a file");
    ASSERT_EQ(compile().ErrorText, "");
    QByteArray image = readFile(folder() + "/LINE.BIN");
    ASSERT_EQ(image.size(), 482);
    EXPECT_EQ(storedCrc(image), bitwiseCrc(image.mid(2)));
}

TEST_F(CompileOutputs, AnOutputThatCannotBeWrittenEndsTheCompileAndKeepsThePreviousOnes)
{
    writeLine();
    ASSERT_EQ(compile().ErrorText, "");
    // The tasks in another order, one of them longer: every output of the
    // next compile differs from the present one (an output that would not
    // change is left as it is and needs no staging name), so any output
    // replaced alone would show.
    writeProject({{"LAST", "PROG\r\n  A% = 1\r\nEND PROG\r\n", 0, 1}, {"EV", kEmptyProg, 2}, {"MAIN", kEmptyProg}});
    std::map<QString, QByteArray> before = outputs();
    // The output whose staging name is taken by a folder: it cannot be
    // written there, and the refusal names it with the system's reason.
    for (const char* blocked : {"LINE.B00", "LINE.BIN", "LINE.UTI", "LAST.MAP"}) {
        QString blocker = folder() + "/." + blocked + ".staged";
        writeFile(blocker + "/inside", "in the way");
        TCompileResult r = compile();
        EXPECT_EQ(r.ErrorText, cannotCreate(folder() + "/" + blocked, "Is a directory"));
        expectUnchanged(before);
        QDir(blocker).removeRecursively();
    }
    // The project file is staged beside itself too.
    QString blocker = path(".LINE.PRJ.staged");
    writeFile(blocker + "/inside", "in the way");
    EXPECT_EQ(compile().ErrorText, cannotCreate(path("LINE.PRJ"), "Is a directory"));
    expectUnchanged(before);
    QDir(blocker).removeRecursively();

    // Nothing in the way: everything is replaced.
    ASSERT_EQ(compile().ErrorText, "");
    std::map<QString, QByteArray> after = outputs();
    for (const char* name : {"LINE.BIN", "LINE.UTI", "MAIN.MAP", "LAST.MAP", "LINE.PRJ"})
        EXPECT_NE(after[name], before[name]) << name;
}

TEST_F(CompileOutputs, ATaskImageNoPageCanHoldIsNeverWritten)
{
    QDir().mkpath(folder());
    writeFile(folder() + "/BIG.BIN", "an older image");
    TCompileMonitor monitor;
    TCompileState s(&monitor);
    s.ProjectFolder = folder();
    CompilerGlobals().TaskName = "BIG";
    s.Obj.ObjCreate(s.TaskPath("BIG"));
    for (int i = 0; i < 65508; ++i)
        s.Obj.AppendByte(0x90);   // 12 + 65508 = 65520 bytes
    s.Obj.ObjClose();
    EXPECT_EQ(messageOf([&] { WriteTaskBinary(s); }), "Task too big");
    EXPECT_EQ(readFile(folder() + "/BIG.BIN"), "an older image");
}

TEST_F(CompileOutputs, AnImageWhosePoolIsOutOfStepWithItsCodeIsNeverWritten)
{
    QDir().mkpath(folder());
    TCompileMonitor monitor;
    TCompileState s(&monitor);
    s.ProjectFolder = folder();
    CompilerGlobals().TaskName = "ODD";
    s.Obj.ObjCreate(s.TaskPath("ODD"));
    s.Obj.AppendByte(0xC3);
    s.Obj.ObjClose();
    s.Literals.Add("2.5", tkLocalRealConstant, 12, 0, 0, 0);   // the pool offset was not moved on
    EXPECT_EQ(messageOf([&] { WriteTaskBinary(s); }), "Literal pool of ODD out of step");
    EXPECT_FALSE(QFileInfo::exists(folder() + "/ODD.BIN"));
}

TEST_F(CompileOutputs, ASingleTaskCheckLeavesTheWholeProjectsOutputs)
{
    writeLine();
    ASSERT_EQ(compile().ErrorText, "");
    std::map<QString, QByteArray> before = outputs();
    // LAST is task 3; checked alone it compiles as task 1 with other addresses.
    ASSERT_EQ(compile("LAST").ErrorText, "");
    expectUnchanged(before);
}

// The variables section of <project>.MAP is built when the compile starts and
// written with the other project outputs: a single-task check, which writes
// none of them, leaves the project map with its event and PROG sections.
TEST_F(CompileOutputs, ASingleTaskCheckLeavesTheProjectMap)
{
    writeLine();
    ASSERT_EQ(compile().ErrorText, "");
    QByteArray map = readFile(folder() + "/LINE.MAP");
    ASSERT_TRUE(map.contains("Prog Mapping")) << map.toStdString();
    ASSERT_EQ(compile("LAST").ErrorText, "");
    EXPECT_EQ(readFile(folder() + "/LINE.MAP"), map);
}

// The task object files and images are working files of a whole compile:
// the page files hold the images once it has succeeded.
TEST_F(CompileOutputs, AWholeCompileDeletesTheTaskObjectFilesAndImages)
{
    writeLine();
    ASSERT_EQ(compile().ErrorText, "");
    const QStringList left = QDir(folder()).entryList({"*.OBJ", "*.BIN"}, QDir::Files);
    EXPECT_EQ(left, QStringList{"LINE.BIN"});
}

// A whole compile keeps its task object files and images in memory: a failed
// one leaves none in the folder (and the previous outputs whole), one left
// by an earlier single-task check goes with the next successful compile, and
// a check still leaves its task's pair on disk.
TEST_F(CompileOutputs, AWholeCompileKeepsItsWorkingFilesInMemory)
{
    writeLine();
    ASSERT_EQ(compile("MAIN").ErrorText, "");
    const QStringList checked = QDir(folder()).entryList({"*.OBJ", "*.BIN"}, QDir::Files);
    EXPECT_EQ(checked, (QStringList{"MAIN.BIN", "MAIN.OBJ"}));
    ASSERT_EQ(compile().ErrorText, "");
    EXPECT_EQ(QDir(folder()).entryList({"*.OBJ", "*.BIN"}, QDir::Files), QStringList{"LINE.BIN"});
    std::map<QString, QByteArray> before = outputs();
    writeProject({{"MAIN", kEmptyProg}, {"EV", kEmptyProg, 2}, {"LAST", "PROG\r\n x% = 12B\r\nEND PROG\r\n"}});
    EXPECT_EQ(compile().ErrorText, "Not a binary value");
    EXPECT_EQ(QDir(folder()).entryList({"*.OBJ", "*.BIN"}, QDir::Files), QStringList{"LINE.BIN"});
    before.erase("LINE.PRJ");   // the project file was rewritten by the fixture
    expectUnchanged(before);
}

TEST_F(CompileOutputs, WithTheListingSwitchTheDefFileNamesTheImageBeingBuilt)
{
    writeDebugIni("[Files]\r\nLst=1\r\n");
    writeLine();
    ASSERT_EQ(compile().ErrorText, "");
    QByteArray def = readFile(folder() + "/LINE.DEF");
    EXPECT_TRUE(def.endsWith("/LINE.REP/LINE.HDR\r\n")) << def.toStdString();
    EXPECT_EQ(def.count("\r\n"), 1);
    EXPECT_FALSE(QFileInfo::exists(folder() + "/LINE.HDR"));
}

// A task named like its project (whatever the case: the folder's names are
// found without regard to case) would have its image and map under the
// names of the project's image and map: a check of it wrote its task image
// over the controller image, and a whole compile deleted the image it had
// just written with the task working files, then reported success. Such a
// task is refused before anything is written.
TEST_F(CompileOutputs, ATaskNamedLikeItsProjectIsRefusedAndTheImageKept)
{
    writeLine();
    ASSERT_EQ(compile().ErrorText, "");
    for (const char* name : {"LINE", "Line"}) {
        SCOPED_TRACE(name);
        writeProject({{"MAIN", kEmptyProg}, {"EV", kEmptyProg, 2}, {"LAST", kEmptyProg}, {name, kEmptyProg}});
        const std::map<QString, QByteArray> before = outputs();
        const QByteArray projectMap = readFile(folder() + "/LINE.MAP");
        for (const QString& checked : {QString(), QString::fromLatin1(name)}) {
            SCOPED_TRACE(checked.toStdString());
            const TCompileResult r = compile(checked);
            EXPECT_EQ(r.ErrorText, QStringLiteral("Task %1 is named like its project").arg(name));
            EXPECT_EQ(r.TaskName, name);
            EXPECT_EQ(r.ErrorPosition, 0);
            expectUnchanged(before);
            EXPECT_EQ(readFile(folder() + "/LINE.MAP"), projectMap);
            EXPECT_EQ(QDir(folder()).entryList({"*.OBJ", "*.BIN"}, QDir::Files), QStringList{"LINE.BIN"});
            EXPECT_EQ(leftovers(folder()), QStringList());
        }
    }
}
