// The debug-mode link against the controller simulator on a pseudo-terminal,
// through the communication library the program binds (LIB/KRDCOM.so): the
// link comes up with the controller's program, a dropped link is declared
// down after exactly five failed version requests and up again after one
// success, and a soak runs the whole poll with windows sending through
// SendMessageToThread at the same time.
//
// The soak runs 5 seconds in the test suite; QUILDER_SOAK_SECONDS sets a
// longer run by hand (QUILDER_SOAK_WINDOW_MS the window's period, 0 for the
// poll alone) (scripts/soak runs it under ThreadSanitizer), which also
// holds the cycle rate and the processor load to their goals.
#include "model/project/TaskList.h"
#include "shell/CommThread.h"
#include "shell/DebugLink.h"
#include "shell/LibraryBinder.h"
#include "shell/RequestRoutine.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/SimController.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

namespace {

using M = tMessagePC;
using Clock = std::chrono::steady_clock;

template <typename Pred>
bool WaitUntil(Pred pred)
{
    return waitUntil(pred);
}

// Runs the event loop for that long.
void RunFor(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

double ProcessCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class LinkSimTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CopyProgramTree();
        ASSERT_TRUE(binder.LoadCommLibrary());
        QObject::connect(&link, &TDebugLink::LinkShown, [this](TLinkNotice notice, const QString&) {
            downs += notice == TLinkNotice::Down;
            ups += notice == TLinkNotice::Up;
        });
    }
    void TearDown() override
    {
        link.StopCommThread();
        binder.FreeAll();
        sim.Stop();
        ShellTest::TearDown();
    }
    void StartAgainst(const QStringList& switches)
    {
        ASSERT_TRUE(sim.Start(switches)) << sim.Error().toStdString();
        ASSERT_TRUE(link.StartCommThread(1));
        ASSERT_TRUE(WaitUntil([&] { return ups == 1; }));
    }

    THostContext host;
    TLibraries tables;
    Tvkdyna binder{host, tables, &SendMessageToThread};
    SimController sim;
    TDebugLink link{host};
    int downs = 0, ups = 0;
};

TEST_F(LinkSimTest, TheLinkComesUpWithTheControllersProgram)
{
    StartAgainst({QStringLiteral("--program"), QStringLiteral("DEMO"), QStringLiteral("--version"), QStringLiteral("2.1")});
    const TTvkData d = host.snapshotTvkData();
    EXPECT_EQ(d.TvkInfo.ProgramName.text(), QStringLiteral("DEMO"));
    EXPECT_FALSE(d.TvkInfo.ProgramDate.text().isEmpty());
    EXPECT_EQ(ups, 1);
}

// The simulator drops every request frame after the tenth for a while: no
// window is open, so each dropped frame is one failed version request.
TEST_F(LinkSimTest, FourDroppedVersionRequestsLeaveTheLinkUp)
{
    StartAgainst({QStringLiteral("--drop-after"), QStringLiteral("10"), QStringLiteral("--drop-for"), QStringLiteral("4")});
    const uint64_t through = 10 + 4 + 4;   // versions (and the first program request) past the gap
    ASSERT_TRUE(WaitUntil([&] { return link.Thread()->Cycles() > through; }));
    EXPECT_EQ(downs, 0);
    EXPECT_TRUE(link.Thread()->Connected());
}

TEST_F(LinkSimTest, FiveDroppedVersionRequestsTakeTheLinkDownAndOneSuccessBringsItBack)
{
    StartAgainst({QStringLiteral("--drop-after"), QStringLiteral("6"), QStringLiteral("--drop-for"), QStringLiteral("5")});
    ASSERT_TRUE(WaitUntil([&] { return downs == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return ups == 2; }));
    EXPECT_TRUE(link.Thread()->Connected());
}

// Every poll request runs (three card dialogs, the terminal's watch list, task
// editors, the accessories window, the oscilloscope) while a window writes a
// value and reads it back through SendMessageToThread every 20 ms, taking
// RessourcePrise around each pair as the windows do.
TEST_F(LinkSimTest, SoakWindowsAndThePollThreadShareTheLine)
{
    const int seconds = qEnvironmentVariableIsSet("QUILDER_SOAK_SECONDS")
                            ? qEnvironmentVariableIntValue("QUILDER_SOAK_SECONDS") : 5;
    const bool byHand = qEnvironmentVariableIsSet("QUILDER_SOAK_SECONDS");
    TTaskList tasks;
    for (int i = 0; i < 6; ++i)
        tasks.TTypedLinkList<TTask>::Add(new TTask{});
    host.TaskList = &tasks;
    host.TerminalOpened = host.ScopeOpened = host.OptionOpened = true;
    host.TaskOpened = 2;
    host.withTvkData([](TTvkData& d) {
        for (int slot : {0, 1, 2})
            d.CardStatusTab[size_t(slot)].NeededBySetup = true;
    });
    StartAgainst({QStringLiteral("--program"), QStringLiteral("SOAK")});
    host.withTvkData([](TTvkData& d) {
        d.Request.NumberOfRequest = 3;
        for (int i = 0; i < 3; ++i) {
            TDataRequest& r = d.Request.DataRequestTab[size_t(i)];
            r.DataType = TDataType::AdressStatusType;
            r.Adress = {uint16_t(0x100 + 8 * i), 0x2000};
            r.AdressSize = 4;
        }
    });

    int pairs = 0, refusals = 0, failures = 0, wrong = 0;
    Clock::duration pairTime{};
    QTimer window;
    QObject::connect(&window, &QTimer::timeout, [&] {
        if (host.RessourcePrise) {
            ++refusals;
            return;
        }
        host.RessourcePrise = true;
        const int32_t value = 1000 + pairs;
        const TFarAddress at{uint16_t(0x100 + 8 * (pairs % 3)), 0x2000};
        tInfoDuPC set;
        set.typeMessage = M::msgSetVar;
        set.longueur = 14;
        set.adrVarSet = at;
        set.valeurSetVar.setLI(value);
        set.nbByteSetVar = 4;
        tInfoVersPC reply;
        const auto start = Clock::now();
        const uint8_t written = host.SendMessageToThread(&set, &reply, 10, 3);
        tInfoDuPC get;
        get.typeMessage = M::msgGetVar;
        get.longueur = 8;
        get.adrVarGet = at;
        get.nbByteGetVar = 4;
        const uint8_t read = host.SendMessageToThread(&get, &reply, 10, 3);
        pairTime += Clock::now() - start;
        failures += written != 0 || read != 0;
        wrong += read == 0 && reply.valeurGetVar.LI() != value;
        ++pairs;
        host.RessourcePrise = false;
    });
    // QUILDER_SOAK_WINDOW_MS sets the window's period by hand; 0: the poll alone.
    const int windowMs = qEnvironmentVariableIsSet("QUILDER_SOAK_WINDOW_MS")
                             ? qEnvironmentVariableIntValue("QUILDER_SOAK_WINDOW_MS") : 20;
    if (windowMs > 0)
        window.start(windowMs);

    const uint64_t cycles0 = link.Thread()->Cycles();
    const auto cpu0 = link.Thread()->CpuTime();
    const double process0 = ProcessCpuSeconds();
    const auto t0 = Clock::now();
    if (byHand) {
        RunFor(std::chrono::seconds(seconds));
    } else {
        // In the suite the soak lasts a number of cycles and window pairs, not
        // a time: a loaded machine takes longer over the same work.
        const uint64_t cycles = cycles0 + 10 * uint64_t(seconds);
        EXPECT_TRUE(WaitUntil([&] { return link.Thread()->Cycles() >= cycles && (pairs >= 50 || windowMs == 0); }))
            << link.Thread()->Cycles() - cycles0 << " cycles, " << pairs << " window pairs";
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    const double rate = double(link.Thread()->Cycles() - cycles0) / elapsed;
    const double pollCpu = 100.0 * std::chrono::duration<double>(link.Thread()->CpuTime() - cpu0).count() / elapsed;
    const double processCpu = 100.0 * (ProcessCpuSeconds() - process0) / elapsed;
    window.stop();
    const bool connected = link.Thread()->Connected();
    const TTvkData d = host.snapshotTvkData();
    link.StopCommThread();
    host.TaskList = nullptr;
    std::printf("soak: %.0f s, %.2f cycles/s, poll thread %.2f %% of a core, process %.2f %%, "
                "%d window request pairs (%.1f ms each), %d refused (line busy), %d failed, %d wrong values, %d links lost\n",
                elapsed, rate, pollCpu, processCpu, pairs,
                pairs ? std::chrono::duration<double, std::milli>(pairTime).count() / pairs : 0.0, refusals, failures, wrong, downs);

    EXPECT_TRUE(connected);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(pairs > 0 || windowMs == 0);
    EXPECT_EQ(d.Answer.NumberOfAnswer, 3);
    EXPECT_EQ(d.TvkInfo.ProgramName.text(), QStringLiteral("SOAK"));
    if (byHand) {
        EXPECT_GE(rate, 9.5);
#ifndef __SANITIZE_THREAD__
        // Under the race checker every access is instrumented: the load is
        // held in the plain build only.
        EXPECT_LT(pollCpu, 2.0);
#endif
    }
}

} // namespace
