/*
 * Narrows down why a device failed to open, from the least intrusive test to the most: its path,
 * its lock files, the access rights, then a brief opening. The first test that explains the
 * failure decides. A terminal that opens normally leaves only its settings to blame.
 */
#include "platform/PortCause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where programs that lock serial devices put their lock files, "LCK.." and
// the device's name below /dev with '/' made '_'.
QStringList lockFolders()
{
    return {QStringLiteral("/var/lock"), QStringLiteral("/run/lock"), QStringLiteral("/etc/locks"),
            QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"), QDir::tempPath()};
}

bool processAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means it exists
    // under another user. Zero and negative numbers address process groups, so they are ruled out
    // first.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// A lock file of the device whose process is alive (this program's own
// included: another of its parts holds the device).
bool lockedByAnother(const QString& device)
{
    // "/dev/pts/3" becomes "pts_3"; a path outside /dev keeps only its file name.
    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : QFileInfo(device).fileName();
    name.replace(u'/', u'_');
    for (const QString& folder : lockFolders()) {
        QFile lock(folder + QStringLiteral("/LCK..") + name);
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        // Text that is no number converts to 0, which counts as no live process.
        const qint64 pid = lock.readLine().trimmed().toLongLong();
        if (processAlive(pid))
            return true;
    }
    return false;
}

} // namespace

TPortCause portOpenCause(const QString& device)
{
    if (device.isEmpty())
        return TPortCause::Missing;
    const QByteArray path = QFile::encodeName(device);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return errno == EACCES ? TPortCause::Denied : TPortCause::Missing;
    if (lockedByAnother(device))
        return TPortCause::InUse;
    if (::access(path.constData(), R_OK | W_OK) != 0)
        return errno == EACCES || errno == EPERM ? TPortCause::Denied : TPortCause::Other;
    // O_NOCTTY keeps the device from becoming this process's controlling terminal, and O_NONBLOCK
    // keeps the opening from waiting for a carrier.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        switch (errno) {
        case EBUSY: return TPortCause::InUse;
        case EACCES:
        case EPERM: return TPortCause::Denied;
        case ENOENT:
        case ENXIO:
        case ENODEV: return TPortCause::Missing;
        default: return TPortCause::Other;
        }
    }
    const bool terminal = ::isatty(fd);
    ::close(fd);
    return terminal ? TPortCause::Settings : TPortCause::NotSerial;
}
