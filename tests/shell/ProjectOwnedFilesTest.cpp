// Save As and Copy onto a place replace only the files the project there
// owns (those its project file names): a user's own files and folders in
// its folder, another program's project kept below it, and a project folder
// that has no project file stay byte for byte; a project lying inside the
// folder it would replace is refused before anything is written. The saved
// project is whole: every task it names has its text.
#include "model/project/ProjectFiles.h"
#include "model/project/ProjectLock.h"
#include "model/project/ProjectPaths.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "shell/MainForm.h"
#include "tests/shell/ProjectTestSupport.h"
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <map>

namespace {

const QByteArray kMain = "PROG\r\nA% = 1\r\nEND PROG\r\n";
const QByteArray kSecond = "PROG\r\nB% = 2\r\nEND PROG\r\n";
const QByteArray kFormer = "PROG\r\nC% = 3\r\nEND PROG\r\n";

using Files = std::map<QString, QByteArray>;

// Every file below a folder with its bytes, by relative name.
Files Below(const QString& folder)
{
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files[QDir(folder).relativeFilePath(file)] = readFile(file);
    }
    return files;
}

QStringList Project(const QStringList& tasks)
{
    QStringList lines{"[Config]", QStringLiteral("NbTask=%1").arg(tasks.size())};
    for (int i = 0; i < tasks.size(); ++i)
        lines << QStringLiteral("[Task%1]").arg(i) << "Name=" + tasks[i] << "Kind=0" << "Activation=0";
    return lines;
}

enum class Writer { SaveAs, Copy };
enum class There { UserFiles, SourceInside, LockedProjectBelow, FolderWithoutProject };

class ProjectOwnedFilesTest : public ProjectTest {
protected:
    // A project at `relative` (.PRJ) with MAIN and SECOND and its rack.
    QString MakeSource(const QString& relative)
    {
        const QString file = WriteProject(relative, Project({"MAIN", "SECOND"}));
        WriteCardFile(file);
        writeFile(ProjectFolder(file) + "/MAIN.TSK", kMain);
        writeFile(ProjectFolder(file) + "/SECOND.TSK", kSecond);
        return file;
    }

    // The former project at `prj`: task OLD with its backup and compile
    // outputs, its lists and program image. Its files, by path.
    QStringList MakeFormer(const QString& prj)
    {
        WriteProject(QDir(work()).relativeFilePath(prj), Project({"OLD"}));
        WriteCardFile(prj);
        const QString folder = ProjectFolder(prj) + "/";
        for (const char* name : {"OLD.TSK", "OLD.~TS", "OLD.OBJ", "OLD.MAP", "DEMO.CST", "DEMO.~CS", "DEMO.BIN",
                                 "DEMO.B00", "DEMO.B03", "DEMO.UTI"})
            writeFile(folder + name, kFormer + name);
        return TProjectFiles(prj).Existing();
    }

    void Run(Writer command, const QString& destination)
    {
        if (command == Writer::SaveAs) {
            AnswerSave(destination + "/DEMO.PRJ");
            Command_("MainMenuItemSaveAs");
            return;
        }
        dialogs->then([destination](QDialog& d) {
            d.findChild<QLineEdit*>("PathEdit")->setText(destination);
            Press(d, "OKBtn");
        });
        Command_("MainMenuItemCopy");
    }

    void Command_(const char* name) { ProjectTest::Command(name)->trigger(); }
};

} // namespace

TEST_F(ProjectOwnedFilesTest, SaveAsAndCopyReplaceOnlyTheFilesTheReplacedProjectOwns)
{
    const struct {
        const char* what;
        There there;
    } places[] = {
        {"a user's own folder and file in the target folder", There::UserFiles},
        {"the source inside the target folder", There::SourceInside},
        {"another program's project held below the target", There::LockedProjectBelow},
        {"a project folder without its project file, holding files", There::FolderWithoutProject},
    };
    int number = 0;
    for (const Writer command : {Writer::SaveAs, Writer::Copy})
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(command == Writer::SaveAs ? "Save As" : "Copy") + " onto " + place.what);
            const QString row = QStringLiteral("R%1").arg(++number);
            const QString destination = path(row + "/DST");
            const QString prj = destination + "/DEMO.PRJ";
            const QString folder = destination + "/DEMO.REP";
            QStringList former;
            if (place.there != There::FolderWithoutProject)
                former = MakeFormer(prj);
            QDir().mkpath(destination);
            // What is not the former project's, with a file of the same name
            // as one of the saved project's in a subfolder.
            writeFile(folder + "/docs/notes.txt", "the user's notes");
            writeFile(folder + "/docs/MAIN.TSK", "a user's copy");
            writeFile(folder + "/readme.txt", "read me");
            writeFile(folder + "/photos/p.jpg", QByteArray(300, '\xff'));
            QString source = MakeSource(row + "/SRC/DEMO.PRJ");
            if (place.there == There::SourceInside)
                source = MakeSource(row + "/DST/DEMO.REP/backup/DEMO.PRJ");
            QProcess holder;
            if (place.there == There::LockedProjectBelow) {
                const QString held = MakeSource(row + "/DST/DEMO.REP/sub/DEMO.PRJ");
                holder.start(QStringLiteral(LOCK_HOLDER), {held});
                ASSERT_TRUE(holder.waitForReadyRead(30000));
                ASSERT_TRUE(QFile::exists(TProjectLock::LockFile(held)));
            }
            const Files before = Below(path(row));
            OpenProject(source);
            ASSERT_TRUE(Form()) << Shown();
            messages->clear();
            const bool refused = place.there == There::SourceInside;
            if (!refused)
                messages->answer(MessageResult::Yes);   // replace what is there
            Run(command, destination);

            // The box, and every file below the row's folder (the lock of
            // the held project still held), then the project closed.
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            const QString shown = messages->shown()[0].text;
            Files after = Below(path(row));
            // The open project's own lock is no file of the places compared.
            after.erase(QDir(path(row)).relativeFilePath(TProjectLock::LockFile(source)));
            messages->clear();
            if (Form()) {
                messages->answer(MessageResult::No);
                Command_("MainMenuItemClose");
            }
            ASSERT_FALSE(Form()) << Shown();
            if (holder.state() != QProcess::NotRunning) {
                holder.kill();
                holder.waitForFinished(30000);
            }
            // A box double of its own for the next row: no answer left over.
            messages.reset();
            messages = std::make_unique<RecordingMessages>();
            if (refused) {
                EXPECT_TRUE(shown.startsWith(Text(3824).arg(source, folder))) << shown.toStdString();
                EXPECT_EQ(after, before) << "nothing is written";
                continue;
            }
            // A folder without its project file is asked about as a folder
            // whose files stay, not as a project replaced.
            if (place.there == There::FolderWithoutProject) {
                EXPECT_EQ(shown, Text(4206).arg(folder));
            } else {
                EXPECT_TRUE(shown.startsWith(Text(3401).arg(prj))) << shown.toStdString();
            }
            for (const auto& [name, bytes] : before) {
                const QString file = path(row) + "/" + name;
                if (former.contains(file)) {
                    // Nothing of the former project stays (the card file
                    // of the same rack is the saved project's own).
                    if (!name.endsWith(".PRJ") && !name.endsWith(".CFG")) {
                        EXPECT_NE(after.count(name) ? after.at(name) : QByteArray(), bytes) << name.toStdString();
                    }
                    continue;
                }
                // Every file that was not the former project's is there as it was.
                EXPECT_EQ(after.count(name) ? after.at(name) : QByteArray("(gone)"), bytes) << name.toStdString();
            }
            // The saved project is whole.
            const IniFile ini(prj);
            EXPECT_EQ(ini.readInteger("Config", "NbTask", -1), 2);
            EXPECT_EQ(ini.readString("Task0", "Name"), "MAIN");
            EXPECT_EQ(readFile(folder + "/MAIN.TSK"), kMain);
            EXPECT_EQ(readFile(folder + "/SECOND.TSK"), kSecond);
            EXPECT_TRUE(QFile::exists(folder + "/DEMO.CFG"));
            EXPECT_FALSE(QFile::exists(folder + "/OLD.TSK"));
        }
}

// A file of the target folder that the replaced project does not own, under a
// name the copy carries, is replaced only when the user says so by its name:
// No leaves every file of both places as it was.
TEST_F(ProjectOwnedFilesTest, AUsersFileACopyWouldWriteOverIsReplacedOnlyWhenTheUserSaysSo)
{
    int number = 0;
    for (const Writer command : {Writer::SaveAs, Writer::Copy})
        for (const int answer : {int(MessageResult::No), int(MessageResult::Yes)}) {
            SCOPED_TRACE(std::string(command == Writer::SaveAs ? "Save As" : "Copy") +
                         (answer == MessageResult::Yes ? ", Yes" : ", No"));
            const QString row = QStringLiteral("F%1").arg(++number);
            const QString destination = path(row + "/DST");
            const QString prj = destination + "/DEMO.PRJ";
            const QString folder = destination + "/DEMO.REP";
            MakeFormer(prj);
            // A text no project names, in both folders.
            writeFile(folder + "/NOTES.TSK", "the user's own notes");
            const QString source = MakeSource(row + "/SRC/DEMO.PRJ");
            writeFile(ProjectFolder(source) + "/NOTES.TSK", "the source's notes");
            const Files before = Below(path(row));
            OpenProject(source);
            ASSERT_TRUE(Form()) << Shown();
            messages->clear();
            messages->answer(MessageResult::Yes);   // replace the project there
            messages->answer(answer);               // and the user's file
            Run(command, destination);

            ASSERT_EQ(messages->shown().size(), 2u) << Shown();
            const QString asked = messages->shown()[1].text;
            EXPECT_EQ(asked, Text(3827).arg(resolvePath(folder), "NOTES.TSK")) << asked.toStdString();
            Files after = Below(path(row));
            after.erase(QDir(path(row)).relativeFilePath(TProjectLock::LockFile(source)));
            messages->clear();
            messages->answer(MessageResult::No);
            Command_("MainMenuItemClose");
            ASSERT_FALSE(Form()) << Shown();
            messages.reset();
            messages = std::make_unique<RecordingMessages>();
            if (answer == MessageResult::No) {
                EXPECT_EQ(after, before) << "nothing is written";
                continue;
            }
            EXPECT_EQ(readFile(folder + "/NOTES.TSK"), "the source's notes");
            EXPECT_EQ(readFile(folder + "/MAIN.TSK"), kMain);
            EXPECT_FALSE(QFile::exists(folder + "/OLD.TSK"));
        }
}

// A diagram is a ladder task's file only: one left under a text task's name
// (by a former ladder task of that name) is no file of the project, and Save
// As and Copy onto the project leave it as it was, while the ladder task's
// diagram, working file, backup and size key go with the project replaced.
TEST_F(ProjectOwnedFilesTest, ADiagramLeftUnderATextTasksNameIsNoFileOfItsProject)
{
    int number = 0;
    for (const Writer command : {Writer::SaveAs, Writer::Copy}) {
        SCOPED_TRACE(command == Writer::SaveAs ? "Save As" : "Copy");
        const QString row = QStringLiteral("D%1").arg(++number);
        const QString destination = path(row + "/DST");
        const QString prj = destination + "/DEMO.PRJ";
        const QString folder = destination + "/DEMO.REP/";
        WriteProject(QDir(work()).relativeFilePath(prj),
                     {"[Config]", "NbTask=2", "[Task0]", "Name=OLD", "Kind=0", "Activation=0", "[Task1]", "Name=LAD",
                      "Kind=1", "Activation=1", "[Ladder]", "LAD.Lad=4"});
        WriteCardFile(prj);
        for (const char* name : {"OLD.TSK", "OLD.La_", "OLD.Lad", "LAD.TSK", "LAD.La_", "LAD.Lad", "LAD.~La"})
            writeFile(folder + name, kFormer + name);

        const QStringList owned = TProjectFiles(prj).Existing();
        for (const char* name : {"OLD.TSK", "LAD.TSK", "LAD.La_", "LAD.Lad", "LAD.~La"})
            EXPECT_TRUE(owned.contains(resolvePath(folder + name))) << name;
        for (const char* name : {"OLD.La_", "OLD.Lad"})
            EXPECT_FALSE(owned.contains(resolvePath(folder + name))) << name;

        const QString source = MakeSource(row + "/SRC/DEMO.PRJ");
        OpenProject(source);
        ASSERT_TRUE(Form()) << Shown();
        messages->clear();
        messages->answer(MessageResult::Yes);   // replace the project there
        Run(command, destination);
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        messages->clear();
        messages->answer(MessageResult::No);
        Command_("MainMenuItemClose");
        ASSERT_FALSE(Form()) << Shown();
        messages.reset();
        messages = std::make_unique<RecordingMessages>();

        for (const char* name : {"OLD.La_", "OLD.Lad"})
            EXPECT_EQ(readFile(folder + name), kFormer + name) << name << " stays as it was";
        for (const char* name : {"OLD.TSK", "LAD.TSK", "LAD.La_", "LAD.Lad", "LAD.~La"})
            EXPECT_FALSE(QFile::exists(folder + name)) << name << " goes with its project";
        EXPECT_EQ(readFile(folder + "MAIN.TSK"), kMain);
    }
}
