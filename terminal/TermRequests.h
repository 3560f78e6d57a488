#pragma once
// The terminal's one request routine (SendMessageToTvk) and the exchanges
// built on it. Every controller exchange of the terminal passes here: it
// gives up with a beep when another user request runs (the main window's
// RessourcePrise), else holds RessourcePrise and its own RequestInProgress
// around the main window's SendMessageToThread, with the hourglass shown.
//
// Each exchange reads its time-out and retry count from QLN.INI just before
// it sends, under the message's key, and so writes them back there.
#include "model/protocol/Messages.h"
#include "terminal/TermContext.h"
#include <QString>
#include <functional>

// Result of a request refused because another runs.
inline constexpr uint8_t kTermRequestRefused = 1;
// Result of a request not sent because the user stopped the command.
inline constexpr uint8_t kTermRequestStopped = 0xFB;

// The key and defaults under which a message's time-out and retry count are
// kept.
struct TTermMessageKey {
    const char* Key;
    int TimeOut;
    int Retry;
};

namespace termkeys {
inline constexpr TTermMessageKey Start{"msgStart", 10, 3};
inline constexpr TTermMessageKey Kill{"msgKill", 10, 3};
inline constexpr TTermMessageKey Stop{"msgStop", 10, 3};
inline constexpr TTermMessageKey Resume{"msgResume", 10, 3};
inline constexpr TTermMessageKey RestartSystem{"msgRestartSystem", 10, 1};
inline constexpr TTermMessageKey GetCN_OK{"msgGetCN_OK", 10, 3};
inline constexpr TTermMessageKey SetCN_OK{"msgSetCN_OK", 10, 3};
inline constexpr TTermMessageKey ResetCN_OK{"msgResetCN_OK", 10, 3};
inline constexpr TTermMessageKey SavedVarState{"msgSavedVarState", 10, 3};
inline constexpr TTermMessageKey GetSavedVar{"msgGetSavedVar", 10, 3};
inline constexpr TTermMessageKey SetSavedVar{"msgSetSavedVar", 10, 3};
inline constexpr TTermMessageKey GetVar{"msgGetVar", 10, 3};
inline constexpr TTermMessageKey SetVar{"msgSetVar", 10, 3};
inline constexpr TTermMessageKey GetETOR{"msgGetETOR", 10, 3};
inline constexpr TTermMessageKey GetSTOR{"msgGetSTOR", 10, 3};
} // namespace termkeys

// A request of the code with the given total length (data fields to be set).
tInfoDuPC TermRequest(tMessagePC code, uint16_t length);

class TTermRequester {
public:
    explicit TTermRequester(const TTermContext& context) : context_(context) {}

    // The request routine: 0 when the reply is filled, 1 when refused because
    // another user request runs, else SendMessageToThread's failure code.
    uint8_t SendMessageToTvk(tInfoDuPC request, tInfoVersPC& reply, uint16_t timeOut, uint8_t retry);
    // The same with the time-out and retry count read for the key.
    uint8_t Send(const tInfoDuPC& request, tInfoVersPC& reply, const TTermMessageKey& key);
    // Asks whether the controller's saved values are valid: true with ok set
    // from the reply, false (ok unchanged) when the exchange failed.
    bool GetSavedVarState(uint8_t& ok);

    bool RequestInProgress() const { return requestInProgress_; }

    // The user stopped the running command: the exchange in flight ends as
    // it would, and no request is sent (result kTermRequestStopped, no beep)
    // until Resume.
    void Stop() { stopped_ = true; }
    void Resume() { stopped_ = false; }
    bool Stopped() const { return stopped_; }
    // Called as each exchange has ended (the window acts then on a close
    // asked while the exchange was in flight).
    void SetEnded(std::function<void()> ended) { ended_ = std::move(ended); }

private:
    const TTermContext& context_;
    bool requestInProgress_ = false;
    bool stopped_ = false;
    std::function<void()> ended_;
};
