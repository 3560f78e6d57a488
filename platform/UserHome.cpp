/*
 * Builds settings paths from QUILDER_HOME or the home folder, asking for the folder's creation on
 * each call.
 */
#include "platform/UserHome.h"
#include "platform/FileResolver.h"
#include <QDir>

QString userHome()
{
    QString folder = qEnvironmentVariable("QUILDER_HOME");
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config/quilder");
    QDir().mkpath(folder);
    return folder;
}

QString userFile(const QString& name)
{
    return resolvePath(userHome() + QLatin1Char('/') + name);
}
