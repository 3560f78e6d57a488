#include "comm/sim/Simulator.h"

#include "comm/sim/Pty.h"
#include "model/protocol/Frame.h"
#include "platform/AppendFile.h"

#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kPollMs = 20;
// A 16550's receive queue.
constexpr qsizetype kQueueBytes = 16;
constexpr qint64 kScheduleSlackNs = qint64(kSimScheduleSlackMs) * 1000000;

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Pacing keeps every moment against the line's own clock: each byte has an
// absolute deadline (the moment its last bit arrives), so a late wake-up on a
// loaded machine delays only the bytes due by then, which then leave together,
// and never shifts the bytes after them. Nothing is ever written before its
// deadline.
void sleepUntil(qint64 ns)
{
    timespec ts{};
    ts.tv_sec = time_t(ns / 1000000000);
    ts.tv_nsec = long(ns % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

// A wake-up from a sleep usually comes some tens of microseconds late: the
// thread sleeps to just before a deadline and watches the clock for the rest.
// The watch is kept short, since a thread that spins long uses up its share of
// the processor and is the first to be set aside when the machine is busy.
constexpr qint64 kWatchNs = 200000;

void waitUntil(qint64 ns)
{
    if (ns - monotonicNs() > kWatchNs)
        sleepUntil(ns - kWatchNs);
    while (monotonicNs() < ns) {
    }
}

// Runs a count down: true when the fault applies to this request.
bool take(int& count)
{
    if (count == 0)
        return false;
    if (count > 0)
        --count;
    return true;
}

} // namespace

TSimulator::TSimulator(TSimOptions options) : options_(std::move(options)) {}

TSimulator::~TSimulator()
{
    stop();
}

bool TSimulator::start(QString* error)
{
    TPty pty;
    if (!pty.open(error))
        return false;
    master_ = pty.master;
    slave_ = pty.slave;
    ptyPath_ = pty.path;
    startNs_ = monotonicNs();
    stopping_ = false;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void TSimulator::stop()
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

void TSimulator::setFaults(const TSimFaults& faults)
{
    std::lock_guard<std::mutex> g(lock_);
    options_.faults = faults;
    frameCount_ = 0;
}

TSimFaults TSimulator::faults() const
{
    std::lock_guard<std::mutex> g(lock_);
    return options_.faults;
}

QList<TSimFrame> TSimulator::frames() const
{
    std::lock_guard<std::mutex> g(lock_);
    return frames_;
}

void TSimulator::clearFrames()
{
    std::lock_guard<std::mutex> g(lock_);
    frames_.clear();
}

int TSimulator::requestCount() const
{
    std::lock_guard<std::mutex> g(lock_);
    return requestCount_;
}

void TSimulator::serve()
{
    // The pacing's deadlines are kept to the microsecond, not to the default
    // 50 us of slack the kernel may add to a sleep.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    while (!stopping_) {
        pollfd p{master_, POLLIN, 0};
        const int ready = poll(&p, 1, kPollMs);
        if (ready < 0 || (ready > 0 && !(p.revents & POLLIN)))
            continue;
        // Read even when the poll found nothing: a read that finds the line
        // empty tells a watcher that every byte before it was handled.
        char chunk[1024];
        const ssize_t n = reader_.read(master_, chunk, sizeof chunk);
        if (n <= 0)
            continue;
        const qint64 now = monotonicNs();
        if (!input_.isEmpty() && now - lastByteNs_ > gapNs()) {
            // A pause inside a frame: the receiver gives the frame up.
            std::lock_guard<std::mutex> g(lock_);
            keep(true, input_, QStringLiteral("cut by a pause"));
            input_.clear();
        }
        if (input_.isEmpty())
            frameStartNs_ = std::max(now, lineFreeNs_);
        input_.append(chunk, n);
        // On the line's clock a byte cannot arrive sooner than a character
        // time after the one before it.
        lastByteNs_ = std::max(now, lastByteNs_ + n * byteNs());
        handleBuffer();
        // Time spent answering is not a pause of the sender's.
        lastByteNs_ = std::max(lastByteNs_, monotonicNs());
    }
}

// Takes every whole frame (or noise) from the front of the input.
void TSimulator::handleBuffer()
{
    for (;;) {
        bool programming = false;
        {
            std::lock_guard<std::mutex> g(lock_);
            programming = model_.programmingMode();
        }
        int consumed = 0;
        QByteArray record;
        const TFrameStatus status = parseFrame(input_, programming ? kOsFrame : kMessageFrame, &consumed, &record);
        const QByteArray taken = input_.left(consumed);
        if (status == TFrameStatus::NeedMore) {
            if (consumed > 0) {   // bytes outside frames: the memory-clear streams
                std::lock_guard<std::mutex> g(lock_);
                for (char c : taken)
                    model_.rawByte(uint8_t(c));
            }
            input_.remove(0, consumed);
            return;
        }
        if (status != TFrameStatus::Ok) {
            // The search for a frame goes on at the byte after the start of
            // the one that failed: a frame may begin inside it.
            const qsizetype restart = std::min<qsizetype>(input_.indexOf(char(kFrameStart)) + 1, consumed);
            std::lock_guard<std::mutex> g(lock_);
            keep(true, taken, status == TFrameStatus::BadCrc ? QStringLiteral("bad CRC")
                                : status == TFrameStatus::BadEnd ? QStringLiteral("bad end byte")
                                                                 : QStringLiteral("bad length"));
            input_.remove(0, restart);
            continue;
        }
        input_.remove(0, consumed);
        const int start = int(taken.indexOf(char(kFrameStart)));
        const QByteArray frame = taken.mid(start);
        if (programming)
            handleOsFrame(frame, record);
        else
            handleRequest(frame, record);
        frameStartNs_ = input_.isEmpty() ? -1 : std::max(monotonicNs(), lineFreeNs_);
    }
}

// The link's faults decide whether this frame is answered at all.
bool TSimulator::linkDropped()
{
    TSimFaults& f = options_.faults;
    ++frameCount_;
    if (f.dropAfter < 0 || frameCount_ <= f.dropAfter)
        return false;
    if (f.dropFor >= 0 && frameCount_ > f.dropAfter + f.dropFor) {
        f.dropAfter = -1;   // the link is back
        return false;
    }
    return true;
}

void TSimulator::handleRequest(const QByteArray& frame, const QByteArray& record)
{
    QByteArray out;
    const char* note = nullptr;
    {
        std::lock_guard<std::mutex> g(lock_);
        tInfoDuPC request;
        if (!readRequest(record, request)) {
            keep(true, frame, QStringLiteral("unknown code"));
            return;
        }
        ++requestCount_;
        TSimFaults& f = options_.faults;
        const bool dropped = linkDropped();
        if (dropped || take(f.silence)) {
            keep(true, frame, QStringLiteral("unanswered"));
            return;
        }
        keep(true, frame, QString());
        QByteArray image = replyImage(model_.answer(request));
        if (take(f.refuse)) {
            image = image.left(tInfoVersPC::kHeaderSize);
            image[1] = char(tInfoVersPC::kHeaderSize);
            image[2] = 0;
            note = "refused";
        }
        if (take(f.wrongCode)) {
            image[0] = char((uint8_t(image[0]) + 1) % kMessageCount);
            note = "wrong code";
        }
        out = frameRecord(image);
        if (take(f.stale)) {
            // A late answer to something else: the version, or for a version
            // request the controller's status.
            tInfoDuPC other;
            other.typeMessage = request.typeMessage == tMessagePC::msgGetVersion ? tMessagePC::msgGetTvkStatus
                                                                                : tMessagePC::msgGetVersion;
            out.prepend(frameRecord(replyImage(model_.answer(other))));
            note = "after a stale reply";
        }
        if (take(f.badCrc)) {
            out[out.size() - 3] = char(out[out.size() - 3] ^ 0x5A);
            note = "bad CRC";
        }
    }
    reply(out, note, frame.size());
}

void TSimulator::handleOsFrame(const QByteArray& frame, const QByteArray& record)
{
    QByteArray out;
    {
        std::lock_guard<std::mutex> g(lock_);
        keep(true, frame, QStringLiteral("os"));
        TSimFaults& f = options_.faults;
        if (linkDropped() || take(f.silence))
            return;
        out = frameRecord(model_.osFrame(record));
        if (take(f.badCrc))
            out[out.size() - 3] = char(out[out.size() - 3] ^ 0x5A);
    }
    reply(out, "os", frame.size());
}

qint64 TSimulator::byteNs() const
{
    return 10LL * 1000000000 / std::max(options_.baud, 1);
}

// Two character times, as a UART's receiver counts a pause; on a pseudo-
// terminal the sender's own scheduling adds pauses that a line does not
// have, which kScheduleSlackNs allows for.
qint64 TSimulator::gapNs() const
{
    return 2 * byteNs() + kScheduleSlackNs;
}

// With pacing, a request is whole only when its last byte would have crossed
// the line: the reply starts then, however late the thread got to it.
qint64 TSimulator::replyStart(qint64 requestBytes) const
{
    if (options_.paced && frameStartNs_ >= 0)
        return frameStartNs_ + requestBytes * byteNs();
    return monotonicNs();
}

void TSimulator::reply(const QByteArray& frame, const char* note, qint64 requestBytes)
{
    int delayMs = 0;
    {
        std::lock_guard<std::mutex> g(lock_);
        delayMs = options_.faults.delayMs;
    }
    qint64 start = replyStart(requestBytes);
    if (delayMs > 0)
        start = std::max(start, monotonicNs() + qint64(delayMs) * 1000000);
    {
        // Kept before it goes out, under the moment it starts on the line:
        // whoever reads it back may look at once.
        std::lock_guard<std::mutex> g(lock_);
        keep(false, frame, note ? QString::fromLatin1(note) : QString(), start);
    }
    if (!options_.paced) {
        sleepUntil(start);
        writeOut(frame.constData(), frame.size());
        return;
    }
    // The bytes reach the program as a UART's receive queue hands them on: in
    // groups of up to kQueueBytes, each group when its last byte has crossed
    // the line (a short reply whole, when its last byte would have arrived).
    // Whatever is due by the time the thread wakes goes out in one write.
    const qint64 byte = byteNs();
    qsizetype sent = 0;
    while (sent < frame.size()) {
        const qsizetype group = std::min<qsizetype>(frame.size(), sent + kQueueBytes);
        waitUntil(start + group * byte);
        const qsizetype due = std::clamp<qsizetype>((monotonicNs() - start) / byte, group, frame.size());
        if (!writeOut(frame.constData() + sent, due - sent))
            break;
        sent = due;
    }
    lineFreeNs_ = start + frame.size() * byte;
}

// Writes the bytes whole, waiting while the pty's queue is full; false when
// the pty refuses them.
bool TSimulator::writeOut(const char* bytes, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(master_, bytes + done, size_t(size - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EAGAIN)
            sleepUntil(monotonicNs() + 100000);
        else
            return false;
    }
    return true;
}

// Keeps the frame and appends it to the log file; the lock is held.
void TSimulator::keep(bool fromProgram, const QByteArray& bytes, const QString& note, qint64 atNs)
{
    frames_.append({(atNs < 0 ? monotonicNs() - startNs_ : atNs - startNs_) / 1000, fromProgram, bytes, note});
    if (options_.logPath.isEmpty() || logFailed_)
        return;
    const TSimFrame& f = frames_.last();
    QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
    line += QByteArray(" +") + QByteArray::number(double(f.microseconds) / 1e6, 'f', 6);
    line += f.fromProgram ? " in  " : " out ";
    line += frameHex(f.bytes);
    if (!f.note.isEmpty())
        line += "  (" + f.note.toLatin1() + ')';
    line += '\n';
    // A log that cannot be written says so at its first failed write (a
    // device that is full accepts the open and refuses the bytes).
    QString why;
    if (!appendToFile(options_.logPath, line, &why)) {
        logFailed_ = true;
        if (options_.logFailed)
            options_.logFailed(why);
    }
}
