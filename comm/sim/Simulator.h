#pragma once
// quilder-sim's engine: a simulated controller on a pseudo-terminal. It opens
// the pty, serves it from a thread of its own, reads framed requests (and, in
// the controller's programming mode, operating-system frames; outside frames,
// the memory-clear streams), answers them from its controller model and
// frames the replies. Its receiver resynchronises as a controller's UART
// does: a pause of more than two character times (and kSimScheduleSlackMs)
// ends a partial frame, and after a damaged frame the search for the next one
// starts again at the byte after the damaged frame's start. It logs every frame with a timestamp, can pace its
// replies at the line's real byte rate (a request counts as received only when
// its bytes would have crossed the line, and the reply starts at that moment,
// each byte at its own deadline on the line's clock), and can spoil the link
// on demand.
//
// Used in-process by tests (start, ptyPath, setFaults, withModel, frames,
// lineMark and lineReadSince) and as a process by the quilder-sim tool.
#include "comm/sim/ControllerModel.h"
#include "comm/sim/Pty.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <mutex>
#include <functional>
#include <thread>

// Faults of the link. Counts apply to the next requests and run down; -1 means
// every one.
struct TSimFaults {
    int silence = 0;       // requests left unanswered
    int badCrc = 0;        // replies sent with a wrong CRC
    int wrongCode = 0;     // replies sent under the next message's code
    int refuse = 0;        // replies cut to the 3 header bytes (no answer a sender can use)
    int stale = 0;         // replies preceded by a reply to a request of another code
    int delayMs = 0;       // every reply waits this long first
    int dropAfter = -1;    // after this many frames the link drops (-1: never) ...
    int dropFor = -1;      // ... for this many frames, then comes back (-1: for good)
};

// A sender's pause between two bytes that still counts as no pause, on top of
// two character times. A program that writes a frame byte by byte (the
// operating-system update does) is a thread among many: on a machine running
// three times as many jobs as it has cores each byte is a hand-over between
// threads that can wait for a good part of this, and a frame cut there would be a fault of
// the machine's load, not of the program.
inline constexpr int kSimScheduleSlackMs = 1000;

struct TSimOptions {
    bool paced = false;    // replies and requests at the line's byte rate
    int baud = 38400;      // 10 bits a byte (8N1)
    QString logPath;       // the frame log; empty: none
    // Called once, from the simulator's thread, when a write to the log
    // fails (the log is then left alone); none: the failure is only noted.
    std::function<void(const QString& why)> logFailed;
    TSimFaults faults;
};

struct TSimFrame {
    qint64 microseconds;   // since the simulator started: a request when it was read whole, a reply when it starts on the line
    bool fromProgram;      // true: a request the simulator read; false: its reply
    QByteArray bytes;      // the whole frame as on the line
    QString note;          // "bad CRC", "unanswered", "os" ...
};

class TSimulator {
public:
    explicit TSimulator(TSimOptions options = {});
    ~TSimulator();
    TSimulator(const TSimulator&) = delete;
    TSimulator& operator=(const TSimulator&) = delete;

    // Opens the pty and starts serving it; false (with a reason) on failure.
    bool start(QString* error = nullptr);
    void stop();
    QString ptyPath() const { return ptyPath_; }

    void setFaults(const TSimFaults& faults);
    TSimFaults faults() const;

    // Runs f(model) under the simulator's lock.
    template <class F>
    auto withModel(F f)
    {
        std::lock_guard<std::mutex> g(lock_);
        return f(model_);
    }

    QList<TSimFrame> frames() const;
    void clearFrames();
    // Whether the simulator has read the line to its end (TPtyReader):
    // lineReadSince(mark) holds once every byte written to the pty before
    // lineMark() returned has been read and handled (its frame kept, its
    // reply written).
    quint64 lineMark() const { return reader_.lineMark(); }
    bool lineReadSince(quint64 mark) const { return reader_.lineReadSince(mark); }
    // Requests read whole (good CRC), whether answered or not.
    int requestCount() const;

private:
    void serve();
    void handleBuffer();
    void handleRequest(const QByteArray& frame, const QByteArray& record);
    void handleOsFrame(const QByteArray& frame, const QByteArray& record);
    bool linkDropped();
    void reply(const QByteArray& frame, const char* note, qint64 requestBytes);
    qint64 replyStart(qint64 requestBytes) const;
    bool writeOut(const char* bytes, qsizetype size);
    qint64 byteNs() const;
    qint64 gapNs() const;
    // atNs: the frame's moment on the monotonic clock; -1: now.
    void keep(bool fromProgram, const QByteArray& bytes, const QString& note, qint64 atNs = -1);

    TSimOptions options_;
    TControllerModel model_;
    mutable std::mutex lock_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    TPtyReader reader_;
    int master_ = -1;
    int slave_ = -1;   // held open so that the pty never hangs up between clients
    QString ptyPath_;
    QByteArray input_;
    qint64 frameStartNs_ = -1;   // when the first byte of the frame being read arrived
    qint64 lineFreeNs_ = 0;      // when the line is free again after the last reply
    qint64 lastByteNs_ = 0;      // when the last byte read would have arrived on the line
    qint64 startNs_ = 0;
    int frameCount_ = 0;
    bool logFailed_ = false;   // the log failed once: no more writes
    int requestCount_ = 0;
    QList<TSimFrame> frames_;
};
