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
#include <QCheckBox>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QScopeGuard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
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

// The window a shown control is in: its own window, or the main window's
// child that holds it.
QWidget* WindowOf(const char* control)
{
    QWidget* top = ShownWindowWith(control);
    for (QWidget* w = top ? top->findChild<QWidget*>(QLatin1String(control)) : nullptr; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
            return w;
    return top;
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
enum class Step { Save, Compile, CompileNo, CloseYes, CloseNo, OpenOther, Quit, OpenAgain };
const char* StepName(Step s)
{
    switch (s) {
    case Step::Save: return "Save";
    case Step::Compile: return "Compile";
    case Step::CompileNo: return "Compile, No";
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
        case Step::CompileNo:
            messages->answer(MessageResult::No);
            Command("MainMenuItemCompile")->trigger();
            break;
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

// The working file's layout: 64 local names of 256 bytes, then rows of 12
// cells of 1085 bytes; in a cell, its brush and pen at 302 (8 bytes), and a
// contact's name (a length byte and its characters) at 311.
constexpr qsizetype kLadNames = 64 * 256, kLadCell = 1085, kLadRow = 12 * kLadCell;

// The diagram a stored ladder file holds, to compare by content: the working
// file's bytes (the stored file is one zlib stream) without the cells'
// colours, into which the editor's selection is drawn: a store of the same
// diagram may differ there.
QByteArray Diagram(const QByteArray& stored)
{
    if (stored.isEmpty())
        return {};
    QByteArray diagram = qUncompress(QByteArray::fromHex("00100000") + stored);   // room for 1 MB to start with
    for (qsizetype cell = kLadNames; cell + kLadCell <= diagram.size(); cell += kLadCell)
        diagram.replace(cell + 302, 8, QByteArray(8, '\0'));
    return diagram;
}

QString ContactName(const QByteArray& diagram, int row, int col)
{
    const qsizetype at = kLadNames + row * kLadRow + col * kLadCell + 311;
    if (diagram.size() <= at)
        return QStringLiteral("(no cell)");
    return QString::fromLatin1(diagram.mid(at + 1, uchar(diagram[at])));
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
    int speedChosen = -1;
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
        {"serial port dialog", "SpeedComboBox", [this] { form->HostContext().CardList->ShowCard(kSerial1Slot); },
         [&speedChosen] {
             QWidget* w = ShownWindowWith("SpeedComboBox");
             ASSERT_TRUE(w);
             auto* speed = w->findChild<QComboBox*>(QStringLiteral("SpeedComboBox"));
             speedChosen = speed->currentIndex() == 8 ? 7 : 8;
             speed->setCurrentIndex(speedChosen);
         },
         [this, &speedChosen](const Files&) {
             return SavedCards(plant).List[kSerial1Slot].Comm1.Speed == speedChosen;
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
                // Nor does anything that closes with the project: the
                // windows' places and options stay as the file had them.
                EXPECT_EQ(readFile(plant), projectBytes) << "the project file keeps every byte";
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

// The ladder editor hands its text back to every command that saves,
// compiles or closes, as a task editor does: into the task, in memory. The
// files (the task's text, the stored diagram and its [Ladder] entry) are
// written by a save alone (Save, Yes at a question), so that after No they
// hold what was saved; opening the editor leaves no working file behind.
// Save and Compile keep the editor open; every close of the project closes
// it.
TEST_F(ProjectDataWindowsTest, TheLadderEditorHandsItsTextBackToEveryCommandAndClosesWithItsProject)
{
    const Step steps[] = {Step::Save,     Step::Compile,   Step::CompileNo, Step::CloseYes,
                          Step::CloseNo,  Step::OpenOther, Step::Quit};
    const QString folder = ProjectFolder(plant);
    for (const Step step : steps) {
        SCOPED_TRACE(StepName(step));
        const Files otherBefore = Project(other);
        OpenProject(plant);
        const Files before = Project(plant);
        const QByteArray projectBytes = readFile(plant);
        form->HostContext().TaskList->Show(1, 0);
        Settle();
        ASSERT_TRUE(ShownWindow("PLCMAIN"));
        EXPECT_FALSE(QFile::exists(folder + "/LADDER.Lad")) << "no working file in the project's folder";
        messages->clear();

        Take(step, [] {});
        Settle();
        const bool staysOpen = step == Step::Save || step == Step::Compile || step == Step::CompileNo;
        if (staysOpen) {
            EXPECT_TRUE(ShownWindow("PLCMAIN")) << "the editor stays open";
            TTaskList& tasks = *form->HostContext().TaskList;
            ASSERT_TRUE(tasks.Find(QStringLiteral("LADDER")));
            EXPECT_NE(tasks.GetTask()->Text, kStaleLadderText) << "the task holds the diagram's text";
        } else {
            EXPECT_FALSE(ShownWindow("PLCMAIN")) << "the editor went with its project";
        }
        const QByteArray text = readFile(folder + "/LADDER.TSK");
        if (step == Step::CompileNo || step == Step::CloseNo) {
            const Files after = Project(plant);
            EXPECT_EQ(text, kStaleLadderText) << "No writes no text";
            EXPECT_EQ(after.value("LADDER.La_"), before.value("LADDER.La_")) << "nor the diagram";
            EXPECT_EQ(after.value("PLANT.PRJ"), before.value("PLANT.PRJ"));
        } else {
            EXPECT_NE(text, kStaleLadderText) << "the text is the diagram's";
            EXPECT_TRUE(text.toUpper().contains("END PROG")) << text.toStdString();
            EXPECT_EQ(readFile(folder + "/LADDER.~TS"), kStaleLadderText) << "the backup holds the former text";
        }
        if (step == Step::Save) {
            // A second save with nothing changed marks nothing changed.
            Command("MainMenuItemSave")->trigger();
            Settle();
            EXPECT_FALSE(form->HostContext().TaskList->Modify) << "the same text again is no change";
        }
        EXPECT_FALSE(QFile::exists(folder + "/LADDER.Lad")) << "no working file in the project's folder";
        if (step == Step::OpenOther)
            Command("MainMenuItemClose")->trigger();
        Finish(step);
        EXPECT_TRUE(Project(other) == otherBefore) << "the other project is untouched";
        QFile::remove(folder + "/LADDER.~TS");
        Restore(before, projectBytes);
        FreshMessages();
    }
}

// Saved under a new name with the ladder editor and a card dialog open, the
// project's former files keep every byte, and the windows' later saves and
// closes write into the project under its new name.
TEST_F(ProjectDataWindowsTest, OpenWindowsFollowTheirProjectToTheNameSaveAsGivesIt)
{
    OpenProject(plant);
    const Files before = Project(plant);
    form->HostContext().TaskList->Show(1, 0);
    Settle();
    ASSERT_TRUE(ShownWindow("PLCMAIN"));
    Form()->ProjectFormKeyPress(QChar(u'A'));
    Form()->ProjectMenuItemViewClick();
    Settle();
    QWidget* cardDialog = ShownWindowWith("Input3Edit");
    ASSERT_TRUE(cardDialog);
    cardDialog->move(140, 60);
    const QString moved = path("MOVED/MOVED.PRJ");
    QDir().mkpath(path("MOVED"));
    AnswerSave(moved);
    Command("MainMenuItemSaveAs")->trigger();
    Settle();
    ASSERT_EQ(form->HostContext().ProjectFile, moved);
    const QByteArray plantBytes = readFile(plant);
    EXPECT_TRUE(Project(plant) == before) << "Save As leaves the former project: " << Differing(before, Project(plant));
    const QString folder = ProjectFolder(moved);
    const QByteArray text = readFile(folder + "/LADDER.TSK");
    EXPECT_NE(text, kStaleLadderText) << "the new project holds the diagram's text";
    EXPECT_TRUE(QFile::exists(folder + "/LADDER.La_"));

    QFile::remove(folder + "/LADDER.La_");
    Command("MainMenuItemSave")->trigger();
    Settle();
    EXPECT_TRUE(QFile::exists(folder + "/LADDER.La_")) << "the diagram is stored in the open project";
    EXPECT_TRUE(IniFile(moved).keyExists("Ladder", "LADDER.Lad"));
    messages->answer(MessageResult::Yes);
    Command("MainMenuItemClose")->trigger();
    Settle();
    EXPECT_FALSE(ShownWindow("PLCMAIN"));
    EXPECT_FALSE(ShownWindowWith("Input3Edit"));
    EXPECT_TRUE(Project(plant) == before) << Differing(before, Project(plant));
    EXPECT_EQ(readFile(plant), plantBytes) << "no window wrote into the former project's file";
    EXPECT_TRUE(IniFile(moved).keyExists("Card0", "NormPos")) << "the dialog's place is the open project's";
    EXPECT_EQ(readFile(folder + "/LADDER.TSK"), text);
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
    const QByteArray projectBytes = readFile(plant);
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
        EXPECT_FALSE(QFile::exists(ProjectFolder(plant) + "/LADDER.La_")) << "the diagram is not stored";
        EXPECT_EQ(readFile(plant), projectBytes) << "nor its entry in the project file";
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
// editor stays open on its renamed task). The second project's files never
// change.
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
             // The task carries every file it has: its text and its diagram,
             // the one its editor stores under the new name at the save (the
             // same diagram as the old name's, which may be in other bytes),
             // and leaves none under the old name.
             const QString folder = ProjectFolder(plant) + "/";
             const QByteArray text = readFile(folder + name + ".TSK");
             const QByteArray diagram = Diagram(readFile(folder + name + ".La_"));
             return !text.isEmpty() && text != kStaleLadderText && !diagram.isEmpty() &&
                    diagram == Diagram(readFile(path("made/SealIn.La_"))) &&
                    !QFile::exists(folder + "LADDER.La_") && !QFile::exists(folder + "LADDER.TSK");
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

    // The ladder editor with a change of its own (the contact Start made
    // Stop, as a user does it: a double click on the contact, then on the
    // name in the tree). Deleting or renaming a task writes nothing of it
    // into the saved files: its own task deleted, the editor goes with it;
    // renamed, the editor stays on it and the change is the new name's, which
    // a save writes and No takes away; another task deleted, the editor stays
    // with its change; renamed onto a text file the user takes over, the
    // question says that the editor's changes go, and they go. No at the
    // close leaves every file as saved.
    auto changeLadder = [] {
        QWidget* editor = ShownWindow("PLCMAIN");
        ASSERT_TRUE(editor);
        auto* grid = editor->findChild<QTableView*>(QStringLiteral("LadderPLCDgridplantravail"));
        ASSERT_TRUE(grid);
        const QPoint contact = grid->visualRect(grid->model()->index(1, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, contact);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, contact);
        auto* tree = editor->findChild<QTreeWidget*>(QStringLiteral("LadderPLCTreeviewName"));
        ASSERT_TRUE(tree && !tree->isHidden());
        QTreeWidgetItem* stop = tree->topLevelItem(0)->child(1);
        ASSERT_EQ(stop->text(0), QStringLiteral("Stop"));
        emit tree->itemDoubleClicked(stop, 0);
    };
    enum class LadderCommand { DeleteItsTask, RenameItsTask, DeleteAnother, RenameOntoAFile };
    const struct {
        const char* name;
        LadderCommand command;
        Step then;
    } ladderRows[] = {
        {"ladder with a change × its task deleted, then Close No", LadderCommand::DeleteItsTask, Step::CloseNo},
        {"ladder with a change × its task deleted, then Save", LadderCommand::DeleteItsTask, Step::Save},
        {"ladder with a change × its task renamed, then Close No", LadderCommand::RenameItsTask, Step::CloseNo},
        {"ladder with a change × its task renamed, then Save", LadderCommand::RenameItsTask, Step::Save},
        {"ladder with a change × another task deleted, then Close No", LadderCommand::DeleteAnother, Step::CloseNo},
        {"ladder with a change × another task deleted, then Save", LadderCommand::DeleteAnother, Step::Save},
        {"ladder with a change × its task renamed onto a text file left there, replaced, then Close No",
         LadderCommand::RenameOntoAFile, Step::CloseNo},
    };
    const QString folder = ProjectFolder(plant) + "/";
    for (const auto& row : ladderRows) {
        SCOPED_TRACE(row.name);
        const Files otherBefore = Project(other);
        if (row.command == LadderCommand::RenameOntoAFile)
            writeFile(folder + "SPARE.TSK", kMainText);
        OpenProject(plant);
        ASSERT_TRUE(Form()) << Shown();
        const Files before = Project(plant);
        const QByteArray projectBytes = readFile(plant);
        form->HostContext().TaskList->Show(1, 0);
        Settle();
        ASSERT_TRUE(ShownWindow("PLCMAIN"));
        changeLadder();
        Settle();
        messages->clear();
        switch (row.command) {
        case LadderCommand::DeleteItsTask:
            messages->answer(MessageResult::Ok);   // the delete's question
            deleteTask(1);
            break;
        case LadderCommand::RenameItsTask: renameTask(1, QStringLiteral("NEWNAME")); break;
        case LadderCommand::DeleteAnother:
            messages->answer(MessageResult::Ok);
            deleteTask(0);
            break;
        case LadderCommand::RenameOntoAFile:
            // A ladder task keeps its diagram: the text left there is
            // replaced, as the question says (its editor closes, its
            // change lost), and No at Close brings the text back.
            messages->answer(MessageResult::Yes);
            renameTask(1, QStringLiteral("SPARE"));
            ASSERT_FALSE(messages->shown().empty());
            EXPECT_EQ(messages->shown()[0].text, ReadString(4203).arg("SPARE.TSK") + "\n\r" + ReadString(3700))
                << "the question names the file and the loss";
            break;
        }
        const bool renaming = row.command == LadderCommand::RenameItsTask || row.command == LadderCommand::RenameOntoAFile;
        const bool editorGoes = row.command == LadderCommand::DeleteItsTask || row.command == LadderCommand::RenameOntoAFile;
        EXPECT_EQ(form->HostContext().TaskList->Count(), renaming ? 2 : 1) << Shown();
        Settle();
        EXPECT_TRUE(readFile(folder + "LADDER.TSK") == before.value("LADDER.TSK")) << "the saved text is kept";
        EXPECT_TRUE(readFile(folder + "LADDER.La_") == before.value("LADDER.La_")) << "the saved diagram is kept";
        EXPECT_EQ(ShownWindow("PLCMAIN") == nullptr, editorGoes) << "the editor goes only with its task's text";

        Take(row.then, [] {});
        if (row.then == Step::CloseNo) {
            EXPECT_FALSE(Form()) << Shown();
            EXPECT_TRUE(Project(plant) == before) << "No leaves every file as saved: " << Differing(before, Project(plant));
        } else if (row.command == LadderCommand::DeleteItsTask) {
            EXPECT_FALSE(taskNamed(QStringLiteral("LADDER")));
            EXPECT_TRUE(readFile(folder + "LADDER.TSK") == before.value("LADDER.TSK")) << "the change went with its task";
            EXPECT_TRUE(readFile(folder + "LADDER.La_") == before.value("LADDER.La_"));
        } else {
            const QString name = row.command == LadderCommand::RenameItsTask ? "NEWNAME" : "LADDER";
            const QByteArray text = readFile(folder + name + ".TSK");
            EXPECT_TRUE(text.contains("Stop") && !text.contains("Start")) << "the task's text is the changed diagram's: "
                                                                         << text.toStdString();
            EXPECT_EQ(ContactName(Diagram(readFile(folder + name + ".La_")), 1, 1), QStringLiteral("Stop"))
                << "the stored diagram holds the change";
            EXPECT_TRUE(IniFile(plant).keyExists("Ladder", name + ".Lad"));
            EXPECT_TRUE(ShownWindow("PLCMAIN")) << "the editor stays open";
            if (row.command == LadderCommand::RenameItsTask) {
                // The saved rename leaves nothing under the former name that
                // a later task of that name could take for its own.
                EXPECT_FALSE(QFile::exists(folder + "LADDER.TSK")) << "the former name's text goes with the save";
                EXPECT_FALSE(QFile::exists(folder + "LADDER.La_")) << "and so does its diagram";
                EXPECT_FALSE(IniFile(plant).keyExists("Ladder", "LADDER.Lad")) << "and its size key";
            }
        }
        Finish(Step::CloseNo);
        EXPECT_TRUE(Project(other) == otherBefore) << "the other project is untouched";
        for (const QString& file : QDir(folder).entryList(QDir::Files))
            if (!before.contains(file) && !file.endsWith(QLatin1String(".LCK"), Qt::CaseInsensitive))
                QFile::remove(folder + file);
        Restore(before, projectBytes);
        QFile::remove(folder + "SPARE.TSK");
        FreshMessages();
    }
}

// A project nothing changed closes without a question, whatever window was
// opened and left as it was: every kind of window × closed by itself first,
// or left open for the project's close. Its files' data keep every byte.
TEST_F(ProjectDataWindowsTest, WindowsOpenedAndLeftUnchangedLeaveTheProjectUnchangedAndNothingIsAsked)
{
    // A CANopen card in slot C and a servo axis in slot D: dialogs with keys
    // of their own in the project file.
    {
        TCardList cards;
        ASSERT_TRUE(cards.ReadFromFile(plant));
        changeModel(cards.List[2], TModel::KXNCard);
        cards.InitCard(2);
        cards.List[2].Name = QStringLiteral("NODES");
        changeModel(cards.List[3], TModel::KXQCard);
        cards.InitCard(3);
        cards.List[3].Name = QStringLiteral("AXIS");
        ASSERT_TRUE(cards.WriteToFile(plant));
    }
    // The ladder task's text made the diagram's once, as its editor leaves it.
    OpenProject(plant);
    form->HostContext().TaskList->Show(1, 0);
    Settle();
    Command("MainMenuItemSave")->trigger();
    Settle();
    Finish(Step::CloseNo);
    const struct {
        const char* name;
        const char* control;
        std::function<void()> open;
    } kinds[] = {
        {"task editor", "TaskColorMemo", [this] { form->HostContext().TaskList->Show(0, 1); }},
        {"ladder editor", "LadderPLCDgridplantravail", [this] { form->HostContext().TaskList->Show(1, 0); }},
        {"card dialog", "Input3Edit",
         [this] {
             Form()->ProjectFormKeyPress(QChar(u'A'));
             Form()->ProjectMenuItemViewClick();
         }},
        {"CANopen dialog", "CanSpinEditNodeIdDistant",
         [this] {
             Form()->ProjectFormKeyPress(QChar(u'C'));
             Form()->ProjectMenuItemViewClick();
         }},
        {"axis dialog", "NewServoTabbedNotebook",
         [this] {
             Form()->ProjectFormKeyPress(QChar(u'D'));
             Form()->ProjectMenuItemViewClick();
         }},
        {"data window", "VarStringGrid", [this] { form->HostContext().VarList->Show(0); }},
        {"accessories window", "OptionRadioButtonOn", [this] { TOptionForm::Open(*form); }},
    };
    for (const auto& kind : kinds) {
        for (const bool closedFirst : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (closedFirst ? ", closed by itself" : ", left open"));
            OpenProject(plant);
            const Files before = Project(plant);
            kind.open();
            Settle();
            QWidget* window = WindowOf(kind.control);
            ASSERT_TRUE(window);
            ASSERT_NE(window, form.get());
            messages->clear();
            if (closedFirst) {
                window->close();
                Settle();
                EXPECT_FALSE(ShownWindowWith(kind.control));
            }
            Command("MainMenuItemClose")->trigger();
            Settle();
            EXPECT_TRUE(messages->shown().empty()) << "nothing changed, nothing asked: " << Shown();
            EXPECT_FALSE(Form()) << Shown();
            EXPECT_FALSE(ShownWindowWith(kind.control));
            // A dialog with keys of its own, closed as it was shown, writes
            // neither them nor its place.
            const Files after = Project(plant);
            EXPECT_TRUE(after == before) << Differing(before, after);
            Finish(Step::CloseNo);
            FreshMessages();
        }
    }
}

// A data window opened and closed untouched writes no byte of any file, even
// on a project file that holds none of the keys the program would save (its
// own hand-written minimum); a cam window whose options the user changed
// writes them into the project file as it closes.
TEST_F(ProjectDataWindowsTest, ADataWindowClosedUntouchedChangesNoFileAndACamsChangedOptionsAreKept)
{
    const QString file = path("MINI.PRJ");
    QDir().mkpath(path("MINI.REP"));
    TVarList vars;
    const struct {
        const char* name;
        TVarType type;
        int count;
    } kinds[] = {{"REALS", VarReal, 4}, {"CAME", VarCam, 6}, {"OCTETS", VarByte, 3},
                 {"BITS", VarBit, 9},   {"MOTS", VarInteger, 3}, {"LONGS", VarLong, 3}};
    for (const auto& k : kinds) {
        auto* var = new TVar;
        var->Name = QLatin1String(k.name);
        var->Size = k.type;
        var->Len = uint8_t(k.type == VarString ? 20 : ElementLength(k.type));
        var->Saved = true;
        var->SetCount(k.count);
        var->Data = var->NewBlock(k.count);
        vars.TTypedLinkList<TVar>::Add(var);
    }
    ASSERT_TRUE(vars.WriteToFile(file, nullptr));
    const QByteArray minimal = "[Config]\r\nNbTask=0\r\n[Vesk]\r\nModele=0\r\n";
    writeFile(file, minimal);
    const auto everyByte = [&] {
        Files files{{QStringLiteral("MINI.PRJ"), readFile(file)}};
        const QDir folder(ProjectFolder(file));
        for (const QString& name : folder.entryList(QDir::Files))
            if (!name.endsWith(QLatin1String(".LCK"), Qt::CaseInsensitive))
                files.insert(name, readFile(folder.filePath(name)));
        return files;
    };
    OpenProject(file);
    ASSERT_TRUE(Form()) << Shown();
    const Files before = everyByte();
    for (int i = 0; i < int(std::size(kinds)); ++i) {
        SCOPED_TRACE(kinds[i].name);
        form->HostContext().VarList->Show(i);
        Settle();
        QWidget* w = ShownWindowWith("VarStringGrid");
        ASSERT_TRUE(w);
        w->close();
        Settle();
        EXPECT_FALSE(ShownWindowWith("VarStringGrid")) << Shown();
        const Files after = everyByte();
        EXPECT_TRUE(after == before) << "an untouched window wrote: " << Differing(before, after) << "\n"
                                     << readFile(file).toStdString();
    }

    // The cam's options changed: its window writes them as it closes.
    form->HostContext().VarList->Show(1);
    Settle();
    QWidget* cam = ShownWindowWith("LoopCheckBox");
    ASSERT_TRUE(cam);
    const QString section = cam->windowTitle();
    cam->findChild<QCheckBox*>(QStringLiteral("LoopCheckBox"))->setChecked(true);
    cam->findChild<QLineEdit*>(QStringLiteral("MasterSpeedEdit"))->setText(QStringLiteral("1200"));
    cam->close();
    Settle();
    const IniFile ini(file);
    EXPECT_EQ(ini.readString(section, QStringLiteral("Loop")), QLatin1String("1"));
    EXPECT_EQ(ini.readString(section, QStringLiteral("Speed")), QLatin1String("1200"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("PC"))) << readFile(file).toStdString();
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Compile")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Multitasking")));
    messages->answer(MessageResult::No);
    Command("MainMenuItemClose")->trigger();
    Settle();
}

// Every choice of the search over all tasks opens another window, and every
// one of them goes with its project whatever closes it, so that none lists
// the lines of a project that is no longer open.
TEST_F(ProjectDataWindowsTest, SearchWindowsGoWithTheirProject)
{
    const auto searchWindows = [] {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("MainSearchForm"))
                ++shown;
        return shown;
    };
    const Step steps[] = {Step::OpenAgain, Step::CloseYes, Step::CloseNo, Step::OpenOther, Step::Quit};
    for (const Step step : steps) {
        SCOPED_TRACE(StepName(step));
        OpenProject(plant);
        const auto open = [this] { Command("MainMenuItemSeachAll")->trigger(); };
        open();
        open();
        Settle();
        ASSERT_EQ(searchWindows(), 2);
        Take(step, open);
        EXPECT_EQ(searchWindows(), step == Step::OpenAgain ? 3 : 0) << Shown();
        if (step == Step::OpenOther) {
            messages->answer(MessageResult::No);
            Command("MainMenuItemClose")->trigger();
            Settle();
        }
        Finish(step);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("MainSearchForm"))
                w->close();
        Settle();
        FreshMessages();
    }
}

// Copy duplicates the saved project. With changes that are not saved (here
// the text of an open task editor), it first asks the save question the
// compile asks: Yes saves, and the copy holds what the window shows; No
// copies the saved project and leaves the window and the project as they
// are; Cancel copies nothing.
TEST_F(ProjectDataWindowsTest, CopyAsksTheSaveQuestionWhenWindowsHoldUnsavedChanges)
{
    const struct {
        int answer;
        bool copied;
        bool shownTextCopied;
    } cases[] = {{MessageResult::Yes, true, true}, {MessageResult::No, true, false}, {MessageResult::Cancel, false, false}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ++row;
        OpenProject(plant);
        const Files before = Project(plant);
        const QByteArray projectBytes = readFile(plant);
        form->HostContext().TaskList->Show(0, 1);
        QWidget* editor = ShownWindow("TaskFormMain");
        ASSERT_TRUE(editor);
        auto* memo = editor->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemo"));
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(QStringLiteral("  C = 3\n"));
        const QString destination = path(QStringLiteral("COPY%1").arg(row));
        dialogs->then([destination](QDialog& d) {
            d.findChild<QLineEdit*>("PathEdit")->setText(destination);
            Press(d, "OKBtn");
        });
        messages->clear();
        messages->answer(c.answer);
        Command("MainMenuItemCopy")->trigger();
        Settle();
        ASSERT_GE(messages->shown().size(), 1u);
        EXPECT_EQ(messages->shown()[0].caption, Text(377)) << Shown();
        const QString copiedTask = destination + "/PLANT.REP/MAIN.TSK";
        EXPECT_EQ(QFile::exists(copiedTask), c.copied);
        if (c.copied) {
            EXPECT_EQ(readFile(copiedTask).contains("C = 3"), c.shownTextCopied);
        }
        EXPECT_EQ(Project(plant) == before, !c.shownTextCopied) << "only Yes saves the project";
        EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("C = 3"))) << "the window keeps what it shows";
        messages->answer(MessageResult::No);
        Command("MainMenuItemClose")->trigger();
        Settle();
        ASSERT_FALSE(Form());
        Restore(before, projectBytes);
        FreshMessages();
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

// A command that closes several windows keeping their places in a project
// file that cannot be written (the project's Close) says so in one box, not
// one box per window.
TEST_F(ProjectDataWindowsTest, ClosingSeveralWindowsWhosePlacesCannotBeWrittenSaysSoInOneBox)
{
    OpenProject(plant);
    form->HostContext().TaskList->Show(0, 1);
    Settle();
    QWidget* editor = ShownWindowWith("TaskColorMemo");
    ASSERT_TRUE(editor);
    editor->setGeometry(editor->x() + 17, editor->y() + 13, editor->width() + 11, editor->height() + 7);
    Form()->ProjectFormKeyPress(QChar(u'A'));
    Form()->ProjectMenuItemViewClick();
    Settle();
    QWidget* dialog = ShownWindowWith("Input3Edit");
    ASSERT_TRUE(dialog);
    dialog->move(dialog->x() + 17, dialog->y() + 13);
    Settle();
    const QByteArray before = readFile(plant);
    const QString folder = QFileInfo(plant).absolutePath();
    ASSERT_EQ(QProcess::execute("chattr", {"+i", folder}), 0);
    auto unseal = qScopeGuard([&folder] { QProcess::execute("chattr", {"-i", folder}); });
    FreshMessages();
    messages->answer(MessageResult::No);
    Command("MainMenuItemClose")->trigger();
    Settle();
    int writeBoxes = 0;
    for (const ShownMessage& box : messages->shown())
        writeBoxes += box.caption == Text(375) ? 1 : 0;
    EXPECT_EQ(writeBoxes, 1) << Shown();
    EXPECT_EQ(readFile(plant), before);
    unseal.dismiss();
    QProcess::execute("chattr", {"-i", folder});
    FreshMessages();
}

// A task's files follow its name and its saves: a saved rename leaves nothing
// under the former name, so renaming back asks nothing and keeps the saved
// text; a file of a name that is not the task's own saved one (a leftover
// diagram) is never taken without the question, which names it; a discarded ladder task leaves neither its diagram nor
// its size key, so a new task of that name starts empty, unasked.
TEST_F(ProjectDataWindowsTest, ARenameOrADiscardedTaskLeavesNothingForAnotherTaskToTakeUnasked)
{
    TTaskList* tasks = nullptr;
    const QString folder = ProjectFolder(plant) + "/";
    auto open = [&] {
        OpenProject(plant);
        ASSERT_TRUE(Form()) << Shown();
        tasks = form->HostContext().TaskList;
    };
    // The task dialog answered with a name (and a kind for a new task); a
    // refused name cancels the dialog.
    auto dialogWith = [this](const QString& name, int kind) {
        dialogs->then([name, kind](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(name);
            if (kind >= 0)
                d.findChild<QComboBox*>(QStringLiteral("KindComboBox"))->setCurrentIndex(kind);
            Press(d, "OkButton");
            if (d.isVisible())
                d.reject();
        });
    };
    auto rename = [&](const QString& from, const QString& to) {
        Form()->ListBoxTask()->setCurrentRow(tasks->IndexOf(from));
        dialogWith(to, -1);
        tasks->Edit(plant, Form()->ListBoxTask(), false);
    };
    auto edit = [&](const QString& name, const QByteArray& text) {
        ASSERT_TRUE(tasks->Find(name));
        tasks->GetTask()->Text = text;
        tasks->GetTask()->Modified = true;
        tasks->Modify = true;
    };
    const QByteArray edited = "PROG\r\n  E% = 5\r\nEND PROG";

    // Rename, edit, save: the text is the new name's, nothing stays under the old.
    open();
    rename("MAIN", "MAIN2");
    edit("MAIN2", edited);
    Command("MainMenuItemSave")->trigger();
    EXPECT_EQ(readFile(folder + "MAIN2.TSK"), edited);
    for (const char* gone : {"MAIN.TSK", "MAIN.~TS"})
        EXPECT_FALSE(QFile::exists(folder + gone)) << gone;
    EXPECT_EQ(IniFile(plant).readString("Task0", "Name"), "MAIN2");
    // Rename back: no file of that name, no question; the save keeps the edits.
    messages->clear();
    rename("MAIN2", "MAIN");
    EXPECT_TRUE(messages->shown().empty()) << Shown();
    ASSERT_TRUE(tasks->Find("MAIN"));
    EXPECT_EQ(tasks->GetTask()->Text, edited);
    Command("MainMenuItemSave")->trigger();
    EXPECT_EQ(readFile(folder + "MAIN.TSK"), edited) << "no saved text is lost";
    EXPECT_FALSE(QFile::exists(folder + "MAIN2.TSK"));
    // Rename away and back before any save: the task's own saved file, no question.
    rename("MAIN", "MAIN3");
    edit("MAIN3", edited + "\r\n");
    messages->clear();
    rename("MAIN3", "MAIN");
    EXPECT_TRUE(messages->shown().empty()) << Shown();
    ASSERT_TRUE(tasks->Find("MAIN"));
    EXPECT_EQ(tasks->GetTask()->Text, edited + "\r\n") << "the text in memory stays the task's";
    Command("MainMenuItemSave")->trigger();
    EXPECT_EQ(readFile(folder + "MAIN.TSK"), edited + "\r\n");
    EXPECT_FALSE(QFile::exists(folder + "MAIN3.TSK"));

    // A leftover diagram of another name: the rename of a ladder task asks,
    // naming the diagram it would replace; No keeps everything as it was.
    const QByteArray leftover = readFile(path("made/SealIn.La_"));
    writeFile(folder + "SPARE.La_", leftover);
    messages->clear();
    messages->answer(MessageResult::No);
    rename("LADDER", "SPARE");
    ASSERT_EQ(messages->shown().size(), 1u) << Shown();
    EXPECT_TRUE(messages->shown()[0].text.contains("SPARE.La_")) << Shown();
    EXPECT_EQ(messages->shown()[0].text, ReadString(4203).arg("SPARE.La_")) << Shown();
    EXPECT_GE(tasks->IndexOf("LADDER"), 0) << "the name is refused";
    EXPECT_EQ(readFile(folder + "SPARE.La_"), leftover);
    EXPECT_TRUE(QFile::exists(folder + "LADDER.La_"));
    QFile::remove(folder + "SPARE.La_");
    Finish(Step::CloseNo);
    FreshMessages();

    // A ladder task added, drawn by its editor's close, then the project
    // closed with No: nothing of it stays.
    open();
    const Files before = Project(plant);
    const QByteArray projectBytes = readFile(plant);
    dialogWith("NEWLAD2", int(TKind::Ladder));
    Form()->ShowPage(3);
    tasks->Add(plant, Form()->ListBoxTask(), false);
    const int added = tasks->IndexOf("NEWLAD2");
    ASSERT_GE(added, 0) << Shown();
    tasks->Show(added, 0);
    Settle();
    QWidget* ladder = ShownWindow("PLCMAIN");
    ASSERT_TRUE(ladder);
    ladder->close();
    Settle();
    ASSERT_FALSE(ShownWindow("PLCMAIN"));
    EXPECT_TRUE(QFile::exists(folder + "NEWLAD2.La_")) << "the editor's close stores the diagram";
    EXPECT_FALSE(IniFile(plant).keyExists("Ladder", "NEWLAD2.Lad")) << "of a task the saved project has not";
    Finish(Step::CloseNo);
    for (const char* gone : {"NEWLAD2.La_", "NEWLAD2.TSK", "NEWLAD2.Lad"})
        EXPECT_FALSE(QFile::exists(folder + gone)) << gone;
    EXPECT_TRUE(Project(plant) == before) << Differing(before, Project(plant));
    EXPECT_EQ(readFile(plant), projectBytes);
    // A new task of that name: no question, the empty program.
    FreshMessages();
    open();
    dialogWith("NEWLAD2", int(TKind::Ladder));
    tasks->Add(plant, Form()->ListBoxTask(), false);
    EXPECT_TRUE(messages->shown().empty()) << Shown();
    ASSERT_TRUE(tasks->Find("NEWLAD2"));
    EXPECT_EQ(tasks->GetTask()->Text, TTask::kEmptyText);
    Finish(Step::CloseNo);
}

// A ladder task the saved project does not name yet (added, or renamed)
// stores its diagram at its editor's close without a [Ladder] entry; the
// first save that names it gives it one, the diagram's size: by Save, by
// Save As, and for a renamed task whose diagram was edited before the save.
TEST_F(ProjectDataWindowsTest, ALadderTaskSavedOnceHasItsLadderEntry)
{
    OpenProject(plant);
    ASSERT_TRUE(Form()) << Shown();
    TTaskList* tasks = form->HostContext().TaskList;
    auto closeEditor = [] {
        QWidget* ladder = ShownWindow("PLCMAIN");
        ASSERT_TRUE(ladder);
        ladder->close();
        Settle();
        ASSERT_FALSE(ShownWindow("PLCMAIN"));
    };
    auto addAndDraw = [&](const QString& name) {
        dialogs->then([name](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(name);
            d.findChild<QComboBox*>(QStringLiteral("KindComboBox"))->setCurrentIndex(int(TKind::Ladder));
            Press(d, "OkButton");
        });
        Form()->ShowPage(3);
        tasks->Add(form->HostContext().ProjectFile, Form()->ListBoxTask(), false);
        ASSERT_GE(tasks->IndexOf(name), 0) << Shown();
        tasks->Show(tasks->IndexOf(name), 0);
        Settle();
        closeEditor();
    };
    auto entryIsTheDiagramsSize = [](const QString& project, const QString& name) {
        const QString value = IniFile(project).readString("Ladder", name + ".Lad");
        const QByteArray diagram = Diagram(readFile(ProjectFolder(project) + "/" + name + ".La_"));
        EXPECT_FALSE(diagram.isEmpty()) << name.toStdString();
        return value == QString::number(diagram.size());
    };

    addAndDraw("NEWLAD");
    EXPECT_FALSE(IniFile(plant).keyExists("Ladder", "NEWLAD.Lad")) << "not saved yet";
    Command("MainMenuItemSave")->trigger();
    Settle();
    EXPECT_TRUE(entryIsTheDiagramsSize(plant, "NEWLAD"));

    addAndDraw("NEWLAD2");
    const QString moved = path("MOVED/MOVED.PRJ");
    QDir().mkpath(path("MOVED"));
    AnswerSave(moved);
    Command("MainMenuItemSaveAs")->trigger();
    Settle();
    ASSERT_EQ(form->HostContext().ProjectFile, moved);
    EXPECT_TRUE(entryIsTheDiagramsSize(moved, "NEWLAD"));
    EXPECT_TRUE(entryIsTheDiagramsSize(moved, "NEWLAD2"));

    // Renamed, a network added in its editor, closed, saved.
    Form()->ListBoxTask()->setCurrentRow(tasks->IndexOf("LADDER"));
    dialogs->then([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(QStringLiteral("RENAMED"));
        Press(d, "OkButton");
    });
    tasks->Edit(moved, Form()->ListBoxTask(), false);
    ASSERT_GE(tasks->IndexOf("RENAMED"), 0) << Shown();
    tasks->Show(tasks->IndexOf("RENAMED"), 0);
    Settle();
    QWidget* ladder = ShownWindow("PLCMAIN");
    ASSERT_TRUE(ladder);
    ladder->findChild<QAction*>(QStringLiteral("Nouveau1"))->trigger();
    closeEditor();
    Command("MainMenuItemSave")->trigger();
    Settle();
    EXPECT_FALSE(IniFile(moved).keyExists("Ladder", "LADDER.Lad"));
    EXPECT_TRUE(entryIsTheDiagramsSize(moved, "RENAMED"));
    Finish(Step::CloseNo);
}
