// Compile and send through the main window's commands: the real compiler
// library on the project's files, the save question, the error shown in the
// task editor (a recording fake), Verify syntax with and without a selected
// row, MustCompile after each kind of compile, and Send downloading into the
// controller simulator what the compiler wrote, inside the transfer frame.
#include "model/host/Libraries.h"
#include "model/project/CardList.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/BlockedClose.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "shell/DebugLink.h"
#include "shell/MainForm.h"
#include "shell/ProjectForm.h"
#include "shell/TransferFrame.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QTimer>
#include <QDialog>
#include <QPushButton>
#include <QLineEdit>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>

namespace {

const QByteArray kGoodTask = "PROG\r\nX% = 1\r\nEND PROG\r\n";
const QByteArray kBadTask = "PROG\r\nX% = 1\r\n";   // "Unexpected end of file" at 13

// A compiler that records the task it was asked to check and answers as told.
struct FakeCompiler {
    static inline QStringList asked;
    static inline QString error;
    static inline QString errorTask;   // the task it names with its error, if any
    static void Open(const QString*, TCardList**, TConstList**, TVarList**, TTaskList**, uint16_t* errPos,
                     QString* taskName, QString* errText, const TCompilerOptions*)
    {
        asked << (taskName->isEmpty() ? QStringLiteral("<project>") : *taskName);
        if (!error.isEmpty() && !errorTask.isEmpty())
            *taskName = errorTask;
        *errText = error;
        *errPos = error.isEmpty() ? 0 : 7;
    }
};

class CompileTest : public CommandsTest {
protected:
    void InstallFakeCompiler(const QString& error = QString())
    {
        FakeCompiler::asked.clear();
        FakeCompiler::error = error;
        FakeCompiler::errorTask.clear();
        Libraries().Compiler.Open = &FakeCompiler::Open;
    }
    void VerifySyntax(int selectedRow)
    {
        QListWidget* rows = Form()->ListBoxTask();
        rows->clearSelection();
        rows->setCurrentRow(-1);
        if (selectedRow >= 0)
            rows->setCurrentRow(selectedRow);
        Form()->ProjectMenuItemVerifySyntaxClick();
    }
    // A compile of the open project whose error the compiler's own text tells
    // in a box (after the assistant's box when it is on), no task editor
    // opened and the project still to be compiled.
    void CompileAndExpectTheErrorInABox(bool assistant, const QString& text)
    {
        SetAssistant(assistant);
        messages->clear();
        LibraryCalls().clear();
        Command("MainMenuItemCompile")->trigger();
        QStringList expected{text + " | " + Text(347)};
        if (assistant)
            expected.prepend(Box(364, 347));
        EXPECT_EQ(Boxes(), expected);
        EXPECT_EQ(messages->shown().back().style, MessageStyle::IconError);
        EXPECT_FALSE(LibraryCalls().join(",").contains("ShowError")) << LibraryCalls().join(", ").toStdString();
        EXPECT_TRUE(Ctx().MustCompile);
    }
    // The user flash of the simulator compared with the page files and image.
    void ExpectFlashHoldsTheCompiledProgram(const QString& prj)
    {
        const QString name = ProjectName(prj);
        const QByteArray image = readFile(ProjectFolderFile(prj, name, ".BIN"));
        const QByteArray page0 = readFile(ProjectFolderFile(prj, name, ".B00"));
        ASSERT_FALSE(image.isEmpty());
        ASSERT_FALSE(page0.isEmpty());
        const auto flash = sim->withModel([](TControllerModel& m) { return m.userFlash; });
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(flash.data()), page0.size()), page0);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(flash.data()) + TControllerModel::kImageBase, image.size()),
                  image);
    }
};

TEST_F(CompileTest, AnErrorShowsText364AndTheErrorInTheTaskEditor)
{
    OpenProjectWithTasks({{"MAIN", kBadTask}});
    SetAssistant(true);
    Command("MainMenuItemCompile")->trigger();
    EXPECT_EQ(Boxes(), QStringList{Box(364, 347)});
    EXPECT_TRUE(LibraryCalls().contains("ShowError(0,13,Unexpected end of file)"))
        << LibraryCalls().join(", ").toStdString();
    EXPECT_TRUE(Ctx().MustCompile);
}

// The task editor shows the error with the poll thread stopped around it.
TEST_F(CompileTest, AnErrorInDebugModeIsShownWithThePollThreadStoppedAroundIt)
{
    OpenProjectWithTasks({{"MAIN", kBadTask}});
    SetAssistant(false);
    StartDebugLink();
    static TMainForm* main;
    main = form.get();
    Libraries().Task.ShowError = [](uint8_t, int32_t, const QString*) {
        LibraryCalls() << QStringLiteral("ShowError, poll thread %1")
                              .arg(main->DebugLink().IsRunning() ? "running" : "stopped");
    };
    Command("MainMenuItemCompile")->trigger();
    EXPECT_TRUE(LibraryCalls().contains("ShowError, poll thread stopped"));
    EXPECT_TRUE(form->DebugLink().IsRunning());
}

TEST_F(CompileTest, ClosingTheProjectEndsTheDebugModesPollThread)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    StartDebugLink();
    Command("MainMenuItemClose")->trigger();
    EXPECT_FALSE(form->DebugLink().IsRunning());
    EXPECT_FALSE(Ctx().DebugMode);
}

TEST_F(CompileTest, SuccessShowsText365AndClearsMustCompile)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    SetAssistant(true);
    Ctx().MustCompile = true;
    Command("MainToolButtonCompile")->trigger();
    EXPECT_EQ(Boxes(), QStringList{Box(365, 347)});
    EXPECT_FALSE(Ctx().MustCompile);
    EXPECT_TRUE(QFile::exists(path("P.REP/P.BIN")));
}

// A compile without error tells the editors of the tasks it compiled, so
// that none keeps showing an error of an earlier compile; a failed one tells
// every editor but the one of the task in error, and one whose error lies in
// no task tells them all.
TEST_F(CompileTest, ACompileWithoutErrorTellsTheEditorsOfTheTasksItCompiled)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}, {"SECOND", kGoodTask}});
    InstallFakeCompiler();
    SetAssistant(false);
    LibraryCalls().clear();
    VerifySyntax(-1);
    EXPECT_TRUE(LibraryCalls().contains("Refresh(0)")) << LibraryCalls().join(", ").toStdString();
    EXPECT_TRUE(LibraryCalls().contains("Refresh(1)"));
    LibraryCalls().clear();
    VerifySyntax(1);
    EXPECT_FALSE(LibraryCalls().contains("Refresh(0)")) << LibraryCalls().join(", ").toStdString();
    EXPECT_TRUE(LibraryCalls().contains("Refresh(1)"));
    InstallFakeCompiler("Bad");
    FakeCompiler::errorTask = "MAIN";
    LibraryCalls().clear();
    VerifySyntax(-1);
    EXPECT_FALSE(LibraryCalls().contains("Refresh(0)")) << LibraryCalls().join(", ").toStdString();
    EXPECT_TRUE(LibraryCalls().contains("Refresh(1)"));
    EXPECT_TRUE(LibraryCalls().join(",").contains("ShowError(0,7,Bad)")) << LibraryCalls().join(", ").toStdString();
    FakeCompiler::errorTask.clear();
    LibraryCalls().clear();
    VerifySyntax(-1);
    EXPECT_TRUE(LibraryCalls().contains("Refresh(0)")) << LibraryCalls().join(", ").toStdString();
    EXPECT_TRUE(LibraryCalls().contains("Refresh(1)"));
    EXPECT_FALSE(LibraryCalls().join(",").contains("ShowError")) << LibraryCalls().join(", ").toStdString();
}

// The real compiler hands back the name of the last task it compiled, also
// when the whole project compiled without error: every task's editor is
// told, not only that one's.
TEST_F(CompileTest, AWholeProjectCompiledWithoutErrorClearsTheErrorOfEveryTasksEditor)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}, {"SECOND", kGoodTask}, {"THIRD", kGoodTask}});
    SetAssistant(false);
    LibraryCalls().clear();
    Command("MainMenuItemCompile")->trigger();
    for (const char* call : {"Refresh(0)", "Refresh(1)", "Refresh(2)"})
        EXPECT_TRUE(LibraryCalls().contains(call)) << call << " in " << LibraryCalls().join(", ").toStdString();
}

TEST_F(CompileTest, WithoutTheAssistantAnErrorGoesStraightToTheEditor)
{
    OpenProjectWithTasks({{"MAIN", kBadTask}});
    SetAssistant(false);
    Command("MainMenuItemCompile")->trigger();
    EXPECT_TRUE(Boxes().isEmpty()) << Shown();
    EXPECT_TRUE(LibraryCalls().contains("ShowError(0,13,Unexpected end of file)"));
}

// A file the compiler cannot write (here its image's name is taken by a
// folder: tests run with every right, so a read-only folder would not stop
// them) is no fault of a task's text: the compiler's own text is shown, and
// no task editor opens.
TEST_F(CompileTest, AFileTheCompilerCannotWriteIsShownInItsOwnWords)
{
    for (const bool assistant : {true, false}) {
        SCOPED_TRACE(assistant);
        OpenProjectWithTasks({{"MAIN", kGoodTask}});
        QDir().mkpath(path("P.REP/P.BIN"));
        CompileAndExpectTheErrorInABox(assistant, "P.BIN could not be created (Is a directory) in the folder " +
                                                      path("P.REP") +
                                                      "; make sure the folder is there and can be written, and "
                                                      "compile again.");
        QDir(path("P.REP/P.BIN")).removeRecursively();
        Command("MainMenuItemClose")->trigger();
    }
    // A folder where nothing can be made: the first file the compile makes
    // there is named, in a box too.
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    ASSERT_EQ(QProcess::execute("chattr", {"+i", path("P.REP")}), 0);
    auto unseal = qScopeGuard([this] { QProcess::execute("chattr", {"-i", path("P.REP")}); });
    SetAssistant(false);
    messages->clear();
    LibraryCalls().clear();
    Command("MainMenuItemCompile")->trigger();
    ASSERT_EQ(Boxes().size(), 1) << Boxes().join("\n").toStdString();
    EXPECT_TRUE(Boxes()[0].contains(" could not be created (Operation not permitted) in the folder " + path("P.REP")))
        << Boxes()[0].toStdString();
    EXPECT_EQ(messages->shown().back().style, MessageStyle::IconError);
    EXPECT_FALSE(LibraryCalls().join(",").contains("ShowError")) << LibraryCalls().join(", ").toStdString();
}

// A ladder task whose text its diagram has not written is told so in a box:
// no text editor opens on the task with an empty text to save in the
// diagram's place.
TEST_F(CompileTest, ALadderTaskWithoutItsTextIsShownInABoxAndNoTextEditorOpens)
{
    for (const bool assistant : {true, false}) {
        SCOPED_TRACE(assistant);
        OpenProjectWithTasks({{"MAIN", kGoodTask}, {"LAD", kGoodTask}});
        Ctx().TaskList->At(1)->Kind = TKind::Ladder;
        ASSERT_TRUE(QFile::remove(path("P.REP/LAD.TSK")));
        CompileAndExpectTheErrorInABox(assistant, "Ladder task LAD has no text written from its diagram: open the "
                                                  "task's diagram in the ladder editor and close it to write its "
                                                  "text, then compile again (the file is " +
                                                      path("P.REP/LAD.TSK") + ").");
        EXPECT_FALSE(LibraryCalls().join(",").contains("SetText(1")) << LibraryCalls().join(", ").toStdString();
        EXPECT_FALSE(QFile::exists(path("P.REP/LAD.TSK")));
        messages->answer(MessageResult::No);
        Command("MainMenuItemClose")->trigger();
    }
}

// MAIN fails, is corrected and saved, and the next compile fails with a box
// (an output it cannot write): MAIN's editor no longer shows its old error,
// since the errors shown are those of the last compile.
TEST_F(CompileTest, ACompileFailingInABoxLeavesNoEarlierErrorInTheEditors)
{
    const QString prj = OpenProjectWithTasks({{"MAIN", kBadTask}, {"SECOND", kGoodTask}});
    SetAssistant(false);
    LibraryCalls().clear();
    Command("MainMenuItemCompile")->trigger();
    ASSERT_TRUE(LibraryCalls().join(",").contains("ShowError(0,")) << LibraryCalls().join(", ").toStdString();
    writeFile(path("P.REP/MAIN.TSK"), kGoodTask);   // corrected and saved
    QDir().mkpath(path("P.REP/P.BIN"));
    LibraryCalls().clear();
    messages->clear();
    Command("MainMenuItemCompile")->trigger();
    EXPECT_EQ(Boxes(), QStringList{"P.BIN could not be created (Is a directory) in the folder " + path("P.REP") +
                                   "; make sure the folder is there and can be written, and compile again. | " +
                                   Text(347)});
    EXPECT_TRUE(LibraryCalls().contains("Refresh(0)")) << LibraryCalls().join(", ").toStdString();
    EXPECT_TRUE(LibraryCalls().contains("Refresh(1)"));
    QDir(path("P.REP/P.BIN")).removeRecursively();
}

// An error that belongs to no task of the project (global variables that do
// not fit the data segment are refused before any task is read) has no task
// editor to show it: its text is shown in a box, with the assistant's box or
// without it, instead of being lost.
TEST_F(CompileTest, AnErrorOfNoTaskIsShownInItsOwnWords)
{
    // 300 strings of 255 characters: more than the data segment holds.
    QByteArray variable(364, '\0');
    variable[0] = 3;
    variable.replace(1, 3, "BIG");
    variable[257] = char(255);
    variable[261] = char(300 & 0xFF);
    variable[262] = char(300 >> 8);
    variable[359] = 5;
    variable += QByteArray(255 * 300, ' ');
    for (const bool assistant : {true, false}) {
        SCOPED_TRACE(assistant);
        const QString prj = OpenProjectWithTasks({{"MAIN", kGoodTask}});
        Command("MainMenuItemClose")->trigger();
        writeFile(path("P.REP/P.VAR"), variable);
        OpenProject(prj);
        CompileAndExpectTheErrorInABox(assistant, "The variable BIG needs 76800 bytes of the data segment, which has "
                                                  "65276 bytes left for it; make it smaller, or take other variables "
                                                  "out of the project.");
        Command("MainMenuItemClose")->trigger();
    }
}

// A task added and never opened has its text file: the project compiles.
TEST_F(CompileTest, ATaskAddedAndNeverOpenedCompiles)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    SetAssistant(false);
    Form()->ShowPage(3);
    dialogs->then([](QDialog& d) {
        d.findChild<QLineEdit*>("NameEdit")->setText("IDLE");
        d.findChild<QPushButton*>("OkButton")->click();
    });
    Command("MainMenuItemAdd")->trigger();
    ASSERT_EQ(Ctx().TaskList->Count(), 2);
    EXPECT_TRUE(QFile::exists(path("P.REP/IDLE.TSK")));
    messages->answer(MessageResult::Yes);
    Command("MainMenuItemCompile")->trigger();
    EXPECT_FALSE(Ctx().MustCompile) << Shown();
    EXPECT_FALSE(LibraryCalls().join(",").contains("ShowError")) << LibraryCalls().join(", ").toStdString();
    EXPECT_TRUE(QFile::exists(path("P.REP/P.BIN")));
}

TEST_F(CompileTest, AnErrorInAProjectWithoutAFileAsksToSaveFirst)
{
    NewProject();
    InstallFakeCompiler("Bad");
    SetAssistant(true);
    Command("MainMenuItemCompile")->trigger();
    EXPECT_EQ(Boxes(), (QStringList{Box(364, 347), Box(270, 271)}));
}

// A project never saved has no task files for the compiler to read: the
// compile of a task added to it, the save answered No, asks to save the
// project first, not to mend a file the user never made.
TEST_F(CompileTest, ATaskOfAProjectWithoutAFileAsksToSaveFirstNotForItsFile)
{
    NewProject();
    SetAssistant(false);
    Form()->ShowPage(3);
    dialogs->then([](QDialog& d) {
        d.findChild<QLineEdit*>("NameEdit")->setText("MAIN");
        d.findChild<QPushButton*>("OkButton")->click();
    });
    Command("MainMenuItemAdd")->trigger();
    ASSERT_EQ(Ctx().TaskList->Count(), 1);
    messages->clear();
    messages->answer(MessageResult::No);
    Command("MainMenuItemCompile")->trigger();
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().last(), Box(270, 271)) << Shown();
    EXPECT_FALSE(Boxes().join("\n").contains("Can't open")) << Shown();
    EXPECT_TRUE(Ctx().MustCompile);
}

TEST_F(CompileTest, VerifySyntaxChecksTheSelectedTaskOrElseTheWholeProject)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}, {"SECOND", kGoodTask}});
    InstallFakeCompiler();
    SetAssistant(false);
    VerifySyntax(1);
    VerifySyntax(-1);
    Command("MainMenuItemCompile")->trigger();
    EXPECT_EQ(FakeCompiler::asked, (QStringList{"SECOND", "<project>", "<project>"}));
}

// The task checked is the one selected when Verify syntax was asked for,
// whatever the save question's answer: a save lists the tasks afresh, and
// the check must then neither take another task nor become a whole compile.
TEST_F(CompileTest, VerifySyntaxAfterTheSaveQuestionChecksTheTaskThatWasSelected)
{
    const struct {
        const char* modified;
        int answer;
    } cases[] = {{"tasks", MessageResult::Yes}, {"tasks", MessageResult::No}, {"cards", MessageResult::Yes},
                 {"variables", MessageResult::Yes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.modified) + " " + std::to_string(c.answer));
        OpenProjectWithTasks({{"MAIN", kGoodTask}, {"SECOND", kGoodTask}, {"THIRD", kGoodTask}});
        InstallFakeCompiler();
        SetAssistant(false);
        if (QByteArray(c.modified) == "tasks")
            Ctx().TaskList->Modify = true;
        else if (QByteArray(c.modified) == "cards")
            Ctx().CardList->Modified = true;
        else
            Ctx().VarList->Modified = true;
        messages->clear();
        messages->answer(c.answer);
        VerifySyntax(1);
        ASSERT_FALSE(Boxes().isEmpty());   // the save question
        EXPECT_EQ(FakeCompiler::asked, QStringList{"SECOND"});
        Ctx().CardList->Modified = Ctx().VarList->Modified = Ctx().TaskList->Modify = false;
        Command("MainMenuItemClose")->trigger();
    }
}

// A check of one task rebuilds neither the image nor the page files: only a
// compile of the whole project clears MustCompile.
TEST_F(CompileTest, ASuccessfulCheckOfOneTaskLeavesMustCompileSet)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    InstallFakeCompiler();
    SetAssistant(false);
    Ctx().MustCompile = true;
    VerifySyntax(0);
    EXPECT_EQ(FakeCompiler::asked, QStringList{"MAIN"});
    EXPECT_TRUE(Ctx().MustCompile);
    VerifySyntax(-1);
    EXPECT_FALSE(Ctx().MustCompile);
    InstallFakeCompiler("Bad");
    VerifySyntax(0);
    EXPECT_TRUE(Ctx().MustCompile);
}

TEST_F(CompileTest, TheSaveQuestionsThreeAnswers)
{
    const struct {
        int answer;
        bool saved;
        bool compiled;
    } cases[] = {
        {MessageResult::Yes, true, true}, {MessageResult::No, false, true}, {MessageResult::Cancel, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        OpenProjectWithTasks({{"MAIN", kGoodTask}});
        InstallFakeCompiler();
        SetAssistant(false);
        Ctx().CardList->Modified = true;
        messages->clear();
        messages->answer(c.answer);
        Command("MainMenuItemCompile")->trigger();
        ASSERT_FALSE(Boxes().isEmpty());
        EXPECT_EQ(Boxes()[0], Text(104) + "\n\r" + Text(105) + " | " + Text(377));
        EXPECT_EQ(!Ctx().CardList->Modified, c.saved);
        EXPECT_EQ(!FakeCompiler::asked.isEmpty(), c.compiled);
        Ctx().CardList->Modified = false;
        Command("MainMenuItemClose")->trigger();
    }
}

// A text the task editor cannot hand back (characters a task file cannot
// hold, or too long) stays in the editor only: compiling or sending would
// take the old text of the task's file and report the old program as the
// user's. Nothing is compiled nor sent; the editor has said why.
TEST_F(CompileTest, ATextTheEditorCannotHandBackIsNeitherCompiledNorSent)
{
    static int32_t length;
    for (const int32_t refused : {-1, TTask::kMaxText + 1}) {
        SCOPED_TRACE(refused);
        OpenProjectWithTasks({{"MAIN", kGoodTask}});
        SetAssistant(true);
        Command("MainMenuItemCompile")->trigger();
        ASSERT_FALSE(Ctx().MustCompile) << Shown();
        length = refused;
        Libraries().Task.GetTextLen = [](uint8_t) { return length; };
        InstallFakeCompiler();
        messages->clear();
        Command("MainMenuItemCompile")->trigger();
        VerifySyntax(0);
        EXPECT_TRUE(FakeCompiler::asked.isEmpty()) << FakeCompiler::asked.join(", ").toStdString();
        EXPECT_FALSE(Boxes().contains(Box(365, 347))) << Shown();
        SetAssistant(false);
        Command("MainMenuItemSendTasks")->trigger();
        EXPECT_TRUE(FakeCompiler::asked.isEmpty()) << FakeCompiler::asked.join(", ").toStdString();
        EXPECT_EQ(RequestsRead(), 0);
        Libraries().Task.GetTextLen = nullptr;
        Command("MainMenuItemClose")->trigger();
    }
}

// A Yes to the save question whose save fails (here the task's backup name
// is taken by a folder) compiles nothing: the compiler would read the old
// text of the task's file and report it compiled.
TEST_F(CompileTest, AYesWhoseSaveFailsCompilesNothing)
{
    static const QByteArray edited = kBadTask;
    for (const bool verify : {false, true}) {
        SCOPED_TRACE(verify);
        OpenProjectWithTasks({{"MAIN", kGoodTask}});
        SetAssistant(true);
        Ctx().MustCompile = true;
        ASSERT_TRUE(QDir().mkpath(path("P.REP/MAIN.~TS")));
        Libraries().Task.GetTextLen = [](uint8_t) { return int32_t(edited.size()); };
        Libraries().Task.GetText = [](uint8_t, QByteArray* text) {
            *text = edited;
            return true;
        };
        messages->clear();
        messages->answer(MessageResult::Yes);
        if (verify)
            VerifySyntax(0);
        else
            Command("MainMenuItemCompile")->trigger();
        EXPECT_FALSE(Boxes().contains(Box(365, 347))) << Shown();
        EXPECT_TRUE(Ctx().MustCompile);
        EXPECT_FALSE(QFile::exists(path(verify ? "P.REP/MAIN.OBJ" : "P.REP/P.BIN")));
        EXPECT_EQ(readFile(path("P.REP/MAIN.TSK")), kGoodTask);
        EXPECT_TRUE(Ctx().TaskList->Modify);
        Libraries().Task.GetTextLen = nullptr;
        Libraries().Task.GetText = [](uint8_t, QByteArray*) { return false; };
        messages->answer(MessageResult::No);
        Command("MainMenuItemClose")->trigger();
        QDir(path("P.REP/MAIN.~TS")).removeRecursively();
    }
}

// A No to the save question compiles the task files, not the texts taken
// from the editors: the program compiled is not the project's, and must not
// count as compiled. Else a later save and send would download the old
// program for the new text (here one with an error) without a word.
TEST_F(CompileTest, ACompileOfTheFilesWithEditedTextsUnsavedLeavesMustCompileSet)
{
    static bool handedBack;
    for (const bool assistant : {false, true}) {
        SCOPED_TRACE(assistant);
        OpenProjectWithTasks({{"MAIN", kGoodTask}});
        SetAssistant(assistant);
        // The editor hands its changed text back once, as the real one does.
        handedBack = false;
        Libraries().Task.GetTextLen = [](uint8_t) { return int32_t(kBadTask.size()); };
        Libraries().Task.GetText = [](uint8_t, QByteArray* text) {
            if (handedBack)
                return false;
            *text = kBadTask;
            return handedBack = true;
        };
        messages->clear();
        messages->answer(MessageResult::No);
        Command("MainMenuItemCompile")->trigger();
        ASSERT_TRUE(QFile::exists(path("P.REP/P.BIN"))) << Shown();   // the files compiled
        EXPECT_TRUE(Ctx().MustCompile);
        if (assistant)
            messages->answer(MessageResult::Yes);   // without it the send saves unasked
        const auto requests = RequestsRead();
        Command("MainMenuItemSendTasks")->trigger();
        EXPECT_EQ(readFile(path("P.REP/MAIN.TSK")), kBadTask);   // saved
        EXPECT_EQ(RequestsRead(), requests) << Shown();
        EXPECT_TRUE(Ctx().MustCompile);
        Libraries().Task.GetTextLen = nullptr;
        Command("MainMenuItemClose")->trigger();
    }
}

TEST_F(CompileTest, CompileWithNothingModifiedAsksNothing)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    InstallFakeCompiler();
    SetAssistant(false);
    Command("MainMenuItemCompile")->trigger();
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(FakeCompiler::asked, QStringList{"<project>"});
}

TEST_F(CompileTest, SendWithoutTheAssistantSavesCompilesAndDownloads)
{
    const QString prj = OpenProjectWithTasks({{"MAIN", kGoodTask}});
    SetAssistant(false);
    Ctx().MustCompile = true;
    Ctx().TaskList->Modify = true;
    Ctx().CardList->Modified = true;
    Command("MainMenuItemSendTasks")->trigger();
    EXPECT_TRUE(Boxes().isEmpty()) << Shown();
    EXPECT_FALSE(Ctx().TaskList->Modify);
    EXPECT_FALSE(Ctx().CardList->Modified);
    EXPECT_FALSE(Ctx().MustCompile);
    EXPECT_FALSE(Ctx().CommInProgress);
    EXPECT_TRUE(RequestCodes().contains(int(tMessagePC::msgUserRomProg)));
    ExpectFlashHoldsTheCompiledProgram(prj);
}

TEST_F(CompileTest, SendWithTheAssistantAndNothingCompiledSendsNothing)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    SetAssistant(true);
    Ctx().MustCompile = true;
    Command("MainMenuItemSendTasks")->trigger();
    EXPECT_EQ(Boxes(), QStringList{Text(208) + "\r" + Text(209) + " | " + Text(210)});
    EXPECT_EQ(RequestsRead(), 0);
}

TEST_F(CompileTest, SendWithTheAssistantCancelledAtTheQuestionStillSendsACompiledProgram)
{
    const QString prj = OpenProjectWithTasks({{"MAIN", kGoodTask}});
    SetAssistant(false);
    Command("MainMenuItemCompile")->trigger();
    ASSERT_FALSE(Ctx().MustCompile);
    SetAssistant(true);
    Ctx().CardList->Modified = true;
    messages->answer(MessageResult::Cancel);
    Command("MainMenuItemSendTasks")->trigger();
    EXPECT_TRUE(Ctx().CardList->Modified);   // nothing saved
    ExpectFlashHoldsTheCompiledProgram(prj);
}

TEST_F(CompileTest, SendInDebugModeDownloadsBetweenTheStopAndTheRestartOfThePollThread)
{
    const QString prj = OpenProjectWithTasks({{"MAIN", kGoodTask}});
    SetAssistant(false);
    Command("MainMenuItemCompile")->trigger();
    StartDebugLink();
    int stops = 0;
    QObject::connect(&form->DebugLink(), &TDebugLink::LinkCleared, [&stops] { ++stops; });
    Ctx().TerminalOpened = true;
    LibraryCalls().clear();
    Command("MainToolButtonSendTasks")->trigger();
    EXPECT_TRUE(Boxes().isEmpty()) << Shown();
    ExpectFlashHoldsTheCompiledProgram(prj);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(form->DebugLink().IsRunning());
    EXPECT_EQ(LibraryCalls(), (QStringList{"GetText(0)", "Hide terminal", "Show terminal"}));
    Ctx().TerminalOpened = false;
}

// ---------------------------------------------------------------- the transfer frame

TEST_F(CompileTest, InDebugModeAnOpenTerminalRefusesTheTransferWithTheAssistant)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    StartDebugLink();
    SetAssistant(true);
    Ctx().TerminalOpened = true;
    bool ran = false;
    EXPECT_FALSE(RunTransferFrame(*form, [&ran] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(Boxes(), QStringList{Text(360) + "\r\n" + Text(361) + " | Information"});
    EXPECT_TRUE(form->DebugLink().IsRunning());
    Ctx().TerminalOpened = false;
    Ctx().ScopeOpened = true;
    messages->clear();
    RunTransferFrame(*form, [&ran] { ran = true; });
    EXPECT_EQ(Boxes(), QStringList{Text(360) + "\r\n" + Text(362) + " | Information"});
    Ctx().ScopeOpened = false;
}

TEST_F(CompileTest, InDebugModeWithoutTheAssistantTheFrameHidesStopsTransfersStartsAndShows)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    StartDebugLink();
    SetAssistant(false);
    Ctx().TerminalOpened = true;
    // The terminal's Hide and Show note whether the poll thread ran then.
    static TMainForm* main;
    main = form.get();
    Libraries().Terminal.Hide = [] {
        LibraryCalls() << QStringLiteral("Hide terminal, poll thread %1")
                              .arg(main->DebugLink().IsRunning() ? "running" : "stopped");
    };
    Libraries().Terminal.Show = [] {
        LibraryCalls() << QStringLiteral("Show terminal, poll thread %1")
                              .arg(main->DebugLink().IsRunning() ? "running" : "stopped");
    };
    LibraryCalls().clear();
    bool inner = false;
    RunTransferFrame(*form, [this, &inner] {
        LibraryCalls() << QStringLiteral("transfer, poll thread %1, busy %2")
                              .arg(form->DebugLink().IsRunning() ? "running" : "stopped")
                              .arg(Ctx().CommInProgress);
        // A second command during the transfer does nothing.
        RunTransferFrame(*form, [&inner] { inner = true; });
    });
    EXPECT_FALSE(inner);
    // Hide, stop, transfer (the inner command hides and shows the terminal
    // but transfers nothing), start, Show.
    EXPECT_EQ(LibraryCalls(),
              (QStringList{"Hide terminal, poll thread running", "transfer, poll thread stopped, busy 1",
                           "Hide terminal, poll thread stopped", "Show terminal, poll thread stopped",
                           "Show terminal, poll thread running"}));
    EXPECT_TRUE(form->DebugLink().IsRunning());
    EXPECT_TRUE(Ctx().DebugMode);
    EXPECT_FALSE(Ctx().CommInProgress);
    EXPECT_TRUE(Ctx().TerminalOpened);
    Ctx().TerminalOpened = false;
}

}   // namespace

// A close of the main window that arrives while a transfer runs does not cut
// the transfer: the download, the operating-system update, the stop and the
// flash copy and check all run to their end, and the program closes
// afterwards. The close comes posted, as
// the desktop posts one to a window nothing blocks, or from the close box of
// the main window that the communication window blocks (which Qt itself
// would drop); then the communication window says the window closes at the
// transfer's end.
enum class TCloseWay { Posted, CloseBox };

class CloseDuringTransferTest : public CompileTest, public testing::WithParamInterface<TCloseWay> {
protected:
    // Runs the command with a close asked once its transfer has started;
    // true when the close was asked while the transfer ran.
    bool RunWithAClosePosted(const char* item, const QList<int>& answers, int replyDelayMs = 30)
    {
        SetAssistant(false);
        form->show();
        TSimFaults slow;
        slow.delayMs = replyDelayMs;   // each reply takes a while: the windows' events are served meanwhile
        sim->setFaults(slow);
        for (int answer : answers)
            messages->answer(answer);
        bool posted = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (posted || !Ctx().CommInProgress)
                return;
            if (GetParam() == TCloseWay::Posted) {
                posted = true;
                QCoreApplication::postEvent(form.get(), new QCloseEvent);
                return;
            }
            QWidget* comm = QApplication::activeModalWidget();
            if (!comm || comm->objectName() != QLatin1String("CommForm"))
                return;
            posted = true;
            EXPECT_TRUE(OfferBlockedClose(form.get()));
            auto* notice = comm->findChild<QLabel*>(QStringLiteral("NoticeLabel"));
            EXPECT_TRUE(notice && notice->isVisibleTo(comm));
            EXPECT_EQ(notice ? notice->text() : QString(), Text(3659));
        });
        watch.start(5);
        Command(item)->trigger();
        return posted;
    }
    // The close that waited goes ahead once the command has returned and the
    // program is back in its main loop.
    bool ClosesAfterwards()
    {
        return runMainLoopUntil([this] { return !form->isVisible(); });
    }
};

TEST_P(CloseDuringTransferTest, TheOperatingSystemUpdateRunsToItsEnd)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    for (const QString& name : {QStringLiteral("OSTRE640.BIN"), QStringLiteral("OSTRE80.BIN")})
        writeFile(programFolder() + QStringLiteral("/OS/") + name, QByteArray(600, 'o'));
    EXPECT_TRUE(RunWithAClosePosted("MainMenuItemOSUpdate", {MessageResult::Yes}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Boxes().value(1), Box(403, 411));
    EXPECT_EQ(sim->withModel([](TControllerModel& m) { return m.osImage.left(600); }), QByteArray(600, 'o'));
    EXPECT_TRUE(ClosesAfterwards());
}

TEST_P(CloseDuringTransferTest, TheDownloadRunsToItsEnd)
{
    const QString prj = OpenProjectWithTasks({{"MAIN", kGoodTask}});
    SetAssistant(false);
    Ctx().MustCompile = true;
    Command("MainMenuItemCompile")->trigger();
    ASSERT_FALSE(Ctx().MustCompile);
    EXPECT_TRUE(RunWithAClosePosted("MainMenuItemSendTasks", {}));
    EXPECT_TRUE(form->isVisible());
    ExpectFlashHoldsTheCompiledProgram(prj);
    EXPECT_TRUE(ClosesAfterwards());
}

// The one-request commands wait for their reply as a transfer does: the
// communication window shows meanwhile, so the close box is kept and the
// window says so.
TEST_P(CloseDuringTransferTest, TheStopRunsToItsEnd)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    EXPECT_TRUE(RunWithAClosePosted("MainMenuItemStopTvk", {}, 300));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Boxes(), QStringList{Box(279, 280)});
    EXPECT_TRUE(ClosesAfterwards());
}

TEST_P(CloseDuringTransferTest, TheFlashCheckRunsToItsEnd)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    // The check's own time-out, longer than the slow reply.
    IniFile(Ini()).writeInteger(QStringLiteral("Communication"), QStringLiteral("msgBankOkTimeOut"), 20);
    EXPECT_TRUE(RunWithAClosePosted("MainMenuItemCheckFlash", {}, 300));
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes().front() == Box(284, 282) || Boxes().front() == Box(285, 282)) << Boxes().front().toStdString();
    EXPECT_TRUE(ClosesAfterwards());
}

TEST_P(CloseDuringTransferTest, TheFlashCopyRunsToItsEnd)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    IniFile(Ini()).writeInteger(QStringLiteral("Communication"), QStringLiteral("msgRamToBankTimeOut"), 20);
    EXPECT_TRUE(RunWithAClosePosted("MainMenuItemCopyFlash", {MessageResult::Yes}, 300));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Boxes().size(), 3);
    EXPECT_EQ(Boxes().value(2), Box(277, 282));
    EXPECT_TRUE(ClosesAfterwards());
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseDuringTransferTest, testing::Values(TCloseWay::Posted, TCloseWay::CloseBox),
                         [](const testing::TestParamInfo<TCloseWay>& info) {
                             return info.param == TCloseWay::Posted ? "Posted" : "CloseBox";
                         });

// The close box of the main window clicked while the compile window blocks
// it: the compile stops as by its abort button, nothing is compiled, and the
// program closes once the compile's command has returned.
TEST_F(CompileTest, TheCloseBoxDuringACompileStopsItAndTheProgramCloses)
{
    OpenProjectWithTasks({{"MAIN", kGoodTask}});
    SetAssistant(false);
    form->show();
    Ctx().MustCompile = true;
    qunsetenv("QUILDER_COMPILE_NO_WINDOW");   // the compile in its window, as the program runs it
    bool offered = false;
    bool accepted = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (offered || !modal || modal->objectName() != QLatin1String("CompileDialog"))
            return;
        offered = true;
        accepted = OfferBlockedClose(form.get());
    });
    watch.start(5);
    Command("MainMenuItemCompile")->trigger();
    watch.stop();
    qputenv("QUILDER_COMPILE_NO_WINDOW", "1");
    EXPECT_TRUE(offered);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(Ctx().MustCompile) << "the compile stopped before its end";
    EXPECT_TRUE(form->isVisible()) << "the close waits for the compile's command to return";
    EXPECT_TRUE(runMainLoopUntil([this] { return !form->isVisible(); }));
}
