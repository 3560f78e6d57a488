#pragma once
// The link's own thread: it creates the worker (and so the serial port) in
// itself and runs the jobs that callers hand it one at a time. Jobs and their
// results cross through a mutex and a condition of our own, never through an
// event queue, so the hand-over is plain to thread checkers; the thread runs
// no event loop, and the port is driven with blocking waits only. A job runs
// whole on the thread (a request: its write, its reply read to the end, its
// retries) with the lock released, and its caller is woken once, when it is
// done.
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class TLinkWorker;

class TLinkThread : public QThread {
public:
    TLinkThread();
    ~TLinkThread() override;   // ends the thread

    // Runs job(worker) on the link thread and returns when it has run. While
    // it waits, the caller runs idle (when given) every kIdleSliceMs, with no
    // lock held; the job's end wakes it at once.
    void perform(const std::function<void(TLinkWorker&)>& job, const std::function<void()>& idle = {});
    static constexpr int kIdleSliceMs = 10;

protected:
    void run() override;

private:
    std::mutex lock_;
    std::condition_variable jobReady_;   // a job was handed over, or the thread is to end
    std::condition_variable jobDone_;    // the job has run, or the slot is free
    const std::function<void(TLinkWorker&)>* job_ = nullptr;   // guarded by lock_
    bool done_ = false;                                         // guarded by lock_
    bool quit_ = false;                                         // guarded by lock_
};
