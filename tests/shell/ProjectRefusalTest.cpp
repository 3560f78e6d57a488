// Projects that must not open: damaged lists, files that are no project, a
// project another program has open. Each is opened through the main window's
// real open path; one box says why, nothing is opened, nothing is written, and
// the program goes on in its state without a project.
#include "model/project/CardList.h"
#include "model/project/ProjectLock.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "shell/MainForm.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectForm.h"
#include "tests/shell/ProjectTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>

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
         "used twice"},
        {"a bad kind", Tasks({TaskSection(0, "MAIN", 4)}), Extra::None, nullptr, "LINE.PRJ", "Kind 4"},
        {"a bad activation", Tasks({TaskSection(0, "MAIN", 0, 9)}), Extra::None, nullptr, "LINE.PRJ",
         "Activation 9"},
        {"two event tasks", Tasks({TaskSection(0, "EV1", 0, 2), TaskSection(1, "EV2", 0, 2)}), Extra::None, nullptr,
         "LINE.PRJ", "EV1 and [Task1] EV2 are both event tasks"},
        {"a truncated variable file", Tasks({}), Extra::TruncatedVar, "LINE.~VA", "LINE.VAR", "entry 1"},
        {"an over-long task file", Tasks({TaskSection(0, "MAIN")}), Extra::LongTask, "MAIN.~TS", "MAIN.TSK",
         "70000 bytes"},
        {"a damaged card file", Tasks({}), Extra::DamagedCards, "LINE.~CF", "LINE.CFG", "100 bytes"},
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
    EXPECT_TRUE(text.contains(QStringLiteral("process %1").arg(first.processId()))) << text.toStdString();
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
    EXPECT_TRUE(messages->shown()[0].text.startsWith(Text(3013)));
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
