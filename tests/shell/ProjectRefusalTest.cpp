// Projects that must not open: damaged lists, files that are no project, a
// project another program has open. Each is opened through the main window's
// real open path; one box says why, nothing is opened, nothing is written, and
// the program goes on in its state without a project.
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/ProjectLock.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "shell/MainForm.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectForm.h"
#include "shell/RecentFiles.h"
#include "tests/shell/ProjectTestSupport.h"
#include "tests/shell/VariableFiles.h"
#include "model/services/SystemReason.h"
#include "platform/AtomicFile.h"
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <cerrno>
#include <sys/fsuid.h>
#include <unistd.h>

namespace {

const std::initializer_list<const char*> kProjectCommands = {
    "MainMenuItemSave", "MainMenuItemSaveAs", "MainMenuItemClose", "MainMenuItemCompile", "MainMenuItemPrint",
    "MainMenuItemModeDebug", "MainMenuItemProjet", "MainToolButtonSave"};

QStringList Tasks(const QStringList& sections)
{
    return QStringList{"[Config]", QStringLiteral("NbTask=%1").arg(sections.size())} + sections;
}

QString TaskSection(int i, const QString& name, int kind = 0, int activation = 0)
{
    return QStringLiteral("[Task%1]\r\nName=%2\r\nKind=%3\r\nActivation=%4").arg(i).arg(name).arg(kind).arg(activation);
}

class ProjectRefusalTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        form->show();
    }

    // Writes and opens SRC/DEMO.PRJ, the project the copy tests copy: tasks
    // MAIN (of the given text) and SLOW, and a card file.
    QString OpenSourceProject(const char* mainText)
    {
        const QString source = WriteProject("SRC/DEMO.PRJ", Tasks({TaskSection(0, "MAIN"), TaskSection(1, "SLOW")}));
        WriteCardFile(source);
        writeFile(path("SRC/DEMO.REP/MAIN.TSK"), mainText);
        writeFile(path("SRC/DEMO.REP/SLOW.TSK"), "PROG\r\nEND PROG\r\n");
        TryOpen(source);
        return source;
    }

    // Opens through the open dialog and lets the queued work of the open run.
    void TryOpen(const QString& file)
    {
        AnswerOpen(file);
        messages->clear();
        Command("MainMenuItemOpen")->trigger();
        QApplication::processEvents();
    }

    // Nothing is open and the program goes on as it was before the open.
    void ExpectNothingOpen()
    {
        EXPECT_FALSE(Form());
        const THostContext& host = form->HostContext();
        EXPECT_FALSE(host.ProjectOpened);
        EXPECT_TRUE(host.ProjectFile.isEmpty());
        ASSERT_TRUE(host.CardList && host.ConstList && host.VarList && host.TaskList);
        EXPECT_TRUE(host.TaskList->IsEmpty());
        EXPECT_TRUE(form->isVisible());
        ExpectStates(kProjectCommands, false);
        EXPECT_TRUE(Enabled("MainMenuItemNew"));
        EXPECT_TRUE(Enabled("MainMenuItemOpen"));
        EXPECT_EQ(form->StatusPanel(0)->text(), "");
    }
};

QByteArray Checksum(const QString& file)
{
    return QCryptographicHash::hash(readFile(file), QCryptographicHash::Sha256);
}

// Every entry below a folder as find(1) lists it, with the sha256sum(1) of
// each file: equal before and after, nothing was made, changed or removed.
QString Snapshot(const QString& root)
{
    QProcess find;
    find.start("sh", {"-c", "cd \"$1\" && find . -printf '%y %p\\n' | sort && find . -type f -print0 | sort -z | "
                            "xargs -0 -r sha256sum",
                      "snapshot", root});
    find.waitForFinished(60000);
    return QString::fromLocal8Bit(find.readAllStandardOutput() + find.readAllStandardError());
}

// The lines of one snapshot missing from the other ("-" before, "+" after).
std::string Changes(const QString& before, const QString& after)
{
    const QStringList old = before.split('\n'), now = after.split('\n');
    std::string out;
    for (const QString& line : old)
        if (!now.contains(line))
            out += "- " + line.toStdString() + "\n";
    for (const QString& line : now)
        if (!old.contains(line))
            out += "+ " + line.toStdString() + "\n";
    return out;
}

} // namespace

TEST_F(ProjectRefusalTest, ADamagedProjectIsNotOpenedAndTheProgramGoesOn)
{
    enum class Extra { None, TruncatedVar, LongTask, DamagedCards };
    const struct {
        const char* what;
        QStringList prj;
        Extra extra;
        const char* backup;   // a backup of the refused file beside it (in the folder)
        const char* named;    // in the box: the refused file
        const char* detail;   // in the box: why
    } cases[] = {
        {"task count 200", {"[Config]", "NbTask=200"}, Extra::None, nullptr, "LINE.PRJ", "NbTask \"200\""},
        {"a name twice", Tasks({TaskSection(0, "MAIN"), TaskSection(1, "MAIN")}), Extra::None, nullptr, "LINE.PRJ",
         "utilisé deux fois"},
        {"a bad kind", Tasks({TaskSection(0, "MAIN", 4)}), Extra::None, nullptr, "LINE.PRJ", "Kind 4 n'est pas entre 0 et 1"},
        {"a bad activation", Tasks({TaskSection(0, "MAIN", 0, 9)}), Extra::None, nullptr, "LINE.PRJ",
         "Activation 9 n'est pas entre 0 et 2"},
        {"two event tasks", Tasks({TaskSection(0, "EV1", 0, 2), TaskSection(1, "EV2", 0, 2)}), Extra::None, nullptr,
         "LINE.PRJ", "EV1 et [Task1] EV2 sont toutes deux des tâches d'événement"},
        {"a truncated variable file", Tasks({}), Extra::TruncatedVar, "LINE.~VA", "LINE.VAR", "la longueur d'élément 2 ne convient pas au type 1"},
        {"an over-long task file", Tasks({TaskSection(0, "MAIN")}), Extra::LongTask, "MAIN.~TS", "MAIN.TSK",
         "70000 octets"},
        {"a damaged card file", Tasks({}), Extra::DamagedCards, "LINE.~CF", "LINE.CFG", "100 octets au lieu de"},
    };
    for (const auto& c : cases) {
        for (const bool withBackup : {false, true}) {
            if (withBackup && !c.backup)
                continue;
            SCOPED_TRACE(std::string(c.what) + (withBackup ? ", with a backup" : ""));
            QDir(path("LINE.REP")).removeRecursively();
            const QString file = WriteProject("LINE.PRJ", c.prj);
            if (c.extra != Extra::DamagedCards)
                WriteCardFile(file);
            const QString folder = path("LINE.REP/");
            switch (c.extra) {
            case Extra::None:
                break;
            case Extra::TruncatedVar: {
                TVarList vars;
                auto* v = new TVar;
                v->Name = "COUNT";
                v->Len = 2;
                v->Size = 1;
                v->SetCount(3);
                v->Data = v->NewBlock(3);
                vars.TTypedLinkList<TVar>::Add(v);
                ASSERT_TRUE(vars.WriteToFile(file, nullptr));
                QFile var(folder + "LINE.VAR");
                ASSERT_TRUE(var.resize(var.size() - 4));
                break;
            }
            case Extra::LongTask:
                writeFile(folder + "MAIN.TSK", QByteArray(70000, 'x'));
                break;
            case Extra::DamagedCards:
                writeFile(folder + "LINE.CFG", QByteArray(100, '\1'));
                break;
            }
            if (withBackup)
                writeFile(folder + c.backup, "backup");
            const QByteArray before = Checksum(file);

            TryOpen(file);
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            const QString text = messages->shown()[0].text;
            EXPECT_TRUE(text.contains(c.named)) << text.toStdString();
            EXPECT_TRUE(text.contains(c.detail)) << text.toStdString();
            EXPECT_EQ(text.contains(Text(3011)), withBackup) << text.toStdString();
            if (withBackup) {
                EXPECT_TRUE(text.contains(QString(c.backup))) << text.toStdString();
            }
            ExpectNothingOpen();
            EXPECT_EQ(Checksum(file), before);
            EXPECT_FALSE(QFile::exists(TProjectLock::LockFile(file)));

            // The program goes on: a sound project opens next.
            messages->answer(MessageResult::No);
            const QString sound = WriteProject("SOUND.PRJ", Tasks({TaskSection(0, "MAIN")}));
            WriteCardFile(sound);
            TryOpen(sound);
            ASSERT_TRUE(Form()) << Shown();
            EXPECT_EQ(form->HostContext().TaskList->Count(), 1);
            Command("MainMenuItemClose")->trigger();
            ASSERT_FALSE(Form());
        }
    }
}

// Any file can be chosen in the open dialog: one without the project's
// [Config] section is no project. It is not opened, not changed, and nothing
// is made beside it.
TEST_F(ProjectRefusalTest, AFileThatIsNoProjectIsLeftAlone)
{
    QByteArray noise(4096, '\0');
    QRandomGenerator random(31);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    const struct { const char* name; QByteArray bytes; } cases[] = {
        {"NOISE.PRJ", noise},
        {"NOTES.PRJ", "[Vesk]\r\nModele=2\r\n[PC]\r\nPort=1\r\n"},
        {"EMPTY.PRJ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        writeFile(file, c.bytes);
        TryOpen(file);
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        EXPECT_EQ(messages->shown()[0].text, Text(3012) + "\n" + file);
        ExpectNothingOpen();
        EXPECT_EQ(readFile(file), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(ProjectFolder(file)));
        // Nor through the recent projects.
        Commands().OpenRecent(file);
        EXPECT_EQ(messages->shown().size(), 2u);
        EXPECT_FALSE(Form());
        EXPECT_EQ(readFile(file), c.bytes);
    }
}

// Open and the recent projects name what lies where the project file should
// be: nothing, or a folder (which is there, but is no project file). Nothing
// is opened or made.
TEST_F(ProjectRefusalTest, AMissingProjectFileAndAFolderInItsPlaceAreEachNamed)
{
    const struct { const char* name; bool folder; int text; } cases[] = {
        {"GONE.PRJ", false, 440},
        {"FOLDER.PRJ", true, 4323},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(file));
        }
        const QString before = Snapshot(work());
        TryOpen(file);
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        EXPECT_EQ(messages->shown()[0].text, Text(c.text) + "\n" + file);
        ExpectNothingOpen();
        messages->clear();
        Commands().OpenRecent(file);
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        EXPECT_EQ(messages->shown()[0].text, Text(c.text) + "\n" + file);
        ExpectNothingOpen();
        EXPECT_EQ(Changes(before, Snapshot(work())), "");
    }
}

// A project file that is there but cannot be read is named for its cause,
// the system's reason, by Open and by the recent projects alike, never as a
// file without a [Config] section; nothing is opened, made or written.
TEST_F(ProjectRefusalTest, AProjectFileThatCannotBeReadIsNamedForItsCause)
{
    // The super-user reads any file: the opens then run as "nobody", who
    // reaches the test's files through its folders.
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    for (const QString& folder : {QFileInfo(work()).absolutePath(), work()})
        if (root)
            QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadOther | QFileDevice::ExeOther);
    enum class Cause { NoRight, Device };
    const struct {
        const char* what;
        const char* name;
        Cause cause;
        int error;
    } cases[] = {
        {"a file no one may read", "LOCKED.PRJ", Cause::NoRight, EACCES},
        {"a link to a device", "DEVICE.PRJ", Cause::Device, kNotRegularFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(c.name);
        if (c.cause == Cause::NoRight) {
            writeFile(file, "[Config]\r\nNbTask=0\r\n");
            ASSERT_TRUE(QFile::setPermissions(file, {}));
        } else {
            ASSERT_TRUE(QFile::link("/dev/zero", file));
        }
        const QString before = Snapshot(work());
        const QString expected = Text(4440) + "\n" + file + ": " + SystemReason(c.error);
        for (const bool recent : {false, true}) {
            SCOPED_TRACE(recent ? "from the recent projects" : "through File > Open");
            messages->clear();
            {
                const auto asRoot = qScopeGuard([root] {
                    if (root) {
                        setfsuid(0);
                        setfsgid(0);
                    }
                });
                if (root) {
                    setfsgid(kNobody);
                    setfsuid(kNobody);
                }
                if (recent) {
                    Commands().OpenRecent(file);
                } else {
                    TryOpen(file);
                }
            }
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            EXPECT_EQ(messages->shown()[0].text, expected);
            EXPECT_EQ(messages->shown()[0].caption, Text(322));
            ExpectNothingOpen();
            EXPECT_EQ(Changes(before, Snapshot(work())), "");
        }
    }
}

// Two programs on one project: the second is told and opens nothing; once the
// first is gone (killed: its lock file stays behind), the lock is taken over.
TEST_F(ProjectRefusalTest, ASecondProgramIsWarnedAndAKilledOnesLockIsTakenOver)
{
    const QString file = WriteProject("SHARED.PRJ", Tasks({TaskSection(0, "MAIN")}));
    WriteCardFile(file);

    QProcess first;
    first.start(QStringLiteral(LOCK_HOLDER), {file});
    ASSERT_TRUE(first.waitForReadyRead(30000)) << first.readAllStandardError().toStdString();
    ASSERT_EQ(first.readAllStandardOutput().trimmed(), "locked");

    TryOpen(file);
    ASSERT_EQ(messages->shown().size(), 1u) << Shown();
    const QString text = messages->shown()[0].text;
    EXPECT_TRUE(text.startsWith(Text(3013))) << text.toStdString();
    // The lock file names the holder, and the box says so in the program's language.
    EXPECT_TRUE(text.contains(Text(3406).arg("SHARED.LCK").arg(first.processId()).left(40))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" %1 (").arg(first.processId()))) << text.toStdString();
    EXPECT_EQ(messages->shown()[0].caption, Text(3400));
    EXPECT_EQ(messages->shown()[0].style, MessageStyle::IconWarning);
    ExpectNothingOpen();

    first.kill();   // SIGKILL: no clean-up, the lock file stays
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(TProjectLock::LockFile(file)));
    TryOpen(file);
    ASSERT_TRUE(Form()) << Shown();
    EXPECT_TRUE(messages->shown().empty()) << Shown();

    // Now this program holds it: another one is refused.
    QProcess second;
    second.start(QStringLiteral(LOCK_HOLDER), {file});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 1);

    // Save As onto a project another program has open is refused too; onto
    // a free name it moves the lock there.
    const QString other = WriteProject("OTHER.PRJ", Tasks({}));
    QProcess third;
    third.start(QStringLiteral(LOCK_HOLDER), {other});
    ASSERT_TRUE(third.waitForReadyRead(30000));
    messages->clear();
    AnswerSave(other);
    EXPECT_FALSE(Commands().SaveAs());
    ASSERT_EQ(messages->shown().size(), 1u) << Shown();
    EXPECT_TRUE(messages->shown()[0].text.startsWith(Text(3417)));
    EXPECT_EQ(form->HostContext().ProjectFile, file);
    EXPECT_EQ(readFile(other), "[Config]\r\nNbTask=0\r\n");
    third.kill();
    third.waitForFinished(30000);
    AnswerSave(path("MOVED.PRJ"));
    EXPECT_TRUE(Commands().SaveAs());
    EXPECT_TRUE(QFile::exists(TProjectLock::LockFile(path("MOVED.PRJ"))));
    EXPECT_FALSE(QFile::exists(TProjectLock::LockFile(file)));

    // Closing the project lets it go.
    Command("MainMenuItemClose")->trigger();
    ASSERT_FALSE(Form());
    EXPECT_FALSE(QFile::exists(TProjectLock::LockFile(path("MOVED.PRJ"))));
}

// What is no sound project is refused the same way by every path that opens
// one, the open dialog, the recent projects and qcompile: one box (qcompile:
// exit 2 and the reason) and not a byte changed, made or removed anywhere.
TEST_F(ProjectRefusalTest, WhatIsNoSoundProjectIsRefusedByEveryPathThatOpensOne)
{
    const QString longFolder = QString(100, 'L') + "/" + QString(100, 'M') + "/" + QString(60, 'N');
    enum class Beside { Nothing, AFileForTheFolder, TwinVariables, CardFile };
    const struct {
        const char* what;
        QString file;
        QByteArray prj;
        Beside extra;
        int text;         // the box starts with this text
        QString detail;   // and holds this
    } cases[] = {
        {"a path of over 255 characters", path(longFolder + "/LONG.PRJ"), "[Config]\r\nNbTask=0\r\n",
         Beside::Nothing, 3403, "255"},
        {"a settings file with a [Config] section", path("FOREIGN.PRJ"), "[Config]\r\nColor=blue\r\n",
         Beside::Nothing, 3404, "NbTask"},
        {"a project file whose task count is no number", path("WORDS.PRJ"), "[Config]\r\nNbTask=two\r\n",
         Beside::Nothing, 3404, "NbTask"},
        {"a project folder that is a file", path("FLAT.PRJ"), "[Config]\r\nNbTask=0\r\n",
         Beside::AFileForTheFolder, 3405, path("FLAT.REP")},
        {"two variables whose names differ only in case", path("TWINS.PRJ"), "[Config]\r\nNbTask=0\r\n",
         Beside::TwinVariables, 262, "flag"},
        // A number, too large for any: named with the range of task counts.
        {"a task count of eleven digits", path("HUGE.PRJ"), "[Config]\r\nNbTask=99999999999\r\n", Beside::CardFile,
         263, "NbTask \"99999999999\""},
    };
    const QString root = QFileInfo(work()).path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.file, c.prj);
        if (c.extra == Beside::AFileForTheFolder) {
            writeFile(ProjectFolder(c.file), "a file, not a folder");
        } else if (c.extra == Beside::TwinVariables) {
            WriteCardFile(c.file);
            ASSERT_TRUE(WriteByteVariables(c.file, {"FLAG", "flag"}));
        } else if (c.extra == Beside::CardFile) {
            WriteCardFile(c.file);
        }
        const QString before = Snapshot(root);
        ASSERT_TRUE(before.contains(" ./work/")) << before.toStdString();

        TryOpen(c.file);
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        QString text = messages->shown()[0].text;
        EXPECT_TRUE(text.startsWith(Text(c.text))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.detail)) << text.toStdString();
        ExpectNothingOpen();
        EXPECT_EQ(Changes(before, Snapshot(root)), "");

        messages->clear();
        Commands().OpenRecent(c.file);
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        text = messages->shown()[0].text;
        EXPECT_TRUE(text.startsWith(Text(c.text))) << text.toStdString();
        ExpectNothingOpen();
        EXPECT_EQ(Changes(before, Snapshot(root)), "");

        const ToolRun run = QCompile(c.file);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.detail)) << run.err.toStdString();
        EXPECT_EQ(Changes(before, Snapshot(root)), "");
    }
}

// Copy writes a whole project into another folder, so it honours that
// project's lock as Open does: a project there that another program has open
// is refused with the lock box and left as it was; one whose program is gone
// (killed, its lock file left behind) is free; a project there is replaced
// only when the user says so; a free folder gets the project byte for byte.
TEST_F(ProjectRefusalTest, CopyHonoursTheLockOfTheProjectItWouldReplace)
{
    const QString source = OpenSourceProject("PROG\r\n  A% = 1\r\nEND PROG\r\n");
    ASSERT_TRUE(Form()) << Shown();

    enum class There { Nothing, ProjectHeld, ProjectOfAKilledProgram, Project };
    const struct {
        const char* what;
        There there;
        int answer;          // to the question whether to replace (0: none asked)
        int refusal;         // the one box instead of a question (0: none)
        bool copied;
    } cases[] = {
        {"a free folder", There::Nothing, 0, 0, true},
        {"a project another program has open", There::ProjectHeld, 0, 3417, false},
        {"a project whose program was killed", There::ProjectOfAKilledProgram, MessageResult::Yes, 0, true},
        {"a project there, not to be replaced", There::Project, MessageResult::No, 0, false},
        {"a project there, to be replaced", There::Project, MessageResult::Yes, 0, true},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = path(QStringLiteral("W%1").arg(++row));
        const QString destination = folder + "/DEMO.PRJ";
        QProcess holder;
        if (c.there != There::Nothing) {
            WriteProject(QStringLiteral("W%1/DEMO.PRJ").arg(row), Tasks({TaskSection(0, "OTHER")}));
            WriteCardFile(destination);
            writeFile(folder + "/DEMO.REP/OTHER.TSK", "PROG\r\n  B% = 2\r\nEND PROG\r\n");
            writeFile(folder + "/DEMO.REP/DEMO.CST", QByteArray(40, '\x11'));
        } else {
            QDir().mkpath(folder);
        }
        if (c.there == There::ProjectHeld || c.there == There::ProjectOfAKilledProgram) {
            holder.start(QStringLiteral(LOCK_HOLDER), {destination});
            ASSERT_TRUE(holder.waitForReadyRead(30000));
            if (c.there == There::ProjectOfAKilledProgram) {
                holder.kill();
                ASSERT_TRUE(holder.waitForFinished(30000));
                ASSERT_TRUE(QFile::exists(TProjectLock::LockFile(destination)));
            }
        }
        const QString before = Snapshot(folder);
        messages->clear();
        if (c.answer)
            messages->answer(c.answer);
        dialogs->then([folder](QDialog& d) {
            d.findChild<QLineEdit*>("PathEdit")->setText(folder);
            Press(d, "OKBtn");
        });
        Command("MainMenuItemCopy")->trigger();

        if (c.refusal) {
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            EXPECT_TRUE(messages->shown()[0].text.startsWith(Text(c.refusal))) << Shown();
        } else if (c.answer) {
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            EXPECT_TRUE(messages->shown()[0].text.startsWith(Text(3401).arg(destination))) << Shown();
            EXPECT_EQ(messages->shown()[0].style & 0xF, MessageStyle::YesNo);
        } else {
            EXPECT_TRUE(messages->shown().empty()) << Shown();
        }
        if (c.copied) {
            EXPECT_EQ(readFile(destination), readFile(source));
            for (const QString& file : QDir(path("SRC/DEMO.REP")).entryList(QDir::Files))
                EXPECT_EQ(readFile(folder + "/DEMO.REP/" + file), readFile(path("SRC/DEMO.REP/") + file)) << file.toStdString();
            if (c.there == There::Nothing) {
                QProcess diff;
                diff.start("diff", {"-r", path("SRC/DEMO.REP"), folder + "/DEMO.REP"});
                diff.waitForFinished();
                EXPECT_EQ(diff.exitCode(), 0) << diff.readAllStandardOutput().toStdString();
            }
        } else {
            EXPECT_EQ(Changes(before, Snapshot(folder)), "");
        }
        // The open project stays the open one, and no lock is left at the copy.
        EXPECT_EQ(form->HostContext().ProjectFile, source);
        if (c.there != There::ProjectHeld) {
            EXPECT_FALSE(QFile::exists(TProjectLock::LockFile(destination)));
        }
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished(30000);
        }
    }
}

// A folder the copy cannot write, or cannot make, stops it at once with one
// box that names the folder and the system's own reason.
TEST_F(ProjectRefusalTest, ACopyIntoAFolderItCannotWriteOrMakeStopsWithOneBoxGivingTheSystemsReason)
{
    const QString source = OpenSourceProject("PROG\r\nEND PROG\r\n");
    ASSERT_TRUE(Form()) << Shown();
    const QString sealed = path("SEALED");
    QDir().mkpath(sealed);
    // Not even root writes into an immutable folder; without chattr, a
    // read-only one serves for anyone else.
    const bool immutable = QProcess::execute("chattr", {"+i", sealed}) == 0;
    if (!immutable)
        QFile::setPermissions(sealed, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    auto unseal = qScopeGuard([&] {
        if (immutable)
            QProcess::execute("chattr", {"-i", sealed});
        QFile::setPermissions(sealed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    const struct {
        const char* what;
        QString folder;
        QString opening;   // the box's first words
    } cases[] = {
        // Nothing was there: the box does not speak of what was in its place.
        {"the sealed folder itself", sealed, Text(4207).arg(sealed + "/" + QFileInfo(source).fileName())},
        {"a folder to be made in it", sealed + "/SUB", Text(3402)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = c.folder;
        dialogs->then([folder](QDialog& d) {
            d.findChild<QLineEdit*>("PathEdit")->setText(folder);
            Press(d, "OKBtn");
        });
        messages->clear();
        Command("MainMenuItemCopy")->trigger();
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        const QString text = messages->shown()[0].text;
        EXPECT_TRUE(text.startsWith(c.opening)) << text.toStdString();
        EXPECT_TRUE(text.contains(folder)) << text.toStdString();
        EXPECT_TRUE(text.contains(Text(immutable ? 3420 : 3421))) << text.toStdString();
        EXPECT_FALSE(text.contains(Text(3427))) << text.toStdString();
    }
    unseal.dismiss();
    if (immutable)
        QProcess::execute("chattr", {"-i", sealed});
    EXPECT_TRUE(QDir(sealed).isEmpty());
}

// A lock file that no running program holds does not shut its project for
// good: one left empty (a crash, a full disk) or naming a process of this
// machine that has ended is taken over without a word. One naming another
// machine cannot be checked from here: the user is asked, with the host and
// process named; Yes takes the project over, No changes nothing.
TEST_F(ProjectRefusalTest, ALockThatNamesNoRunningProgramHereIsTakenOverOrAskedAbout)
{
    QProcess ended;
    ended.start("true");
    ASSERT_TRUE(ended.waitForStarted(30000));
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(30000));
    const QByteArray thisHost = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* what;
        QByteArray lock;
        int answer;      // to the question (0: none asked)
        bool opened;
    } cases[] = {
        {"an empty lock file", "", 0, true},
        {"a lock cut short", "4", 0, true},
        {"a lock of a process that has ended", QByteArray::number(endedPid) + "\nQuilder\n" + thisHost + "\n", 0, true},
        {"a lock of another machine, taken over", "4242\nQuilder\nfar-away\n", MessageResult::Yes, true},
        {"a lock of another machine, left alone", "4242\nQuilder\nfar-away\n", MessageResult::No, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = WriteProject(QStringLiteral("L%1/DEMO.PRJ").arg(++row), Tasks({TaskSection(0, "MAIN")}));
        WriteCardFile(file);
        const QString lockFile = TProjectLock::LockFile(file);
        writeFile(lockFile, c.lock);
        const QString before = Snapshot(path(QStringLiteral("L%1").arg(row)));
        if (c.answer)
            messages->answer(c.answer);
        TryOpen(file);
        if (c.answer) {
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            const ShownMessage& box = messages->shown()[0];
            EXPECT_TRUE(box.text.contains("far-away")) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains("4242")) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(Text(3820).arg("DEMO.LCK").arg(4242).arg("Quilder", "far-away")))
                << box.text.toStdString();
            EXPECT_EQ(box.style & 0xF, MessageStyle::YesNo);
        } else {
            EXPECT_TRUE(messages->shown().empty()) << Shown();
        }
        if (!c.opened) {
            EXPECT_FALSE(Form());
            EXPECT_EQ(Changes(before, Snapshot(path(QStringLiteral("L%1").arg(row)))), "");
            continue;
        }
        ASSERT_TRUE(Form()) << Shown();
        // The lock is this program's now: another one is refused.
        QProcess second;
        second.start(QStringLiteral(LOCK_HOLDER), {file});
        ASSERT_TRUE(second.waitForFinished(30000));
        EXPECT_EQ(second.exitCode(), 1);
        Command("MainMenuItemClose")->trigger();
        ASSERT_FALSE(Form());
        EXPECT_FALSE(QFile::exists(lockFile));
    }
}

// A lock file that names this very program on this machine, and that no lock
// of it holds, is its own left-over (a Close that could not remove it): the
// program takes it back rather than call itself another program. In a folder
// that cannot be written the project opens as any read-only one does.
TEST_F(ProjectRefusalTest, ALockLeftByThisProgramIsItsOwnToTakeBack)
{
    const QByteArray ours = QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
                            QCoreApplication::applicationName().toUtf8() + "\n" +
                            QSysInfo::machineHostName().toUtf8() + "\n";
    const struct { const char* what; bool sealed; } cases[] = {
        {"left by a Close in a folder that became read-only", true},
        {"naming this program in a writable folder", false},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = path(QStringLiteral("OWN%1").arg(++row));
        const QString file = WriteProject(QStringLiteral("OWN%1/DEMO.PRJ").arg(row), Tasks({TaskSection(0, "MAIN")}));
        WriteCardFile(file);
        const QString lockFile = TProjectLock::LockFile(file);
        auto unseal = qScopeGuard([&] {
            QProcess::execute("chattr", {"-i", root});
            QProcess::execute("chattr", {"-i", root + "/DEMO.REP"});
        });
        if (c.sealed) {
            TryOpen(file);
            ASSERT_TRUE(Form()) << Shown();
            ASSERT_EQ(QProcess::execute("chattr", {"+i", root}), 0);
            ASSERT_EQ(QProcess::execute("chattr", {"+i", root + "/DEMO.REP"}), 0);
            messages->answer(MessageResult::No);
            Command("MainMenuItemClose")->trigger();
            ASSERT_FALSE(Form());
            ASSERT_TRUE(QFile::exists(lockFile));
        } else {
            writeFile(lockFile, ours);
        }
        TryOpen(file);
        ASSERT_TRUE(Form()) << Shown();
        if (c.sealed) {
            // Only the box of a project that cannot be saved where it is.
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            EXPECT_EQ(messages->shown()[0].caption, Text(3822));
        } else {
            EXPECT_TRUE(messages->shown().empty()) << Shown();
            // The lock is held again: another program is refused.
            QProcess second;
            second.start(QStringLiteral(LOCK_HOLDER), {file});
            ASSERT_TRUE(second.waitForFinished(30000));
            EXPECT_EQ(second.exitCode(), 1);
        }
        messages->answer(MessageResult::No);
        Command("MainMenuItemClose")->trigger();
        ASSERT_FALSE(Form());
        if (!c.sealed) {
            EXPECT_FALSE(QFile::exists(lockFile));
        }
    }
}

// A destination whose project path would be longer than a project path may
// be is refused by the copy before anything is made: the folder typed in the
// dialog is not made either.
TEST_F(ProjectRefusalTest, ACopyToAPathTooLongMakesNothing)
{
    OpenSourceProject("PROG\r\nEND PROG\r\n");
    ASSERT_TRUE(Form()) << Shown();
    const QString parent = path(QString(100, 'L') + "/" + QString(100, 'M'));
    QDir().mkpath(parent);
    const QString folder = parent + "/" + QString(60, 'N');
    const QString before = Snapshot(path(QString(100, 'L')));
    dialogs->then([folder](QDialog& d) {
        d.findChild<QLineEdit*>("PathEdit")->setText(folder);
        Press(d, "OKBtn");
    });
    messages->clear();
    Command("MainMenuItemCopy")->trigger();
    ASSERT_EQ(messages->shown().size(), 1u) << Shown();
    EXPECT_TRUE(messages->shown()[0].text.startsWith(Text(3403))) << Shown();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(Changes(before, Snapshot(path(QString(100, 'L')))), "");
}

// A place Save As or Copy may not write a project at is refused under the
// command's own caption (the user asked for a save or a copy, not an open),
// before anything is made, and the open project stays as it was.
TEST_F(ProjectRefusalTest, APlaceAProjectCannotBeWrittenAtIsRefusedUnderTheCommandsCaption)
{
    const QString source = OpenSourceProject("PROG\r\nEND PROG\r\n");
    ASSERT_TRUE(Form()) << Shown();
    const QString longFolder = path(QString(100, 'L') + "/" + QString(100, 'M') + "/" + QString(60, 'N'));
    QDir().mkpath(QFileInfo(longFolder).path());
    const QString fileFolder = path("FILEREP");
    writeFile(fileFolder + "/DEMO.REP", "a file where the project folder would be");
    const struct {
        const char* name;
        const char* command;
        QString folder;
        int text;
        int caption;
    } rows[] = {
        {"Save As, path too long", "MainMenuItemSaveAs", longFolder, 3403, 269},
        {"Save As, project folder a file", "MainMenuItemSaveAs", fileFolder, 3405, 269},
        {"Copy, path too long", "MainMenuItemCopy", longFolder, 3403, 298},
        {"Copy, project folder a file", "MainMenuItemCopy", fileFolder, 3405, 298},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString before = Snapshot(work());
        const QString folder = row.folder;
        if (std::string(row.command) == "MainMenuItemSaveAs")
            AnswerSave(folder + "/DEMO.PRJ");
        else
            dialogs->then([folder](QDialog& d) {
                d.findChild<QLineEdit*>("PathEdit")->setText(folder);
                Press(d, "OKBtn");
            });
        messages->clear();
        Command(row.command)->trigger();
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        EXPECT_TRUE(messages->shown()[0].text.startsWith(Text(row.text))) << Shown();
        EXPECT_EQ(messages->shown()[0].caption, Text(row.caption));
        EXPECT_EQ(form->HostContext().ProjectFile, source);
        EXPECT_EQ(Changes(before, Snapshot(work())), "");
    }
}

// The recent projects are kept as texts of at most 255 characters: an entry
// of a longer path (a list written by hand or by an older program) would come
// back cut, naming another path; it is not offered, and nothing opens.
TEST_F(ProjectRefusalTest, ARecentEntryLongerThanTheListHoldsIsNotOffered)
{
    const QString file = path(QString(100, 'L') + "/" + QString(100, 'M') + "/" + QString(60, 'N') + "/LONG.PRJ");
    writeFile(file, "[Config]\r\nNbTask=0\r\n");
    writeFile(TRecentFiles::StoreFile(), "[Recent]\r\nFile1=" + file.toUtf8() + "\r\n");
    messages->clear();
    Commands().Recent().Load();
    EXPECT_EQ(Commands().Recent().Entries().size(), 0);
    EXPECT_TRUE(Commands().Recent().Paths().isEmpty());
    EXPECT_EQ(messages->shown().size(), 0u) << Shown();
    ExpectNothingOpen();
}
