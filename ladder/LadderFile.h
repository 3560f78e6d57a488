#pragma once
// The ladder file of a task: the working file <task>.Lad (the 64 local names
// in 256-byte blocks, then each row's 12 cells of 1085 bytes), stored as
// <task>.La_, one zlib stream of it at the default level, with the working
// file's size in the project file under [Ladder], key <task>.Lad.
//
// Guarantees:
// - Shrink and Expand go through zlib's own stream API; zlib and file errors
//   become result code 3, never an exception. Their output is written beside
//   its target and renamed over it only when it is whole, so an existing
//   .La_ or .Lad is never left half-written. The [Ladder] entry is written
//   once the new .La_ is in place, to the project file named when the
//   transfer was set up (the editor's own project, not whatever is open
//   later), and only for a task that project file names: the key of a task
//   not saved yet is not written, and one left by a task gone is not read.
// - A load reads only what the records allow: every cell's kind,
//   enumeration and Boolean bytes, header rows whose columns 1 to 11 are all
//   header cells, whole networks of 6 rows, 1 to 50 networks. Anything else
//   is a failed load.
// - A failed load names its true cause: a working file that cannot be made
//   or written (a folder that cannot be written, a full disk) is told apart
//   from a damaged stream, with the system's reason. A damaged stored file
//   (codes 2 to 6, or a damaged working file) is kept under its backup name
//   (<task>.~La, <task>.~Ld) before anything can be saved over it, and the
//   message says so. A diagram that was not read and could not be kept (and
//   every diagram whose working file could not be made) is held: the editor
//   does not open on it, so nothing is ever saved over it.
// - The [Ladder] entry is written only when its value changes (a value
//   written by hand, "094504 ; kept", reads as its leading number, as the
//   profile calls read it), and a store of the diagram the stored file holds
//   already (the cells' colours, which mark only the focus and the current
//   network, aside) writes nothing: an untouched diagram leaves both files
//   as they are, byte for byte.
// - A save whose working file cannot be written whole stops there: the
//   stored .La_ and its [Ladder] entry stay as they were, and it says so.
#include "ladder/LadderModel.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// Result codes of Shrink and Expand.
namespace zipcode {
inline constexpr uint8_t Done = 0;
inline constexpr uint8_t InputMissing = 1;
inline constexpr uint8_t InputLocked = 2;
inline constexpr uint8_t StreamError = 3;
inline constexpr uint8_t OutputMissing = 4;
inline constexpr uint8_t OutputLocked = 5;
inline constexpr uint8_t SizeDiffers = 6;
} // namespace zipcode

// The largest working file: 64 names and 50 networks of 6 rows.
inline constexpr int kMaxLadSize = kNamesSize + kMaxNetworks * kRowsPerNetwork * kRowSize;

// The working and stored files of a task path (folder, '\' or '/', task name),
// each found whatever the case of its name when it exists.
QString ladPath(const QString& taskPath);
QString laPath(const QString& taskPath);
// The backup names of unreadable files.
QString ladBackupPath(const QString& taskPath);
QString laBackupPath(const QString& taskPath);

// What failed when a transfer's output could not be made or written (the
// file, not the stream): the step, the file and the system's error number.
struct TOutputFailure {
    enum class Step : uint8_t { None, Create, Write };
    Step step = Step::None;
    QString file;
    int error = 0;
    explicit operator bool() const { return step != Step::None; }
};

// The reason of an output failure as the user reads it: the program's words
// in its language, then the system's reason (SystemReason: in the program's
// language where it has a text for it, else the system's own words).
QString outputFailureText(const TOutputFailure& failure);

// One file transfer: the project file that holds [Ladder], the size of the
// transfer in progress and the progress callback (a percentage; the editor's
// wait window shows it and lets the user interface breathe).
class TLadderZip {
public:
    explicit TLadderZip(QString projectFile) : projectFile_(std::move(projectFile)) {}

    std::function<void(int percent)> onProgress;
    int32_t Size = 0;

    uint8_t Shrink(const QString& inName, const QString& outName);
    uint8_t Expand(const QString& inName, const QString& outName);
    // Progress at `position` bytes of uncompressed data.
    void Status(int64_t position);
    // Set by the last Shrink or Expand when its output file, and not the
    // stream, failed.
    TOutputFailure OutputFailure;

    // Records the size of a working file under [Ladder] when the project file
    // names its task and the recorded value is another (nothing is written
    // when it is the same); false when the project file cannot be written.
    bool RecordSize(const QString& ladName, int32_t size) const;
    // The size recorded for a working file; 0 when none (or its task is not
    // named by the project file).
    int32_t RecordedSize(const QString& ladName) const;

    const QString& projectFile() const { return projectFile_; }

private:
    // Whether the project file records the size of this working file.
    bool Recorded(const QString& ladName) const;
    QString projectFile_;
};

// The working file's bytes for a diagram (names cut to 255 characters).
QByteArray ladBytes(const TTable& table, const QStringList& names);

// Whether two working files hold the same diagram: the same bytes but the
// cells' colours, which say only where the editor's focus and current
// network were (a load sets them again).
bool sameDiagram(const QByteArray& a, const QByteArray& b);

// Reads working-file bytes into table and names (both emptied first).
// Header rows are renumbered 1, 2, 3 ... in every cell of the row. False, with
// the reason in *why and table and names emptied, when the bytes are not a
// whole diagram.
bool readLadBytes(const QByteArray& bytes, TTable& table, QStringList& names, QString* why);

// What a load gave: the diagram read; no file (a new diagram); a failed load
// whose unreadable files are kept under their backup names (a new diagram
// may be saved over them); a held one (the diagram was not read and is not
// kept, or its working file could not be made: nothing may be saved over
// it, the editor does not open).
enum class TLoad : uint8_t { Read, NoFile, Unread, Held };

// Loads the diagram of a task path (no extension). Anything but Read leaves
// table and names empty; Unread and Held have told the user why (Held also
// that the editor does not open).
TLoad LoadFromFile(TLadderZip& zip, const QString& taskPath, TTable& table, QStringList& names);
// The same, true when the diagram was read.
bool ReadFromFile(TLadderZip& zip, const QString& taskPath, TTable& table, QStringList& names);

// The diagram of a stored file, expanded in memory (at most the largest
// working file); nullopt when it is no whole zlib stream of one.
std::optional<QByteArray> expandStoredBytes(const QString& laName);

// After a save: every task the project file names with a stored diagram has
// its [Ladder] entry (a task added or renamed since the last save gets it
// here); entries already there are left as they are.
void RecordStoredSizes(const QString& projectFile);

// Stores the diagram. False when it could not be stored (the user has been
// told); the stored file of the previous save then stays, or the working file
// with this save's diagram when only the compression failed.
bool WriteToFile(TLadderZip& zip, const QString& taskPath, const TTable& table, const QStringList& names);
