/*
 * Opens, appends and closes within one call, each failure leaving its cause in errno for a shared
 * helper to turn into text.
 */
#include "platform/AppendFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool fail(QString* error)
{
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

bool appendToFile(const QString& path, const QByteArray& bytes, QString* error)
{
    if (path.isEmpty()) {
        errno = ENOENT;
        return fail(error);
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return fail(error);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write returning zero sets no errno.
            if (n == 0)
                errno = EIO;
            // The close may overwrite errno.
            const int cause = errno;
            ::close(fd);
            errno = cause;
            return fail(error);
        }
        // After 4 of 10 bytes, the next write starts at 4 with 6 left.
        done += n;
    }
    // An interrupted close counts as success, since write already took every byte.
    if (::close(fd) != 0 && errno != EINTR)
        return fail(error);
    return true;
}
