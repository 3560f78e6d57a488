// The main window in the test process: its controls, start state, enabling
// routines, language menu, settings and small commands.
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "model/host/Libraries.h"
#include "model/services/HelpService.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "shell/ColourWindow.h"
#include "shell/MainForm.h"
#include "tests/shell/ShellTestSupport.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>

namespace {

// Builds the main window inside the test process and drives it through its named actions, then
// compares the controls, the host context, the settings file and the recorded library, message and
// help calls with what is expected. A test first prepares files or library hooks, then creates the
// form, and shows it when the behaviour belongs to the first showing. Strings name the commands,
// so the helpers look up actions through the form. The form owns the host context, so references
// taken from it end with that form, and settings pass from one form to the next through files on
// disk.
class MainFormTest : public ShellTest {
protected:
    // An unknown name is reported as a failure and counts as disabled. The expectation does not
    // stop the test, so the null check in the return is what keeps the lookup from being
    // dereferenced.
    bool Enabled(const char* name) const
    {
        QAction* action = form->Command(name);
        EXPECT_TRUE(action) << name;
        return action && action->isEnabled();
    }
    // The name must be one that Command knows, because the result is used without a null check.
    bool Checked(const char* name) const { return form->Command(name)->isChecked(); }
    // Triggering a checkable action flips its check mark and then emits triggered, as a user's
    // click does, so one call tests both the mark and the handler.
    void Click(const char* name) { form->Command(name)->trigger(); }
    // Goes on after a mismatch and adds the name to the message, so one run lists all the controls
    // of a group that are in the wrong state.
    void ExpectStates(std::initializer_list<const char*> names, bool enabled)
    {
        for (const char* name : names)
            EXPECT_EQ(Enabled(name), enabled) << name;
    }
    // The reset comes first so that the old window and its host context are gone before the new
    // one is built. A plain assignment would run NewMainForm while the old form was still alive.
    // What the new form knows of the old one comes from disk.
    void Restart()
    {
        form.reset();
        form = NewMainForm();
    }
    // Starts empty in each test, since the framework makes a new fixture object per test. As a
    // member of the derived class it is destroyed before the ShellTest base.
    std::unique_ptr<TMainForm> form;
};

// The commands that ShowSaveButton and HideSaveButton switch together. Besides saving, they
// include sorting, copying and closing the project.
const std::initializer_list<const char*> kSaveGroup = {
    "MainMenuItemSort", "MainMenuItemInformations", "MainMenuItemSave", "MainMenuItemSaveAs",
    "MainMenuItemCopy", "MainMenuItemClose", "MainToolButtonSave"};
// Enabled by both SetNormalButtons and SetDebugButtons, and disabled by SetNoButtons and at a
// start without a project.
const std::initializer_list<const char*> kTransferGroup = {
    "MainMenuItemSetup", "MainMenuItemVariables", "MainMenuItemTasks", "MainMenuItemFlash", "MainMenuItemDebug",
    "MainMenuItemRunTvk", "MainMenuItemStopTvk", "MainMenuItemOSUpdate", "MainMenuItemOSClear",
    "MainToolButtonReceiveSetup", "MainToolButtonSendSetup", "MainToolButtonReceiveVariables",
    "MainToolButtonSendVariables", "MainToolButtonSendTasks", "MainToolButtonClearTasks", "MainToolButtonRunTvk",
    "MainToolButtonStopTvk"};
// Enabled by SetDebugButtons alone among the three mode routines; SetNormalButtons and
// SetNoButtons both turn these commands off.
const std::initializer_list<const char*> kDebugGroup = {
    "MainMenuItemDebugConfiguration", "MainMenuItemDebugTask", "MainMenuItemTerminal", "MainMenuItemScope",
    "MainToolButtonTerminal", "MainToolButtonScope"};

} // namespace

TEST_F(MainFormTest, EveryControlHasItsName)
{
    form = NewMainForm();
    // The other tests and the form find controls by these object names, so renaming one breaks the
    // lookup at run time and not at compile time. Menus are in the list too, because each is
    // reached through its action.
    for (const char* name :
         {"MainMenuItemFichier", "MainMenuItemNew", "MainMenuItemOpen", "MainMenuItemSave", "MainMenuItemSaveAs",
          "MainMenuItemCopy", "MainMenuItemClose", "MainMenuItemSeachAll", "MainMenuItemSort", "MainMenuItemCompile",
          "MainMenuItemInformations", "MainMenuItemConfigurationImpression", "MainMenuItemPrint", "MainMenuItemQuit",
          "MainMenuItemEdit", "MainMenuItemAdd", "MainMenuItemModify", "MainMenuItemDelete", "MainMenuItemView",
          "MainMenuItemConfig", "MainMenuItemSerial11", "MainMenuItemSerial21", "MainMenuItemSerial31",
          "MainMenuItemInputs", "MainMenuItemOutputs", "MainMenuItemAccessoires", "MainMenuItemCommunication",
          "MainMenuItemSetup", "MainMenuItemSendSetup", "MainMenuItemReceiveSetup", "MainMenuItemVariables",
          "MainMenuItemSendVariables", "MainMenuItemReceiveVariables", "MainMenuItemTasks", "MainMenuItemSendTasks",
          "MainMenuItemClearTasks", "MainMenuItemFlash", "MainMenuItemCopyFlash", "MainMenuItemCheckFlash",
          "MainMenuItemRunTvk", "MainMenuItemStopTvk", "MainMenuItemRemote", "MainMenuItemDebug",
          "MainMenuItemModeDebug", "MainMenuItemDebugConfiguration", "MainMenuItemDebugKV71RT",
          "MainMenuItemDebugTask", "MainMenuItemTerminal", "MainMenuItemScope", "MainMenuItemOptions",
          "MainMenuItemQLN", "MainMenuItemLangue", "MainMenuItemEditeur", "MainMenuItemHighlight",
          "MainMenuItemProjet", "MainMenuItemComPC", "MainMenuItemCOM1", "MainMenuItemCOM2", "MainMenuItemCOM3",
          "MainMenuItemCOM4", "MainMenuItemModel", "MainMenuItemVesk80", "MainMenuItemVesk640",
          "MainMenuItemCompilateur", "MainMenuItemCodeTrace", "MainMenuItemCodeDebug", "MainMenuItemParenthese",
          "MainMenuItemMultitache", "MainMenuItemOS", "MainMenuItemOSUpdate", "MainMenuItemOSClear",
          "MainMenuItemHelp", "MainMenuItemWizard", "MainMenuItemIndex", "MainMenuItemSearch",
          "MainMenuItemUseHelp", "MainMenuItemAbout", "MainToolButtonProject", "MainToolButtonEdit",
          "MainToolButtonCommunication", "MainToolButtonDebug", "MainToolButtonOptions", "MainToolButtonHelp",
          "MainToolButtonNew", "MainToolButtonOpen", "MainToolButtonSave", "MainToolButtonPrint",
          "MainToolButtonAdd", "MainToolButtonModify", "MainToolButtonDelete", "MainToolButtonView",
          "MainToolButtonCompile", "MainToolButtonLink", "MainToolButtonReceiveSetup", "MainToolButtonSendSetup",
          "MainToolButtonReceiveVariables", "MainToolButtonSendVariables", "MainToolButtonSendTasks",
          "MainToolButtonClearTasks", "MainToolButtonRunTvk", "MainToolButtonStopTvk", "MainToolButtonTerminal",
          "MainToolButtonScope"})
        EXPECT_TRUE(form->findChild<QAction*>(name)) << name;
    EXPECT_TRUE(form->findChild<QToolBar*>("MainToolBarMenu"));
    EXPECT_TRUE(form->findChild<QToolBar*>("MainToolBarButton"));
    EXPECT_TRUE(form->findChild<QStatusBar*>("MainStatusBar"));
    // The same object name is used twice, for the action and for the tool button that displays it.
    // The type given to findChild decides which of them is returned.
    EXPECT_TRUE(form->findChild<QToolButton*>("MainToolButtonCompile"));
    EXPECT_EQ(form->windowTitle(), "Ostrelle Programming Language");
    // Every picture button has its own picture.
    for (QAction* button : form->ButtonToolBar()->actions()) {
        // Separators are actions too but have no picture, so they are left out of the check.
        if (!button->isSeparator()) {
            EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
        }
    }
}

// Shows the window before looking, because the first showing also sets up items. What needs an
// open project must be off, while creating, opening, options and help stay reachable.
TEST_F(MainFormTest, StartStateWithoutAProject)
{
    form = NewMainForm();
    form->show();
    ExpectStates(kSaveGroup, false);
    ExpectStates(kTransferGroup, false);
    ExpectStates(kDebugGroup, false);
    ExpectStates({"MainMenuItemAdd", "MainMenuItemModify", "MainMenuItemDelete", "MainMenuItemView",
                  "MainToolButtonAdd", "MainToolButtonModify", "MainToolButtonDelete", "MainToolButtonView",
                  "MainMenuItemPrint", "MainToolButtonPrint", "MainMenuItemCompile", "MainToolButtonCompile",
                  "MainMenuItemCodeTrace", "MainMenuItemCodeDebug", "MainMenuItemModeDebug", "MainToolButtonLink",
                  "MainMenuItemProjet", "MainMenuItemRemote", "MainMenuItemSearch", "MainMenuItemUseHelp",
                  "MainMenuItemDebug", "MainToolButtonDebug"},
                 false);
    ExpectStates({"MainMenuItemNew", "MainMenuItemOpen", "MainToolButtonNew", "MainToolButtonOpen",
                  "MainMenuItemHighlight", "MainMenuItemQuit", "MainMenuItemConfigurationImpression", "MainMenuItemSerial11",
                  "MainMenuItemSerial21", "MainMenuItemSerial31", "MainMenuItemInputs", "MainMenuItemOutputs",
                  "MainMenuItemQLN", "MainMenuItemLangue", "MainMenuItemOS", "MainMenuItemWizard",
                  "MainMenuItemIndex", "MainMenuItemAbout", "MainToolButtonProject", "MainToolButtonEdit",
                  "MainToolButtonCommunication", "MainToolButtonOptions", "MainToolButtonHelp"},
                 true);
    EXPECT_FALSE(form->HostContext().ShowInProgress);
    EXPECT_EQ(form->StatusPanel(0)->text(), "");
    // The second status panel takes no room at the start; its width is zero although its label
    // exists.
    EXPECT_EQ(form->StatusPanel(1)->width(), 0);
    // Counts the labels at any depth below the status bar, so adding a label anywhere in it
    // changes this number.
    EXPECT_EQ(form->findChild<QStatusBar*>("MainStatusBar")->findChildren<QLabel*>().size(), 7);
}

// Runs the simple routines from a table, then ShowCompileButton and the mode routines, whose
// results depend on other state or on the call before them.
TEST_F(MainFormTest, EnablingRoutines)
{
    form = NewMainForm();
    // Each row holds a member function pointer, the controls it affects and the state expected
    // afterwards. A Show row stands before its Hide row, so the Hide row starts from enabled
    // controls and a routine that did nothing would be noticed.
    const struct { const char* routine; void (TMainForm::*call)(); std::initializer_list<const char*> names; bool on; } routines[] = {
        {"ShowAddButton", &TMainForm::ShowAddButton, {"MainMenuItemAdd", "MainToolButtonAdd"}, true},
        {"HideAddButton", &TMainForm::HideAddButton, {"MainMenuItemAdd", "MainToolButtonAdd"}, false},
        {"ShowModifyButton", &TMainForm::ShowModifyButton, {"MainMenuItemModify", "MainToolButtonModify"}, true},
        {"HideModifyButton", &TMainForm::HideModifyButton, {"MainMenuItemModify", "MainToolButtonModify"}, false},
        {"ShowDeleteButton", &TMainForm::ShowDeleteButton, {"MainMenuItemDelete", "MainToolButtonDelete"}, true},
        {"HideDeleteButton", &TMainForm::HideDeleteButton, {"MainMenuItemDelete", "MainToolButtonDelete"}, false},
        {"ShowViewButton", &TMainForm::ShowViewButton, {"MainMenuItemView", "MainToolButtonView"}, true},
        {"HideViewButton", &TMainForm::HideViewButton, {"MainMenuItemView", "MainToolButtonView"}, false},
        {"ShowLinkButton", &TMainForm::ShowLinkButton, {"MainMenuItemModeDebug", "MainToolButtonLink"}, true},
        {"HideLinkButton", &TMainForm::HideLinkButton, {"MainMenuItemModeDebug", "MainToolButtonLink"}, false},
        {"ShowSaveButton", &TMainForm::ShowSaveButton, kSaveGroup, true},
        {"HideSaveButton", &TMainForm::HideSaveButton, kSaveGroup, false},
        {"ShowPrintButton", &TMainForm::ShowPrintButton, {"MainMenuItemPrint", "MainToolButtonPrint"}, true},
        {"HidePrintButton", &TMainForm::HidePrintButton, {"MainMenuItemPrint", "MainToolButtonPrint"}, false},
        {"HideCompileButton", &TMainForm::HideCompileButton,
         {"MainMenuItemCompile", "MainMenuItemCodeTrace", "MainMenuItemCodeDebug", "MainToolButtonCompile"}, false},
    };
    for (const auto& r : routines) {
        // The expectation sits in a shared helper, so without this trace a failure would not tell
        // which routine was running.
        SCOPED_TRACE(r.routine);
        (form.get()->*r.call)();
        ExpectStates(r.names, r.on);
    }

    // ShowCompileButton: the trace item only while the debug item is unchecked.
    for (const bool debug : {true, false}) {
        SCOPED_TRACE(debug ? "debug code" : "no debug code");
        form->Command("MainMenuItemCodeDebug")->setChecked(debug);
        // Hiding first switches the trace item off, so in the second round ShowCompileButton must
        // enable it itself. With debug checked the trace item ends disabled; with debug unchecked
        // it ends enabled.
        form->HideCompileButton();
        form->ShowCompileButton();
        ExpectStates({"MainMenuItemCompile", "MainToolButtonCompile", "MainMenuItemCodeDebug"}, true);
        EXPECT_EQ(Enabled("MainMenuItemCodeTrace"), !debug);
    }

    // Normal mode: transfers and the remote item are available, the debug tools are not, and the
    // debug mode item is unchecked.
    form->SetNormalButtons();
    EXPECT_FALSE(Checked("MainMenuItemModeDebug"));
    ExpectStates(kTransferGroup, true);
    ExpectStates(kDebugGroup, false);
    EXPECT_TRUE(Enabled("MainMenuItemRemote"));

    // Debug mode keeps the transfers and adds the debug tools, but takes the remote item away.
    form->SetDebugButtons();
    EXPECT_TRUE(Checked("MainMenuItemModeDebug"));
    ExpectStates(kTransferGroup, true);
    ExpectStates(kDebugGroup, true);
    EXPECT_FALSE(Enabled("MainMenuItemRemote"));

    // Called again from debug mode, to show that the routine undoes what SetDebugButtons did and
    // does not rely on a fresh form.
    form->SetNormalButtons();
    EXPECT_FALSE(Checked("MainMenuItemModeDebug"));
    ExpectStates(kDebugGroup, false);

    // Follows normal mode, where the transfer group and the remote item were on, so their being
    // off here is a result of this call.
    form->SetNoButtons();
    ExpectStates(kTransferGroup, false);
    ExpectStates(kDebugGroup, false);
    EXPECT_FALSE(Enabled("MainMenuItemRemote"));

    form->SetProjectOptionsEnabled(true);
    EXPECT_TRUE(Enabled("MainMenuItemProjet"));
    form->SetProjectOptionsEnabled(false);
    EXPECT_FALSE(Enabled("MainMenuItemProjet"));
}

// Two check marks encode three values. As trace and debug marks, the test goes from on/on
// (CodeDeDebug) to on/off (CodeDeTrace), off/off (PasDeDebug), back to on/on and again to on/off.
// Checking debug forces trace on and locks it.
TEST_F(MainFormTest, CompilerOptionItems)
{
    form = NewMainForm();
    form->show();
    // A reference into the form's own context, so it shows each click's effect at once and is
    // valid only while this form exists.
    TCompilerOptions& options = form->HostContext().CompilerOptions;
    // At the first showing: debug code, so both checked and trace disabled.
    EXPECT_TRUE(Checked("MainMenuItemCodeTrace"));
    EXPECT_TRUE(Checked("MainMenuItemCodeDebug"));
    EXPECT_EQ(options.Debug, TDebug::CodeDeDebug);
    // Without a project the compile items are off. Enabling them here makes the disabled trace
    // item a result of the checked debug item and not of the missing project.
    form->ShowCompileButton();
    EXPECT_FALSE(Enabled("MainMenuItemCodeTrace"));

    Click("MainMenuItemCodeDebug");   // off: trace stays checked, so trace code
    EXPECT_FALSE(Checked("MainMenuItemCodeDebug"));
    EXPECT_TRUE(Enabled("MainMenuItemCodeTrace"));
    EXPECT_EQ(options.Debug, TDebug::CodeDeTrace);
    // With both marks off no debug code is left to generate, so the option falls to its lowest
    // value.
    Click("MainMenuItemCodeTrace");   // trace off
    EXPECT_EQ(options.Debug, TDebug::PasDeDebug);
    Click("MainMenuItemCodeDebug");   // on again: trace checked and disabled
    EXPECT_EQ(options.Debug, TDebug::CodeDeDebug);
    EXPECT_TRUE(Checked("MainMenuItemCodeTrace"));
    EXPECT_FALSE(Enabled("MainMenuItemCodeTrace"));
    Click("MainMenuItemCodeDebug");   // off again, trace was checked by the rule
    EXPECT_EQ(options.Debug, TDebug::CodeDeTrace);

    EXPECT_FALSE(options.Parenthese);
    Click("MainMenuItemParenthese");
    EXPECT_TRUE(options.Parenthese);
    Click("MainMenuItemParenthese");
    EXPECT_FALSE(options.Parenthese);
}

// The opposite direction to the click test: the stored option sets the marks. The trace item is
// enabled unless full debug code is chosen, even though no project is open.
TEST_F(MainFormTest, FirstShowingReadsTheDebugOptionIntoTheItems)
{
    const struct { TDebug debug; bool trace, full, traceEnabled; } cases[] = {
        {TDebug::PasDeDebug, false, false, true},
        {TDebug::CodeDeTrace, true, false, true},
        {TDebug::CodeDeDebug, true, true, false}};
    for (const auto& c : cases) {
        form = NewMainForm();
        // Must be set between creation and showing, because show() is where the option is read
        // into the items.
        form->HostContext().CompilerOptions.Debug = c.debug;
        form->show();
        EXPECT_EQ(Checked("MainMenuItemCodeTrace"), c.trace);
        EXPECT_EQ(Checked("MainMenuItemCodeDebug"), c.full);
        EXPECT_EQ(Enabled("MainMenuItemCodeTrace"), c.traceEnabled);
    }
}

TEST_F(MainFormTest, PortAndModelItems)
{
    form = NewMainForm();
    THostContext& host = form->HostContext();
    // No port is followed by itself and the order is mixed, so the check mark has to move each
    // time, both up and down the menu.
    for (int port : {3, 1, 4, 2}) {
        // The temporary byte array lives until the end of the full expression, so the pointer from
        // constData stays valid during the call.
        Click(QString("MainMenuItemCOM%1").arg(port).toLatin1().constData());
        EXPECT_EQ(host.CommPC, port);
        // Checks all four items after each click: after port 3, for example, only COM3 may be
        // checked, so the old mark must have been removed.
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(Checked(QString("MainMenuItemCOM%1").arg(i).toLatin1().constData()), i == port);
    }
    // The context starts with Vesk640, so choosing the other model first gives a real change in
    // both directions.
    Click("MainMenuItemVesk80");
    EXPECT_EQ(host.CompilerOptions.Vesk, TVesk::Vesk80);
    EXPECT_TRUE(Checked("MainMenuItemVesk80"));
    EXPECT_FALSE(Checked("MainMenuItemVesk640"));
    Click("MainMenuItemVesk640");
    EXPECT_EQ(host.CompilerOptions.Vesk, TVesk::Vesk640);
    EXPECT_FALSE(Checked("MainMenuItemVesk80"));
    EXPECT_TRUE(Checked("MainMenuItemVesk640"));
}

TEST_F(MainFormTest, HostContextAtCreation)
{
    form = NewMainForm();
    THostContext& host = form->HostContext();
    // Host() gives the context itself, while HostAddress() gives the address of the pointer to it.
    // The libraries receive the second form.
    EXPECT_EQ(Host(), &host);
    EXPECT_EQ(*HostAddress(), &host);
    EXPECT_EQ(host.MainWindow, form.get());
    EXPECT_EQ(host.CompilerOptions.Debug, TDebug::CodeDeDebug);
    EXPECT_FALSE(host.CompilerOptions.Parenthese);
    EXPECT_EQ(host.CompilerOptions.Vesk, TVesk::Vesk640);
    EXPECT_EQ(host.CompilerOptions.TempsMaxTache, 66000);
    EXPECT_EQ(host.CompilerOptions.TempsMaxModeNormal, 660000);
    EXPECT_TRUE(host.CardList && host.ConstList && host.VarList && host.TaskList);
    EXPECT_FALSE(host.ProjectOpened || host.CommInProgress || host.OptionOpened || host.ColorOpened ||
                 host.ScopeOpened || host.SearchOpened || host.DebugMode);
    EXPECT_TRUE(host.ProjectFile.isEmpty());
    // Destroying the form clears the global host pointer. The local reference to the context is
    // dangling from here on and must not be used.
    form.reset();
    EXPECT_EQ(Host(), nullptr);
}

TEST_F(MainFormTest, FirstShowingOpensTheSixLibrariesWithTheAddresses)
{
    // Static, because the lambdas below capture nothing and can use local variables only if these
    // have static storage. They outlive the test, so they are cleared before use in case it runs
    // again in the same process.
    static QStringList calls;
    static THostRef mainRef;
    static std::vector<const void*> lists;
    calls.clear();
    lists.clear();
    TLibraries& l = Libraries();
    // The first library starts the list anew by assignment; the later ones append, so the order of
    // the addresses also records the order of the calls.
    l.Setup.Open = [](THostRef m, TCardList** c) { calls << "KRDCFG"; mainRef = m; lists = {c}; };
    l.Data.Open = [](THostRef, TCardList** c) { calls << "KRDDAT"; lists.push_back(c); };
    l.Task.Open = [](THostRef, TCardList** c, TConstList** k, TVarList** v, TTaskList** t, THighLight* h) {
        calls << "KRDTAS";
        lists.insert(lists.end(), {c, k, v, t, h});
    };
    l.Ladder.Open = [](THostRef, TCardList** c, TVarList** v) { calls << "KRDLAD"; lists.insert(lists.end(), {c, v}); };
    l.Terminal.Open = [](THostRef, TCardList** c, TVarList** v, TTaskList** t) {
        calls << "KRDTER";
        lists.insert(lists.end(), {c, v, t});
    };
    l.Scope.Open = [](THostRef, TCardList** c) { calls << "KRDSCO"; lists.push_back(c); };

    form = NewMainForm();
    EXPECT_TRUE(calls.isEmpty());   // nothing of a library runs before the first showing
    form->show();
    // Hiding and showing again must not open the libraries a second time; the comparison of the
    // whole call list below would show any repeat.
    form->hide();
    form->show();
    EXPECT_EQ(calls, QStringList({"KRDCFG", "KRDDAT", "KRDTAS", "KRDLAD", "KRDTER", "KRDSCO"}));
    THostContext& h = form->HostContext();
    EXPECT_EQ(mainRef, HostAddress());
    EXPECT_EQ(*mainRef, &h);
    // The addresses in call order: one each for the first two libraries, five for KRDTAS, two for
    // KRDLAD, three for KRDTER and one for KRDSCO, 13 in all. For the lists these are addresses of
    // the context's pointers, so a library sees a list that is replaced later.
    const std::vector<const void*> expected = {&h.CardList, &h.CardList, &h.CardList, &h.ConstList, &h.VarList,
                                               &h.TaskList, &h.HighLight, &h.CardList, &h.VarList, &h.CardList,
                                               &h.VarList, &h.TaskList, &h.CardList};
    EXPECT_EQ(lists, expected);
}

// Most expected captions are fetched by number, so they follow the language file. The port and
// serial captions are compared with fixed strings, and picture buttons carry their text as a tool
// tip.
TEST_F(MainFormTest, MenusTranslatedWhenShown)
{
    form = NewMainForm();
    form->show();
    EXPECT_EQ(form->Command("MainMenuItemNew")->text(), Text(2));
    EXPECT_EQ(form->Command("MainMenuItemSetup")->text(), Text(164));
    EXPECT_EQ(form->Command("MainMenuItemSendSetup")->text(), Text(336));
    EXPECT_EQ(form->Command("MainMenuItemLangue")->text(), Text(1000));
    EXPECT_EQ(form->Command("MainMenuItemCOM2")->text(), "COM 2");
    EXPECT_EQ(form->Command("MainMenuItemSerial11")->text(), "Serial 1");
    EXPECT_EQ(form->Command("MainToolButtonProject")->text(), Text(1));
    EXPECT_EQ(form->Command("MainToolButtonCompile")->toolTip(), Text(56));
    EXPECT_EQ(form->Command("MainToolButtonLink")->toolTip(), Text(339));
    EXPECT_EQ(form->Command("MainMenuItemNew")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(form->Command("MainMenuItemIndex")->shortcut(), QKeySequence("F1"));
}

TEST_F(MainFormTest, LanguageChangeRetranslatesAtOnceAndPersists)
{
    form = NewMainForm();
    form->show();
    QMenu* languages = form->Menu("MainMenuItemLangue");
    ASSERT_EQ(languages->actions().size(), 2);
    EXPECT_TRUE(form->Command("MainMenuItemLangue")->isEnabled());
    // The item's name ends in its text number. Text 1001 stands for language 0, so 1002 stores
    // language 1.
    QAction* english = form->findChild<QAction*>("MainMenuItemLangue1002");
    ASSERT_TRUE(english);
    english->trigger();
    // The default of -1 cannot be mistaken for a stored language, so this proves that the key was
    // written as soon as the item was chosen.
    EXPECT_EQ(IniFile(Ini()).readInteger("Setup", "Language", -1), 1);
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(form->findChild<QAction*>("MainMenuItemLangue1001")->isChecked());
    EXPECT_EQ(form->Command("MainMenuItemQuit")->text(), "Quit");
    EXPECT_EQ(form->Command("MainMenuItemSetup")->text(), "Configuration");
    EXPECT_EQ(form->Command("MainMenuItemTasks")->text(), "Tasks");
    EXPECT_EQ(form->Command("MainToolButtonHelp")->text(), "Help");
    EXPECT_EQ(form->Command("MainToolButtonSendTasks")->toolTip(), "Send the tasks");
    // No request is left pending, so the timer has no second translation to do.
    EXPECT_FALSE(form->HostContext().ChangeLanguage);

    Restart();
    form->show();
    EXPECT_TRUE(form->findChild<QAction*>("MainMenuItemLangue1002")->isChecked());
    EXPECT_EQ(form->Command("MainMenuItemQuit")->text(), "Quit");
}

// The file offers two languages, 0 and 1, so a stored 7 has no item. Showing the form must leave 0
// as the language that is read back, with the first item checked.
TEST_F(MainFormTest, StoredLanguagePastTheLastFallsBackToLanguageZero)
{
    writeFile(Ini(), "[Setup]\r\nLanguage=7\r\n");
    form = NewMainForm();
    form->show();
    EXPECT_EQ(ReadLanguage(), 0);
    ASSERT_EQ(form->Menu("MainMenuItemLangue")->actions().size(), 2);
    EXPECT_TRUE(form->findChild<QAction*>("MainMenuItemLangue1001")->isChecked());
    EXPECT_EQ(form->Command("MainMenuItemQuit")->text(), Text(9));
    // Guards the comparison above: if the text were missing, two empty strings would be equal and
    // the test would pass without proving anything.
    EXPECT_FALSE(Text(9).isEmpty());
}

// With no texts there are no languages to compare with, so the stored value 1 must survive, unlike
// a number past the end of an existing list.
TEST_F(MainFormTest, WithoutALanguageFileTheStoredLanguageIsKept)
{
    writeFile(Ini(), "[Setup]\r\nLanguage=1\r\n");
    QFile::remove(program() + "/Str/Quilder.STR");
    form = NewMainForm();
    EXPECT_TRUE(form->Menu("MainMenuItemLangue")->actions().isEmpty());
    EXPECT_EQ(ReadLanguage(), 1);
}

TEST_F(MainFormTest, LanguageItemsFollowTheTextsTheFileHas)
{
    // Texts 1001 and 1003 only: two items; the second stores language 2, and
    // at the next start the check goes to that item.
    writeFile(program() + "/Str/Quilder.STR",
              "[1001]\r\n0=Un\r\n2=Un\r\n[1003]\r\n0=Trois\r\n2=Three\r\n[9]\r\n0=Quitter\r\n2=Exit\r\n");
    form = NewMainForm();
    QMenu* languages = form->Menu("MainMenuItemLangue");
    ASSERT_EQ(languages->actions().size(), 2);
    EXPECT_EQ(tagOf(languages->actions()[0]), 1001);
    EXPECT_EQ(tagOf(languages->actions()[1]), 1003);
    // The second item sits at position 1 but has tag 1003, and it stores 1003 - 1001 = 2. The
    // language therefore comes from the tag and not from the position in the menu.
    languages->actions()[1]->trigger();
    EXPECT_EQ(ReadLanguage(), 2);
    EXPECT_EQ(form->Command("MainMenuItemQuit")->text(), "Exit");

    Restart();
    languages = form->Menu("MainMenuItemLangue");
    ASSERT_EQ(languages->actions().size(), 2);
    EXPECT_FALSE(languages->actions()[0]->isChecked());
    EXPECT_TRUE(languages->actions()[1]->isChecked());
}

TEST_F(MainFormTest, AssistantAndColoursPersistAcrossRestart)
{
    form = NewMainForm();
    EXPECT_FALSE(form->Assistant());   // QLN.INI's default
    Click("MainMenuItemWizard");
    EXPECT_TRUE(form->Assistant());
    THighLight& colours = form->HostContext().HighLight;
    EXPECT_EQ(colours.StringAspect.BackGroundColor, 16777215u);
    // The values are text colour, its grid position, background colour and its grid position, in
    // the order in which they are read back below.
    colours.KeyWordAspect = {0x0000FF, 9, 0xC0C0C0, 7};
    colours.CommentAspect = {0x008000, 2, 0xFFFFFF, 15};
    // Closing the window is what the test relies on to save the colours and the assistant setting
    // before the restart.
    form->close();

    Restart();
    EXPECT_TRUE(form->Assistant());
    // Taken anew from the second form, because the earlier reference belonged to the context that
    // Restart destroyed.
    const THighLight& read = form->HostContext().HighLight;
    EXPECT_EQ(read.KeyWordAspect.ForeGroundColor, 0x0000FFu);
    EXPECT_EQ(read.KeyWordAspect.ForeGroundIndex, 9);
    EXPECT_EQ(read.KeyWordAspect.BackGroundColor, 0xC0C0C0u);
    EXPECT_EQ(read.KeyWordAspect.BackGroundIndex, 7);
    EXPECT_EQ(read.CommentAspect.ForeGroundColor, 0x008000u);
    EXPECT_EQ(read.CommentAspect.BackGroundIndex, 15);
    EXPECT_EQ(read.NormalAspect.ForeGroundColor, 0u);
    EXPECT_EQ(read.NormalAspect.BackGroundColor, 16777215u);

    // A second round turns the assistant off again, to show that a false value is stored too and
    // that the colours survive another save.
    Click("MainMenuItemWizard");
    form->close();
    Restart();
    EXPECT_FALSE(form->Assistant());
    // Colours are stored as decimal text: 0x0000FF is written as 255.
    EXPECT_EQ(IniFile(Ini()).readString("Keyword", "ForeGround"), "255");
}

// Without colours in QLN.INI each style has a text colour of its own, one of
// the colour window's grid stored with its position, on a white background.
TEST_F(MainFormTest, AFreshSettingsFileGivesEachStyleAColourOfTheGrid)
{
    form = NewMainForm();
    const THighLight& h = form->HostContext().HighLight;
    // Holds references into the form's context, so the form must outlive this table. The four
    // positions differ, which gives each style a text colour of its own.
    const struct {
        const TAspect& aspect;
        int position;
    } styles[] = {{h.NormalAspect, 0}, {h.KeyWordAspect, 4}, {h.StringAspect, 1}, {h.CommentAspect, 8}};
    for (const auto& s : styles) {
        EXPECT_EQ(s.aspect.ForeGroundIndex, s.position);
        EXPECT_EQ(s.aspect.ForeGroundColor, TColorGrid::ColourValue(s.position));
        EXPECT_EQ(s.aspect.BackGroundColor, 0xFFFFFFu);
    }
    form->close();
    // The defaults are written out on closing, so the next start finds real values; -1 would mean
    // that the key is absent.
    EXPECT_EQ(IniFile(Ini()).readInteger("Comment", "ForeGround", -1), 0x808080);
}

TEST_F(MainFormTest, HintsShowOnlyWithTheAssistant)
{
    form = NewMainForm();
    form->show();
    // The widget is needed here and not the action of the same name, because tool tip events are
    // delivered to widgets.
    QWidget* button = form->findChild<QToolButton*>("MainToolButtonCompile");
    ASSERT_TRUE(button);
    for (const bool assistant : {false, true}) {
        form->Command("MainMenuItemWizard")->setChecked(assistant);
        // Clears any tip left from before, so that what is visible afterwards comes from the event
        // sent in this round.
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        // sendEvent delivers the event before it returns, so the tip can be checked at once
        // without waiting for the mouse to rest.
        QApplication::sendEvent(button, &help);
        EXPECT_EQ(QToolTip::isVisible(), assistant) << (assistant ? "assistant on" : "assistant off");
    }
    QToolTip::hideText();
}

TEST_F(MainFormTest, CardItemsNeedASavedProject)
{
    static QList<int> shown;
    shown.clear();
    // Affect is recorded with 100 added so that it cannot be taken for Show: slot 10 gives 110
    // from one and 10 from the other.
    Libraries().Setup.Affect = [](uint8_t slot) { shown << 100 + slot; };
    Libraries().Setup.Show = [](uint8_t slot) { shown << slot; };
    form = NewMainForm();
    RecordingMessages messages;
    Click("MainMenuItemSerial11");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, Text(270));
    EXPECT_EQ(messages.shown()[0].caption, Text(271));
    EXPECT_EQ(messages.shown()[0].style, MessageStyle::IconInformation);
    EXPECT_TRUE(shown.isEmpty());

    // A name alone is not enough; the project file must exist. The second message shows that this
    // case is refused like the unnamed project.
    form->HostContext().ProjectFile = path("GONE.PRJ");   // named, but not on disk
    Click("MainMenuItemInputs");
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_TRUE(shown.isEmpty());

    writeFile(path("P.PRJ"), "[PC]\r\nPort=1\r\n");
    form->HostContext().ProjectFile = path("P.PRJ");
    const struct { const char* item; int slot; } items[] = {{"MainMenuItemSerial11", 10}, {"MainMenuItemSerial21", 11},
                                                            {"MainMenuItemSerial31", 2}, {"MainMenuItemInputs", 0},
                                                            {"MainMenuItemOutputs", 1}};
    for (const auto& item : items) {
        shown.clear();
        Click(item.item);
        // Looks for the plain slot number, which only Show records, as the slots here stay below
        // 100. Other entries, such as those from Affect, are allowed.
        EXPECT_TRUE(shown.contains(item.slot)) << item.item;
    }
    // Still the two messages from the refused clicks, so none of the five items complained once
    // the project was on disk.
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(MainFormTest, HelpContentsAndEditButtonMenu)
{
    form = NewMainForm();
    RecordingHelp help;
    Click("MainMenuItemIndex");
    // Fatal on failure, because the next line reads the first request.
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].file, Text(2000) + ".hlp");

    QAction* edit = form->Command("MainToolButtonEdit");
    EXPECT_EQ(edit->menu(), form->Menu("MainMenuItemConfig"));
    // The edit button shares its drop-down between two menus: page 2 brings the edit menu, page 0
    // the configuration menu that it has at the start.
    form->SetEditMenuPage(2);
    EXPECT_EQ(edit->menu(), form->Menu("MainMenuItemEdit"));
    EXPECT_EQ(tagOf(edit), 12);
    form->SetEditMenuPage(0);
    EXPECT_EQ(edit->menu(), form->Menu("MainMenuItemConfig"));
    EXPECT_EQ(edit->text(), Text(29));
}

TEST_F(MainFormTest, TimerTickMarksElapsedAndTranslatesOnRequest)
{
    form = NewMainForm();
    form->show();
    THostContext& host = form->HostContext();
    // The language is stored first and the flag set after it, so the tick finds both the request
    // and the language to change to.
    WriteLanguage(1);
    host.ChangeLanguage = true;
    QTimer* timer = form->findChild<QTimer*>("MainTimer");
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 200);
    // Emits the timer's signal directly, so the handlers have run when the call returns and the
    // test need not wait 200 ms.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    EXPECT_TRUE(host.CountElapsed);
    EXPECT_FALSE(host.ChangeLanguage);
    EXPECT_EQ(form->Command("MainMenuItemQuit")->text(), "Quit");
}

TEST_F(MainFormTest, ShortcutsWorkWithTheMenusClosed)
{
    form = NewMainForm();
    form->show();
    form->activateWindow();
    // Shortcuts are dispatched in the active window, so the key presses must wait until the window
    // system has activated this one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    RecordingHelp help;
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_EQ(help.requests().size(), 1u);
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
}

// F1 shows the contents in the program's own help window: no browser of the
// desktop is needed.
TEST_F(MainFormTest, F1OpensTheProgramsOwnHelpWindowOnTheContents)
{
    // The help pages are copied into the test's program folder before the key press, since the
    // window is expected to load its contents page from there.
    const QDir pages(sourcePath("assets/Help/Quilder"));
    for (const QString& name : pages.entryList(QDir::Files))
        writeFile(program() + "/Help/Quilder/" + name, readFile(pages.filePath(name)));
    form = NewMainForm();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F1);
    QWidget* help = openHelpWindow();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    auto* browser = help->findChild<QTextBrowser*>("HelpBrowser");
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->source().toLocalFile(), program() + "/Help/Quilder/index.html");
    help->close();
    // No event loop is running, so deferred deletions are delivered by hand. A help window that
    // deletes itself on closing is then gone before the test ends, and its pointers must not be
    // used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The question comes before any change: after No the variables file must not exist, after Yes it
// must.
TEST_F(MainFormTest, SortTheVariablesAsksFirst)
{
    form = NewMainForm();
    form->HostContext().ProjectFile = path("P.PRJ");
    writeFile(path("P.PRJ"), "");
    // The sorted variables go into the project's own folder, named after the project with the
    // ending REP, so the test creates it beforehand.
    QDir().mkpath(path("P.REP"));
    // The project was only named here and not opened, so the sort item is still disabled and has
    // to be enabled by hand.
    form->ShowSaveButton();
    RecordingMessages messages;
    messages.answer(MessageResult::No);
    Click("MainMenuItemSort");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, Text(393));
    EXPECT_EQ(messages.shown()[0].caption, Text(102));
    EXPECT_EQ(messages.shown()[0].style, MessageStyle::YesNo);
    EXPECT_FALSE(QFile::exists(path("P.REP/P.VAR")));

    messages.answer(MessageResult::Yes);
    Click("MainMenuItemSort");
    EXPECT_EQ(messages.shown().size(), 2u);   // the question only: the sort succeeded
    EXPECT_TRUE(QFile::exists(path("P.REP/P.VAR")));
}
