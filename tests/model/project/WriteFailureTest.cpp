// The boxes of a failed save, for each list: a file that cannot be made (it
// is written beside and renamed) or whose bytes cannot all be written (here:
// beyond the process's file size limit) is a failed write, named with the
// list's write-error text, the file and the reason, under the caption of a
// failed write. Either way the file on disk stays as it was.
#include "model/project/CardList.h"
#include "model/project/ProjectFileEdit.h"
#include "model/services/SystemReason.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "tests/model/project/ListFixtures.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Files written while it lives cannot grow beyond `bytes`: a write past the
// limit fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

class WriteFailureTest : public ListTest {
protected:
    RecordingMessages messages;
};

TEST_F(WriteFailureTest, EachListNamesWhatFailedWithItsOwnTexts)
{
    struct Case {
        const char* file;                       // in the project folder
        std::function<bool(const QString&)> save;   // loads, changes, saves
        const char* writeText;
        rlim_t limit;                           // below the new file's size
    };
    TTaskList tasks;
    TVarList vars;
    TConstList consts;
    TCardList cards;
    const QByteArray text(2000, 'x');
    const Case cases[] = {
        {"MAIN.TSK",
         [&](const QString& prj) {
             writeFile(projectFile(), "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\n");
             tasks.ReadFromFile(prj, nullptr, nullptr);
             tasks.At(0)->Text = text;
             tasks.At(0)->Modified = tasks.Modify = true;
             return tasks.WriteToFile(prj, nullptr);
         },
         "Write error", 1000},
        {"LINE.VAR",
         [&](const QString& prj) {
             vars.ReadFromFile(prj, nullptr);
             vars.Modified = true;
             return vars.WriteToFile(prj, nullptr);
         },
         "Variables not written", 100},
        {"LINE.CST",
         [&](const QString& prj) {
             consts.ReadFromFile(prj, nullptr);
             consts.Modified = true;
             return consts.WriteToFile(prj, nullptr);
         },
         "Constants not written", 100},
        {"LINE.CFG",
         [&](const QString& prj) {
             cards.Modified = true;
             return cards.WriteToFile(prj);
         },
         "Cards not written", 100},
    };
    const QByteArray varFile = varEntry({"V", 1, 1, 0, 0, 0, 1, {}, 0, QByteArray(1, '\0')});
    const QByteArray constFile = constEntry({"C", 1, 1, 1, {}, 0, QByteArray(1, '\0')});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = inFolder(c.file);
        // Created: a folder stands in the file's place.
        QDir(folder()).removeRecursively();
        QDir().mkpath(file);
        messages.clear();
        EXPECT_FALSE(c.save(projectFile()));
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_TRUE(messages.shown().back().text.startsWith(QLatin1String(c.writeText)))
            << messages.shown().back().text.toStdString();
        EXPECT_TRUE(messages.shown().back().text.contains(c.file));
        EXPECT_EQ(messages.shown().back().caption, "Write");

        // Written: the bytes do not all fit.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        writeFile(inFolder("LINE.VAR"), varFile);
        writeFile(inFolder("LINE.CST"), constFile);
        const QByteArray before = QFile::exists(file) ? readFile(file) : QByteArray();
        messages.clear();
        {
            FileSizeLimit limit(c.limit);
            EXPECT_FALSE(c.save(projectFile()));
        }
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_TRUE(messages.shown().back().text.startsWith(QLatin1String(c.writeText)))
            << messages.shown().back().text.toStdString();
        EXPECT_TRUE(messages.shown().back().text.contains(c.file));
        EXPECT_EQ(messages.shown().back().caption, "Write");
        EXPECT_EQ(QFile::exists(file) ? readFile(file) : QByteArray(), before) << "the file stays as it was";
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral(".%1.*").arg(c.file)}, QDir::Hidden | QDir::Files), QStringList())
            << "no temporary file is left";
    }
}

// The task part of the project file is written as one: a copy beside it with
// every changed key, renamed into place. A copy that cannot be written leaves
// the file as it was; one that can keeps the file's permissions.
TEST_F(WriteFailureTest, TheProjectFileIsReplacedWholeOrNotAtAll)
{
    QByteArray prj = "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\nInfo=old\r\n";
    prj += "; " + QByteArray(3000, '-') + "\r\n";
    writeFile(projectFile(), prj);
    QFile::setPermissions(projectFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QFile::Permissions permissions = QFile::permissions(projectFile());
    TTaskList tasks;
    ASSERT_TRUE(tasks.ReadFromFile(projectFile(), nullptr, nullptr));
    tasks.At(0)->Info = "new";
    tasks.At(0)->Priority = TPriority::Haute;
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(tasks.WriteToFile(projectFile(), nullptr));
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    // The project file is named as what it is, not as a task text.
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Project file not written"));
    EXPECT_TRUE(messages.shown()[0].text.contains("LINE.PRJ"));
    EXPECT_EQ(messages.shown()[0].caption, "Write");
    EXPECT_EQ(readFile(projectFile()), prj);
    EXPECT_EQ(QDir(work()).entryList({".LINE.PRJ*"}, QDir::Hidden | QDir::Files), QStringList());

    ASSERT_TRUE(tasks.WriteToFile(projectFile(), nullptr));
    const IniFile ini(projectFile());
    EXPECT_EQ(ini.readString("Task0", "Info"), "new");
    EXPECT_EQ(ini.readString("Task0", "Priority"), "1");
    EXPECT_TRUE(readFile(projectFile()).contains("; " + QByteArray(3000, '-') + "\r\n"));
    EXPECT_EQ(QFile::permissions(projectFile()), permissions);
    EXPECT_EQ(QDir(work()).entryList({".LINE.PRJ*"}, QDir::Hidden | QDir::Files), QStringList());
}

// A project file that cannot be replaced is named with the system's reason of
// the failed rename itself: reading the box's text first must not put another
// reason in its place.
TEST_F(WriteFailureTest, AProjectFileThatCannotBeReplacedIsNamedWithTheReasonOfTheRename)
{
    const QByteArray prj = "[Config]\r\nNbTask=0\r\n";
    writeFile(projectFile(), prj);
    ASSERT_EQ(QProcess::execute("chattr", {"+i", projectFile()}), 0);
    auto unseal = qScopeGuard([this] { QProcess::execute("chattr", {"-i", projectFile()}); });
    TProjectFileEdit edit(projectFile());
    edit.write("Compile", "MustCompile", "1");
    QString error;
    EXPECT_FALSE(edit.commit(&error));
    EXPECT_TRUE(error.contains(projectFile())) << error.toStdString();
    EXPECT_TRUE(error.endsWith(SystemReason(EPERM))) << error.toStdString();
    QProcess::execute("chattr", {"-i", projectFile()});
    EXPECT_EQ(readFile(projectFile()), prj);
    EXPECT_EQ(QDir(work()).entryList({".LINE.PRJ*"}, QDir::Hidden | QDir::Files), QStringList());
}

} // namespace
