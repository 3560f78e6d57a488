/*
 * Opens, appends and closes the file at each call, so earlier lines outlive a later crash.
 */
#include "shell/StartupLog.h"
#include <QFile>

void StartupLog(const QString& line)
{
    const QString path = qEnvironmentVariable("QUILDER_STARTUP_LOG");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}
