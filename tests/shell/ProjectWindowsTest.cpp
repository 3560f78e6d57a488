// The terminal and the oscilloscope belong to the project they were shown
// for: with the real libraries bound as the program binds them, a window left
// open in debug mode goes with its project's close, saving what it holds into
// that project's file, and the next project's file is left as it was.
#include "model/host/Libraries.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "shell/MainForm.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <functional>

namespace {

QWidget* TopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

QByteArray Bytes(const QString& file)
{
    QByteArray bytes;
    EXPECT_TRUE(readWholeFile(file, bytes)) << file.toStdString();
    return bytes;
}

class ProjectWindowsTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        SetAssistant(false);
        ASSERT_TRUE(form->Binder().LoadTerminalLibrary());
        ASSERT_TRUE(form->Binder().LoadScopeLibrary());
        const TLibraries& l = Libraries();
        THostContext& host = Ctx();
        l.Terminal.Open(HostAddress(), &host.CardList, &host.VarList, &host.TaskList);
        l.Scope.Open(HostAddress(), &host.CardList);
    }
    void TearDown() override
    {
        for (auto hide : {Libraries().Scope.Hide, Libraries().Terminal.Hide})
            if (hide)
                hide();
        CommandsTest::TearDown();
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // A debug window of the program: its command, its window, what the user
    // changes in it and what its project's file holds afterwards.
    struct Window {
        const char* what;
        const char* command;
        const char* window;
        std::function<void(QWidget&)> change;
        std::function<bool(const IniFile&)> saved;
    };
    static QList<Window> Windows()
    {
        return {
            {"the oscilloscope", "MainMenuItemScope", "ScopeDialog",
             [](QWidget& w) {
                 w.findChild<QRadioButton*>("Ch2TorRadioButton")->click();
                 w.findChild<QComboBox*>("Ch2CardComboBox")->setCurrentIndex(0);
             },
             [](const IniFile& ini) {
                 return ini.readInteger("CH2", "Type", 0) == 2 && ini.readInteger("CH2", "Card", -1) == 0;
             }},
            {"the terminal", "MainMenuItemTerminal", "TermMainForm", [](QWidget& w) { w.move(123, 45); },
             [](const IniFile& ini) { return ini.keyExists("Terminal", "Left") && ini.keyExists("Terminal", "Top"); }},
        };
    }
};

TEST_F(ProjectWindowsTest, AWindowLeftOpenGoesWithItsProjectAndSavesIntoItAlone)
{
    for (const Window& w : Windows()) {
        SCOPED_TRACE(w.what);
        const QString b = OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}}, "B");
        Command("MainMenuItemClose")->trigger();
        Settle();
        const QByteArray bBefore = Bytes(b);
        const QString a = OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}}, "A");
        StartDebugLink();
        Command(w.command)->trigger();
        QWidget* window = TopLevel(w.window);
        ASSERT_TRUE(window);
        w.change(*window);

        Command("MainMenuItemClose")->trigger();
        Settle();
        EXPECT_FALSE(TopLevel(w.window));
        EXPECT_FALSE(Ctx().ScopeOpened);
        EXPECT_FALSE(Ctx().TerminalOpened);
        EXPECT_TRUE(w.saved(IniFile(a)));

        OpenProject(b);
        // A window that outlived its project would be closed by the user now.
        if (QWidget* left = TopLevel(w.window))
            left->close();
        Settle();
        Command("MainMenuItemClose")->trigger();
        Settle();
        EXPECT_EQ(Bytes(b), bBefore);
        messages->clear();
    }
}

} // namespace
