// The operating-system update: its frames as the simulator reads them, the
// image reassembled in the simulator, the CRC, and the failures: a missing or
// empty image, a port that does not open, bad acknowledgements (against the
// simulator, and against a scripted line for replies the simulator does not
// make: a Len out of the buffer, bytes left from an earlier exchange).
#include "link/LinkSupport.h"
#include "link/OsUpdate.h"
#include "model/codec/ByteIO.h"
#include "model/protocol/Frame.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "tests/link/LinkTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <deque>

namespace {

struct OsFrameSeen {
    uint16_t len;
    uint8_t kind;
    uint16_t num;
    QByteArray bytes;
};

// A line of the test's own behind the raw entries: every frame written is
// kept, and each one gets the next scripted reply (bytes put in the input).
struct ScriptedLine {
    static inline QByteArray written;
    static inline std::deque<QByteArray> replies;
    static inline QByteArray input;

    static bool sendChar(char c)
    {
        written.append(c);
        if (uint8_t(c) == kFrameEnd && !replies.empty()) {
            input += replies.front();
            replies.pop_front();
        }
        return true;
    }
    static uint8_t receiveChar(char* buffer, uint16_t)
    {
        if (input.isEmpty())
            return 0;
        *buffer = input[0];
        input.remove(0, 1);
        return 1;
    }
    static uint16_t carIn() { return uint16_t(input.size()); }
};

// An acknowledgement frame with this Len word and these bytes after it.
QByteArray ack(uint16_t len, const QByteArray& rest, bool goodCrc = true)
{
    QByteArray record;
    ByteWriter w(record);
    w.u16(len);
    record += rest;
    const uint16_t crc = uint16_t(crc16Modbus(record) ^ (goodCrc ? 0 : 0x1111));
    QByteArray frame(1, char(kFrameStart));
    frame += record;
    frame += char(crc & 0xFF);
    frame += char(crc >> 8);
    frame += char(kFrameEnd);
    return frame;
}

} // namespace

class OsUpdateTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        host.CompilerOptions.Vesk = TVesk::Vesk640;
    }
    void putImage(const QByteArray& image, const QString& name = QStringLiteral("OSTRE640.BIN"))
    {
        writeFile(programFolder() + QStringLiteral("/OS/") + name, image);
    }
    QList<OsFrameSeen> osFrames() const
    {
        QList<OsFrameSeen> out;
        for (const TSimFrame& f : framesRead()) {
            if (!f.fromProgram || f.note != QLatin1String("os"))
                continue;
            int consumed = 0;
            QByteArray record;
            if (parseFrame(f.bytes, kOsFrame, &consumed, &record) != TFrameStatus::Ok)
                continue;
            ByteReader r(record);
            const uint16_t len = r.u16();
            const uint8_t kind = r.u8();
            out.append({len, kind, r.u16(), f.bytes});
        }
        return out;
    }
    void useScriptedLine()
    {
        host.SendChar = &ScriptedLine::sendChar;
        host.ReceiveChar = &ScriptedLine::receiveChar;
        host.CarIn = &ScriptedLine::carIn;
        ScriptedLine::written.clear();
        ScriptedLine::replies.clear();
        ScriptedLine::input.clear();
    }
};

TEST_F(OsUpdateTest, Crc16GivesTheCatalogueCheckValue)
{
    const QByteArray check("123456789");
    EXPECT_EQ(Crc16(reinterpret_cast<const uint8_t*>(check.constData()), int(check.size())), 0x4B37);
    TOsFrame frame;
    frame.SetLen(5);
    frame.SetKind(0);
    frame.SetNum(3);
    const uint8_t bytes[] = {5, 0, 0, 3, 0};
    EXPECT_EQ(Crc16(frame), Crc16(bytes, 5));
}

TEST_F(OsUpdateTest, AnImageOf513BytesGoesOutInFiveFramesAndIsReassembled)
{
    QByteArray image(513, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 13 + 7);
    putImage(image);
    EXPECT_EQ(UpdateOperatingSystem(1), kOsUpdated);
    const QList<OsFrameSeen> frames = osFrames();
    ASSERT_EQ(frames.size(), 5);
    const uint16_t lens[] = {11, 261, 261, 7, 9};
    const uint16_t nums[] = {3, 0, 1, 2, 2};
    const uint8_t kinds[] = {0, 1, 1, 1, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(frames[i].len, lens[i]) << i;
        EXPECT_EQ(frames[i].num, nums[i]) << i;
        EXPECT_EQ(frames[i].kind, kinds[i]) << i;
        EXPECT_EQ(frames[i].bytes.size(), lens[i] + 4) << i;   // 0Ah, Len bytes, CRC, 0Dh
    }
    EXPECT_EQ(requestsOf(tMessagePC::msgGotoProgFlash), 1);
    sim->withModel([&](TControllerModel& m) {
        EXPECT_FALSE(m.programmingMode());
        ASSERT_GE(m.osImage.size(), 513);
        EXPECT_EQ(m.osImage.left(513), image);   // the last block's filler byte follows
    });
}

TEST_F(OsUpdateTest, TheImageIsTheTerminalModelsOne)
{
    putImage(QByteArray(3, 'a'), QStringLiteral("OSTRE80.BIN"));
    host.CompilerOptions.Vesk = TVesk::Vesk80;
    EXPECT_EQ(UpdateOperatingSystem(1), kOsUpdated);
    EXPECT_EQ(sim->withModel([](TControllerModel& m) { return m.osImage.left(3); }), QByteArray("aaa"));
    host.CompilerOptions.Vesk = TVesk::Vesk640;   // OSTRE640.BIN is not there
    EXPECT_EQ(UpdateOperatingSystem(1), kOsNoImage);
}

// An image refused by its size is named in the closing box by its path, with
// its size and the most the controller takes, in the program's language; a
// path is named as it stands, whatever it holds.
TEST_F(OsUpdateTest, AnImageTooLargeIsNamedByItsPathWithItsSizeAndTheLimit)
{
    putImage(QByteArray(65535 * 256 + 1, 'x'));
    const QString path = QDir::toNativeSeparators(programFolder() + QStringLiteral("/OS/OSTRE640.BIN"));
    for (uint8_t language : {0, 1}) {
        SCOPED_TRACE(int(language));
        WriteLanguage(language);
        boxes.clear();
        EXPECT_EQ(UpdateOperatingSystem(1), kOsImageTooLarge);
        EXPECT_EQ(requestsRead(), 0);
        ShowUpdateResult(kOsImageTooLarge);
        const QString box = onlyBox();
        EXPECT_EQ(box, TooLargeText(path, 16776961, 16776960) + QStringLiteral(" | ") + text(274));
        for (const QString& word : {path, QStringLiteral("16776961"), QStringLiteral("16776960")})
            EXPECT_TRUE(box.contains(word)) << box.toStdString();
        EXPECT_TRUE(box.startsWith(text(3656).left(text(3656).indexOf(u'%')))) << box.toStdString();
    }
    EXPECT_TRUE(TooLargeText(QStringLiteral("/a/%2/%3/OSTRE80.BIN"), 9, 8).contains(QStringLiteral("/a/%2/%3/OSTRE80.BIN")));
}

TEST_F(OsUpdateTest, MissingEmptyOrUnreachable)
{
    EXPECT_EQ(UpdateOperatingSystem(1), kOsNoImage);   // the OS folder ships empty
    ShowUpdateResult(kOsNoImage);
    EXPECT_EQ(onlyBox(), text(4461).arg(QDir::toNativeSeparators(programFolder() + QStringLiteral("/OS/OSTRE640.BIN")))
                             + QStringLiteral(" | ") + text(274));
    putImage({});
    EXPECT_EQ(UpdateOperatingSystem(1), kOsEmptyImage);
    EXPECT_EQ(requestsRead(), 0);
    // More blocks than the start frame can announce: refused before the link
    // is touched, never announced as fewer.
    putImage(QByteArray(65536 * 256 + 1, 'x'));
    EXPECT_EQ(UpdateOperatingSystem(1), kOsImageTooLarge);
    EXPECT_EQ(requestsRead(), 0);
    boxes.clear();
    ShowUpdateResult(kOsImageTooLarge);
    EXPECT_EQ(onlyBox(), text(3656).arg(QDir::toNativeSeparators(programFolder() + QStringLiteral("/OS/OSTRE640.BIN")),
                                        QStringLiteral("16777217"), QStringLiteral("16776960"))
                             + QStringLiteral(" | ") + text(274));
    // A port that does not open: nothing sent, and never success.
    putImage(QByteArray(10, 'x'));
    boxes.clear();
    ShowUpdateResult(kOsUpdated);
    EXPECT_EQ(onlyBox(), text(403) + QStringLiteral(" | ") + text(411));
    IniFile(home() + QStringLiteral("/QLN.INI")).writeString(QStringLiteral("Ports"), QStringLiteral("COM2"),
                                                             QStringLiteral("/nonexistent/tty"));
    EXPECT_EQ(UpdateOperatingSystem(2), kOsNoPort);
    EXPECT_EQ(requestsRead(), 0);
    boxes.clear();
    ShowUpdateResult(kOsNoPort);
    EXPECT_EQ(onlyBox(), text(3332).arg(2).arg(QStringLiteral("/nonexistent/tty"), text(3652))
                             + QStringLiteral(" | ") + text(274));
}

// A reply with a wrong CRC is answered by the same frame again, five sends at most.
TEST_F(OsUpdateTest, ABadAcknowledgementResendsTheSameFrameFiveTimesAtMost)
{
    putImage(QByteArray(100, 'z'));
    TSimFaults f;
    f.badCrc = 3;   // msgGotoProgFlash's tries first (its result is not looked at), then the start frame
    sim->setFaults(f);
    EXPECT_EQ(UpdateOperatingSystem(1), kOsUpdated);
    // However many bad replies the request took, every send of the start
    // frame carries the same bytes, and the frames after it go once each.
    QList<OsFrameSeen> frames = osFrames();
    int starts = 0;
    for (const OsFrameSeen& s : frames)
        if (s.kind == 0) {
            ++starts;
            EXPECT_EQ(s.bytes, frames[0].bytes);
        }
    EXPECT_GE(starts, 1);
    EXPECT_EQ(frames.size(), starts + 2);
    EXPECT_EQ(sim->withModel([](TControllerModel& m) { return m.osImage.left(100); }), QByteArray(100, 'z'));

    sim->clearFrames();
    f.badCrc = -1;
    sim->setFaults(f);
    EXPECT_EQ(UpdateOperatingSystem(1), kOsCommFailed);
    frames = osFrames();
    ASSERT_EQ(frames.size(), 5);
    for (const OsFrameSeen& s : frames)
        EXPECT_EQ(s.bytes, frames[0].bytes);
}

// Replies the simulator does not make: a Len below 3 or beyond the 299-byte
// buffer is a failed attempt (nothing is read past the buffer); bytes waiting
// before a frame are discarded, not taken for its reply.
TEST_F(OsUpdateTest, AcknowledgementsOutOfTheBufferAreFailedAttempts)
{
    useScriptedLine();
    struct Case {
        const char* name;
        std::vector<QByteArray> replies;
        QByteArray waiting;
        bool ok;
        int sends;
    };
    const QByteArray good = ack(5, QByteArray::fromHex("000300"));
    const Case cases[] = {
        {"good", {good}, {}, true, 1},
        {"Len 2", {ack(2, {}), good}, {}, true, 2},
        {"Len 0", {ack(0, {}), good}, {}, true, 2},
        {"Len 300", {ack(300, QByteArray(298, 'q')), good}, {}, true, 2},
        {"Len 65535", {ack(0xFFFF, QByteArray(400, 'q')), good}, {}, true, 2},
        {"Len 299", {ack(299, QByteArray(297, 'q'))}, {}, true, 1},
        {"bad CRC", {ack(5, QByteArray::fromHex("000300"), false), good}, {}, true, 2},
        {"cut short", {good.left(6), good}, {}, true, 2},
        {"silence", {}, {}, false, 5},
        {"an old reply waiting", {}, good, false, 5},
        {"always Len 400", {ack(400, {}), ack(400, {}), ack(400, {}), ack(400, {}), ack(400, {})}, {}, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLine::written.clear();
        ScriptedLine::replies.assign(c.replies.begin(), c.replies.end());
        ScriptedLine::input = c.waiting;
        TOsFrame frame;
        frame.SetKind(0);
        frame.SetNum(3);
        frame.SetLen(5);
        bool ok = true;
        QElapsedTimer clock;
        clock.start();
        try {
            SendOsFrame(frame);
        } catch (const EComm&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok);
        // A line that stays silent is waited for in rounds of real time, five
        // attempts of 20 rounds, however fast its calls return.
        if (c.replies.empty()) {
            EXPECT_GE(clock.elapsed(), 5 * 20 * kOsRoundMs);
        }
        EXPECT_EQ(ScriptedLine::written.count(char(kFrameEnd)) >= c.sends, true);
        // Every attempt sent the same 15 bytes.
        EXPECT_EQ(ScriptedLine::written.size(), 15 * c.sends);
        EXPECT_EQ(ScriptedLine::written.left(15), ScriptedLine::written.right(15));
    }
}
