// Every window that holds project data lives and dies with its project: the
// program with its real libraries, a project on disk with a task editor, the
// ladder editor, a card dialog, a data window or the accessories window open
// and changed, and each command that saves, compiles, closes, quits, opens
// another project or opens the same item again. What the window shows is in
// the files after Yes or Save, nothing is written after No, no window is left
// open once its project has closed, and a second project's files keep every
// byte whatever the first one did.
#include "model/project/CardList.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "shell/AccessoriesWindow.h"
#include "shell/LibraryBinder.h"
#include "shell/MainForm.h"
#include "shell/ProjectForm.h"
#include "tests/shell/ProjectTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QScopeGuard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <functional>
#include <optional>

namespace {

const QByteArray kMainText = "PROG\r\n  A = 1\r\nEND PROG\r\n";
const QByteArray kStaleLadderText = "PROG\r\nEND PROG\r\n";

QWidget* ShownWindow(const char* objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(objectName))
            return w;
    return nullptr;
}

QWidget* ShownWindowWith(const char* control)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QWidget*>(QLatin1String(control)))
            return w;
    return nullptr;
}

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

using Files = QMap<QString, QByteArray>;

// The commands run with a window open and changed.
enum class Step { Save, Compile, CloseYes, CloseNo, OpenOther, Quit, OpenAgain };
const char* StepName(Step s)
{
    switch (s) {
    case Step::Save: return "Save";
    case Step::Compile: return "Compile";
    case Step::CloseYes: return "Close, Yes";
    case Step::CloseNo: return "Close, No";
    case Step::OpenOther: return "Open of another project";
    case Step::Quit: return "Quit";
    case Step::OpenAgain: return "the same item opened again, then Save";
    }
    return "";
}

class ProjectDataWindowsTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        CopyProgramTree();
        QProcess p;
        p.start(QStringLiteral("python3"), {sourcePath("tests/ladder/make_diagrams.py"), path("made")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        plant = MakeProject(QStringLiteral("PLANT"));
        other = MakeProject(QStringLiteral("OTHER"));
        Start();
    }

    // The main window with every library loaded, shown (the libraries are
    // given the lists when it first shows).
    void Start()
    {
        if (!form)
            form = NewMainForm();
        for (int i = 0; i < kLibraryCount; ++i)
            ASSERT_TRUE(form->Binder().Load(i));
        form->show();
    }

    // A project with two tasks (MAIN in the task language, LADDER a diagram
    // whose text on disk is older than the diagram), an input card in slot A,
    // an 8-output card in slot B (it keeps the backlight), and a saved array.
    QString MakeProject(const QString& name)
    {
        QDir().mkpath(path(name + ".REP"));
        const QByteArray lad = readFile(path("made/SealIn.Lad"));
        const QString file =
            WriteProject(name + ".PRJ", {"[Config]", "NbTask=2", "[Task0]", "Name=MAIN", "Priority=0", "Kind=0",
                                         "Activation=0", "Info=", "[Task1]", "Name=LADDER", "Priority=0", "Kind=1",
                                         "Activation=0", "Info=", "[Vesk]", "Modele=0", "[Ladder]",
                                         "LADDER.Lad=" + QString::number(lad.size())});
        writeFile(path(name + ".REP/MAIN.TSK"), kMainText);
        writeFile(path(name + ".REP/LADDER.TSK"), kStaleLadderText);
        writeFile(path(name + ".REP/LADDER.La_"), readFile(path("made/SealIn.La_")));
        TCardList cards;
        changeModel(cards.List[0], TModel::KXCCard);
        cards.InitCard(0);
        cards.List[0].Name = QStringLiteral("INS");
        cards.List[0].KXC.InputName[0] = QStringLiteral("Start");
        cards.List[0].KXC.InputName[1] = QStringLiteral("Stop");
        changeModel(cards.List[1], TModel::KXFCard);
        cards.InitCard(1);
        cards.List[1].Name = QStringLiteral("OUTS");
        cards.List[1].KXF.OutputName[0] = QStringLiteral("Motor");
        cards.List[1].KXF.BackLight = 0;
        EXPECT_TRUE(cards.WriteToFile(file));
        TVarList vars;
        auto* var = new TVar;
        var->Name = QStringLiteral("TABLE");
        var->Size = VarByte;
        var->Len = 1;
        var->Saved = true;
        var->SetCount(3);
        var->Data = var->NewBlock(3);
        vars.TTypedLinkList<TVar>::Add(var);
        EXPECT_TRUE(vars.WriteToFile(file, nullptr));
        return file;
    }

    // Every file of a project: its folder's files, and the project file's
    // data (its sections but the windows' places, which a window writes as
    // it closes).
    Files Project(const QString& file) const
    {
        QByteArray data;
        const IniFile ini(file);
        QStringList sections{"Config", "Task0", "Task1", "Vesk", "Ladder"};
        for (char slot = 'A'; slot <= 'L'; ++slot)
            sections << QStringLiteral("SLOT ") + QLatin1Char(slot);
        for (const QString& section : sections)
            for (const QString& key : ini.readSection(section))
                if (!key.startsWith(QLatin1String("Editor")))   // an editor's place
                    data += (section + "/" + key + "=" + ini.readString(section, key) + "\n").toUtf8();
        Files files{{QFileInfo(file).fileName(), data}};
        const QDir folder(ProjectFolder(file));
        for (const QString& name : folder.entryList(QDir::Files))
            if (!name.endsWith(QLatin1String(".LCK"), Qt::CaseInsensitive))
                files.insert(name, readFile(folder.filePath(name)));
        return files;
    }

    // The project as it was, for the next row.
    void Restore(const Files& before, const QByteArray& projectBytes)
    {
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!it.key().endsWith(QLatin1String(".PRJ")))
                writeFile(ProjectFolder(plant) + "/" + it.key(), it.value());
        writeFile(plant, projectBytes);
    }

    TCardList SavedCards(const QString& file) const
    {
        TCardList cards;
        EXPECT_TRUE(cards.ReadFromFile(file));
        return cards;
    }

    // Runs the step; the project is then closed (or the program ended and
    // started again) with nothing left to ask.
    void Take(Step step, const std::function<void()>& openAgain)
    {
        switch (step) {
        case Step::Save: Command("MainMenuItemSave")->trigger(); break;
        case Step::Compile: Command("MainMenuItemCompile")->trigger(); break;
        case Step::CloseYes: Command("MainMenuItemClose")->trigger(); break;
        case Step::CloseNo:
            messages->answer(MessageResult::No);
            Command("MainMenuItemClose")->trigger();
            break;
        case Step::OpenOther:
            Command("MainMenuItemOpen")->trigger();   // with a project open, it closes it (Yes)
            Settle();
            OpenProject(other);
            break;
        case Step::Quit: form->close(); break;
        case Step::OpenAgain:
            openAgain();
            Settle();
            break;
        }
        Settle();
    }

    // A box double of its own for the next row: no answer left over.
    void FreshMessages()
    {
        messages.reset();
        messages = std::make_unique<RecordingMessages>();
    }

    void Finish(Step step)
    {
        if (step == Step::Quit) {
            form.reset();
            Start();
            return;
        }
        if (Form()) {
            messages->answer(MessageResult::No);
            Command("MainMenuItemClose")->trigger();
            Settle();
        }
        ASSERT_FALSE(Form()) << Shown();
    }

    QString plant, other;
};

std::string Differing(const Files& a, const Files& b)
{
    QStringList names;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key()) != it.value())
            names << it.key();
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key()))
            names << it.key();
    return names.join(QStringLiteral(", ")).toStdString();
}

// One kind of window: how it opens and is changed, the window, and whether
// the change is in the project's files.
struct WindowKind {
    const char* name;
    const char* control;                           // a control of its window
    std::function<void()> open;                    // opens it (and opens it again)
    std::function<void()> change;                  // changes what it shows
    std::function<bool(const Files&)> inFiles;     // the change is in the files
};

} // namespace

// The table: every kind of window × every command. After Save, Compile (its
// save question answered Yes), Close with Yes, Open of another project and
// Quit, what the window showed is in the files; after Close with No the
// project's files keep every byte; after a close the window is gone; opened
// again, the open window comes forward with its change, which the next save
// takes. The second project's files never change.
TEST_F(ProjectDataWindowsTest, WhatEveryWindowShowsIsSavedWithItsProjectAndGoesWithIt)
{
    QPlainTextEdit* memo = nullptr;
    const WindowKind kinds[] = {
        {"task editor", "TaskColorMemo", [this] { form->HostContext().TaskList->Show(0, 1); },
         [&memo] {
             QWidget* w = ShownWindow("TaskFormMain");
             memo = w ? w->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemo")) : nullptr;
             ASSERT_TRUE(memo);
             memo->moveCursor(QTextCursor::End);
             memo->insertPlainText(QStringLiteral("  B = 2\n"));
         },
         [](const Files& f) { return f.value("MAIN.TSK").contains("B = 2"); }},
        {"card dialog", "Input3Edit",
         [this] {
             Form()->ProjectFormKeyPress(QChar(u'A'));
             Form()->ProjectMenuItemViewClick();
         },
         [] {
             QWidget* cardDialog = ShownWindowWith("Input3Edit");
             ASSERT_TRUE(cardDialog);
             auto* edit = cardDialog->findChild<QLineEdit*>(QStringLiteral("Input3Edit"));
             edit->setFocus();
             edit->selectAll();
             QTest::keyClicks(edit, QStringLiteral("PUMP"));
         },
         [this](const Files&) { return SavedCards(plant).List[0].KXC.InputName[2] == QLatin1String("PUMP"); }},
        {"data window", "VarStringGrid", [this] { form->HostContext().VarList->Show(0); },
         [] {
             QWidget* w = ShownWindowWith("VarStringGrid");
             ASSERT_TRUE(w);
             auto* view = w->findChild<QTableView*>(QStringLiteral("VarStringGrid"));
             view->model()->setData(view->model()->index(1, 1), QStringLiteral("7"), Qt::EditRole);
         },
         [this](const Files&) {
             TVarList saved;
             EXPECT_TRUE(saved.ReadFromFile(plant, nullptr));
             saved.First();
             return saved.GetVar() && saved.GetVar()->Data.size() >= 2 && saved.GetVar()->Data[1] == 7;
         }},
        {"accessories window", "OptionRadioButtonOn", [this] { TOptionForm::Open(*form); },
         [] {
             QWidget* w = ShownWindow("OptionForm");
             ASSERT_TRUE(w);
             w->findChild<QRadioButton*>(QStringLiteral("OptionRadioButtonOn"))->click();
         },
         [this](const Files&) { return SavedCards(plant).List[1].KXF.BackLight == 1; }},
    };
    const Step steps[] = {Step::Save,      Step::Compile, Step::CloseYes, Step::CloseNo,
                          Step::OpenOther, Step::Quit,    Step::OpenAgain};
    for (const WindowKind& kind : kinds) {
        for (const Step step : steps) {
            SCOPED_TRACE(std::string(kind.name) + " × " + StepName(step));
            const Files otherBefore = Project(other);
            OpenProject(plant);
            const Files before = Project(plant);
            const QByteArray projectBytes = readFile(plant);
            kind.open();
            Settle();
            kind.change();
            auto windowShown = [&] { return ShownWindowWith(kind.control) != nullptr; };
            ASSERT_TRUE(windowShown());
            const QString typed = memo ? memo->toPlainText() : QString();
            messages->clear();

            Take(step, kind.open);
            if (step == Step::OpenAgain) {
                EXPECT_TRUE(windowShown()) << "the open window comes forward";
                EXPECT_TRUE(Project(plant) == before) << "opening it again writes nothing";
                if (std::string(kind.name) == "task editor") {
                    EXPECT_EQ(memo->toPlainText(), typed);
                }
                Command("MainMenuItemSave")->trigger();
                Settle();
            }
            const Files after = Project(plant);
            if (step == Step::CloseNo) {
                EXPECT_TRUE(after == before) << "No writes nothing: " << Differing(before, after);
            } else {
                EXPECT_TRUE(kind.inFiles(after)) << "the files hold what the window showed " << Shown();
            }
            if (step != Step::Save && step != Step::Compile && step != Step::OpenAgain) {
                EXPECT_FALSE(windowShown()) << "the window went with its project";
            }
            if (step == Step::OpenOther) {
                messages->answer(MessageResult::No);
                Command("MainMenuItemClose")->trigger();
                Settle();
            }
            Finish(step);
            EXPECT_TRUE(Project(other) == otherBefore) << "the other project is untouched";
            memo = nullptr;
            Restore(before, projectBytes);
            FreshMessages();
        }
    }
}

// The ladder editor hands its diagram back to every command that saves or
// compiles, and closes through its own close with its project, whatever
// closes it (Close with Yes or No, Open of another project, Quit): the
// diagram stored and its text generated into the task's text file and read
// back into the task, so that what a compile or a send uses is what the
// diagram shows. Save and Compile keep the editor open.
TEST_F(ProjectDataWindowsTest, TheLadderEditorHandsItsTextBackToEveryCommandAndClosesWithItsProject)
{
    const Step steps[] = {Step::Save, Step::Compile, Step::CloseYes, Step::CloseNo, Step::OpenOther, Step::Quit};
    for (const Step step : steps) {
        SCOPED_TRACE(StepName(step));
        const Files otherBefore = Project(other);
        OpenProject(plant);
        const Files before = Project(plant);
        const QByteArray projectBytes = readFile(plant);
        form->HostContext().TaskList->Show(1, 0);
        Settle();
        ASSERT_TRUE(ShownWindow("PLCMAIN"));
        messages->clear();

        Take(step, [] {});
        Settle();
        const bool staysOpen = step == Step::Save || step == Step::Compile;
        if (staysOpen) {
            EXPECT_TRUE(ShownWindow("PLCMAIN")) << "the editor stays open";
            TTaskList& tasks = *form->HostContext().TaskList;
            ASSERT_TRUE(tasks.Find(QStringLiteral("LADDER")));
            const TTask* task = tasks.GetTask();
            EXPECT_EQ(task->Text, readFile(ProjectFolder(plant) + "/LADDER.TSK")) << "the task holds the text";
        } else {
            EXPECT_FALSE(ShownWindow("PLCMAIN")) << "the editor went with its project";
        }
        const QByteArray text = readFile(ProjectFolder(plant) + "/LADDER.TSK");
        EXPECT_NE(text, kStaleLadderText) << "the text is the diagram's";
        EXPECT_TRUE(text.toUpper().contains("END PROG")) << text.toStdString();
        if (step == Step::Save) {
            // A second save with nothing changed marks nothing changed.
            Command("MainMenuItemSave")->trigger();
            Settle();
            EXPECT_FALSE(form->HostContext().TaskList->Modify) << "the same text again is no change";
        }
        if (step == Step::OpenOther)
            Command("MainMenuItemClose")->trigger();
        Finish(step);
        EXPECT_TRUE(Project(other) == otherBefore) << "the other project is untouched";
        Restore(before, projectBytes);
        FreshMessages();
    }
}

// A ladder editor whose diagram cannot be generated asks, at every command
// that takes it back, whether to go on; No stops the command there: the
// editor, the project and the program stay open, the task's text as it was,
// nothing saved, compiled or sent, and debug mode not entered.
TEST_F(ProjectDataWindowsTest, ALadderEditorWhoseDiagramIsRefusedStopsEveryCommandTheUserAnswersNo)
{
    // An empty network: no coil, a generation the editor refuses.
    QFile::remove(ProjectFolder(plant) + "/LADDER.La_");
    const struct {
        const char* name;
        std::function<void()> run;
    } commands[] = {
        {"Save", [this] { Command("MainMenuItemSave")->trigger(); }},
        {"Compile", [this] { Command("MainMenuItemCompile")->trigger(); }},
        {"Send", [this] { Command("MainMenuItemSendTasks")->trigger(); }},
        {"debug mode", [this] { Command("MainMenuItemModeDebug")->trigger(); }},
        {"Close", [this] { Command("MainMenuItemClose")->trigger(); }},
        {"Quit", [this] { form->close(); }},
    };
    OpenProject(plant);
    form->HostContext().TaskList->Show(1, 0);
    Settle();
    QWidget* editor = ShownWindow("PLCMAIN");
    ASSERT_TRUE(editor);
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        form->HostContext().TaskList->Modify = true;   // something to save
        messages->clear();
        messages->answer(MessageResult::No);   // keep the editor open
        command.run();
        Settle();
        EXPECT_TRUE(form->isVisible()) << "the program stays open";
        EXPECT_TRUE(Form());
        EXPECT_EQ(ShownWindow("PLCMAIN"), editor);
        EXPECT_EQ(readFile(ProjectFolder(plant) + "/LADDER.TSK"), kStaleLadderText);
        ASSERT_EQ(messages->shown().size(), 1u) << "only the editor's question " << Shown();
        EXPECT_EQ(messages->shown()[0].caption, editor->windowTitle()) << Shown();
        EXPECT_TRUE(form->HostContext().TaskList->Modify) << "nothing saved";
        EXPECT_FALSE(form->HostContext().DebugMode);
        FreshMessages();
    }
}

// Deleting a task while an editor refuses its text deletes nothing: the
// editor keeps its window and its text, and every other editor stays open.
// Renaming a task onto an existing text file says that its open window's
// changes go.
TEST_F(ProjectDataWindowsTest, DeletingOrRenamingATaskNeverDropsAnEditorsTextUnsaid)
{
    OpenProject(plant);
    form->HostContext().TaskList->Show(0, 1);
    QWidget* editor = ShownWindow("TaskFormMain");
    ASSERT_TRUE(editor);
    auto* memo = editor->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemo"));
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(QStringLiteral("  ' \u03a9\n"));   // no character of Windows-1252
    const QString typed = memo->toPlainText();
    QListWidget* tasks = Form()->ListBoxTask();
    tasks->setCurrentRow(1);   // LADDER
    messages->clear();
    messages->answer(MessageResult::Yes);   // delete it
    form->HostContext().TaskList->Delete(tasks, false);
    Settle();
    EXPECT_EQ(form->HostContext().TaskList->Count(), 2) << "nothing deleted";
    EXPECT_EQ(tasks->count(), 2);
    EXPECT_EQ(ShownWindow("TaskFormMain"), editor);
    EXPECT_EQ(memo->toPlainText(), typed);
    EXPECT_GE(messages->shown().size(), 1u) << Shown();   // the question (the editor says why it refuses)

    // Rename MAIN onto an existing text file: the question names the loss.
    memo->undo();
    memo->insertPlainText(QStringLiteral("  C = 3\n"));
    writeFile(ProjectFolder(plant) + "/SPARE.TSK", "PROG\r\nEND PROG\r\n");
    tasks->setCurrentRow(0);
    dialogs->then([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(QStringLiteral("SPARE"));
        Press(d, "OkButton");
    });
    messages->clear();
    messages->answer(MessageResult::No);
    dialogs->then([](QDialog& d) { Press(d, "CancelButton"); });
    form->HostContext().TaskList->Edit(plant, tasks, false);
    Settle();
    ASSERT_FALSE(messages->shown().empty()) << Shown();
    EXPECT_TRUE(messages->shown()[0].text.contains(ReadString(3700))) << Shown();
    EXPECT_EQ(ShownWindow("TaskFormMain"), editor) << "No keeps the editor";
}

// The CANopen dialog keeps its node numbers and bit rate in the project file
// ([SLOT C]): a save writes them with the project's other keys, a close asks
// for them and writes them on Yes, and No leaves the project file without
// them.
TEST_F(ProjectDataWindowsTest, TheCanOpenDialogsProjectKeysAreSavedWithTheProjectAndDroppedByNo)
{
    {
        TCardList cards;
        ASSERT_TRUE(cards.ReadFromFile(plant));
        changeModel(cards.List[2], TModel::KXNCard);
        cards.InitCard(2);
        cards.List[2].Name = QStringLiteral("NODES");
        ASSERT_TRUE(cards.WriteToFile(plant));
    }
    const QByteArray projectBytes = readFile(plant);
    for (const Step step : {Step::Save, Step::Compile, Step::CloseYes, Step::CloseNo, Step::Quit}) {
        SCOPED_TRACE(StepName(step));
        OpenProject(plant);
        Form()->ProjectFormKeyPress(QChar(u'C'));
        Form()->ProjectMenuItemViewClick();
        Settle();
        QWidget* dialog = ShownWindowWith("CanSpinEditNodeIdDistant");
        ASSERT_TRUE(dialog);
        dialog->findChild<QSpinBox*>(QStringLiteral("CanSpinEditNodeIdDistant"))->setValue(5);
        messages->clear();

        Take(step, [] {});
        const IniFile ini(plant);
        if (step == Step::CloseNo) {
            EXPECT_EQ(readFile(plant).contains("SLOT C"), projectBytes.contains("SLOT C")) << "No writes nothing";
            EXPECT_FALSE(ini.readSection(QStringLiteral("SLOT C")).contains(QStringLiteral("NodeIdDistant")));
        } else {
            EXPECT_EQ(ini.readString(QStringLiteral("SLOT C"), QStringLiteral("NodeIdDistant")), QStringLiteral("5"))
                << Shown();
        }
        if (step != Step::Save && step != Step::Compile) {
            EXPECT_FALSE(ShownWindowWith("CanSpinEditNodeIdDistant"));
        }
        if (step == Step::CloseYes || step == Step::CloseNo || step == Step::Compile) {
            EXPECT_FALSE(messages->shown().empty()) << "the save question came";
        }
        Finish(step);
        writeFile(plant, projectBytes);
        FreshMessages();
    }
}

namespace {

// One kind of window whose item the project window can delete or rename.
struct ItemWindowKind {
    const char* name;
    const char* control;                            // a control of its window
    std::function<void()> open;                     // opens it and changes what it shows
    std::function<void()> remove;                   // deletes its item (the question answered Yes)
    std::function<void(const QString&)> rename;     // renames its item
    std::function<bool(const QString&)> inFiles;    // after a save: the change is under the new name
    std::function<bool()> itemGone;                 // after a save: the item is no longer in the project
};

} // namespace

// The table: every kind of window that has an item × deleting and renaming
// that item while the window is open and changed. A delete takes the window
// with its item and the save leaves no trace of it; a rename keeps what the
// window showed, which the next save writes under the new name (the ladder
// editor closes through its own close first, its text generated). The second
// project's files never change.
TEST_F(ProjectDataWindowsTest, DeletingOrRenamingAnItemKeepsWhatItsOpenWindowShowsOrDropsItWithTheItem)
{
    auto taskNamed = [this](const QString& name) {
        return form->HostContext().TaskList->Find(name) ? form->HostContext().TaskList->GetTask() : nullptr;
    };
    auto renameTask = [this](int row, const QString& name) {
        Form()->ListBoxTask()->setCurrentRow(row);
        dialogs->then([name](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(name);
            Press(d, "OkButton");
        });
        form->HostContext().TaskList->Edit(plant, Form()->ListBoxTask(), false);
    };
    auto deleteTask = [this](int row) {
        Form()->ListBoxTask()->setCurrentRow(row);
        form->HostContext().TaskList->Delete(Form()->ListBoxTask(), false);
    };
    auto savedVar = [this](const QString& name) -> std::optional<QByteArray> {
        TVarList saved;
        EXPECT_TRUE(saved.ReadFromFile(plant, nullptr));
        if (!saved.Find(name))
            return std::nullopt;
        return saved.GetVar()->Data;
    };
    const ItemWindowKind kinds[] = {
        {"task editor", "TaskColorMemo",
         [this] {
             form->HostContext().TaskList->Show(0, 1);
             QWidget* w = ShownWindow("TaskFormMain");
             ASSERT_TRUE(w);
             auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemo"));
             memo->moveCursor(QTextCursor::End);
             memo->insertPlainText(QStringLiteral("  B = 2\n"));
         },
         [deleteTask] { deleteTask(0); }, [renameTask](const QString& name) { renameTask(0, name); },
         [this](const QString& name) { return readFile(ProjectFolder(plant) + "/" + name + ".TSK").contains("B = 2"); },
         [taskNamed] { return !taskNamed(QStringLiteral("MAIN")); }},
        {"ladder editor", "LadderPLCDgridplantravail", [this] { form->HostContext().TaskList->Show(1, 0); },
         [deleteTask] { deleteTask(1); }, [renameTask](const QString& name) { renameTask(1, name); },
         [this](const QString& name) {
             const QByteArray text = readFile(ProjectFolder(plant) + "/" + name + ".TSK");
             return !text.isEmpty() && text != kStaleLadderText;
         },
         [taskNamed] { return !taskNamed(QStringLiteral("LADDER")); }},
        {"data window", "VarStringGrid",
         [this] {
             form->HostContext().VarList->Show(0);
             QWidget* w = ShownWindowWith("VarStringGrid");
             ASSERT_TRUE(w);
             auto* view = w->findChild<QTableView*>(QStringLiteral("VarStringGrid"));
             view->model()->setData(view->model()->index(1, 1), QStringLiteral("7"), Qt::EditRole);
         },
         [this] {
             Form()->ListBoxVar()->setCurrentRow(0);
             form->HostContext().VarList->Delete(Form()->ListBoxVar(), false);
         },
         [this](const QString& name) {
             Form()->ListBoxVar()->setCurrentRow(0);
             dialogs->then([name](QDialog& d) {
                 d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(name);
                 // The fixture's array has no address; a saved variable needs one.
                 d.findChild<QLineEdit*>(QStringLiteral("AdressEdit"))->setText(QStringLiteral("1"));
                 Press(d, "OkButton");
             });
             form->HostContext().VarList->Edit(plant, form->HostContext().ConstList, false, Form()->ListBoxVar());
         },
         [savedVar](const QString& name) {
             const auto data = savedVar(name);
             return data && data->size() >= 2 && (*data)[1] == 7;
         },
         [savedVar] { return !savedVar(QStringLiteral("TABLE")); }},
        {"card dialog", "Input3Edit",
         [this] {
             Form()->ProjectFormKeyPress(QChar(u'A'));
             Form()->ProjectMenuItemViewClick();
             QWidget* cardDialog = ShownWindowWith("Input3Edit");
             ASSERT_TRUE(cardDialog);
             auto* edit = cardDialog->findChild<QLineEdit*>(QStringLiteral("Input3Edit"));
             edit->setFocus();
             edit->selectAll();
             QTest::keyClicks(edit, QStringLiteral("PUMP"));
         },
         [this] { form->HostContext().CardList->DeleteCard(0); },
         [this](const QString& name) {
             dialogs->then([name](QDialog& d) {
                 d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(name);
                 Press(d, "OkButton");
             });
             form->HostContext().CardList->ModifyCard(0);
         },
         [this](const QString& name) {
             const TCardList cards = SavedCards(plant);
             return cards.List[0].Name == name && cards.List[0].KXC.InputName[2] == QLatin1String("PUMP");
         },
         [this] { return SavedCards(plant).List[0].Model == TModel::None; }},
    };
    for (const ItemWindowKind& kind : kinds) {
        for (const bool renaming : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (renaming ? " × rename" : " × delete"));
            const Files otherBefore = Project(other);
            OpenProject(plant);
            const Files before = Project(plant);
            const QByteArray projectBytes = readFile(plant);
            kind.open();
            Settle();
            ASSERT_TRUE(ShownWindowWith(kind.control));
            messages->clear();

            if (renaming)
                kind.rename(QStringLiteral("NEWNAME"));
            else
                kind.remove();
            Settle();
            if (!renaming) {
                EXPECT_FALSE(ShownWindowWith(kind.control)) << "the window went with its item";
            }
            Command("MainMenuItemSave")->trigger();
            Settle();
            if (renaming) {
                EXPECT_TRUE(kind.inFiles(QStringLiteral("NEWNAME"))) << "the files hold what the window showed "
                                                                     << Shown();
            } else {
                EXPECT_TRUE(kind.itemGone()) << Shown();
            }
            Finish(Step::CloseNo);
            EXPECT_TRUE(Project(other) == otherBefore) << "the other project is untouched";
            QFile::remove(ProjectFolder(plant) + "/NEWNAME.TSK");
            QFile::remove(ProjectFolder(plant) + "/NEWNAME.La_");
            Restore(before, projectBytes);
            FreshMessages();
        }
    }
}

// A window that keeps its place or its options in the project file, closed
// while the project's folder cannot be written, says so in one box, as a
// failed save does (the file, that it could not be written, the system's
// reason); the project file keeps every byte.
TEST_F(ProjectDataWindowsTest, AWindowWhosePlaceCannotBeWrittenSaysSoInOneBox)
{
    const struct {
        const char* name;
        const char* control;
        std::function<void()> open;
        std::function<void(QWidget&)> change;
    } kinds[] = {
        {"task editor", "TaskColorMemo", [this] { form->HostContext().TaskList->Show(0, 1); },
         [](QWidget& w) { w.setGeometry(w.x() + 17, w.y() + 13, w.width() + 11, w.height() + 7); }},
        {"card dialog", "Input3Edit",
         [this] {
             Form()->ProjectFormKeyPress(QChar(u'A'));
             Form()->ProjectMenuItemViewClick();
         },
         [](QWidget& w) { w.move(w.x() + 17, w.y() + 13); }},
        {"data window", "VarStringGrid", [this] { form->HostContext().VarList->Show(0); },
         [](QWidget& w) { w.findChild<QCheckBox*>(QStringLiteral("LoopCheckBox"))->click(); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        OpenProject(plant);
        kind.open();
        Settle();
        QWidget* window = ShownWindowWith(kind.control);
        ASSERT_TRUE(window);
        kind.change(*window);
        Settle();
        const QByteArray before = readFile(plant);
        const QString folder = QFileInfo(plant).absolutePath();
        ASSERT_EQ(QProcess::execute("chattr", {"+i", folder}), 0);
        auto unseal = qScopeGuard([&folder] { QProcess::execute("chattr", {"-i", folder}); });
        FreshMessages();
        window->close();
        Settle();
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        const ShownMessage& box = messages->shown()[0];
        EXPECT_TRUE(box.text.startsWith(Text(441) + "\n" + plant + ": ")) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(Text(3420))) << box.text.toStdString();
        EXPECT_EQ(box.caption, Text(375));
        EXPECT_EQ(readFile(plant), before);
        unseal.dismiss();
        QProcess::execute("chattr", {"-i", folder});
        FreshMessages();
        Finish(Step::CloseNo);
    }
}
