// The poll thread keeps the watch answers only for the table they answer: an
// entry deleted while the thread's request is on the line does not get the
// answers of the table as it was (its successor would show the deleted
// entry's value until the next poll).
#include "shell/DebugLink.h"
#include "tests/shell/FakeController.h"
#include "tests/terminal/TermTestSupport.h"
#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <thread>

namespace {
using M = tMessagePC;
} // namespace

TEST_F(TermTest, AnswersToATableChangedDuringTheExchangeAreNotKept)
{
    FakeController fake;
    fake.Bind(host);
    host.TerminalOpened = true;
    host.withTvkData([](TTvkData& d) {
        d.Request.NumberOfRequest = 3;
        for (int i = 0; i < 3; ++i) {
            d.Request.DataRequestTab[size_t(i)].DataType = TDataType::VariableStatusType;
            d.Request.DataRequestTab[size_t(i)].Number = uint16_t(401 + i);
        }
    });
    std::atomic<int> dataRequests{0};
    std::atomic<int> seenAfterDelete{-1};
    std::atomic<bool> deleted{false};
    fake.SetInside([&](const tInfoDuPC& q) {
        if (q.typeMessage == M::msgGetData && ++dataRequests == 2) {
            // The terminal deletes entry 1 while this request is on the line,
            // moving the answers with the entries (as TTermWatchList does).
            host.withTvkData([](TTvkData& d) {
                for (int i = 0; i < 2; ++i) {
                    d.Request.DataRequestTab[size_t(i)] = d.Request.DataRequestTab[size_t(i + 1)];
                    d.Answer.DataAnswerTab[size_t(i)] = d.Answer.DataAnswerTab[size_t(i + 1)];
                }
                d.Request.NumberOfRequest = 2;
            });
            deleted = true;
        } else if (q.typeMessage == M::msgGetProgramStatus && deleted && seenAfterDelete < 0) {
            seenAfterDelete = host.withTvkData([](TTvkData& d) { return int(d.Answer.DataAnswerTab[0].LI()); });
        }
    });
    TDebugLink link(host);
    ASSERT_TRUE(link.StartCommThread(1));
    waitUntil([&] { return seenAfterDelete >= 0; });
    link.StopCommThread();
    EXPECT_EQ(seenAfterDelete.load(), 101);   // the moved answer of the old entry 2, not entry 1's 100
}
