#pragma once
// The dialer's serial port component TComPort, over QSerialPort. It keeps the
// port settings, opens COM1 to COM6 (each led to a device by QLN.INI [Ports],
// as for the communication library) exclusively, so that a second user of the
// same device gets a clear open error, sets the line up, writes and reads
// either waiting for the end or leaving the operation pending on PendingStack,
// reports the input queue, purges, and hands its line events to handlers in
// the user-interface thread. Every failure raises one of the EComPort family,
// whose message is a French text, the port name, " : " and the system's text.
//
// Everything is used from the user-interface thread; only the watcher of the
// modem lines (TComThread) runs beside it and posts what it sees.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>

#include "dialer/GenAlg.h"
#include "platform/PortCause.h"

class QSerialPort;
class TComThread;

enum class TBaudRate : uint8_t { br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400,
                                 br56000, br57600, br115200 };
enum class TPortType : uint8_t { COM1, COM2, COM3, COM4, COM5, COM6 };
enum class TStopBits : uint8_t { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum class TParity : uint8_t { prNone, prOdd, prEven, prMark, prSpace };
enum class TDtrFlowControl : uint8_t { dtrDisable, dtrEnable, dtrHandshake };
enum class TRtsFlowControl : uint8_t { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };
enum class TEvent : uint8_t { evRxChar, evTxEmpty, evRxFlag, evRing, evBreak, evCTS, evDSR, evError, evRLSD,
                              evRx80Full };

// A set of line events, one bit per TEvent ordinal (16 bits).
class TEvents {
public:
    constexpr TEvents() = default;
    constexpr TEvents(std::initializer_list<TEvent> events)
    {
        for (TEvent e : events)
            bits_ |= bit(e);
    }
    static constexpr TEvents All() { return TEvents(0x03FF); }
    constexpr bool contains(TEvent e) const { return bits_ & bit(e); }
    constexpr bool isEmpty() const { return bits_ == 0; }
    constexpr uint16_t bits() const { return bits_; }
    friend constexpr bool operator==(TEvents, TEvents) = default;

private:
    constexpr explicit TEvents(uint16_t bits) : bits_(bits) {}
    static constexpr uint16_t bit(TEvent e) { return uint16_t(1u << unsigned(e)); }
    uint16_t bits_ = 0;
};

// The system's event mask bits, as the line events are reported.
namespace ev {
enum : uint32_t { RXCHAR = 0x0001, RXFLAG = 0x0002, TXEMPTY = 0x0004, CTS = 0x0008, DSR = 0x0010, RLSD = 0x0020,
                  BREAK = 0x0040, ERR = 0x0080, RING = 0x0100, RX80FULL = 0x0400 };
}
// The mask bits of a set of events.
uint32_t EventMaskOf(TEvents events);

// Read and write time-outs in milliseconds. The read values -1, 0, 0 make a
// read return at once with what the input queue holds; a write may take
// WrTotalTOMultiplier per byte plus WrTotalTOConstant (both 0: no limit).
struct TComTimeouts {
    int RdIntervalTO = -1;
    int RdTotalTOMultiplier = 0;
    int RdTotalTOConstant = 0;
    int WrTotalTOMultiplier = 100;
    int WrTotalTOConstant = 1000;
    void AssignTo(TComTimeouts& dest) const { dest = *this; }
    friend bool operator==(const TComTimeouts&, const TComTimeouts&) = default;
};

struct TFlowControl {
    bool OutCtsFlow = false;
    bool OutDsrFlow = false;
    TDtrFlowControl ControlDtr = TDtrFlowControl::dtrDisable;
    TRtsFlowControl ControlRts = TRtsFlowControl::rtsDisable;
    bool XonXoffOut = false;
    bool XonXoffIn = false;
    void AssignTo(TFlowControl& dest) const { dest = *this; }
    friend bool operator==(const TFlowControl&, const TFlowControl&) = default;
};

// The failures of the port. Message(): the French text, the port name, " : "
// and the system's text.
class EComPort : public std::runtime_error {
public:
    explicit EComPort(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};
#define QUILDER_COM_EXCEPTION(Name)                                       \
    class Name : public EComPort {                                        \
    public:                                                               \
        using EComPort::EComPort;                                         \
    }
QUILDER_COM_EXCEPTION(EComHandle);   // opening
QUILDER_COM_EXCEPTION(EComState);    // setting up
QUILDER_COM_EXCEPTION(EComIO);       // read, write, wait
QUILDER_COM_EXCEPTION(EComStatus);   // queue status
QUILDER_COM_EXCEPTION(EComPurge);    // purges
#undef QUILDER_COM_EXCEPTION

// The texts that begin each failure's message.
namespace comtext {
inline constexpr char Open[] = "Impossible d'ouvrir le port ";
inline constexpr char Setup[] = "Impossible de paramètrer le port ";
inline constexpr char Status[] = "Impossible de lire l'état du port ";
inline constexpr char Write[] = "Erreur d'écriture sur le port ";
inline constexpr char Read[] = "Erreur de lecture sur le port ";
inline constexpr char Wait[] = "L'opération à echoué sur le port ";
inline constexpr char Purge[] = "Impossible de purger le port ";
}

// A read or write started and not yet waited for.
struct TOperation;

class TComPort : public QObject {
public:
    // The longest text a read or write takes: a string of at most 255 characters.
    static constexpr int kMaxText = 255;

    using TNotifyEvent = std::function<void(TComPort* sender)>;
    using TRxCharEvent = std::function<void(TComPort* sender, uint32_t inQue)>;

    explicit TComPort(QObject* owner = nullptr);
    ~TComPort() override;

    void OpenPort();
    void ClosePort();
    // Writes the bytes of s (at most kMaxText); the count written, or -1 while
    // the write is still pending (only without wait).
    int WriteText(const QByteArray& s, bool wait);
    // Reads up to count bytes (at most kMaxText, never more) into s; the count
    // read, or -1 while the read is pending (only without wait: s must then live
    // until WaitLastOperation, which fills it).
    int ReadText(QByteArray& s, int count, bool wait);
    // Waits for the last operation started; its byte count, -2 when none.
    int WaitLastOperation();
    bool HasPending() const { return !PendingStack.IsEmpty(); }
    void DropPending();
    uint32_t InQueue();
    void PurgeInput();
    void PurgeOutput();
    QString PortName() const;

    bool IsConnected() const { return Connected; }
    bool IsThreadCreated() const { return ThreadCreated; }
    // The device's modem lines (DTR, RTS, CTS, DSR, carrier, ring) can be
    // driven and read: false on a pseudo-terminal, which has none.
    bool HasModemLines() const;
    QSerialPort* Device() const { return Handle; }

    uint8_t DataBits() const { return DataBits_; }
    void SetDataBits(uint8_t value);

    TBaudRate BaudRate = TBaudRate::br9600;
    TPortType Port = TPortType::COM1;
    TParity Parity = TParity::prNone;
    TStopBits StopBits = TStopBits::sbOneStopBit;
    TEvents Events = TEvents::All();
    uint32_t WriteBufSize = 1024;
    uint32_t ReadBufSize = 1024;
    TFlowControl FlowControl;
    TComTimeouts Timeouts;

    TRxCharEvent OnRxChar;
    TNotifyEvent OnTxEmpty, OnBreak, OnRing, OnCTS, OnDSR, OnRLSD, OnRxFlag, OnError, OnOpen, OnClose, OnRx80Full;

private:
    friend class TComThread;

    void CreatePortHandle();
    void ClosePortHandle();
    bool HandleValid() const;
    void SetupPort();
    void WarnUnappliedSettings() const;
    void SetupLines();
    TOperation* NewOperation(int kind, int count);
    void FreeOperation(TOperation* op);
    QString SystemErrorText() const;
    QString OpenFailureText(TPortCause cause) const;
    template <class E>
    [[noreturn]] void Raise(const char* text, const QString& systemText) const;

    int WaitWrite(TOperation& op);
    int WaitRead(TOperation& op);
    int TakeInput(TOperation& op);
    void Pull();
    void Purge(int direction, int& purges);
    bool ImmediateReads() const;

    TComThread* ComThread = nullptr;
    bool ThreadCreated = false;
    TStack PendingStack;
    QSerialPort* Handle = nullptr;
    bool Connected = false;
    uint8_t DataBits_ = 8;

    // Bytes handed to the device since the opening; those it has not passed
    // on to the system yet are its bytesToWrite.
    qint64 queued_ = 0;
    qint64 Sent() const;
    int inputPurges_ = 0;  // purges so far: an operation started before one is aborted
    int outputPurges_ = 0;
};
