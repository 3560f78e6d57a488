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
    changed_.notify_all();
    wait();
}

void TLinkThread::perform(const std::function<void(TLinkWorker&)>& job)
{
    std::unique_lock<std::mutex> g(lock_);
    changed_.wait(g, [&] { return job_ == nullptr; });
    job_ = &job;
    changed_.notify_all();
    changed_.wait(g, [&] { return job_ != &job; });
}

void TLinkThread::run()
{
    TLinkWorker worker;   // lives and dies in this thread, with its port
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
        changed_.wait(g, [&] { return job_ != nullptr || quit_; });
        if (!job_)
            break;
        (*job_)(worker);   // under the lock: callers wait for it anyway
        job_ = nullptr;
        changed_.notify_all();
    }
}
