// A project is its file on disk, whatever letters name it: Save As, Copy,
// Open and qcompile find a project typed in other letters as the resolver
// finds its files, so a project another program holds is never replaced,
// opened or compiled, and a free one is replaced in the letters it has on
// disk, with one set of list files and one lock. A project named like one of
// its tasks is refused where its name is typed.
#include "model/project/ProjectLock.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "shell/ProjectForm.h"
#include "platform/IniFile.h"
#include "shell/MainForm.h"
#include "shell/ProjectCommands.h"
#include "shell/RecentFiles.h"
#include "tests/shell/ProjectTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <map>

namespace {

const QByteArray kMain = "PROG\r\n  A% = 1\r\nEND PROG\r\n";
const QByteArray kHeld = "PROG\r\n  B% = 2\r\nEND PROG\r\n";

QStringList Project(const QStringList& tasks)
{
    QStringList lines{"[Config]", QStringLiteral("NbTask=%1").arg(tasks.size())};
    for (int i = 0; i < tasks.size(); ++i)
        lines << QStringLiteral("[Task%1]").arg(i) << "Name=" + tasks[i] << "Kind=0" << "Activation=0";
    return lines;
}

// The files below a folder whose names differ from another's only in letters
// (a second set of list files, a second lock), one line each.
std::string NamesTwice(const QString& folder)
{
    std::map<QString, QStringList> byLetters;
    for (const auto& [name, bytes] : FilesBelow(folder))
        byLetters[name.toUpper()] << name;
    std::string out;
    for (const auto& [upper, names] : byLetters)
        if (names.size() > 1)
            out += names.join(" and ").toStdString() + "\n";
    return out;
}

// The lock files below a folder.
QStringList Locks(const QString& folder)
{
    QStringList locks;
    for (const auto& [name, bytes] : FilesBelow(folder))
        if (name.endsWith(".LCK", Qt::CaseInsensitive))
            locks << name;
    return locks;
}

enum class Way { SaveAs, Copy, Open, QCompile };
enum class Held { Free, ByItsLock, ByALockInOtherLetters };

class ProjectLettersTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        form->show();
    }

    // A project with one task of that text and its rack.
    QString MakeProject(const QString& relative, const QString& task, const QByteArray& text)
    {
        const QString file = WriteProject(relative, Project({task}));
        WriteCardFile(file);
        writeFile(ProjectFolder(file) + "/" + task + ".TSK", text);
        return file;
    }

    void Trigger(const char* name) { ProjectTest::Command(name)->trigger(); }

    void CopyTo(const QString& folder)
    {
        dialogs->then([folder](QDialog& d) {
            d.findChild<QLineEdit*>("PathEdit")->setText(folder);
            Press(d, "OKBtn");
        });
        Trigger("MainMenuItemCopy");
    }

    void CloseWithoutSaving()
    {
        if (!Form())
            return;
        messages->answer(MessageResult::No);
        Trigger("MainMenuItemClose");
        ASSERT_FALSE(Form()) << Shown();
    }
};

} // namespace

TEST_F(ProjectLettersTest, AHeldProjectIsFoundWhateverLettersNameItAndAFreeOneIsReplacedInItsOwnLetters)
{
    const struct {
        const char* name;
        Way command;
    } commands[] = {{"Save As", Way::SaveAs}, {"Copy", Way::Copy}, {"Open", Way::Open},
                    {"qcompile", Way::QCompile}};
    const struct {
        const char* name;
        Held held;
    } holds[] = {{"free", Held::Free},
                 {"held by another program", Held::ByItsLock},
                 {"held by another program whose lock is in other letters", Held::ByALockInOtherLetters}};
    int number = 0;
    for (const auto& command : commands)
        for (const bool otherLetters : {false, true})
            for (const auto& hold : holds) {
                SCOPED_TRACE(std::string(command.name) + ", typed in " +
                             (otherLetters ? "other letters" : "the file's own letters") + ", " + hold.name);
                const QString row = QStringLiteral("R%1").arg(++number);
                const QString place = path(row + "/cs");
                const QString target = MakeProject(row + "/cs/DEMO.PRJ", "PTWO", kHeld);
                writeFile(place + "/DEMO.REP/PTWO.OBJ", "an output of the held project");
                // The name the user types, and the project Save As and Copy write.
                const QString typed = place + (otherLetters ? "/Demo.prj" : "/DEMO.PRJ");
                QString source;
                if (command.command == Way::SaveAs || command.command == Way::Copy) {
                    // Copy keeps the file name of the project it copies.
                    const QString name = command.command == Way::Copy && otherLetters ? "Demo.prj" : "DEMO.PRJ";
                    source = MakeProject(row + "/SRC/" + name, "MAIN", kMain);
                    OpenProject(source);
                    ASSERT_TRUE(Form()) << Shown();
                }
                QProcess holder;
                if (hold.held != Held::Free) {
                    holder.start(QStringLiteral(LOCK_HOLDER), {target});
                    ASSERT_TRUE(holder.waitForReadyRead(30000));
                    ASSERT_TRUE(QFile::exists(place + "/DEMO.LCK"));
                    // A program that named the project in other letters made
                    // its lock so: it holds it all the same.
                    if (hold.held == Held::ByALockInOtherLetters) {
                        ASSERT_TRUE(QFile::rename(place + "/DEMO.LCK", place + "/demo.LCK"));
                    }
                }
                const auto before = FilesBelow(path(row + "/cs"));
                messages->clear();
                const bool held = hold.held != Held::Free;
                if (!held && command.command != Way::Open && command.command != Way::QCompile)
                    messages->answer(MessageResult::Yes);   // replace the project there
                ToolRun run;
                switch (command.command) {
                case Way::SaveAs:
                    AnswerSave(typed);
                    Trigger("MainMenuItemSaveAs");
                    break;
                case Way::Copy:
                    CopyTo(place);
                    break;
                case Way::Open:
                    AnswerOpen(otherLetters ? place + "/demo.prj" : target);
                    Trigger("MainMenuItemOpen");
                    QApplication::processEvents();
                    break;
                case Way::QCompile:
                    run = QCompile(otherLetters ? place + "/demo.prj" : target);
                    break;
                }
                const auto after = FilesBelow(path(row + "/cs"));
                const THostContext& host = form->HostContext();

                if (held) {
                    // Refused with the lock box, and nothing of the place changed.
                    if (command.command == Way::QCompile) {
                        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
                        EXPECT_TRUE(run.err.contains(hold.held == Held::ByItsLock ? "DEMO.LCK" : "demo.LCK"))
                            << run.err.toStdString();
                    } else {
                        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
                        const int refusal = command.command == Way::Open ? 3013 : 3417;
                        EXPECT_TRUE(messages->shown()[0].text.startsWith(Text(refusal))) << Shown();
                        EXPECT_EQ(messages->shown()[0].caption, Text(3400)) << Shown();
                    }
                    EXPECT_TRUE(after == before) << "the held project is left as it was";
                    if (!source.isEmpty()) {
                        EXPECT_EQ(host.ProjectFile, source);
                    } else {
                        EXPECT_FALSE(Form()) << "nothing is opened";
                    }
                } else {
                    switch (command.command) {
                    case Way::SaveAs:
                    case Way::Copy:
                        // The question names the project as it is on disk.
                        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
                        EXPECT_TRUE(messages->shown()[0].text.startsWith(Text(3401).arg(target))) << Shown();
                        EXPECT_EQ(readFile(place + "/DEMO.REP/MAIN.TSK"), kMain);
                        EXPECT_FALSE(QFile::exists(place + "/DEMO.REP/PTWO.TSK"));
                        EXPECT_EQ(IniFile(target).readString("Task0", "Name"), "MAIN");
                        EXPECT_TRUE(QFile::exists(place + "/DEMO.REP/DEMO.CFG"));
                        break;
                    case Way::Open:
                        EXPECT_TRUE(messages->shown().empty()) << Shown();
                        ASSERT_TRUE(Form());
                        EXPECT_EQ(Commands().Recent().Paths().value(0), target);
                        break;
                    case Way::QCompile:
                        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
                        EXPECT_TRUE(QFile::exists(place + "/DEMO.REP/DEMO.BIN"));
                        break;
                    }
                    // The project open is named as on disk, in the title too.
                    if (command.command == Way::SaveAs || command.command == Way::Open) {
                        EXPECT_EQ(host.ProjectFile, target);
                        EXPECT_TRUE(form->windowTitle().endsWith(" - DEMO.PRJ")) << form->windowTitle().toStdString();
                        EXPECT_EQ(Form()->windowTitle(), "DEMO.PRJ");
                        EXPECT_EQ(Locks(place), QStringList{"DEMO.LCK"});
                        // The lock is held: another program is refused.
                        QProcess second;
                        second.start(QStringLiteral(LOCK_HOLDER), {place + "/demo.prj"});
                        ASSERT_TRUE(second.waitForFinished(30000));
                        EXPECT_EQ(second.exitCode(), 1);
                    } else {
                        if (command.command == Way::Copy) {
                            EXPECT_EQ(host.ProjectFile, source);
                        }
                        EXPECT_EQ(Locks(place), QStringList{});
                    }
                    EXPECT_EQ(NamesTwice(place), "") << "one set of files, one lock";
                }
                CloseWithoutSaving();
                messages.reset();
                messages = std::make_unique<RecordingMessages>();
                if (holder.state() != QProcess::NotRunning) {
                    holder.kill();
                    holder.waitForFinished(30000);
                }
            }
}

// A project may not take the name of one of its tasks: Save As and Copy
// refuse it with the compile's reason, before anything is written, whatever
// the letters of the name typed.
TEST_F(ProjectLettersTest, SaveAsAndCopyOntoANameOneOfItsTasksHasAreRefusedWithNothingWritten)
{
    const struct {
        const char* what;
        Way command;
        const char* typed;
    } cases[] = {
        {"Save As in the task's letters", Way::SaveAs, "x/MAIN.PRJ"},
        {"Save As in other letters", Way::SaveAs, "x/main.prj"},
        {"Copy of a saved project named like its task", Way::Copy, "x"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString row = QStringLiteral("T%1").arg(++number);
        // Copy copies what is saved: a project saved before the rule held.
        const QString source = c.command == Way::Copy ? MakeProject(row + "/SRC/MAIN.PRJ", "Main", kMain)
                                                          : MakeProject(row + "/SRC/K.PRJ", "MAIN", kMain);
        QDir().mkpath(path(row + "/x"));
        writeFile(path(row + "/x/MAIN.REP/MAIN.MAP"), "a map that stays");
        OpenProject(source);
        ASSERT_TRUE(Form()) << Shown();
        const auto before = FilesBelow(path(row));
        messages->clear();
        messages->answer(MessageResult::Yes);   // a question would be answered: none may come
        if (c.command == Way::SaveAs) {
            AnswerSave(path(row + "/" + c.typed));
            Trigger("MainMenuItemSaveAs");
        } else {
            CopyTo(path(row + "/" + c.typed));
        }
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        // The compile's words, naming the task and the project as written.
        const QString task = c.command == Way::Copy ? "Main" : "MAIN";
        EXPECT_EQ(messages->shown()[0].text, Text(4200).arg(task, "MAIN.PRJ")) << Shown();
        EXPECT_EQ(messages->shown()[0].caption, Text(c.command == Way::Copy ? 298 : 269));
        EXPECT_TRUE(FilesBelow(path(row)) == before) << "nothing is written";
        EXPECT_EQ(form->HostContext().ProjectFile, source);
        CloseWithoutSaving();
        messages.reset();
        messages = std::make_unique<RecordingMessages>();
    }
}

// A ladder task's diagram is its source: renamed onto a name whose text or
// diagram a former task left, it is asked about by a question naming those
// files (a diagram as a diagram), and Yes carries the task's own diagram,
// its text and its size key to the new name, replacing what was left; No
// changes nothing. A task in the task language renamed onto a leftover
// diagram alone is not asked about it: a diagram is no part of a text task,
// which keeps its text, and the diagram stays as it was. Each saved project
// compiles.
TEST_F(ProjectLettersTest, ALadderTaskRenamedOntoLeftoverFilesKeepsItsDiagram)
{
    const QByteArray ladderText = "PROG\r\n  C% = 3\r\nEND PROG\r\n";
    const QByteArray diagram = "the diagram of NEWLAD, five networks";
    const QByteArray leftText = "PROG\r\n  D% = 4\r\nEND PROG\r\n";
    const QByteArray leftDiagram = "a diagram a deleted task left";
    const struct {
        const char* what;
        const char* task;      // the task renamed
        bool text, diagram;    // what was left under OTHER
        int answer;
        const char* named;     // the files the question names
    } cases[] = {
        {"a ladder task onto a text left there", "NEWLAD", true, false, MessageResult::Yes, "OTHER.TSK"},
        {"a ladder task onto a diagram left there", "NEWLAD", false, true, MessageResult::Yes, "OTHER.La_"},
        {"a ladder task onto both", "NEWLAD", true, true, MessageResult::Yes, "OTHER.TSK, OTHER.La_"},
        {"a ladder task onto both, answered No", "NEWLAD", true, true, MessageResult::No, "OTHER.TSK, OTHER.La_"},
        {"a task of the language onto a diagram left there", "MAIN", false, true, MessageResult::Yes, nullptr},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString row = QStringLiteral("L%1").arg(++number);
        const QString prj = WriteProject(row + "/P.PRJ",
                                         {"[Config]", "NbTask=2", "[Task0]", "Name=MAIN", "Kind=0", "Activation=0",
                                          "[Task1]", "Name=NEWLAD", "Kind=1", "Activation=1", "[Ladder]",
                                          "NEWLAD.Lad=1234", "OTHER.Lad=999"});
        WriteCardFile(prj);
        const QString folder = ProjectFolder(prj) + "/";
        writeFile(folder + "MAIN.TSK", kMain);
        writeFile(folder + "NEWLAD.TSK", ladderText);
        writeFile(folder + "NEWLAD.La_", diagram);
        if (c.text)
            writeFile(folder + "OTHER.TSK", leftText);
        if (c.diagram)
            writeFile(folder + "OTHER.La_", leftDiagram);
        OpenProject(prj);
        ASSERT_TRUE(Form()) << Shown();
        TTaskList* tasks = form->HostContext().TaskList;
        const auto before = FilesBelow(path(row));
        Form()->ListBoxTask()->setCurrentRow(tasks->IndexOf(c.task));
        dialogs->then([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText("OTHER");
            Press(d, "OkButton");
            if (d.isVisible())
                d.reject();
        });
        messages->clear();
        messages->answer(c.answer);
        tasks->Edit(prj, Form()->ListBoxTask(), false);

        ASSERT_EQ(messages->shown().size(), c.named ? 1u : 0u) << Shown();
        if (c.named) {
            EXPECT_EQ(messages->shown()[0].text, Text(4203).arg(c.named)) << Shown();
        }
        if (c.answer == MessageResult::No) {
            EXPECT_GE(tasks->IndexOf("NEWLAD"), 0) << "the name is refused";
            EXPECT_TRUE(FilesBelow(path(row)) == before) << "nothing changed";
            CloseWithoutSaving();
            messages.reset();
            messages = std::make_unique<RecordingMessages>();
            continue;
        }
        ASSERT_GE(tasks->IndexOf("OTHER"), 0);
        messages->clear();
        Trigger("MainMenuItemSave");
        EXPECT_TRUE(messages->shown().empty()) << Shown();
        const IniFile ini(prj);
        if (c.named) {
            // The task's own diagram, text and size key, under its new name only.
            EXPECT_EQ(ini.readString("Task1", "Name"), "OTHER");
            EXPECT_EQ(readFile(folder + "OTHER.La_"), diagram);
            EXPECT_EQ(readFile(folder + "OTHER.TSK"), ladderText);
            EXPECT_EQ(ini.readString("Ladder", "OTHER.Lad"), "1234");
            EXPECT_FALSE(ini.keyExists("Ladder", "NEWLAD.Lad"));
            for (const char* gone : {"NEWLAD.TSK", "NEWLAD.La_"})
                EXPECT_FALSE(QFile::exists(folder + gone)) << gone;
        } else {
            // The task keeps its text; the diagram left there stays as it was.
            EXPECT_EQ(ini.readString("Task0", "Name"), "OTHER");
            EXPECT_EQ(readFile(folder + "OTHER.TSK"), kMain);
            EXPECT_EQ(readFile(folder + "OTHER.La_"), leftDiagram);
            EXPECT_FALSE(QFile::exists(folder + "MAIN.TSK"));
        }
        CloseWithoutSaving();
        const ToolRun run = QCompile(prj);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        messages.reset();
        messages = std::make_unique<RecordingMessages>();
    }
}

// The open dialog takes a name as typed, in any letters: the program finds
// the file, and a name it cannot find is said, not passed over in silence.
TEST_F(ProjectLettersTest, OpenTakesANameInOtherLettersAndSaysWhenNoneIsThere)
{
    const QString prj = WriteProject("OL/k.PRJ", Project({"MAIN"}));
    WriteCardFile(prj);
    writeFile(ProjectFolder(prj) + "/MAIN.TSK", kMain);
    AnswerOpen(path("OL/K.prj"));
    Trigger("MainMenuItemOpen");
    ASSERT_TRUE(Form()) << Shown();
    EXPECT_EQ(form->HostContext().ProjectFile, prj);
    CloseWithoutSaving();

    messages->clear();
    AnswerOpen(path("OL/NONE.PRJ"));
    Trigger("MainMenuItemOpen");
    EXPECT_FALSE(Form());
    ASSERT_EQ(messages->shown().size(), 1u) << Shown();
    EXPECT_TRUE(messages->shown()[0].text.startsWith(Text(440))) << Shown();
    EXPECT_FALSE(QFile::exists(path("OL/NONE.REP")));
}

// A leftover set aside by a rename goes back into its folder when Save As
// leaves that project: the folder is then as it was saved, and a later close
// of the new project writes nothing into a folder the program no longer holds.
TEST_F(ProjectLettersTest, ALeftoverSetAsideGoesBackWhenSaveAsLeavesItsProject)
{
    const QByteArray leftText = "PROG\r\n  D% = 4\r\nEND PROG\r\n";
    const QByteArray othersText = "PROG\r\n  E% = 5\r\nEND PROG\r\n";
    for (const bool renamedBack : {false, true}) {
        SCOPED_TRACE(renamedBack ? "renamed back before Save As" : "Save As under the new name");
        const QString row = renamedBack ? "B1" : "B2";
        const QString prj = WriteProject(row + "/lad/K.PRJ",
                                         {"[Config]", "NbTask=2", "[Task0]", "Name=MAIN", "Kind=0", "Activation=0",
                                          "[Task1]", "Name=NEWLAD", "Kind=1", "Activation=1", "[Ladder]",
                                          "NEWLAD.Lad=1234"});
        WriteCardFile(prj);
        const QString folder = ProjectFolder(prj) + "/";
        writeFile(folder + "MAIN.TSK", kMain);
        writeFile(folder + "NEWLAD.TSK", "PROG\r\n  C% = 3\r\nEND PROG\r\n");
        writeFile(folder + "NEWLAD.La_", "the diagram of NEWLAD");
        writeFile(folder + "OTHER.TSK", leftText);
        OpenProject(prj);
        ASSERT_TRUE(Form()) << Shown();
        TTaskList* tasks = form->HostContext().TaskList;
        const auto rename = [&](const char* from, const char* to) {
            Form()->ListBoxTask()->setCurrentRow(tasks->IndexOf(from));
            dialogs->then([to](QDialog& d) {
                d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(to);
                Press(d, "OkButton");
                if (d.isVisible())
                    d.reject();
            });
            messages->answer(MessageResult::Yes);
            tasks->Edit(prj, Form()->ListBoxTask(), false);
        };
        rename("NEWLAD", "OTHER");
        ASSERT_GE(tasks->IndexOf("OTHER"), 0) << Shown();
        if (renamedBack) {
            rename("OTHER", "NEWLAD");
            ASSERT_GE(tasks->IndexOf("NEWLAD"), 0) << Shown();
        }
        QDir().mkpath(path(row + "/sa1"));
        AnswerSave(path(row + "/sa1/K.PRJ"));
        Trigger("MainMenuItemSaveAs");
        ASSERT_TRUE(QFile::exists(path(row + "/sa1/K.PRJ"))) << Shown();

        // The folder left behind holds its leftover again, and nothing hidden.
        EXPECT_EQ(readFile(folder + "OTHER.TSK"), leftText);
        for (const auto& [name, bytes] : FilesBelow(folder))
            EXPECT_FALSE(name.startsWith('.')) << name.toStdString();

        // Another program's task in that folder stays its own.
        writeFile(folder + "OTHER.TSK", othersText);
        CloseWithoutSaving();
        EXPECT_EQ(readFile(folder + "OTHER.TSK"), othersText);
        messages.reset();
        messages = std::make_unique<RecordingMessages>();
    }
}

// The question about files a copy would write over that the replaced project
// does not own names the first few and how many more, so that it fits on the
// screen however many there are; No leaves everything as it was.
TEST_F(ProjectLettersTest, TheQuestionAboutManyFilesACopyWouldWriteOverNamesTheFirstFew)
{
    const QString source = MakeProject("SRC/DEMO.PRJ", "MAIN", kMain);
    const QString target = MakeProject("DST/DEMO.PRJ", "PTWO", kHeld);
    for (int i = 1; i <= 400; ++i) {
        const QString name = QStringLiteral("/N%1.TXT").arg(i, 3, 10, QLatin1Char('0'));
        writeFile(ProjectFolder(source) + name, "the source's");
        writeFile(ProjectFolder(target) + name, "the user's");
    }
    OpenProject(source);
    ASSERT_TRUE(Form()) << Shown();
    const auto before = FilesBelow(path("DST"));
    messages->clear();
    messages->answer(MessageResult::Yes);   // replace the project there
    messages->answer(MessageResult::No);    // not the user's files
    CopyTo(path("DST"));
    ASSERT_EQ(messages->shown().size(), 2u) << Shown();
    EXPECT_EQ(messages->shown()[1].text,
              Text(3827).arg(ProjectFolder(target), "N001.TXT, N002.TXT, N003.TXT, N004.TXT, N005.TXT " +
                                                        Text(4205).arg(395)));
    EXPECT_TRUE(FilesBelow(path("DST")) == before);
}

// qcompile cannot ask whether a lock of another machine is left over: it
// refuses the project and says which lock file to remove, and writes nothing.
TEST_F(ProjectLettersTest, QcompileOnALockOfAnotherMachineSaysWhichFileToRemove)
{
    const QString target = MakeProject("FAR/DEMO.PRJ", "PTWO", kHeld);
    writeFile(path("FAR/demo.LCK"), "4242\nQuilder\nfar-away\n");
    const auto before = FilesBelow(path("FAR"));
    const ToolRun run = QCompile(path("FAR/Demo.prj"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("If that program is gone, remove demo.LCK and compile again.")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("Yes takes")) << run.err.toStdString();
    EXPECT_TRUE(FilesBelow(path("FAR")) == before);
}
