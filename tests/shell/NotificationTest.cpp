// Library windows' notifications to the main window.
#include "model/host/Libraries.h"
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
