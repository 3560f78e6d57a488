/*
 * Checks the message, beep and help services, partly through recorders and partly through the real
 * message box and help files. A recorder is declared before the service function is called, and
 * the calls are then read back from it. The real box blocks its caller, so a timer started
 * beforehand finds the visible box from inside the event loop and answers it. The worker thread
 * test also has to keep the main thread processing events until the answer arrives.
 */
#include "platform/Beep.h"
#include "model/services/HelpService.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

TEST(MessageService, RecordsAndAnswersAsScripted)
{
    RecordingMessages boxes;
    // A scripted answer serves one call: the first question gets No, the same question asked again
    // gets the default, Yes.
    boxes.answer(MessageResult::No);
    EXPECT_EQ(showMessage("Sure?", "Question", MessageStyle::YesNo), MessageResult::No);
    EXPECT_EQ(showMessage("Sure?", "Question", MessageStyle::YesNo), MessageResult::Yes);
    EXPECT_EQ(showMessage("Done", "Info", MessageStyle::IconInformation), MessageResult::Ok);
    EXPECT_EQ(showMessage("Go on?", "", MessageStyle::OkCancel), MessageResult::Ok);
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(boxes.shown()[2].text, QString("Done"));
    EXPECT_EQ(boxes.shown()[2].caption, QString("Info"));
    EXPECT_EQ(boxes.shown()[2].style, 64);
}

// The real box: buttons and icon from the style, the Windows code of the
// button pressed.
TEST(MessageService, RealBoxMapsStylesAndResults)
{
    // A style joins a button set and an icon: 3 | 48 shows a box with a No button and the warning
    // icon, and No comes back as 7.
    struct Case {
        int style;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
        int result;
    } cases[] = {
        {0, QMessageBox::Ok, QMessageBox::NoIcon, 1},
        {1, QMessageBox::Cancel, QMessageBox::NoIcon, 2},
        {3 | 48, QMessageBox::No, QMessageBox::Warning, 7},
        {4 | 32, QMessageBox::Yes, QMessageBox::Question, 6},
        {16, QMessageBox::Ok, QMessageBox::Critical, 1},
        {64, QMessageBox::Ok, QMessageBox::Information, 1},
    };
    for (const Case& c : cases) {
        QMessageBox::Icon seen = QMessageBox::NoIcon;
        QString caption;
        // Has to be queued before showMessage, which returns only once the box is closed. The
        // captured locals are still alive when the timer fires.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    // Icon and title are read before the click, since the click ends the box.
                    seen = box->icon();
                    caption = box->windowTitle();
                    box->button(c.press)->click();
                }
        });
        EXPECT_EQ(showMessage("text", "caption", c.style), c.result) << c.style;
        EXPECT_EQ(seen, c.icon) << c.style;
        EXPECT_EQ(caption, QString("caption"));
    }
}

// The second button as the default: Enter on a Yes/No box answers No.
TEST(MessageService, RealBoxTakesTheSecondButtonAsDefaultWhenAsked)
{
    // The first case has no DefaultSecond and answers Yes, which shows that the flag is what moves
    // Enter to the second button.
    const std::pair<int, int> cases[] = {{MessageStyle::YesNo, MessageResult::Yes},
                                         {MessageStyle::YesNo | MessageStyle::DefaultSecond, MessageResult::No},
                                         {MessageStyle::OkCancel | MessageStyle::DefaultSecond, MessageResult::Cancel}};
    for (const auto& [style, result] : cases) {
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    // The dialog itself turns Return into a click on its default button. sendEvent
                    // delivers before it returns, so the event can live on the stack.
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QCoreApplication::sendEvent(box, &enter);
                }
        });
        EXPECT_EQ(showMessage("text", "caption", style), result) << style;
    }
}

// A box asked from a worker thread is shown on the user interface thread.
TEST(MessageService, BoxFromAWorkerThreadIsShownOnTheUserInterfaceThread)
{
    bool onUiThread = false;
    // A repeating timer, because the moment when the worker's box appears is not known; a single
    // shot could fire too early and leave the box open.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                onUiThread = box->thread() == QThread::currentThread();
                box->button(QMessageBox::Yes)->click();
            }
    });
    closer.start(1);
    // Zero stands for no answer yet; the loop below ends on the first other value.
    std::atomic<int> result{0};
    std::thread worker([&] { result = showMessage("from worker", "caption", MessageStyle::YesNo); });
    // The box needs this thread's event loop while the worker waits for the answer. Joining first
    // would leave both threads waiting for each other.
    while (result == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(result.load(), MessageResult::Yes);
    EXPECT_TRUE(onUiThread);
}

TEST(Beep, CountsWhileInstalled)
{
    CountingBeeps beeps;
    beep();
    beep();
    EXPECT_EQ(beeps.count(), 2);
}

class HelpTest : public QuilderTest {};

TEST_F(HelpTest, RecordsRequests)
{
    RecordingHelp help;
    showHelp("Quilder.hlp", 1516);
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].file, QString("Quilder.hlp"));
    EXPECT_EQ(help.requests()[0].context, 1516);
}

// The folder comes from the help file's name without path, extension or regard to case, so
// Help\QUILDER.HLP leads to Help/Quilder. Context 1515 has no page and falls back to the index; a
// help file without a folder gives an empty string.
TEST_F(HelpTest, PageOfTheContextElseTheIndex)
{
    writeFile(program() + "/Help/Quilder/1516.html", "<p>task</p>");
    writeFile(program() + "/Help/Quilder/index.html", "<p>index</p>");
    EXPECT_EQ(helpPage("Help\\QUILDER.HLP", 1516), program() + "/Help/Quilder/1516.html");
    EXPECT_EQ(helpPage("quilder.hlp", 1515), program() + "/Help/Quilder/index.html");
    EXPECT_EQ(helpPage("KRDTAS.HLP", 1), QString());
}
