#include "comm/CommLink.h"

#include "comm/LinkWorker.h"

#include <QThread>
#include <algorithm>

TCommLink::TCommLink() = default;

TCommLink::~TCommLink()
{
    close();
}

// Runs f on the link's thread and returns its result; with no thread (link
// closed) f runs nowhere and the result is the closed link's answer.
template <class F>
auto TCommLink::call(F f) -> decltype(f())
{
    using R = decltype(f());
    if (!worker_)
        return R{};
    R result{};
    QMetaObject::invokeMethod(worker_, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

bool TCommLink::open(uint8_t port)
{
    const std::optional<TPortSettings> settings = portSettings(port);
    if (!settings) {
        close();
        return false;
    }
    return open(*settings);
}

bool TCommLink::open(const TPortSettings& settings)
{
    close();
    std::lock_guard<std::mutex> g(lock_);
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("KRDCOM link"));
    worker_ = new TLinkWorker;
    worker_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
    const bool ok = call([&] { return worker_->open(settings); });
    if (!ok) {
        thread_->quit();
        thread_->wait();
        thread_.reset();
        worker_ = nullptr;
    }
    return ok;
}

void TCommLink::close()
{
    std::lock_guard<std::mutex> g(lock_);
    if (!worker_)
        return;
    call([this] { worker_->close(); return true; });
    thread_->quit();
    thread_->wait();
    thread_.reset();
    worker_ = nullptr;
}

bool TCommLink::isOpen() const
{
    std::lock_guard<std::mutex> g(lock_);
    return worker_ != nullptr;
}

uint8_t TCommLink::sendMessage(const tInfoDuPC& request, tInfoVersPC& reply, uint16_t timeOut, uint8_t retry)
{
    std::lock_guard<std::mutex> g(lock_);
    lastTries_ = 0;
    if (!worker_)
        return kCommNotOpen;
    // A time-out counts in 100 ms; 0 still gives one unit, and a retry count
    // of 0 still makes one try, so a damaged setting cannot mute the link.
    const int timeoutMs = 100 * std::max<int>(timeOut, 1);
    const int tries = std::max<int>(retry, 1);
    int made = 0;
    const uint8_t r = call([&] { return worker_->exchange(request, reply, timeoutMs, tries, &made); });
    lastTries_ = made;
    return r;
}

int TCommLink::lastTries() const
{
    std::lock_guard<std::mutex> g(lock_);
    return lastTries_;
}

bool TCommLink::sendChar(char c)
{
    std::lock_guard<std::mutex> g(lock_);
    return call([&] { return worker_->sendChar(c); });
}

uint8_t TCommLink::receiveChar(char* buffer, uint16_t count)
{
    std::lock_guard<std::mutex> g(lock_);
    return call([&] { return worker_->receiveChar(buffer, count); });
}

uint16_t TCommLink::carIn()
{
    std::lock_guard<std::mutex> g(lock_);
    return call([&] { return worker_->carIn(); });
}

uint16_t TCommLink::carOut()
{
    std::lock_guard<std::mutex> g(lock_);
    return call([&] { return worker_->carOut(); });
}

void TCommLink::setRts(bool on)
{
    std::lock_guard<std::mutex> g(lock_);
    call([&] { worker_->setRts(on); return true; });
}

TCommLink& commLink()
{
    static TCommLink link;
    return link;
}
