// Save As and Copy onto a place that holds another project: after Yes the
// place holds the saved project and nothing of the former one (its tasks, its
// program image, its compile state), exactly what the same command leaves in
// a free folder; and Send then sends the saved project's own program,
// compiling it first when it has none.
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/VarList.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "platform/IniFile.h"
#include "shell/MainForm.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectForm.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <map>

namespace {

const QByteArray kFormerTask = "PROG\r\nA% = 1\r\nB% = A% + 2\r\nEND PROG\r\n";
const QByteArray kSavedTask = "PROG\r\nC% = 7\r\nEND PROG\r\n";

QString FileNames(const std::map<QString, QByteArray>& files)
{
    QStringList names;
    for (const auto& [name, bytes] : files)
        names << name;
    return names.join(' ');
}

enum class Writer { SaveAs, Copy };
enum class Place { Free, FormerProject };
enum class Saved { New, Existing };

const char* Name(Writer c) { return c == Writer::SaveAs ? "Save As" : "Copy"; }
const char* Name(Place p) { return p == Place::Free ? "a free folder" : "a compiled project of other tasks"; }
const char* Name(Saved s) { return s == Saved::New ? "a new project" : "an existing project"; }

class ReplaceTest : public CommandsTest {
protected:
    // <row>/DST/DEMO.PRJ: tasks MAIN and SECOND, compiled and saved (so its
    // file says MustCompile=0), with a section of its own; then closed. The
    // files it leaves, by name.
    std::map<QString, QByteArray> MakeFormerProject(const QString& row)
    {
        const QString file = OpenProjectWithTasks({{"MAIN", kFormerTask}, {"SECOND", kFormerTask}}, row + "/DST/DEMO");
        Command("MainMenuItemCompile")->trigger();
        EXPECT_FALSE(Ctx().MustCompile) << Shown();
        Ctx().CardList->Modified = true;
        Command("MainMenuItemSave")->trigger();
        CloseProject();
        IniFile(file).writeString("Blocks", "Count", "2");
        EXPECT_FALSE(IniFile(file).readBool("Compile", "MustCompile", true));
        EXPECT_TRUE(QFileInfo::exists(ProjectFolderFile(file, "DEMO", ".BIN")));
        return FilesBelow(QFileInfo(file).path());
    }

    // The project to save: a new one, or <row>/SRC/DEMO.PRJ compiled; each
    // with the one task ONE.
    void OpenSavedProject(Saved saved, const QString& row)
    {
        if (saved == Saved::Existing) {
            OpenProjectWithTasks({{"ONE", kSavedTask}}, row + "/SRC/DEMO");
            Command("MainMenuItemCompile")->trigger();
            ASSERT_FALSE(Ctx().MustCompile) << Shown();
            Command("MainMenuItemSave")->trigger();
            return;
        }
        NewProject();
        Form()->ShowPage(3);
        dialogs->then([](QDialog& d) {
            d.findChild<QLineEdit*>("NameEdit")->setText("ONE");
            Press(d, "OkButton");
        });
        Command("MainMenuItemAdd")->trigger();
        ASSERT_EQ(Ctx().TaskList->Count(), 1) << Shown();
    }

    // The command onto the destination, Yes to the question whether to
    // replace the project there (the answers of the boxes are queued: one is
    // given only when a box will ask).
    void Run(Writer command, const QString& destination)
    {
        if (command == Writer::Copy && Ctx().ProjectFile.isEmpty()) {
            Command("MainMenuItemCopy")->trigger();   // refused before the dialog
            return;
        }
        if (QFileInfo::exists(destination + "/DEMO.PRJ"))
            messages->answer(MessageResult::Yes);
        if (command == Writer::SaveAs) {
            AnswerSave(destination + "/DEMO.PRJ");
            Command("MainMenuItemSaveAs")->trigger();
            return;
        }
        dialogs->then([destination](QDialog& d) {
            d.findChild<QLineEdit*>("PathEdit")->setText(destination);
            Press(d, "OKBtn");
        });
        Command("MainMenuItemCopy")->trigger();
    }

    void CloseProject()
    {
        const THostContext& host = Ctx();
        if (host.CardList->Modified || host.ConstList->Modified || host.VarList->Modified || host.TaskList->Modify)
            messages->answer(MessageResult::No);
        Command("MainMenuItemClose")->trigger();
        ASSERT_FALSE(Form());
    }

    // Send with the assistant off: the controller gets the image and page
    // files that are in the project's folder once Send is done.
    void SendAndExpectTheProjectsOwnProgram(const QString& prj)
    {
        SetAssistant(false);
        messages->clear();
        Command("MainMenuItemSendTasks")->trigger();
        EXPECT_FALSE(Ctx().MustCompile) << Shown();
        const QByteArray image = readFile(ProjectFolderFile(prj, "DEMO", ".BIN"));
        const QByteArray page0 = readFile(ProjectFolderFile(prj, "DEMO", ".B00"));
        ASSERT_FALSE(image.isEmpty());
        const auto flash = sim->withModel([](TControllerModel& m) { return m.userFlash; });
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(flash.data()), page0.size()), page0);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(flash.data()) + TControllerModel::kImageBase, image.size()),
                  image);
    }
};

} // namespace

TEST_F(ReplaceTest, SaveAsAndCopyLeaveTheSavedProjectAndOnlyItAndSendSendsItsOwnProgram)
{
    SetAssistant(false);
    // What each command leaves in a free folder: the golden place.
    std::map<std::pair<Writer, Saved>, std::map<QString, QByteArray>> free;
    int number = 0;
    for (const Place place : {Place::Free, Place::FormerProject})
        for (const Writer command : {Writer::SaveAs, Writer::Copy})
            for (const Saved saved : {Saved::New, Saved::Existing}) {
                SCOPED_TRACE(std::string(Name(command)) + " of " + Name(saved) + " onto " + Name(place));
                const QString row = QStringLiteral("R%1").arg(++number);
                const QString destination = path(row + "/DST");
                std::map<QString, QByteArray> former;
                if (place == Place::FormerProject)
                    former = MakeFormerProject(row);
                else
                    QDir().mkpath(destination);
                OpenSavedProject(saved, row);
                messages->clear();
                Run(command, destination);
                const QString prj = destination + "/DEMO.PRJ";
                if (command == Writer::Copy && saved == Saved::New) {
                    // Nothing to copy: the project was never saved.
                    ASSERT_EQ(messages->shown().size(), 1u) << Shown();
                    EXPECT_EQ(messages->shown()[0].text, Text(270));
                    EXPECT_EQ(FilesBelow(destination), former);
                    CloseProject();
                    continue;
                }
                if (place == Place::FormerProject) {
                    ASSERT_EQ(messages->shown().size(), 1u) << Shown();
                    EXPECT_TRUE(messages->shown()[0].text.startsWith(Text(3401).arg(prj))) << Shown();
                } else {
                    EXPECT_TRUE(messages->shown().empty()) << Shown();
                }
                const auto files = FilesBelow(destination);
                if (place == Place::Free) {
                    free[{command, saved}] = files;
                } else {
                    // The same files; the same bytes where no compile of
                    // its own has stamped them (an existing project is
                    // compiled afresh in each row).
                    const auto& golden = free[{command, saved}];
                    EXPECT_EQ(FileNames(files), FileNames(golden));
                    for (const auto& [name, bytes] : golden)
                        if (saved == Saved::New && !name.endsWith(".LCK")) {
                            EXPECT_EQ(files.count(name) ? files.at(name) : QByteArray("(none)"), bytes)
                                << name.toStdString();
                        }
                }
                // Nothing of the former project: its tasks, its image, its keys.
                const IniFile ini(prj);
                EXPECT_EQ(ini.readInteger("Config", "NbTask", -1), 1);
                EXPECT_EQ(ini.readString("Task0", "Name"), "ONE");
                EXPECT_FALSE(ini.sectionExists("Task1"));
                EXPECT_NE(ini.readString("Blocks", "Count"), "2");
                EXPECT_FALSE(QFileInfo::exists(destination + "/DEMO.REP/MAIN.TSK"));
                EXPECT_FALSE(QFileInfo::exists(destination + "/DEMO.REP/SECOND.TSK"));
                if (saved == Saved::New) {
                    EXPECT_FALSE(ini.keyExists("Compile", "MustCompile"));
                    EXPECT_FALSE(QFileInfo::exists(destination + "/DEMO.REP/DEMO.BIN"));
                } else {
                    EXPECT_FALSE(ini.readBool("Compile", "MustCompile", true));
                    EXPECT_EQ(readFile(destination + "/DEMO.REP/DEMO.BIN"), readFile(path(row + "/SRC/DEMO.REP/DEMO.BIN")));
                    if (command == Writer::Copy) {
                        EXPECT_EQ(readFile(prj), readFile(path(row + "/SRC/DEMO.PRJ")));
                    }
                }
                // Send: the saved project's program, compiled first when it has none.
                if (command == Writer::Copy) {
                    CloseProject();
                    OpenProject(prj);
                }
                SendAndExpectTheProjectsOwnProgram(prj);
                if (former.count("DEMO.REP/DEMO.BIN")) {
                    EXPECT_NE(readFile(destination + "/DEMO.REP/DEMO.BIN"), former.at("DEMO.REP/DEMO.BIN"));
                }
                CloseProject();
            }
}
