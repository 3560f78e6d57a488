#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include "tests/support/TestSupport.h"
#include <QDir>

class FileResolverTest : public QuilderTest {};

TEST_F(FileResolverTest, BackslashesBecomeSlashes)
{
    EXPECT_EQ(normalizeSeparators("Str\\KRDCFG.STR"), QString("Str/KRDCFG.STR"));
    EXPECT_EQ(normalizeSeparators("a/b"), QString("a/b"));
}

TEST_F(FileResolverTest, FindsExistingNamesWhateverTheirCase)
{
    writeFile(path("Projet.REP/Tache1.TSK"), "x");
    QDir().mkpath(path("Projet.REP/Sub"));
    struct Case {
        const char* asked;
        const char* found;
    } cases[] = {
        {"Projet.REP/Tache1.TSK", "Projet.REP/Tache1.TSK"},
        {"PROJET.rep/TACHE1.tsk", "Projet.REP/Tache1.TSK"},
        {"projet.rep\\tache1.tsk", "Projet.REP/Tache1.TSK"},
        {"PROJET.REP\\NEW.TSK", "Projet.REP/NEW.TSK"},       // a file to create keeps its case
        {"MISSING\\Sub\\A.TSK", "MISSING/Sub/A.TSK"},         // nothing found: kept as given
        {"projet.rep/sub/", "Projet.REP/Sub/"},
        {"projet.rep/./SUB", "Projet.REP/./Sub"},
        {"Projet.REP/Sub/../Tache1.TSK", "Projet.REP/Sub/../Tache1.TSK"},   // found as written
        {"projet.rep/Sub/../tache1.tsk", "Projet.REP/Sub/../Tache1.TSK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolvePath(work() + "/" + c.asked), work() + "/" + c.found) << c.asked;
}

TEST_F(FileResolverTest, ExactNameWinsOverOtherCase)
{
    writeFile(path("a.txt"), "lower");
    writeFile(path("A.TXT"), "upper");
    EXPECT_EQ(resolvePath(path("A.TXT")), path("A.TXT"));
    EXPECT_EQ(resolvePath(path("a.txt")), path("a.txt"));
}

TEST_F(FileResolverTest, FileExistsIsTrueForFilesOnly)
{
    writeFile(path("Dir/File.BIN"), "x");
    EXPECT_TRUE(fileExists(path("dir\\file.bin")));
    EXPECT_FALSE(fileExists(path("DIR")));
    EXPECT_FALSE(fileExists(path("dir/other.bin")));
}

TEST_F(FileResolverTest, RelativePathsResolveFromTheCurrentFolder)
{
    writeFile(path("Rel/Name.TXT"), "x");
    const QString saved = QDir::currentPath();
    QDir::setCurrent(work());
    EXPECT_EQ(resolvePath("rel\\name.txt"), QString("Rel/Name.TXT"));
    QDir::setCurrent(saved);
}

// Inside a listing scope the folder is listed once: names are found whatever
// their case as outside it, the files this program's writers create or remove
// are known at once, and a change made behind the writers' back shows once
// the scope has ended.
TEST_F(FileResolverTest, AListingScopeAnswersAsTheFolderStandsAndFollowsOurWrites)
{
    writeFile(path("Proj.REP/Task1.TSK"), "x");
    writeFile(path("Proj.REP/b.txt"), "lower");
    writeFile(path("Proj.REP/B.TXT"), "upper");
    QDir().mkpath(path("Proj.REP/Sub"));
    {
        FolderListingScope scope;
        struct Case {
            const char* asked;
            const char* found;
            bool file;
        } cases[] = {
            {"PROJ.rep/TASK1.tsk", "Proj.REP/Task1.TSK", true},
            {"proj.rep\\task1.tsk", "Proj.REP/Task1.TSK", true},
            {"Proj.REP/NEW.OBJ", "Proj.REP/NEW.OBJ", false},
            {"Proj.REP/b.txt", "Proj.REP/b.txt", true},    // the exact name first
            {"Proj.REP/b.TXT", "Proj.REP/B.TXT", true},    // else the first in code order
            {"Proj.REP/sub", "Proj.REP/Sub", false},       // a folder is no file
            {"proj.rep/Sub/../task1.tsk", "Proj.REP/Sub/../Task1.TSK", true},
            {"MISSING/A.TSK", "MISSING/A.TSK", false},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(resolvePath(work() + "/" + c.asked), work() + "/" + c.found) << c.asked;
            EXPECT_EQ(fileExists(work() + "/" + c.asked), c.file) << c.asked;
        }
        // Our own writer's new file and removal are seen at once...
        ASSERT_TRUE(writeFileAtomic(path("Proj.REP/New.OBJ"), "code"));
        EXPECT_EQ(resolvePath(path("PROJ.REP/NEW.OBJ")), path("Proj.REP/New.OBJ"));
        EXPECT_TRUE(fileExists(path("proj.rep/new.obj")));
        QFile::remove(path("Proj.REP/New.OBJ"));
        noteFileRemoved(path("Proj.REP/New.OBJ"));
        EXPECT_FALSE(fileExists(path("proj.rep/new.obj")));
        // ...another's only after the scope.
        writeFile(path("Proj.REP/Other.DAT"), "data");
        EXPECT_FALSE(fileExists(path("Proj.REP/OTHER.DAT")));
    }
    EXPECT_TRUE(fileExists(path("Proj.REP/OTHER.DAT")));
    EXPECT_EQ(resolvePath(path("Proj.REP/OTHER.DAT")), path("Proj.REP/Other.DAT"));
}
