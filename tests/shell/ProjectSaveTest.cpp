// Save, Save As and Copy: the keys written into the project file (every
// other line kept byte for byte), the lists written, the project folder's
// files carried over under the new name, and the copy of a saved project.
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "platform/IniFile.h"
#include "shell/MainForm.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectDialogs.h"
#include "shell/ProjectForm.h"
#include "tests/shell/ProjectTestSupport.h"
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>

namespace {

// Every file below a folder, relative, sorted.
QStringList Tree(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// `diff -r` of two folders: empty when they hold the same files, byte for byte.
QString DiffTrees(const QString& a, const QString& b)
{
    QProcess diff;
    diff.start("diff", {"-r", a, b});
    diff.waitForFinished();
    return QString::fromLocal8Bit(diff.readAllStandardOutput() + diff.readAllStandardError()) +
           (diff.exitCode() == 0 ? "" : QStringLiteral("(diff exit %1)").arg(diff.exitCode()));
}

const QByteArray kOldProject =
    "; a project written by hand\r\n"
    "[Vesk]\r\n"
    "Modele=0\r\n"
    "[Config]\r\n"
    "NbTask=0\r\n"
    "\r\n"
    "[Other]\r\n"
    "Key = kept  as it is\r\n"
    "[Compile]\r\n"
    "Debug=0\r\n"
    "Custom=1\r\n"
    "MustCompile=0\r\n"
    "[Card0]\r\n"
    "Left=10\r\n";

} // namespace

// The seven keys replace their own lines or are added to their sections; every
// other line stays as it was, and only the changed list is written.
TEST_F(ProjectTest, SaveWritesTheSevenKeysAndOnlyTheChangedLists)
{
    const QString file = path("GOLD.PRJ");
    writeFile(file, kOldProject);
    WriteCardFile(file);
    const QByteArray cards = readFile(path("GOLD.REP/GOLD.CFG"));
    OpenProject(file);
    THostContext& host = form->HostContext();
    host.CompilerOptions.Vesk = TVesk::Vesk640;
    host.CommPC = 2;
    host.CompilerOptions.Debug = TDebug::CodeDeTrace;
    host.CompilerOptions.Parenthese = true;
    host.MustCompile = true;
    host.CompilerOptions.TempsMaxTache = 16500;
    host.CompilerOptions.TempsMaxModeNormal = 99000;
    auto* c = new TConst;
    c->Name = "MAXI";
    c->Len = 2;
    c->Size = 2;
    c->Data = QByteArray(3, '\0');
    host.ConstList->TTypedLinkList<TConst>::Add(c);
    host.ConstList->Modified = true;
    Command("MainMenuItemSave")->trigger();
    const QByteArray golden =
        "; a project written by hand\r\n"
        "[Vesk]\r\n"
        "Modele=2\r\n"
        "[Config]\r\n"
        "NbTask=0\r\n"
        "\r\n"
        "[Other]\r\n"
        "Key = kept  as it is\r\n"
        "[Compile]\r\n"
        "Debug=1\r\n"
        "Custom=1\r\n"
        "MustCompile=1\r\n"
        "Parenthese=1\r\n"
        "[Card0]\r\n"
        "Left=10\r\n"
        "[PC]\r\n"
        "Port=2\r\n"
        "[Multitasking]\r\n"
        "MaxTime=16500\r\n"
        "NormalPriority=99000\r\n";
    EXPECT_EQ(readFile(file), golden) << firstDifference(golden, readFile(file)) << readFile(file).toStdString();
    EXPECT_TRUE(QFileInfo::exists(path("GOLD.REP/GOLD.CST")));
    EXPECT_FALSE(QFileInfo::exists(path("GOLD.REP/GOLD.VAR")));
    EXPECT_EQ(readFile(path("GOLD.REP/GOLD.CFG")), cards);
    EXPECT_FALSE(QFileInfo::exists(path("GOLD.REP/GOLD.~CF")));
    EXPECT_FALSE(host.ConstList->Modified);
    EXPECT_TRUE(messages->shown().empty()) << Shown();
}

TEST_F(ProjectTest, SaveWritesAnEmptiedTaskList)
{
    const QString file = path("EMPTIED.PRJ");
    writeFile(file, "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\nPriority=0\r\nKind=0\r\nActivation=0\r\nInfo=\r\n");
    OpenProject(file);
    THostContext& host = form->HostContext();
    ASSERT_EQ(host.TaskList->Count(), 1);
    host.TaskList->First();
    host.TaskList->Remove();
    Form()->ListBoxTask()->clear();
    host.TaskList->Modify = true;
    Command("MainMenuItemSave")->trigger();
    EXPECT_EQ(IniFile(file).readInteger("Config", "NbTask", -1), 0);
}

// The old folder: task texts and ladder files, maps, page files, the
// workspace, backups of the project's and of the tasks' files, the image.
class SaveAsTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        for (const char* name : {"MAIN.TSK", "Loop.tsk", "MAIN.LAD", "MAIN.MAP", "OLD.MAP", "OLD.B00", "old.b01",
                                 "OLD.WSH", "MAIN.~TS", "LOOP.~TS", "OLD.~CF", "old.~va", "OLD.BIN", "OLD.LOG",
                                 "OLD.UTI", "NOTES.TXT"})
            writeFile(path(QStringLiteral("OLD.REP/%1").arg(name)), QByteArray("bytes of ") + name);
        writeFile(path("OLD.PRJ"), "[Config]\r\nNbTask=0\r\n[Compile]\r\nMustCompile=0\r\n");
        WriteCardFile(path("OLD.PRJ"));
        OpenProject(path("OLD.PRJ"));
    }
};

TEST_F(SaveAsTest, CarriesTheFolderOverUnderTheNewName)
{
    AnswerSave(path("NEW.PRJ"));
    Command("MainMenuItemSaveAs")->trigger();
    // Task backups keep their own names; only files named after the project
    // take the new name.
    // The dialer's transcript goes with them: a call's lines go on in it.
    // So does the compile's readable entry table, with the image and maps.
    const QStringList golden = {"LOOP.~TS", "Loop.tsk", "MAIN.LAD", "MAIN.MAP", "MAIN.TSK", "MAIN.~TS",
                                "NEW.B00",  "NEW.BIN",  "NEW.CFG",  "NEW.CST",  "NEW.LOG",  "NEW.MAP",
                                "NEW.UTI",  "NEW.VAR",  "NEW.WSH",  "NEW.b01",  "NEW.~CF",  "NEW.~va"};
    EXPECT_EQ(Tree(path("NEW.REP")), golden);
    // The golden tree: the old files under their new names, and the lists as
    // an unchanged project writes them; diff -r finds no difference.
    const struct { const char* from; const char* to; } copies[] = {
        {"MAIN.TSK", "MAIN.TSK"}, {"Loop.tsk", "Loop.tsk"}, {"MAIN.LAD", "MAIN.LAD"}, {"MAIN.MAP", "MAIN.MAP"},
        {"MAIN.~TS", "MAIN.~TS"}, {"LOOP.~TS", "LOOP.~TS"}, {"OLD.MAP", "NEW.MAP"},   {"OLD.BIN", "NEW.BIN"},
        {"OLD.B00", "NEW.B00"},   {"old.b01", "NEW.b01"},   {"OLD.WSH", "NEW.WSH"},   {"OLD.~CF", "NEW.~CF"},
        {"old.~va", "NEW.~va"},   {"OLD.LOG", "NEW.LOG"},   {"OLD.UTI", "NEW.UTI"}};
    const QString expected = path("GOLDEN/NEW.PRJ");
    WriteCardFile(expected);
    ASSERT_TRUE(TConstList().WriteToFile(expected, nullptr));
    ASSERT_TRUE(TVarList().WriteToFile(expected, nullptr));
    for (const auto& c : copies)
        QFile::copy(path(QStringLiteral("OLD.REP/%1").arg(c.from)), path(QStringLiteral("GOLDEN/NEW.REP/%1").arg(c.to)));
    EXPECT_EQ(DiffTrees(path("GOLDEN/NEW.REP"), path("NEW.REP")), "");
    const THostContext& host = form->HostContext();
    EXPECT_EQ(host.ProjectFile, path("NEW.PRJ"));
    EXPECT_EQ(form->windowTitle(), "Ostrelle Programming Language - NEW.PRJ");
    EXPECT_EQ(Form()->windowTitle(), "NEW.PRJ");
    const IniFile ini(path("NEW.PRJ"));
    EXPECT_EQ(ini.readInteger("Multitasking", "MaxTime", -1), 66000);
    EXPECT_EQ(ini.readInteger("Vesk", "Modele", -1), 1);
    // Not changed since the last compile: the copied value stays.
    EXPECT_FALSE(ini.readBool("Compile", "MustCompile", true));
    // The old project is untouched.
    EXPECT_EQ(readFile(path("OLD.PRJ")), QByteArray("[Config]\r\nNbTask=0\r\n[Compile]\r\nMustCompile=0\r\n"));
}

// A project changed since its last compile must not reopen compiled.
TEST_F(SaveAsTest, WritesMustCompileWhenItIsSet)
{
    form->HostContext().MustCompile = true;
    AnswerSave(path("NEW.PRJ"));
    Command("MainMenuItemSaveAs")->trigger();
    EXPECT_TRUE(IniFile(path("NEW.PRJ")).readBool("Compile", "MustCompile", false));
}

TEST_F(SaveAsTest, RefusesNamesOfThirteenCharactersAndTheProjectsOwnName)
{
    const struct { const char* name; int text; } cases[] = {
        {"ABCDEFGHI.PRJ", 268}, {"OLD.PRJ", 363}, {"old.prj", 363}, {"Old.Prj", 363}, {"ABCDEFGH.PRJ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        AnswerSave(path(QLatin1String(c.name)));
        const QByteArray before = readFile(path("OLD.REP/MAIN.TSK"));
        Commands().SaveAs();
        if (c.text == 0) {
            EXPECT_TRUE(messages->shown().empty()) << Shown();
            EXPECT_EQ(form->HostContext().ProjectFile, path("ABCDEFGH.PRJ"));
            EXPECT_TRUE(QFileInfo::exists(path("ABCDEFGH.REP/MAIN.TSK")));
            continue;
        }
        ASSERT_EQ(messages->shown().size(), 1u);
        EXPECT_EQ(messages->shown()[0].text, Text(c.text));
        EXPECT_EQ(messages->shown()[0].caption, Text(269));
        EXPECT_EQ(form->HostContext().ProjectFile, path("OLD.PRJ"));
        EXPECT_EQ(readFile(path("OLD.REP/MAIN.TSK")), before);
        EXPECT_EQ(readFile(path("OLD.PRJ")), QByteArray("[Config]\r\nNbTask=0\r\n[Compile]\r\nMustCompile=0\r\n"));
        // No second folder in other letters beside the project's own.
        EXPECT_EQ(QDir(work()).entryList({"*.REP"}, QDir::Dirs), QStringList({"OLD.REP"}));
    }
}

TEST_F(ProjectTest, SaveAsOfANewProjectWritesEverythingWithoutMustCompile)
{
    NewProject(true);
    AnswerSave(path("FRESH.prj"));
    Command("MainMenuItemSave")->trigger();
    EXPECT_EQ(SaveDialogs(), 1);
    const QString file = path("FRESH.PRJ");
    EXPECT_EQ(form->HostContext().ProjectFile, file);
    const IniFile ini(file);
    EXPECT_EQ(ini.readInteger("Vesk", "Modele", -1), 2);
    EXPECT_EQ(ini.readInteger("Compile", "Debug", -1), 2);
    EXPECT_FALSE(ini.keyExists("Compile", "MustCompile"));
    EXPECT_EQ(Tree(path("FRESH.REP")), QStringList({"FRESH.CFG", "FRESH.CST", "FRESH.VAR"}));
    EXPECT_EQ(QFileInfo(path("FRESH.REP/FRESH.CFG")).size(), kCardFileSize);
}

// Copy duplicates the project as it is on disk.
TEST_F(SaveAsTest, CopyGivesTheSavedProjectInAnotherFolder)
{
    const struct { const char* folder; bool existsBefore; } cases[] = {{"COPIES", false}, {"THERE", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = path(QLatin1String(c.folder));
        if (c.existsBefore)
            QDir().mkpath(folder);
        dialogs->then([folder](QDialog& d) {
            d.findChild<QLineEdit*>("PathEdit")->setText(folder);
            Press(d, "OKBtn");
        });
        Command("MainMenuItemCopy")->trigger();
        EXPECT_EQ(DiffTrees(path("OLD.REP"), folder + "/OLD.REP"), "");
        EXPECT_EQ(readFile(folder + "/OLD.PRJ"), readFile(path("OLD.PRJ")));
        EXPECT_EQ(form->HostContext().ProjectFile, path("OLD.PRJ"));
    }
}

TEST_F(SaveAsTest, CopyIntoTheProjectsOwnFolderDoesNothing)
{
    const QByteArray before = readFile(path("OLD.PRJ"));
    const QStringList tree = Tree(path("OLD.REP"));
    dialogs->then([this](QDialog& d) {
        d.findChild<QLineEdit*>("PathEdit")->setText(work());
        Press(d, "OKBtn");
    });
    Command("MainMenuItemCopy")->trigger();
    EXPECT_EQ(readFile(path("OLD.PRJ")), before);
    EXPECT_EQ(Tree(path("OLD.REP")), tree);
    EXPECT_TRUE(messages->shown().empty()) << Shown();
}

// The dialog makes nothing: the copy makes the folder once the destination
// has passed its checks.
TEST_F(ProjectTest, TheCopyDialogTakesAFolderThatExistsOrCanBeMadeAndMakesNothing)
{
    writeFile(path("AFILE"), "x");
    QDir().mkpath(path("EXISTING"));
    const struct { QString text; bool accepted; } cases[] = {
        {path("MADE"), true}, {path("EXISTING"), true}, {"", false}, {path("AFILE"), false},
        {path("NO/SUCH/PARENT"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TCopyDialog dialog(nullptr);
        dialog.show();
        dialog.PathEdit()->setText(c.text);
        const int before = beeps->count();
        dialog.OKBtnClick();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(beeps->count() - before, c.accepted ? 0 : 1);
    }
    EXPECT_FALSE(QFileInfo::exists(path("MADE")));
    EXPECT_FALSE(QFileInfo::exists(path("NO")));
}

TEST(ProjectPatterns, MatchInAnyCaseWithOneCharacterForEachQuestionMark)
{
    const struct { const char* name; const char* pattern; bool match; } cases[] = {
        {"MAIN.TSK", "*.tsk", true}, {"main.Tsk", "*.TSK", true}, {"MAIN.LAD", "*.la?", true},
        {"MAIN.LA", "*.la?", false}, {"OLD.B07", "*.B0?", true}, {"OLD.B10", "*.B0?", false},
        {"MAIN.~TS", "*.~??", true}, {"MAIN.~T", "*.~??", false}, {"A.MAP", "*.map", true},
        {"A.MAP.BAK", "*.map", false}, {"X+Y.TSK", "*.tsk", true}};
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

// A task gets its text file when it is added, so that the project compiles
// before the task is opened; a task the user then discards (the project closed
// without saving, or the task deleted before a save) leaves no file behind,
// and so none that Save As or Copy would carry into another project. Saved
// under another name, the project leaves no file of it in the folder it came
// from, where a later task of that name would take it over; a copy of the
// saved project has none either.
TEST_F(ProjectTest, ADiscardedTaskLeavesNoFile)
{
    enum class Then { CloseWithoutSaving, DeleteAndSave, SaveAsElsewhere, CopyBeforeSaving };
    for (const Then then : {Then::CloseWithoutSaving, Then::DeleteAndSave, Then::SaveAsElsewhere,
                            Then::CopyBeforeSaving}) {
        SCOPED_TRACE(int(then));
        const QString file = path("KEEP.PRJ");
        writeFile(file, "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\nPriority=0\r\nKind=0\r\nActivation=0\r\n");
        writeFile(path("KEEP.REP/MAIN.TSK"), "PROG\r\nEND PROG\r\n");
        WriteCardFile(file);
        OpenProject(file);
        ASSERT_TRUE(Form());
        Form()->ShowPage(3);
        dialogs->then([](QDialog& d) {
            d.findChild<QLineEdit*>("NameEdit")->setText("DRAFT");
            Press(d, "OkButton");
        });
        Command("MainMenuItemAdd")->trigger();
        ASSERT_TRUE(QFileInfo::exists(path("KEEP.REP/DRAFT.TSK"))) << Shown();
        if (then == Then::CloseWithoutSaving) {
            messages->answer(MessageResult::No);
            Command("MainMenuItemClose")->trigger();
            ASSERT_FALSE(Form());
        } else if (then == Then::SaveAsElsewhere) {
            AnswerSave(path("MOVED.PRJ"));
            ASSERT_TRUE(Commands().SaveAs()) << Shown();
            EXPECT_TRUE(QFileInfo::exists(path("MOVED.REP/DRAFT.TSK")));
            Command("MainMenuItemClose")->trigger();
            ASSERT_FALSE(Form());
            EXPECT_EQ(Tree(path("KEEP.REP")), QStringList({"KEEP.CFG", "MAIN.TSK"}));
            // A new task of that name in the old project is a new task.
            OpenProject(file);
            Form()->ShowPage(3);
            messages->clear();
            dialogs->then([](QDialog& d) {
                d.findChild<QLineEdit*>("NameEdit")->setText("DRAFT");
                Press(d, "OkButton");
            });
            Command("MainMenuItemAdd")->trigger();
            EXPECT_TRUE(messages->shown().empty()) << Shown();
            THostContext& host = form->HostContext();
            ASSERT_TRUE(host.TaskList->Find("DRAFT"));
            EXPECT_EQ(host.TaskList->GetTask()->Text, TTask::kEmptyText);
            messages->answer(MessageResult::No);
            Command("MainMenuItemClose")->trigger();
            ASSERT_FALSE(Form());
        } else if (then == Then::CopyBeforeSaving) {
            dialogs->then([this](QDialog& d) {
                d.findChild<QLineEdit*>("PathEdit")->setText(path("COPIES"));
                Press(d, "OKBtn");
            });
            Command("MainMenuItemCopy")->trigger();
            EXPECT_EQ(Tree(path("COPIES/KEEP.REP")), QStringList({"KEEP.CFG", "MAIN.TSK"})) << Shown();
            messages->answer(MessageResult::No);
            Command("MainMenuItemClose")->trigger();
            ASSERT_FALSE(Form());
        } else {
            QListWidget* rows = Form()->ListBoxTask();
            rows->setCurrentRow(rows->count() - 1);
            messages->clear();
            messages->answer(MessageResult::Ok);
            Command("MainMenuItemDelete")->trigger();
            ASSERT_EQ(form->HostContext().TaskList->Count(), 1) << Shown();
            // The question names the task after a blank, under the tasks' caption.
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            EXPECT_EQ(messages->shown()[0].text, Text(120).trimmed() + " DRAFT");
            EXPECT_EQ(messages->shown()[0].caption, Text(117));
            Command("MainMenuItemSave")->trigger();
            messages->answer(MessageResult::No);
            Command("MainMenuItemClose")->trigger();
            ASSERT_FALSE(Form());
        }
        EXPECT_EQ(Tree(path("KEEP.REP")), QStringList({"KEEP.CFG", "MAIN.TSK"}));
        QDir(path("KEEP.REP")).removeRecursively();
    }
}

// A Close answered No ends the changes with the project: the project opened
// again, and another project opened next, are as saved, and their Close asks
// nothing.
TEST_F(ProjectTest, AChangeClosedWithoutSavingIsNotAskedAboutAgain)
{
    const QString file = path("KEEP.PRJ");
    writeFile(file, "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\nPriority=0\r\nKind=0\r\nActivation=0\r\n");
    writeFile(path("KEEP.REP/MAIN.TSK"), "PROG\r\nEND PROG\r\n");
    WriteCardFile(file);
    const QString other = path("OTHER.PRJ");
    writeFile(other, "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\nPriority=0\r\nKind=0\r\nActivation=0\r\n");
    writeFile(path("OTHER.REP/MAIN.TSK"), "PROG\r\nEND PROG\r\n");
    WriteCardFile(other);
    OpenProject(file);
    ASSERT_TRUE(Form());
    Form()->ShowPage(3);
    dialogs->then([](QDialog& d) {
        d.findChild<QLineEdit*>("NameEdit")->setText("T4");
        Press(d, "OkButton");
    });
    Command("MainMenuItemAdd")->trigger();
    ASSERT_EQ(form->HostContext().TaskList->Count(), 2) << Shown();
    messages->clear();
    messages->answer(MessageResult::No);
    Command("MainMenuItemClose")->trigger();
    ASSERT_FALSE(Form());
    ASSERT_EQ(messages->shown().size(), 1u) << Shown();
    for (const QString& again : {file, other}) {
        SCOPED_TRACE(again.toStdString());
        OpenProject(again);
        ASSERT_TRUE(Form());
        EXPECT_EQ(form->HostContext().TaskList->Count(), 1);
        messages->clear();
        messages->answer(MessageResult::Cancel);
        Command("MainMenuItemClose")->trigger();
        EXPECT_TRUE(messages->shown().empty()) << Shown();
        EXPECT_FALSE(Form()) << "nothing changed: the project closes";
    }
}

// A project file that cannot be written is named with the system's reason,
// in the program's language, as the list files' boxes do.
TEST_F(ProjectTest, AProjectFileThatCannotBeWrittenIsNamedWithTheReason)
{
    const QString file = path("SEALED/P.PRJ");
    writeFile(file, "[Config]\r\nNbTask=0\r\n");
    WriteCardFile(file);
    OpenProject(file);
    ASSERT_TRUE(Form());
    const QByteArray before = readFile(file);
    ASSERT_EQ(QProcess::execute("chattr", {"+i", path("SEALED")}), 0);
    messages->clear();
    Command("MainMenuItemSave")->trigger();
    QProcess::execute("chattr", {"-i", path("SEALED")});
    ASSERT_EQ(messages->shown().size(), 1u) << Shown();
    const QString text = messages->shown()[0].text;
    EXPECT_TRUE(text.startsWith(Text(441))) << text.toStdString();
    EXPECT_TRUE(text.contains(file)) << text.toStdString();
    EXPECT_TRUE(text.contains(Text(3420))) << text.toStdString();
    EXPECT_EQ(readFile(file), before);
}

// A save that meets a file it cannot write stops there with one box: the file,
// that it could not be written, and the system's reason, under the caption of
// a failed write; the files it did not reach are left as they were. A project
// opened from a folder that cannot be written says so at once.
TEST_F(ProjectTest, ASaveIntoAFolderItCannotWriteStopsAtTheFirstFileWithOneBox)
{
    enum Sealed { ProjectFolder = 1, TaskFolder = 2 };
    const struct {
        const char* what;
        int sealed;
        bool beforeOpen;   // sealed before the project is opened
        int text;          // the save's box starts with this text (0: none)
        const char* file;  // and names this file
        int caption;
    } cases[] = {
        {"both folders sealed after the open", ProjectFolder | TaskFolder, false, 441, "P.PRJ", 375},
        // The card file's backup is made first, as a copy where no link can be.
        {"the project's folder sealed after the open", TaskFolder, false, 0, "P.REP/P.~CF", 299},
        {"both folders sealed before the open", ProjectFolder | TaskFolder, true, 441, "P.PRJ", 375},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = path(QStringLiteral("S%1").arg(++row));
        const QString file = root + "/P.PRJ";
        writeFile(file, "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\nPriority=0\r\nKind=0\r\nActivation=0\r\n");
        writeFile(root + "/P.REP/MAIN.TSK", "PROG\r\nEND PROG\r\n");
        WriteCardFile(file);
        QStringList sealed;
        if (c.sealed & ProjectFolder)
            sealed << root;
        if (c.sealed & TaskFolder)
            sealed << root + "/P.REP";
        const auto seal = [&sealed](const char* how) {
            for (const QString& folder : sealed)
                ASSERT_EQ(QProcess::execute("chattr", {how, folder}), 0);
        };
        auto unseal = qScopeGuard([&] {
            for (const QString& folder : sealed)
                QProcess::execute("chattr", {"-i", folder});
        });
        messages->clear();
        if (c.beforeOpen)
            seal("+i");
        OpenProject(file);
        if (c.beforeOpen) {
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            EXPECT_EQ(messages->shown()[0].text, Text(3821) + "\n" + root + ": " + Text(3420));
            EXPECT_EQ(messages->shown()[0].caption, Text(3822));
        } else {
            EXPECT_TRUE(messages->shown().empty()) << Shown();
        }
        // Every list changed, the task's text too.
        THostContext& host = form->HostContext();
        host.CardList->Modified = true;
        host.ConstList->Modified = true;
        host.VarList->Modified = true;
        host.TaskList->Modify = true;
        host.TaskList->First();
        host.TaskList->GetTask()->Text = "PROG\r\nA% = 1\r\nEND PROG\r\n";
        host.TaskList->GetTask()->Modified = true;
        if (!c.beforeOpen)
            seal("+i");
        const QByteArray project = readFile(file);
        const QStringList files = Tree(root + "/P.REP");
        messages->clear();
        Command("MainMenuItemSave")->trigger();
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        const ShownMessage& box = messages->shown()[0];
        const QString named = root + "/" + c.file + ": ";
        EXPECT_TRUE(box.text.startsWith(c.text ? Text(c.text) + "\n" + named : named)) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(Text(3420))) << box.text.toStdString();
        EXPECT_EQ(box.caption, Text(c.caption));
        EXPECT_EQ(Tree(root + "/P.REP"), files);
        if (c.sealed & ProjectFolder) {
            EXPECT_EQ(readFile(file), project);
        }
        EXPECT_EQ(readFile(root + "/P.REP/MAIN.TSK"), "PROG\r\nEND PROG\r\n");
        EXPECT_TRUE(host.CardList->Modified && host.ConstList->Modified && host.VarList->Modified &&
                    host.TaskList->Modify);
        unseal.dismiss();
        seal("-i");
        messages->answer(MessageResult::No);
        Command("MainMenuItemClose")->trigger();
        ASSERT_FALSE(Form());
    }
}

// A place whose folder is the project's own folder under another name (a
// link) holds no former project: Save As empties nothing of it.
TEST_F(SaveAsTest, AFolderThatIsTheProjectsOwnThroughALinkIsNotEmptied)
{
    ASSERT_TRUE(QFile::link(path("OLD.REP"), path("LINKED.REP")));
    const QStringList before = Tree(path("OLD.REP"));
    AnswerSave(path("LINKED.PRJ"));
    Commands().SaveAs();
    for (const QString& file : before)
        EXPECT_TRUE(QFileInfo::exists(path("OLD.REP/") + file)) << file.toStdString();
}

// A Save As or a Copy that cannot replace the project at its place leaves that
// project as it was, every file byte for byte, whether its folder cannot be
// moved or one of its files cannot be removed; one box under the command's own
// caption says that the project there was not replaced.
TEST_F(SaveAsTest, AFailedReplacementLeavesTheProjectItWasToReplaceAsItWas)
{
    const struct { const char* command; const char* sealed; int caption; } cases[] = {
        {"MainMenuItemSaveAs", "OLD.REP", 269}, {"MainMenuItemSaveAs", "OLD.REP/MAIN.TSK", 269},
        {"MainMenuItemCopy", "OLD.REP", 298},   {"MainMenuItemCopy", "OLD.REP/MAIN.TSK", 298}};
    const auto contents = [](const QString& root) {
        QMap<QString, QByteArray> files;
        for (const QString& file : Tree(root))
            files[file] = readFile(root + "/" + file);
        return files;
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.sealed);
        const QString root = path(QStringLiteral("T%1").arg(++row));
        writeFile(root + "/OLD.PRJ", "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\n[Compile]\r\nMustCompile=0\r\n");
        for (const char* name : {"MAIN.TSK", "MAIN.MAP", "OLD.BIN", "OLD.B00", "OLD.MAP", "OLD.CFG"})
            writeFile(root + "/OLD.REP/" + name, QByteArray("former ") + name);
        const QMap<QString, QByteArray> before = contents(root);
        const QString sealed = root + "/" + c.sealed;
        ASSERT_EQ(QProcess::execute("chattr", {"+i", sealed}), 0);
        auto unseal = qScopeGuard([&sealed] { QProcess::execute("chattr", {"-i", sealed}); });
        if (QLatin1String(c.command) == QLatin1String("MainMenuItemSaveAs")) {
            AnswerSave(root + "/OLD.PRJ");
        } else {
            dialogs->then([root](QDialog& d) {
                d.findChild<QLineEdit*>("PathEdit")->setText(root);
                Press(d, "OKBtn");
            });
        }
        messages->clear();
        messages->answer(MessageResult::Yes);
        Command(c.command)->trigger();
        ASSERT_EQ(messages->shown().size(), 2u) << Shown();   // the replace question, then the failure
        const ShownMessage& box = messages->shown()[1];
        EXPECT_TRUE(box.text.startsWith(Text(3823).arg(root + "/OLD.PRJ"))) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(Text(3420))) << box.text.toStdString();
        EXPECT_EQ(box.caption, Text(c.caption));
        EXPECT_EQ(contents(root), before);
        EXPECT_EQ(form->HostContext().ProjectFile, path("OLD.PRJ"));
    }
}
