/*
 * Plays the controller for a host context's communication entry points and keeps a log of what it
 * was asked. Bind installs static functions, which carry no object, so they reach the fake through
 * the file's current pointer. SendMessage checks for overlapping exchanges, runs the scripted
 * callback, then has Answer log the request and build the reply. The script, the log and the
 * callback are guarded by mutex_, while the line and dialog counters are atomics. Without a live
 * fake, requests get kNoReply and the dialog calls count nothing.
 */
#include "tests/shell/FakeController.h"

namespace {

FakeController* current = nullptr;

constexpr uint8_t kNoReply = 2;

uint8_t ArgumentOf(const tInfoDuPC& request)
{
    switch (request.typeMessage) {
    case tMessagePC::msgGetCardStatus: return request.PosCardStatus;
    case tMessagePC::msgGetProgramStatus: return request.LastTask;
    case tMessagePC::msgGetData: return request.Request.NumberOfRequest;
    default: return 0;
    }
}

} // namespace

FakeController::FakeController() { current = this; }

FakeController::~FakeController()
{
    // A fake built later takes over current, so an older one that dies after that must leave the
    // pointer alone.
    if (current == this)
        current = nullptr;
}

void FakeController::Bind(THostContext& host)
{
    host.SendMessageToTvk = &FakeController::SendMessage;
    host.OpenCommDialog = &FakeController::OpenCommDialog;
    host.CloseCommDialog = &FakeController::CloseCommDialog;
}

void FakeController::SetSilent(bool silent) { std::lock_guard<std::mutex> l(mutex_); silent_ = silent; }
void FakeController::SetBlankProgram(bool blank) { std::lock_guard<std::mutex> l(mutex_); blankProgram_ = blank; }
void FakeController::SetWrongCode(tMessagePC code) { std::lock_guard<std::mutex> l(mutex_); wrongCode_ = int(code); }
void FakeController::SetShortReply(tMessagePC code) { std::lock_guard<std::mutex> l(mutex_); shortReply_ = int(code); }

void FakeController::SetInside(std::function<void(const tInfoDuPC&)> inside)
{
    std::lock_guard<std::mutex> l(mutex_);
    inside_ = std::move(inside);
}

std::vector<SeenRequest> FakeController::Requests() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return requests_;
}

int FakeController::Count(tMessagePC code) const
{
    int n = 0;
    // Requests() takes mutex_ and returns a copy. Locking here as well would deadlock, since
    // std::mutex is not recursive.
    for (const SeenRequest& r : Requests())
        n += r.code == code;
    return n;
}

TCardStatus FakeController::CardStatusOf(uint8_t slot)
{
    TCardStatus status;
    // Each slot gets its own byte run: slot 2 gives 32, 33, 34 and so on, cut to eight bits.
    for (size_t i = 0; i < status.bytes.size(); ++i)
        status.bytes[i] = uint8_t(slot * 16 + i);
    return status;
}

TTaskStatus FakeController::EntryOf(int index) { return {TStatus::Running, uint16_t(1000 + index)}; }

bool FakeController::OpenCommDialog(uint8_t)
{
    if (current)
        ++current->opened_;
    return true;
}

void FakeController::CloseCommDialog()
{
    if (current)
        ++current->closed_;
}

uint8_t FakeController::SendMessage(tInfoDuPC* request, tInfoVersPC* reply, uint16_t, uint8_t)
{
    FakeController* fake = current;
    if (!fake)
        return kNoReply;
    // fetch_add returns the count before this exchange, so anything but 0 means another one is
    // still inside. The flag is never cleared.
    if (fake->onLine_.fetch_add(1) != 0)
        fake->overlapped_ = true;
    // The callback is copied under the lock but runs after its release, so it may itself call
    // Requests() or the setters.
    std::function<void(const tInfoDuPC&)> inside;
    {
        std::lock_guard<std::mutex> l(fake->mutex_);
        inside = fake->inside_;
    }
    if (inside)
        inside(*request);
    const uint8_t result = fake->Answer(*request, *reply);
    fake->onLine_.fetch_sub(1);
    return result;
}

uint8_t FakeController::Answer(const tInfoDuPC& request, tInfoVersPC& reply)
{
    std::lock_guard<std::mutex> l(mutex_);
    const bool silent = silent_ && request.typeMessage == tMessagePC::msgGetVersion;
    requests_.push_back({request.typeMessage, ArgumentOf(request), !silent});
    if (silent)
        return kNoReply;
    reply.typeMessage = request.typeMessage;
    // The length is set before the script's faults, because the short reply below subtracts from
    // it.
    reply.longueur = uint16_t(replyLength(request));
    switch (request.typeMessage) {
    case tMessagePC::msgGetVersion:
        reply.Version.setText(Version());
        break;
    case tMessagePC::msgGetTvkInfo:
        if (blankProgram_) {
            reply.TvkInfo.ProgramName.raw.fill(0xFF);
            reply.TvkInfo.ProgramDate.raw.fill(0xFF);
            reply.TvkInfo.ProgramTime.raw.fill(0xFF);
        } else {
            reply.TvkInfo.ProgramName.setText(QStringLiteral("DEMO"));
            reply.TvkInfo.ProgramDate.setText(QStringLiteral("12/12/2026"));
            reply.TvkInfo.ProgramTime.setText(QStringLiteral(" 14:00:00"));
        }
        break;
    case tMessagePC::msgGetCardStatus:
        reply.CardStatus = CardStatusOf(request.PosCardStatus);
        break;
    case tMessagePC::msgGetData:
        reply.Answer.NumberOfAnswer = request.Request.NumberOfRequest;
        // Three requests are answered with 100, 101 and 102.
        for (int i = 0; i < request.Request.NumberOfRequest; ++i)
            reply.Answer.DataAnswerTab[size_t(i)].setLI(100 + i);
        break;
    case tMessagePC::msgGetProgramStatus:
        for (size_t i = 0; i < reply.ProgramStatus.size(); ++i)
            reply.ProgramStatus[i] = EntryOf(int(i));
        break;
    case tMessagePC::msgGetTvkStatus:
        reply.TvkStatus = {true, 7};
        break;
    case tMessagePC::msgScopeState:
        reply.etatScope = tEtatScope::plein;
        break;
    default:
        break;
    }
    // Flipping the lowest bit always yields a different code, while the body stays that of the
    // right answer.
    if (int(request.typeMessage) == wrongCode_)
        reply.typeMessage = tMessagePC(uint8_t(request.typeMessage) ^ 1);
    // Only the announced length shrinks. The result is still 0, so the caller has to notice either
    // fault from the reply itself.
    if (int(request.typeMessage) == shortReply_)
        reply.longueur = uint16_t(reply.longueur - 1);
    return 0;
}
