#pragma once
// The debug-mode poll thread (TCommThread). Every 100 ms it asks the
// controller for its version: one success declares the link up, five failures
// in a row declare it down. While the link is up it fetches what the open
// windows show (the status of each card slot whose dialog is open, the
// terminal's watch values, the task states, the controller status, the
// oscilloscope state) and stores each reply into the status mailbox under the
// mailbox's lock. A request that fails, or whose reply does not echo the
// request's code or is too short for the part taken from it, leaves the
// mailbox as it was.
//
// The thread never runs an event loop and never touches a window. What the
// status bar must show is queued as link events that the user-interface side
// collects when the thread wakes it (TDebugLink); what the windows have open
// reaches the thread the other way, as a view of the host's flags that the
// user-interface side publishes. Cycles start on a 100 ms beat (a late one
// is made up by the next ones); the pauses inside a cycle leave the line to
// the windows' requests. Asked to stop, the thread ends its exchange on the line, leaves
// its pauses at once and is joined.
#include "model/host/HostContext.h"
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// What the windows have open, as the poll thread sees it.
struct TPollView {
    bool TerminalOpened = false;
    bool ScopeOpened = false;
    bool OptionOpened = false;
    uint8_t TaskOpened = 0;   // task editors shown
    int TaskCount = 0;        // tasks in the project's task list
};

// A change the status bar shows.
enum class TLinkNotice {
    Started,   // the thread runs, the link is not up yet: the "not connected" picture, no box
    Up,        // the link came up: the "connected" picture and its box, version and program
    Down,      // the link went down: the "not connected" picture and its box
};

struct TLinkEvent {
    TLinkNotice Notice;
    QString Version;   // "OS Version " and the controller's version, at most 16 characters
};

class TCommThread {
public:
    // A request's time-out and retry count.
    struct TFixed { uint16_t TimeOut; uint8_t Retry; };

    // send: the request routine the thread sends through; wake: called by
    // the thread (from the thread) after it has queued link events and once
    // a cycle, so that the user-interface side collects them and publishes a
    // fresh view.
    TCommThread(THostContext& host, FnSendMessage send, std::function<void()> wake);
    ~TCommThread();   // stops the thread

    void Start(const TPollView& view);
    void Stop();
    bool Running() const;

    // User-interface side.
    void SetView(const TPollView& view);
    std::vector<TLinkEvent> TakeEvents();

    // For tests and the soak: cycles done, whether the link is up, and the
    // processor time the thread has used.
    uint64_t Cycles() const { return cycles_.load(); }
    bool Connected() const { return connected_.load(); }
    std::chrono::nanoseconds CpuTime();

private:
    void Execute();
    void Cycle();
    void LinkUp();
    void PollCards();
    void PollWatchValues(const TPollView& view);
    void PollProgramStatus(const TPollView& view);
    void PollTvkStatus(const TPollView& view);
    void PollScopeState(const TPollView& view);
    TPollView View() const;
    void Post(TLinkNotice notice);

    // One request (its length set here); true when a usable reply came.
    bool Exchange(tInfoDuPC request, tInfoVersPC& reply, TFixed fixed);
    // Waits that long, or until the thread is asked to stop (then false).
    template <typename Duration>
    bool Pause(Duration d);
    bool PauseUntil(std::chrono::steady_clock::time_point t);

    THostContext& host_;
    FnSendMessage send_;
    std::function<void()> wake_;
    std::thread thread_;

    mutable std::mutex mutex_;        // guards what follows
    std::condition_variable stopped_;
    bool stop_ = false;
    TPollView view_;
    std::deque<TLinkEvent> events_;

    std::atomic<uint64_t> cycles_{0};
    std::atomic<bool> connected_{false};
    // Owned by the thread while it runs.
    uint8_t linkCounter_ = 0;
    QString version_;
};
