// The simulator's pacing, read straight from its pty: no reply byte arrives
// before the request and every reply byte up to it would have crossed the line,
// back to back, for short and long requests and replies; the reply is the one
// it logged. Only lower bounds are checked, so a busy machine cannot fail it.
#include "model/protocol/Frame.h"
#include "tests/comm/CommTestSupport.h"

#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kBaud = 38400;
constexpr qint64 kByteNs = 10LL * 1000000000 / kBaud;

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

} // namespace

class PacingTest : public CommTest {
protected:
    void SetUp() override
    {
        CommTest::SetUp();
        TSimOptions options;
        options.paced = true;
        options.baud = kBaud;
        startSim(options);
        fd_ = ::open(sim->ptyPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd_, 0);
        termios raw{};
        tcgetattr(fd_, &raw);
        cfmakeraw(&raw);
        tcsetattr(fd_, TCSANOW, &raw);
    }
    void TearDown() override
    {
        if (fd_ >= 0)
            ::close(fd_);
        CommTest::TearDown();
    }

    int fd_ = -1;
};

TEST_F(PacingTest, NoByteArrivesBeforeItCrossesTheLine)
{
    tInfoDuPC block = makeRequest(tMessagePC::msgUserRomProg);
    block.longueur = tInfoDuPC::kSize;
    block.nbByteCodeRom = 256;
    block.codeRom.fill(0x5A);
    // A short request with a long reply, a long one with a short reply, then
    // a short one again, back to back.
    const tInfoDuPC requests[] = {makeRequest(tMessagePC::msgGetTvkStatus), block,
                                  makeRequest(tMessagePC::msgGetVersion)};
    constexpr TFrameShape kReply{1, tInfoVersPC::kHeaderSize, tInfoVersPC::kSize};
    for (const tInfoDuPC& q : requests) {
        SCOPED_TRACE(int(q.typeMessage));
        const QByteArray frame = frameRecord(requestImage(q).left(q.longueur));
        const qint64 before = monotonicNs();   // the request cannot start on the line earlier
        ASSERT_EQ(::write(fd_, frame.constData(), size_t(frame.size())), frame.size());
        QByteArray reply;
        QByteArray record;
        int consumed = 0;
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            ASSERT_GT(poll(&p, 1, 5000), 0) << "no whole reply";
            char chunk[512];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0)
                continue;
            const qint64 at = monotonicNs();
            reply.append(chunk, n);
            EXPECT_GE(at - before, (frame.size() + reply.size()) * kByteNs) << reply.size() << " bytes";
            if (parseFrame(reply, kReply, &consumed, &record) == TFrameStatus::Ok)
                break;
        }
        EXPECT_EQ(consumed, reply.size());
        EXPECT_EQ(reply, sent().last());
        EXPECT_EQ(uint8_t(record[0]), uint8_t(q.typeMessage));
    }
}
