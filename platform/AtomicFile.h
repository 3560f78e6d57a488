#pragma once
// No file is left half-written: a rewrite goes to a temporary file beside the
// target, is flushed and synced, then renamed over it.
#include <QByteArray>
#include <QDateTime>
#include <QString>

// Writes the whole content; on failure the target is untouched, the temporary
// file removed, and error (when given) says what failed. Returns true on success.
bool writeFileAtomic(const QString& path, const QByteArray& content, QString* error = nullptr);

// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const QString& path, QByteArray& content, QString* error = nullptr);

// The same in pieces, for copies written block by block: open() creates the
// temporary file beside the target, write() appends, commit() syncs and renames
// it over the target. Until commit() succeeds the target is untouched; a writer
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
    bool commit();
    void discard();
    const QString& error() const { return error_; }

private:
    bool fail(const QString& what, int err);
    QString path_;
    QByteArray temp_;
    int fd_ = -1;
    QDateTime time_;
    QString error_;
};
