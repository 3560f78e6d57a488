// Closing the main window: debug mode, the order of the clean-up, settings.
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "model/services/RunningCommands.h"
#include "model/host/Libraries.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "shell/MainForm.h"
#include "tests/shell/ShellTestSupport.h"
#include <QAction>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

QStringList steps;
QPointer<QWidget> terminalWindow;
QPointer<QWidget> ladderWindow;

// Whether the lists the libraries were given still exist at this step.
QString ListsState()
{
    const THostContext* h = Host();
    return h && h->CardList && h->ConstList && h->VarList && h->TaskList ? "lists alive" : "lists gone";
}

} // namespace

TEST_F(ShellTest, LibraryWindowsGoBeforeTheLibrariesAndTheListsLast)
{
    CopyProgramTree();
    auto form = NewMainForm();
    for (int i = 0; i < kLibraryCount; ++i)
        ASSERT_TRUE(form->Binder().Load(i));
    steps.clear();
    form->Binder().SetObserver([](const QString& e) { steps << e + " (" + ListsState() + ")"; });
    TLibraries& l = Libraries();
    l.Setup.Normal = [] { steps << "cards offline (" + ListsState() + ")"; };
    l.Setup.Delete = [](uint8_t slot) {
        if (slot == 0)
            steps << "card dialogs freed (" + ListsState() + ")";
    };
    l.Terminal.Hide = [] {
        steps << "terminal hidden (" + ListsState() + ")";
        terminalWindow->deleteLater();
    };
    l.Scope.Hide = [] { steps << "scope hidden (" + ListsState() + ")"; };
    l.Ladder.Hide = [] {
        if (ladderWindow)
            ladderWindow->deleteLater();
    };
    terminalWindow = new QWidget;
    ladderWindow = new QWidget;
    QObject::connect(terminalWindow, &QObject::destroyed, [] { steps << "terminal window destroyed"; });
    QObject::connect(ladderWindow, &QObject::destroyed, [] { steps << "ladder window destroyed"; });

    form->show();
    form->HostContext().TerminalOpened = true;
    form->HostContext().ScopeOpened = true;
    // Closed from the message loop, as the user closes it.
    QEventLoop loop;
    QTimer::singleShot(0, form.get(), [&] {
        form->close();
        loop.quit();
    });
    loop.exec();
    EXPECT_FALSE(form->isVisible());

    const QStringList expected = {
        "cards offline (lists alive)", "card dialogs freed (lists alive)", "terminal hidden (lists alive)",
        "scope hidden (lists alive)", "terminal window destroyed", "ladder window destroyed",
        "freed KRDCFG (lists alive)", "freed KRDDAT (lists alive)", "freed KRDTAS (lists alive)",
        "freed KRDLAD (lists alive)", "freed KRDTER (lists alive)", "freed KRDSCO (lists alive)",
        "freed KRDCOP (lists alive)", "freed KRDCOM (lists alive)", "freed KRDDIA (lists alive)"};
    EXPECT_EQ(steps, expected);
    const THostContext& host = form->HostContext();
    EXPECT_FALSE(host.CardList || host.ConstList || host.VarList || host.TaskList);
    EXPECT_FALSE(host.ProjectOpened);
    EXPECT_TRUE(IniFile(Ini()).keyExists("Setup", "Assistant"));
}

TEST_F(ShellTest, ClosingDuringDebugMode)
{
    // With the assistant: the user is told to leave debug mode first.
    auto form = NewMainForm();
    form->show();
    form->Command("MainMenuItemWizard")->setChecked(true);
    form->HostContext().DebugMode = true;
    RecordingMessages messages;
    EXPECT_FALSE(form->close());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, Text(357));
    EXPECT_EQ(messages.shown()[0].style, MessageStyle::IconInformation);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->HostContext().CardList);
    EXPECT_FALSE(QFile::exists(Ini()));   // nothing written while it stays open

    // Without it: debug mode is left and the window closes.
    form->Command("MainMenuItemWizard")->setChecked(false);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_FALSE(form->HostContext().DebugMode);
    EXPECT_FALSE(form->HostContext().CardList);
}

TEST_F(ShellTest, QuitClosesTheWindow)
{
    auto form = NewMainForm();
    form->show();
    form->Command("MainMenuItemQuit")->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->HostContext().TaskList);
}

// What a window leaves behind it (a modem call still up) is asked about at
// Quit before anything else: Cancel keeps the program open with everything
// in it, any other answer lets Quit go on.
TEST_F(ShellTest, QuitAsksWhatWindowsLeaveBehindAndCancelKeepsTheProgramOpen)
{
    auto form = NewMainForm();
    form->show();
    int asked = 0;
    bool goOn = false;
    TQuitQuestion question([&] {
        ++asked;
        return goOn;
    });
    form->Command("MainMenuItemQuit")->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form->isVisible()) << "Cancel keeps the program open";
    EXPECT_TRUE(form->HostContext().TaskList);
    goOn = true;
    form->Command("MainMenuItemQuit")->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(form->isVisible());
}
