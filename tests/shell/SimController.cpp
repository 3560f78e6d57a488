#include "tests/shell/SimController.h"
#include "platform/IniFile.h"
#include "tests/support/TestSupport.h"
#include <QDir>

bool SimController::Start(const QStringList& switches, int port)
{
    process_.setProgram(binaryPath(QStringLiteral("tools/quilder-sim")));
    process_.setArguments(switches);
    process_.start();
    if (!process_.waitForStarted(5000) || !process_.waitForReadyRead(5000)) {
        error_ = QStringLiteral("quilder-sim did not start: ") + process_.errorString() +
                 QString::fromLocal8Bit(process_.readAllStandardError());
        return false;
    }
    pty_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    const QString home = qEnvironmentVariable("QUILDER_HOME");
    IniFile ini(home + QStringLiteral("/QLN.INI"));
    if (!ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port), pty_)) {
        error_ = QStringLiteral("QLN.INI could not be written");
        return false;
    }
    return true;
}

void SimController::Stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}
