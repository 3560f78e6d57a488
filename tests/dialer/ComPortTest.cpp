// The dialer's serial port on a pseudo-terminal: settings, waited and pending
// operations, the input queue read in pieces, events in the user-interface
// thread, and the port's exclusive use against the communication library.
#include "comm/LinkWorker.h"
#include "dialer/Comms.h"
#include "model/services/Language.h"
#include "dialer/GenAlg.h"
#include "tests/dialer/DialerTestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <functional>

namespace {

// Gives each test a port of its own, set to COM2 but not yet opened, and a scripted peer at the
// other end of a pseudo-terminal. A test changes settings first, opens the port itself, then
// checks what the port returns against what the peer received or said.
class ComPortTest : public DialerTest {
protected:
    void SetUp() override
    {
        DialerTest::SetUp();
        startPeer();
        // Differs from the component's default COM1, so a port that ignored its setting would not
        // reach the peer.
        port.Port = TPortType::COM2;
    }
    // Runs the event loop until the port's input queue holds count bytes.
    void waitForInput(uint32_t count)
    {
        // Bytes may arrive in several pieces, so the queue is polled until it holds enough; tests
        // that need the exact number check it afterwards.
        waitUntil([&] { return port.InQueue() >= count; });
    }
    TComPort port;
};

struct TDataBitsCase {
    // An int and not a byte, so that a failure message prints it as a number instead of a
    // character.
    int set;
    int stored;
};

} // namespace

TEST(ComPortSettings, DataBitsAreClampedToFiveToEight)
{
    // Values outside the range go to the nearest limit: 4 and 0 become 5, while 9 and 255 become
    // 8.
    const TDataBitsCase cases[] = {{4, 5}, {0, 5}, {5, 5}, {7, 7}, {8, 8}, {9, 8}, {255, 8}};
    for (const TDataBitsCase& c : cases) {
        TComPort port;
        port.SetDataBits(uint8_t(c.set));
        EXPECT_EQ(port.DataBits(), c.stored) << c.set;
    }
}

TEST(ComPortSettings, DefaultsAreThoseOfTheComponent)
{
    TComPort port;
    EXPECT_EQ(port.BaudRate, TBaudRate::br9600);
    EXPECT_EQ(port.Port, TPortType::COM1);
    EXPECT_EQ(port.Parity, TParity::prNone);
    EXPECT_EQ(port.StopBits, TStopBits::sbOneStopBit);
    EXPECT_EQ(port.DataBits(), 8);
    EXPECT_EQ(port.Events, TEvents::All());
    EXPECT_EQ(port.WriteBufSize, 1024u);
    EXPECT_EQ(port.ReadBufSize, 1024u);
    EXPECT_EQ(port.Timeouts, (TComTimeouts{-1, 0, 0, 100, 1000}));
    EXPECT_EQ(port.FlowControl, TFlowControl{});
    EXPECT_FALSE(port.IsConnected());
    EXPECT_EQ(port.PortName(), "COM1");
    port.Port = TPortType::COM6;
    EXPECT_EQ(port.PortName(), "COM6");
}

TEST(ComPortSettings, EventsMapToTheSystemMaskBits)
{
    EXPECT_EQ(EventMaskOf({TEvent::evRxChar}), 0x0001u);
    // The bits are combined: 0x0100 for the ring and 0x0400 for the queue filled to 80 percent.
    EXPECT_EQ(EventMaskOf({TEvent::evRing, TEvent::evRx80Full}), 0x0500u);
    // The full set leaves bit 0x0200 clear, so the mask isn't simply a run of ones.
    EXPECT_EQ(EventMaskOf(TEvents::All()), 0x05FFu);
    EXPECT_EQ(EventMaskOf({}), 0u);
}

TEST(ComPortStack, PopsLastInFirstOutAndRefusesAnEmptyStack)
{
    TStack stack;
    int a = 1, b = 2;
    EXPECT_TRUE(stack.IsEmpty());
    stack.Push(&a);
    stack.Push(&b);
    EXPECT_EQ(stack.Pop(), &b);
    EXPECT_EQ(stack.Pop(), &a);
    EXPECT_TRUE(stack.IsEmpty());
    // Caught by hand because the message is checked along with the exception's type.
    try {
        stack.Pop();
        FAIL() << "an empty stack popped";
    } catch (const EGenericAlg& e) {
        EXPECT_STREQ(e.what(), "Stack is empty");
    }
    stack.Push(&a);   // a node left is freed with the stack, its item is not
}

TEST_F(ComPortTest, AWaitedWriteOfATZReturnsFour)
{
    port.OpenPort();
    // The carriage return counts, so the four characters sent give 4.
    EXPECT_EQ(port.WriteText("ATZ\r", true), 4);
    EXPECT_FALSE(port.HasPending());
    EXPECT_EQ(received(), "ATZ\r");
}

TEST_F(ComPortTest, WaitLastOperationWithNothingPendingReturnsMinusTwo)
{
    EXPECT_EQ(port.WaitLastOperation(), -2);
    port.OpenPort();
    EXPECT_EQ(port.WaitLastOperation(), -2);
}

TEST_F(ComPortTest, AWriteLeftPendingIsWaitedForLater)
{
    port.OpenPort();
    // -1 says that the write was started but not waited for; its length, 6, is what
    // WaitLastOperation returns later.
    EXPECT_EQ(port.WriteText("AT&D0\r", false), -1);
    EXPECT_TRUE(port.HasPending());
    EXPECT_EQ(port.WaitLastOperation(), 6);
    EXPECT_FALSE(port.HasPending());
    // Waiting consumes the pending operation, so a second wait finds nothing and returns -2.
    EXPECT_EQ(port.WaitLastOperation(), -2);
}

TEST_F(ComPortTest, AReadWithTimeOutsIsLeftPendingUntilItsBytesCome)
{
    // With the default time-outs a read returns at once with what is queued. These values make it
    // wait up to five seconds, so it is still pending when the peer speaks.
    port.Timeouts.RdIntervalTO = 0;
    port.Timeouts.RdTotalTOConstant = 5000;
    port.OpenPort();
    // The pending read fills this array when it completes, so it has to live until
    // WaitLastOperation has returned.
    QByteArray s;
    EXPECT_EQ(port.ReadText(s, 5, false), -1);
    peer->say("HELLO");
    EXPECT_EQ(port.WaitLastOperation(), 5);
    EXPECT_EQ(s, "HELLO");
    EXPECT_FALSE(port.HasPending());
}

TEST_F(ComPortTest, AReadTakesAtMostAStringAndTheRestStaysQueued)
{
    port.OpenPort();
    const QByteArray talk(300, 'x');
    peer->say(talk);
    waitForInput(300);
    ASSERT_EQ(port.InQueue(), 300u);
    QByteArray s;
    // One read gives at most 255 bytes whatever is asked for. The other 45 of the 300 stay queued
    // for the next call.
    EXPECT_EQ(port.ReadText(s, 300, true), 255);
    EXPECT_EQ(s.size(), 255);
    EXPECT_EQ(port.InQueue(), 45u);
    EXPECT_EQ(port.ReadText(s, 100, true), 45);
    EXPECT_EQ(s, QByteArray(45, 'x'));
    // An empty queue gives 0 at once and is not an error.
    EXPECT_EQ(port.ReadText(s, 10, true), 0);
}

TEST_F(ComPortTest, PurgeInputEmptiesTheQueue)
{
    port.OpenPort();
    peer->say("noise");
    waitForInput(5);
    port.PurgeInput();
    EXPECT_EQ(port.InQueue(), 0u);
}

TEST_F(ComPortTest, OpeningAndClosingCallTheirHandlersOnce)
{
    QStringList calls;
    port.OnOpen = [&](TComPort*) { calls << "open"; };
    port.OnClose = [&](TComPort*) { calls << "close"; };
    port.ClosePort();
    EXPECT_TRUE(calls.isEmpty()) << "closing a closed port calls no handler";
    port.OpenPort();
    // Opening a port that is already open closes it first, which is why the list below has a close
    // between the two opens.
    port.OpenPort();
    port.ClosePort();
    EXPECT_EQ(calls, (QStringList{"open", "close", "open", "close"}));
}

namespace {

// Collects the warnings Qt's message handler receives while it lives.
class CapturedWarnings {
public:
    // Qt takes a plain function as its handler, so take is static and the texts go to a static
    // list. The handler replaced here is put back by the destructor.
    CapturedWarnings() { previous_ = qInstallMessageHandler(&CapturedWarnings::take); }
    ~CapturedWarnings() { qInstallMessageHandler(previous_); }
    static QStringList& lines()
    {
        // Outlives each capture, so a test clears it before it counts lines.
        static QStringList seen;
        return seen;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Other kinds of message are dropped while the capture is in place.
        if (type == QtWarningMsg)
            lines() << text;
    }
    QtMessageHandler previous_;
};

struct TUnappliedCase {
    const char* named;   // in the warning; nullptr when none is expected
    std::function<void(TComPort&)> set;
};

} // namespace

// What the system's serial devices cannot take is said when the port opens;
// the port opens all the same, and the settings it can take say nothing.
TEST_F(ComPortTest, SettingsThisSystemCannotApplyAreWarnedOfAtOpening)
{
    const TUnappliedCase cases[] = {
        {nullptr, [](TComPort&) {}},
        {nullptr, [](TComPort& p) { p.FlowControl.ControlDtr = TDtrFlowControl::dtrEnable; p.FlowControl.XonXoffIn = true; }},
        {"DSR output flow control", [](TComPort& p) { p.FlowControl.OutDsrFlow = true; }},
        {"DTR handshake", [](TComPort& p) { p.FlowControl.ControlDtr = TDtrFlowControl::dtrHandshake; }},
        {"RTS toggle", [](TComPort& p) { p.FlowControl.ControlRts = TRtsFlowControl::rtsToggle; }},
        {"XON/XOFF limits", [](TComPort& p) { p.FlowControl.XonXoffOut = true; p.WriteBufSize = 4096; }},
    };
    for (const TUnappliedCase& c : cases) {
        SCOPED_TRACE(c.named ? c.named : "defaults");
        // Hides the fixture's port, so the settings of one case don't carry over to the next.
        TComPort port;
        port.Port = TPortType::COM2;
        c.set(port);
        // Declared after the port and thus destroyed before it, so the capture covers the opening
        // and has ended when the port goes away.
        CapturedWarnings warnings;
        CapturedWarnings::lines().clear();
        port.OpenPort();
        EXPECT_TRUE(port.IsConnected());
        if (!c.named) {
            EXPECT_TRUE(CapturedWarnings::lines().isEmpty()) << CapturedWarnings::lines().join("; ").toStdString();
            continue;
        }
        // Exactly one line, so a setting that can't be applied is reported once and brings no
        // other warning with it.
        ASSERT_EQ(CapturedWarnings::lines().size(), 1);
        EXPECT_TRUE(CapturedWarnings::lines()[0].contains(QLatin1String(c.named)));
        EXPECT_TRUE(CapturedWarnings::lines()[0].startsWith("COM2"));
    }
}

TEST_F(ComPortTest, WithoutEventsNoThreadIsMadeAndThePortStillWorks)
{
    // A silent peer: its echo of the command would race the bytes it is told
    // to say.
    THayesScript silent;
    silent.silent = true;
    // Replaces the peer that SetUp started, before the port is opened.
    startPeer(silent);
    // With no event to watch there is no need for a thread, and input is found by asking the
    // queue.
    port.Events = {};
    port.OpenPort();
    EXPECT_FALSE(port.IsThreadCreated());
    EXPECT_EQ(port.WriteText("AT\r", true), 3);
    peer->say("OK");
    waitForInput(2);
    QByteArray s;
    EXPECT_EQ(port.ReadText(s, 2, true), 2);
    EXPECT_EQ(s, "OK");
}

TEST_F(ComPortTest, ReceivedCharactersReachTheHandlerInTheInterfaceThread)
{
    port.Events = {TEvent::evRxChar};
    uint32_t seen = 0;
    bool inInterfaceThread = false;
    port.OnRxChar = [&](TComPort*, uint32_t inQue) {
        seen = inQue;
        inInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    port.OpenPort();
    EXPECT_TRUE(port.IsThreadCreated());
    EXPECT_FALSE(port.HasModemLines()) << "a pseudo-terminal has no modem lines";
    peer->say("RING");
    // Nothing reads the queue here, so the reported number grows as characters come in, perhaps
    // over several calls, and settles at 4.
    waitUntil([&] { return seen >= 4; });
    EXPECT_EQ(seen, 4u);
    EXPECT_TRUE(inInterfaceThread);
}

TEST_F(ComPortTest, APortTheCommunicationLibraryHoldsFailsToOpen)
{
    TLinkWorker krdcom;
    TPortSettings settings;
    // The same device that COM2 stands for, so the two compete for one port.
    settings.device = peer->ptyPath();
    ASSERT_TRUE(krdcom.open(settings));
    // The cause, in the program's language: the port is in use.
    const QString inUse[] = {QStringLiteral("Impossible d'ouvrir le port COM2 : il est déjà utilisé : un autre "
                                            "programme le tient ouvert"),
                             QStringLiteral("Cannot open port COM2: it is in use: another program holds it open")};
    // The index is the language, 0 for French and 1 for English, and each attempt must fail with
    // the text of the language then set.
    for (uint8_t language : {0, 1}) {
        WriteLanguage(language);
        try {
            port.OpenPort();
            FAIL() << "the port opened twice";
        } catch (const EComHandle& e) {
            EXPECT_EQ(e.Message().toStdString(), inUse[language].toStdString());
        }
    }
    WriteLanguage(0);
    EXPECT_FALSE(port.IsConnected());
    krdcom.close();
    port.OpenPort();
    // The exclusion works in the other direction too: once the modem's port holds the device, the
    // library is refused.
    EXPECT_FALSE(krdcom.open(settings)) << "the communication library opened the modem's port";
}

TEST_F(ComPortTest, EachFailureNamesItsOperationAndThePort)
{
    struct TCase {
        const char* text;
        std::function<void()> call;
    };
    QByteArray s;
    // The port is never opened here, so each call fails. Only the start of the message is
    // compared, as the system's own cause follows the colon.
    const TCase cases[] = {
        {"Impossible de lire l'état du port COM2 : ", [&] { port.InQueue(); }},
        {"Impossible de purger le port COM2 : ", [&] { port.PurgeInput(); }},
        {"Impossible de purger le port COM2 : ", [&] { port.PurgeOutput(); }},
        {"Erreur d'écriture sur le port COM2 : ", [&] { port.WriteText("AT\r", true); }},
        {"Erreur de lecture sur le port COM2 : ", [&] { port.ReadText(s, 1, true); }},
    };
    for (const TCase& c : cases) {
        try {
            c.call();
            // Doesn't end the test, unlike FAIL, so the remaining operations are still tried.
            ADD_FAILURE() << c.text << " did not fail on a closed port";
        } catch (const EComPort& e) {
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.text))) << e.what();
        }
        // Clears whatever a failed read or write may have left pending, so it can't affect the
        // next case.
        port.DropPending();
    }
    // A path without a device makes the opening itself fail, which is reported by its own
    // exception type.
    mapPort(path(QStringLiteral("no-such-device")));
    EXPECT_THROW(port.OpenPort(), EComHandle);
}
