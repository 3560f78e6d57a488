#include "comm/LinkWorker.h"

#include "comm/CommLink.h"
#include "comm/CommLog.h"
#include "model/protocol/Frame.h"

#include <QSerialPort>
#include <algorithm>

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
    const bool ok = port_->open(QIODevice::ReadWrite) && port_->setBaudRate(s.baud)
        && port_->setDataBits(QSerialPort::DataBits(s.dataBits)) && port_->setParity(parityOf(s.parity))
        && port_->setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
        && port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        openDenied_ = port_->error() == QSerialPort::PermissionError;
        openError_ = port_->errorString();
        close();
        return false;
    }
    openError_.clear();
    openDenied_ = false;
    discardInput();
    pending_.clear();
    clock_.start();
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
    pending_.clear();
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

void TLinkWorker::drainUntilQuiet(int deadlineMs, const QElapsedTimer& clock)
{
    while (clock.elapsed() < deadlineMs) {
        const qsizetype before = input_.size();
        pull(kQuietMs);
        if (input_.size() == before)
            break;
    }
    if (!input_.isEmpty())
        commLog(TLogDirection::FromController, input_, "dropped");
    input_.clear();
}

// Replies come in the order of their requests. A try that times out stays
// pending: its reply may still come, and is then known for what it is. A
// late reply to an earlier try of the request being sent answers it (the
// controller did what was asked); a late reply to an earlier request, or a
// reply of a code nobody asked for, is dropped and the wait goes on.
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
    ++exchange_;
    // A reply is awaited for up to its time-out and taken for what it is up
    // to one more time-out (at least a second) later.
    const qint64 lateMs = timeoutMs + std::max(timeoutMs, kLateMinimumMs);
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
        pending_.push_back({request, image, clock_.elapsed() + lateMs, exchange_});
        while (pending_.size() > kMaxPending)
            pending_.pop_front();
        result = awaitReply(request, image, reply, timeoutMs);
        if (result == kCommOk)
            break;
    }
    return result;
}

// Takes what came before a request goes out: waits up to patienceMs for a
// late reply (taking each whole frame as it comes), then until the line has
// been quiet for kQuietMs when a frame is under way, and drops what is left.
// True when a frame answers this exchange.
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
        const bool patient = elapsed < patienceMs;
        if ((!patient && before == 0) || elapsed >= patienceMs + kSettleMs)
            break;
        pull(patient ? int(std::min<qint64>(kQuietMs, patienceMs - elapsed)) : kQuietMs);
        if (!patient && input_.size() == before)
            break;   // the line is quiet
    }
    discardInput();
    return answered;
}

// Takes the whole frames at the front of the input, each as the reply to the
// oldest pending request it can answer (the requests before that one got no
// reply). Stops at the first frame that answers this exchange, at a damaged
// frame and when no whole frame is left; *stale is set when a frame answered
// nothing pending.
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
        if (status != TFrameStatus::Ok) {
            commLog(TLogDirection::FromController, input_.left(std::max(consumed, 1)), failureNote(status));
            input_.remove(0, consumed);
            if (!pending_.empty())
                pending_.pop_front();   // the damaged frame was the oldest request's reply
            return TTaken::Damaged;
        }
        const QByteArray bytes = input_.left(consumed);
        input_.remove(0, consumed);
        const qint64 now = clock_.elapsed();
        std::erase_if(pending_, [&](const TPending& p) { return p.deadlineMs < now && p.exchange != exchange_; });
        tInfoVersPC received;
        if (!readReply(record, received)) {
            commLog(TLogDirection::FromController, bytes, "not asked for: dropped");
            *stale = true;
            continue;
        }
        const auto answered = std::find_if(pending_.begin(), pending_.end(),
                                           [&](const TPending& p) { return replyAnswers(p.request, received); });
        // The reply answers this exchange when the oldest request it can
        // answer is this one, or the same request sent earlier (its answer
        // is as good); a reply to another request is a late one.
        const bool found = answered != pending_.end();
        const bool ours = found ? answered->exchange == exchange_ || answered->image == image
                                : replyAnswers(request, received);
        if (found)
            pending_.erase(pending_.begin(), answered + 1);
        if (!ours) {
            commLog(TLogDirection::FromController, bytes,
                    found ? "late reply to an earlier request: dropped" : "not asked for: dropped");
            *stale = *stale || !replyAnswers(request, received);
            continue;
        }
        commLog(TLogDirection::FromController, bytes);
        if (received.longueur != record.size() || record.size() < replyLength(request))
            return TTaken::Refused;
        reply = received;
        return TTaken::Answered;
    }
}

uint8_t TLinkWorker::awaitReply(const tInfoDuPC& request, const QByteArray& image, tInfoVersPC& reply, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    bool stale = false;
    for (;;) {
        switch (takeFrames(request, image, reply, &stale)) {
        case TTaken::Answered: return kCommOk;
        case TTaken::Refused: return kCommWrongReply;
        case TTaken::Damaged: drainUntilQuiet(timeoutMs, clock); return kCommBadFrame;
        case TTaken::Nothing: break;
        }
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0)
            return stale ? kCommWrongReply : kCommNoReply;
        pull(left);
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
