// The line's faults, injected by the simulator: silence gives a failure after
// exactly the retry count of tries, a bad CRC or a wrong reply code is tried
// again, and no fault ever yields a success with wrong data. A failed request
// leaves the reply record as it was; with the link closed nothing is sent.
#include "comm/CommLink.h"
#include "model/protocol/Frame.h"
#include "platform/IniFile.h"
#include "tests/comm/CommTestSupport.h"

#include <QFile>
#include <functional>

namespace {

using M = tMessagePC;

// A request whose right answer is known: four bytes of RAM at 2000:0010.
tInfoDuPC getVar()
{
    tInfoDuPC q = makeRequest(M::msgGetVar);
    q.adrVarGet = {0x0010, 0x2000};
    q.nbByteGetVar = 4;
    return q;
}

constexpr int32_t kRamValue = 0x44332211;

tInfoVersPC sentinel()
{
    tInfoVersPC a;
    a.typeMessage = M::msgStopTest;
    a.longueur = 99;
    a.valeurGetVar.setLI(-7);
    return a;
}

void expectUntouched(const tInfoVersPC& a)
{
    EXPECT_EQ(a.typeMessage, M::msgStopTest);
    EXPECT_EQ(a.longueur, 99);
    EXPECT_EQ(a.valeurGetVar.LI(), -7);
}

} // namespace

class FaultTest : public CommTest {
protected:
    void SetUp() override
    {
        CommTest::SetUp();
        prepare();
    }
    void prepare()
    {
        sim->withModel([](TControllerModel& m) { std::copy_n("\x11\x22\x33\x44", 4, m.memory.begin() + 0x20010); });
        openLink();
    }
    void faults(std::function<void(TSimFaults&)> set)
    {
        TSimFaults f;
        set(f);
        sim->setFaults(f);
        sim->clearFrames();
    }
    int requests() const { return int(received().size()); }
};

TEST_F(FaultTest, SilenceFailsAfterExactlyTheRetryCountOfTries)
{
    for (int retry : {1, 2, 5}) {
        SCOPED_TRACE(retry);
        faults([](TSimFaults& f) { f.silence = -1; });
        tInfoDuPC q = getVar();
        tInfoVersPC a = sentinel();
        EXPECT_EQ(send(q, a, 1, uint8_t(retry)), kCommNoReply);
        EXPECT_EQ(requests(), retry);
        expectUntouched(a);
    }
}

TEST_F(FaultTest, DamagedRepliesAreTriedAgain)
{
    const struct {
        const char* name;
        std::function<void(TSimFaults&)> set;
        uint8_t failure;   // with a single try
    } kinds[] = {
        {"bad CRC", [](TSimFaults& f) { f.badCrc = 1; }, kCommBadFrame},
        {"wrong code", [](TSimFaults& f) { f.wrongCode = 1; }, kCommWrongReply},
        {"cut reply", [](TSimFaults& f) { f.refuse = 1; }, kCommWrongReply},
        {"one silence", [](TSimFaults& f) { f.silence = 1; }, kCommNoReply},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        faults(k.set);
        tInfoDuPC q = getVar();
        tInfoVersPC a = sentinel();
        EXPECT_EQ(send(q, a, 2, 1), k.failure);
        expectUntouched(a);

        faults(k.set);
        EXPECT_EQ(send(q, a, 2, 3), kCommOk);
        EXPECT_EQ(requests(), 2);
        EXPECT_EQ(a.valeurGetVar.LI(), kRamValue);
    }
}

TEST_F(FaultTest, NoFaultYieldsSuccessWithWrongData)
{
    const std::function<void(TSimFaults&)> kinds[] = {
        [](TSimFaults& f) { f.badCrc = -1; },
        [](TSimFaults& f) { f.wrongCode = -1; },
        [](TSimFaults& f) { f.refuse = -1; },
        [](TSimFaults& f) { f.badCrc = 2; f.wrongCode = 1; },
        [](TSimFaults& f) { f.delayMs = 150; },
        [](TSimFaults& f) { f.dropAfter = 1; f.dropFor = 2; },
    };
    int successes = 0;
    for (size_t k = 0; k < std::size(kinds); ++k) {
        for (int retry = 1; retry <= 4; ++retry) {
            SCOPED_TRACE(testing::Message() << "fault " << k << ", retry " << retry);
            faults(kinds[k]);
            for (int n = 0; n < 3; ++n) {
                // A version request between two reads: a late reply must not
                // pass for the answer of another request.
                tInfoDuPC version = makeRequest(M::msgGetVersion);
                tInfoVersPC v = sentinel();
                if (send(version, v, 1, uint8_t(retry)) == kCommOk) {
                    EXPECT_EQ(v.Version.text(), "2.1");
                }
                tInfoDuPC q = getVar();
                tInfoVersPC a = sentinel();
                if (send(q, a, 1, uint8_t(retry)) == kCommOk) {
                    ++successes;
                    EXPECT_EQ(a.typeMessage, M::msgGetVar);
                    EXPECT_EQ(a.valeurGetVar.LI(), kRamValue);
                } else {
                    expectUntouched(a);
                }
            }
        }
    }
    EXPECT_GT(successes, 0);
}

TEST_F(FaultTest, DroppedLinkComesBack)
{
    faults([](TSimFaults& f) { f.dropAfter = 2; f.dropFor = 3; });
    // Frames, not time, bring the link down and back: a wait of half a second
    // keeps a loaded machine's late replies from counting as dropped ones.
    std::vector<uint8_t> results;
    for (int i = 0; i < 7; ++i) {
        tInfoDuPC q = makeRequest(M::msgGetVersion);
        tInfoVersPC a;
        results.push_back(send(q, a, 5, 1));
    }
    EXPECT_EQ(results, (std::vector<uint8_t>{0, 0, 1, 1, 1, 0, 0}));
}

TEST_F(FaultTest, ClosedLinkSendsNothing)
{
    krdcom().CloseCommDialog();
    sim->clearFrames();
    tInfoDuPC q = getVar();
    tInfoVersPC a = sentinel();
    EXPECT_EQ(send(q, a), kCommNotOpen);
    EXPECT_FALSE(krdcom().SendChar('E'));
    char c = 0;
    EXPECT_EQ(krdcom().ReceiveChar(&c, 1), 0);
    EXPECT_EQ(krdcom().CarIn(), 0);
    expectUntouched(a);
    EXPECT_TRUE(framesRead().isEmpty());
}

TEST_F(FaultTest, BadRequestsAreNotSent)
{
    sim->clearFrames();
    for (uint16_t length : {0, 2, 266, 0xFFFF}) {
        SCOPED_TRACE(length);
        tInfoDuPC q = getVar();
        q.longueur = length;
        tInfoVersPC a = sentinel();
        EXPECT_EQ(send(q, a), kCommBadRequest);
        expectUntouched(a);
    }
    tInfoDuPC q = makeRequest(M::msgWriteRealParam);
    q.RealParam = 1e300;   // no 6-byte real holds it
    tInfoVersPC a = sentinel();
    EXPECT_EQ(send(q, a), kCommBadRequest);
    EXPECT_EQ(krdcom().SendMessageToTvk(nullptr, &a, 10, 1), kCommBadRequest);
    EXPECT_TRUE(framesRead().isEmpty());
}

TEST_F(FaultTest, PortsThatCannotOpen)
{
    krdcom().CloseCommDialog();
    IniFile ini(home() + QStringLiteral("/QLN.INI"));
    ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM2"), home() + QStringLiteral("/no-such-device"));
    ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM3"), sim->ptyPath());
    ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM3Format"), QStringLiteral("9X3"));
    EXPECT_FALSE(krdcom().OpenCommDialog(0));
    EXPECT_FALSE(krdcom().OpenCommDialog(2));
    EXPECT_FALSE(krdcom().OpenCommDialog(3));
    tInfoDuPC q = getVar();
    tInfoVersPC a;
    EXPECT_EQ(send(q, a), kCommNotOpen);
}

// A retry count or time-out of 0 (a damaged QLN.INI value) still makes one
// try of 100 ms, so the setting cannot mute the link.
TEST_F(FaultTest, ZeroRetryAndTimeOutStillTryOnce)
{
    tInfoDuPC q = getVar();
    tInfoVersPC a;
    faults([](TSimFaults&) {});
    EXPECT_EQ(send(q, a, 0, 0), kCommOk);
    EXPECT_EQ(a.valeurGetVar.LI(), kRamValue);
    EXPECT_EQ(requests(), 1);

    faults([](TSimFaults& f) { f.silence = -1; });
    EXPECT_EQ(send(q, a, 0, 0), kCommNoReply);
    EXPECT_EQ(requests(), 1);
}

// A reply of another code that comes first (a late answer to something
// else) is passed over: the right reply that follows within the time-out is
// the answer, at the first try.
TEST_F(FaultTest, AStaleReplyOfAnotherCodeIsPassedOver)
{
    for (M code : {M::msgGetVar, M::msgGetVersion}) {
        SCOPED_TRACE(messageName(code));
        faults([](TSimFaults& f) { f.stale = 1; });
        tInfoDuPC q = code == M::msgGetVar ? getVar() : makeRequest(code);
        tInfoVersPC a = sentinel();
        EXPECT_EQ(send(q, a, 10, 1), kCommOk);
        EXPECT_EQ(requests(), 1);
        EXPECT_EQ(a.typeMessage, code);
        if (code == M::msgGetVar)
            EXPECT_EQ(a.valeurGetVar.LI(), kRamValue);
        else
            EXPECT_EQ(a.Version.text(), "2.1");
    }
}

// Replies later than the time-out and the wait after it: the late reply to a
// block's first try answers that block during its second try, and the reply
// to the second try, which then arrives while the next block waits, is not
// taken for the next block's: every block gets the sum of its own bytes.
TEST_F(FaultTest, ALateBlockReplyIsNotTakenForTheNextBlock)
{
    faults([](TSimFaults& f) { f.delayMs = 180; });
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        tInfoDuPC q = makeRequest(M::msgUserRomProg);
        q.longueur = tInfoDuPC::kSize;
        q.segRom = uint16_t(0x1000 + b * 0x10);
        q.nbByteCodeRom = 256;
        uint16_t sum = 0;
        for (int i = 0; i < 256; ++i) {
            q.codeRom[size_t(i)] = uint8_t(b * 37 + i * (b + 1) + (i > 250 ? b * 40 : 0));
            sum = uint16_t(sum + q.codeRom[size_t(i)]);
        }
        tInfoVersPC a = sentinel();
        ASSERT_EQ(send(q, a, 1, 10), kCommOk);
        EXPECT_EQ(a.userCrc, sum);
    }
    faults([](TSimFaults&) {});
    tInfoDuPC q = getVar();
    tInfoVersPC a = sentinel();
    EXPECT_EQ(send(q, a, 10, 1), kCommOk);
    EXPECT_EQ(a.valeurGetVar.LI(), kRamValue);
}

// Two variables read one after the other (the same code and size: nothing
// in a reply tells which address it read), with replies later than the time
// of 1 s, by delays under and over twice it: each request gets the value at
// its own address, never the late reply to the request before.
TEST_F(FaultTest, ALateReplyIsNeverTakenForALaterRequestItCannotBeToldFrom)
{
    sim->withModel([](TControllerModel& m) { std::copy_n("\x55\x66\x77\x88", 4, m.memory.begin() + 0x20020); });
    for (int delayMs : {1300, 1900, 2300}) {
        SCOPED_TRACE(delayMs);
        krdcom().CloseCommDialog();
        openLink();
        faults([&](TSimFaults& f) { f.delayMs = delayMs; });
        tInfoDuPC first = getVar(), second = getVar();
        second.adrVarGet = {0x0020, 0x2000};
        tInfoVersPC a = sentinel(), b = sentinel();
        ASSERT_EQ(send(first, a, 10, 5), kCommOk);
        EXPECT_EQ(a.valeurGetVar.LI(), kRamValue);
        ASSERT_EQ(send(second, b, 10, 5), kCommOk);
        EXPECT_EQ(b.valeurGetVar.LI(), int32_t(0x88776655)) << "the reply read the first address";
    }
}

// The byte log says which try a reply answers only when it can know: the
// tries of one request are alike, so a reply that any of several tries still
// awaited could have drawn names them all; one after a damaged reply, which
// was the first try's, answers the second.
TEST_F(FaultTest, TheFrameLogNamesTheTryAReplyAnswersOnlyWhenItKnowsIt)
{
    const QString log = work() + QStringLiteral("/comm.log");
    const struct {
        const char* name;
        std::function<void(TSimFaults&)> set;
        uint8_t retry;
        const char* note;   // on the reply's line; "" for none
    } cases[] = {
        {"the first two tries lost in a link drop", [](TSimFaults& f) { f.dropAfter = 0; f.dropFor = 2; }, 3,
         "(answers one of tries 1 to 3)"},
        {"the first reply damaged", [](TSimFaults& f) { f.badCrc = 1; }, 3, "(answers try 2)"},
        {"no fault", [](TSimFaults&) {}, 3, ""},
    };
    uint16_t offset = 0x10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        krdcom().CloseCommDialog();
        openLink();
        faults(c.set);
        QFile::remove(log);
        qputenv("QUILDER_COMMLOG", log.toLocal8Bit());
        // Each case reads its own address: the tries an earlier case left
        // unanswered are waited out, never taken for this one's.
        tInfoDuPC q = getVar();
        q.adrVarGet.offset = offset += 4;
        tInfoVersPC a = sentinel();
        const uint8_t result = send(q, a, 1, c.retry);
        qunsetenv("QUILDER_COMMLOG");
        ASSERT_EQ(result, kCommOk);
        const QByteArray whole = readFile(log);
        SCOPED_TRACE(whole.toStdString());
        const QByteArray reply = whole.trimmed().split('\n').last();
        EXPECT_TRUE(reply.contains(" < 0A ")) << reply.toStdString();
        if (*c.note)
            EXPECT_TRUE(reply.endsWith(c.note)) << reply.toStdString();
        else
            EXPECT_FALSE(reply.contains("answers")) << reply.toStdString();
        EXPECT_FALSE(reply.contains("answers try 1")) << reply.toStdString();
    }
}
