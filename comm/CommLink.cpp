#include "comm/CommLink.h"

#include "comm/LinkWorker.h"

#include "comm/LinkThread.h"
#include <algorithm>

TCommLink::TCommLink() = default;

TCommLink::~TCommLink()
{
    close();
}

// Runs f(worker) on the link's thread and returns its result; with the link
// closed f runs nowhere and the result is the closed link's answer.
template <class F>
auto TCommLink::call(F f) -> decltype(f(std::declval<TLinkWorker&>()))
{
    using R = decltype(f(std::declval<TLinkWorker&>()));
    R result{};
    if (thread_)
        thread_->perform([&](TLinkWorker& worker) { result = f(worker); });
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
    thread_ = std::make_unique<TLinkThread>();
    const bool ok = call([&](TLinkWorker& w) { return w.open(settings); });
    if (!ok)
        thread_.reset();
    return ok;
}

void TCommLink::close()
{
    std::lock_guard<std::mutex> g(lock_);
    thread_.reset();   // the worker closes its port as the thread ends
}

bool TCommLink::isOpen() const
{
    std::lock_guard<std::mutex> g(lock_);
    return thread_ != nullptr;
}

uint8_t TCommLink::sendMessage(const tInfoDuPC& request, tInfoVersPC& reply, uint16_t timeOut, uint8_t retry)
{
    std::lock_guard<std::mutex> g(lock_);
    lastTries_ = 0;
    if (!thread_)
        return kCommNotOpen;
    // A time-out counts in 100 ms; 0 still gives one unit, and a retry count
    // of 0 still makes one try, so a damaged setting cannot mute the link.
    const int timeoutMs = 100 * std::max<int>(timeOut, 1);
    const int tries = std::max<int>(retry, 1);
    int made = 0;
    const uint8_t r = call([&](TLinkWorker& w) { return w.exchange(request, reply, timeoutMs, tries, &made); });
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
    return call([&](TLinkWorker& w) { return w.sendChar(c); });
}

uint8_t TCommLink::receiveChar(char* buffer, uint16_t count)
{
    std::lock_guard<std::mutex> g(lock_);
    return call([&](TLinkWorker& w) { return w.receiveChar(buffer, count); });
}

uint16_t TCommLink::carIn()
{
    std::lock_guard<std::mutex> g(lock_);
    return call([](TLinkWorker& w) { return w.carIn(); });
}

uint16_t TCommLink::carOut()
{
    std::lock_guard<std::mutex> g(lock_);
    return call([](TLinkWorker& w) { return w.carOut(); });
}

void TCommLink::setRts(bool on)
{
    std::lock_guard<std::mutex> g(lock_);
    call([&](TLinkWorker& w) { w.setRts(on); return true; });
}

TCommLink& commLink()
{
    static TCommLink link;
    return link;
}
