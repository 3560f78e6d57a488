#pragma once
// A controller behind a fake communication library, for the request routine
// and the poll thread: its SendMessage entry answers the poll requests from a
// small model, records every request, notices two exchanges on the line at
// once, and fails as the test scripts it. One fake at a time (the entry points
// are plain functions, as the library's are).
#include "model/host/HostContext.h"
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// A request as the fake saw it.
struct SeenRequest {
    tMessagePC code;
    uint8_t argument;   // the slot, LastTask or NumberOfRequest of the request; else 0
    bool answered;
};

class FakeController {
public:
    FakeController();    // answers from now on
    ~FakeController();

    // Puts the fake's entry points into a host context, as binding would.
    void Bind(THostContext& host);

    // Script.
    void SetSilent(bool silent);                  // version requests get no reply
    void SetBlankProgram(bool blank);             // the program name is erased flash
    void SetWrongCode(tMessagePC code);           // replies to it carry another code
    void SetShortReply(tMessagePC code);          // replies to it are one byte short
    // Run inside every exchange, with the line held (not the fake's lock).
    void SetInside(std::function<void(const tInfoDuPC&)> inside);

    std::vector<SeenRequest> Requests() const;
    int Count(tMessagePC code) const;
    bool Overlapped() const { return overlapped_; }
    int Opened() const { return opened_; }
    int Closed() const { return closed_; }

    // The answers the model gives.
    static QString Version() { return QStringLiteral("2.5"); }
    static TCardStatus CardStatusOf(uint8_t slot);
    static TTaskStatus EntryOf(int index);

private:
    static uint8_t SendMessage(tInfoDuPC* request, tInfoVersPC* reply, uint16_t timeOut, uint8_t retry);
    static bool OpenCommDialog(uint8_t port);
    static void CloseCommDialog();
    uint8_t Answer(const tInfoDuPC& request, tInfoVersPC& reply);

    mutable std::mutex mutex_;
    std::vector<SeenRequest> requests_;
    bool silent_ = false;
    bool blankProgram_ = false;
    int wrongCode_ = -1;
    int shortReply_ = -1;
    std::function<void(const tInfoDuPC&)> inside_;
    std::atomic<int> onLine_{0};
    std::atomic<bool> overlapped_{false};
    std::atomic<int> opened_{0};
    std::atomic<int> closed_{0};
};
