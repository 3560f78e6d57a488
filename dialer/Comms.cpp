// The serial port's life: creation, opening, the line's setup, closing.
#include "dialer/Comms.h"

#include "comm/PortSettings.h"
#include "dialer/ComThread.h"
#include "dialer/ComOperation.h"
#include "dialer/DialTexts.h"
#include "model/services/Language.h"
#include "platform/PortCause.h"

#include <QSerialPort>
#include <sys/ioctl.h>

namespace {

constexpr qint32 kBaudRates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};
constexpr QSerialPort::Parity kParities[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                              QSerialPort::MarkParity, QSerialPort::SpaceParity};
constexpr QSerialPort::StopBits kStopBits[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                                QSerialPort::TwoStop};

struct TEventBit {
    TEvent event;
    uint32_t bit;
};
constexpr TEventBit kEventBits[] = {
    {TEvent::evRxChar, ev::RXCHAR}, {TEvent::evTxEmpty, ev::TXEMPTY}, {TEvent::evRxFlag, ev::RXFLAG},
    {TEvent::evRing, ev::RING},     {TEvent::evBreak, ev::BREAK},     {TEvent::evCTS, ev::CTS},
    {TEvent::evDSR, ev::DSR},       {TEvent::evError, ev::ERR},       {TEvent::evRLSD, ev::RLSD},
    {TEvent::evRx80Full, ev::RX80FULL}};

// The software flow-control limits that the default output queue gives.
constexpr uint32_t kDefaultWriteBufSize = 1024;

} // namespace

uint32_t EventMaskOf(TEvents events)
{
    uint32_t mask = 0;
    for (const TEventBit& e : kEventBits)
        if (events.contains(e.event))
            mask |= e.bit;
    return mask;
}

TComPort::TComPort(QObject* owner) : QObject(owner) {}

TComPort::~TComPort()
{
    ClosePort();
}

QString TComPort::PortName() const
{
    return QStringLiteral("COM%1").arg(int(Port) + 1);
}

void TComPort::SetDataBits(uint8_t value)
{
    if (value == DataBits_)
        return;
    DataBits_ = value > 8 ? 8 : value < 5 ? 5 : value;
}

template <class E>
void TComPort::Raise(const char* text, const QString& systemText) const
{
    throw E(QString::fromUtf8(text) + PortName() + QStringLiteral(" : ") + systemText);
}
template void TComPort::Raise<EComHandle>(const char*, const QString&) const;
template void TComPort::Raise<EComState>(const char*, const QString&) const;
template void TComPort::Raise<EComIO>(const char*, const QString&) const;
template void TComPort::Raise<EComStatus>(const char*, const QString&) const;
template void TComPort::Raise<EComPurge>(const char*, const QString&) const;

QString TComPort::SystemErrorText() const
{
    return Handle ? Handle->errorString().left(kMaxText) : QStringLiteral("the port is not open");
}

// A port that does not open says why in the program's language: the cause
// found by looking at the device (PortCause.h), never the serial port
// class's English words. The library's texts are read from its own file, so
// the component says it wherever it is used.
QString TComPort::OpenFailureText(TPortCause cause) const
{
    const QString file = QStringLiteral("KRDDIA.STR");
    uint16_t number = dialtext::PortRefused;
    switch (cause) {
    case TPortCause::InUse: number = dialtext::PortInUse; break;
    case TPortCause::Denied: number = dialtext::PortDenied; break;
    case TPortCause::Missing: number = dialtext::PortMissing; break;
    case TPortCause::NotSerial: number = dialtext::PortNotSerial; break;
    case TPortCause::Settings: number = dialtext::PortSettings; break;
    case TPortCause::Other: break;
    }
    const QString text = ReadStringFrom(file, dialtext::PortOpen);
    if (text.isEmpty())
        return QString::fromUtf8(comtext::Open) + PortName();
    return text.arg(PortName(), ReadStringFrom(file, number));
}

void TComPort::OpenPort()
{
    ClosePort();
    CreatePortHandle();
    try {
        SetupPort();
    } catch (const EComPort&) {
        ClosePortHandle();
        throw;
    }
    ThreadCreated = !Events.isEmpty();
    if (ThreadCreated)
        ComThread = new TComThread(this);
    Connected = true;
    if (OnOpen)
        OnOpen(this);
}

void TComPort::ClosePort()
{
    if (!Connected)
        return;
    DropPending();
    if (ThreadCreated) {
        delete ComThread;
        ComThread = nullptr;
    }
    ClosePortHandle();
    Connected = false;
    if (OnClose)
        OnClose(this);
}

// The device is opened for reading and writing, and only by us: QSerialPort
// locks it for the whole system, so the communication library (or any program
// that locks serial devices) cannot open it meanwhile, nor we while it holds it.
void TComPort::CreatePortHandle()
{
    ClosePortHandle();
    const QString device = portDevice(uint8_t(int(Port) + 1));
    if (device.isEmpty())
        throw EComHandle(OpenFailureText(TPortCause::Missing));
    Handle = new QSerialPort;
    Handle->setPortName(device);
    if (!Handle->open(QIODevice::ReadWrite)) {
        ClosePortHandle();
        throw EComHandle(OpenFailureText(portOpenCause(device)));
    }
    queued_ = 0;
}

void TComPort::ClosePortHandle()
{
    if (!Handle)
        return;
    Handle->disconnect(this);
    if (Handle->isOpen())
        Handle->close();
    delete Handle;
    Handle = nullptr;
}

bool TComPort::HandleValid() const
{
    return Handle && Handle->isOpen();
}

bool TComPort::HasModemLines() const
{
    int lines = 0;
    return HandleValid() && ioctl(int(Handle->handle()), TIOCMGET, &lines) == 0;
}

// The input queue is QSerialPort's read buffer, sized ReadBufSize; the output
// queue has no size of its own on this system (WriteBufSize only bounds the
// software flow-control limits, which the tty driver keeps itself). Time-outs
// are kept by the reads and writes themselves, so they cannot fail here.
void TComPort::SetupPort()
{
    WarnUnappliedSettings();
    Handle->setReadBufferSize(ReadBufSize);
    const TFlowControl& f = FlowControl;
    const bool hardware = f.OutCtsFlow || f.ControlRts == TRtsFlowControl::rtsHandshake;
    const bool software = f.XonXoffOut || f.XonXoffIn;
    const QSerialPort::FlowControl flow =
        hardware ? QSerialPort::HardwareControl : software ? QSerialPort::SoftwareControl : QSerialPort::NoFlowControl;
    const bool ok = Handle->setBaudRate(kBaudRates[int(BaudRate)])
        && Handle->setDataBits(QSerialPort::DataBits(DataBits_)) && Handle->setParity(kParities[int(Parity)])
        && Handle->setStopBits(kStopBits[int(StopBits)]) && Handle->setFlowControl(flow);
    if (!ok)
        Raise<EComState>(comtext::Setup, SystemErrorText());
    SetupLines();
}

// Settings that a serial device of this system cannot take: DSR output flow,
// DTR as a handshake, RTS raised only while sending, and XON/XOFF limits other
// than the tty driver's own. The port opens without them; each one asked for
// is said once per opening, so the user of a modem that needs it knows why
// the line does not behave as set.
void TComPort::WarnUnappliedSettings() const
{
    const TFlowControl& f = FlowControl;
    const bool software = f.XonXoffOut || f.XonXoffIn;
    const struct {
        bool asked;
        const char* what;
    } unapplied[] = {
        {f.OutDsrFlow, "DSR output flow control"},
        {f.ControlDtr == TDtrFlowControl::dtrHandshake, "DTR handshake"},
        {f.ControlRts == TRtsFlowControl::rtsToggle, "RTS toggle"},
        {software && WriteBufSize != kDefaultWriteBufSize, "XON/XOFF limits"},
    };
    for (const auto& u : unapplied)
        if (u.asked)
            qWarning("%s: %s is not available on this system; the port opens without it", qPrintable(PortName()),
                     u.what);
}

// DTR and RTS are driven as the flow control asks; a device without modem
// lines (a pseudo-terminal) has none to drive, and they are skipped.
void TComPort::SetupLines()
{
    if (!HasModemLines())
        return;
    const TFlowControl& f = FlowControl;
    bool ok = Handle->setDataTerminalReady(f.ControlDtr != TDtrFlowControl::dtrDisable);
    if (ok && Handle->flowControl() != QSerialPort::HardwareControl)
        ok = Handle->setRequestToSend(f.ControlRts != TRtsFlowControl::rtsDisable);
    if (!ok)
        Raise<EComState>(comtext::Setup, SystemErrorText());
}
