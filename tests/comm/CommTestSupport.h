#pragma once
// A simulator on a pseudo-terminal mapped to COM1 in a fresh QLN.INI, and the
// communication library KRDCOM loaded from the build's program tree as the
// program loads it.
#include "comm/sim/Simulator.h"
#include "model/host/HostContext.h"
#include "tests/support/TestSupport.h"

#include <memory>

// KRDCOM's entry points, bound by name from bin/LIB/KRDCOM.so into the host
// context's fields of the same names (SendMessage into SendMessageToTvk), as
// the program binds them. Loaded once per test program; a missing library or
// name fails the test.
const THostContext& krdcom();

class CommTest : public QuilderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a (new) simulator with these options and maps COM1 to it.
    void startSim(TSimOptions options = {});
    // Opens COM1 through KRDCOM.
    void openLink();

    // One request with the given time-out and retry through KRDCOM.
    uint8_t send(tInfoDuPC& q, tInfoVersPC& a, uint16_t timeOut = 10, uint8_t retry = 1);

    // Every frame the simulator logged, once it has read the line to its end.
    QList<TSimFrame> framesRead() const;
    // Requests read whole (good CRC), once the line is read to its end.
    int requestsRead() const;
    // Frames the simulator read (requests) and sent (replies), once the line
    // is read to its end.
    QList<QByteArray> received() const;
    QList<QByteArray> sent() const;

    std::unique_ptr<TSimulator> sim;
};

// A request of the code with its usual length.
tInfoDuPC makeRequest(tMessagePC code);
