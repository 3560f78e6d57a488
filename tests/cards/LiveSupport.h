#pragma once
// The card library live: the controller simulator on a pseudo-terminal, the
// program's request routine and poll thread over the communication library's
// serial code, as in debug mode; the simulator's log read back frame by frame.
#include "tests/cards/CardsTestSupport.h"

#include "cards/Commands.h"
#include "comm/CommLink.h"
#include "comm/sim/Simulator.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "shell/DebugLink.h"
#include "shell/RequestRoutine.h"
#include "tests/support/LineWait.h"

#include <chrono>
#include <thread>

namespace live_support {

inline bool openComm(uint8_t port) { return commLink().open(port); }
inline void closeComm() { commLink().close(); }
inline uint8_t sendComm(tInfoDuPC* q, tInfoVersPC* a, uint16_t timeOut, uint8_t retry)
{
    return commLink().sendMessage(*q, *a, timeOut, retry);
}

template <typename Pred>
inline bool WaitUntil(Pred pred)
{
    return waitUntil(pred);
}

inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

class LiveTest : public CardsTest {
protected:
    void SetUp() override
    {
        CardsTest::SetUp();
        QString error;
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        IniFile ini(home() + QStringLiteral("/QLN.INI"));
        ASSERT_TRUE(ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), sim.ptyPath()));
        host.OpenCommDialog = &openComm;
        host.CloseCommDialog = &closeComm;
        host.SendMessageToTvk = &sendComm;
        host.SendMessageToThread = &SendMessageToThread;
        QObject::connect(&link, &TDebugLink::LinkShown, [this](TLinkNotice notice, const QString&) {
            ups += notice == TLinkNotice::Up;
        });
        ASSERT_TRUE(link.StartCommThread(1));
        ASSERT_TRUE(WaitUntil([&] { return ups == 1; }));
        host.DebugMode = true;
        library.Manual();
    }
    void TearDown() override
    {
        CardsTest::TearDown();
        link.StopCommThread();
        sim.stop();
    }
    // The simulator's log and request count, once it has read the line to
    // its end.
    QList<TSimFrame> FramesRead() const
    {
        waitLineRead(sim);
        return sim.frames();
    }
    int RequestsRead() const
    {
        waitLineRead(sim);
        return sim.requestCount();
    }
    // The record of the last request of that code the simulator read.
    QByteArray LastRequest(tMessagePC code) const
    {
        QByteArray last;
        for (const TSimFrame& f : FramesRead())
            if (f.fromProgram && f.bytes.size() > 4 && uint8_t(f.bytes[1]) == uint8_t(code))
                last = f.bytes.mid(1, f.bytes.size() - 4);
        return last;
    }
    // A field's live commit: the text typed and Return; one frame of that code
    // goes out with no beep, and the field turns lime.
    struct TCommitCase {
        const char* control;
        const char* text;
        tMessagePC code;
        const char* frame;
    };
    void ExpectCommits(int slot, std::initializer_list<TCommitCase> cases)
    {
        for (const TCommitCase& c : cases) {
            SCOPED_TRACE(c.control);
            auto* edit = Control<QLineEdit>(slot, QString::fromLatin1(c.control));
            Type(edit, QString::fromLatin1(c.text));
            CountingBeeps beeps;
            Key(edit, Qt::Key_Return);
            EXPECT_EQ(beeps.count(), 0);
            EXPECT_EQ(LastRequest(c.code).toHex(' ').toUpper(), QByteArray(c.frame));
            EXPECT_EQ(ColourOf(edit), cards::kLimeColour);
            EXPECT_FALSE(library.Dialog(uint8_t(slot))->Busy());
        }
    }
    void QuickWrites(const char* key)
    {
        IniFile ini(home() + QStringLiteral("/QLN.INI"));
        ini.writeInteger(QStringLiteral("Communication"), QString::fromLatin1(key) + QStringLiteral("Retry"), 1);
        ini.writeInteger(QStringLiteral("Communication"), QString::fromLatin1(key) + QStringLiteral("TimeOut"), 2);
    }

    TSimulator sim;
    TDebugLink link{host};
    int ups = 0;
};

} // namespace live_support
using namespace live_support;
