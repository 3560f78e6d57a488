// Replies later than the time-out, in a program download against the
// simulator: whatever the delay, every block is acknowledged by the reply to
// one of its own tries, and a reply to an earlier try is dropped, never taken
// for a later block's, whether the blocks' sums tell the replies apart or not.
//
// The oracle is the simulator's own record: it answers every request it
// reads, in order, so each reply it sent belongs to the request it read just
// before. The program's byte log shows which replies it took; each one it
// took must belong to a try of the block it was sending then.
#include "link/Download.h"
#include "model/project/ProjectPaths.h"
#include "model/protocol/Frame.h"
#include "platform/IniFile.h"
#include "tests/link/LinkTestSupport.h"

#include <QFile>

namespace {

enum class Sums { Distinct, Equal };

struct LateCase {
    int delayMs;
    Sums sums;
};

void PrintTo(const LateCase& c, std::ostream* os)
{
    *os << c.delayMs << " ms, " << (c.sums == Sums::Equal ? "equal" : "distinct") << " sums";
}

std::string caseName(const testing::TestParamInfo<LateCase>& info)
{
    return std::to_string(info.param.delayMs) + "ms_" + (info.param.sums == Sums::Equal ? "equal" : "distinct")
           + "Sums";
}

// Three blocks of a page file: all with one sum, or each with its own.
QByteArray pageBlocks(Sums sums)
{
    QByteArray b(768, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char(sums == Sums::Equal ? (i % 256) * 7 : i * 37 + (i / 256) * 11 + (i % 256 > 250 ? i / 2 : 0));
    return b;
}

struct TLoggedFrame {
    bool toController;
    QByteArray bytes;
    QByteArray note;
};

// The whole frames of the program's byte log, in order.
QList<TLoggedFrame> loggedFrames(const QString& path)
{
    QFile f(path);
    QList<TLoggedFrame> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype to = line.indexOf(" > "), from = line.indexOf(" < ");
        const qsizetype at = to >= 0 ? to : from;
        if (at < 0)
            continue;
        QByteArray rest = line.mid(at + 3);
        QByteArray note;
        if (const qsizetype n = rest.indexOf("  ("); n >= 0) {
            note = rest.mid(n + 3).chopped(1);
            rest.truncate(n);
        }
        const QByteArray bytes = QByteArray::fromHex(rest.replace(' ', ""));
        int consumed = 0;
        QByteArray record;
        if (parseFrame(bytes, kMessageFrame, &consumed, &record) == TFrameStatus::Ok && consumed == bytes.size())
            out.append({to >= 0, bytes, note});
    }
    return out;
}

tInfoDuPC requestOf(const QByteArray& frame)
{
    int consumed = 0;
    QByteArray record;
    tInfoDuPC q;
    if (parseFrame(frame, kMessageFrame, &consumed, &record) != TFrameStatus::Ok || !readRequest(record, q))
        ADD_FAILURE() << "not a request: " << frameHex(frame).toStdString();
    return q;
}

// A request's identity: its code and, for a block, its segment.
std::pair<int, int> identity(const tInfoDuPC& q)
{
    return {int(q.typeMessage), q.typeMessage == tMessagePC::msgUserRomProg ? int(q.segRom) : -1};
}

} // namespace

class LateReplyTest : public LinkTest, public testing::WithParamInterface<LateCase> {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        prj = compiledProject(work());
        log = work() + QStringLiteral("/comm.log");
        qputenv("QUILDER_COMMLOG", log.toLocal8Bit());
    }
    void TearDown() override
    {
        qunsetenv("QUILDER_COMMLOG");
        LinkTest::TearDown();
    }
    QString file(const QString& extension) const { return ProjectFolderFile(prj, ProjectName(prj), extension); }
    QByteArray flash(uint32_t at, int size)
    {
        return sim->withModel([&](TControllerModel& m) {
            return QByteArray(reinterpret_cast<const char*>(m.userFlash.data() + at), size);
        });
    }
    QString prj;
    QString log;
};

TEST_P(LateReplyTest, EveryBlockIsAcknowledgedByItsOwnReplyAndNeverByAnEarlierOne)
{
    const LateCase c = GetParam();
    setTimeOuts(10);   // the usual 1 s, and the erase its usual 20 s
    IniFile(home() + QStringLiteral("/QLN.INI"))
        .writeInteger(QStringLiteral("Communication"), QStringLiteral("msgGotoUserFlashTimeOut"), 200);
    const QByteArray page2 = pageBlocks(c.sums);
    writeFile(file(".B02"), page2);
    TSimFaults late;
    late.delayMs = c.delayMs;
    sim->setFaults(late);
    sim->clearFrames();

    const bool done = DownloadUserProgram(1, prj, cards);

    // It completes, or fails by time-out: never with the wrong-data box.
    if (done) {
        EXPECT_EQ(onlyBox().toStdString(), "");
        EXPECT_EQ(flash(0x20000, page2.size()), page2);
        EXPECT_EQ(flash(0xFA000, 482), readFile(file(".BIN")));
    } else {
        EXPECT_EQ(onlyBox().toStdString(), (text(273) + QStringLiteral(" | ") + text(274)).toStdString());
    }

    // The simulator's replies, each with the request it answers.
    QList<std::pair<QByteArray, tInfoDuPC>> answered;
    QByteArray lastRequest;
    for (const TSimFrame& f : framesRead()) {
        if (f.fromProgram)
            lastRequest = f.bytes;
        else
            answered.append({f.bytes, requestOf(lastRequest)});
    }
    // The program's log, reply by reply: a reply it took belongs to a try of
    // the request it was sending then; one it dropped says so.
    int replies = 0, dropped = 0;
    std::pair<int, int> sending{-1, -1};
    QList<int> acknowledged;
    for (const TLoggedFrame& f : loggedFrames(log)) {
        if (f.toController) {
            sending = identity(requestOf(f.bytes));
            continue;
        }
        ASSERT_LT(replies, answered.size()) << "a reply the simulator did not send";
        const auto& [bytes, request] = answered[replies++];
        ASSERT_EQ(f.bytes, bytes) << "replies out of order at " << replies;
        if (f.note.contains("dropped")) {
            ++dropped;
            continue;
        }
        EXPECT_EQ(identity(request), sending) << "reply " << replies << " (" << frameHex(bytes).toStdString()
                                              << ") taken for another request";
        if (request.typeMessage == tMessagePC::msgUserRomProg)
            acknowledged.append(request.segRom);
    }
    if (done) {
        const QList<int> blocks = {0x0000, 0x2000, 0x2010, 0x2020, 0xFA00, 0xFA10};
        EXPECT_EQ(acknowledged, blocks);
    }
    RecordProperty("dropped", dropped);
    RecordProperty("completed", done ? "yes" : "no, by time-out");
}

INSTANTIATE_TEST_SUITE_P(Delays, LateReplyTest,
                         testing::Values(LateCase{1050, Sums::Distinct}, LateCase{1050, Sums::Equal},
                                         LateCase{1600, Sums::Distinct}, LateCase{1600, Sums::Equal},
                                         LateCase{1900, Sums::Distinct}, LateCase{1900, Sums::Equal},
                                         LateCase{2300, Sums::Distinct}, LateCase{2300, Sums::Equal},
                                         LateCase{3500, Sums::Distinct}, LateCase{3500, Sums::Equal}),
                         caseName);
