#pragma once
// quilder-sim in-process on a pseudo-terminal, reached through the program's
// communication library (build/bin/LIB/KRDCOM.so, loaded as the program loads
// it) on COM1: the same serial code a real port uses. The frames the
// simulator logs are the evidence the tests read.
#include "comm/sim/Simulator.h"
#include "model/host/HostContext.h"
#include <QString>

class SimLink {
public:
    SimLink();
    ~SimLink();
    // Starts the simulator (its log in logPath), maps COM1 to it in QLN.INI,
    // loads KRDCOM and binds its entry points into the host; false with the
    // reason in Error().
    bool Start(THostContext& host, const QString& logPath);
    // Opens the request line without a poll thread: only the terminal's own
    // requests reach the simulator.
    void OpenLine(THostContext& host);
    void CloseLine();

    TSimulator& Sim() { return *sim_; }
    QString Error() const { return error_; }
    // The records the program sent since the last clear (frames checked for
    // their start, CRC and end first), once the simulator has read the line
    // to its end.
    QList<QByteArray> SentRecords(QString* badFrame = nullptr) const;

private:
    std::unique_ptr<TSimulator> sim_;
    void* library_ = nullptr;
    bool lineOpen_ = false;
    FnVoid close_ = nullptr;
    QString error_;
};

// CRC-16/MODBUS, written here from its definition (an oracle of the link's own).
uint16_t Crc16ModbusOracle(const QByteArray& bytes);
