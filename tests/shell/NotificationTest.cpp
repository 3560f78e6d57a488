// Library windows' notifications to the main window.
#include "model/host/Libraries.h"
#include "model/project/TaskList.h"
#include "platform/MessageService.h"
#include "shell/MainForm.h"
#include "tests/shell/ShellTestSupport.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QThread>
#include <QEventLoop>
#include <QPointer>
#include <thread>

namespace {

QStringList calls;

void InstallRecorders()
{
    calls.clear();
    TLibraries& l = Libraries();
    l.Setup.Delete = [](uint8_t slot) { calls << QString("Setup.Delete %1").arg(slot); };
    l.Data.DeleteData = [](int32_t id) { calls << QString("Data.DeleteData %1").arg(id); };
    l.Data.GetData = [](int32_t id, TVar*) { calls << QString("Data.GetData %1").arg(id); return false; };
    l.Task.GetText = [](uint8_t task, QByteArray*) { calls << QString("Task.GetText %1").arg(task); return false; };
    l.Task.DeleteText = [](uint8_t task) { calls << QString("Task.DeleteText %1").arg(task); };
}

} // namespace

TEST_F(ShellTest, EachCodeGetsItsAnswerAndOtherCodesNone)
{
    auto form = NewMainForm();
    InstallRecorders();
    const struct { int32_t code; int32_t argument; QStringList expected; } cases[] = {
        {1, 2, {"Setup.Delete 2"}},
        {1, 0x10B, {"Setup.Delete 11"}},     // only the low byte is the slot
        {3, 4, {"Data.DeleteData 4"}},        // no such variable: nothing to take back
        {4, 0x103, {"Task.DeleteText 3"}},   // no such task: the editor is freed all the same
        {5, 0, {}},                           // no ladder task was opened
        {0, 1, {}},
        {2, 1, {}},
        {6, 1, {}},
        {7, 1, {}},
        {-1, 1, {}}};
    for (const auto& c : cases) {
        calls.clear();
        form->HostContext().notify(c.code, c.argument);
        EXPECT_EQ(calls, c.expected) << "code " << c.code;
    }
}

// A closing editor whose text is longer than a task text may hold: the
// task list refuses it before taking it, says so, and the editor is not
// freed, so the text stays in its window; a text that fits is taken and the
// editor freed.
TEST_F(ShellTest, ATaskEditorWhoseTextIsRefusedIsNotFreed)
{
    auto form = NewMainForm();
    InstallRecorders();
    static int32_t length = 0;
    Libraries().Task.GetTextLen = [](uint8_t task) {
        calls << QString("Task.GetTextLen %1").arg(task);
        return length;
    };
    auto* task = new TTask;
    task->Name = "MAIN";
    task->Text = "PROG\r\nEND PROG";
    form->HostContext().TaskList->TTypedLinkList<TTask>::Add(task);
    RecordingMessages boxes;
    const struct {
        int32_t length;
        QStringList expected;
        size_t boxes;
    } cases[] = {
        {65536, {"Task.GetTextLen 0"}, 1},
        {65535, {"Task.GetTextLen 0", "Task.GetText 0", "Task.DeleteText 0"}, 0},
    };
    for (const auto& c : cases) {
        calls.clear();
        boxes.clear();
        length = c.length;
        form->HostContext().notify(kNotifyTaskClosed, 0);
        EXPECT_EQ(calls, c.expected) << c.length;
        EXPECT_EQ(boxes.shown().size(), c.boxes) << c.length;
        EXPECT_EQ(task->Text, QByteArray("PROG\r\nEND PROG"));
        if (c.boxes) {
            EXPECT_TRUE(boxes.shown()[0].text.contains("65536")) << boxes.shown()[0].text.toStdString();
        }
    }
}

TEST_F(ShellTest, NotificationFromAnotherThreadIsAnsweredOnTheWindowThread)
{
    auto form = NewMainForm();
    static Qt::HANDLE answeredOn = nullptr;
    Libraries().Setup.Delete = [](uint8_t) { answeredOn = QThread::currentThreadId(); };
    bool returned = false;
    QEventLoop loop;
    std::thread sender([&] {
        form->HostContext().notify(kNotifyCardClosed, 1);
        returned = true;   // only after the answer
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    sender.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(answeredOn, QThread::currentThreadId());
}

// A card dialog as a library builds it: its close handler notifies the main
// window, whose answer has the library free the dialog with deleteLater.
namespace {
class TFakeCardDialog : public QWidget {
public:
    explicit TFakeCardDialog(uint8_t slot) : slot_(slot) {}
    bool aliveAfterAnswer = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        Host()->notify(kNotifyCardClosed, slot_);
        aliveAfterAnswer = true;   // still here: the library freed it later
        event->ignore();           // the library's Delete does the freeing
    }

private:
    uint8_t slot_;
};
QPointer<TFakeCardDialog> dialogOfSlot5;
} // namespace

TEST_F(ShellTest, TheClosingWindowIsFreedAfterItsHandlerReturns)
{
    auto form = NewMainForm();
    Libraries().Setup.Delete = [](uint8_t slot) {
        if (slot == 5 && dialogOfSlot5)
            dialogOfSlot5->deleteLater();
    };
    auto* dialog = new TFakeCardDialog(5);
    dialogOfSlot5 = dialog;
    dialog->show();
    dialog->close();
    ASSERT_TRUE(dialogOfSlot5);
    EXPECT_TRUE(dialogOfSlot5->aliveAfterAnswer);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialogOfSlot5);
}
