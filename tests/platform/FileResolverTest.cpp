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
