#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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

// Creates a new file under the template's name, its last six characters
// replaced by a free random part, as mkstemp does, but with the permissions
// a new file gets (0666 less the umask) rather than 0600, so a target that
// does not exist yet needs no change of mode afterwards.
int createBeside(QByteArray& name)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const qsizetype at = name.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        quint64 r = QRandomGenerator::global()->generate64();
        for (qsizetype i = at; i < name.size(); ++i, r /= 62)
            name[i] = kChars[r % 62];
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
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
    errorNumber_ = err;
    discard();
    return false;
}

bool AtomicWriter::open(const QString& path)
{
    discard();
    path_ = path;
    error_.clear();
    errorNumber_ = 0;
    struct stat st;
    const bool exists = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return fail(QStringLiteral("Cannot write"), EISDIR);
    temp_ = tempTemplate(path);
    fd_ = createBeside(temp_);
    if (fd_ < 0) {
        temp_.clear();
        return fail(QStringLiteral("Cannot create a temporary file for"), errno);
    }
    if (exists)
        ::fchmod(fd_, st.st_mode & 07777);
    return true;
}

bool writeAll(int fd, const char* data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const size_t left = static_cast<size_t>(size - done);
        const ssize_t n =
            offset < 0 ? ::write(fd, data + done, left) : ::pwrite(fd, data + done, left, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

bool AtomicWriter::write(const char* data, qint64 size)
{
    if (fd_ < 0)
        return false;
    if (!writeAll(fd_, data, size))
        return fail(QStringLiteral("Cannot write"), errno);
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
    noteFileCreated(path_);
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
    // The existing file's data on disk before a second name points at it.
    if (sync != FileSync::Unsynced && !syncFileData(existing))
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
    noteFileCreated(target);
    if (sync == FileSync::Synced)
        syncFolderOf(target);
    return true;
}

bool syncFileData(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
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

// One open, one fstat for the size, reads to the end and a close: the
// project and task files of a compile are read this way, so each costs a
// handful of system calls.
int NotRegularMode(unsigned mode)
{
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : kNotRegularFile;
}

int NotRegularReason(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return NotRegularMode(st.st_mode);
}

bool readWholeFile(const QString& path, QByteArray& content, QString* error, int* errorNumber)
{
    if (errorNumber)
        *errorNumber = 0;
    const auto failed = [&](const char* what, int err) {
        if (errorNumber)
            *errorNumber = err;
        if (error)
            *error = QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(err)));
        return false;
    };
    // Not blocked by a pipe at the open (no effect on a regular file).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return failed("Cannot open", errno);
    struct stat st;
    const int statErr = ::fstat(fd, &st) != 0 ? errno : (S_ISDIR(st.st_mode) ? EISDIR : 0);
    if (statErr != 0) {
        const int err = statErr;
        ::close(fd);
        return failed("Cannot open", err);
    }
    // Only a regular file has an end to read to: a device (a link to
    // /dev/zero) or a pipe would be read without end, or wait for a writer.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (errorNumber)
            *errorNumber = kNotRegularFile;
        if (error)
            *error = QStringLiteral("Cannot open %1: not a regular file").arg(path);
        return false;
    }
    // The size is a hint: a file that grows or shrinks meanwhile is read as it is.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return failed("Cannot read", err);
        }
        if (n == 0)
            break;
        done += n;
        // A regular file read short has no more bytes: no second read to
        // learn it.
        if (done < bytes.size())
            break;
    }
    ::close(fd);
    bytes.truncate(done);
    content = std::move(bytes);
    return true;
}
