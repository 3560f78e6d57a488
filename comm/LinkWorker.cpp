#include "comm/LinkWorker.h"

#include "comm/CommLink.h"
#include "comm/CommLog.h"
#include "model/protocol/Frame.h"

#include <QSerialPort>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

namespace {

// Replies are at most a whole reply record long.
constexpr TFrameShape kReplyFrame{1, tInfoVersPC::kHeaderSize, tInfoVersPC::kSize};
// After a damaged frame the rest of it is let through and dropped: the line
// counts as quiet after this long without a byte.
constexpr int kQuietMs = 20;
constexpr int kWriteWaitMs = 2000;
// The raw reads wait a little when nothing is there, so that callers that
// count rounds of calls (the operating-system update) get a patience in time.
constexpr int kRawWaitMs = 20;
constexpr int kCountWaitMs = 10;
// A reply is known for what it is up to a time-out, and at least this long,
// after its own time-out; at most this many requests are remembered.
constexpr int kLateMinimumMs = 1000;
constexpr size_t kMaxPending = 16;
// The longest wait for the line to fall quiet before a request goes out,
// after the wait for a late reply.
constexpr int kSettleMs = 500;

QSerialPort::Parity parityOf(char p)
{
    switch (p) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'S': return QSerialPort::SpaceParity;
    case 'M': return QSerialPort::MarkParity;
    default: return QSerialPort::NoParity;
    }
}

// Milliseconds on the steady clock, the same for every opening.
qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::atomic<quint64> gExchanges{0};

const char* failureNote(TFrameStatus s)
{
    switch (s) {
    case TFrameStatus::BadLength: return "bad length";
    case TFrameStatus::BadCrc: return "bad CRC";
    case TFrameStatus::BadEnd: return "bad end byte";
    default: return nullptr;
    }
}

} // namespace

TLinkWorker::TLinkWorker() = default;

TLinkWorker::~TLinkWorker()
{
    close();
}

bool TLinkWorker::open(const TPortSettings& s)
{
    close();
    port_ = new QSerialPort;
    port_->setPortName(s.device);
    const bool opened = port_->open(QIODevice::ReadWrite);
    const bool ok = opened && port_->setBaudRate(s.baud) && port_->setDataBits(QSerialPort::DataBits(s.dataBits))
        && port_->setParity(parityOf(s.parity))
        && port_->setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
        && port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        close();
        openCause_ = opened ? TPortCause::Settings : portOpenCause(s.device);
        return false;
    }
    discardInput();
    device_ = s.device;
    awaited_ = takeAwaited(device_);
    // The tries of an earlier opening whose patience ran out meanwhile were lost.
    const qint64 now = nowMs();
    std::erase_if(pending_, [&](const TPending& p) { return now >= awaitedUntil(p); });
    return true;
}

void TLinkWorker::close()
{
    if (!port_)
        return;
    port_->close();
    delete port_;
    port_ = nullptr;
    input_.clear();
    lastCount_ = 0;
    keepAwaited(device_, std::exchange(awaited_, TAwaited{}));
    device_.clear();
}

std::map<QString, TLinkWorker::TAwaited>& TLinkWorker::kept()
{
    static auto* kept = new std::map<QString, TAwaited>;   // never freed: used until the program ends
    return *kept;
}

namespace {

std::mutex gKeptLock;

} // namespace

TLinkWorker::TAwaited TLinkWorker::takeAwaited(const QString& device)
{
    std::lock_guard<std::mutex> g(gKeptLock);
    const auto it = kept().find(device);
    if (it == kept().end())
        return {};
    TAwaited awaited = std::move(it->second);
    kept().erase(it);
    return awaited;
}

void TLinkWorker::keepAwaited(const QString& device, TAwaited awaited)
{
    if (device.isEmpty() || awaited.pending.empty())
        return;
    std::lock_guard<std::mutex> g(gKeptLock);
    kept()[device] = std::move(awaited);
}

bool TLinkWorker::isOpen() const
{
    return port_ && port_->isOpen();
}

// Moves what the port holds into input_, waiting up to waitMs for something
// when nothing is there.
void TLinkWorker::pull(int waitMs)
{
    if (port_->bytesAvailable() == 0)
        port_->waitForReadyRead(waitMs);
    input_ += port_->readAll();
}

void TLinkWorker::discardInput()
{
    pull(0);
    port_->clear(QSerialPort::Input);
    if (!input_.isEmpty())
        commLog(TLogDirection::FromController, input_, "discarded");
    input_.clear();
    lastCount_ = 0;
}

bool TLinkWorker::writeAll(const QByteArray& bytes)
{
    if (port_->write(bytes) != bytes.size())
        return false;
    while (port_->bytesToWrite() > 0)
        if (!port_->waitForBytesWritten(kWriteWaitMs))
            return false;
    return true;
}

void TLinkWorker::drainUntilQuiet(qint64 untilMs)
{
    while (nowMs() < untilMs) {
        const qsizetype before = input_.size();
        pull(kQuietMs);
        if (input_.size() == before)
            break;
    }
    if (!input_.isEmpty())
        commLog(TLogDirection::FromController, input_, "dropped");
    input_.clear();
}

// How long after a try its reply is still looked for: one time-out, or the
// longest a reply has taken on this link when that is more, and then one more
// time-out (at least a second).
qint64 TLinkWorker::patienceMs(int timeoutMs) const
{
    return std::max<qint64>(timeoutMs, slowestMs_) + std::max(timeoutMs, kLateMinimumMs);
}

// The controller answers the tries it receives in order, one after another:
// a try's reply is looked for until its patience has run out, counted from
// its sending or from the last reply that came, whichever is later.
qint64 TLinkWorker::awaitedUntil(const TPending& p) const
{
    return std::max(p.sentMs, lastReplyMs_) + patienceMs(p.timeoutMs);
}

// A try of an earlier request of the same code: its reply could not be told
// from a reply to this one (the same echoed number and block sum), or it
// could, but a controller still answering it would answer this request only
// after it, and a try sent meanwhile would only lengthen its queue. A try of
// the very same request does not count, its answer is as good.
bool TLinkWorker::earlierAlike(const TPending& p, const tInfoDuPC& request, const QByteArray& image) const
{
    return p.exchange != exchange_ && p.image != image && p.request.typeMessage == request.typeMessage;
}

bool TLinkWorker::alikeAwaited(const tInfoDuPC& request, const QByteArray& image) const
{
    const qint64 now = nowMs();
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const TPending& p) { return earlierAlike(p, request, image) && now < awaitedUntil(p); });
}

// Replies come in the order of the tries that reached the controller; a try
// lost on the line is never answered. So a reply is known by what it
// carries: it answers the oldest pending try whose reply it fits (its code,
// the number it echoes, the sum of the block written), and the tries before
// that one were lost. A reply to a try of an earlier request is dropped. A
// request is not sent while a try of an earlier request of its code is still
// awaited (until it is answered or its patience has run out): where nothing
// in the reply tells them apart, the one kind of late reply that could
// otherwise pass for the answer, and where something does, so that a slow
// controller's queue does not grow with every block.
uint8_t TLinkWorker::exchange(const tInfoDuPC& request, tInfoVersPC& reply, int timeoutMs, int tries, int* triesMade)
{
    *triesMade = 0;
    if (!isOpen())
        return kCommNotOpen;
    if (request.longueur < tInfoDuPC::kHeaderSize || request.longueur > tInfoDuPC::kSize)
        return kCommBadRequest;
    const QByteArray full = requestImage(request);
    if (full.isEmpty())
        return kCommBadRequest;
    const QByteArray image = full.left(request.longueur);
    const QByteArray frame = frameRecord(image);
    exchange_ = ++gExchanges;
    triesSent_ = 0;
    uint8_t result = kCommNoReply;
    for (int t = 0; t < tries; ++t) {
        // Before the (re)send: what came meanwhile is taken first; after a
        // time-out a late reply is waited for up to half a time-out more, and
        // answers the request without a resend (a resend would only queue
        // one more request behind a slow controller).
        const bool timedOut = t > 0 && (result == kCommNoReply || result == kCommWrongReply);
        if (settle(request, image, reply, timedOut ? timeoutMs / 2 : 0))
            return kCommOk;
        ++*triesMade;
        commLog(TLogDirection::ToController, frame);
        if (!writeAll(frame)) {
            result = kCommWriteFailed;
            continue;
        }
        pending_.push_back({request, image, nowMs(), timeoutMs, exchange_, ++triesSent_});
        while (pending_.size() > kMaxPending)
            pending_.pop_front();
        result = awaitReply(request, image, reply, timeoutMs);
        if (result == kCommOk)
            break;
    }
    return result;
}

// Takes what came before a try goes out: waits up to patienceMs for a late
// reply (taking each whole frame as it comes), and for as long as a try of an
// earlier request that a reply could not be told from is still awaited; then
// until the line has been quiet for kQuietMs when a frame is under way, and
// drops what is left. The earlier tries waited out count as lost. True when a
// frame answers this exchange.
bool TLinkWorker::settle(const tInfoDuPC& request, const QByteArray& image, tInfoVersPC& reply, int patienceMs)
{
    QElapsedTimer clock;
    clock.start();
    pull(0);
    bool stale = false;
    bool answered = false;
    for (;;) {
        const TTaken taken = takeFrames(request, image, reply, &stale);
        if (taken == TTaken::Answered) {
            answered = true;
            break;
        }
        if (taken == TTaken::Damaged) {
            commLog(TLogDirection::FromController, input_, "dropped");
            input_.clear();
        }
        const qsizetype before = input_.size();
        const qint64 elapsed = clock.elapsed();
        const bool waitingOut = alikeAwaited(request, image);
        const bool patient = elapsed < patienceMs || waitingOut;
        if ((!patient && before == 0) || (!waitingOut && elapsed >= patienceMs + kSettleMs))
            break;
        pull(patient && !waitingOut ? int(std::min<qint64>(kQuietMs, patienceMs - elapsed)) : kQuietMs);
        if (!patient && input_.size() == before)
            break;   // the line is quiet
    }
    std::erase_if(pending_, [&](const TPending& p) { return earlierAlike(p, request, image); });
    discardInput();
    return answered;
}

// Takes the whole frames at the front of the input, each as the reply to the
// oldest pending try it fits (or, carrying wrong data, the oldest it
// answers). Stops at the first frame that answers this exchange, at a damaged
// frame and when no whole frame is left; *stale is set when a frame answered
// no try of this exchange.
TLinkWorker::TTaken TLinkWorker::takeFrames(const tInfoDuPC& request, const QByteArray& image, tInfoVersPC& reply,
                                            bool* stale)
{
    for (;;) {
        int consumed = 0;
        QByteArray record;
        const TFrameStatus status = parseFrame(input_, kReplyFrame, &consumed, &record);
        if (status == TFrameStatus::NeedMore) {
            input_.remove(0, consumed);   // noise before a frame's start
            return TTaken::Nothing;
        }
        const qint64 now = nowMs();
        const qint64 previousReplyMs = lastReplyMs_;
        lastReplyMs_ = now;
        if (status != TFrameStatus::Ok) {
            commLog(TLogDirection::FromController, input_.left(std::max(consumed, 1)), failureNote(status));
            input_.remove(0, consumed);
            if (!pending_.empty())
                pending_.pop_front();   // the damaged frame was the oldest try's reply
            return TTaken::Damaged;
        }
        const QByteArray bytes = input_.left(consumed);
        input_.remove(0, consumed);
        tInfoVersPC received;
        if (!readReply(record, received)) {
            commLog(TLogDirection::FromController, bytes, "not asked for: dropped");
            *stale = true;
            continue;
        }
        auto answered = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const TPending& p) { return replyFits(p.request, received); });
        if (answered == pending_.end())
            answered = std::find_if(pending_.begin(), pending_.end(),
                                    [&](const TPending& p) { return replyAnswers(p.request, received); });
        const bool found = answered != pending_.end();
        // The reply answers this exchange when the try it answers is one of
        // this exchange's, or of the same request sent earlier (its answer is
        // as good); with no try left to pair it with, when it answers this
        // request and a try of it went out.
        const bool ours = found ? answered->exchange == exchange_ || answered->image == image
                                : triesSent_ > 0 && replyAnswers(request, received);
        QByteArray note;
        if (found) {
            slowestMs_ = std::max(slowestMs_, now - std::max(answered->sentMs, previousReplyMs));
            if (answered->exchange == exchange_ && triesSent_ > 1)
                note = triesNote(*answered, received);
            pending_.erase(pending_.begin(), answered + 1);
        }
        if (!ours) {
            commLog(TLogDirection::FromController, bytes,
                    found ? "late reply to an earlier request: dropped" : "not asked for: dropped");
            *stale = true;
            continue;
        }
        commLog(TLogDirection::FromController, bytes, note.isEmpty() ? nullptr : note.constData());
        if (received.longueur != record.size() || record.size() < replyLength(request))
            return TTaken::Refused;
        reply = received;
        return TTaken::Answered;
    }
}

// Which try of the exchange in progress a reply answers, as far as the link
// can know it: the tries of one request are alike, so a reply that several
// tries still awaited could have drawn answers one of them, and which one the
// line alone knows (a try lost in a link drop is never answered).
QByteArray TLinkWorker::triesNote(const TPending& first, const tInfoVersPC& received) const
{
    int last = first.attempt;
    for (const TPending& p : pending_)
        if (p.exchange == exchange_ && p.attempt > last && replyAnswers(p.request, received))
            last = p.attempt;
    if (last == first.attempt)
        return "answers try " + QByteArray::number(first.attempt);
    return "answers one of tries " + QByteArray::number(first.attempt) + " to " + QByteArray::number(last);
}

// Waits for the reply to the try just sent. The controller answers in order:
// while replies to earlier tries keep coming, this try's time-out counts from
// the last of them (up to the try's whole patience).
uint8_t TLinkWorker::awaitReply(const tInfoDuPC& request, const QByteArray& image, tInfoVersPC& reply, int timeoutMs)
{
    const qint64 sentMs = nowMs();
    auto deadline = [&] {
        return std::min(std::max(sentMs, lastReplyMs_) + timeoutMs, sentMs + patienceMs(timeoutMs));
    };
    bool stale = false;
    for (;;) {
        switch (takeFrames(request, image, reply, &stale)) {
        case TTaken::Answered: return kCommOk;
        case TTaken::Refused: return kCommWrongReply;
        case TTaken::Damaged: drainUntilQuiet(deadline()); return kCommBadFrame;
        case TTaken::Nothing: break;
        }
        const qint64 left = deadline() - nowMs();
        if (left <= 0)
            return stale ? kCommWrongReply : kCommNoReply;
        pull(int(left));
    }
}

bool TLinkWorker::sendChar(char c)
{
    if (!isOpen())
        return false;
    const QByteArray byte(1, c);
    commLog(TLogDirection::ToController, byte);
    return writeAll(byte);
}

uint8_t TLinkWorker::receiveChar(char* buffer, uint16_t count)
{
    if (!isOpen() || !buffer || count == 0)
        return 0;
    pull(input_.isEmpty() ? kRawWaitMs : 0);
    const int n = int(std::min<qsizetype>({input_.size(), qsizetype(count), 255}));
    if (n == 0)
        return 0;
    std::copy(input_.begin(), input_.begin() + n, buffer);
    commLog(TLogDirection::FromController, input_.left(n));
    input_.remove(0, n);
    lastCount_ = std::max<qsizetype>(0, lastCount_ - n);
    return uint8_t(n);
}

uint16_t TLinkWorker::carIn()
{
    if (!isOpen())
        return 0;
    pull(input_.size() == lastCount_ ? kCountWaitMs : 0);
    lastCount_ = input_.size();
    return uint16_t(std::min<qsizetype>(input_.size(), 0xFFFF));
}

uint16_t TLinkWorker::carOut()
{
    return isOpen() ? uint16_t(std::min<qint64>(port_->bytesToWrite(), 0xFFFF)) : 0;
}

void TLinkWorker::setRts(bool on)
{
    if (isOpen())
        port_->setRequestToSend(on);
}
