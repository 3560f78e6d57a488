#pragma once
// The serial port's event side: it gathers the line events the port's Events
// ask for and calls the port's handlers in the user-interface thread, one
// DispatchEvents per batch, never from inside a read or a write. Received
// characters, an empty output queue and line errors come from the device's own
// notifications in that thread; the modem lines (CTS, DSR, carrier, ring) are
// watched by a thread of its own, which posts their changes, and only when the
// device has such lines. Freeing it stops and joins the watcher and purges
// both queues before the port is closed.
#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class TComPort;

class TComThread : public QObject {
public:
    explicit TComThread(TComPort* port);
    ~TComThread() override;

    void StopThread();
    // Calls the handlers of the events in EventMask, in the system's order.
    void DispatchEvents();

    TComPort* OwnerPort;
    uint32_t EventMask = 0;   // the events of the batch being dispatched

private:
    void Execute();
    void Report(uint32_t events);

    uint32_t wanted_ = 0;        // the system mask of the port's Events
    uint32_t gathered_ = 0;      // events reported and not yet dispatched
    bool dispatchPosted_ = false;
    int fd_ = -1;

    std::mutex lock_;
    std::condition_variable wake_;
    bool StopEvent = false;
    std::thread thread_;
};
