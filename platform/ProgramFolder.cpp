/*
 * Finds the executable's folder through /proc/self/exe, unless a mutex-guarded override is set.
 */
#include "platform/ProgramFolder.h"
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex folderLock;
QString overridden;

QString executableFolder()
{
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe.symLinkTarget()).absolutePath();
}
} // namespace

QString programFolder()
{
    {
        QMutexLocker lock(&folderLock);
        if (!overridden.isEmpty())
            return overridden;
    }
    // Worked out once, on the first call without an override; clearing an override returns to it.
    static const QString folder = executableFolder();
    return folder;
}

void setProgramFolder(const QString& folder)
{
    QMutexLocker lock(&folderLock);
    overridden = folder;
}
