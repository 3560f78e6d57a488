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
        close();
        return false;
    }
    discardInput();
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

uint8_t TLinkWorker::exchange(const tInfoDuPC& request, tInfoVersPC& reply, int timeoutMs, int tries, int* triesMade)
{
    *triesMade = 0;
    if (!isOpen())
        return kCommNotOpen;
    if (request.longueur < tInfoDuPC::kHeaderSize || request.longueur > tInfoDuPC::kSize)
        return kCommBadRequest;
    const QByteArray image = requestImage(request);
    if (image.isEmpty())
        return kCommBadRequest;
    const QByteArray frame = frameRecord(image.left(request.longueur));
    uint8_t result = kCommNoReply;
    for (int t = 0; t < tries; ++t) {
        ++*triesMade;
        discardInput();
        commLog(TLogDirection::ToController, frame);
        if (!writeAll(frame)) {
            result = kCommWriteFailed;
            continue;
        }
        result = awaitReply(request, reply, timeoutMs);
        if (result == kCommOk)
            break;
    }
    return result;
}

uint8_t TLinkWorker::awaitReply(const tInfoDuPC& request, tInfoVersPC& reply, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        int consumed = 0;
        QByteArray record;
        const TFrameStatus status = parseFrame(input_, kReplyFrame, &consumed, &record);
        if (status == TFrameStatus::Ok) {
            commLog(TLogDirection::FromController, input_.left(consumed));
            input_.remove(0, consumed);
            tInfoVersPC received;
            if (!readReply(record, received) || received.typeMessage != request.typeMessage
                || received.longueur != record.size() || record.size() < replyLength(request))
                return kCommWrongReply;
            reply = received;
            return kCommOk;
        }
        if (status != TFrameStatus::NeedMore) {
            commLog(TLogDirection::FromController, input_.left(std::max(consumed, 1)), failureNote(status));
            input_.remove(0, consumed);
            drainUntilQuiet(timeoutMs, clock);
            return kCommBadFrame;
        }
        input_.remove(0, consumed);   // noise before a frame's start
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0)
            return kCommNoReply;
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
