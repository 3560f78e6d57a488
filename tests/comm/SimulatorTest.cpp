// quilder-sim as a process: the pty's path on its first line, requests
// answered through KRDCOM, the frame log, the controller's own faults from its
// switches, and a clean end on SIGTERM.
#include "tests/comm/CommTestSupport.h"

#include "platform/IniFile.h"
#include "tests/support/TestTerminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>

class SimulatorProcessTest : public QuilderTest {
protected:
    void TearDown() override
    {
        if (krdcom().CloseCommDialog)
            krdcom().CloseCommDialog();
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(30000);
        }
        QuilderTest::TearDown();
    }
    QString start(const QStringList& arguments)
    {
        process.start(binaryPath(QStringLiteral("tools/quilder-sim")), arguments);
        if (!process.waitForStarted(30000) || !process.waitForReadyRead(30000))
            return {};
        const QString pty = QString::fromLocal8Bit(process.readLine()).trimmed();
        IniFile(home() + QStringLiteral("/QLN.INI")).writeString(QStringLiteral("Ports"), QStringLiteral("COM4"), pty);
        return pty;
    }
    QProcess process;
};

TEST_F(SimulatorProcessTest, AnswersOnItsPtyAndLogsEveryFrame)
{
    const QString log = work() + QStringLiteral("/frames.log");
    const QString pty = start({QStringLiteral("--log"), log, QStringLiteral("--version"), QStringLiteral("2.1"),
                               QStringLiteral("--wrong-sum"), QStringLiteral("--false-ok")});
    ASSERT_TRUE(pty.startsWith(QStringLiteral("/dev/pts/"))) << pty.toStdString();
    ASSERT_TRUE(krdcom().OpenCommDialog(4));

    tInfoDuPC q = makeRequest(tMessagePC::msgGetVersion);
    tInfoVersPC a;
    ASSERT_EQ(krdcom().SendMessageToTvk(&q, &a, 10, 1), 0);
    EXPECT_EQ(a.Version.text(), "2.1");

    q = makeRequest(tMessagePC::msgGotoUserFlash);
    ASSERT_EQ(krdcom().SendMessageToTvk(&q, &a, 10, 1), 0);
    EXPECT_FALSE(a.okToProg);   // a controller that refuses, over a sound link

    q = makeRequest(tMessagePC::msgUserRomProg);
    q.nbByteCodeRom = 2;
    q.codeRom[0] = 1;
    q.codeRom[1] = 2;
    ASSERT_EQ(krdcom().SendMessageToTvk(&q, &a, 10, 1), 0);
    EXPECT_EQ(a.userCrc, 4);   // the sum is 3: the controller erred

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The line that says the log begins, then one line a frame.
    const QList<QByteArray> lines = readFile(log).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].endsWith(" the log of quilder-sim begins")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(" in  0A 1C 03 00 ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(" out 0A 1C 09 00 03 32 2E 31 ")) << lines[2].toStdString();
}

// A switch that is no number, a number out of its range, a switch without its
// value or a version not in the form X.Y is refused with a message naming the
// switch and exit code 2, before any pty is opened.
TEST_F(SimulatorProcessTest, RefusesSwitchesThatAreNoNumberOrOutOfRange)
{
    const QStringList cases[] = {
        {"--silence", "lots"}, {"--baud", "0"},        {"--baud", "-9600"},      {"--baud", "99999999"},
        {"--delay", "-5"},     {"--delay", "9999999"}, {"--silence", "-2"},      {"--bad-crc", "-7"},
        {"--wrong-code", "-2"}, {"--refuse", "-3"},    {"--stale", "-2"},        {"--drop-after", "-2"},
        {"--drop-for", "-2"},  {"--stale", "99999999999"}, {"--delay"}, {"--version", "abc"}, {"--version", "2."},
        {"--drop-after", "-1"}, {"--drop-after", "-1", "--drop-for", "3"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        process.start(binaryPath(QStringLiteral("tools/quilder-sim")), arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << "no pty path is printed";
        const QByteArray message = process.readAllStandardError();
        EXPECT_TRUE(message.contains(arguments[0].toLatin1())) << message.toStdString();
    }
}

// What the simulator could not honour is refused with exit code 2 and the
// reason, before any pty is opened: a log it cannot append to (its folder
// missing, or a folder itself), a version the program cannot read (it reads
// one digit, a point and one digit), a word that belongs to no switch, a
// program name longer than the controller keeps or with a character it has
// no code for, a switch that does nothing without another one, and a switch
// given twice.
TEST_F(SimulatorProcessTest, RefusesWhatItCannotHonourWithTheReason)
{
    const QString missing = work() + QStringLiteral("/missing/frames.log");
    const struct {
        QStringList arguments;
        QStringList reason;   // the words the message holds
    } cases[] = {
        {{"--log", missing}, {"--log", missing, "No such file or directory"}},
        {{"--log", work()}, {"--log", work(), "folder"}},
        {{"--log", ""}, {"--log"}},
        {{"--version", "12.3"}, {"--version", "12.3", "one digit each"}},
        {{"--version", "2.10"}, {"--version", "2.10"}},
        {{"--version", "123.4"}, {"--version", "123.4"}},
        {{"stray"}, {"unexpected argument stray"}},
        {{"--paced", "--baud", "9600", "9600"}, {"unexpected argument 9600"}},
        {{"--program", "ABCDEFGHI"}, {"--program", "at most 8 characters", "ABCDEFGHI"}},
        {{"--program", "LONGNAME12345"}, {"--program", "at most 8 characters"}},
        {{"--program", QString::fromUtf8("\u03A9MEGA")}, {"--program", "Windows-1252"}},
        {{"--program", QString::fromLatin1("AB\x01\x1B" "CDEFGHI\x7F")}, {"--program", "at most 8", "AB\\x01\\x1BCDEFGHI\\x7F"}},
        {{"--program", QString::fromUtf8("\u03A9\x02")}, {"--program", "Windows-1252", "\u03A9\\x02"}},
        {{"--version", QString::fromLatin1("2\x01" "1")}, {"--version", "2\\x011"}},
        {{"--silence", QString::fromLatin1("\x03")}, {"--silence"}},
        {{QString::fromLatin1("str\x1B" "ay")}, {"unexpected argument str\\x1Bay"}},
        {{QString::fromLatin1("--x\x1B")}, {"Unknown option 'x\\x1B'"}},
        {{"--baud", "9600"}, {"--baud", "--paced", "not given"}},
        {{"--drop-for", "5"}, {"--drop-for", "--drop-after", "not given"}},
        {{"--silence", "1", "--silence", "2"}, {"--silence", "more than once"}},
        {{"--paced", "--paced"}, {"--paced", "more than once"}},
        {{"--log", missing, "--log", missing}, {"--log", "more than once"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        process.start(binaryPath(QStringLiteral("tools/quilder-sim")), c.arguments);
        ASSERT_TRUE(process.waitForFinished(5000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << "no pty path is printed";
        const QString message = QString::fromLocal8Bit(process.readAllStandardError());
        for (const QString& word : c.reason)
            EXPECT_TRUE(message.contains(word)) << message.toStdString() << " lacks " << word.toStdString();
        // What the user typed is echoed with its control bytes escaped, never raw.
        const QString line = message.endsWith(u'\n') ? message.chopped(1) : message;
        for (const QChar ch : line)
            EXPECT_FALSE(ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() <= 0x9F))
                << "raw byte " << int(ch.unicode()) << " in " << message.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).absolutePath())) << "no folder is made";
}

// An argument whose bytes are not UTF-8 is quoted with each byte that does
// not decode by its code (\xNN), the characters that do as they stand: the
// message says what was typed, never a replacement character. The shell
// passes the bytes as they are.
TEST_F(SimulatorProcessTest, QuotesAnArgumentThatIsNotUtf8WithItsBytesEscaped)
{
    const struct {
        QList<QByteArray> arguments;
        QStringList said;   // what the message holds
    } cases[] = {
        {{"--program", "A\xFF" "B"}, {"--program", "Windows-1252", "A\\xFFB"}},
        {{"--program", "\xCE\xA9\xC3"}, {"--program", "Windows-1252", QString::fromUtf8("\u03A9") + "\\xC3"}},
        {{"--version", "2\xE9"}, {"--version", "2\\xE9"}},
        {{"str\xC0\x80" "ay"}, {"unexpected argument str\\xC0\\x80ay"}},
        {{"--x\xED\xA0\x80"}, {"Unknown option 'x\\xED\\xA0\\x80'"}},
        {{"--program", "\x01\xF4\x90\x80\x80"}, {"--program", "\\x01\\xF4\\x90\\x80\\x80"}},
        {{"--log", "/nonexistent/\xFF"}, {"--log", "/nonexistent/\\xFF"}},
        // A log under a name the simulator cannot write as typed is refused
        // rather than written under another.
        {{"--log", work().toUtf8() + "/log\xFF"}, {"--log", "log\\xFF", "not UTF-8"}},
    };
    for (const auto& c : cases) {
        // Each argument reaches the simulator through printf's octal codes.
        QStringList arguments = {"-c", "for a; do set -- \"$@\" \"$(printf \"$a\")\"; shift; done; exec \"$0\" \"$@\"",
                                 binaryPath(QStringLiteral("tools/quilder-sim"))};
        std::string trace;
        for (const QByteArray& argument : c.arguments) {
            QString octal;
            for (const char byte : argument)
                octal += QString::asprintf("\\%03o", unsigned(uint8_t(byte)));
            arguments << octal;
            trace += argument.toHex(' ').toStdString() + " / ";
        }
        SCOPED_TRACE(trace);
        process.start(QStringLiteral("/bin/sh"), arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << "no pty path is printed";
        const QByteArray bytes = process.readAllStandardError();
        const QString message = QString::fromUtf8(bytes);
        EXPECT_EQ(message.toUtf8(), bytes) << "the message is UTF-8 itself";
        EXPECT_FALSE(message.contains(QChar::ReplacementCharacter)) << message.toStdString();
        for (const QString& word : c.said)
            EXPECT_TRUE(message.contains(word)) << message.toStdString() << " lacks " << word.toStdString();
    }
    EXPECT_TRUE(QDir(work()).isEmpty()) << "no log is made";
}

// A log that takes the open but refuses the bytes (a full device): the
// simulator writes the log's first line before it opens its pty, and ends
// there with exit code 2 and the reason; no pty is announced, so no program
// sends a frame that is never answered.
TEST_F(SimulatorProcessTest, ALogThatRefusesItsFirstLineIsRefusedBeforeThePtyIsAnnounced)
{
    process.start(binaryPath(QStringLiteral("tools/quilder-sim")), {QStringLiteral("--log"), QStringLiteral("/dev/full")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray()) << "no pty path is printed";
    const QString message = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(message.contains("--log cannot write to /dev/full: No space left on device")) << message.toStdString();
}

// Both frame logs can be watched live on a terminal: the simulator's
// (--log) and the program's (QUILDER_COMMLOG) each get every frame, and
// neither the simulator nor the program prints a warning for it.
TEST_F(SimulatorProcessTest, FrameLogsOnTerminalsGetEveryFrameWithoutAWarning)
{
    TestTerminal simulatorLog, programLog;
    ASSERT_FALSE(simulatorLog.path().isEmpty());
    ASSERT_FALSE(programLog.path().isEmpty());
    const QByteArray before = qgetenv("QUILDER_COMMLOG");
    qputenv("QUILDER_COMMLOG", programLog.path().toLocal8Bit());
    WarningCatcher catcher;
    ASSERT_FALSE(start({QStringLiteral("--log"), simulatorLog.path()}).isEmpty());
    ASSERT_TRUE(krdcom().OpenCommDialog(4));
    for (int i = 0; i < 2; ++i) {
        tInfoDuPC q = makeRequest(tMessagePC::msgGetVersion);
        tInfoVersPC a;
        EXPECT_EQ(krdcom().SendMessageToTvk(&q, &a, 10, 1), 0);
    }
    krdcom().CloseCommDialog();
    if (before.isNull())
        qunsetenv("QUILDER_COMMLOG");
    else
        qputenv("QUILDER_COMMLOG", before);
    // The line that says the log begins, then the four frames.
    EXPECT_TRUE(waitUntil([&] { return simulatorLog.received().count('\n') == 5; }))
        << simulatorLog.received().toStdString();
    EXPECT_TRUE(waitUntil([&] { return programLog.received().count('\n') == 4; })) << programLog.received().toStdString();
    EXPECT_EQ(simulatorLog.received().count(" in  0A 1C 03 00 "), 2) << simulatorLog.received().toStdString();
    EXPECT_EQ(programLog.received().count(" > 0A 1C 03 00 "), 2) << programLog.received().toStdString();
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardError(), QByteArray()) << "the simulator prints no warning";
    EXPECT_TRUE(catcher.warnings().isEmpty()) << catcher.warnings().join("; ").toStdString();
}

// The edges of each range are taken.
TEST_F(SimulatorProcessTest, TakesSwitchesAtTheEdgesOfTheirRanges)
{
    const QStringList cases[] = {
        {"--paced", "--baud", "50"}, {"--paced", "--baud", "4000000"}, {"--delay", "0"}, {"--delay", "600000"},
        {"--silence", "-1"}, {"--drop-after", "0"}, {"--drop-after", "0", "--drop-for", "-1"}, {"--version", "0.0"},
        {"--version", "9.9"},
        {"--program", "ABCDEFGH"}, {"--program", "A"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        EXPECT_FALSE(start(arguments).isEmpty());
        process.terminate();
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0);
    }
}

TEST_F(SimulatorProcessTest, SignalsDropAndRestoreTheLink)
{
    ASSERT_FALSE(start({}).isEmpty());
    ASSERT_TRUE(krdcom().OpenCommDialog(4));
    auto version = [] {
        tInfoDuPC q = makeRequest(tMessagePC::msgGetVersion);
        tInfoVersPC a;
        return krdcom().SendMessageToTvk(&q, &a, 2, 1);
    };
    EXPECT_EQ(version(), 0);
    ::kill(pid_t(process.processId()), SIGUSR1);
    EXPECT_TRUE(waitUntil([&] { return version() != 0; })) << "the link went down";
    ::kill(pid_t(process.processId()), SIGUSR2);
    EXPECT_TRUE(waitUntil([&] { return version() == 0; })) << "and came back";
}
