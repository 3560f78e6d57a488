// The dialer window against the scripted Hayes modem: each scenario's
// transcript equals its golden file byte for byte, and the window shows the
// status of the step where the sequence ended.
#include "comm/LinkWorker.h"
#include "dialer/Comms.h"
#include "dialer/DialLibrary.h"
#include "dialer/DialNumber.h"
#include "dialer/DialTexts.h"
#include "model/project/ProjectSnapshot.h"
#include "model/services/Language.h"
#include "model/services/RunningCommands.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "tests/dialer/DialerTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <dlfcn.h>
#include <functional>

namespace {

struct TScenario {
    const char* golden;
    THayesScript script;
    int status;        // the status text the sequence ends with
    bool wrong;        // ... followed by the wrong-answer text
    int statusBefore;  // the status marked wrong
};

THayesScript scripted(std::function<void(THayesScript&)> change)
{
    THayesScript s;
    change(s);
    return s;
}

QList<TScenario> dialScenarios()
{
    return {
        {"normal", {}, dialtext::Connected, false, 0},
        {"no_echo", scripted([](THayesScript& s) { s.echo = false; }), 0, true, dialtext::Initialising},
        {"silence", scripted([](THayesScript& s) { s.silent = true; }), dialtext::NoAnswer, false, 0},
        {"error", scripted([](THayesScript& s) { s.replies["AT&D0&S0"] = "ERROR"; }), 0, true,
         dialtext::Initialising},
        {"busy", scripted([](THayesScript& s) { s.dialResult = "BUSY"; }), dialtext::Busy, false, 0},
        {"delayed_connect", scripted([](THayesScript& s) { s.dialDelayMs = 1500; }), dialtext::Connected, false, 0},
        {"split", scripted([](THayesScript& s) { s.splitReplies = true; }), dialtext::Connected, false, 0},
    };
}

} // namespace

TEST_F(DialerTest, EachDialScenarioWritesItsGoldenTranscript)
{
    for (const TScenario& s : dialScenarios()) {
        SCOPED_TRACE(s.golden);
        QFile::remove(transcriptPath());
        startPeer(s.script);
        openWindow();
        dial();
        expectGolden(s.golden);
        const QString expected =
            s.wrong ? text(s.statusBefore) + " " + text(dialtext::WrongAnswer) : text(s.status);
        EXPECT_EQ(status(), expected);
        EXPECT_EQ(window->findChild<QPushButton*>("DialButtonClose")->text(), text(dialtext::Close));
        EXPECT_TRUE(window->findChild<QPushButton*>("DialButtonDial")->isEnabled());
        EXPECT_TRUE(window->findChild<QPushButton*>("DialButtonHangup")->isEnabled());
        delete window;
        window = nullptr;
    }
}

TEST_F(DialerTest, ADialThatGetsNoConnectionInTimeSaysSo)
{
    startPeer(scripted([](THayesScript& s) { s.dialResult = ""; }));
    IniFile(home() + "/QLN.INI").writeInteger("Modem", "DialTimeOut", 10);
    openWindow();
    dial();
    EXPECT_EQ(status(), text(dialtext::NoConnection));
    EXPECT_TRUE(transcript().endsWith("Error : no answer\r\nClosing com port2\r\n"));
}

struct TFinalAnswerCase {
    QByteArray answer;
    QByteArray lastLines;   // the transcript's end
    QString status;
};

// Each final answer of the modem ends the connection wait at once (the dial
// time-out is a minute) and is reported as the modem said it.
TEST_F(DialerTest, EachFinalAnswerOfTheModemEndsTheDialWaitAndIsReported)
{
    const TFinalAnswerCase cases[] = {
        {"BUSY", "Buzy\r\n", text(dialtext::Busy)},
        {"NO CARRIER", ">\r\nNO CARRIER\r\n\r\nError : NO CARRIER\r\n", text(dialtext::ModemAnswer) + " NO CARRIER"},
        {"NO DIALTONE", ">\r\nNO DIALTONE\r\n\r\nError : NO DIALTONE\r\n", text(dialtext::ModemAnswer) + " NO DIALTONE"},
        {"NO ANSWER", ">\r\nNO ANSWER\r\n\r\nError : NO ANSWER\r\n", text(dialtext::ModemAnswer) + " NO ANSWER"},
        {"ERROR", ">\r\nERROR\r\n\r\nError : ERROR\r\n", text(dialtext::ModemAnswer) + " ERROR"},
        // Over 300 bytes of other output (RINGING 34 times) before the final
        // answer: the end of what the modem said is kept, so the answer is
        // still found.
        {QByteArray("RINGING\r\n").repeated(34) + "NO CARRIER",
         "RINGING\r\nNO CARRIER\r\n\r\nError : NO CARRIER\r\n", text(dialtext::ModemAnswer) + " NO CARRIER"},
    };
    for (const TFinalAnswerCase& c : cases) {
        SCOPED_TRACE(c.answer.right(20).toStdString());
        QFile::remove(transcriptPath());
        startPeer(scripted([&](THayesScript& s) { s.dialResult = c.answer; }));
        openWindow();
        window->findChild<QLineEdit*>("DialEdit")->setText("0123");
        window->findChild<QPushButton*>("DialButtonDial")->click();
        runToEnd(10000);
        EXPECT_EQ(status(), c.status);
        EXPECT_TRUE(transcript().endsWith(c.lastLines + "Closing com port2\r\n")) << transcript().toStdString();
        EXPECT_FALSE(transcript().contains("Error : no answer"));
        delete window;
        window = nullptr;
    }
}

struct TNumberCase {
    QString typed;
    QByteArray dialled;     // what follows ATDT; empty when the number is refused
    QString named;          // the refused character the message names
};

// A number reaches the modem with its dial characters only; anything else
// is refused before a byte is sent or a transcript line written.
TEST_F(DialerTest, ANumberIsDialledWithItsDialCharactersOnlyOrRefusedBeforeAnythingIsSent)
{
    const TNumberCase cases[] = {
        {"0123", "0123", {}},
        {"01 23-45 67", "01234567", {}},
        {"9W0123,,456#*", "9W0123,,456#*", {}},
        {"t0123 p!@", "T0123P!@", {}},
        {QString::fromUtf8("0123;ATH0 \xc3\xa9&%"), {}, ";"},
        {QString::fromUtf8("01 23\xc3\xa9"), {}, QString::fromUtf8("\xc3\xa9")},
        {"+33 1 23", {}, "+"},
        {"0123\tATH", {}, "U+0009"},
        {"ATDT0123", {}, "A"},
        {QString::fromUtf8("555 \xe4\xb8\xad\xe6\x96\x87"), {}, QString::fromUtf8("\xe4\xb8\xad")},
        {QString::fromUtf8("12\xf0\x9f\x98\x80"), {}, QString::fromUtf8("\xf0\x9f\x98\x80")},
    };
    for (const TNumberCase& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QFile::remove(transcriptPath());
        IniFile(home() + "/QLN.INI").writeString("Modem", "Number", "previous");
        startPeer();
        openWindow();
        RecordingMessages messages;
        dial(c.typed);
        if (c.dialled.isEmpty()) {
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_TRUE(messages.shown()[0].text.contains(c.named)) << messages.shown()[0].text.toStdString();
            EXPECT_TRUE(received().isEmpty());
            EXPECT_FALSE(QFile::exists(transcriptPath()));
            EXPECT_EQ(IniFile(home() + "/QLN.INI").readString("Modem", "Number"), "previous");
            auto* edit = window->findChild<QLineEdit*>("DialEdit");
            EXPECT_EQ(edit->text(), c.typed) << "the number stays for the user to mend";
            EXPECT_EQ(edit->selectedText(), c.named.startsWith("U+") ? QString("\t") : c.named);
        } else {
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_EQ(received(), "ATZ\rAT&D0&S0\rATDT" + c.dialled + "\r");
        }
        delete window;
        window = nullptr;
    }
}

// Every command goes out whole, its carriage return included, in one send
// of at most 255 bytes: a command that would be longer (a number of 251
// digits behind ATDT, or a setting of 255 characters) is refused before
// anything is sent or written, and the transcript shows exactly what was sent.
// The refusal names the length the command has as the user wrote it: a line
// of the file longer than a setting holds is measured whole, never as the
// 255 characters a read keeps of it, and never sent cut (the escape, which
// has no carriage return, would fit once cut).
TEST_F(DialerTest, ACommandLongerThanOneSendIsRefusedBeforeAnythingIsSent)
{
    const struct {
        const char* name;
        QString number;
        const char* key;      // the setting written into the file, nullptr: none
        QByteArray value;     // as it stands in the file
        bool sent;
        int named;            // the length the refusal names
    } cases[] = {
        {"250 digits", QString(250, u'7'), nullptr, {}, true, 0},
        {"251 digits", QString(251, u'7'), nullptr, {}, false, 256},
        {"Init1 of 254 characters", QStringLiteral("0123"), "Init1", "AT" + QByteArray(252, 'Z'), true, 0},
        {"Init1 of 255 characters", QStringLiteral("0123"), "Init1", "AT" + QByteArray(253, 'Z'), false, 256},
        {"Init1 of 301 characters", QStringLiteral("0123"), "Init1", "AT" + QByteArray(299, 'Z'), false, 302},
        {"Dial of 300 characters", QStringLiteral("0123"), "Dial", "AT" + QByteArray(298, 'D'), false, 305},
        {"Hangup of 400 characters", {}, "Hangup", "AT" + QByteArray(398, 'H'), false, 401},
        {"escape of 255 characters", {}, "Command", QByteArray(255, '+'), true, 0},
        {"escape of 300 characters", {}, "Command", QByteArray(300, '+'), false, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(transcriptPath());
        writeFile(home() + "/QLN.INI", c.key ? "[Modem]\r\n" + QByteArray(c.key) + "=" + c.value + "\r\n" : QByteArray());
        startPeer();
        openWindow();
        window->findChild<QLabel*>("DialLabelStatus")->setText("Dialling 8");
        RecordingMessages messages;
        const bool hangingUp = c.number.isEmpty();
        if (hangingUp)
            hangup();
        else
            dial(c.number);
        if (c.sent) {
            EXPECT_TRUE(messages.shown().empty());
            const QByteArray init1 = (qstrcmp(c.key, "Init1") == 0 ? c.value : QByteArray("ATZ")) + "\r";
            const QByteArray dialCommand = "ATDT" + c.number.toLatin1() + "\r";
            if (hangingUp) {
                EXPECT_TRUE(transcript().contains("\r\n<" + c.value + "\r\n")) << "the escape goes whole";
            } else {
                EXPECT_EQ(received(), init1 + "AT&D0&S0\r" + dialCommand);
                EXPECT_TRUE(transcript().contains("\r\n<" + dialCommand + "\r\n"));
                EXPECT_TRUE(transcript().contains("\r\n<" + init1 + "\r\n"));
            }
        } else {
            ASSERT_EQ(messages.shown().size(), 1u);
            const QString key = c.key ? QString::fromLatin1(c.key) : QStringLiteral("Dial");
            EXPECT_EQ(messages.shown()[0].text.toStdString(),
                      text(dialtext::CommandTooLong).arg(key).arg(c.named).arg(255).toStdString());
            EXPECT_TRUE(received().isEmpty());
            EXPECT_FALSE(QFile::exists(transcriptPath()));
            EXPECT_EQ(status(), QString()) << "the status of an earlier sequence is not left standing";
        }
        delete window;
        window = nullptr;
    }
}

// The number typed is kept in QLN.INI [Modem] Number and offered again at
// the next showing, whole: a number the settings cannot hold whole (250
// digits laid out with 29 dashes) is refused before anything is sent or
// written, naming the most the settings keep, rather than kept cut and
// dialled cut the next time.
TEST_F(DialerTest, TheNumberDialledComesBackWholeOrIsRefusedBeforeItIsWritten)
{
    const QString digits(250, u'7');
    QString dashed;
    for (int i = 0; i < digits.size(); ++i)
        dashed += (i > 0 && i % 25 == 0 ? QStringLiteral("-") : QString()) + digits[i];
    const struct {
        const char* name;
        QString typed;
        QString kept;     // empty: refused
    } cases[] = {
        {"250 digits and 5 dashes (255 characters)", digits.left(50) + "-----" + digits.mid(50),
         digits.left(50) + "-----" + digits.mid(50)},
        {"250 digits and 9 dashes (259 characters)", dashed, {}},
        {"250 digits and 29 dashes (279 characters)", dashed + QString(20, u'-'), {}},
        {"blanks at the ends", "  01 23 ", "01 23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(transcriptPath());
        IniFile(home() + "/QLN.INI").writeString("Modem", "Number", "previous");
        startPeer();
        openWindow();
        RecordingMessages messages;
        dial(c.typed);
        if (c.kept.isEmpty()) {
            ASSERT_EQ(messages.shown().size(), 1u);
            const QString shown = messages.shown()[0].text;
            EXPECT_TRUE(shown.contains(QString::number(c.typed.size()))) << shown.toStdString();
            EXPECT_TRUE(shown.contains("255")) << shown.toStdString();
            EXPECT_TRUE(received().isEmpty());
            EXPECT_FALSE(QFile::exists(transcriptPath()));
            EXPECT_EQ(IniFile(home() + "/QLN.INI").readString("Modem", "Number"), "previous");
            EXPECT_EQ(window->findChild<QLineEdit*>("DialEdit")->text(), c.typed) << "the number stays to be mended";
        } else {
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_EQ(status(), text(dialtext::Connected));
            EXPECT_EQ(IniFile(home() + "/QLN.INI").readString("Modem", "Number"), c.kept);
            delete window;
            openWindow();
            EXPECT_EQ(window->findChild<QLineEdit*>("DialEdit")->text(), c.kept) << "the next showing offers it whole";
            startPeer();
            dial(window->findChild<QLineEdit*>("DialEdit")->text());
            EXPECT_EQ(received(), "ATZ\rAT&D0&S0\rATDT" + ParseDialNumber(c.typed).Dial + "\r");
        }
        delete window;
        window = nullptr;
    }
}

// A sequence that does not start (a refused number, a transcript that
// cannot be opened) or that ends on a port error leaves no status of an
// earlier sequence standing.
TEST_F(DialerTest, ASequenceThatDoesNotRunClearsTheStatusLine)
{
    const struct {
        const char* name;
        std::function<void()> prepare;
        QString number;
    } cases[] = {
        {"refused number", [] {}, QStringLiteral("01;ATH")},
        {"transcript that cannot be opened", [this] { QDir(path("DEMO.REP")).removeRecursively(); },
         QStringLiteral("0123")},
        {"port held by the communication library", [] {}, QStringLiteral("0123")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(path("DEMO.REP"));
        startPeer();
        c.prepare();
        TLinkWorker krdcom;
        TPortSettings settings;
        settings.device = peer->ptyPath();
        const bool holdPort = QByteArray(c.name).startsWith("port");
        openWindow();
        if (holdPort) {
            ASSERT_TRUE(krdcom.open(settings));
        }
        window->findChild<QLabel*>("DialLabelStatus")->setText(text(dialtext::Dialling) + " 8");
        RecordingMessages messages;
        dial(c.number);
        EXPECT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(status(), QString());
        krdcom.close();
        delete window;
        window = nullptr;
    }
}

TEST_F(DialerTest, ANumberOfBlanksAndDashesOnlyIsEmpty)
{
    startPeer();
    openWindow();
    CountingBeeps beeps;
    window->findChild<QLineEdit*>("DialEdit")->setText(" - -");
    window->findChild<QPushButton*>("DialButtonDial")->click();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_FALSE(window->SequenceRunning());
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(DialerTest, AReplyHoldingConnectAndBusyCountsAsConnected)
{
    startPeer(scripted([](THayesScript& s) { s.dialResult = "BUSY\r\nCONNECT 9600"; }));
    openWindow();
    dial();
    EXPECT_TRUE(transcript().endsWith("Connected\r\nClosing com port2\r\n"));
}

TEST_F(DialerTest, WithContinueOnErrorAnErrorAtTheSecondCommandStillDials)
{
    startPeer(scripted([](THayesScript& s) { s.replies["AT&D0&S0"] = "ERROR"; }));
    IniFile(home() + "/QLN.INI").writeBool("Modem", "ContinueOnError", true);
    openWindow();
    dial();
    expectGolden("error_continue");
}

TEST_F(DialerTest, HangingUpSendsTheEscapeWaitsAndSendsATH)
{
    startPeer();
    openWindow();
    dial();
    QFile::remove(transcriptPath());
    hangup();
    expectGolden("hangup");
    EXPECT_EQ(status(), text(dialtext::HungUp));
    EXPECT_TRUE(received().endsWith("+++ATH\r")) << "the escape goes without a carriage return";
}

TEST_F(DialerTest, HangingUpWithoutACallFailsAtTheEscapeReply)
{
    startPeer();
    openWindow();
    hangup();
    expectGolden("hangup_offline");
    EXPECT_EQ(status(), text(dialtext::EscapeSent) + " " + text(dialtext::WrongAnswer));
}

namespace {

// The remote side's data, lines that hold none of the modem's answers.
QByteArray remoteData(int size)
{
    return QByteArray("remote data 0123456789\r\n").repeated(size / 24 + 1).left(size);
}

} // namespace

// However much the remote side sends after the escape sequence (in its guard
// time), the hang-up reads the end of what the modem said: the OK is seen,
// ATH is sent and the line goes down. The transcript shows the reply whole.
TEST_F(DialerTest, HangingUpReadsTheEndOfWhatTheModemSaidHoweverMuchCameBeforeIt)
{
    for (int size : {0, 300, 1200, 3000}) {
        SCOPED_TRACE(size);
        const QByteArray data = remoteData(size);
        startPeer(scripted([&](THayesScript& s) { s.afterEscape = data; }));
        openWindow();
        dial();
        ASSERT_TRUE(peer->online());
        QFile::remove(transcriptPath());
        hangup();
        EXPECT_EQ(status(), text(dialtext::HungUp));
        EXPECT_TRUE(received().endsWith("+++ATH\r"));
        EXPECT_FALSE(peer->online()) << "the line goes down";
        EXPECT_TRUE(transcript().contains("\r\n>" + data + "\r\nOK\r\n\r\n<ATH\r")) << transcript().toStdString();
        EXPECT_TRUE(transcript().endsWith("Ok\r\nClosing com port2\r\n"));
        delete window;
        window = nullptr;
    }
}

// Each reply wait of the dial reads the end of what the modem said too.
TEST_F(DialerTest, EachReplyOfTheDialIsReadToItsEndHoweverLong)
{
    const QByteArray data = remoteData(3000);
    startPeer(scripted([&](THayesScript& s) {
        s.replies["ATZ"] = data + "OK";
        s.replies["AT&D0&S0"] = data + "OK";
    }));
    openWindow();
    dial();
    EXPECT_EQ(status(), text(dialtext::Connected));
    EXPECT_EQ(transcript().count(">\r\n" + data + "OK\r\n\r\n"), 2) << transcript().toStdString();
}

// Every status the window shows fits its label in both languages: each
// step's, each with the wrong-answer mark behind it, the dial's countdown and
// each final answer of the modem.
TEST_F(DialerTest, EveryStatusTextFitsItsLabelInBothLanguages)
{
    startPeer();
    openWindow();
    const QLabel* label = window->findChild<QLabel*>("DialLabelStatus");
    const int steps[] = {dialtext::Initialising, dialtext::Canceled,   dialtext::NoAnswer,   dialtext::Initialised,
                         dialtext::Dialling,     dialtext::Connected,  dialtext::Busy,       dialtext::NoConnection,
                         dialtext::EscapeSent,   dialtext::HangupSent, dialtext::HungUp};
    for (uint8_t language : {0, 1}) {
        WriteLanguage(language);
        QStringList statuses;
        for (int step : steps)
            statuses << text(step) << text(step) + " " + text(dialtext::WrongAnswer);
        statuses << text(dialtext::Dialling) + " 600";
        for (const char* answer : {"NO CARRIER", "NO DIALTONE", "NO DIAL TONE", "NO ANSWER", "ERROR"})
            statuses << text(dialtext::ModemAnswer) + " " + answer;
        for (const QString& status : statuses) {
            ASSERT_FALSE(status.trimmed().isEmpty());
            EXPECT_LE(label->fontMetrics().horizontalAdvance(status), label->contentsRect().width())
                << "language " << int(language) << ": " << status.toStdString();
        }
    }
}

// The Close button and its key, Escape: during the dial wait they cancel
// the sequence and leave the window open; pressed again, they close it. A
// project's Close and the program's Quit cancel it first of all, while the
// project still takes its lines, and leave the window as it is.
enum class TCancelWay { Button, Escape, ProgramStop };

std::string cancelWayName(TCancelWay way)
{
    switch (way) {
    case TCancelWay::Button: return "Button";
    case TCancelWay::Escape: return "Escape";
    case TCancelWay::ProgramStop: return "ProgramStop";
    }
    return {};
}

class DialerCancelTest : public DialerTest, public testing::WithParamInterface<TCancelWay> {
protected:
    void pressClose()
    {
        switch (GetParam()) {
        case TCancelWay::Button:
            window->findChild<QPushButton*>("DialButtonClose")->click();
            break;
        case TCancelWay::Escape: {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &escape);
            break;
        }
        case TCancelWay::ProgramStop:
            StopRunningCommands();
            break;
        }
    }
};

TEST_P(DialerCancelTest, DuringTheDialWaitItCancelsAndThenItCloses)
{
    startPeer(scripted([](THayesScript& s) { s.dialDelayMs = 60000; }));
    openWindow();
    window->findChild<QLineEdit*>("DialEdit")->setText("0123");
    window->findChild<QPushButton*>("DialButtonDial")->click();
    auto* close = window->findChild<QPushButton*>("DialButtonClose");
    ASSERT_TRUE(waitUntil([&] { return status().startsWith(text(dialtext::Dialling) + " "); })) << status().toStdString();
    // The dial status counts down in seconds.
    const QRegularExpression countdown("^" + QRegularExpression::escape(text(dialtext::Dialling)) + " (\\d+)$");
    const auto match = countdown.match(status());
    ASSERT_TRUE(match.hasMatch()) << status().toStdString();
    EXPECT_LE(match.captured(1).toInt(), 60);
    EXPECT_GE(match.captured(1).toInt(), 50);
    EXPECT_EQ(close->text(), text(dialtext::Cancel));
    pressClose();
    runToEnd();
    expectGolden("canceled");
    EXPECT_EQ(status(), text(dialtext::Canceled));
    EXPECT_EQ(close->text(), text(dialtext::Close));
    EXPECT_TRUE(window->isVisible()) << "the cancel does not close the window";
    pressClose();
    if (GetParam() == TCancelWay::ProgramStop) {
        EXPECT_TRUE(window->isVisible()) << "the program's stop leaves the window to its close";
        return;
    }
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); })) << "with nothing running it closes the window";
}

INSTANTIATE_TEST_SUITE_P(Ways, DialerCancelTest,
                         testing::Values(TCancelWay::Button, TCancelWay::Escape, TCancelWay::ProgramStop),
                         [](const testing::TestParamInfo<TCancelWay>& info) { return cancelWayName(info.param); });

TEST_F(DialerTest, ClosingTheWindowDuringASequenceEndsItFirst)
{
    startPeer(scripted([](THayesScript& s) { s.dialDelayMs = 60000; }));
    openWindow();
    window->findChild<QLineEdit*>("DialEdit")->setText("0123");
    window->findChild<QPushButton*>("DialButtonDial")->click();
    ASSERT_TRUE(waitUntil([&] { return status().startsWith(text(dialtext::Dialling) + " "); })) << status().toStdString();
    ASSERT_TRUE(window->SequenceRunning());
    window->close();
    EXPECT_FALSE(window->SequenceRunning());
    expectGolden("canceled");
    EXPECT_FALSE(window->Port()->IsConnected());
}

// A hang-up that has begun is never cut: the program's stop that a project's
// Close and the program's Quit make first leaves it running (a Close then
// answered Cancel goes no further), and the window's close that follows a
// Close answered No, or Quit, waits for its end. Each way, ATH is sent and
// its answer read, the call is down and the transcript has every line. A
// Close answered No puts the project's files back as they stood at the No
// once its windows are closed (a changed project): the transcript, which the
// call writes as it goes, keeps the lines written after it.
TEST_F(DialerTest, AHangUpThatHasBegunRunsToItsEndThroughCloseAndQuit)
{
    enum class Way { CloseCancel, CloseNo, CloseNoChanged, Quit };
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"Close answered Cancel", Way::CloseCancel},
                {"Close answered No", Way::CloseNo},
                {"Close answered No, the project changed", Way::CloseNoChanged},
                {"Quit", Way::Quit}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        startPeer();
        if (!window)
            openWindow();
        dial();
        ASSERT_EQ(status(), text(dialtext::Connected));
        ASSERT_TRUE(DialerCall());
        QFile::remove(transcriptPath());
        window->findChild<QPushButton*>("DialButtonHangup")->click();
        // The escape has gone out: the hang-up has begun.
        ASSERT_TRUE(waitUntil([&] { return peer->received().endsWith("+++"); }));
        ASSERT_TRUE(window->SequenceRunning());
        RecordingMessages messages;
        StopRunningCommands();
        EXPECT_TRUE(window->SequenceRunning()) << "the program's stop left the hang-up running";
        switch (w.way) {
        case Way::CloseCancel: runToEnd(); break;
        case Way::CloseNo: window->close(); break;
        case Way::CloseNoChanged: {
            const TProjectSnapshot discarded(host.ProjectFile);
            window->close();
            EXPECT_TRUE(discarded.Restore());
            break;
        }
        case Way::Quit:
            EXPECT_TRUE(AskQuitQuestions());
            window->close();
            break;
        }
        EXPECT_FALSE(window->SequenceRunning());
        EXPECT_TRUE(messages.shown().empty()) << "the call was down: nothing to ask";
        expectGolden("hangup");
        EXPECT_EQ(status(), text(dialtext::HungUp));
        EXPECT_TRUE(received().endsWith("+++ATH\r"));
        EXPECT_FALSE(peer->online());
        EXPECT_FALSE(DialerCall());
        if (!window->isVisible())
            window->show();
    }
}

// Quit with a call up names the call and offers to hang up first: Yes hangs
// up as the button does (ATH sent and read, the lines in the transcript) and
// Quit goes on; No leaves the line up and Quit goes on; Cancel keeps the
// program open and sends nothing. With the window closed meanwhile, Yes opens
// it again to hang up. A call that was hung up, or never set up, asks nothing.
TEST_F(DialerTest, QuitWithACallUpNamesItAndOffersToHangUpFirst)
{
    const struct {
        const char* name;
        int answer;
        bool windowClosed;   // the user closed the dialer after the dial
        bool quits;          // Quit goes on
        bool hungUp;
    } rows[] = {
        {"Yes", MessageResult::Yes, false, true, true},
        {"Yes, the window closed", MessageResult::Yes, true, true, true},
        {"No", MessageResult::No, false, true, false},
        {"Cancel", MessageResult::Cancel, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startPeer();
        DialerOpen(&hostVariable);
        TDialForm* dialer = DialWindow();
        ASSERT_NE(dialer, nullptr);
        dialer->findChild<QLineEdit*>("DialEdit")->setText("0123");
        dialer->findChild<QPushButton*>("DialButtonDial")->click();
        ASSERT_TRUE(waitUntil([&] { return !dialer->SequenceRunning(); }));
        ASSERT_TRUE(peer->online());
        if (row.windowClosed) {
            dialer->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(DialWindow(), nullptr);
        }
        QFile::remove(transcriptPath());
        const QByteArray before = received();
        RecordingMessages messages;
        messages.answer(row.answer);
        EXPECT_EQ(AskQuitQuestions(), row.quits);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.shown()[0].text.contains("0123")) << messages.shown()[0].text.toStdString();
        EXPECT_TRUE(messages.shown()[0].text.contains("COM2")) << messages.shown()[0].text.toStdString();
        EXPECT_EQ(messages.shown()[0].style & 0xF, MessageStyle::YesNoCancel);
        if (row.hungUp) {
            EXPECT_TRUE(received().mid(before.size()).endsWith("+++ATH\r"));
            EXPECT_FALSE(peer->online());
            expectGolden("hangup");
            EXPECT_FALSE(DialerCall());
            // Hung up: a second Quit asks nothing.
            messages.clear();
            EXPECT_TRUE(AskQuitQuestions());
            EXPECT_TRUE(messages.shown().empty());
        } else {
            EXPECT_EQ(received(), before) << "nothing is sent";
            EXPECT_TRUE(peer->online());
            EXPECT_TRUE(DialerCall());
        }
        if (TDialForm* open = DialWindow()) {
            open->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        DialerCallDown();
    }
}

TEST_F(DialerTest, ModemSectionListsEveryKeyAfterFirstUseAndAChangeIsUsedNextTime)
{
    startPeer();
    openWindow();
    dial(QStringLiteral("0123"));
    hangup();
    const IniFile ini(home() + "/QLN.INI");
    const QStringList keys = ini.readSection("Modem");
    const QStringList expected = {"Init1", "Init1TimeOut", "Init2", "Init2TimeOut", "Dial", "DialTimeOut", "Number",
                                  "Ok", "Connect", "Busy", "ContinueOnError", "Command", "Hangup", "HangupOk",
                                  "CommandTimeOut", "HangupTimeOut"};
    for (const QString& key : expected)
        EXPECT_TRUE(keys.contains(key, Qt::CaseInsensitive)) << key.toStdString();
    EXPECT_EQ(ini.readString("Modem", "Init1"), "ATZ");
    EXPECT_EQ(ini.readString("Modem", "DialTimeOut"), "600");
    EXPECT_EQ(ini.readString("Modem", "ContinueOnError"), "0");
    EXPECT_EQ(ini.readString("Modem", "Number"), "0123");

    IniFile(home() + "/QLN.INI").writeString("Modem", "Init1", "ATZ0");
    delete window;
    window = nullptr;
    openWindow();
    EXPECT_EQ(window->findChild<QLineEdit*>("DialEdit")->text(), "0123") << "the number comes back";
    QFile::remove(transcriptPath());
    dial();
    EXPECT_TRUE(transcript().startsWith("Openning com port2\r\n<ATZ0\r\r\n>ATZ0\r\r\n"));
}

// A key the user wrote in the file is read, never written back: a hand-made
// line longer than a value holds stays in the file as it stands.
TEST_F(DialerTest, AModemKeyThatIsThereIsLeftAsItStandsInTheFile)
{
    const QString ini = home() + "/QLN.INI";
    const QByteArray longInit = "Init1=AT" + QByteArray(299, 'Z') + "\r\n";
    writeFile(ini, "[Modem]\r\n" + longInit + "Init2=AT&D0&S0\r\nDialTimeOut=abc\r\n");
    startPeer();
    openWindow();
    RecordingMessages messages;
    dial(QStringLiteral("0123"));
    const QByteArray file = readFile(ini);
    EXPECT_TRUE(file.contains(longInit)) << "the long line is kept whole";
    EXPECT_TRUE(file.contains("DialTimeOut=abc\r\n")) << "a key that is there is not rewritten";
    EXPECT_TRUE(file.contains("Init1TimeOut=5\r\n")) << "a key that is not there is written with its default";
}

// A number written into the file by hand, longer than a setting holds, is
// not offered cut (a dial of that sends other digits): the window names the
// key and leaves its edit empty, Dial then starts nothing, and the file
// keeps the line as it stands. One of 255 characters is offered whole.
TEST_F(DialerTest, ANumberTooLongInTheFileIsRefusedWhenReadAndNeverWrittenBack)
{
    const QString ini = home() + "/QLN.INI";
    const struct {
        int length;
        bool offered;
    } cases[] = {{255, true}, {256, false}, {299, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const QByteArray line = "Number=" + QByteArray(c.length, '5') + "\r\n";
        writeFile(ini, "[Modem]\r\n" + line);
        QFile::remove(transcriptPath());
        startPeer();
        RecordingMessages messages;
        openWindow();
        auto* edit = window->findChild<QLineEdit*>("DialEdit");
        if (c.offered) {
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_EQ(edit->text(), QString(c.length, u'5'));
        } else {
            ASSERT_EQ(messages.shown().size(), 1u);
            const QString shown = messages.shown()[0].text;
            EXPECT_EQ(shown, text(dialtext::SettingTooLong).arg("Number", "Modem").arg(255));
            EXPECT_EQ(edit->text(), "");
            CountingBeeps beeps;
            window->findChild<QPushButton*>("DialButtonDial")->click();
            EXPECT_EQ(beeps.count(), 1);
            EXPECT_TRUE(peer->received().isEmpty());
            EXPECT_FALSE(QFile::exists(transcriptPath()));
        }
        EXPECT_TRUE(readFile(ini).contains(line)) << "the line stands as the user wrote it";
        delete window;
        window = nullptr;
    }
}

TEST_F(DialerTest, AnEmptyNumberBeepsAndStartsNothing)
{
    startPeer();
    openWindow();
    CountingBeeps beeps;
    window->findChild<QLineEdit*>("DialEdit")->clear();
    window->findChild<QPushButton*>("DialButtonDial")->click();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_FALSE(window->SequenceRunning());
    EXPECT_FALSE(QFile::exists(transcriptPath()));
}

TEST_F(DialerTest, ATranscriptThatCannotBeOpenedIsReportedAndTheButtonsComeBack)
{
    startPeer();
    QDir(path("DEMO.REP")).removeRecursively();
    openWindow();
    RecordingMessages messages;
    window->findChild<QLineEdit*>("DialEdit")->setText("0123");
    window->findChild<QPushButton*>("DialButtonDial")->click();
    EXPECT_FALSE(window->SequenceRunning());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, text(dialtext::TranscriptFailed).arg(transcriptPath()));
    EXPECT_TRUE(messages.shown()[0].text.endsWith(QLatin1Char(' ') + transcriptPath())) << "a blank before the path";
    EXPECT_TRUE(window->findChild<QPushButton*>("DialButtonDial")->isEnabled());
    EXPECT_TRUE(window->findChild<QPushButton*>("DialButtonHangup")->isEnabled());
    EXPECT_EQ(window->findChild<QPushButton*>("DialButtonClose")->text(), text(dialtext::Close));
    EXPECT_TRUE(received().isEmpty());
}

// After the project's close its folder is no longer the dialer's: a dial
// runs as before, with no transcript written anywhere.
TEST_F(DialerTest, WithNoProjectOpenADialRunsWithoutATranscript)
{
    startPeer();
    openWindow();
    host.ProjectOpened = false;   // Project > Close; the file name stays in the host
    QFile::remove(transcriptPath());
    RecordingMessages messages;
    dial();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(QFileInfo::exists(transcriptPath()));
    EXPECT_FALSE(received().isEmpty()) << "the modem was dialled";
}

namespace {

// A second project, OTHER.PRJ with its folder; its transcript's path.
QString MakeOtherProject(const QString& file)
{
    writeFile(file, "[Project]\r\n");
    const QString folder = QFileInfo(file).path() + QStringLiteral("/OTHER.REP");
    EXPECT_TRUE(QDir().mkpath(folder));
    return folder + QStringLiteral("/OTHER.LOG");
}

} // namespace

// A call's transcript belongs to the project open when its dial began: the
// hang-up writes into that project while it is still the open one, under the
// name Save As gave it if it has a new one, and into no project once another
// (or none) has taken its place.
TEST_F(DialerTest, AHangUpWritesItsTranscriptOnlyIntoTheProjectItsDialBeganWith)
{
    const QString demo = host.ProjectFile;
    const QString other = path(QStringLiteral("OTHER.PRJ"));
    const QString otherTranscript = MakeOtherProject(other);
    struct Row {
        const char* name;
        QString dialProject;     // empty: no project open
        QString hangupProject;   // empty: no project open
        bool demoWritten;        // the hang-up's lines are in DEMO's transcript
        bool savedAs = false;    // the hang-up's project is the dial's, saved under a new name
    };
    const Row rows[] = {
        {"dialled and hung up with the same project", demo, demo, true},
        {"dialled with no project, hung up after one opened", QString(), demo, false},
        {"dialled with one project, hung up after another opened", other, demo, false},
        {"dialled with a project, hung up after it closed", demo, QString(), false},
        {"dialled with a project, hung up after Save As gave it a new name", other, demo, true, true},
    };
    auto openOnly = [this](const QString& project) {
        if (host.ProjectOpened && project == host.ProjectFile)
            return;   // the same project stays open
        host.ProjectOpened = !project.isEmpty();
        if (!project.isEmpty()) {
            host.ProjectFile = project;   // after a close the file name stays in the host
            ++host.ProjectSession;
        }
    };
    startPeer();
    openWindow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(transcriptPath());
        QFile::remove(otherTranscript);
        openOnly(row.dialProject);
        dial();
        const QByteArray demoAfterDial = transcript();
        const QByteArray otherAfterDial = readFile(otherTranscript);
        if (row.savedAs)
            host.ProjectFile = row.hangupProject;   // the same project, under its new name
        else
            openOnly(row.hangupProject);
        RecordingMessages messages;
        hangup();
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(status(), text(dialtext::HungUp));
        if (row.demoWritten) {
            EXPECT_TRUE(transcript().startsWith(demoAfterDial));
            EXPECT_TRUE(transcript().mid(demoAfterDial.size()).contains("ATH"));
        } else {
            EXPECT_EQ(transcript(), demoAfterDial) << "the hang-up wrote into a project its call never had";
        }
        EXPECT_EQ(readFile(otherTranscript), otherAfterDial);
    }
}

// A project closed, replaced or saved under a new name while a dial waits:
// the lines that follow go into no project's transcript but the call's
// project's, under its name now, and into none once it is no longer open.
TEST_F(DialerTest, TheLinesOfADialGoOnlyIntoItsProjectWhileItIsOpen)
{
    const QString demo = host.ProjectFile;
    const QString other = path(QStringLiteral("OTHER.PRJ"));
    const QString otherTranscript = MakeOtherProject(other);
    enum class Change { Closed, AnotherOpened, SavedAs };
    const struct {
        const char* name;
        Change change;
    } rows[] = {{"closed", Change::Closed}, {"another opened", Change::AnotherOpened}, {"saved as", Change::SavedAs}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A modem of its own: a cancelled dial leaves the last one on line.
        startPeer(scripted([](THayesScript& s) { s.dialDelayMs = 600000; }));
        if (!window)
            openWindow();
        host.ProjectFile = demo;
        host.ProjectOpened = true;
        ++host.ProjectSession;
        QFile::remove(transcriptPath());
        QFile::remove(otherTranscript);
        window->findChild<QLineEdit*>("DialEdit")->setText("0123");
        window->findChild<QPushButton*>("DialButtonDial")->click();
        ASSERT_TRUE(waitUntil([&] { return status().startsWith(text(dialtext::Dialling) + " "); }))
            << status().toStdString();
        const QByteArray atChange = transcript();
        switch (row.change) {
        case Change::Closed: host.ProjectOpened = false; break;
        case Change::AnotherOpened:
            host.ProjectFile = other;
            ++host.ProjectSession;
            break;
        case Change::SavedAs: host.ProjectFile = other; break;
        }
        window->findChild<QPushButton*>("DialButtonClose")->click();   // cancels the dial
        runToEnd();
        EXPECT_EQ(status(), text(dialtext::Canceled));
        EXPECT_EQ(transcript(), atChange) << "a line went into a project the call no longer had open";
        if (row.change == Change::SavedAs)
            EXPECT_TRUE(readFile(otherTranscript).contains("Closing")) << "the call's project under its new name";
        else
            EXPECT_TRUE(readFile(otherTranscript).isEmpty());
    }
}

TEST_F(DialerTest, APortHeldByTheCommunicationLibraryIsReportedAndTheSequenceCloses)
{
    startPeer();
    TLinkWorker krdcom;
    TPortSettings settings;
    settings.device = peer->ptyPath();
    ASSERT_TRUE(krdcom.open(settings));
    RecordingMessages messages;
    openWindow();
    ASSERT_EQ(messages.shown().size(), 1u) << "the window's showing tests the port";
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Impossible d'ouvrir le port COM2 : "));
    messages.clear();
    dial();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Impossible d'ouvrir le port COM2 : "));
    EXPECT_EQ(transcript(), "Openning com port2\r\nClosing com port2\r\n");
}

TEST_F(DialerTest, AReplyLongerThanAReadIsReadWholeInPieces)
{
    const QByteArray noise(300, 'x');
    startPeer(scripted([&](THayesScript& s) { s.replies["ATZ"] = noise + "OK"; }));
    openWindow();
    dial();
    EXPECT_TRUE(transcript().contains(">\r\n" + noise + "OK\r\n\r\n")) << transcript().toStdString();
}

TEST_F(DialerTest, OpenShowsOneWindowUntilItIsClosed)
{
    startPeer();
    DialerOpen(&hostVariable);
    TDialForm* first = DialWindow();
    ASSERT_TRUE(first);
    EXPECT_TRUE(DialWindowOpen());
    // Asked for again while another window is active: the one window comes forward.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &other; }));
    DialerOpen(&hostVariable);
    EXPECT_EQ(DialWindow(), first);
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == first; }));
    first->close();
    EXPECT_FALSE(DialWindowOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DialerOpen(&hostVariable);
    EXPECT_TRUE(DialWindowOpen());
    DialWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Freed without its close (the program quits and releases the library with
// the window open), the window keeps the place the user moved it to; one
// left where it was shown writes nothing.
TEST_F(DialerTest, AWindowFreedWithoutItsCloseKeepsAPlaceTheUserMovedItTo)
{
    startPeer();
    const QString settings = home() + QStringLiteral("/QLN.INI");
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "left where it was shown");
        IniFile(settings).eraseSection(QStringLiteral("Dialer"));
        openWindow();
        const QPoint at = window->pos() + QPoint(37, 21);
        if (moved)
            window->move(at);
        delete window;
        window = nullptr;
        const IniFile ini(settings);
        EXPECT_EQ(ini.keyExists(QStringLiteral("Dialer"), QStringLiteral("Left")), moved);
        if (moved) {
            EXPECT_EQ(ini.readInteger(QStringLiteral("Dialer"), QStringLiteral("Left"), -1), at.x());
            EXPECT_EQ(ini.readInteger(QStringLiteral("Dialer"), QStringLiteral("Top"), -1), at.y());
        }
    }
}

TEST_F(DialerTest, TheLibraryAsTheProgramLoadsItOpensTheWindow)
{
    startPeer();
    const QString path = binaryPath(QStringLiteral("bin/LIB/KRDDIA.so"));
    void* library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << dlerror();
    auto open = reinterpret_cast<void (*)(THostRef)>(dlsym(library, "Open"));
    ASSERT_TRUE(open);
    open(&hostVariable);
    QWidget* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "DialForm" && w->isVisible())
            form = w;
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), text(dialtext::Caption));
    EXPECT_EQ(form->findChild<QPushButton*>("DialButtonDial")->text(), text(dialtext::Dial));
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open(&hostVariable);
    EXPECT_EQ(dlclose(library), 0);
}

TEST_F(DialerTest, ReleasingTheLibraryFreesItsOpenWindowFirst)
{
    startPeer(scripted([](THayesScript& s) { s.dialDelayMs = 60000; }));
    const QString path = binaryPath(QStringLiteral("bin/LIB/KRDDIA.so"));
    void* library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << dlerror();
    reinterpret_cast<void (*)(THostRef)>(dlsym(library, "Open"))(&hostVariable);
    auto forms = [] {
        QList<QWidget*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "DialForm")
                found << w;
        return found;
    };
    ASSERT_EQ(forms().size(), 1);
    forms()[0]->findChild<QLineEdit*>("DialEdit")->setText("0123");
    forms()[0]->findChild<QPushButton*>("DialButtonDial")->click();
    QLabel* dialStatus = forms()[0]->findChild<QLabel*>("DialLabelStatus");
    ASSERT_TRUE(waitUntil([&] { return dialStatus->text().startsWith(text(dialtext::Dialling) + " "); }))
        << dialStatus->text().toStdString();
    EXPECT_EQ(dlclose(library), 0);
    EXPECT_TRUE(forms().isEmpty());
    EXPECT_TRUE(transcript().endsWith("Canceled\r\nClosing com port2\r\n")) << "the running dial ended first";
}
