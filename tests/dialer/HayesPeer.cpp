/*
 * Plays the modem on a thread of its own: serve polls the pseudo-terminal, hands each byte to
 * take, and a finished line goes on to command. Answers are not written at once but queued with a
 * due time, and flushDue sends them on a later or the same round. The mutex guards the received
 * bytes, the queue and the line state, which the test's thread also reaches through received,
 * online and say.
 */
#include "tests/dialer/HayesPeer.h"

#include <QElapsedTimer>
#include <poll.h>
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
    if (!pty_.open(error))
        return false;
    stopping_ = false;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void THayesPeer::stop()
{
    // The serving thread notices the flag after its current round, and must be joined before the
    // pty closes because it still uses the master. A repeated call finds nothing to join.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    pty_.close();
}

QByteArray THayesPeer::received() const
{
    std::lock_guard<std::mutex> g(lock_);
    return received_;
}

bool THayesPeer::online() const
{
    std::lock_guard<std::mutex> g(lock_);
    return online_;
}

void THayesPeer::say(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> g(lock_);
    pending_ << TPending{nowMs(), bytes};
}

void THayesPeer::serve()
{
    while (!stopping_) {
        pollfd p{pty_.master, POLLIN, 0};
        poll(&p, 1, 5);
        char buffer[512];
        const ssize_t n = reader_.read(pty_.master, buffer, sizeof buffer);
        std::lock_guard<std::mutex> g(lock_);
        const qint64 now = nowMs();
        // With nothing read, n is zero or negative and the loop is skipped, but the guard time and
        // the queue are still checked.
        for (ssize_t i = 0; i < n; ++i)
            take(buffer[i], now);
        // With guardMs 200 and the third plus taken at 1000, the OK is queued from 1200 on.
        // Another byte before that cancels the escape: a fourth plus makes the count 4, anything
        // else makes it 0.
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
        if (pluses_ == 3 && !script_.afterEscape.isEmpty())
            send(now, script_.afterEscape);
        return;
    }
    // The echo is queued before the line is run, carriage return included, so it precedes the
    // result.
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
    // Scripted replies match the exact line, case included, and come first, so one given for a
    // dial or hang-up command leaves online_ unchanged.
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
    // Only the head's time is tested, so bytes leave in queue order: an entry due now waits behind
    // a CONNECT due in 100 ms.
    while (!pending_.isEmpty() && pending_.first().atMs <= now) {
        const QByteArray bytes = pending_.takeFirst().bytes;
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(pty_.master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
    }
}
