#pragma once
// The part of the link that runs on the link's own thread (LinkThread): it
// owns the QSerialPort and does the exchanges with blocking waits, so the port
// is only ever driven from the thread it lives in.
#include "comm/PortSettings.h"
#include "model/protocol/Messages.h"

#include <QElapsedTimer>

class QSerialPort;

class TLinkWorker {
public:
    TLinkWorker();
    ~TLinkWorker();
    TLinkWorker(const TLinkWorker&) = delete;
    TLinkWorker& operator=(const TLinkWorker&) = delete;

    bool open(const TPortSettings& settings);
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
    bool writeAll(const QByteArray& bytes);
    void discardInput();
    void drainUntilQuiet(int deadlineMs, const QElapsedTimer& clock);
    uint8_t awaitReply(const tInfoDuPC& request, tInfoVersPC& reply, int timeoutMs);
    void pull(int waitMs);

    QSerialPort* port_ = nullptr;
    QByteArray input_;        // bytes read from the port, not yet taken
    qsizetype lastCount_ = 0;   // input_ size at the last carIn
};
