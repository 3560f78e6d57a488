// The serial port's reads and writes, pending operations, queue and purges.
#include "dialer/ComOperation.h"
#include "dialer/Comms.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <algorithm>
#include <memory>
#include <sys/ioctl.h>

namespace {

// The time left of a limit in milliseconds (-1: no limit), at least 0.
int remainingMs(qint64 limit, const QElapsedTimer& clock)
{
    return limit <= 0 ? -1 : int(std::max<qint64>(0, limit - clock.elapsed()));
}

const QString kNotOpen = QStringLiteral("the port is not open");
const QString kAborted = QStringLiteral("the operation was aborted by a purge");

} // namespace

TOperation* TComPort::NewOperation(int kind, int count)
{
    auto* op = new TOperation;
    op->kind = TOperation::Kind(kind);
    op->count = count;
    op->purgeMark = kind == TOperation::Read ? inputPurges_ : outputPurges_;
    return op;
}

void TComPort::FreeOperation(TOperation* op)
{
    delete op;
}

void TComPort::DropPending()
{
    while (!PendingStack.IsEmpty())
        FreeOperation(static_cast<TOperation*>(PendingStack.Pop()));
}

int TComPort::WriteText(const QByteArray& s, bool wait)
{
    const QByteArray bytes = s.left(kMaxText);
    TOperation* op = NewOperation(TOperation::Write, int(bytes.size()));
    PendingStack.Push(op);
    if (!HandleValid())
        Raise<EComIO>(comtext::Write, kNotOpen);
    if (Handle->write(bytes) != bytes.size())
        Raise<EComIO>(comtext::Write, SystemErrorText());
    queued_ += bytes.size();
    op->writeEnd = queued_;
    if (Sent() >= op->writeEnd) {   // nothing left to send
        if (wait)
            FreeOperation(static_cast<TOperation*>(PendingStack.Pop()));
        return int(bytes.size());
    }
    return wait ? WaitLastOperation() : -1;
}

int TComPort::ReadText(QByteArray& s, int count, bool wait)
{
    count = std::clamp(count, 0, kMaxText);
    TOperation* op = NewOperation(TOperation::Read, count);
    op->target = &s;
    PendingStack.Push(op);
    if (!HandleValid())
        Raise<EComIO>(comtext::Read, kNotOpen);
    Pull();
    if (ImmediateReads() || Handle->bytesAvailable() >= count) {
        const int n = TakeInput(*op);
        if (wait)
            FreeOperation(static_cast<TOperation*>(PendingStack.Pop()));
        return n;
    }
    return wait ? WaitLastOperation() : -1;
}

int TComPort::WaitLastOperation()
{
    if (PendingStack.IsEmpty())
        return -2;
    std::unique_ptr<TOperation> op(static_cast<TOperation*>(PendingStack.Pop()));
    if (!HandleValid())
        Raise<EComIO>(comtext::Wait, kNotOpen);
    const int purges = op->kind == TOperation::Read ? inputPurges_ : outputPurges_;
    if (op->purgeMark != purges)
        Raise<EComIO>(comtext::Wait, kAborted);
    return op->kind == TOperation::Write ? WaitWrite(*op) : WaitRead(*op);
}

// A write may take the time-out's multiplier per byte plus its constant; at
// the limit it ends with the bytes sent so far.
int TComPort::WaitWrite(TOperation& op)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = qint64(Timeouts.WrTotalTOMultiplier) * op.count + Timeouts.WrTotalTOConstant;
    while (Sent() < op.writeEnd) {
        if (!Handle->waitForBytesWritten(remainingMs(limit, clock))) {
            if (Handle->error() != QSerialPort::TimeoutError)
                Raise<EComIO>(comtext::Wait, SystemErrorText());
            Handle->clearError();
            break;
        }
    }
    return int(std::clamp<qint64>(Sent() - (op.writeEnd - op.count), 0, op.count));
}

qint64 TComPort::Sent() const
{
    return queued_ - Handle->bytesToWrite();
}

// A read waits for its count, within the total time-out (multiplier per byte
// plus constant, none when both are 0) and, once bytes came, the interval
// time-out between two of them; then it takes what came.
int TComPort::WaitRead(TOperation& op)
{
    if (op.completed)
        return op.done;
    QElapsedTimer clock;
    clock.start();
    const TComTimeouts& t = Timeouts;
    const qint64 limit = qint64(t.RdTotalTOMultiplier) * op.count + t.RdTotalTOConstant;
    while (!ImmediateReads()) {
        Pull();
        const qint64 available = Handle->bytesAvailable();
        if (available >= op.count)
            break;
        int wait = remainingMs(limit, clock);
        if (wait == 0)
            break;
        if (t.RdIntervalTO > 0 && available > 0)
            wait = wait < 0 ? t.RdIntervalTO : std::min(wait, t.RdIntervalTO);
        if (!Handle->waitForReadyRead(wait)) {
            if (Handle->error() != QSerialPort::TimeoutError)
                Raise<EComIO>(comtext::Wait, SystemErrorText());
            Handle->clearError();
            break;
        }
    }
    return TakeInput(op);
}

int TComPort::TakeInput(TOperation& op)
{
    Pull();
    const qint64 n = std::min<qint64>(op.count, Handle->bytesAvailable());
    const QByteArray bytes = Handle->read(n);
    if (bytes.size() != n)
        Raise<EComIO>(comtext::Read, SystemErrorText());
    if (op.target)
        *op.target = bytes;
    op.completed = true;
    op.done = int(n);
    return op.done;
}

bool TComPort::ImmediateReads() const
{
    return Timeouts.RdIntervalTO == -1 && Timeouts.RdTotalTOMultiplier == 0 && Timeouts.RdTotalTOConstant == 0;
}

// Moves what the system holds for the port into the input queue, up to its
// size, without waiting.
void TComPort::Pull()
{
    int waiting = 0;
    if (Handle->bytesAvailable() < qint64(ReadBufSize) && ioctl(int(Handle->handle()), FIONREAD, &waiting) == 0
        && waiting > 0)
        Handle->waitForReadyRead(0);
}

uint32_t TComPort::InQueue()
{
    if (!HandleValid())
        Raise<EComStatus>(comtext::Status, kNotOpen);
    // A device that has gone stays failed; any other error is a line error,
    // which the status read clears.
    if (Handle->error() == QSerialPort::ResourceError)
        Raise<EComStatus>(comtext::Status, SystemErrorText());
    Handle->clearError();
    Pull();
    return uint32_t(Handle->bytesAvailable());
}

void TComPort::PurgeInput()
{
    Purge(QSerialPort::Input, inputPurges_);
}

void TComPort::PurgeOutput()
{
    Purge(QSerialPort::Output, outputPurges_);
}

// Empties one queue; the operations of that direction started before are
// aborted (their wait fails).
void TComPort::Purge(int direction, int& purges)
{
    ++purges;
    if (!HandleValid())
        Raise<EComPurge>(comtext::Purge, kNotOpen);
    if (!Handle->clear(QSerialPort::Direction(direction)))
        Raise<EComPurge>(comtext::Purge, SystemErrorText());
}
