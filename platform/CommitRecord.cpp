#include "platform/CommitRecord.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include <QFile>
#include <QByteArrayView>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The record: this first line, a line a target ("R <name>" replaced, "D
// <name>" removed, the name percent-encoded), and the last line.
constexpr QByteArrayView kFirstLine = "Quilder commit record 1\n";
constexpr QByteArrayView kLastLine = "end\n";
constexpr qint64 kLongestRecord = 1 << 20;

QString besideTarget(const QString& target, const char* suffix)
{
    QFileInfo info(target);
    return info.absolutePath() + "/." + info.fileName() + QLatin1String(suffix);
}

QString folderOf(const QString& path) { return QDir::cleanPath(QFileInfo(path).absolutePath()); }

// A file name alone: not empty, no folder, neither "." nor "..".
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// The target's name from the record's folder: its own name, or "../" and its
// own name; empty when it is in neither folder.
QString nameFromRecord(const QString& recordFolder, const QString& target)
{
    const QString folder = folderOf(target), name = QFileInfo(target).fileName();
    if (folder == recordFolder)
        return name;
    if (folder == folderOf(recordFolder))
        return QStringLiteral("../") + name;
    return QString();
}

// The target a record's name stands for; empty when the name is not one a
// record may hold (a removal outside the record's folder, any other folder).
QString targetOfName(const QString& recordFolder, const QString& name, bool removed)
{
    if (plainName(name))
        return recordFolder + QLatin1Char('/') + name;
    if (!removed && name.startsWith(QLatin1String("../")) && plainName(name.mid(3)))
        return folderOf(recordFolder) + QLatin1Char('/') + name.mid(3);
    return QString();
}

// A file system that keeps no locks (some network and shared folders): the
// record is written and finished all the same, without the guard against a
// program finishing it while its writer is still renaming.
bool locksUnsupported(int error) { return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS; }

// Removes the file and notes it gone; false (errno saying why) when it could
// not be removed.
bool removeNoted(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return false;
    noteFileRemoved(path);
    return true;
}

// The targets of a record's text; false when the text is not a whole record
// or names a target it may not.
bool parseRecord(const QString& recordFolder, const QByteArray& text, std::vector<TCommitTarget>& targets)
{
    if (text.size() < kFirstLine.size() + kLastLine.size() || !text.startsWith(kFirstLine) || !text.endsWith(kLastLine))
        return false;
    const QByteArray body = text.mid(kFirstLine.size(), text.size() - kFirstLine.size() - kLastLine.size());
    for (const QByteArray& line : body.split('\n')) {
        if (line.isEmpty())
            continue;
        if (line.size() < 3 || (line[0] != 'R' && line[0] != 'D') || line[1] != ' ')
            return false;
        const bool removed = line[0] == 'D';
        const QString target =
            targetOfName(recordFolder, QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(2))), removed);
        if (target.isEmpty())
            return false;
        targets.push_back({target, removed});
    }
    return true;
}

// Where a record is written before it is placed.
QString unplacedName(const QString& record) { return record + QStringLiteral(".new"); }

}   // namespace

QString StagedFileName(const QString& target) { return besideTarget(target, ".staged"); }

QString PreviousFileName(const QString& target) { return besideTarget(target, ".previous"); }

TCommitRecord::~TCommitRecord() { Remove(); }

bool TCommitRecord::Write(const QString& record, const std::vector<TCommitTarget>& targets)
{
    Remove();
    const QString folder = folderOf(record);
    QByteArray text = kFirstLine.toByteArray();
    for (const TCommitTarget& t : targets) {
        const QString name = nameFromRecord(folder, t.Path);
        if (name.isEmpty() || (t.Removed && name.startsWith(QLatin1String("../"))))
            return false;
        text += (t.Removed ? "D " : "R ") + QFile::encodeName(name).toPercentEncoding() + '\n';
    }
    text += kLastLine.toByteArray();
    record_ = record;
    written_ = unplacedName(record);
    const QByteArray name = QFile::encodeName(written_);
    ::unlink(name.constData());   // one left by a commit cut short, or a link in its place
    fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return false;
    noteFileCreated(written_);
    // Held from now on: a program that finds the record placed leaves it to us.
    if ((::flock(fd_, LOCK_EX) != 0 && !locksUnsupported(errno)) || !writeAll(fd_, text.constData(), text.size())) {
        Remove();
        return false;
    }
    return true;
}

bool TCommitRecord::Place()
{
    if (fd_ < 0 || ::rename(QFile::encodeName(written_).constData(), QFile::encodeName(record_).constData()) != 0) {
        Remove();
        return false;
    }
    noteFileRemoved(written_);
    noteFileCreated(record_);
    placed_ = true;
    return true;
}

void TCommitRecord::Remove()
{
    if (fd_ < 0)
        return;
    removeNoted(placed_ ? record_ : written_);
    ::close(fd_);   // the lock goes with it
    fd_ = -1;
    placed_ = false;
}

bool FinishCommit(const QString& record)
{
    const int fd = ::open(QFile::encodeName(record).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT;
    struct stat st;
    // Held by the program committing it (it finishes it), or removed by it
    // meanwhile: nothing to finish.
    if ((::flock(fd, LOCK_EX | LOCK_NB) != 0 && !locksUnsupported(errno)) || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        ::close(fd);
        return true;
    }
    // Read whole while the lock is held; a record is a few lines, anything
    // far longer is not one.
    QByteArray text;
    std::vector<TCommitTarget> targets;
    if (!S_ISREG(st.st_mode) || st.st_size > kLongestRecord || !readWholeFile(record, text) ||
        !parseRecord(folderOf(record), text, targets)) {
        ::close(fd);
        return false;
    }
    bool finished = true;
    for (const TCommitTarget& t : targets) {
        if (t.Removed) {
            if (!removeNoted(t.Path) && errno != ENOENT)
                finished = false;
            continue;
        }
        // A staged file no longer there was renamed before the commit stopped.
        const QString staged = StagedFileName(t.Path);
        if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(t.Path).constData()) == 0) {
            noteFileRemoved(staged);
            noteFileCreated(t.Path);
        } else if (errno != ENOENT) {
            finished = false;
        }
    }
    if (finished) {
        for (const TCommitTarget& t : targets)
            removeNoted(PreviousFileName(t.Path));
        removeNoted(record);
    }
    ::close(fd);
    return finished;
}

void RemoveUnplacedRecord(const QString& record)
{
    const QString written = unplacedName(record);
    const QByteArray name = QFile::encodeName(written);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || locksUnsupported(errno))
        removeNoted(written);
    ::close(fd);
}
