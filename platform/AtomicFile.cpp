#include "platform/AtomicFile.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary file beside the target: <folder>/.<name>.XXXXXX
QByteArray tempTemplate(const QString& path)
{
    const QFileInfo info(path);
    return QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
}

// The permissions of an existing target, else those of a new file.
mode_t modeFor(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const QString& path)
{
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

AtomicWriter::~AtomicWriter() { discard(); }

bool AtomicWriter::fail(const QString& what, int err)
{
    error_ = QStringLiteral("%1 %2: %3").arg(what, path_, QString::fromLocal8Bit(std::strerror(err)));
    discard();
    return false;
}

bool AtomicWriter::open(const QString& path)
{
    discard();
    path_ = path;
    error_.clear();
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("Cannot write"), EISDIR);
    temp_ = tempTemplate(path);
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
        temp_.clear();
        return fail(QStringLiteral("Cannot create a temporary file for"), errno);
    }
    ::fchmod(fd_, modeFor(path));
    return true;
}

bool AtomicWriter::write(const char* data, qint64 size)
{
    if (fd_ < 0)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(QStringLiteral("Cannot write"), n < 0 ? errno : EIO);
        data += n;
        size -= n;
    }
    return true;
}

bool AtomicWriter::commit()
{
    if (fd_ < 0)
        return false;
    if (time_.isValid()) {
        const qint64 ms = time_.toMSecsSinceEpoch();
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000}};
        ::futimens(fd_, times);
    }
    if (::fsync(fd_) != 0)
        return fail(QStringLiteral("Cannot write"), errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(QStringLiteral("Cannot write"), errno);
    if (::rename(temp_.constData(), QFile::encodeName(path_).constData()) != 0)
        return fail(QStringLiteral("Cannot write"), errno);
    temp_.clear();
    syncFolder(path_);
    return true;
}

void AtomicWriter::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty())
        ::unlink(temp_.constData());
    temp_.clear();
}

bool writeFileAtomic(const QString& path, const QByteArray& content, QString* error)
{
    AtomicWriter writer;
    const bool ok = writer.open(path) && writer.write(content.constData(), content.size()) && writer.commit();
    if (!ok && error)
        *error = writer.error();
    return ok;
}

bool readWholeFile(const QString& path, QByteArray& content, QString* error)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    content = file.readAll();
    if (file.error() != QFile::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
