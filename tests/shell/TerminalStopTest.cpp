// Nothing the user starts in the terminal holds the program: with the real
// terminal library bound as the program binds it, debug mode's poll thread
// running against the controller simulator, a PRINT of a count as large as
// the user may type, or a paste of two thousand lines, is stopped by each of
// the user's ways out (Escape, the window's close, leaving debug mode, the
// project's Close, Quit), which then goes on with what the user asked. The
// simulator's frames show that no read of the command is sent after the stop.
#include "model/host/Libraries.h"
#include "model/project/CardList.h"
#include "model/protocol/Frame.h"
#include "model/services/Language.h"
#include "shell/MainForm.h"
#include "tests/shell/CommandsTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs the event loop until the condition holds; false after `ms`.
bool WaitFor(const std::function<bool()>& condition, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

class TerminalStopTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        SetAssistant(false);
        ASSERT_TRUE(form->Binder().LoadTerminalLibrary());
        THostContext& host = Ctx();
        Libraries().Terminal.Open(HostAddress(), &host.CardList, &host.VarList, &host.TaskList);
    }
    void TearDown() override
    {
        if (Libraries().Terminal.Hide)
            Libraries().Terminal.Hide();
        CommandsTest::TearDown();
    }

    // The reads of controller memory (msgGetVar) the simulator received:
    // the terminal's, as the poll thread never sends that message.
    int Reads() const
    {
        int reads = 0;
        for (const TSimFrame& f : sim->frames()) {
            int consumed = 0;
            QByteArray record;
            if (f.fromProgram && parseFrame(f.bytes, kMessageFrame, &consumed, &record) == TFrameStatus::Ok &&
                !record.isEmpty() && uint8_t(record[0]) == uint8_t(tMessagePC::msgGetVar))
                ++reads;
        }
        return reads;
    }
    int Requests() const { return sim->requestCount(); }

    // What the user starts in the terminal's console.
    struct Run {
        const char* what;
        std::function<void(QPlainTextEdit*)> start;
    };
    static QList<Run> Runs()
    {
        return {
            {"a count", [](QPlainTextEdit* console) {
                 QTest::keyClicks(console, "PRINT 2000:0100#999999999");
                 QTest::keyClick(console, Qt::Key_Return);
             }},
            {"a paste", [](QPlainTextEdit* console) {
                 QStringList lines;
                 for (int i = 0; i < 2000; ++i)
                     lines << QStringLiteral("PRINT 2000:%1#").arg(0x100 + i % 256, 4, 16, QLatin1Char('0'));
                 QGuiApplication::clipboard()->setText(lines.join('\n') + '\n');
                 QTest::keyClick(console, Qt::Key_V, Qt::ControlModifier);
             }},
        };
    }
    // A way out: what the user does, and what it ends besides the command.
    enum class Goes { Command, Terminal, DebugMode, Project, Program };
    struct Way {
        const char* what;
        std::function<void(QWidget* window, QPlainTextEdit* console)> stop;
        Goes goes;
    };

    // Opens a project in debug mode with the terminal, starts the run, stops
    // it the way given once it has made twenty reads, and checks that the
    // user's command went on at once and that no read followed.
    // A project of its own in debug mode, its terminal open, the run started
    // and twenty of its reads made.
    void StartRun(const Run& run, QPointer<QWidget>& window, QPlainTextEdit*& console)
    {
        OpenProjectWithTasks({{"MAIN", "PROG\r\nEND PROG\r\n"}}, QStringLiteral("S%1").arg(++projects_));
        StartDebugLink();
        Command("MainMenuItemTerminal")->trigger();
        window = ShownTopLevel("TermMainForm");
        ASSERT_TRUE(window);
        console = window->findChild<QPlainTextEdit*>(QStringLiteral("TermColorMemo"));
        ASSERT_TRUE(console);
        const int before = Reads();
        run.start(console);
        ASSERT_TRUE(WaitFor([&] { return Reads() >= before + 20; })) << "the command reads";
    }

    void StopRow(const Run& run, const Way& way)
    {
        SCOPED_TRACE(std::string(run.what) + " stopped by " + way.what);
        QPointer<QWidget> window;
        QPlainTextEdit* console = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartRun(run, window, console));

        // The user's command comes from the event loop, between two reads:
        // every read sent so far has been answered, so the simulator has
        // seen it.
        const int atStop = Reads();
        bool programClosed = false;
        form->SetObserver([&](const QString& step) { programClosed |= step == QLatin1String("closed"); });
        way.stop(window, console);
        form->SetObserver(nullptr);
        switch (way.goes) {
        case Goes::Command: {
            ASSERT_TRUE(window && window->isVisible());
            const QStringList lines = console->toPlainText().split('\n');
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines[lines.size() - 2], ReadStringFrom(QStringLiteral("KRDTER.STR"), 23));
            EXPECT_EQ(lines.last(), ">");
            break;
        }
        case Goes::Terminal: EXPECT_FALSE(ShownTopLevel("TermMainForm")); break;
        case Goes::DebugMode:
            EXPECT_FALSE(Ctx().DebugMode);
            EXPECT_FALSE(Command("MainMenuItemModeDebug")->isChecked());
            break;
        case Goes::Project: EXPECT_FALSE(Ctx().ProjectOpened); break;
        case Goes::Program: EXPECT_TRUE(programClosed); break;
        }
        // Only Escape leaves the terminal open.
        EXPECT_EQ(ShownTopLevel("TermMainForm") != nullptr, way.goes == Goes::Command);
        EXPECT_EQ(Ctx().TerminalOpened, way.goes == Goes::Command);
        // No read follows the stop: while debug mode goes on, the poll
        // thread's requests show the time that passes; otherwise the line is
        // closed and the window gone.
        if (way.goes == Goes::Command || way.goes == Goes::Terminal) {
            const int requests = Requests();
            EXPECT_TRUE(WaitFor([&] { return Requests() >= requests + 20; })) << "the poll goes on";
        } else {
            EXPECT_FALSE(Ctx().DebugMode);
        }
        QApplication::processEvents();
        EXPECT_EQ(Reads(), atStop);
        if (way.goes == Goes::Program)
            return;
        if (QWidget* left = ShownTopLevel("TermMainForm"))
            left->close();
        if (Ctx().DebugMode)
            Command("MainMenuItemModeDebug")->trigger();
        if (Ctx().ProjectOpened)
            Command("MainMenuItemClose")->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(Ctx().ProjectOpened);
        messages->clear();
    }

private:
    int projects_ = 0;
};

} // namespace

TEST_F(TerminalStopTest, ALargeCountOrALongPasteStopsAtEachWayOutAndNoReadFollows)
{
    const Way ways[] = {
        {"Escape", [](QWidget*, QPlainTextEdit* console) { QTest::keyClick(console, Qt::Key_Escape); }, Goes::Command},
        {"the window's close", [](QWidget* window, QPlainTextEdit*) { window->close(); }, Goes::Terminal},
        {"leaving debug mode", [this](QWidget*, QPlainTextEdit*) { Command("MainMenuItemModeDebug")->trigger(); },
         Goes::DebugMode},
        {"the project's Close", [this](QWidget*, QPlainTextEdit*) { Command("MainMenuItemClose")->trigger(); },
         Goes::Project},
    };
    for (const Run& run : Runs())
        for (const Way& way : ways)
            StopRow(run, way);
}

// Quit ends the program, so each run has a test of its own.
TEST_F(TerminalStopTest, QuitStopsALargeCount)
{
    StopRow(Runs()[0], {"Quit", [this](QWidget*, QPlainTextEdit*) { Command("MainMenuItemQuit")->trigger(); },
                        Goes::Program});
}

TEST_F(TerminalStopTest, QuitStopsALongPaste)
{
    StopRow(Runs()[1], {"Quit", [this](QWidget*, QPlainTextEdit*) { Command("MainMenuItemQuit")->trigger(); },
                        Goes::Program});
}

// Close and Quit stop the running command before they ask anything: a save
// question answered Cancel keeps the project, debug mode and the terminal,
// whose console says the command was stopped, and no read of it follows.
TEST_F(TerminalStopTest, ACloseOrQuitAnsweredCancelHasStoppedTheCommand)
{
    const struct {
        const char* what;
        const char* command;
    } ways[] = {{"the project's Close", "MainMenuItemClose"}, {"Quit", "MainMenuItemQuit"}};
    for (const Run& run : Runs())
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(run.what) + " and " + way.what + " answered Cancel");
            QPointer<QWidget> window;
            QPlainTextEdit* console = nullptr;
            ASSERT_NO_FATAL_FAILURE(StartRun(run, window, console));
            Ctx().CardList->Modified = true;   // the save question is asked
            messages->answer(MessageResult::Cancel);
            const int atStop = Reads();
            bool programClosed = false;
            form->SetObserver([&](const QString& step) { programClosed |= step == QLatin1String("closed"); });
            Command(way.command)->trigger();
            form->SetObserver(nullptr);
            ASSERT_FALSE(programClosed);
            ASSERT_EQ(messages->shown().size(), 1u) << "the save question";
            ASSERT_TRUE(Ctx().ProjectOpened);
            ASSERT_TRUE(Ctx().DebugMode);
            ASSERT_TRUE(window && window->isVisible());
            const QStringList lines = console->toPlainText().split('\n');
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines[lines.size() - 2], ReadStringFrom(QStringLiteral("KRDTER.STR"), 23));
            EXPECT_EQ(lines.last(), ">");
            const int requests = Requests();
            EXPECT_TRUE(WaitFor([&] { return Requests() >= requests + 20; })) << "the poll goes on";
            EXPECT_EQ(Reads(), atStop);

            window->close();
            Command("MainMenuItemModeDebug")->trigger();
            Ctx().CardList->Modified = false;
            Command("MainMenuItemClose")->trigger();
            QApplication::processEvents();
            ASSERT_FALSE(Ctx().ProjectOpened);
            messages->clear();
        }
}
