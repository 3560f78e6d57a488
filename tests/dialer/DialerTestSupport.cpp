/*
 * Drives the dialer window in the test's own process while a peer or another device answers on the
 * mapped port. The port has to be mapped first, by startPeer or mapPort, then openWindow must run,
 * since the button and status helpers look up their widgets through window. Each press returns
 * after the dialer's sequence has ended, so the status label, the transcript and the peer's bytes
 * can be read straight after it.
 */
#include "tests/dialer/DialerTestSupport.h"

#include "dialer/DialLibrary.h"

#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "tests/support/LineWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

void DialerTest::SetUp()
{
    QuilderTest::SetUp();
    SetLanguageRessource(QStringLiteral("KRDDIA.STR"));
    host.CommPC = 2;
    host.ProjectFile = path(QStringLiteral("DEMO.PRJ"));
    host.ProjectOpened = true;
    writeFile(host.ProjectFile, "[Project]\r\n");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("DEMO.REP"))));
    DialerCallDown();   // no call left up by an earlier test
}

void DialerTest::TearDown()
{
    // The window goes before the peer, so the modem's end of the line is still there while the
    // window is destroyed.
    if (window)
        delete window;
    window = nullptr;
    DialerCallDown();
    peer.reset();
    QuilderTest::TearDown();
}

void DialerTest::mapPort(const QString& device)
{
    IniFile ini(home() + QStringLiteral("/QLN.INI"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM2"), device));
}

void DialerTest::startPeer(THayesScript script)
{
    peer = std::make_unique<THayesPeer>(std::move(script));
    QString error;
    ASSERT_TRUE(peer->start(&error)) << error.toStdString();
    mapPort(peer->ptyPath());
}

TDialForm* DialerTest::openWindow()
{
    window = new TDialForm(&hostVariable);
    // TearDown deletes the window through this pointer; if a close freed it too, that would be a
    // second delete.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    return window;
}

void DialerTest::dial(const QString& number)
{
    window->findChild<QLineEdit*>(QStringLiteral("DialEdit"))->setText(number);
    press("DialButtonDial");
}

void DialerTest::hangup()
{
    press("DialButtonHangup");
}

void DialerTest::press(const char* button)
{
    window->findChild<QPushButton*>(QLatin1String(button))->click();
    runToEnd();
}

void DialerTest::runToEnd(int limitMs)
{
    // The result of the wait is not used because the assertion below tests the same condition
    // again. A failed ASSERT leaves only this helper, so the test that called it runs on.
    waitUntil([&] { return !window->SequenceRunning(); }, std::chrono::milliseconds(limitMs));
    ASSERT_FALSE(window->SequenceRunning()) << "the sequence did not end";
}

QByteArray DialerTest::received() const
{
    waitLineRead(*peer);
    return peer->received();
}

QString DialerTest::transcriptPath() const
{
    return path(QStringLiteral("DEMO.REP/DEMO.LOG"));
}

QByteArray DialerTest::transcript() const
{
    return readFile(transcriptPath());
}

QString DialerTest::status() const
{
    return window->findChild<QLabel*>(QStringLiteral("DialLabelStatus"))->text();
}

QString DialerTest::text(int number)
{
    return ReadString(uint16_t(number));
}

void DialerTest::expectGolden(const char* name) const
{
    const QString golden = sourcePath(QStringLiteral("tests/dialer/golden/%1.LOG").arg(QLatin1String(name)));
    const QByteArray expected = readFile(golden);
    const QByteArray actual = transcript();
    EXPECT_EQ(firstDifference(expected, actual), "") << name << ": got\n" << actual.toStdString();
}
