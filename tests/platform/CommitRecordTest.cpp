// The record of a commit in flight, finished by whoever finds it: the renames
// not yet made are made, the removals done, and nothing else is touched; a
// record held by a running writer, or one that is not a record or names
// files outside the project, is left alone.
#include "platform/CommitRecord.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every file of the work folder and of its sub-folder REP, hidden ones too,
// by path relative to the work folder.
std::map<QString, QByteArray> filesUnder(const QString& root)
{
    std::map<QString, QByteArray> files;
    for (const QString& folder : {root, root + "/REP"})
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            files[QDir(root).relativeFilePath(folder + "/" + name)] = readFile(folder + "/" + name);
    return files;
}

}   // namespace

class CommitRecordTest : public QuilderTest {
protected:
    QString rep(const QString& name) const { return path("REP/" + name); }
    QString record() const { return rep(".P.commit"); }
};

// A commit stopped part way: A.OUT renamed already, B.OUT and the project file
// still staged, C.OUT to go (D.OUT, also to go, gone already).
TEST_F(CommitRecordTest, AStoppedCommitIsFinished)
{
    writeFile(rep("A.OUT"), "new a");
    writeFile(rep(".A.OUT.previous"), "old a");
    writeFile(rep("B.OUT"), "old b");
    writeFile(rep(".B.OUT.previous"), "old b");
    writeFile(rep(".B.OUT.staged"), "new b");
    writeFile(path("P.PRJ"), "old project");
    writeFile(path(".P.PRJ.staged"), "new project");
    writeFile(rep("C.OUT"), "old c");
    writeFile(rep("KEEP.TSK"), "task");
    writeFile(record(), "Quilder commit record 1\nR A.OUT\nR B.OUT\nR ../P.PRJ\nD C.OUT\nD D.OUT\nend\n");

    EXPECT_TRUE(FinishCommit(record()));
    const std::map<QString, QByteArray> expected = {
        {"P.PRJ", "new project"}, {"REP/A.OUT", "new a"}, {"REP/B.OUT", "new b"}, {"REP/KEEP.TSK", "task"}};
    EXPECT_EQ(filesUnder(work()), expected);
    EXPECT_TRUE(FinishCommit(record()));   // nothing left to finish
}

// Names are percent-encoded: a name with a blank, a percent sign or a byte
// beyond ASCII is written and found again.
TEST_F(CommitRecordTest, AWrittenRecordNamesEveryTargetAndIsFoundAgain)
{
    const QString odd = QString::fromUtf8("A %\xC3\xA9.OUT");
    writeFile(rep("." + odd + ".staged"), "new odd");
    writeFile(path(".P.PRJ.staged"), "new project");
    writeFile(rep("GONE.OUT"), "old");
    const std::vector<TCommitTarget> targets = {{rep(odd)}, {path("P.PRJ")}, {rep("GONE.OUT"), true}};
    {
        TCommitRecord held;
        ASSERT_TRUE(held.Write(record(), targets));
        ASSERT_TRUE(held.Place());
        // Held by its writer: another program leaves it alone.
        EXPECT_TRUE(FinishCommit(record()));
        EXPECT_TRUE(QFile::exists(record()));
        EXPECT_TRUE(QFile::exists(rep("GONE.OUT")));
    }
    EXPECT_FALSE(QFile::exists(record()));   // its writer removed it
    // A writer killed once its record was placed.
    const pid_t writer = ::fork();
    if (writer == 0) {
        TCommitRecord placed;
        ::_exit(placed.Write(record(), targets) && placed.Place() ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(FinishCommit(record()));
    const std::map<QString, QByteArray> expected = {{"P.PRJ", "new project"}, {"REP/" + odd, "new odd"}};
    EXPECT_EQ(filesUnder(work()), expected);
}

// What is not a whole record, or names a file it may not, is left alone and
// nothing is renamed or removed for it; a target outside the record's folder
// and the one above it cannot be written into a record.
TEST_F(CommitRecordTest, ARecordThatIsNotOneOrNamesOtherFilesIsLeftAlone)
{
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"not a record", "hello\n"},
        {"cut short", "Quilder commit record 1\nR A.OUT\n"},
        {"another version", "Quilder commit record 2\nR A.OUT\nend\n"},
        {"an unknown line", "Quilder commit record 1\nR A.OUT\nX A.OUT\nend\n"},
        {"a folder below", "Quilder commit record 1\nR A.OUT\nR SUB/A.OUT\nend\n"},
        {"two folders up", "Quilder commit record 1\nR A.OUT\nR ../../A.OUT\nend\n"},
        {"a removal above", "Quilder commit record 1\nR A.OUT\nD ../P.PRJ\nend\n"},
        {"an encoded slash", "Quilder commit record 1\nR A.OUT\nR ..%2F..%2FA.OUT\nend\n"},
        {"the folder itself", "Quilder commit record 1\nR A.OUT\nD ..\nend\n"},
        {"an empty name", "Quilder commit record 1\nR A.OUT\nD \nend\n"},
    };
    for (const auto& c : cases) {
        QDir(work()).removeRecursively();
        writeFile(rep("A.OUT"), "old a");
        writeFile(rep(".A.OUT.staged"), "new a");
        writeFile(path("P.PRJ"), "project");
        writeFile(record(), c.text);
        const auto before = filesUnder(work());
        EXPECT_FALSE(FinishCommit(record())) << c.what;
        EXPECT_EQ(filesUnder(work()), before) << c.what;
    }
    // Nor is a folder under the record's name.
    QDir(work()).removeRecursively();
    writeFile(rep(".A.OUT.staged"), "new a");
    ASSERT_TRUE(QDir().mkpath(record()));
    EXPECT_FALSE(FinishCommit(record()));
    EXPECT_TRUE(QFile::exists(rep(".A.OUT.staged")));
    TCommitRecord record;
    EXPECT_FALSE(record.Write(this->record(), {{rep("A.OUT")}, {path("../FAR.OUT")}}));
    EXPECT_FALSE(record.Write(this->record(), {{rep("A.OUT")}, {path("P.PRJ"), true}}));
    EXPECT_EQ(record.Descriptor(), -1);
}
