#include "shell/CommThread.h"
#include <algorithm>
#include <chrono>
#include <ctime>
#include <pthread.h>

using namespace std::chrono_literals;

namespace {

constexpr auto kCyclePeriod = 100ms;
constexpr auto kSlotPause = 1ms;
constexpr auto kGroupPause = 10ms;
constexpr uint8_t kLinkCount = 5;   // failed version requests in a row that declare the link down
constexpr int kVersionWidth = 16;

using M = tMessagePC;

// Fixed time-outs and retries of the poll requests (no configuration key).
constexpr TCommThread::TFixed kQuick{10, 1};
constexpr TCommThread::TFixed kPatient{10, 5};

tInfoDuPC Request(tMessagePC code)
{
    tInfoDuPC request;
    request.typeMessage = code;
    return request;
}

} // namespace

TCommThread::TCommThread(THostContext& host, FnSendMessage send, std::function<void()> wake)
    : host_(host), send_(send), wake_(std::move(wake))
{
}

TCommThread::~TCommThread() { Stop(); }

void TCommThread::Start(const TPollView& view)
{
    if (thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = false;
        view_ = view;
        events_.clear();
    }
    cycles_ = 0;
    connected_ = false;
    thread_ = std::thread([this] { Execute(); });
}

void TCommThread::Stop()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_all();
    thread_.join();
}

bool TCommThread::Running() const { return thread_.joinable(); }

std::chrono::nanoseconds TCommThread::CpuTime()
{
    clockid_t clock;
    timespec t{};
    if (!thread_.joinable() || pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &t) != 0)
        return {};
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

void TCommThread::SetView(const TPollView& view)
{
    std::lock_guard<std::mutex> lock(mutex_);
    view_ = view;
}

TPollView TCommThread::View() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return view_;
}

std::vector<TLinkEvent> TCommThread::TakeEvents()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<TLinkEvent> events(events_.begin(), events_.end());
    events_.clear();
    return events;
}

void TCommThread::Post(TLinkNotice notice)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back({notice, version_});
    }
    if (wake_)
        wake_();
}

template <typename Duration>
bool TCommThread::Pause(Duration d)
{
    return PauseUntil(std::chrono::steady_clock::now() + d);
}

bool TCommThread::PauseUntil(std::chrono::steady_clock::time_point t)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return !stopped_.wait_until(lock, t, [this] { return stop_; });
}

// ---------------------------------------------------------------- the cycle

void TCommThread::Execute()
{
    linkCounter_ = 0;
    version_.clear();
    Post(TLinkNotice::Started);
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        // Cycles start on a 100 ms beat: one that ran late is made up by the
        // next ones starting sooner, so the rate holds; only a whole beat
        // missed is given up.
        next += kCyclePeriod;
        next = std::max(next, std::chrono::steady_clock::now() - kCyclePeriod);
        if (!PauseUntil(next))
            break;
        Cycle();
        ++cycles_;
        if (wake_)
            wake_();
    }
}

void TCommThread::Cycle()
{
    tInfoVersPC reply;
    if (Exchange(Request(M::msgGetVersion), reply, kQuick)) {
        linkCounter_ = kLinkCount;
        version_ = (QStringLiteral("OS Version ") + reply.Version.text()).left(kVersionWidth);
    } else if (linkCounter_ > 0) {
        --linkCounter_;
    }
    if (linkCounter_ == 0) {
        if (connected_) {
            host_.withTvkData([](TTvkData& d) { d.ScopeStatus = tEtatScope::vide; });
            connected_ = false;
            Post(TLinkNotice::Down);
        }
        return;
    }
    if (!connected_)
        LinkUp();
    connected_ = true;
    PollCards();
    if (!Pause(kGroupPause))
        return;
    const TPollView view = View();
    PollWatchValues(view);
    if (!Pause(kGroupPause))
        return;
    PollProgramStatus(view);
    if (!Pause(kGroupPause))
        return;
    PollTvkStatus(view);
    if (!Pause(kGroupPause))
        return;
    PollScopeState(view);
}

// The link has just come up: the controller's program is read again, and a
// controller without a program gets its cards initialised.
void TCommThread::LinkUp()
{
    tInfoVersPC reply;
    if (Exchange(Request(M::msgGetTvkInfo), reply, kPatient)) {
        host_.withTvkData([&](TTvkData& d) { d.TvkInfo = reply.TvkInfo; });
        if (reply.TvkInfo.ProgramName.blank()) {
            tInfoVersPC ignored;
            Exchange(Request(M::msgInitCards), ignored, kPatient);
        }
    }
    Post(TLinkNotice::Up);
}

// Only the slots whose card dialog is open are asked for their status.
void TCommThread::PollCards()
{
    for (uint8_t slot = 0; slot < kCardSlots; ++slot) {
        const bool needed = host_.withTvkData([slot](TTvkData& d) { return d.CardStatusTab[slot].NeededBySetup; });
        if (needed) {
            tInfoDuPC request = Request(M::msgGetCardStatus);
            request.PosCardStatus = slot;
            tInfoVersPC reply;
            if (Exchange(request, reply, kQuick))
                host_.withTvkData([&](TTvkData& d) { d.CardStatusTab[slot].CardStatus = reply.CardStatus; });
        }
        if (!Pause(kSlotPause))
            return;
    }
}

// The terminal's watch list, while the terminal is open and lists anything.
void TCommThread::PollWatchValues(const TPollView& view)
{
    if (!view.TerminalOpened)
        return;
    tInfoDuPC request = Request(M::msgGetData);
    const TRequest sent = host_.withTvkData([](TTvkData& d) { return d.Request; });
    request.Request = sent;
    if (request.Request.NumberOfRequest == 0)
        return;
    request.Request.NumberOfRequest = std::min<uint8_t>(request.Request.NumberOfRequest, kDataNumbers);
    tInfoVersPC reply;
    // The answers are kept only for the table they answer: a table the
    // terminal changed meanwhile (an entry deleted, its answers moved with
    // the entries) waits for the next cycle's answers.
    if (Exchange(request, reply, kQuick))
        host_.withTvkData([&](TTvkData& d) {
            if (d.Request == sent)
                d.Answer = reply.Answer;
        });
}

// The task states of the n project tasks (tasks 0 to n + 1) and the loads
// after them: entries 0 to 2n + 2, as far as the mailbox's table reaches (the
// last loads are dropped for more than 30 tasks).
void TCommThread::PollProgramStatus(const TPollView& view)
{
    if (!view.TerminalOpened && view.TaskOpened == 0)
        return;
    const int n = std::clamp(view.TaskCount, 0, 253);
    tInfoDuPC request = Request(M::msgGetProgramStatus);
    request.FirstTask = 0;
    request.LastTask = uint8_t(n + 1);
    tInfoVersPC reply;
    if (!Exchange(request, reply, kQuick))
        return;
    const int entries = std::min({2 * n + 3, kProgramStatusEntries, int(reply.ProgramStatus.size())});
    host_.withTvkData([&](TTvkData& d) {
        std::copy_n(reply.ProgramStatus.begin(), entries, d.ProgramStatus.begin());
    });
}

void TCommThread::PollTvkStatus(const TPollView& view)
{
    tInfoVersPC reply;
    if (view.OptionOpened && Exchange(Request(M::msgGetTvkStatus), reply, kQuick))
        host_.withTvkData([&](TTvkData& d) { d.TvkStatus = reply.TvkStatus; });
}

void TCommThread::PollScopeState(const TPollView& view)
{
    tInfoVersPC reply;
    if (view.ScopeOpened && Exchange(Request(M::msgScopeState), reply, kQuick))
        host_.withTvkData([&](TTvkData& d) { d.ScopeStatus = reply.etatScope; });
}

// A reply counts only when the link says so, it echoes the request's code and
// it is long enough for every field its reader takes.
bool TCommThread::Exchange(tInfoDuPC request, tInfoVersPC& reply, TFixed fixed)
{
    request.longueur = uint16_t(requestLength(request));
    reply = tInfoVersPC{};
    if (send_(&request, &reply, fixed.TimeOut, fixed.Retry) != 0)
        return false;
    return reply.typeMessage == request.typeMessage && reply.longueur >= replyLength(request);
}
