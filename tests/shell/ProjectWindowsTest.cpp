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
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QProcess>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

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
        QWidget* window = ShownTopLevel(w.window);
        ASSERT_TRUE(window);
        w.change(*window);

        Command("MainMenuItemClose")->trigger();
        Settle();
        EXPECT_FALSE(ShownTopLevel(w.window));
        EXPECT_FALSE(Ctx().ScopeOpened);
        EXPECT_FALSE(Ctx().TerminalOpened);
        EXPECT_TRUE(w.saved(IniFile(a)));

        OpenProject(b);
        // A window that outlived its project would be closed by the user now.
        if (QWidget* left = ShownTopLevel(w.window))
            left->close();
        Settle();
        Command("MainMenuItemClose")->trigger();
        Settle();
        EXPECT_EQ(Bytes(b), bBefore);
        messages->clear();
    }
}

// A debug window opened and closed as it was shown, on a project file that
// holds none of its keys, changes no byte of the file: neither the place it was
// shown at nor the values or defaults it showed are written. A place or a
// setting the user changed is written as the window closes.
TEST_F(ProjectWindowsTest, AWindowClosedUntouchedChangesNoByteOfAProjectLackingItsKeysAndAChangeIsWritten)
{
    int n = 0;
    for (const Window& w : Windows()) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(std::string(w.what) + (changed ? ", changed" : ", untouched"));
            const QString file = OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}}, QStringLiteral("U%1").arg(++n));
            const QByteArray before = Bytes(file);
            StartDebugLink();
            Command(w.command)->trigger();
            Settle();
            QWidget* window = ShownTopLevel(w.window);
            ASSERT_TRUE(window);
            if (changed)
                w.change(*window);
            window->close();
            Settle();
            if (changed)
                EXPECT_TRUE(w.saved(IniFile(file))) << Bytes(file).toStdString();
            else
                EXPECT_EQ(Bytes(file), before);
            messages->answer(MessageResult::No);
            Command("MainMenuItemClose")->trigger();
            Settle();
            messages->clear();
        }
    }
}

// A window opened before Save As belongs to the project under its new name:
// when it closes with it, its settings go into the project that is open and
// never into the file it was opened from.
TEST_F(ProjectWindowsTest, AWindowOpenedBeforeSaveAsSavesIntoTheProjectThatIsOpen)
{
    int row = 0;
    for (const Window& w : Windows()) {
        SCOPED_TRACE(w.what);
        ++row;
        const QString a = OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}}, QStringLiteral("FROM%1").arg(row));
        StartDebugLink();
        Command(w.command)->trigger();
        QWidget* window = ShownTopLevel(w.window);
        ASSERT_TRUE(window);
        w.change(*window);
        const QString saved = path(QStringLiteral("SAVED%1/TO.PRJ").arg(row));
        QDir().mkpath(QFileInfo(saved).absolutePath());
        AnswerSave(saved);
        Command("MainMenuItemSaveAs")->trigger();
        Settle();
        ASSERT_EQ(Ctx().ProjectFile, saved);
        const QByteArray aBefore = Bytes(a);

        messages->answer(MessageResult::Yes);
        Command("MainMenuItemClose")->trigger();
        Settle();
        EXPECT_FALSE(Form());
        EXPECT_EQ(Bytes(a), aBefore) << "nothing goes into the file the project was saved from";
        EXPECT_TRUE(w.saved(IniFile(saved))) << "the settings are the open project's";
        messages->clear();
    }
}

// A debug window whose settings cannot be written into its project's file
// (the folder cannot be written) says so in one box, as a failed save does:
// the file, that it could not be written, and the system's reason.
TEST_F(ProjectWindowsTest, AWindowWhoseSettingsCannotBeWrittenSaysSoInOneBox)
{
    for (const Window& w : Windows()) {
        SCOPED_TRACE(w.what);
        const QString a = OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}}, "S");
        const QString folder = QFileInfo(a).absolutePath();
        StartDebugLink();
        Command(w.command)->trigger();
        QWidget* window = ShownTopLevel(w.window);
        ASSERT_TRUE(window);
        w.change(*window);
        const QByteArray before = Bytes(a);
        ASSERT_EQ(QProcess::execute("chattr", {"+i", folder}), 0);
        auto unseal = qScopeGuard([&folder] { QProcess::execute("chattr", {"-i", folder}); });
        messages->clear();
        window->close();
        Settle();
        ASSERT_EQ(messages->shown().size(), 1u);
        const ShownMessage& box = messages->shown()[0];
        EXPECT_TRUE(box.text.startsWith(Text(441) + "\n" + a + ": ")) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(Text(3420))) << box.text.toStdString();
        EXPECT_EQ(box.caption, Text(375));
        EXPECT_EQ(Bytes(a), before);
        unseal.dismiss();
        QProcess::execute("chattr", {"-i", folder});
        messages->answer(MessageResult::No);
        Command("MainMenuItemClose")->trigger();
        Settle();
        messages->clear();
    }
}

} // namespace

namespace {

// Leaving debug mode, or a transfer in debug mode, while the oscilloscope
// reads its record out is refused with a beep: the poll thread that the
// readout waits on is not stopped under it, the readout ends as it began, the
// controller's record is cleared, and no failure is shown. Once the readout
// is over, debug mode can be left.
TEST_F(ProjectWindowsTest, NeitherDebugModesEndNorATransferComesInTheMiddleOfAReadout)
{
    const struct {
        const char* what;
        const char* command;
    } ways[] = {{"leaving debug mode", "MainToolButtonLink"}, {"running the controller", "MainMenuItemRunTvk"}};
    OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}}, "A");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        StartDebugLink();
        Command("MainMenuItemScope")->trigger();
        QWidget* scope = ShownTopLevel("ScopeDialog");
        ASSERT_TRUE(scope);
        scope->findChild<QRadioButton*>("Ch1TorRadioButton")->click();
        // The user's choices of a card and of its value.
        auto* card = scope->findChild<QComboBox*>("Ch1CardComboBox");
        card->setCurrentIndex(0);
        emit card->activated(0);
        scope->findChild<QComboBox*>("Ch1ValueComboBox")->setCurrentIndex(0);
        scope->findChild<QSpinBox*>("PointsSpinEdit")->setValue(1000);
        scope->findChild<QSpinBox*>("PeriodeSpinEdit")->setValue(1);
        auto* start = scope->findChild<QToolButton*>("StartSpeedButton");
        sim->clearFrames();
        messages->clear();
        bool asked = false;
        QTimer asker;
        QObject::connect(&asker, &QTimer::timeout, [&] {
            if (!asked && start->text() == "Stop" && Ctx().RessourcePrise) {
                asked = true;
                const int beepsBefore = beeps->count();
                Command(way.command)->trigger();
                EXPECT_TRUE(Ctx().DebugMode);
                EXPECT_TRUE(form->DebugLink().IsRunning());
                EXPECT_EQ(beeps->count(), beepsBefore + 1);
            }
        });
        asker.start(0);
        start->click();
        const auto cleared = [&] { return RequestCodes().contains(int(tMessagePC::msgClearScope)); };
        for (int i = 0; i < 2000 && !(cleared() && !Ctx().RessourcePrise); ++i)
            QTest::qWait(10);
        asker.stop();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(cleared());
        EXPECT_TRUE(Ctx().DebugMode);
        EXPECT_TRUE(messages->shown().empty()) << Shown();
        Command("MainToolButtonLink")->trigger();
        EXPECT_FALSE(Ctx().DebugMode);
        EXPECT_FALSE(ShownTopLevel("ScopeDialog"));
    }
}

} // namespace

// The dialer dials on its project's port and writes its calls into the
// project's folder: it goes with the project, by the project's Close and by
// Open (which closes the open project first), through its own close.
class DialerWindowTest : public CommandsTest {};

TEST_F(DialerWindowTest, TheDialerGoesWithItsProject)
{
    ASSERT_TRUE(form->Binder().LoadDialerLibrary());
    SetAssistant(false);
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "Open" : "Close");
        const QString file = OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}}, open ? "D2" : "D1");
        Command("MainMenuItemRemote")->trigger();
        ASSERT_TRUE(ShownTopLevel("DialForm"));
        if (open) {
            AnswerOpen(file);
            Command("MainMenuItemOpen")->trigger();
        } else {
            Command("MainMenuItemClose")->trigger();
        }
        EXPECT_FALSE(Ctx().ProjectOpened);
        EXPECT_TRUE(waitUntil([] { return !ShownTopLevel("DialForm"); }));
        messages->clear();
    }
}
