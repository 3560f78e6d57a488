// The locked request routine: refused while the line is closed, one exchange
// at a time from any number of threads, a request from within an exchange
// refused instead of deadlocking, and a user-interface thread that waits for
// the line with its windows alive.
#include "shell/RequestRoutine.h"
#include "tests/shell/FakeController.h"
#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <condition_variable>
#include <thread>

namespace {

class RequestRoutineTest : public ::testing::Test {
protected:
    void SetUp() override { fake.Bind(host); }
    void TearDown() override { RequestLine().Close(); }
    uint8_t Send(tMessagePC code = tMessagePC::msgGetVersion)
    {
        tInfoDuPC request;
        request.typeMessage = code;
        tInfoVersPC reply;
        return SendMessageToThread(&request, &reply, 10, 1);
    }
    FakeController fake;
    THostContext host;
};

TEST_F(RequestRoutineTest, OutsideDebugModeARequestIsRefusedAndNeverReachesThePort)
{
    EXPECT_FALSE(RequestLine().IsOpen());
    EXPECT_EQ(Send(), kRequestRefused);
    RequestLine().Open(host.SendMessageToTvk);
    RequestLine().Close();
    EXPECT_EQ(Send(), kRequestRefused);
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(RequestRoutineTest, AnOpenLinePassesTheRequestAndItsResult)
{
    RequestLine().Open(host.SendMessageToTvk);
    tInfoDuPC request;
    request.typeMessage = tMessagePC::msgGetVersion;
    tInfoVersPC reply;
    EXPECT_EQ(SendMessageToThread(&request, &reply, 10, 1), 0);
    EXPECT_EQ(reply.Version.text(), FakeController::Version());
    fake.SetSilent(true);
    EXPECT_NE(Send(), 0);
    EXPECT_EQ(fake.Count(tMessagePC::msgGetVersion), 2);
}

TEST_F(RequestRoutineTest, ARequestFromWithinAnExchangeIsRefusedAndTheOuterOneEnds)
{
    RequestLine().Open(host.SendMessageToTvk);
    uint8_t inner = 0;
    fake.SetInside([&](const tInfoDuPC& r) {
        if (r.typeMessage == tMessagePC::msgGetVersion)
            inner = Send(tMessagePC::msgGetTvkStatus);
    });
    EXPECT_EQ(Send(), 0);
    EXPECT_EQ(inner, kRequestReentered);
    EXPECT_EQ(fake.Count(tMessagePC::msgGetTvkStatus), 0);
}

TEST_F(RequestRoutineTest, ThreadsTakeTheLineOneAtATime)
{
    RequestLine().Open(host.SendMessageToTvk);
    fake.SetInside([](const tInfoDuPC&) { std::this_thread::sleep_for(std::chrono::microseconds(50)); });
    constexpr int kThreads = 4, kEach = 100;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                failures += Send() != 0;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(fake.Overlapped());
    EXPECT_EQ(fake.Count(tMessagePC::msgGetVersion), kThreads * kEach);
}

// Another thread holds the line until a window event of the waiting
// user-interface thread lets it go: the event runs while the user-interface
// thread waits, and its own request follows.
TEST_F(RequestRoutineTest, TheUserInterfaceThreadKeepsItsWindowsAliveWhileItWaits)
{
    RequestLine().Open(host.SendMessageToTvk);
    std::mutex m;
    std::condition_variable cv;
    bool holding = false, release = false;
    fake.SetInside([&](const tInfoDuPC& r) {
        if (r.typeMessage != tMessagePC::msgGetTvkInfo)
            return;
        std::unique_lock<std::mutex> l(m);
        holding = true;
        cv.notify_all();
        cv.wait(l, [&] { return release; });
    });
    std::thread other([&] { Send(tMessagePC::msgGetTvkInfo); });
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return holding; });
    }
    bool eventRan = false;
    QTimer::singleShot(0, [&] {
        eventRan = true;
        std::lock_guard<std::mutex> l(m);
        release = true;
        cv.notify_all();
    });
    EXPECT_EQ(Send(), 0);
    other.join();
    EXPECT_TRUE(eventRan);
    EXPECT_FALSE(fake.Overlapped());
    const std::vector<SeenRequest> seen = fake.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].code, tMessagePC::msgGetTvkInfo);
    EXPECT_EQ(seen[1].code, tMessagePC::msgGetVersion);
}

// The line closes while a user-interface request waits for it: the waiting
// request is refused once the exchange on the line has ended.
TEST_F(RequestRoutineTest, ClosingTheLineRefusesAWaitingRequest)
{
    RequestLine().Open(host.SendMessageToTvk);
    std::atomic<bool> holding{false}, release{false};
    fake.SetInside([&](const tInfoDuPC& r) {
        if (r.typeMessage != tMessagePC::msgGetTvkInfo)
            return;
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    std::thread other([&] { Send(tMessagePC::msgGetTvkInfo); });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread closer;
    QTimer::singleShot(0, [&] {
        closer = std::thread([] { RequestLine().Close(); });
        while (RequestLine().IsOpen())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        release = true;
    });
    EXPECT_EQ(Send(), kRequestRefused);
    other.join();
    closer.join();
    EXPECT_EQ(fake.Count(tMessagePC::msgGetVersion), 0);
}

} // namespace
