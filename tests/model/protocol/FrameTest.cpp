// The frame on the line: CRC-16/MODBUS against its published check value, and
// the reading of whole, damaged, partial and noisy frames.
#include "model/protocol/Frame.h"
#include "tests/support/TestSupport.h"

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

TEST(Frame, CrcCheckValues)
{
    EXPECT_EQ(crc16Modbus(QByteArray("123456789")), 0x4B37);
    // With no bytes to work on, the result is the CRC's starting value.
    EXPECT_EQ(crc16Modbus(QByteArray()), 0xFFFF);
    // A version request as it goes out: 0A, record, CRC low then high, 0D.
    EXPECT_EQ(frameRecord(hex("1c0300")), hex("0a" "1c0300" "b0f6" "0d"));
}

TEST(Frame, ReadsWholeDamagedPartialAndNoisyFrames)
{
    // The record's length field, 0900 low byte first, counts the 3 header bytes and the 6 bytes of
    // data. Framing adds 4 more, so the whole frame is 13 bytes.
    const QByteArray good = frameRecord(hex("1c0900" "03322e3100" "00"));
    QByteArray badCrc = good;
    // One flipped bit in the high CRC byte, the last but one of the frame.
    badCrc[good.size() - 2] = char(badCrc[good.size() - 2] ^ 1);
    QByteArray badEnd = good;
    badEnd[good.size() - 1] = 0x0C;
    // Consumed tells the caller how much to drop. A partial frame stays whole, noise goes, and a
    // bad length costs only the start byte, so the search resumes right behind it. A message has
    // its length after the code (0a01 is 266, one above the longest record of 265); an
    // operating-system record begins with it (2c01 is 300).
    const struct {
        const char* name;
        QByteArray bytes;
        TFrameShape shape;
        TFrameStatus status;
        int consumed;
    } cases[] = {
        {"whole", good, kMessageFrame, TFrameStatus::Ok, int(good.size())},
        {"whole, then more", good + hex("0a1c"), kMessageFrame, TFrameStatus::Ok, int(good.size())},
        {"noise first", hex("4555ff") + good, kMessageFrame, TFrameStatus::Ok, 3 + int(good.size())},
        {"bad CRC", badCrc, kMessageFrame, TFrameStatus::BadCrc, int(good.size())},
        {"no end byte", badEnd, kMessageFrame, TFrameStatus::BadEnd, int(good.size())},
        {"partial", good.left(8), kMessageFrame, TFrameStatus::NeedMore, 0},
        {"header only", good.left(2), kMessageFrame, TFrameStatus::NeedMore, 0},
        {"noise only", hex("454545"), kMessageFrame, TFrameStatus::NeedMore, 3},
        {"length below the header", hex("0a1c0200"), kMessageFrame, TFrameStatus::BadLength, 1},
        {"length beyond the record", hex("0a1c0a01"), kMessageFrame, TFrameStatus::BadLength, 1},
        {"operating-system frame", frameRecord(hex("0500010200")), kOsFrame, TFrameStatus::Ok, 9},
        {"operating-system frame too long", hex("0a2c0101"), kOsFrame, TFrameStatus::BadLength, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int consumed = -1;
        QByteArray record;
        EXPECT_EQ(parseFrame(c.bytes, c.shape, &consumed, &record), c.status);
        EXPECT_EQ(consumed, c.consumed);
        if (c.status == TFrameStatus::Ok) {
            // Rebuilds the frame from the record and compares it with the bytes that end at the
            // consumed count. After 3 noise bytes that is 16 - 13 = 3.
            const int frameSize = int(record.size()) + kFrameOverhead;
            EXPECT_EQ(frameRecord(record), c.bytes.mid(c.consumed - frameSize, frameSize));
        }
    }
}
