#pragma once
// No file is left half-written: a rewrite goes to a temporary file beside the
// target, is flushed and its data synced, then renamed over it. A file is
// therefore never changed in place once written.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

// Whether a rewrite waits for the disk. Synced: the data (and the folder
// entry) are on the disk when the call returns. Unsynced: the rewrite is still
// whole or not there at all for every reader, and survives the writer being
// killed, but an operating-system crash may lose it; for progress traces
// written many times a second. DataOnly: the data is on the disk when the call
// returns but the folder entry may not be yet; for a batch of files whose
// writer then syncs their folder once (syncFolderOf) instead of once a file.
enum class FileSync { Synced, Unsynced, DataOnly };

// Writes the whole content; on failure the target is untouched, the temporary
// file removed, and error (when given) says what failed. Returns true on success.
bool writeFileAtomic(const QString& path, const QByteArray& content, QString* error = nullptr,
                     FileSync sync = FileSync::Synced);

// Gives the existing file a second name, replacing what that name held, in one
// step: the file's data is synced, linked under a temporary name beside the
// target, renamed over it, and the folder synced. Both names then share one
// file; as every rewrite puts new content in a new file renamed into place,
// the second name keeps the present bytes. False, with the target untouched,
// where no link can be made (a file system without hard links, another file
// system, a missing folder); error (when given) says why.
// With FileSync::DataOnly the folder is left to the caller to sync.
bool linkFileAtomic(const QString& existing, const QString& target, QString* error = nullptr,
                    FileSync sync = FileSync::Synced);

// Puts the entries of the folder holding `path` on the disk (the names its
// renames, links and new files gave); false when the folder cannot be synced.
bool syncFolderOf(const QString& path);

// Puts the data of an existing file on the disk; false when it cannot be
// opened or synced.
bool syncFileData(const QString& path);

// Puts the data of several existing files on the disk: the writing back of
// all of them is started first and then each is waited for, so the disk works
// on them together and one wait's journal commit serves the others. False when
// a file cannot be opened or synced; failed (when given) is then its path.
bool syncFilesData(const std::vector<QString>& paths, QString* failed = nullptr);

// Writes all size bytes to the descriptor, at its position or, when offset is
// given, at that offset; interrupted and short writes are carried on. False
// when it cannot, errno then saying why (EIO for a write of nothing).
bool writeAll(int fd, const char* data, qint64 size, qint64 offset = -1);

// The error number readWholeFile gives for a path that is there but is no
// regular file (a device, a pipe): the system has no number of its own for
// it. No system error number has this value.
inline constexpr int kNotRegularFile = 1 << 16;

// Why a file that is there is no regular file: EISDIR for a folder,
// kNotRegularFile for anything else (a device, a link to one, a pipe); 0 for a
// regular file or none at all. NotRegularMode says it of a stat's mode.
int NotRegularMode(unsigned mode);
int NotRegularReason(const QString& path);

// Reads a whole file; false when it cannot be opened or read. errorNumber
// (when given) is then the system's error number, or kNotRegularFile.
bool readWholeFile(const QString& path, QByteArray& content, QString* error = nullptr, int* errorNumber = nullptr);

// The same in pieces, for copies written block by block: open() creates the
// temporary file beside the target, write() appends, commit() syncs and renames
// it over the target (the data with fdatasync; the whole inode with fsync when
// a modification time was set, so the time lasts too). Until commit() succeeds the target is untouched; a writer
// destroyed without a successful commit removes its temporary file.
class AtomicWriter {
public:
    AtomicWriter() = default;
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    bool open(const QString& path);
    bool write(const char* data, qint64 size);
    // Gives the file this modification time when it is committed.
    void setModificationTime(const QDateTime& time) { time_ = time; }
    void setSync(FileSync sync) { sync_ = sync; }
    bool commit();
    void discard();
    const QString& error() const { return error_; }
    // The system's error number of the failure error() describes (0: none).
    int errorNumber() const { return errorNumber_; }

private:
    bool fail(const QString& what, int err);
    QString path_;
    QByteArray temp_;
    int fd_ = -1;
    QDateTime time_;
    FileSync sync_ = FileSync::Synced;
    QString error_;
    int errorNumber_ = 0;
};
