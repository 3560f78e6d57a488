#include "platform/AtomicFile.h"
#include "platform/FileSizeLimit.h"
#include "tests/platform/OtherFileSystem.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class AtomicFileTest : public QuilderTest {
protected:
    // Every file of the work folder, hidden ones too (a left-over temporary file).
    QStringList entries() const
    {
        return QDir(work()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeContent)
{
    QString error;
    ASSERT_TRUE(writeFileAtomic(path("F.INI"), "first\r\n", &error)) << error.toStdString();
    ASSERT_TRUE(writeFileAtomic(path("F.INI"), "second", &error)) << error.toStdString();
    EXPECT_EQ(readFile(path("F.INI")), QByteArray("second"));
    EXPECT_EQ(entries(), QStringList{"F.INI"});
    QByteArray back;
    ASSERT_TRUE(readWholeFile(path("F.INI"), back));
    EXPECT_EQ(back, QByteArray("second"));
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheTarget)
{
    writeFile(path("F"), "x");
    QFile::setPermissions(path("F"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const QFile::Permissions before = QFile::permissions(path("F"));
    ASSERT_TRUE(writeFileAtomic(path("F"), "y"));
    EXPECT_EQ(QFile::permissions(path("F")), before);
    EXPECT_FALSE(QFile::permissions(path("F")) & QFile::ReadOther);
}

TEST_F(AtomicFileTest, TargetThatIsAFolderIsRefused)
{
    QDir().mkpath(path("Folder"));
    QString error;
    EXPECT_FALSE(writeFileAtomic(path("Folder"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path("Folder")).isDir());
    EXPECT_EQ(entries(), QStringList{"Folder"});
}

TEST_F(AtomicFileTest, FolderWhereNothingCanBeCreated)
{
    if (geteuid() == 0) {
        // Permissions do not stop root: a folder of /proc stands in.
        QString error;
        EXPECT_FALSE(writeFileAtomic("/proc/self/quilder-test", "x", &error));
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    writeFile(path("RO/F.INI"), "kept");
    QFile::setPermissions(path("RO"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(writeFileAtomic(path("RO/F.INI"), "new"));
    QFile::setPermissions(path("RO"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readFile(path("RO/F.INI")), QByteArray("kept"));
}

TEST_F(AtomicFileTest, MissingFolderFails)
{
    EXPECT_FALSE(writeFileAtomic(path("No/Such/F"), "x"));
    EXPECT_FALSE(QFileInfo::exists(path("No")));
}

// A program that has called FailWritesPastTheFileSizeLimit lives through a
// write past its file size limit, which fails and is named like any other
// failed write; without the call the system ends the program at that write.
TEST_F(AtomicFileTest, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProgram)
{
    writeFile(path("F.BIN"), "original");
    for (const bool called : {false, true}) {
        SCOPED_TRACE(called ? "called" : "not called");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            if (called)
                FailWritesPastTheFileSizeLimit();
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &small);
            QString error;
            const bool ok = writeFileAtomic(path("F.BIN"), QByteArray(64 * 1024, 'z'), &error);
            ::_exit(!ok && error.contains(path("F.BIN")) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (called) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        }
        EXPECT_EQ(readFile(path("F.BIN")), QByteArray("original"));
        for (const QString& name : entries())
            if (name != "F.BIN")
                QFile::remove(path(name));   // what a program ended mid-write leaves
    }
}

// A write that fails half-way (the file size limit) leaves the target as it
// was and no temporary file behind; this works for root too.
TEST_F(AtomicFileTest, FailedWriteKeepsTargetAndLeavesNoTemporary)
{
    writeFile(path("F.BIN"), "original");
    const QByteArray big(64 * 1024, 'z');
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool ok = writeFileAtomic(path("F.BIN"), big, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(path("F.BIN")), QByteArray("original"));
    EXPECT_EQ(entries(), QStringList{"F.BIN"});
}

TEST_F(AtomicFileTest, WriterThatIsNotCommittedLeavesNothing)
{
    {
        AtomicWriter w;
        ASSERT_TRUE(w.open(path("New.TSK")));
        ASSERT_TRUE(w.write("half", 4));
    }
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(AtomicFileTest, WriterSetsTheModificationTime)
{
    const QDateTime when = QDateTime::fromString("2001-02-03T04:05:06Z", Qt::ISODate);
    AtomicWriter w;
    ASSERT_TRUE(w.open(path("Dated")));
    ASSERT_TRUE(w.write("x", 1));
    w.setModificationTime(when);
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(QFileInfo(path("Dated")).lastModified().toUTC(), when);
}

TEST_F(AtomicFileTest, ReadingAMissingFileOrAFolderFails)
{
    QByteArray content;
    QString error;
    EXPECT_FALSE(readWholeFile(path("none"), content, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(readWholeFile(work(), content));
}

// Only a regular file is read: a pipe (which would block the open until a
// writer came) and a device (a link to /dev/zero would be read without end)
// are refused at once, saying why; a file of /proc (size 0) is read whole.
TEST_F(AtomicFileTest, OnlyARegularFileIsRead)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero")));
    for (const char* name : {"pipe", "zero"}) {
        QByteArray content;
        QString error;
        int errorNumber = 0;
        EXPECT_FALSE(readWholeFile(path(name), content, &error, &errorNumber)) << name;
        EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
        EXPECT_EQ(errorNumber, kNotRegularFile) << "a number the model turns into the program's language";
    }
    QByteArray info;
    ASSERT_TRUE(readWholeFile("/proc/self/status", info));
    EXPECT_TRUE(info.contains("\nPid:")) << info.left(200).toStdString();
}

namespace {
ino_t inodeOf(const QString& path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

// The second name keeps the bytes the file had when it was linked: a rewrite
// puts the new content in a new file.
TEST_F(AtomicFileTest, LinkKeepsTheOldBytesThroughARewrite)
{
    writeFile(path("F.VAR"), "old content");
    writeFile(path("F.~VA"), "an older backup");
    QString error;
    ASSERT_TRUE(linkFileAtomic(path("F.VAR"), path("F.~VA"), &error)) << error.toStdString();
    EXPECT_EQ(inodeOf(path("F.~VA")), inodeOf(path("F.VAR")));
    ASSERT_TRUE(writeFileAtomic(path("F.VAR"), "new content"));
    EXPECT_EQ(readFile(path("F.VAR")), QByteArray("new content"));
    EXPECT_EQ(readFile(path("F.~VA")), QByteArray("old content"));
    EXPECT_NE(inodeOf(path("F.~VA")), inodeOf(path("F.VAR")));
    EXPECT_EQ(entries(), (QStringList{"F.VAR", "F.~VA"}));
}

TEST_F(AtomicFileTest, LinkingTwiceToTheSameNameLeavesNothingBehind)
{
    writeFile(path("F"), "x");
    ASSERT_TRUE(linkFileAtomic(path("F"), path("B")));
    ASSERT_TRUE(linkFileAtomic(path("F"), path("B")));   // already the same file
    EXPECT_EQ(readFile(path("B")), QByteArray("x"));
    EXPECT_EQ(entries(), (QStringList{"B", "F"}));
}

TEST_F(AtomicFileTest, LinkThatCannotBeMadeLeavesTheTarget)
{
    writeFile(path("F"), "x");
    QDir().mkpath(path("Folder"));
    QString error;
    EXPECT_FALSE(linkFileAtomic(path("Missing"), path("B"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(linkFileAtomic(path("F"), path("No/Such/B"), &error));
    EXPECT_FALSE(linkFileAtomic(path("F"), path("Folder"), &error));
    EXPECT_TRUE(QFileInfo(path("Folder")).isDir());
    EXPECT_EQ(entries(), (QStringList{"F", "Folder"}));

    const auto other = folderOnAnotherFileSystem(work());
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const QString target = other->path() + "/B";
    writeFile(target, "kept");
    error.clear();
    EXPECT_FALSE(linkFileAtomic(path("F"), target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(target), QByteArray("kept"));
    EXPECT_EQ(QDir(other->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"B"});
}
