// The task editor library the program loads, in a project on disk: a task
// text that cannot be stored (grown past what a task text may hold, or with
// characters a task file cannot hold) is neither lost nor saved, whether its
// window or the project closes.
#include "model/host/Libraries.h"
#include "model/project/TaskList.h"
#include "shell/LibraryBinder.h"
#include "shell/MainForm.h"
#include "tests/shell/ProjectTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>

namespace {

QWidget* EditorWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("TaskFormMain") && w->isVisible())
            return w;
    return nullptr;
}

const QByteArray kPreviousText = "PROG\r\n  A = 1\r\nEND PROG\r\n";

class TaskEditorCloseTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        CopyProgramTree();
        ASSERT_TRUE(form->Binder().Load(kTaskLibrary));
        THostContext& host = form->HostContext();
        Libraries().Task.Open(HostAddress(), &host.CardList, &host.ConstList, &host.VarList, &host.TaskList,
                              &host.HighLight);
    }

    // Opens NAME.PRJ, one task MAIN holding kPreviousText on disk, and shows
    // MAIN in the editor the program loads; null when no editor came up.
    QPlainTextEdit* ShowMainTask(const QString& name)
    {
        const QString file = WriteProject(name + ".PRJ", {"[Config]", "NbTask=1", "[Task0]", "Name=MAIN", "Priority=0",
                                                          "Kind=0", "Activation=0", "Info="});
        WriteCardFile(file);
        writeFile(path(name + ".REP/MAIN.TSK"), kPreviousText);
        OpenProject(file);
        messages->clear();
        form->HostContext().TaskList->Show(0, 1);
        QWidget* window = EditorWindow();
        return window ? window->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemo")) : nullptr;
    }
};

} // namespace

// Closing the window of a task grown past 65,535 bytes is refused with a box:
// the window stays open with the text, so that the user can cut it down or
// copy it out; a save meanwhile leaves the previous text on disk. Cut down,
// the text closes and is saved as usual.
TEST_F(TaskEditorCloseTest, ATaskGrownPastTheLimitKeepsItsWindowAndTextAndTheDiskThePreviousText)
{
    QPlainTextEdit* memo = ShowMainTask(QStringLiteral("BIG"));
    ASSERT_NE(memo, nullptr);
    QWidget* window = EditorWindow();
    memo->insertPlainText(QStringLiteral("  B = 2\n").repeated(8200));   // 73,800 bytes with CR LF
    const QString grown = memo->toPlainText();
    window->close();
    EXPECT_EQ(EditorWindow(), window);
    EXPECT_EQ(memo->toPlainText(), grown);
    ASSERT_EQ(messages->shown().size(), 1u) << Shown();
    EXPECT_TRUE(messages->shown()[0].text.contains(QStringLiteral("73825"))) << Shown();

    Command("MainMenuItemSave")->trigger();
    EXPECT_EQ(readFile(path("BIG.REP/MAIN.TSK")), kPreviousText);
    EXPECT_EQ(EditorWindow(), window) << "a save takes nothing from the window";
    EXPECT_EQ(memo->toPlainText(), grown);

    memo->undo();
    memo->insertPlainText(QStringLiteral("  B = 2\n"));
    window->close();
    EXPECT_EQ(EditorWindow(), nullptr);
    Command("MainMenuItemSave")->trigger();
    EXPECT_EQ(readFile(path("BIG.REP/MAIN.TSK")), "PROG\r\n  B = 2\r\n  A = 1\r\nEND PROG\r\n");
}

// Closing the project (or the program) while an editor holds a text that
// cannot be handed back is refused: the project stays open, the editor keeps
// its text, and the user is told why once.
TEST_F(TaskEditorCloseTest, ClosingTheProjectKeepsAnEditorWhoseTextCannotBeHandedBack)
{
    const struct {
        const char* what;
        QString typed;
    } cases[] = {
        {"too long", QStringLiteral("  B = 2\n").repeated(8200)},
        {"outside Windows-1252", QString::fromUtf8("  PRINT \"\xe2\x86\x92 \xe4\xb8\xad\xe6\x96\x87\"\n")},
    };
    THostContext& host = form->HostContext();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPlainTextEdit* memo = ShowMainTask(QStringLiteral("KEEP"));
        ASSERT_NE(memo, nullptr);
        QWidget* window = EditorWindow();
        memo->insertPlainText(c.typed);
        const QString typed = memo->toPlainText();

        Command("MainMenuItemClose")->trigger();
        EXPECT_TRUE(host.ProjectOpened) << "the project stays open";
        EXPECT_EQ(EditorWindow(), window);
        EXPECT_EQ(memo->toPlainText(), typed);
        EXPECT_EQ(messages->shown().size(), 1u) << Shown();
        EXPECT_EQ(readFile(path("KEEP.REP/MAIN.TSK")), kPreviousText);

        memo->undo();
        messages->clear();
        messages->answer(MessageResult::No);   // to the save question, if the undo leaves the mark
        Command("MainMenuItemClose")->trigger();
        EXPECT_FALSE(host.ProjectOpened) << Shown();
        EXPECT_EQ(EditorWindow(), nullptr);
    }
}

// A task file that fits on disk but whose lines end with a line feed alone
// grows past the limit in the editor, which ends every line with CR LF. Left
// untouched, its window and the project close without a box and the file
// stays as it is; changed, the refusal says that the text is too long to be
// saved and what to do, never that a file could not be written.
TEST_F(TaskEditorCloseTest, AnUntouchedTextThatGrowsPastTheLimitClosesAndAChangedOneIsToldItIsTooLong)
{
    const QByteArray lines = "PROG\n" + QByteArray("  B = 2\n").repeated(7500) + "END PROG\n";   // 60,014 bytes
    ASSERT_LE(lines.size(), TTask::kMaxText);
    ASSERT_GT(lines.size() + lines.count('\n'), TTask::kMaxText);
    THostContext& host = form->HostContext();
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "changed" : "untouched");
        QPlainTextEdit* memo = ShowMainTask(QStringLiteral("LF"));
        ASSERT_NE(memo, nullptr);
        writeFile(path("LF.REP/MAIN.TSK"), lines);
        Command("MainMenuItemClose")->trigger();
        messages->clear();
        // Opened again on the file with line feeds alone.
        OpenProject(path("LF.PRJ"));
        messages->clear();
        host.TaskList->Show(0, 1);
        QWidget* window = EditorWindow();
        ASSERT_NE(window, nullptr);
        memo = window->findChild<QPlainTextEdit*>(QStringLiteral("TaskColorMemo"));
        if (change)
            memo->insertPlainText(QStringLiteral("' note\n"));
        window->close();
        if (!change) {
            EXPECT_TRUE(messages->shown().empty()) << Shown();
            EXPECT_EQ(EditorWindow(), nullptr);
            host.TaskList->Show(0, 1);
            messages->answer(MessageResult::No);
            Command("MainMenuItemClose")->trigger();
            EXPECT_FALSE(host.ProjectOpened) << Shown();
            EXPECT_EQ(readFile(path("LF.REP/MAIN.TSK")), lines);
            continue;
        }
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        EXPECT_EQ(EditorWindow(), window);
        messages->clear();
        Command("MainMenuItemClose")->trigger();
        EXPECT_TRUE(host.ProjectOpened);
        ASSERT_EQ(messages->shown().size(), 1u) << Shown();
        const ShownMessage& box = messages->shown()[0];
        EXPECT_NE(box.caption, Text(375)) << Shown();
        EXPECT_FALSE(box.text.contains(Text(267))) << Shown();
        const qsizetype grown = lines.size() + lines.count('\n') + 8;   // the note and its CR LF
        EXPECT_TRUE(box.text.contains(QString::number(grown)) && box.text.contains(QStringLiteral("65535"))) << Shown();
        EXPECT_EQ(readFile(path("LF.REP/MAIN.TSK")), lines);
        memo->undo();
        messages->clear();
        messages->answer(MessageResult::No);
        Command("MainMenuItemClose")->trigger();
        EXPECT_FALSE(host.ProjectOpened) << Shown();
    }
}
