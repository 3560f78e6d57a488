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

} // namespace

bool syncFolderOf(const QString& path)
{
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir < 0)
        return false;
    const bool ok = ::fsync(dir) == 0;
    ::close(dir);
    return ok;
}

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
    const bool synced = sync_ != FileSync::Unsynced;
    if (synced && (time_.isValid() ? ::fsync(fd_) : ::fdatasync(fd_)) != 0)
        return fail(QStringLiteral("Cannot write"), errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(QStringLiteral("Cannot write"), errno);
    if (::rename(temp_.constData(), QFile::encodeName(path_).constData()) != 0)
        return fail(QStringLiteral("Cannot write"), errno);
    temp_.clear();
    if (sync_ == FileSync::Synced)
        syncFolderOf(path_);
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

bool writeFileAtomic(const QString& path, const QByteArray& content, QString* error, FileSync sync)
{
    AtomicWriter writer;
    writer.setSync(sync);
    const bool ok = writer.open(path) && writer.write(content.constData(), content.size()) && writer.commit();
    if (!ok && error)
        *error = writer.error();
    return ok;
}

namespace {

bool linkFailed(QString* error, const QString& what, const QString& path, int err)
{
    if (error)
        *error = QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(err)));
    return false;
}

bool sameFile(const QByteArray& a, const QByteArray& b)
{
    struct stat sa, sb;
    return ::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev
           && sa.st_ino == sb.st_ino;
}

// The existing file's data on disk before a second name points at it.
bool syncData(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

// A name beside the target that nothing has: <folder>/.<name>.XXXXXX, linked
// to `from`; empty (errno set) when no link could be made.
QByteArray linkBeside(const QByteArray& from, const QString& target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray temp = tempTemplate(target);
        const int fd = ::mkstemp(temp.data());   // picks a free name...
        if (fd < 0)
            return QByteArray();
        ::close(fd);
        ::unlink(temp.constData());               // ...which the link then takes
        if (::link(from.constData(), temp.constData()) == 0)
            return temp;
        if (errno != EEXIST)
            return QByteArray();
    }
    errno = EEXIST;
    return QByteArray();
}

} // namespace

bool linkFileAtomic(const QString& existing, const QString& target, QString* error, FileSync sync)
{
    const QByteArray from = QFile::encodeName(existing);
    const QByteArray to = QFile::encodeName(target);
    if (QFileInfo(existing).isDir() || QFileInfo(target).isDir())
        return linkFailed(error, QStringLiteral("Cannot link"), target, EISDIR);
    if (sync != FileSync::Unsynced && !syncData(from))
        return linkFailed(error, QStringLiteral("Cannot sync"), existing, errno);
    if (sameFile(from, to))
        return true;
    const QByteArray temp = linkBeside(from, target);
    if (temp.isEmpty())
        return linkFailed(error, QStringLiteral("Cannot link"), target, errno);
    if (::rename(temp.constData(), to.constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return linkFailed(error, QStringLiteral("Cannot link"), target, err);
    }
    if (sync == FileSync::Synced)
        syncFolderOf(target);
    return true;
}

bool syncFilesData(const std::vector<QString>& paths, QString* failed)
{
    std::vector<int> fds;
    const QString* bad = nullptr;
    for (const QString& path : paths) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            bad = &path;
            break;
        }
        fds.push_back(fd);
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    for (size_t i = 0; i < fds.size(); ++i) {
        if (::fdatasync(fds[i]) != 0 && !bad)
            bad = &paths[i];
        ::close(fds[i]);
    }
    if (bad && failed)
        *failed = *bad;
    return !bad;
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
