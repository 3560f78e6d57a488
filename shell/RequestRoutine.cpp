#include "shell/RequestRoutine.h"
#include <QApplication>
#include <chrono>

namespace {

// The thread is inside an exchange (its own request is on the line).
thread_local bool onLine = false;

// How long a waiting user-interface thread sleeps between two rounds of
// window events.
constexpr auto kEventRound = std::chrono::milliseconds(5);

bool ModalWindowShown()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

} // namespace

void TRequestLine::Open(FnSendMessage send)
{
    std::lock_guard<std::mutex> lock(mutex_);
    send_ = send;
    uiThread_ = std::this_thread::get_id();
}

void TRequestLine::Close()
{
    std::unique_lock<std::mutex> lock(mutex_);
    send_ = nullptr;
    freed_.notify_all();
    // The calling thread's own exchange (when it closes from within one) ends
    // after this returns; another thread's ends first.
    if (!onLine)
        freed_.wait(lock, [this] { return !busy_; });
}

bool TRequestLine::IsOpen() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return send_ != nullptr;
}

uint8_t TRequestLine::Send(tInfoDuPC* request, tInfoVersPC* reply, uint16_t timeOut, uint8_t retry)
{
    if (onLine)
        return kRequestReentered;
    const FnSendMessage send = Take();
    if (!send)
        return kRequestRefused;
    onLine = true;
    const uint8_t result = send(request, reply, timeOut, retry);
    onLine = false;
    Release();
    return result;
}

FnSendMessage TRequestLine::Take()
{
    std::unique_lock<std::mutex> lock(mutex_);
    const bool keepWindowsAlive = std::this_thread::get_id() == uiThread_ && QCoreApplication::instance();
    const auto lineFree = [this] { return !busy_ || !send_; };
    while (!lineFree()) {
        if (!keepWindowsAlive) {
            freed_.wait(lock, lineFree);
            break;
        }
        // Window events run with no lock held: a request they make waits
        // here in its turn, and the closing of the line is seen at once.
        // User input waits for the end of the exchange, as it does while the
        // exchange is on the line, unless a modal window takes it: a command
        // chosen now would run inside the request that waits.
        lock.unlock();
        QCoreApplication::processEvents(ModalWindowShown() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        lock.lock();
        freed_.wait_for(lock, kEventRound, lineFree);
    }
    if (!send_)
        return nullptr;
    busy_ = true;
    return send_;
}

void TRequestLine::Release()
{
    std::lock_guard<std::mutex> lock(mutex_);
    busy_ = false;
    freed_.notify_all();
}

TRequestLine& RequestLine()
{
    static TRequestLine line;
    return line;
}

uint8_t SendMessageToThread(tInfoDuPC* request, tInfoVersPC* reply, uint16_t timeOut, uint8_t retry)
{
    return RequestLine().Send(request, reply, timeOut, retry);
}
