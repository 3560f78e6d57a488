#pragma once
// The dialer's tests: a host context whose controller port COM2 leads (QLN.INI
// [Ports]) to a scripted Hayes modem on a pseudo-terminal, a project DEMO.PRJ
// with its folder, and the dialer window driven by objectName as a user would,
// the test's own event loop running until a sequence ends.
#include "dialer/DialForm.h"
#include "model/host/HostContext.h"
#include "tests/dialer/HayesPeer.h"
#include "tests/support/TestSupport.h"

#include <memory>

class DialerTest : public QuilderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Maps COM2 to this device.
    void mapPort(const QString& device);
    // Starts a Hayes peer with the script and maps COM2 to it.
    void startPeer(THayesScript script = {});
    // Opens the window (its showing tests the port).
    TDialForm* openWindow();
    // Types the number, presses Dial and lets the sequence run to its end.
    void dial(const QString& number = QStringLiteral("0123"));
    void hangup();
    // Presses a button and runs the event loop until the sequence ends.
    void press(const char* button);
    // Runs the event loop until the sequence ends (fails after the limit).
    void runToEnd(int limitMs = 90000);

    // Every byte the modem read, once it has read the line to its end.
    QByteArray received() const;
    QString transcriptPath() const;
    QByteArray transcript() const;
    QString status() const;
    // The dialer's text of that number.
    static QString text(int number);
    // The transcript equals tests/dialer/golden/<name>.LOG byte for byte.
    void expectGolden(const char* name) const;

    THostContext host;
    THostContext* hostVariable = &host;
    std::unique_ptr<THayesPeer> peer;
    TDialForm* window = nullptr;
};
