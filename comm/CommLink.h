#pragma once
// The serial link to the controller: opens the device that a COM port maps to,
// sends request records framed and waits for the framed reply, and offers the
// raw byte entries of the operating-system update and the memory clear.
//
// Guarantees:
// - a request goes out up to its retry count of times in all (at least once);
//   each try waits up to TimeOut x 100 ms for a whole reply;
// - a reply is accepted only when its frame is whole (0Ah, CRC-16/MODBUS
//   right, 0Dh), it answers the request (its code, and the card or saved
//   value it echoes), its length is that of its frame and it holds every
//   field the caller reads; a damaged frame or a short reply is a failed try;
// - a reply only ever answers the request it belongs to, however late it
//   comes: the controller answers the tries it receives in order, so a reply
//   is paired with the oldest try still awaited whose reply it fits (its
//   code, the number it echoes, the sum of the block written), and the tries
//   before that one count as lost. A reply of a code nobody asked for, or a
//   late reply to an earlier request, is dropped (and logged) and the wait
//   goes on; a late reply to an earlier try of the same request answers it.
//   A request waits, before it goes out, for the tries of an earlier request
//   of its code still awaited to be answered or given up: where nothing in a
//   reply could tell the two apart (the same code and sum) that is the one
//   way to keep them apart, and where it could, a slow controller would
//   answer the new request only after them anyway;
// - a try that times out is followed by a wait of up to half its time-out
//   for a late reply, which then answers it without a resend; while replies
//   to earlier tries keep coming, a try's time-out counts from the last of
//   them, so a late reply costs at most the wait for it;
// - the reply record is written only on success (result 0);
// - with the link closed nothing touches any port: requests fail with
//   kCommNotOpen, raw writes and reads fail;
// - calls may come from any thread; they are served one at a time by the
//   link's own thread, which alone drives the port;
// - while the window thread waits for a reply its events are served (paint,
//   timers, the desktop's pings): user input reaches a modal window when one
//   is shown, is served and dropped while a transfer holds it (TransferHold.h)
//   and otherwise waits for the end of the exchange. A call made from such an event is refused at
//   once (kCommBusy, or the closed link's answer), never waits on itself.
#include "comm/PortSettings.h"
#include "model/host/PortFailure.h"
#include "model/protocol/Messages.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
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
    kCommBusy = 7,          // asked from an event served while this thread waits for a reply: nothing was sent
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
    // the port cannot be opened, and the device and the cause are noted for
    // the message that reports it (PortFailure.h).
    bool open(uint8_t port);
    // The same for these settings; *failure gets the cause when it fails.
    bool open(const TPortSettings& settings, TPortFailure* failure = nullptr);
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
    auto call(F f, const std::function<void()>& idle = {}) -> decltype(f(std::declval<TLinkWorker&>()));

    mutable std::mutex lock_;   // one call at a time, from whichever thread
    std::unique_ptr<TLinkThread> thread_;   // while the link is open
    int lastTries_ = 0;
};

// The library's one link, used by its entry points.
TCommLink& commLink();
