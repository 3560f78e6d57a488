// The raw byte entries: the memory-clear streams reach the controller, and an
// operating-system frame written with SendChar is answered with a frame read
// back with CarIn and ReceiveChar.
#include "comm/CommLink.h"
#include "model/codec/ByteIO.h"
#include "model/protocol/Frame.h"
#include "tests/comm/CommTestSupport.h"
#include "tests/support/LineWait.h"

#include <QThread>

namespace {

// An operating-system frame's record: Len, Kind, Num, data.
QByteArray osRecord(uint8_t kind, uint16_t num, const QByteArray& data, int len)
{
    QByteArray r;
    ByteWriter w(r);
    w.u16(uint16_t(len));
    w.u8(kind);
    w.u16(num);
    w.bytes(data);
    r.resize(len, '\0');
    return r;
}

} // namespace

class RawTest : public CommTest {
protected:
    void SetUp() override
    {
        CommTest::SetUp();
        openLink();
    }
    void sendRaw(const QByteArray& bytes)
    {
        for (char c : bytes)
            ASSERT_TRUE(krdcom().SendChar(c));
    }
    // Reads bytes until n have come, as the update does: CarIn, then one byte
    // at a time.
    QByteArray receiveRaw(int n)
    {
        QByteArray out;
        waitUntil([&] {
            char c = 0;
            if (krdcom().CarIn() > 0 && krdcom().ReceiveChar(&c, 1))
                out.append(c);
            return out.size() >= n;
        });
        return out;
    }
    // One frame out, its acknowledgement back.
    QByteArray osExchange(const QByteArray& record)
    {
        sendRaw(frameRecord(record));
        return receiveRaw(5 + kFrameOverhead);
    }
};

TEST_F(RawTest, NothingWaitingReadsNothing)
{
    char c = 'x';
    EXPECT_EQ(krdcom().CarIn(), 0);
    EXPECT_EQ(krdcom().ReceiveChar(&c, 1), 0);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(krdcom().CarOut(), 0);
}

TEST_F(RawTest, MemoryClearStreams)
{
    sim->withModel([](TControllerModel& m) {
        TTvkInfo info;
        info.ProgramName.setText("DEMO");
        m.setProgramInfo(info);
    });
    for (int tick = 0; tick < 3; ++tick)
        sendRaw(QByteArray("EU").repeated(20));
    waitLineRead(*sim);
    sim->withModel([](TControllerModel& m) {
        EXPECT_EQ(m.memoryClears, 1);
        EXPECT_EQ(m.systemClears, 0);
        EXPECT_TRUE(m.programInfo().ProgramName.blank());
        EXPECT_EQ(m.status.StatusDisplay, 'c');
    });

    sendRaw(QByteArray("ES").repeated(20));
    waitLineRead(*sim);
    EXPECT_EQ(sim->withModel([](TControllerModel& m) { return m.systemClears; }), 1);
}

TEST_F(RawTest, OperatingSystemFramesAreAcknowledged)
{
    tInfoDuPC q = makeRequest(tMessagePC::msgGotoProgFlash);
    tInfoVersPC a;
    ASSERT_EQ(send(q, a), 0);

    // An image of 257 bytes: blocks of 256 and 1 (sent with a filler byte).
    QByteArray image(257, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 7);
    const QByteArray frames[] = {
        osRecord(0, 2, {}, 11),
        osRecord(1, 0, image.left(256), 261),
        osRecord(1, 1, image.mid(256) + QByteArray(1, '\xEE'), 7),
        osRecord(2, 1, {}, 9),
    };
    for (const QByteArray& record : frames) {
        const QByteArray ack = osExchange(record);
        ASSERT_EQ(ack.size(), 5 + kFrameOverhead);
        int consumed = 0;
        QByteArray body;
        ASSERT_EQ(parseFrame(ack, kOsFrame, &consumed, &body), TFrameStatus::Ok);
        EXPECT_EQ(body, record.left(5).replace(0, 2, QByteArray::fromHex("0500")));
    }
    sim->withModel([&](TControllerModel& m) {
        EXPECT_FALSE(m.programmingMode());
        EXPECT_EQ(m.osImage.left(257), image);
    });
}

// The simulator's receiver resynchronises as a controller's UART does: line
// noise that looks like the start of a long frame is given up at the pause
// after it, and a damaged frame is searched again from the byte after its
// start, so the request that follows is answered at its first try.
TEST_F(RawTest, ARequestAfterLineNoiseIsAnswered)
{
    const struct {
        const char* name;
        QByteArray noise;
        bool pause;
    } cases[] = {
        {"a header claiming 265 bytes", QByteArray::fromHex("0A0901"), true},
        {"noise, then headers claiming 265 and 200 bytes", QByteArray::fromHex("45550A09011C0AC800"), true},
        {"a short frame that ends inside the request", QByteArray::fromHex("0A0500"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sendRaw(c.noise);
        // A pause on the line: the simulator reads the noise first, so that
        // the request comes after it however late the simulator's thread runs.
        if (c.pause) {
            waitLineRead(*sim);
            QThread::msleep(unsigned(kSimScheduleSlackMs + 50));
        }
        tInfoDuPC q = makeRequest(tMessagePC::msgGetVersion);
        tInfoVersPC a;
        EXPECT_EQ(krdcom().SendMessageToTvk(&q, &a, 10, 1), kCommOk);
        EXPECT_EQ(a.Version.text(), "2.1");
    }
}
