// The dialer against a real soft modem: two iaxmodem call each other over IAX2
// on the loopback of a private network namespace (unshare -n, which needs
// root; skipped with a message otherwise). The harness puts both in fax class
// 1 and drives the answering modem B itself: auto-answer on for a connection,
// off and a hang-up at its RING for a busy line. Each case starts a fresh
// pair and stops both modems by pid.
#include "dialer/DialTexts.h"
#include "tests/dialer/DialerTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// A modem's pty opened raw by the harness.
class TModemLine {
public:
    explicit TModemLine(const QString& device)
    {
        fd_ = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) {
            termios t{};
            tcgetattr(fd_, &t);
            cfmakeraw(&t);
            tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~TModemLine()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    // Sends a command and reads until the text comes or the time runs out.
    QByteArray command(const QByteArray& line, const QByteArray& until = "OK\r\n", int limitMs = 15000)
    {
        if (::write(fd_, line.constData(), size_t(line.size())) != line.size())
            return {};
        return readUntil(until, limitMs);
    }
    QByteArray readUntil(const QByteArray& until, int limitMs, const std::atomic<bool>* stop = nullptr)
    {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (!got.contains(until) && clock.elapsed() < limitMs && !(stop && *stop)) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
                char buffer[256];
                const ssize_t n = ::read(fd_, buffer, sizeof buffer);
                if (n > 0)
                    got.append(buffer, n);
            }
        }
        return got;
    }

private:
    int fd_ = -1;
};

class IaxModemTest : public DialerTest {
protected:
    void SetUp() override
    {
        DialerTest::SetUp();
        // The peer is an oracle: missing, it fails the test. Only the
        // namespace, which needs root, may be out of reach.
        ASSERT_FALSE(QStandardPaths::findExecutable("iaxmodem").isEmpty()) << "iaxmodem is missing: run scripts/deps";
        ASSERT_TRUE(QDir("/etc/iaxmodem").exists()) << "/etc/iaxmodem is missing: iaxmodem reads its configuration there";
        if (geteuid() != 0 || QProcess::execute("unshare", {"-n", "true"}) != 0)
            GTEST_SKIP() << "a private network namespace needs root (unshare -n): the iaxmodem pair is not run";
    }
    void TearDown() override
    {
        stopPair();
        DialerTest::TearDown();
    }

    // Starts modems A and B and maps COM2 to A.
    void startPair()
    {
        dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/quilder-iax-XXXXXX");
        ASSERT_TRUE(dir_->isValid());
        pair_.setProcessChannelMode(QProcess::ForwardedChannels);
        pair_.start("unshare", {"-n", "sh", sourcePath("tests/dialer/iax-pair.sh"), dir_->path()});
        ASSERT_TRUE(pair_.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(device("A")) && QFile::exists(device("B")); }))
            << "the modems made no devices";
        mapPort(device("A"));
        TModemLine a(device("A"));
        ASSERT_TRUE(a.isOpen());
        EXPECT_TRUE(a.command("AT+FCLASS=1\r").contains("OK"));
    }
    void stopPair()
    {
        if (!dir_)
            return;
        for (const char* m : {"A", "B"}) {
            QFile f(dir_->path() + "/" + m + ".pid");
            if (f.open(QIODevice::ReadOnly)) {
                const pid_t pid = pid_t(f.readAll().trimmed().toInt());
                if (pid > 0)
                    kill(pid, SIGTERM);
            }
        }
        if (!pair_.waitForFinished(5000))
            pair_.kill();
        dir_.reset();
    }
    QString device(const char* modem) const { return dir_->path() + "/tty" + modem; }
    // The answering modem B in fax class 1, with auto-answer set by s0 ("1" on, "0" off).
    std::unique_ptr<TModemLine> answering(const char* s0)
    {
        auto b = std::make_unique<TModemLine>(device("B"));
        EXPECT_TRUE(b->isOpen());
        EXPECT_TRUE(b->command("AT+FCLASS=1\r").contains("OK"));
        EXPECT_TRUE(b->command(QByteArray("ATS0=") + s0 + "\r").contains("OK"));
        return b;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QProcess pair_;
};

} // namespace

TEST_F(IaxModemTest, TheDefaultDialConnectsAndTheHangupGetsItsOks)
{
    startPair();
    const auto b = answering("1");
    openWindow();
    QElapsedTimer clock;
    clock.start();
    dial();
    std::cout << "[ iaxmodem ] connected after " << clock.elapsed() << " ms" << std::endl;
    expectGolden("iax_dial");
    EXPECT_EQ(status(), text(dialtext::Connected));
    QFile::remove(transcriptPath());
    hangup();
    expectGolden("iax_hangup");
    EXPECT_EQ(status(), text(dialtext::HungUp));
}

TEST_F(IaxModemTest, AnAnsweringSideThatHangsUpAtItsRingGivesBusy)
{
    startPair();
    const auto b = answering("0");
    std::atomic<bool> stop{false};
    std::thread harness([&] {
        if (b->readUntil("RING", 30000, &stop).contains("RING"))
            b->command("ATH\r");
    });
    openWindow();
    dial();
    stop = true;
    harness.join();
    expectGolden("busy");
    EXPECT_EQ(status(), text(dialtext::Busy));
}
