// The project window: slot selection, the tab set and the Edition button,
// the command states of the lists, the task limit, the Debug > Tasks items,
// card pictures and the commands that need the project on disk.
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/host/Libraries.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "shell/MainForm.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectForm.h"
#include "tests/shell/ProjectTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTest>

namespace {

// The menu item and the tool button of a command are checked together, so a state that reaches
// only one of the two fails the test.
const std::initializer_list<const char*> kAddDelete = {"MainMenuItemAdd", "MainToolButtonAdd", "MainMenuItemDelete",
                                                       "MainToolButtonDelete"};
const std::initializer_list<const char*> kModifyView = {"MainMenuItemModify", "MainToolButtonModify",
                                                        "MainMenuItemView", "MainToolButtonView"};

// Looks the action up under the project window, not the main window. An unknown name gives null,
// and the callers use the result without a check, so the names must match the object names
// exactly.
QAction* PopupItem(TProjectForm* form, const char* name) { return form->findChild<QAction*>(QLatin1String(name)); }

// A project file with `count` tasks named T0, T1, ...
QStringList TaskLines(int count)
{
    // NbTask and the number of [TaskN] sections come from the same count, so they agree. Task 0
    // gets Activation=0 and the later ones Activation=1: TaskLines(2) gives T0 with 0 and T1 with
    // 1. The language test relies on row 1 having the activation 1.
    QStringList lines = {"[Config]", QStringLiteral("NbTask=%1").arg(count)};
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("[Task%1]").arg(i) << QStringLiteral("Name=T%1").arg(i) << "Priority=0" << "Kind=0"
              << QStringLiteral("Activation=%1").arg(i == 0 ? 0 : 1) << "Info=";
    return lines;
}

void ClickTab(TProjectForm* form, int page)
{
    // Clicks the middle of the tab with the mouse instead of calling ShowPage, so the tab set's
    // own handling runs as well. Tab indexes and page numbers are the same.
    auto* tabs = form->findChild<QTabBar*>("ProjectTabSet");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
}

} // namespace

TEST_F(ProjectTest, KeysAToJSelectASlotOnTheFirstPage)
{
    NewProject();
    TProjectForm* project = Form();
    auto* content = project->findChild<QWidget*>("ProjectFormContent");
    for (char key = 'A'; key <= 'Z'; ++key) {
        // Both cases of the letter are typed, but the expected slot is worked out from the
        // capital: 'c' and 'C' must both give 'C' - 'A' = 2.
        for (const QChar typed : {QChar(key), QChar(key).toLower()}) {
            SCOPED_TRACE(std::string(1, char(typed.unicode())));
            // Starts from a known slot, so a key that selects nothing shows as an unchanged 7. H
            // also gives 7, and there the command states below tell that the key was taken.
            project->Index = 7;
            // Sets the commands to the opposite of what a slot key leaves: Add and Delete on,
            // Modify and View off. A to J must then turn all of them round, while K to Z must
            // leave them as they were set here.
            form->ShowAddButton();
            form->ShowDeleteButton();
            form->HideModifyButton();
            form->HideViewButton();
            QTest::keyClick(content, char(typed.unicode()));
            const bool slotKey = key <= 'J';
            EXPECT_EQ(project->Index, slotKey ? key - 'A' : 7);
            ExpectStates(kAddDelete, !slotKey);
            ExpectStates(kModifyView, slotKey);
            if (slotKey) {
                // The popup menu has its own actions, so they are checked apart from the main
                // window's commands. The slots are fixed places: they can be modified or set up,
                // but not added or deleted.
                EXPECT_FALSE(PopupItem(project, "ProjectMenuItemAdd")->isEnabled());
                EXPECT_FALSE(PopupItem(project, "ProjectMenuItemDelete")->isEnabled());
                EXPECT_TRUE(PopupItem(project, "ProjectMenuItemModify")->isEnabled());
                EXPECT_TRUE(PopupItem(project, "ProjectMenuItemSetup")->isEnabled());
            }
        }
    }
    // The tab set passes the keys on (it takes the focus when clicked).
    QTest::keyClick(project->findChild<QTabBar*>("ProjectTabSet"), 'c');
    // The key went to the tab set and not to the page, yet 'c' selects slot 'C' - 'A' = 2, in
    // place of the 9 or lower values left by the loop's own settings.
    EXPECT_EQ(project->Index, 2);
    // On the other pages no key selects a slot.
    project->ShowPage(2);
    // The index is set after the page change, so the 7 checked below can only have been altered by
    // the key. On the first page B would have given 1.
    project->Index = 7;
    QTest::keyClick(content, 'B');
    EXPECT_EQ(project->Index, 7);
}

TEST_F(ProjectTest, ModifyWorksOnSlotsDToJ)
{
    NewProject();
    for (char key = 'D'; key <= 'J'; ++key) {
        SCOPED_TRACE(key);
        // Calls the key handler directly. How a key event gets there is covered by the test above;
        // here it only has to select the slot that Modify will work on.
        Form()->ProjectFormKeyPress(QChar(key));
        const QString name = QStringLiteral("CARD%1").arg(key);
        // The reply is queued before the command is triggered, because the dialog runs inside
        // trigger() and has to be filled in and accepted there. The name is captured by value, so
        // the reply keeps its own copy.
        dialogs->then([name](QDialog& d) {
            d.findChild<QLineEdit*>("NameEdit")->setText(name);
            d.accept();
        });
        Command("MainMenuItemModify")->trigger();
        // The slot's place in the list is the letter's distance from A, so D to J write to entries
        // 3 to 9.
        EXPECT_EQ(form->HostContext().CardList->List[key - 'A'].Name, name);
        EXPECT_TRUE(form->HostContext().CardList->Modified);
        ExpectStates(kModifyView, true);
    }
}

TEST_F(ProjectTest, TabsSwitchTheEditButtonsMenu)
{
    NewProject();
    QAction* edit = Command("MainToolButtonEdit");
    // Each row holds a page, the menu the button must drop down, the text number of its caption,
    // the text number of the popup's Setup item, and whether Verify Syntax is visible. Page 0
    // comes last because the window opens on it: clicking it first would change nothing, while
    // here it proves the way back from page 3.
    const struct { int page; const char* menu; int text; int setup; bool verify; } cases[] = {
        {1, "MainMenuItemEdit", 11, 23, false}, {2, "MainMenuItemEdit", 12, 23, false},
        {3, "MainMenuItemEdit", 13, 23, true},  {0, "MainMenuItemConfig", 29, 68, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ClickTab(Form(), c.page);
        EXPECT_EQ(Form()->Page(), c.page);
        EXPECT_EQ(edit->menu(), form->Menu(c.menu));
        EXPECT_EQ(edit->text(), Text(c.text));
        EXPECT_EQ(PopupItem(Form(), "ProjectMenuItemSetup")->text(), Text(c.setup));
        EXPECT_EQ(PopupItem(Form(), "ProjectMenuItemVerifySyntax")->isVisible(), c.verify);
    }
}

// A project window opens on its Configuration page: the main window's menu
// button drops down the Configuration menu, whichever page the project
// closed before it was on.
TEST_F(ProjectTest, TheNextProjectOpensWithTheConfigurationButton)
{
    // The same file serves all six passes, three pages each followed by New and by Open. Nothing
    // in the loop modifies the project, so no answer is queued for closing it.
    const QString file = WriteProject("NEXT.PRJ", TaskLines(1));
    WriteCardFile(file);
    QAction* edit = Command("MainToolButtonEdit");
    for (const int page : {1, 2, 3}) {
        for (const bool open : {false, true}) {
            SCOPED_TRACE(QStringLiteral("closed on page %1, then %2").arg(page).arg(open ? "Open" : "New").toStdString());
            OpenProject(file);
            ClickTab(Form(), page);
            // Makes sure the button really has left the Configuration menu. Without this the
            // checks after the reopening could pass although nothing had been put back.
            ASSERT_EQ(edit->menu(), form->Menu("MainMenuItemEdit"));
            Command("MainMenuItemClose")->trigger();
            // Form() is null once the project is closed. The pass stops here otherwise, since the
            // next window would not be a fresh one.
            ASSERT_FALSE(Form()) << Shown();
            if (open)
                OpenProject(file);
            else
                NewProject();
            ASSERT_TRUE(Form());
            EXPECT_EQ(Form()->Page(), 0);
            EXPECT_EQ(edit->menu(), form->Menu("MainMenuItemConfig"));
            EXPECT_EQ(edit->text(), Text(29));
            EXPECT_EQ(edit->toolTip(), Text(29));
            Command("MainMenuItemClose")->trigger();
            ASSERT_FALSE(Form()) << Shown();
        }
    }
}

TEST_F(ProjectTest, ListCommandStatesFollowWhetherTheListIsEmpty)
{
    NewProject();
    ClickTab(Form(), 1);
    // With no constant in the list there is nothing to delete, modify or view, so Add is the one
    // command of the list left enabled.
    ExpectStates({"MainMenuItemAdd", "MainToolButtonAdd"}, true);
    ExpectStates({"MainMenuItemDelete", "MainMenuItemModify", "MainMenuItemView", "MainToolButtonDelete",
                  "MainToolButtonModify", "MainToolButtonView"},
                 false);
    EXPECT_FALSE(PopupItem(Form(), "ProjectMenuItemModify")->isEnabled());
    // A constant added through the dialog fills the list.
    dialogs->then([](QDialog& d) {
        d.findChild<QLineEdit*>("NameEdit")->setText("MAXI");
        d.findChild<QComboBox*>("SizeComboBox")->setCurrentIndex(2);
        d.findChild<QLineEdit*>("ValueEdit")->setText("12");
        Press(d, "OkButton");
    });
    Command("MainMenuItemAdd")->trigger();
    ASSERT_EQ(Form()->ListBoxConst()->count(), 1);
    // The test selects no row itself: adding the constant must be enough to enable Delete, Modify
    // and View.
    ExpectStates({"MainMenuItemAdd", "MainMenuItemDelete", "MainMenuItemModify", "MainMenuItemView",
                  "MainToolButtonAdd", "MainToolButtonDelete", "MainToolButtonModify", "MainToolButtonView"},
                 true);
    EXPECT_TRUE(PopupItem(Form(), "ProjectMenuItemDelete")->isEnabled());
    // A new constant has two effects beyond the list box: the list counts as changed, and the
    // project has to be compiled again.
    EXPECT_TRUE(form->HostContext().ConstList->Modified);
    EXPECT_TRUE(form->HostContext().MustCompile);
}

TEST_F(ProjectTest, AThirtyThirdTaskIsRefusedWithABeep)
{
    // The file holds T0 to T31, which fills the list to its limit before the test begins. Loading
    // 32 must still work; the refusal concerns the next one.
    OpenProject(WriteProject("FULL.PRJ", TaskLines(32)));
    ASSERT_EQ(Form()->ListBoxTask()->count(), 32);
    ClickTab(Form(), 3);
    Command("MainMenuItemAdd")->trigger();
    // The refusal comes before the dialog opens: one beep, no dialog played, and the count still
    // 32.
    EXPECT_EQ(beeps->count(), 1);
    EXPECT_EQ(dialogs->played(), 0);
    EXPECT_EQ(form->HostContext().TaskList->Count(), 32);
}

TEST_F(ProjectTest, RenamingATaskRenamesItsDebugItem)
{
    OpenProject(WriteProject("TASKS.PRJ", TaskLines(2)));
    // The menu pointer is kept across the renaming, but the actions are read from it again each
    // time, so the test holds whether the items are changed in place or made anew.
    QMenu* tasks = form->Menu("MainMenuItemDebugTask");
    ASSERT_EQ(tasks->actions().size(), 2);
    EXPECT_EQ(tasks->actions()[1]->text(), "T1");
    ClickTab(Form(), 3);
    // Modify works on the current row, so row 1 picks T1. The item of T0 must come through
    // unchanged.
    Form()->ListBoxTask()->setCurrentRow(1);
    dialogs->then([](QDialog& d) {
        d.findChild<QLineEdit*>("NameEdit")->setText("LOOP");
        Press(d, "OkButton");
    });
    Command("MainMenuItemModify")->trigger();
    ASSERT_EQ(tasks->actions().size(), 2);
    EXPECT_EQ(tasks->actions()[0]->text(), "T0");
    EXPECT_EQ(tasks->actions()[1]->text(), "LOOP");
    // The tag carries the task's number, not its name, so it must still be 1 after T1 has become
    // LOOP.
    EXPECT_EQ(tasks->actions()[1]->property("tag").toInt(), 1);
}

// Everything that needs the project on disk says so for a new project.
TEST_F(ProjectTest, CommandsThatNeedTheProjectOnDiskAskToSaveFirst)
{
    NewProject();
    TProjectForm* project = Form();
    // The cases reach the same question from different sides: mouse events on the picture's spots,
    // direct calls of the project window's handlers, and commands of the main window. The last two
    // capture the fixture because they go through Command.
    const struct { const char* what; std::function<void()> act; } cases[] = {
        {"card picture", [project] {
             QTest::mouseDClick(project->findChild<QWidget*>("ProjectImageCardInputs"), Qt::LeftButton);
         }},
        {"serial 1 label", [project] {
             QTest::mouseClick(project->findChild<QWidget*>("ProjectantLabelComm1"), Qt::LeftButton);
         }},
        {"serial 2 area", [project] {
             QTest::mouseDClick(project->findChild<QWidget*>("ProjectPaintBoxComm2"), Qt::LeftButton);
         }},
        {"view on page 0", [project] { project->ProjectMenuItemViewClick(); }},
        {"debug view of a task", [project] { project->ProjectViewDebugClick(0); }},
        {"configuration item", [this] { Command("MainMenuItemInputs")->trigger(); }},
        {"copy", [this] { Command("MainMenuItemCopy")->trigger(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the message of the previous case, so that the count of one below belongs to this
        // action alone.
        messages->clear();
        c.act();
        // A double click also sends ordinary presses, and they must not bring up a second message.
        // The count is asserted because the lines below read the first entry.
        ASSERT_EQ(messages->shown().size(), 1u);
        EXPECT_EQ(messages->shown()[0].text, Text(270));
        EXPECT_EQ(messages->shown()[0].caption, Text(271));
        EXPECT_EQ(messages->shown()[0].style, MessageStyle::IconInformation);
    }
}

// A press of a card picture arms a drag only when the press before it was not
// the first after a double click (or after the window opened).
TEST_F(ProjectTest, CardPicturesStartADragOnlyFromTheSecondPress)
{
    NewProject();
    QWidget* outputs = Form()->findChild<QWidget*>("ProjectImageCardOutputs");
    // The first press selects the slot of the outputs card, number 1, but arms nothing. No release
    // is sent between the presses in this test; the arming depends on the presses alone.
    QTest::mousePress(outputs, Qt::LeftButton);
    EXPECT_EQ(Form()->Index, 1);
    EXPECT_FALSE(Form()->DragArmed(1));
    // The second press arms the drag, and Shift held during it sets Copy.
    QTest::mousePress(outputs, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(Form()->DragArmed(1));
    EXPECT_TRUE(Form()->Copy);
    QTest::mouseDClick(outputs, Qt::LeftButton);   // asks to save first
    // The double click has started the sequence over, so this press counts as a first one again
    // and the next press arms the drag.
    QTest::mousePress(outputs, Qt::LeftButton);
    EXPECT_FALSE(Form()->DragArmed(1));
    QTest::mousePress(outputs, Qt::LeftButton);
    EXPECT_TRUE(Form()->DragArmed(1));
}

namespace {
// Kept outside the test because the editor functions installed below capture nothing and still
// need a place to record their calls. The test empties it before use.
QStringList editorCalls;
}

TEST_F(ProjectTest, TheDebugTaskItemsOpenTheirTaskInTheDebugView)
{
    const QString file = WriteProject("DBG.PRJ", TaskLines(3));
    WriteCardFile(file);
    OpenProject(file);
    editorCalls.clear();
    TTaskLibrary& editor = Libraries().Task;
    // These stand in for the task editor and note each call with its arguments in one common list,
    // so that the order between different functions can be checked too. The name is read through
    // its pointer, so it must not be null here.
    editor.SetText = [](uint8_t task, const QString* name, const QByteArray*) {
        editorCalls << QStringLiteral("text %1 %2").arg(task).arg(*name);
    };
    editor.Manual = [](uint8_t task) { editorCalls << QStringLiteral("manual %1").arg(task); };
    editor.Show = [](uint8_t task, int32_t line) { editorCalls << QStringLiteral("show %1 %2").arg(task).arg(line); };
    QMenu* tasks = form->Menu("MainMenuItemDebugTask");
    ASSERT_EQ(tasks->actions().size(), 3);
    tasks->actions()[2]->trigger();
    EXPECT_EQ(editorCalls, QStringList({"text 2 T2", "manual 2", "show 2 0"}));
    EXPECT_TRUE(messages->shown().empty()) << Shown();
}

TEST_F(ProjectTest, ThePageShowsThePeripheralsAndTheTabs)
{
    NewProject(true);
    // The window is sized and shown before anything is measured. isVisible() is false for every
    // child of a hidden window, so without show() the check of ProjectPanelF would pass whatever
    // its own state.
    form->resize(1000, 700);
    form->show();
    auto* types = Form()->findChild<QListWidget*>("ProjectListBoxCardType");
    ASSERT_TRUE(types);
    ASSERT_EQ(types->count(), 5);
    // The card types take consecutive texts, 421 for the first row to 425 for the fifth. The tabs
    // below do the same from 164 to 167.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(types->item(i)->text(), Text(421 + i));
    EXPECT_FALSE(types->isEnabled());
    EXPECT_FALSE(Form()->findChild<QWidget*>("ProjectPanelF")->isVisible());
    auto* tabs = Form()->findChild<QTabBar*>("ProjectTabSet");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs->tabText(i), Text(164 + i));
    // The spots lie on the picture where it draws what they stand for.
    EXPECT_EQ(Form()->findChild<QWidget*>("ProjectImageCardCan")->geometry(), QRect(338, 24, 52, 85));
    EXPECT_EQ(Form()->findChild<QWidget*>("ProjectPaintBoxOption")->geometry(), QRect(19, 219, 139, 71));
    EXPECT_EQ(Form()->findChild<QWidget*>("ProjectImageCN")->geometry().topLeft(), QPoint(10, 10));
    // The pictures stay pictures once the window is translated.
    for (const char* name : {"ProjectImageCN", "ProjectImageCardInputs", "ProjectImageCardOutputs", "ProjectImageCardCan"}) {
        // A QLabel shows either a picture or a text, and setting a text drops the picture. A
        // translation that wrote to these labels would therefore blank them, which is why both
        // sides are checked.
        auto* picture = Form()->findChild<QLabel*>(name);
        EXPECT_FALSE(picture->pixmap().isNull()) << name;
        EXPECT_EQ(picture->text(), "") << name;
    }
}

TEST_F(ProjectTest, TheModelItemsLoadTheControllerPictureAgain)
{
    NewProject(true);
    // The starting picture is checked first, so that the name seen after the trigger is known to
    // be a change.
    EXPECT_EQ(Form()->PictureFile(), "GFX/Vesk2.bmp");
    Command("MainMenuItemVesk80")->trigger();
    EXPECT_EQ(Form()->PictureFile(), "GFX/Vesk0.bmp");
    // The file name alone does not show that the picture was loaded; a file that could not be read
    // would leave a null pixmap.
    EXPECT_FALSE(Form()->findChild<QLabel*>("ProjectImageCN")->pixmap().isNull());
}

namespace {
// Counts the calls of the Stop function that the tests put in place of the real one. Each use sets
// it to 0 first, since two tests share it.
int threadStops = 0;
}

// Closing the project in debug mode ends debug mode without any question.
TEST_F(ProjectTest, ClosingInDebugModeEndsDebugMode)
{
    const QString file = WriteProject("LIVE.PRJ", {"[Config]", "NbTask=0"});
    WriteCardFile(file);
    OpenProject(file);
    messages->clear();
    THostContext& host = form->HostContext();
    // Debug mode is set directly in the context instead of through its command. SetDebugButtons
    // then has to be called, so that the commands match the flag before the project is closed.
    host.DebugMode = true;
    form->SetDebugButtons();
    threadStops = 0;
    CommThreadControl().Stop = [] { ++threadStops; };
    Command("MainMenuItemClose")->trigger();
    // The control outlives the test, so the replacement is taken out as soon as the command has
    // run, before any check can end the test early.
    CommThreadControl().Stop = nullptr;
    EXPECT_FALSE(Form());
    // The context belongs to the main window, which stays open, so the reference is still good
    // after the project window has gone.
    EXPECT_FALSE(host.DebugMode);
    EXPECT_EQ(threadStops, 1);
    EXPECT_TRUE(messages->shown().empty()) << Shown();
    ExpectStates({"MainMenuItemTerminal", "MainMenuItemDebugConfiguration", "MainMenuItemModeDebug"}, false);
}

// A text changed in an open task editor is a change: the question is asked,
// and Yes saves the text.
TEST_F(ProjectTest, AChangedTextInAnOpenEditorAsksTheQuestion)
{
    const QString file = WriteProject("EDIT.PRJ", TaskLines(2));
    WriteCardFile(file);
    OpenProject(file);
    messages->clear();
    // Plays an editor in which task 1 alone has a text to give: false for task 0 means there is
    // nothing to take over. No modified flag is set by the test, so the question can come only
    // from this text.
    Libraries().Task.GetText = [](uint8_t task, QByteArray* text) {
        if (task != 1)
            return false;
        *text = "PRINT 1\r\n";
        return true;
    };
    // Queued before the close, because the question is asked and answered while the command is
    // still running.
    messages->answer(MessageResult::Yes);
    Command("MainMenuItemClose")->trigger();
    Libraries().Task.GetText = nullptr;
    ASSERT_EQ(messages->shown().size(), 1u) << Shown();
    EXPECT_EQ(messages->shown()[0].caption, Text(377));
    EXPECT_FALSE(Form());
    // The text goes into the folder named after the project, EDIT.PRJ giving EDIT.REP, in a file
    // named after the task. The bytes must be the editor's own, line ending included.
    EXPECT_EQ(readFile(path("EDIT.REP/T1.TSK")), QByteArray("PRINT 1\r\n"));
}

// At its default size the window shows the whole controller picture with
// every spot on it, the peripherals panel beside it, and no empty band above
// the tab set; the column headings stand over their columns and fit them, in
// both languages.
TEST_F(ProjectTest, TheWindowShowsItsPictureWholeAndItsHeadingsOverTheirColumns)
{
    for (const uint8_t language : {0, 1}) {
        SCOPED_TRACE(int(language));
        // The language is chosen before the project window is created, so each pass measures a
        // window built with that language's texts, whose widths differ.
        WriteLanguage(language);
        form->resize(1000, 700);
        form->show();
        NewProject();
        TProjectForm* project = Form();
        QWidget* notebook = project->findChild<QWidget*>("ProjectNotebook");
        auto* tabs = project->findChild<QTabBar*>("ProjectTabSet");
        // QRect::bottom() is the last row inside the rectangle, so one is added: a notebook from y
        // 0 with a height of 400 has its bottom at 399, and the tabs must start at 400. Equality
        // rules out a gap as well as an overlap.
        EXPECT_EQ(notebook->geometry().bottom() + 1, tabs->geometry().top());
        const QRect shown = notebook->rect();
        for (const char* name : {"ProjectImageCN", "ProjectPanelCardInfo", "ProjectantLabelComm1",
                                 "ProjectantLabelComm2", "ProjectantLabelOption", "ProjectPaintBoxComm1",
                                 "ProjectPaintBoxOption", "ProjectImageCardOutputs"}) {
            auto* spot = project->findChild<QWidget*>(name);
            ASSERT_TRUE(spot) << name;
            // The spots may sit inside other widgets, so their corners are converted to the
            // notebook's coordinates, the same in which its rect() starts at 0,0.
            const QRect place(spot->mapTo(notebook, QPoint(0, 0)), spot->size());
            EXPECT_TRUE(shown.contains(place)) << name << " at " << place.y() << "+" << place.height()
                                               << " in a page " << shown.height() << " high";
        }
        // The peripherals panel's card types are shown whole.
        auto* types = project->findChild<QListWidget*>("ProjectListBoxCardType");
        ASSERT_EQ(types->count(), 5);
        // Eight pixels are allowed for the space around the text: a name 100 pixels wide needs a
        // viewport of at least 108.
        for (int i = 0; i < types->count(); ++i)
            EXPECT_LE(types->fontMetrics().horizontalAdvance(types->item(i)->text()) + 8, types->viewport()->width())
                << types->item(i)->text().toStdString();
        // The picture's place comes from its widget but its size is given as 420 by 320, so a
        // label widget stretched by the layout does not make the allowed area larger.
        const QRect picture(project->findChild<QWidget*>("ProjectImageCN")->mapTo(notebook, QPoint(0, 0)),
                            QSize(420, 320));
        for (const char* name : {"ProjectantLabelComm2", "ProjectantLabelOption", "ProjectantLabelCan"}) {
            auto* label = project->findChild<QLabel*>(name);
            const QRect place(label->mapTo(notebook, QPoint(0, 0)), label->size());
            EXPECT_TRUE(picture.contains(place)) << name << " \"" << label->text().toStdString() << "\"";
        }

        // The headings stand in the order of the list's columns, because position i is paired with
        // ColumnRect(i) below. A column added to a list needs its heading at the same position
        // here.
        const struct { int page; const char* list; QStringList headings; } pages[] = {
            {1, "ProjectListBoxConst", {"ProjectLabelConstName", "ProjectLabelConstSize", "ProjectLabelConstValue"}},
            {2, "ProjectListBoxVar",
             {"ProjectLabelVarName", "ProjectLabelVarSize", "ProjectLabelVarNumber", "ProjectLabelVarAdress",
              "ProjectLabelVarValue"}},
            {3, "ProjectListBoxTask",
             {"ProjectLabelTaskName", "ProjectLabelTaskDate", "ProjectLabelTaskActivation", "ProjectLabelTaskInfo"}}};
        for (const auto& p : pages) {
            ClickTab(project, p.page);
            auto* list = project->findChild<TTabListBox*>(p.list);
            const QRect listPlace = list->geometry();
            for (int i = 0; i < p.headings.size(); ++i) {
                auto* heading = project->findChild<QLabel*>(p.headings[i]);
                ASSERT_TRUE(heading) << p.headings[i].toStdString();
                // The rows draw column i from this place (list coordinates).
                const QRect column = list->ColumnRect(i);
                // A heading's x counts from the page and the column from the list, so the list's
                // left edge is added: a list at 10 with a column at 120 needs its heading at 130.
                // This holds as long as heading and list have the same parent.
                EXPECT_EQ(heading->x(), listPlace.left() + column.left()) << p.headings[i].toStdString();
                EXPECT_LE(heading->fontMetrics().horizontalAdvance(heading->text()), column.width())
                    << p.headings[i].toStdString() << " \"" << heading->text().toStdString() << "\"";
                // The widths must also add up: a column that ends beyond the list's right edge
                // would be cut off even if its heading fits.
                EXPECT_LE(listPlace.left() + column.right(), listPlace.right()) << p.headings[i].toStdString();
            }
        }
        // Closing the new project brings a question, and No is queued for it. The window has to be
        // gone before the next pass creates one in the other language.
        messages->answer(MessageResult::No);
        Form()->close();
        ASSERT_FALSE(Form());
    }
}

// The program's close in debug mode with a project open: with the assistant,
// text 357 and everything stays open and polling, whatever the project holds;
// without it, the project's save question, then debug mode ends and the
// program closes (Cancel at the question keeps everything, debug mode too).
TEST_F(ProjectTest, ClosingTheProgramInDebugModeAsksTheAssistantFirst)
{
    // An answer of 0 means that no save question is expected and none is prepared. With the
    // assistant, modified or not makes no difference to the outcome; without it, the answer
    // decides both whether the program closes and whether the project is saved.
    const struct {
        bool assistant;
        bool modified;
        int answer;   // at the save question
        bool closes;
        bool saved;
    } cases[] = {
        {true, false, 0, false, false},
        {true, true, 0, false, false},
        {false, false, 0, true, false},
        {false, true, MessageResult::Yes, true, true},
        {false, true, MessageResult::No, true, false},
        {false, true, MessageResult::Cancel, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "assistant " << c.assistant << ", modified " << c.modified << ", answer "
                                        << c.answer);
        // A row that closes the program has thrown the main window away, so the fourth, fifth and
        // sixth rows each start with a new one.
        if (!form)
            form = NewMainForm();
        form->show();
        const QString file = WriteProject("LIVE.PRJ", {"[Config]", "NbTask=0"});
        // Removes what an earlier row saved. Otherwise the LIVE.CST written by the Yes row would
        // still be there in the No row and look like a save.
        QDir(path("LIVE.REP")).removeRecursively();
        WriteCardFile(file);
        OpenProject(file);
        THostContext& host = form->HostContext();
        Command("MainMenuItemWizard")->setChecked(c.assistant);
        host.DebugMode = true;
        form->SetDebugButtons();
        // The change is made in the list of constants, which is why LIVE.CST is the file looked
        // for afterwards.
        host.ConstList->Modified = c.modified;
        threadStops = 0;
        CommThreadControl().Stop = [] { ++threadStops; };
        messages->clear();
        if (c.answer)
            messages->answer(c.answer);   // only the save question is answered
        Command("MainMenuItemQuit")->trigger();
        CommThreadControl().Stop = nullptr;

        if (c.assistant) {
            // Exactly one message, also in the row with a modified project: text 357 stops the
            // close before the save question is reached.
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            EXPECT_EQ(messages->shown()[0].text, Text(357));
        } else if (c.modified) {
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            EXPECT_EQ(messages->shown()[0].caption, Text(377));
        } else {
            EXPECT_TRUE(messages->shown().empty()) << Shown();
        }
        EXPECT_EQ(QFileInfo::exists(path("LIVE.REP/LIVE.CST")), c.saved);
        EXPECT_EQ(form->isVisible(), !c.closes);
        if (c.closes) {
            // The context lives in the main window, so it has to be read before form.reset()
            // destroys that window.
            EXPECT_FALSE(host.DebugMode);
            form.reset();
            continue;
        }
        // Everything still open, and polling.
        ASSERT_TRUE(Form());
        EXPECT_TRUE(host.DebugMode);
        EXPECT_TRUE(host.ProjectOpened);
        EXPECT_EQ(threadStops, 0);
        // Ends debug mode and drops the change by hand, so that the project can be closed without
        // a question and the next row starts with no project open.
        host.DebugMode = false;
        host.ConstList->Modified = false;
        Command("MainMenuItemClose")->trigger();
        ASSERT_FALSE(Form());
    }
}

// Every shortcut the menus show does its item's work wherever the focus is in
// the main window, the project window and the colour window included: no two
// actions share one (a window's own system menu closed it on Ctrl+W, the
// oscilloscope's shortcut, and so neither worked).
TEST_F(ProjectTest, EveryShortcutBelongsToOneActionAndWorksFromEveryWindow)
{
    NewProject();
    form->show();
    // Both extra windows are opened before the actions are collected, so that theirs are compared
    // with the main window's.
    Command("MainMenuItemHighlight")->trigger();
    // Maps each shortcut to the actions that have it. A shared one collects two entries, and the
    // failure message then names both owners.
    QMap<QString, QStringList> owners;
    for (QAction* action : form->findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            owners[key.toString()] << action->objectName() + " " + action->text();
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        EXPECT_EQ(it->size(), 1) << it.key().toStdString() << ": " << it->join(", ").toStdString();

    QAction* scope = Command("MainMenuItemScope");
    // A disabled action does not react to its shortcut, so it is enabled here without entering
    // debug mode.
    scope->setEnabled(true);   // as in debug mode
    int shown = 0;
    QObject::connect(scope, &QAction::triggered, form.get(), [&shown] { ++shown; });
    // The key is sent once to the main window and once to a list inside the project window, so the
    // action must fire twice in all. The casts give both pointers the common type that the list
    // needs.
    for (QWidget* where : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(Form()->ListBoxTask())}) {
        // Qt matches a window's shortcuts only while that window is active, so it is made active
        // again before each key.
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(where, Qt::Key_W, Qt::ControlModifier);
    }
    EXPECT_EQ(shown, 2);
    // Two triggers alone would not show that the key had no second effect: the project window must
    // still be open after Ctrl+W.
    EXPECT_TRUE(Form());
}

// A change of language reaches the open project window at once: its tabs,
// column headings and rows (the activation of each task) follow the menus.
TEST_F(ProjectTest, TheProjectWindowFollowsAChangeOfLanguageAtOnce)
{
    const QString file = WriteProject("LANG.PRJ", TaskLines(2));
    WriteCardFile(file);
    OpenProject(file);
    ASSERT_TRUE(Form());
    // Reads the expected text straight from the language file rather than through Text(), so the
    // expectation does not depend on the language switch being tested.
    const auto english = [this](int number) {
        return IniFile(program() + "/Str/Quilder.STR").readString(QString::number(number), "1");
    };
    auto* tabs = Form()->findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    // Taken before the switch, so that the comparison afterwards shows the tab of the same open
    // window changing.
    const QString frenchTab = tabs->tabText(3);
    QAction* item = form->findChild<QAction*>("MainMenuItemLangue1002");
    ASSERT_TRUE(item);
    item->trigger();
    EXPECT_NE(tabs->tabText(3), frenchTab);
    const QString row = Form()->ListBoxTask()->item(1)->text();
    // Row 1 is T1, written with Activation=1. The tabs around the text make it match a whole
    // column, not a piece of the task's name or info.
    EXPECT_TRUE(row.contains("\t" + english(324) + "\t")) << row.toStdString();
    bool headingFound = false;
    // A tag above 0 is the number of the label's text. Labels without one, and numbers with no
    // text in the file, are passed over, since they have nothing to compare with.
    for (QLabel* label : Form()->findChildren<QLabel*>())
        if (tagOf(label) > 0 && !english(tagOf(label)).isEmpty()) {
            EXPECT_EQ(label->text(), english(tagOf(label))) << label->objectName().toStdString();
            headingFound = true;
        }
    // The loop checks nothing if no label qualifies, so at least one must have been compared.
    EXPECT_TRUE(headingFound);
    // Puts language 0 back, so that the choice made through the menu does not remain set after the
    // test.
    WriteLanguage(0);
}
