#include "comm/CommLink.h"

#include "comm/LinkWorker.h"

#include "comm/LinkThread.h"
#include "link/TransferHold.h"
#include <QApplication>
#include <QThread>
#include <algorithm>

namespace {

// Set while this thread waits for a reply and serves its windows' events.
thread_local bool tServing = false;

bool onWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<const QApplication*>(app) && QThread::currentThread() == app->thread();
}

// User input is served when a modal window takes it, and during a transfer,
// whose hold drops it (TransferHold.h); otherwise it waits for the end of the
// exchange, kept in the order it was made.
void serveWindows()
{
    const bool input = QApplication::activeModalWidget() || TransferHeld();
    QCoreApplication::processEvents(input ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TCommLink::TCommLink() = default;

TCommLink::~TCommLink()
{
    close();
}

// Runs f(worker) on the link's thread and returns its result; with the link
// closed f runs nowhere and the result is the closed link's answer.
template <class F>
auto TCommLink::call(F f, const std::function<void()>& idle) -> decltype(f(std::declval<TLinkWorker&>()))
{
    using R = decltype(f(std::declval<TLinkWorker&>()));
    R result{};
    if (thread_)
        thread_->perform([&](TLinkWorker& worker) { result = f(worker); }, idle);
    return result;
}

bool TCommLink::open(uint8_t port)
{
    if (tServing)
        return false;
    const std::optional<TPortSettings> settings = portSettings(port);
    if (!settings) {
        close();
        NotePortFailure({port, portDevice(port), TPortCause::Settings});
        return false;
    }
    TPortFailure failure{port, settings->device, TPortCause::Other};
    const bool ok = open(*settings, &failure);
    if (ok)
        ClearPortFailure();
    else
        NotePortFailure(failure);
    return ok;
}

bool TCommLink::open(const TPortSettings& settings, TPortFailure* failure)
{
    if (tServing)
        return false;
    close();
    std::lock_guard<std::mutex> g(lock_);
    thread_ = std::make_unique<TLinkThread>();
    const bool ok = call([&](TLinkWorker& w) {
        const bool opened = w.open(settings);
        if (!opened && failure)
            failure->cause = w.openCause();
        return opened;
    });
    if (!ok)
        thread_.reset();
    return ok;
}

void TCommLink::close()
{
    if (tServing)
        return;
    std::lock_guard<std::mutex> g(lock_);
    thread_.reset();   // the worker closes its port as the thread ends
}

bool TCommLink::isOpen() const
{
    if (tServing)
        return true;   // the exchange being waited for has it open
    std::lock_guard<std::mutex> g(lock_);
    return thread_ != nullptr;
}

uint8_t TCommLink::sendMessage(const tInfoDuPC& request, tInfoVersPC& reply, uint16_t timeOut, uint8_t retry)
{
    if (tServing)
        return kCommBusy;
    std::lock_guard<std::mutex> g(lock_);
    lastTries_ = 0;
    if (!thread_)
        return kCommNotOpen;
    // A time-out counts in 100 ms; 0 still gives one unit, and a retry count
    // of 0 still makes one try, so a damaged setting cannot mute the link.
    const int timeoutMs = 100 * std::max<int>(timeOut, 1);
    const int tries = std::max<int>(retry, 1);
    int made = 0;
    const bool serve = onWindowThread();
    tServing = serve;
    const uint8_t r = call([&](TLinkWorker& w) { return w.exchange(request, reply, timeoutMs, tries, &made); },
                           serve ? std::function<void()>(serveWindows) : std::function<void()>());
    tServing = false;
    lastTries_ = made;
    return r;
}

int TCommLink::lastTries() const
{
    if (tServing)
        return 0;
    std::lock_guard<std::mutex> g(lock_);
    return lastTries_;
}

bool TCommLink::sendChar(char c)
{
    if (tServing)
        return false;
    std::lock_guard<std::mutex> g(lock_);
    return call([&](TLinkWorker& w) { return w.sendChar(c); });
}

uint8_t TCommLink::receiveChar(char* buffer, uint16_t count)
{
    if (tServing)
        return 0;
    std::lock_guard<std::mutex> g(lock_);
    return call([&](TLinkWorker& w) { return w.receiveChar(buffer, count); });
}

uint16_t TCommLink::carIn()
{
    if (tServing)
        return 0;
    std::lock_guard<std::mutex> g(lock_);
    return call([](TLinkWorker& w) { return w.carIn(); });
}

uint16_t TCommLink::carOut()
{
    if (tServing)
        return 0;
    std::lock_guard<std::mutex> g(lock_);
    return call([](TLinkWorker& w) { return w.carOut(); });
}

void TCommLink::setRts(bool on)
{
    if (tServing)
        return;
    std::lock_guard<std::mutex> g(lock_);
    call([&](TLinkWorker& w) { w.setRts(on); return true; });
}

TCommLink& commLink()
{
    static TCommLink link;
    return link;
}
