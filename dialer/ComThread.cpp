#include "dialer/ComThread.h"

#include "dialer/Comms.h"

#include <QMetaObject>
#include <QSerialPort>
#include <chrono>
#include <sys/ioctl.h>

namespace {

// How often the watcher reads the modem lines.
constexpr auto kLinePoll = std::chrono::milliseconds(10);

// The events of the modem lines, by the line's status bit.
struct TLineEvent {
    int line;
    uint32_t event;
};
constexpr TLineEvent kLineEvents[] = {
    {TIOCM_CTS, ev::CTS}, {TIOCM_DSR, ev::DSR}, {TIOCM_CAR, ev::RLSD}, {TIOCM_RNG, ev::RING}};

} // namespace

TComThread::TComThread(TComPort* port) : OwnerPort(port), wanted_(EventMaskOf(port->Events))
{
    QSerialPort* device = port->Device();
    fd_ = int(device->handle());
    connect(device, &QSerialPort::readyRead, this, [this] {
        uint32_t events = ev::RXCHAR;
        if (OwnerPort->Device()->bytesAvailable() >= qint64(OwnerPort->ReadBufSize) * 8 / 10)
            events |= ev::RX80FULL;
        Report(events);
    });
    connect(device, &QSerialPort::bytesWritten, this, [this] {
        if (OwnerPort->Device()->bytesToWrite() == 0)
            Report(ev::TXEMPTY);
    });
    connect(device, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError)
            Report(ev::ERR);
    });
    if ((wanted_ & (ev::CTS | ev::DSR | ev::RLSD | ev::RING)) && port->HasModemLines())
        thread_ = std::thread([this] { Execute(); });
}

TComThread::~TComThread()
{
    StopThread();
    if (thread_.joinable())
        thread_.join();
    // The queues are emptied before the port closes; a failure there changes
    // nothing for a port being closed.
    try {
        OwnerPort->PurgeInput();
        OwnerPort->PurgeOutput();
    } catch (const EComPort&) {
    }
}

void TComThread::StopThread()
{
    std::lock_guard<std::mutex> g(lock_);
    StopEvent = true;
    wake_.notify_all();
}

// Events are gathered and dispatched once from the event loop, so a handler
// never runs inside a read, a write or another handler.
void TComThread::Report(uint32_t events)
{
    gathered_ |= events & wanted_;
    if (gathered_ == 0 || dispatchPosted_)
        return;
    dispatchPosted_ = true;
    QMetaObject::invokeMethod(this, [this] {
        dispatchPosted_ = false;
        EventMask = gathered_;
        gathered_ = 0;
        DispatchEvents();
    }, Qt::QueuedConnection);
}

void TComThread::DispatchEvents()
{
    TComPort& p = *OwnerPort;
    auto call = [this](uint32_t bit, const TComPort::TNotifyEvent& handler) {
        if ((EventMask & bit) && handler)
            handler(OwnerPort);
    };
    if ((EventMask & ev::RXCHAR) && p.OnRxChar)
        p.OnRxChar(&p, p.InQueue());
    call(ev::TXEMPTY, p.OnTxEmpty);
    call(ev::BREAK, p.OnBreak);
    call(ev::RING, p.OnRing);
    call(ev::CTS, p.OnCTS);
    call(ev::DSR, p.OnDSR);
    call(ev::RXFLAG, p.OnRxFlag);
    call(ev::RLSD, p.OnRLSD);
    call(ev::ERR, p.OnError);
    call(ev::RX80FULL, p.OnRx80Full);
}

// The watcher: reads the modem lines until it is stopped and posts each change
// as its event (a ring when the ring line rises).
void TComThread::Execute()
{
    int last = 0;
    ioctl(fd_, TIOCMGET, &last);
    std::unique_lock<std::mutex> g(lock_);
    while (!wake_.wait_for(g, kLinePoll, [this] { return StopEvent; })) {
        int lines = 0;
        if (ioctl(fd_, TIOCMGET, &lines) != 0)
            break;
        uint32_t events = 0;
        for (const TLineEvent& l : kLineEvents) {
            const bool changed = (lines ^ last) & l.line;
            if (changed && (l.line != TIOCM_RNG || (lines & TIOCM_RNG)))
                events |= l.event;
        }
        last = lines;
        if (events)
            QMetaObject::invokeMethod(this, [this, events] { Report(events); }, Qt::QueuedConnection);
    }
}
