#pragma once
// The serial link to the controller: opens the device that a COM port maps to,
// sends request records framed and waits for the framed reply, and offers the
// raw byte entries of the operating-system update and the memory clear.
//
// Guarantees:
// - a request goes out up to its retry count of times in all (at least once);
//   each try waits up to TimeOut x 100 ms for a whole reply;
// - a reply is accepted only when its frame is whole (0Ah, CRC-16/MODBUS
//   right, 0Dh), it echoes the request's code, its length is that of its
//   frame and it holds every field the caller reads; anything else is a
//   failed try, and input left from earlier exchanges is discarded before
//   each try;
// - the reply record is written only on success (result 0);
// - with the link closed nothing touches any port: requests fail with
//   kCommNotOpen, raw writes and reads fail;
// - calls may come from any thread; they are served one at a time by the
//   link's own thread, which alone drives the port.
#include "comm/PortSettings.h"
#include "model/protocol/Messages.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

// Results of sendMessage.
enum : uint8_t {
    kCommOk = 0,
    kCommNoReply = 1,       // no whole reply within the time-out
    kCommBadFrame = 2,      // a reply with a bad CRC, length or end byte
    kCommWrongReply = 3,    // a whole reply of another code, or too short
    kCommNotOpen = 4,       // the link is not open: nothing was sent
    kCommBadRequest = 5,    // longueur outside 3..265, or a value that cannot be sent
    kCommWriteFailed = 6,   // the port refused the bytes
};

class TLinkWorker;
class TLinkThread;

class TCommLink {
public:
    TCommLink();
    ~TCommLink();
    TCommLink(const TCommLink&) = delete;
    TCommLink& operator=(const TCommLink&) = delete;

    // Opens COM<port> as QLN.INI maps it (closing what was open); false when
    // the port cannot be opened.
    bool open(uint8_t port);
    bool open(const TPortSettings& settings);
    void close();
    bool isOpen() const;

    uint8_t sendMessage(const tInfoDuPC& request, tInfoVersPC& reply, uint16_t timeOut, uint8_t retry);
    // Tries made by the last sendMessage (for tests and benchmarks).
    int lastTries() const;

    bool sendChar(char c);
    // Reads up to count waiting bytes (waiting up to 20 ms for the first when
    // none is there); returns how many were read.
    uint8_t receiveChar(char* buffer, uint16_t count);
    // Bytes received and waiting (waits up to 10 ms for more when nothing new
    // came since the last call, so callers that count rounds get patience).
    uint16_t carIn();
    uint16_t carOut();
    void setRts(bool on);

private:
    template <class F>
    auto call(F f) -> decltype(f(std::declval<TLinkWorker&>()));

    mutable std::mutex lock_;   // one call at a time, from whichever thread
    std::unique_ptr<TLinkThread> thread_;   // while the link is open
    int lastTries_ = 0;
};

// The library's one link, used by its entry points.
TCommLink& commLink();
