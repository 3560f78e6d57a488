#pragma once
// A Hayes modem written for the tests, on a pseudo-terminal: it reads command
// lines ending in a carriage return, echoes them (unless told not to), answers
// "\r\nOK\r\n" or the reply its script gives, dials into an on-line state with
// a CONNECT (or BUSY) after a delay, and in the on-line state leaves for
// command mode on "+++" followed by a guard time of silence. Each scenario of
// the dialer's tests is one script.
#include "comm/sim/Pty.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

struct THayesScript {
    bool echo = true;
    bool silent = false;               // says nothing at all, not even the echo
    QMap<QByteArray, QByteArray> replies;   // command line (without CR) -> result text, else "OK"
    QByteArray dialResult = "CONNECT 33600";
    int dialDelayMs = 100;             // from the dial command to its result
    bool splitReplies = false;         // "\r\n" first, the rest 20 ms later
    int guardMs = 200;                 // silence after "+++" before the OK
    QByteArray extraReply;             // sent after every reply (noise, long replies)
    QByteArray afterEscape;            // the remote side's data arriving just after "+++", in the guard time
};

class THayesPeer {
public:
    explicit THayesPeer(THayesScript script = {});
    ~THayesPeer();
    THayesPeer(const THayesPeer&) = delete;
    THayesPeer& operator=(const THayesPeer&) = delete;

    bool start(QString* error = nullptr);
    void stop();
    QString ptyPath() const { return pty_.path; }

    // Every byte the peer has read from the line so far.
    QByteArray received() const;
    // Whether the peer has read the line to its end (TPtyReader).
    quint64 lineMark() const { return reader_.lineMark(); }
    bool lineReadSince(quint64 mark) const { return reader_.lineReadSince(mark); }
    // Whether the line is up (dialled and not hung up).
    bool online() const;
    // Sends bytes now, unasked.
    void say(const QByteArray& bytes);

private:
    struct TPending {
        qint64 atMs;
        QByteArray bytes;
    };
    void serve();
    void take(char c, qint64 now);
    void command(const QByteArray& line, qint64 now);
    void reply(const QByteArray& text, qint64 now, int delayMs = 0);
    void send(qint64 atMs, const QByteArray& bytes);
    void flushDue(qint64 now);

    THayesScript script_;
    TPty pty_;   // the peer keeps the slave open: the line never hangs up between openings
    TPtyReader reader_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    QByteArray received_;
    QByteArray line_;
    QList<TPending> pending_;
    bool online_ = false;
    int pluses_ = 0;
    qint64 lastByteMs_ = 0;
};
