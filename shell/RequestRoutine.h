#pragma once
// The program's locked request routine: the one entry through which library
// windows (and the debug-mode poll thread) send controller requests while
// debug mode shares the link (the host context's SendMessageToThread).
//
// Guarantees:
// - One exchange is on the line at a time, whatever the number of threads.
// - The line is open only while debug mode runs the poll thread. A request
//   made while it is closed is refused with a non-zero result and never
//   reaches the port.
// - A request made again from within an exchange on the same thread (a window
//   timer run by an event loop inside the communication library) is refused
//   the same way: the outer exchange keeps the line to itself and nothing
//   deadlocks.
// - A caller on the user-interface thread that finds the line taken keeps the
//   windows alive (their events are processed) while it waits, but it holds
//   no lock while it does so; any other thread simply blocks until the line
//   is free. User input waits for the end of the exchange (unless a modal
//   window takes it), as it does while the exchange is on the line.
#include "model/host/HostContext.h"
#include <condition_variable>
#include <mutex>
#include <thread>

// Results of a refused request (any non-zero result means "no reply").
enum : uint8_t {
    kRequestReentered = 0xFD,   // the calling thread is already on the line
    kRequestRefused = 0xFE,     // the line is closed: debug mode is off
};

class TRequestLine {
public:
    // Opens the line: requests go to send (the communication library's
    // SendMessage). Called on the user-interface thread, which is the one
    // whose waits keep the windows alive.
    void Open(FnSendMessage send);
    // Closes the line: requests from now on are refused. An exchange that
    // another thread has on the line ends first.
    void Close();
    bool IsOpen() const;

    // One exchange (SendMessage's arguments and result).
    uint8_t Send(tInfoDuPC* request, tInfoVersPC* reply, uint16_t timeOut, uint8_t retry);

private:
    FnSendMessage Take();   // waits for the line; null when it is closed
    void Release();

    mutable std::mutex mutex_;
    std::condition_variable freed_;
    FnSendMessage send_ = nullptr;   // null: closed
    bool busy_ = false;              // an exchange is on the line
    std::thread::id uiThread_;
};

// The program's one line.
TRequestLine& RequestLine();

// The routine held in the host context's SendMessageToThread: an exchange on
// the program's line.
uint8_t SendMessageToThread(tInfoDuPC* request, tInfoVersPC* reply, uint16_t timeOut, uint8_t retry);
