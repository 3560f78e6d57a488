#pragma once
// The part of the link that runs on the link's own thread (LinkThread): it
// owns the QSerialPort and does the exchanges with blocking waits, so the port
// is only ever driven from the thread it lives in.
#include "comm/PortSettings.h"
#include "platform/PortCause.h"
#include "model/protocol/Messages.h"

#include <QElapsedTimer>
#include <QString>
#include <deque>
#include <map>

class QSerialPort;

class TLinkWorker {
public:
    TLinkWorker();
    ~TLinkWorker();
    TLinkWorker(const TLinkWorker&) = delete;
    TLinkWorker& operator=(const TLinkWorker&) = delete;

    // False when the port cannot be opened or set up; openCause() then says
    // why (PortCause.h).
    bool open(const TPortSettings& settings);
    TPortCause openCause() const { return openCause_; }
    void close();
    bool isOpen() const;

    // One request, tried up to tries times; *triesMade counts them.
    uint8_t exchange(const tInfoDuPC& request, tInfoVersPC& reply, int timeoutMs, int tries, int* triesMade);

    bool sendChar(char c);
    uint8_t receiveChar(char* buffer, uint16_t count);
    uint16_t carIn();
    uint16_t carOut();
    void setRts(bool on);

private:
    // A try on the line whose reply has not come yet.
    struct TPending {
        tInfoDuPC request;
        QByteArray image;       // its bytes, to know a retry of the same request
        qint64 sentMs;          // on the steady clock (nowMs)
        int timeoutMs;          // its exchange's time-out
        quint64 exchange;       // the exchange it belongs to
        int attempt;            // 1 for the exchange's first try
    };
    // What the frames at the front of the input amounted to.
    enum class TTaken { Nothing, Answered, Refused, Damaged };

    bool writeAll(const QByteArray& bytes);
    void discardInput();
    void drainUntilQuiet(qint64 untilMs);
    bool settle(const tInfoDuPC& request, const QByteArray& image, tInfoVersPC& reply, int patienceMs);
    uint8_t awaitReply(const tInfoDuPC& request, const QByteArray& image, tInfoVersPC& reply, int timeoutMs);
    TTaken takeFrames(const tInfoDuPC& request, const QByteArray& image, tInfoVersPC& reply, bool* stale);
    QByteArray triesNote(const TPending& first, const tInfoVersPC& received) const;
    void pull(int waitMs);
    qint64 patienceMs(int timeoutMs) const;
    qint64 awaitedUntil(const TPending& p) const;
    bool earlierAlike(const TPending& p, const tInfoDuPC& request, const QByteArray& image) const;
    bool alikeAwaited(const tInfoDuPC& request, const QByteArray& image) const;

    QSerialPort* port_ = nullptr;
    TPortCause openCause_ = TPortCause::Other;
    // What is known of the tries on a device: it outlives an opening, since
    // a controller still answering the tries of an earlier opening answers
    // them before anything sent after it (kept per device between openings).
    struct TAwaited {
        std::deque<TPending> pending;   // oldest first
        qint64 lastReplyMs = -1;        // when the last reply came
        qint64 slowestMs = 0;           // the longest a reply has taken
    };
    static std::map<QString, TAwaited>& kept();
    static TAwaited takeAwaited(const QString& device);
    static void keepAwaited(const QString& device, TAwaited awaited);

    QString device_;                   // while open
    TAwaited awaited_;
    std::deque<TPending>& pending_ = awaited_.pending;
    qint64& lastReplyMs_ = awaited_.lastReplyMs;
    qint64& slowestMs_ = awaited_.slowestMs;
    quint64 exchange_ = 0;             // the exchange in progress (unique in the program)
    int triesSent_ = 0;                // by the exchange in progress
    QByteArray input_;        // bytes read from the port, not yet taken
    qsizetype lastCount_ = 0;   // input_ size at the last carIn
};
