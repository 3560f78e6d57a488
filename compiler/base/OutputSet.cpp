#include "compiler/base/OutputSet.h"
#include "compiler/base/CompileErrors.h"
#include "platform/AtomicFile.h"
#include "platform/CommitRecord.h"
#include "platform/FileResolver.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <filesystem>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path native(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

// Both answered from the folder's kept list inside a compile.
bool exists(const QString& path) { return entryKind(path) != EntryKind::None; }

bool isFolder(const QString& path) { return entryKind(path) == EntryKind::Folder; }

bool renameOver(const QString& from, const QString& to)
{
    std::error_code ec;
    fs::rename(native(from), native(to), ec);
    if (ec)
        return false;
    noteFileRemoved(from);
    noteFileCreated(to);
    return true;
}

bool removeFile(const QString& path)
{
    std::error_code ec;
    fs::remove(native(path), ec);
    if (!ec)
        noteFileRemoved(path);
    return !ec;
}

// A second name for the target's present content, by which a commit that
// fails part way puts the target back: a link where one can be made (the
// hidden name is the set's own: one left by a compile cut short is replaced),
// else a copy. It serves this process only, so it is not synced: after a
// crash the target itself holds its old or its new content.
bool keepPrevious(const QString& target, const QString& previous)
{
    const QByteArray from = QFile::encodeName(target), to = QFile::encodeName(previous);
    if (exists(previous))   // left by a compile cut short
        removeFile(previous);
    if (::link(from.constData(), to.constData()) == 0) {
        noteFileCreated(previous);
        return true;
    }
    QByteArray content;
    return readWholeFile(target, content) && writeFileAtomic(previous, content, nullptr, FileSync::Unsynced);
}

// Whether the folder's files live in memory only (tmpfs, ramfs), where there
// is no disk to wait for and a power cut leaves no file to be whole.
bool inMemoryOnly(const QString& folder)
{
    struct statfs fs;
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    return fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC;
}

// Whether the target already holds exactly this content: a regular file
// (not a link) of the same length and bytes. `scratch` is a buffer kept
// from one output to the next. `mode` gets the permissions of a target that
// is a regular file (0 for any other), for its new content to keep them.
bool holds(const QString& target, const QByteArray& content, QByteArray& scratch, mode_t& mode)
{
    mode = 0;
    if (entryKind(target) != EntryKind::File)
        return false;
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (same)
        mode = st.st_mode & 07777;
    same = same && st.st_size == content.size();
    if (same) {
        // One byte more than the content, to see a file that grew meanwhile.
        scratch.resize(content.size() + 1);
        qsizetype done = 0;
        while (done < scratch.size()) {
            const ssize_t n = ::read(fd, scratch.data() + done, size_t(scratch.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        same = done == content.size() && std::memcmp(scratch.constData(), content.constData(), size_t(done)) == 0;
    }
    ::close(fd);
    return same;
}

// Writes the whole content to the staged file, created or emptied, with the
// permissions `mode` when not 0 (those of the target it replaces); its
// descriptor, or -1 (the file removed) when it cannot be written.
int writeStaged(const QString& staged, const QByteArray& content, mode_t mode)
{
    // A link under the staging name is replaced, never written through.
    const QByteArray name = QFile::encodeName(staged);
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(name.constData(), flags, 0666);
    if (fd < 0 && errno == ELOOP && ::unlink(name.constData()) == 0)
        fd = ::open(name.constData(), flags, 0666);
    if (fd < 0)
        return -1;
    noteFileCreated(staged);
    if ((mode != 0 && ::fchmod(fd, mode) != 0) || !writeAll(fd, content.constData(), content.size())) {
        // The write's reason, not the cleanup's, is the caller's to tell.
        const int error = errno;
        ::close(fd);
        removeFile(staged);
        errno = error;
        return -1;
    }
    return fd;
}

// The bytes the system holds to be written to its disks (dirty or being
// written back), from /proc/meminfo; -1 when it cannot be told.
qint64 bytesWaitingForDisks()
{
    QByteArray info;
    if (!readWholeFile(QStringLiteral("/proc/meminfo"), info))
        return -1;
    qint64 kb = 0;
    int found = 0;
    for (const QByteArray& line : info.split('\n')) {
        if (!line.startsWith("Dirty:") && !line.startsWith("Writeback:"))
            continue;
        bool ok = false;
        const qint64 value = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong(&ok);
        if (!ok)
            return -1;
        kb += value;
        ++found;
    }
    return found == 2 ? kb * 1024 : -1;
}

// Above this much besides the set's own bytes, the whole file system is not
// synced for the set: its syncs wait for its own files only.
constexpr qint64 kOthersBytesForSyncfs = 16 << 20;

struct StagedFile {
    int Fd;
    size_t Index;   // its output
    dev_t Device;
};

// Each file system that holds a staged file synced once: one wait for the
// whole set, with one flush of the disk's cache (and one journal commit),
// however many files it has. A write that never reached the disk, in any file
// of the file system since the staged file was opened, fails its sync. The
// index of the output whose sync failed, or -1.
int syncFileSystems(const std::vector<StagedFile>& staged)
{
    std::vector<dev_t> synced;
    for (const StagedFile& f : staged) {
        if (std::find(synced.begin(), synced.end(), f.Device) != synced.end())
            continue;
        synced.push_back(f.Device);
        if (::syncfs(f.Fd) != 0)
            return int(f.Index);
    }
    return -1;
}

// Each staged file synced by itself, a few at a time: the waits of four
// threads overlap, and their journal commits and cache flushes are shared.
int syncEachFile(const std::vector<StagedFile>& staged)
{
    const size_t threads = std::min<size_t>(4, staged.size());
    std::atomic<int> failed{-1};
    auto syncEvery = [&](size_t first) {
        for (size_t k = first; k < staged.size(); k += threads)
            if (::fdatasync(staged[k].Fd) != 0)
                failed = int(staged[k].Index);
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(syncEvery, t);
        } catch (const std::system_error&) {   // no thread to be had: its files synced here
            syncEvery(t);
        }
    }
    if (threads > 0)
        syncEvery(0);
    for (std::thread& t : helpers)
        t.join();
    return failed;
}

// Puts the data of the staged files on the disk, the writing back of all of
// them started first. When the system has little else to write, their file
// system is synced at once; when other programs have much waiting to be
// written, the compile does not wait for it and syncs its own files only.
// The index of a file that failed, or -1.
template <typename Outputs>
int syncStaged(Outputs& outputs, int recordFd)
{
    std::vector<StagedFile> staged;
    std::vector<int> opened;   // here, for the sync
    qint64 bytes = 0;
    int failed = -1;
    for (size_t i = 0; i < outputs.size(); ++i) {
        auto& o = outputs[i];
        if (o.Staged.isEmpty())
            continue;
        int fd = o.Fd;
        if (fd < 0) {
            fd = ::open(QFile::encodeName(o.Staged).constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0)
                opened.push_back(fd);
        }
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            failed = int(i);
            break;
        }
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        staged.push_back({fd, i, st.st_dev});
        bytes += st.st_size;
    }
    // The commit's record with them (its failure counts as the first output's).
    if (failed < 0 && recordFd >= 0) {
        struct stat st;
        if (::fstat(recordFd, &st) != 0)
            failed = 0;
        else
            staged.push_back({recordFd, 0, st.st_dev});
    }
    if (failed < 0) {
        const qint64 waiting = bytesWaitingForDisks();
        failed = waiting >= 0 && waiting <= bytes + kOthersBytesForSyncfs ? syncFileSystems(staged)
                                                                          : syncEachFile(staged);
    }
    for (int fd : opened)
        ::close(fd);
    return failed;
}

}   // namespace

TOutputSet::~TOutputSet() { Discard(); }

void TOutputSet::fail(const QString& target, int errorNumber)
{
    const ESyntaxic refusal = CannotCreate(target, errorNumber);
    // A caller that says the failure in its own words reads the reason here.
    errno = errorNumber;
    throw refusal;
}

void TOutputSet::Stage(const QString& target, const QByteArray& content)
{
    if (isFolder(target))
        fail(target, EISDIR);
    // A target that already holds these bytes is left as it is (a content
    // staged for it earlier in this set is forgotten): nothing to write, sync
    // or rename, and its date stays that of the compile that made it.
    mode_t mode = 0;
    if (holds(target, content, scratch_, mode)) {
        forget(target);
        if (std::find(held_.begin(), held_.end(), target) == held_.end())
            held_.push_back(target);
        return;
    }
    held_.erase(std::remove(held_.begin(), held_.end(), target), held_.end());
    // Whole under its staging name now; its data and folder entry go to the
    // disk with the whole set's in Commit.
    QString staged = StagedFileName(target);
    for (Output& o : outputs_)
        if (o.Target == target)
            closeStaged(o);
    const int fd = writeStaged(staged, content, mode);
    if (fd < 0)
        fail(target, errno);
    for (Output& o : outputs_) {
        if (o.Target == target) {
            o.Staged = staged;
            o.Fd = fd;
            return;
        }
    }
    outputs_.push_back({target, staged, QString(), fd});
}

void TOutputSet::forget(const QString& target)
{
    for (auto it = outputs_.begin(); it != outputs_.end(); ++it) {
        if (it->Target == target) {
            closeStaged(*it);
            if (!it->Staged.isEmpty())
                removeFile(it->Staged);
            outputs_.erase(it);
            return;
        }
    }
}

void TOutputSet::closeStaged(Output& o)
{
    if (o.Fd >= 0)
        ::close(o.Fd);
    o.Fd = -1;
}

void TOutputSet::StageRemoval(const QString& target)
{
    for (Output& o : outputs_) {
        if (o.Target == target) {
            closeStaged(o);
            if (!o.Staged.isEmpty())
                removeFile(o.Staged);
            o.Staged.clear();
            return;
        }
    }
    outputs_.push_back({target, QString(), QString(), -1});
}

void TOutputSet::RemoveAfterCommit(const QString& path) { workingFiles_.push_back(path); }

void TOutputSet::Commit(const QString& record)
{
    // The second names first: they cost no wait, and a target that cannot
    // get one stops the commit before the disk is waited for.
    for (Output& o : outputs_) {
        if (!exists(o.Target))
            continue;
        o.Previous = PreviousFileName(o.Target);
        if (isFolder(o.Target) || !keepPrevious(o.Target, o.Previous)) {
            const int error = errno;
            o.Previous.clear();
            QString target = o.Target;
            dropPrevious();
            Discard();
            fail(target, error);
        }
    }
    // The names ready beforehand, for renames one after the other with
    // nothing else between them.
    struct Move {
        QByteArray From, To;   // From empty: To is removed
        bool Skip = false;     // a removal of a target that is not there
    };
    std::vector<Move> moves;
    std::vector<TCommitTarget> recorded;
    moves.reserve(outputs_.size());
    for (const Output& o : outputs_) {
        moves.push_back({o.Staged.isEmpty() ? QByteArray() : QFile::encodeName(o.Staged), QFile::encodeName(o.Target),
                         o.Staged.isEmpty() && !exists(o.Target)});
        if (!moves.back().Skip)
            recorded.push_back({o.Target, o.Staged.isEmpty()});
    }
    // More than one rename: a kill between two of them must not leave the
    // set half replaced, so the record of the commit goes to the disk with
    // the staged files, and whoever finds it finishes the renames.
    TCommitRecord commitRecord;
    if (!record.isEmpty() && recorded.size() > 1 && !commitRecord.Write(record, recorded)) {
        const int error = errno;
        dropPrevious();
        Discard();
        fail(record, error);
    }
    // Every staged file's data on the disk before the first target is
    // replaced, so a target renamed before a crash is never an empty file.
    // A staged file's name and its rename go to the disk in the order they
    // were made; the rename needs no folder sync before it.
    const bool onDisk = !outputs_.empty() && !inMemoryOnly(QFileInfo(outputs_.front().Target).absolutePath());
    const int failed = onDisk ? syncStaged(outputs_, commitRecord.Descriptor()) : -1;
    int error = errno;
    for (Output& o : outputs_)
        closeStaged(o);
    if (failed >= 0 || (commitRecord.Descriptor() >= 0 && !commitRecord.Place())) {
        if (failed < 0)
            error = errno;
        QString target = failed >= 0 ? outputs_[size_t(failed)].Target : record;
        commitRecord.Remove();
        dropPrevious();
        Discard();
        fail(target, error);
    }
    size_t done = 0;
    for (; done < moves.size(); ++done) {
        const Move& m = moves[done];
        if (!m.Skip && (m.From.isEmpty() ? ::unlink(m.To.constData()) : ::rename(m.From.constData(), m.To.constData())) != 0)
            break;
    }
    const int moveError = errno;
    for (size_t i = 0; i < done; ++i) {
        const Output& o = outputs_[i];
        if (!o.Staged.isEmpty()) {
            noteFileRemoved(o.Staged);
            noteFileCreated(o.Target);
        } else if (!moves[i].Skip) {
            noteFileRemoved(o.Target);
        }
    }
    if (done < moves.size()) {
        // Undone: the record goes first, so that nobody finishes it meanwhile.
        QString target = outputs_[done].Target;
        commitRecord.Remove();
        restore(done);
        dropPrevious();
        Discard();
        fail(target, moveError);
    }
    // The renames reach the disk with the file system's own writing back
    // (its next journal commit, where it keeps one), after the data they
    // name and after the record: a power cut before leaves the targets as
    // they were, or the record that finishes them; after it, the new set.
    // Nothing more is synced: the compile pays for one wait.
    commitRecord.Remove();
    dropPrevious();
    outputs_.clear();
    removeLeftovers(record);
    for (const QString& path : workingFiles_)
        if (fileExists(path))   // most are not there: asked of the folder's kept list
            removeFile(path);
    workingFiles_.clear();
}

// What a set killed before its commit point left beside the targets this
// one found holding their content already: the new content it had staged,
// the second name of the old one, and its record never placed. Left as they
// are while a commit's record waits to be finished (it may need them).
void TOutputSet::removeLeftovers(const QString& record)
{
    if (!record.isEmpty()) {
        if (exists(record)) {
            held_.clear();
            return;
        }
        RemoveUnplacedRecord(record);
    }
    for (const QString& target : held_)
        for (const QString& left : {StagedFileName(target), PreviousFileName(target)})
            if (exists(left))   // most are not there: asked of the folder's kept list
                removeFile(left);
    held_.clear();
}

// Puts back the targets of the first `replaced` outputs.
void TOutputSet::restore(size_t replaced)
{
    for (size_t i = 0; i < replaced; ++i) {
        Output& o = outputs_[i];
        // An old content that cannot be put back stays under its second name.
        if (o.Previous.isEmpty())
            removeFile(o.Target);
        else
            renameOver(o.Previous, o.Target);
        o.Previous.clear();
    }
}

void TOutputSet::dropPrevious()
{
    for (Output& o : outputs_) {
        if (!o.Previous.isEmpty())
            removeFile(o.Previous);
        o.Previous.clear();
    }
}

void TOutputSet::Discard()
{
    for (Output& o : outputs_) {
        closeStaged(o);
        if (!o.Staged.isEmpty())
            removeFile(o.Staged);
    }
    outputs_.clear();
    workingFiles_.clear();
    held_.clear();
}
