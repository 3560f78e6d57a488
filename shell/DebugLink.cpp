#include "shell/DebugLink.h"
#include "model/project/TaskList.h"
#include "shell/RequestRoutine.h"
#include <QSocketNotifier>
#include <sys/eventfd.h>
#include <unistd.h>

TDebugLink::TDebugLink(THostContext& host, QObject* parent) : QObject(parent), host_(host) {}

TDebugLink::~TDebugLink() { StopCommThread(); }

void TDebugLink::ClearCommState()
{
    host_.RessourcePrise = false;
    host_.withTvkData([](TTvkData& d) { d.Request.NumberOfRequest = 0; });
}

bool TDebugLink::StartCommThread(uint8_t port)
{
    if (host_.CommInProgress || thread_ || !host_.SendMessageToTvk || !OpenWake())
        return false;
    if (host_.OpenCommDialog)
        host_.OpenCommDialog(port);
    RequestLine().Open(host_.SendMessageToTvk);
    thread_ = std::make_unique<TCommThread>(host_, &SendMessageToThread, [this] { Wake(); });
    thread_->Start(ReadView());
    return true;
}

void TDebugLink::StopCommThread()
{
    if (!thread_)
        return;
    thread_->Stop();
    thread_.reset();
    CloseWake();
    host_.RessourcePrise = false;
    RequestLine().Close();
    if (host_.CloseCommDialog)
        host_.CloseCommDialog();
    host_.withTvkData([](TTvkData& d) {
        d.TvkInfo.ProgramName.setText(QString());
        d.TvkInfo.ProgramDate.setText(QString());
        d.TvkInfo.ProgramTime.setText(QString());
    });
    emit LinkCleared();
}

bool TDebugLink::OpenWake()
{
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0)
        return false;
    wakeNotifier_ = new QSocketNotifier(qintptr(wakeFd_), QSocketNotifier::Read, this);
    connect(wakeNotifier_, &QSocketNotifier::activated, this, [this, fd = wakeFd_] {
        uint64_t count = 0;
        if (read(fd, &count, sizeof count) < 0) {
            // Nothing to read: woken already by an earlier round.
        }
        Collect();
    });
    return true;
}

// The notifier may be the sender of the call that stops the link (a box shown
// for a link event lets the user leave debug mode): it is disabled now and
// freed later.
void TDebugLink::CloseWake()
{
    if (wakeNotifier_) {
        wakeNotifier_->setEnabled(false);
        wakeNotifier_->deleteLater();
    }
    wakeNotifier_ = nullptr;
    if (wakeFd_ >= 0)
        close(wakeFd_);
    wakeFd_ = -1;
}

// Called from the poll thread while the link runs (the descriptor is closed
// only after the thread has been joined).
void TDebugLink::Wake()
{
    const uint64_t one = 1;
    if (write(wakeFd_, &one, sizeof one) < 0) {
        // The counter is full: the user-interface thread is woken already.
    }
}

void TDebugLink::PublishView()
{
    if (thread_)
        thread_->SetView(ReadView());
}

void TDebugLink::Collect()
{
    // A box shown for an event runs an event loop: the events that come in
    // the meantime wait for the next call.
    if (!thread_ || collecting_)
        return;
    collecting_ = true;
    for (const TLinkEvent& event : thread_->TakeEvents()) {
        emit LinkShown(event.Notice, event.Version);
        if (!thread_)
            break;   // stopped while the box was shown
    }
    collecting_ = false;
    PublishView();
}

TPollView TDebugLink::ReadView() const
{
    TPollView view;
    view.TerminalOpened = host_.TerminalOpened;
    view.ScopeOpened = host_.ScopeOpened;
    view.OptionOpened = host_.OptionOpened;
    view.TaskOpened = host_.TaskOpened;
    view.TaskCount = host_.TaskList ? host_.TaskList->Count() : 0;
    return view;
}
