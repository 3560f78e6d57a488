#include "tests/dialer/HayesPeer.h"

#include <QElapsedTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

qint64 nowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}

} // namespace

THayesPeer::THayesPeer(THayesScript script) : script_(std::move(script)) {}

THayesPeer::~THayesPeer()
{
    stop();
}

bool THayesPeer::start(QString* error)
{
    auto fail = [&](const char* what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(errno)));
        stop();
        return false;
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        return fail("posix_openpt");
    if (grantpt(master_) != 0 || unlockpt(master_) != 0)
        return fail("grantpt");
    char name[128] = {};
    if (ptsname_r(master_, name, sizeof name) != 0)
        return fail("ptsname");
    ptyPath_ = QString::fromLocal8Bit(name);
    // The slave stays open here so that the line never hangs up between the
    // dialer's openings.
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0)
        return fail("open pty");
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    stopping_ = false;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void THayesPeer::stop()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
}

QByteArray THayesPeer::received() const
{
    std::lock_guard<std::mutex> g(lock_);
    return received_;
}

void THayesPeer::say(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> g(lock_);
    pending_ << TPending{nowMs(), bytes};
}

void THayesPeer::serve()
{
    while (!stopping_) {
        pollfd p{master_, POLLIN, 0};
        poll(&p, 1, 5);
        char buffer[512];
        const ssize_t n = (p.revents & POLLIN) ? ::read(master_, buffer, sizeof buffer) : 0;
        std::lock_guard<std::mutex> g(lock_);
        const qint64 now = nowMs();
        for (ssize_t i = 0; i < n; ++i)
            take(buffer[i], now);
        if (online_ && pluses_ == 3 && now - lastByteMs_ >= script_.guardMs) {
            online_ = false;
            pluses_ = 0;
            reply("OK", now);
        }
        flushDue(now);
    }
}

void THayesPeer::take(char c, qint64 now)
{
    received_ += c;
    lastByteMs_ = now;
    if (online_) {
        pluses_ = c == '+' ? pluses_ + 1 : 0;
        return;
    }
    if (script_.echo && !script_.silent)
        send(now, QByteArray(1, c));
    if (c != '\r') {
        line_ += c;
        return;
    }
    const QByteArray line = std::exchange(line_, QByteArray());
    command(line, now);
}

void THayesPeer::command(const QByteArray& line, qint64 now)
{
    if (script_.silent || !line.toUpper().startsWith("AT"))
        return;
    const QByteArray upper = line.toUpper();
    if (script_.replies.contains(line)) {
        reply(script_.replies.value(line), now);
    } else if (upper.startsWith("ATD")) {
        reply(script_.dialResult, now, script_.dialDelayMs);
        online_ = script_.dialResult.startsWith("CONNECT");
    } else {
        if (upper.startsWith("ATH"))
            online_ = false;
        reply("OK", now);
    }
}

// A result: CR LF, the text, CR LF (split in two when the script says so).
void THayesPeer::reply(const QByteArray& text, qint64 now, int delayMs)
{
    const qint64 at = now + delayMs;
    if (script_.splitReplies) {
        send(at, "\r\n");
        send(at + 20, text + "\r\n");
    } else {
        send(at, "\r\n" + text + "\r\n");
    }
    if (!script_.extraReply.isEmpty())
        send(at + 20, script_.extraReply);
}

void THayesPeer::send(qint64 atMs, const QByteArray& bytes)
{
    pending_ << TPending{atMs, bytes};
}

void THayesPeer::flushDue(qint64 now)
{
    while (!pending_.isEmpty() && pending_.first().atMs <= now) {
        const QByteArray bytes = pending_.takeFirst().bytes;
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
    }
}
