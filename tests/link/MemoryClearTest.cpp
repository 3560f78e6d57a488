// The memory clear: while its window is open the simulator reads nothing but
// erase pairs, takes the stream once it is powered up, and the window never
// lets the line's queue grow: ticks that find it full are skipped whole.
#include "link/MemoryClear.h"
#include "platform/IniFile.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/LineWait.h"

#include <QApplication>
#include <QLabel>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

namespace {

TClearForm* openClearForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TClearForm*>(w); form && form->isVisible())
            return form;
    return nullptr;
}

} // namespace

class MemoryClearTest : public LinkTest {
protected:
    // Runs the erase window: the simulator is powered up after powerUpMs and
    // OK is pressed after okMs, once ready(form) holds when given. Returns
    // EraseController's result; clears and ticks as seen when OK is pressed.
    bool runWindow(bool user, int powerUpMs, int okMs, std::function<bool(TClearForm*)> ready = {})
    {
        sim->withModel([](TControllerModel& m) {
            m.clearOnlyAtPowerUp = true;
            m.powerUp(0);   // a window left open by an earlier run is closed
            m.rawBytes.clear();
        });
        QTimer::singleShot(powerUpMs, &context, [this] { sim->withModel([](TControllerModel& m) { m.powerUp(); }); });
        QTimer::singleShot(okMs, &context, [this, powerUpMs, okMs, ready] {
            TClearForm* form = openClearForm();
            if (!form) {
                ADD_FAILURE() << "no erase window";
                return;
            }
            if (ready && !waitUntil([&] { return ready(form); }))
                ADD_FAILURE() << "the erase window never got ready for OK";
            // Once the controller is powered up, the pairs on their way reach
            // it: the erase it counts is waited for (then counted exactly).
            const auto clears = [this] {
                return sim->withModel([](TControllerModel& m) { return m.memoryClears + 10 * m.systemClears; });
            };
            if (powerUpMs < okMs && !waitUntil([&] { return clears() > 0; }))
                ADD_FAILURE() << "the powered controller took no erase stream";
            clearsAtOk = clears();
            sent = form->TicksSent;
            skipped = form->TicksSkipped;
            caption = form->windowTitle();
            form->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        });
        return EraseController(1, user);
    }
    // What the simulator has read once it has read the line to its end: the
    // window's queue is still on its way after OK.
    QByteArray drainedRawBytes()
    {
        waitLineRead(*sim);
        return sim->withModel([](TControllerModel& m) { return m.rawBytes; });
    }
    QObject context;   // the timers die with the test
    int clearsAtOk = -1;
    int sent = 0;
    int skipped = 0;
    QString caption;
};

TEST_F(MemoryClearTest, TheLineCarriesOnlyErasePairsAndThePoweredControllerTakesThem)
{
    struct Case {
        bool user;
        char second;
        int clears;   // program erases + 10 x system erases
    };
    for (const Case& c : {Case{true, 'U', 1}, Case{false, 'S', 10}}) {
        SCOPED_TRACE(c.second);
        ASSERT_TRUE(runWindow(c.user, 300, 700));
        EXPECT_EQ(clearsAtOk, c.clears);
        EXPECT_EQ(caption, text(240));
        EXPECT_GT(sent, 0);
        const QByteArray raw = drainedRawBytes();
        ASSERT_GE(raw.size(), 2 * kClearPairsPerTick);
        EXPECT_EQ(raw.size() % (2 * kClearPairsPerTick), 0);
        const QByteArray pair = QByteArray("E") + c.second;
        EXPECT_EQ(raw, pair.repeated(raw.size() / 2));
        sim->withModel([](TControllerModel& m) { m.memoryClears = m.systemClears = 0; });
    }
}

// Without power the controller takes nothing.
TEST_F(MemoryClearTest, AStreamOutsideThePowerUpWindowErasesNothing)
{
    ASSERT_TRUE(runWindow(true, 5000, 400));
    EXPECT_EQ(clearsAtOk, 0);
}

// At 1200 baud the line carries 120 bytes a second, a tick's 40 bytes in a
// third of a second, slower than the window ticks even on a loaded machine:
// the window writes no more than the line carries plus its queue, in whole
// ticks, and skips the ticks that find the line full (OK waits for one).
TEST_F(MemoryClearTest, TicksThatFindTheLineFullAreSkippedWhole)
{
    IniFile(home() + QStringLiteral("/QLN.INI")).writeInteger(QStringLiteral("Ports"), QStringLiteral("COM1Baud"), 1200);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runWindow(true, 100, 1000, [](TClearForm* form) { return form->TicksSkipped > 0; }));
    const qint64 ms = clock.elapsed();
    EXPECT_GT(skipped, 0);
    EXPECT_GT(sent, 0);
    EXPECT_LE(sent * 2 * kClearPairsPerTick, 120 * ms / 1000 + kClearQueueBytes + 2 * kClearPairsPerTick);
    const QByteArray raw = drainedRawBytes();
    EXPECT_EQ(raw, QByteArray("EU").repeated(raw.size() / 2));
}

// After OK the erase of the program is confirmed by asking the controller
// which program it holds: while it waits (a silent controller takes all the
// tries) the communication window shows the step, and the notice of the
// power cycle came only once the port was open.
TEST_F(MemoryClearTest, TheConfirmationShowsTheCommunicationWindowWhileItWaits)
{
    int notices = 0;
    QStringList seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (TClearForm* form = openClearForm()) {
            TSimFaults silent;
            silent.silence = -1;
            sim->setFaults(silent);
            form->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("CommForm") && w->isVisible()) {
                const QString step = w->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text();
                if (!seen.contains(step))
                    seen << step;
            }
    });
    watch.start(20);
    const TEraseOutcome outcome = EraseAndConfirm(1, true, [&] { notices += openClearForm() == nullptr; });
    watch.stop();
    EXPECT_EQ(outcome, TEraseOutcome::Sent);
    EXPECT_EQ(notices, 1) << "the notice, once, before the window";
    EXPECT_EQ(seen, QStringList{QStringLiteral("Check")});
}

TEST_F(MemoryClearTest, APortThatDoesNotOpenShowsNoWindow)
{
    IniFile(home() + QStringLiteral("/QLN.INI")).writeString(QStringLiteral("Ports"), QStringLiteral("COM2"),
                                                             QStringLiteral("/nonexistent/tty"));
    bool windowSeen = false, looked = false;
    QTimer::singleShot(50, &context, [&] {
        windowSeen = openClearForm() != nullptr;
        looked = true;
    });
    EXPECT_FALSE(EraseController(2, true));
    ASSERT_TRUE(waitUntil([&] { return looked; }));
    EXPECT_FALSE(windowSeen);
}
