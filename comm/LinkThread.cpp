#include "comm/LinkThread.h"

#include "comm/LinkWorker.h"

TLinkThread::TLinkThread()
{
    setObjectName(QStringLiteral("KRDCOM link"));
    start();
}

TLinkThread::~TLinkThread()
{
    {
        std::lock_guard<std::mutex> g(lock_);
        quit_ = true;
    }
    jobReady_.notify_one();
    wait();
}

void TLinkThread::perform(const std::function<void(TLinkWorker&)>& job, const std::function<void()>& idle)
{
    std::unique_lock<std::mutex> g(lock_);
    jobDone_.wait(g, [&] { return job_ == nullptr; });   // one job at a time
    job_ = &job;
    done_ = false;
    g.unlock();
    jobReady_.notify_one();
    g.lock();
    if (idle) {
        while (!jobDone_.wait_for(g, std::chrono::milliseconds(kIdleSliceMs), [&] { return done_; })) {
            g.unlock();
            idle();
            g.lock();
        }
    }
    jobDone_.wait(g, [&] { return done_; });
    job_ = nullptr;
    g.unlock();
    jobDone_.notify_all();   // a caller waiting for the slot
}

void TLinkThread::run()
{
    TLinkWorker worker;   // lives and dies in this thread, with its port
    for (;;) {
        const std::function<void(TLinkWorker&)>* job = nullptr;
        {
            std::unique_lock<std::mutex> g(lock_);
            jobReady_.wait(g, [&] { return (job_ != nullptr && !done_) || quit_; });
            if (job_ == nullptr || done_)
                break;   // asked to end, with no job left to run
            job = job_;
        }
        (*job)(worker);   // the caller waits for it; nothing else reads the worker
        {
            std::lock_guard<std::mutex> g(lock_);
            done_ = true;
        }
        jobDone_.notify_all();
    }
}
