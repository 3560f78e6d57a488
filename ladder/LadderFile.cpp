#include "ladder/LadderFile.h"
#include "ladder/LadderTexts.h"
#include "model/codec/ByteIO.h"
#include "model/codec/PString.h"
#include "model/project/ProjectFiles.h"
#include "model/project/ProjectPaths.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace {

constexpr int kBlock = 4096;           // expansion reads this much at a time
constexpr int kShrinkBlock = 65536;    // compression takes the file in pieces of this size
const QString kLadderSection = TProjectFiles::LadderSection();
const QString kCrLf = QStringLiteral("\r\n");

// A task path as messages show it: the folders joined by '/' however the
// path was stored.
QString shownPath(const QString& taskPath) { return normalizeSeparators(taskPath); }

QString withExtension(const QString& taskPath, const char* extension)
{
    return resolvePath(normalizeSeparators(taskPath) + QLatin1String(extension));
}

// A file that is there (whatever its kind) counts as existing: one that is
// there but cannot be opened is then told apart (code 2 or 5).
bool present(const QString& path) { return QFileInfo::exists(path); }

// Opens with read and write access to test the file, as the system does; a
// read-only file fails here too.
bool opensForReadWrite(const QString& path)
{
    QFile f(path);
    if (QFileInfo(path).isDir() || !f.open(QIODevice::ReadWrite))
        return false;
    f.close();
    return true;
}

// The output check after a transfer: code 4 when it is missing, 5 when it
// cannot be opened, else the code as it was.
uint8_t checkOutput(const QString& outName, uint8_t code)
{
    if (!present(outName))
        return zipcode::OutputMissing;
    if (!opensForReadWrite(outName))
        return zipcode::OutputLocked;
    return code;
}

// Deflates the whole of `in` into `out` as one zlib stream at the default
// level; progress after each piece taken in.
bool deflateFile(QFile& in, AtomicWriter& out, TLadderZip& zip)
{
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    QByteArray input(kShrinkBlock, '\0');
    QByteArray output(kShrinkBlock, '\0');
    int64_t taken = 0;
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const qint64 n = in.read(input.data(), input.size());
        if (n < 0) {
            ok = false;
            break;
        }
        flush = in.atEnd() || n == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(input.data());
        z.avail_in = uInt(n);
        do {
            z.next_out = reinterpret_cast<Bytef*>(output.data());
            z.avail_out = uInt(output.size());
            const int r = deflate(&z, flush);
            if (r == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            const qint64 produced = output.size() - z.avail_out;
            if (produced > 0 && !out.write(output.constData(), produced)) {
                ok = false;
                break;
            }
        } while (z.avail_out == 0);
        taken += n;
        zip.Status(taken);
    }
    deflateEnd(&z);
    return ok;
}

// Inflates one zlib stream from `in` into `out`, 4096 bytes at a time. The
// output may not grow past `limit`: beyond it *overLimit is set and the
// expansion stops. Data after the end of the stream is not read.
bool inflateFile(QFile& in, AtomicWriter& out, TLadderZip& zip, int64_t limit, bool* overLimit, int64_t* total)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    QByteArray input(kBlock, '\0');
    QByteArray buffer(kBlock, '\0');
    int64_t given = 0;
    bool ok = true;
    bool ended = false;
    while (ok && !ended) {
        const qint64 n = in.read(input.data(), input.size());
        if (n <= 0) {
            ok = false;   // the stream stops before its end
            break;
        }
        z.next_in = reinterpret_cast<Bytef*>(input.data());
        z.avail_in = uInt(n);
        while (ok && !ended && (z.avail_in > 0 || z.avail_out == 0)) {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = uInt(buffer.size());
            const int r = inflate(&z, Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) {
                ok = false;
                break;
            }
            const qint64 produced = buffer.size() - z.avail_out;
            given += produced;
            if (given > limit) {
                *overLimit = true;
                ok = false;
                break;
            }
            if (produced > 0 && !out.write(buffer.constData(), produced))
                ok = false;
            zip.Status(given);
            ended = r == Z_STREAM_END;
            if (r == Z_BUF_ERROR && z.avail_in == 0)
                break;
        }
    }
    inflateEnd(&z);
    *total = given;
    return ok;
}

// A writer's failure (its system error number tells it from a failure of
// the stream, which has none) becomes the transfer's output failure.
void noteOutputFailure(TOutputFailure::Step step, const QString& file, const AtomicWriter& writer,
                       TOutputFailure* into)
{
    if (writer.errorNumber() != 0)
        *into = {step, file, writer.errorNumber()};
}

// The leading integer of a value, as the profile calls read numbers: digits
// after an optional sign, the rest of the value (a comment) ignored; 0 when
// it does not start with one.
int32_t leadingInteger(const QString& value)
{
    const QString t = value.trimmed();
    qsizetype end = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128)
        ++end;
    bool ok = false;
    const qlonglong v = t.left(end).toLongLong(&ok);
    return ok && v >= INT32_MIN && v <= INT32_MAX ? int32_t(v) : 0;
}

void showError(const QString& text) { ShowMessageBox(text, QString(), MessageStyle::Ok | MessageStyle::IconError); }

// True when two files hold the same bytes.
bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    return true;
}

// A backup name may hold a diagram an earlier load could not read: it is
// never replaced by another one (only by the same bytes again).
bool backupInTheWay(const QString& file, const QString& backup)
{
    return QFileInfo(backup).isFile() && !sameBytes(file, backup);
}

// The line that says why a backup could not be made: what takes its name, or
// the system's reason for the failed link or move.
QString backupFailedLine(const QString& backup, int error)
{
    const int inTheWay = NotRegularReason(backup);
    const int reason = inTheWay ? inTheWay : error;
    const QString why = reason ? SystemReason(reason) : ReadString(ladtext::Unreadable);
    return kCrLf + ReadString(ladtext::BackupNotMade).arg(QFileInfo(backup).fileName(), why);
}

// Keeps the files of a failed load under their backup names: the stored file
// gets a second name (it stays where it is until a save replaces it), the
// working file is moved aside. The names kept, for the message; *whole is
// false when a file that is there could not be kept; `earlier` gets the
// backup names that already hold another kept diagram, `unkept` the lines
// that say why a backup could not be made.
QStringList keepUnreadable(const QString& taskPath, bool* whole, QStringList* earlier, QString* unkept)
{
    QStringList kept;
    *whole = true;
    const QString la = laPath(taskPath);
    if (QFileInfo(la).isFile()) {
        const QString backup = laBackupPath(taskPath);
        if (backupInTheWay(la, backup)) {
            *earlier << QFileInfo(backup).fileName();
            *whole = false;
        } else {
            QFile::remove(backup);
            errno = 0;
            const bool linked = linkFileAtomic(la, backup);
            const int error = errno;
            if (linked || QFile::copy(la, backup)) {
                kept << QFileInfo(backup).fileName();
            } else {
                *whole = false;
                *unkept += backupFailedLine(backup, error);
            }
        }
    }
    const QString lad = ladPath(taskPath);
    if (QFileInfo(lad).isFile()) {
        const QString backup = ladBackupPath(taskPath);
        if (backupInTheWay(lad, backup)) {
            *earlier << QFileInfo(backup).fileName();
            *whole = false;
        } else {
            QFile::remove(backup);
            errno = 0;
            const int moved = ::rename(QFile::encodeName(lad).constData(), QFile::encodeName(backup).constData());
            const int error = errno;
            if (moved == 0 && !QFileInfo(backup).isDir()) {
                kept << QFileInfo(backup).fileName();
            } else {
                *whole = false;
                *unkept += backupFailedLine(backup, error);
            }
        }
    }
    return kept;
}

// The lines that name the backups a failed load found taken.
QString earlierLines(const QStringList& earlier)
{
    QString lines;
    for (const QString& name : earlier)
        lines += kCrLf + ReadString(ladtext::EarlierKept).arg(name);
    return lines;
}

QString keptLine(const QStringList& kept)
{
    return kept.isEmpty() ? QString() : kCrLf + ReadString(ladtext::KeptAs) + QLatin1Char(' ') + kept.join(QStringLiteral(", "));
}

// The last line of a held load's message: the editor does not open.
QString heldLine() { return kCrLf + ReadString(ladtext::NotOpened); }

uint8_t expandStored(TLadderZip& zip, const QString& taskPath)
{
    OpenWaitForm(ReadString(ladtext::Loading));
    zip.onProgress = [](int percent) { SetProgressBar(percent); };
    const uint8_t code = zip.Expand(laPath(taskPath), ladPath(taskPath));
    zip.onProgress = nullptr;
    if (code <= zipcode::InputMissing) {
        SetProgressBar(100);
    }
    CloseWaitForm();
    return code;
}

} // namespace

// ---------------------------------------------------------------- paths
QString ladPath(const QString& taskPath) { return withExtension(taskPath, ".Lad"); }
QString laPath(const QString& taskPath) { return withExtension(taskPath, ".La_"); }
QString ladBackupPath(const QString& taskPath) { return withExtension(taskPath, ".~Ld"); }
QString laBackupPath(const QString& taskPath) { return withExtension(taskPath, ".~La"); }

// ---------------------------------------------------------------- TLadderZip
void TLadderZip::Status(int64_t position)
{
    if (!onProgress)
        return;
    onProgress(Size <= 0 ? 100 : int(position * 100 / Size));
}

// The project file records the sizes of the diagrams of the tasks it names
// (TProjectFiles): a task not saved yet writes nothing there (its diagram
// goes with it when the project is closed without saving), and a key left by
// a task of that name that is gone is not its size. Without a project file
// to ask, the key is written and read as always (where the file cannot be
// made, the store fails).
bool TLadderZip::Recorded(const QString& ladName) const
{
    return !fileExists(projectFile_) || TProjectFiles(projectFile_).HasTask(QFileInfo(ladName).completeBaseName());
}

bool TLadderZip::RecordSize(const QString& ladName, int32_t size) const
{
    if (!Recorded(ladName))
        return true;
    const QString key = QFileInfo(ladName).fileName();
    const IniFile file(projectFile_);
    const std::optional<QString> now = file.readWholeString(kLadderSection, key);
    if (now && leadingInteger(*now) == size)
        return true;   // the same value, in whatever form it was written
    return IniFile(projectFile_).writeInteger(kLadderSection, key, size);
}

int32_t TLadderZip::RecordedSize(const QString& ladName) const
{
    if (!Recorded(ladName))
        return 0;
    return leadingInteger(IniFile(projectFile_).readString(kLadderSection, QFileInfo(ladName).fileName()));
}

uint8_t TLadderZip::Shrink(const QString& inName, const QString& outName)
{
    OutputFailure = {};
    uint8_t code = zipcode::Done;
    if (!present(inName)) {
        code = zipcode::InputMissing;
    } else {
        if (!opensForReadWrite(inName))
            return zipcode::InputLocked;
        Size = int32_t(QFileInfo(inName).size());
        QFile in(inName);
        AtomicWriter out;
        // The new stored file replaces the old one only once it is whole and
        // its size is recorded beside it.
        if (!in.open(QIODevice::ReadOnly)) {
            code = zipcode::StreamError;
        } else if (!out.open(outName)) {
            noteOutputFailure(TOutputFailure::Step::Create, outName, out, &OutputFailure);
            code = zipcode::StreamError;
        } else if (!deflateFile(in, out, *this)) {
            noteOutputFailure(TOutputFailure::Step::Write, outName, out, &OutputFailure);
            code = zipcode::StreamError;
        } else if (!RecordSize(inName, Size)) {
            code = zipcode::StreamError;
        } else if (!out.commit()) {
            noteOutputFailure(TOutputFailure::Step::Write, outName, out, &OutputFailure);
            code = zipcode::StreamError;
        }
    }
    return checkOutput(outName, code);
}

uint8_t TLadderZip::Expand(const QString& inName, const QString& outName)
{
    OutputFailure = {};
    uint8_t code = zipcode::Done;
    Size = 0;
    if (!present(inName)) {
        code = zipcode::InputMissing;
    } else {
        Size = RecordedSize(outName);
        if (!opensForReadWrite(inName))
            return zipcode::InputLocked;
        // A recorded size is the whole of the output; without one, no working
        // file is longer than the largest diagram.
        const int64_t limit = Size > 0 ? Size : kMaxLadSize;
        QFile in(inName);
        AtomicWriter out;
        bool overLimit = false;
        int64_t produced = 0;
        if (!in.open(QIODevice::ReadOnly)) {
            code = zipcode::StreamError;
        } else if (!out.open(outName)) {
            // The working file cannot be made: the stored file is not at fault.
            noteOutputFailure(TOutputFailure::Step::Create, outName, out, &OutputFailure);
            code = zipcode::StreamError;
        } else if (!inflateFile(in, out, *this, limit, &overLimit, &produced)) {
            noteOutputFailure(TOutputFailure::Step::Write, outName, out, &OutputFailure);
            code = overLimit && Size > 0 ? zipcode::SizeDiffers : zipcode::StreamError;
        } else if (Size > 0 && produced != Size) {
            code = zipcode::SizeDiffers;
        } else if (!out.commit()) {
            noteOutputFailure(TOutputFailure::Step::Write, outName, out, &OutputFailure);
            code = zipcode::StreamError;
        }
        // A failed expansion never replaces the working file: an old one stays,
        // and the output check has nothing of this expansion to look at.
        if (code == zipcode::StreamError || code == zipcode::SizeDiffers)
            return code;
    }
    code = checkOutput(outName, code);
    if (code == zipcode::Done && Size > 0 && QFileInfo(outName).size() != Size)
        code = zipcode::SizeDiffers;
    return code;
}

// ---------------------------------------------------------------- working file
QByteArray ladBytes(const TTable& table, const QStringList& names)
{
    QByteArray bytes;
    bytes.reserve(kNamesSize + table.rowCount() * kRowSize);
    for (int i = 0; i < kLocalNames; ++i)
        bytes += encodePStringCut(names.value(i), 255);
    for (const TLigne* r = table.FirstRow; r; r = r->LigneSuivante)
        bytes += r->toBytes();
    return bytes;
}

namespace {
bool fail(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}

// A header row holds header cells in columns 1 to 11.
bool headerRowIsWhole(const TLigne& row, int rowIndex, QString* why)
{
    for (int col = 2; col < kColumns; ++col)
        if (!row.Colonne[col].isHeader())
            return fail(why, ladderReason(185, "the header row %1 has no header cell in column %2").arg(rowIndex).arg(col));
    return true;
}
} // namespace

bool readLadBytes(const QByteArray& bytes, TTable& table, QStringList& names, QString* why)
{
    table.Clear();
    names.clear();
    auto failed = [&](const QString& text) {
        table.Clear();
        names.clear();
        return fail(why, text);
    };
    if (bytes.size() < kNamesSize)
        return failed(ladderReason(182, "the file ends inside the local names"));
    for (int i = 0; i < kLocalNames; ++i)
        names << decodePString(bytes.constData() + i * kNameBlock, 255);
    const qsizetype rowBytes = bytes.size() - kNamesSize;
    if (rowBytes % kRowSize != 0)
        return failed(ladderReason(183, "the file ends inside row %1").arg(rowBytes / kRowSize));
    if (rowBytes / kRowSize > qsizetype(kMaxNetworks) * kRowsPerNetwork)
        return failed(ladderReason(184, "more than %1 networks").arg(kMaxNetworks));
    int32_t network = 1;
    const int rows = int(rowBytes / kRowSize);
    for (int r = 0; r < rows; ++r) {
        table.CreateRow();
        TLigne& row = *table.CurrentRow;
        for (int col = 0; col < kColumns; ++col) {
            QString cellWhy;
            const auto c = TCellRecord::fromBytes(bytes.constData() + kNamesSize + qsizetype(r) * kRowSize +
                                                      col * cell::kSize, &cellWhy);
            if (!c)
                return failed(ladderReason(181, "row %1, column %2: %3").arg(r).arg(col).arg(cellWhy));
            row.Colonne[col] = *c;
        }
        if (row.isHeader()) {
            if (!headerRowIsWhole(row, r, why))
                return failed(*why);
            for (TCellRecord& c : row.Colonne)
                c.NumeroReseau = network;
            ++network;
        }
    }
    const QString layout = checkNetworks(table);
    if (!layout.isEmpty())
        return failed(layout);
    return true;
}

TLoad LoadFromFile(TLadderZip& zip, const QString& taskPath, TTable& table, QStringList& names)
{
    table.Clear();
    names.clear();
    const bool stored = present(laPath(taskPath));
    if (!stored && !present(ladPath(taskPath)))
        return TLoad::NoFile;
    // The file to be read (the stored one, else the working one) when it is
    // no regular file is not read (a device has no end, a pipe waits for a
    // writer) and is no damaged diagram: the box says what it is, and nothing
    // is written in its place. A working file beside a stored one is made
    // again by the expansion, which names what stands in its way.
    {
        const QString path = stored ? laPath(taskPath) : ladPath(taskPath);
        const uint16_t text = stored ? ladtext::StoredNotRead : ladtext::WorkingNotRead;
        if (const int reason = NotRegularReason(path)) {
            showError(ReadString(ladtext::LoadFailed) + shownPath(path) + kCrLf +
                      ReadString(text).arg(QFileInfo(path).fileName(), SystemReason(reason)) + heldLine());
            return TLoad::Held;
        }
    }
    const uint8_t code = expandStored(zip, taskPath);
    if (code > zipcode::InputMissing) {
        // The cause in words, on its own line: the transfer's code is the
        // program's own business.
        const QString head = ReadString(ladtext::LoadFailed) + shownPath(taskPath) + QStringLiteral(".La_") + kCrLf;
        if (zip.OutputFailure) {
            // The stored file is not at fault: it stays as it is, and the
            // editor does not open on a diagram it could not read.
            showError(head + outputFailureText(zip.OutputFailure) + heldLine());
            return TLoad::Held;
        }
        bool whole = true;
        QStringList earlier;
        QString unkept;
        const QStringList kept = keepUnreadable(taskPath, &whole, &earlier, &unkept);
        showError(head + ReadString(uint16_t(ladtext::ZipReason + code)) + keptLine(kept) + earlierLines(earlier) +
                  unkept + (whole ? QString() : heldLine()));
        return whole ? TLoad::Unread : TLoad::Held;
    }
    QByteArray bytes;
    QString why;
    bool read = readWholeFile(ladPath(taskPath), bytes, &why);
    if (!read)
        why = ladderReason(ladtext::Unreadable, "the file cannot be read");   // in the library's language
    else
        read = readLadBytes(bytes, table, names, &why);
    if (!read) {
        bool whole = true;
        QStringList earlier;
        QString unkept;
        const QStringList kept = keepUnreadable(taskPath, &whole, &earlier, &unkept);
        showError(ReadString(ladtext::Damaged) + shownPath(taskPath) + QStringLiteral(".Lad : ") + why +
                  keptLine(kept) + earlierLines(earlier) + unkept + (whole ? QString() : heldLine()));
        return whole ? TLoad::Unread : TLoad::Held;
    }
    // The working file expanded from the stored one has been read: it is
    // no file of the project, and a store makes it again.
    if (stored)
        QFile::remove(ladPath(taskPath));
    return TLoad::Read;
}

bool ReadFromFile(TLadderZip& zip, const QString& taskPath, TTable& table, QStringList& names)
{
    return LoadFromFile(zip, taskPath, table, names) == TLoad::Read;
}

bool sameDiagram(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size() || a.size() < kNamesSize)
        return false;
    if (std::memcmp(a.constData(), b.constData(), size_t(kNamesSize)) != 0)
        return false;
    for (qsizetype cell = kNamesSize; cell < a.size(); cell += cell::kSize) {
        const qsizetype size = std::min<qsizetype>(cell::kSize, a.size() - cell);
        const qsizetype colours = cell::kCellBrush;
        const qsizetype after = cell::kCellPen + 4;
        if (size < after || std::memcmp(a.constData() + cell, b.constData() + cell, size_t(colours)) != 0 ||
            std::memcmp(a.constData() + cell + after, b.constData() + cell + after, size_t(size - after)) != 0)
            return false;
    }
    return true;
}

namespace {

// Writes the working file whole (beside, then renamed); on failure *failure
// says which step failed and the system's reason.
bool writeWorkingFile(const QString& lad, const QByteArray& bytes, TOutputFailure* failure)
{
    AtomicWriter out;
    if (!out.open(lad)) {
        *failure = {TOutputFailure::Step::Create, lad, out.errorNumber()};
        return false;
    }
    if (!out.write(bytes.constData(), bytes.size()) || !out.commit()) {
        *failure = {TOutputFailure::Step::Write, lad, out.errorNumber()};
        return false;
    }
    return true;
}

} // namespace

bool WriteToFile(TLadderZip& zip, const QString& taskPath, const TTable& table, const QStringList& names)
{
    const QString lad = ladPath(taskPath);
    const QByteArray bytes = ladBytes(table, names);
    // The diagram the stored file holds already (the focus and the current
    // network aside): nothing is written (its size is recorded when it is
    // not yet), and a working file left beside it goes, as after any store.
    const QString la = laPath(taskPath);
    const auto storedBytes = QFileInfo(la).isFile() ? expandStoredBytes(la) : std::nullopt;
    if (storedBytes && sameDiagram(*storedBytes, bytes) && zip.RecordSize(lad, int32_t(bytes.size()))) {
        if (QFileInfo(lad).isFile())
            QFile::remove(lad);
        return true;
    }
    TOutputFailure failure;
    if (!writeWorkingFile(lad, bytes, &failure)) {
        showError(ReadString(ladtext::SaveFailed) + shownPath(taskPath) + QStringLiteral(".Lad") + kCrLf +
                  outputFailureText(failure) + kCrLf + ReadString(ladtext::StoredKept));
        return false;
    }
    OpenWaitForm(ReadString(ladtext::Saving));
    zip.onProgress = [](int percent) { SetProgressBar(percent); };
    const uint8_t code = zip.Shrink(lad, la);
    zip.onProgress = nullptr;
    if (code != zipcode::Done) {
        CloseWaitForm();
        // The working file holds this save; the stored file of an earlier one
        // steps aside (kept under its backup name) so the next load reads it.
        if (QFileInfo(la).isFile()) {
            const QString backup = laBackupPath(taskPath);
            QFile::remove(backup);
            QFile::rename(la, backup);
        }
        showError(ReadString(ladtext::SaveFailed) + shownPath(taskPath) + QStringLiteral(".Lad") +
                  (zip.OutputFailure ? kCrLf + outputFailureText(zip.OutputFailure) : QString()));
        return false;
    }
    SetProgressBar(100);
    CloseWaitForm();
    QFile::remove(lad);
    return true;
}

QString outputFailureText(const TOutputFailure& failure)
{
    const bool stored = failure.file.endsWith(QStringLiteral(".La_"), Qt::CaseInsensitive);
    const uint16_t text = failure.step == TOutputFailure::Step::Create
                              ? (stored ? ladtext::StoredNotCreated : ladtext::WorkingNotCreated)
                              : (stored ? ladtext::StoredNotWritten : ladtext::WorkingNotWritten);
    return ReadString(text).arg(QFileInfo(failure.file).fileName(), SystemReason(failure.error));
}

std::optional<QByteArray> expandStoredBytes(const QString& laName)
{
    // A stored file is a compressed diagram: one far larger than the largest
    // diagram is none (and is not read).
    const qint64 stored = QFileInfo(laName).size();
    if (stored <= 0 || stored > kMaxLadSize + kMaxLadSize / 100 + 1024)
        return std::nullopt;
    QByteArray packed;
    if (!readWholeFile(laName, packed) || packed.size() != stored)
        return std::nullopt;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    QByteArray out(kMaxLadSize, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int r = inflate(&z, Z_FINISH);
    const qsizetype produced = out.size() - qsizetype(z.avail_out);
    inflateEnd(&z);
    if (r != Z_STREAM_END)
        return std::nullopt;
    out.resize(produced);
    return out;
}

void RecordStoredSizes(const QString& projectFile)
{
    if (projectFile.isEmpty() || !fileExists(projectFile))
        return;
    const TProjectFiles files(projectFile);
    const QString section = TProjectFiles::LadderSection();
    const QList<std::pair<QString, QString>> keys = IniFile(projectFile).readSectionValues(section);
    const TLadderZip zip(projectFile);
    // Only a ladder task has a diagram: a .La_ left beside a text task of its
    // name is no file of that task and gets no entry.
    for (const QString& task : files.Tasks()) {
        if (!TProjectFiles::PlainName(task) || !files.IsLadderTask(task))
            continue;
        const QString key = TProjectFiles::LadderKey(task);
        const bool recorded = std::any_of(keys.begin(), keys.end(), [&](const auto& k) {
            return k.first.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (recorded)
            continue;
        const QString la = ProjectFolderFile(projectFile, task, QStringLiteral(".La_"));
        if (!QFileInfo(la).isFile())
            continue;
        if (const auto bytes = expandStoredBytes(la))
            zip.RecordSize(ProjectFolderFile(projectFile, task, QStringLiteral(".Lad")), int32_t(bytes->size()));
    }
}
