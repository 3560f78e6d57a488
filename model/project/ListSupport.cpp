/*
 * Carries out the shared work behind the project's lists: changing box rows and menus through the
 * window side, parsing typed numbers, flagging the project for compiling, and reading and writing
 * project files with their message boxes. Entry files are read through ReadEntryFile, which relies
 * on ReadProjectFile to tell a file that holds nothing from one that must not be touched. The list
 * remembers a refusal and hands it back to WriteEntryFile, which then leaves the file and its
 * backup alone.
 */
#include "model/project/ListSupport.h"
#include "model/services/CommonServices.h"
#include "model/host/HostContext.h"
#include "model/services/Language.h"
#include "model/project/ProjectPaths.h"
#include "model/services/SystemReason.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include "platform/MessageService.h"
#include "platform/WindowSide.h"
#include <cerrno>

namespace {
constexpr uint16_t kTextBackupExists = 3011;   // followed by a blank and the backup's path
constexpr uint16_t kCaptionOpenError = 322;
constexpr uint16_t kTextListStartsEmpty = 4321;   // an entry file that is a folder
}

// The rows are the window side's (WindowSide.h); each helper does nothing
// without a box.
QString RowName(const QListWidget* box, int row)
{
    if (!box || row < 0 || row >= RowCount(box))
        return QString();
    const QString text = windowSideFor(box).rowText(box, row);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    // A row without a tab is all name.
    return tab < 0 ? text : text.left(tab);
}

int RowCount(const QListWidget* box) { return box ? windowSideFor(box).rowCount(box) : 0; }

void DeleteRowKeepSelection(QListWidget* box, int row)
{
    if (!box || row < 0 || row >= RowCount(box))
        return;
    const WindowSide& side = windowSideFor(box);
    side.deleteRow(box, row);
    const int count = RowCount(box);
    if (count == 0) {
        side.setCurrentRow(box, -1);
        return;
    }
    // With five rows, deleting row 1 selects the new row 1; deleting row 4 leaves four rows, so
    // row 3 is selected.
    side.setCurrentRow(box, row < count ? row : count - 1);
}

void SetRowText(QListWidget* box, int row, const QString& text)
{
    if (!box || row < 0)
        return;
    // The upper end is not checked here, because a row one past the end is how a row gets added.
    windowSideFor(box).setRowText(box, row, text);
}

void ClearRows(QListWidget* box)
{
    if (box)
        windowSideFor(box).clearRows(box);
}

void AddRows(QListWidget* box, const QStringList& rows)
{
    if (box)
        windowSideFor(box).addRows(box, rows);
}

void SelectFirstRow(QListWidget* box)
{
    // RowCount gives 0 for a null box, so this one test covers both a missing and an empty box.
    if (RowCount(box) > 0)
        windowSideFor(box).setCurrentRow(box, 0);
}

void SelectRow(QListWidget* box, int row)
{
    if (box)
        windowSideFor(box).setCurrentRow(box, row);
}

void ClearMenu(QMenu* menu)
{
    if (menu)
        windowSideFor(menu).clearMenu(menu);
}

void AddMenuItem(QMenu* menu, const QString& text, int tag)
{
    if (menu)
        windowSideFor(menu).addMenuItem(menu, text, tag);
}

int ConfirmedRowToDelete(QListWidget* box, uint16_t question, uint16_t caption, QString& name)
{
    const int row = box ? windowSideFor(box).currentRow(box) : -1;
    if (row < 0)
        return -1;
    // The name is filled in before the question, so it is set even when the user declines; only
    // the returned row says whether to delete. The row itself is left for the caller to remove.
    name = RowName(box, row);
    // The question's text ends with the blank before the name.
    if (ShowMessageBox(ReadString(question) + name, ReadString(caption), MessageStyle::OkCancel) != MessageResult::Ok)
        return -1;
    return row;
}

// Works from left to right: blanks, one sign, the base prefix, then digits to the very end, so a
// trailing blank or a second sign makes the text no number. For example " -$1F" skips the blank,
// notes the minus, takes base 16, builds 1 and then 1 x 16 + 15 = 31, and returns -31.
std::optional<int32_t> ParseWholeNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (text.mid(i, 1) == QLatin1String("$")) {
        base = 16;
        i += 1;
    } else if (text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    const QString digits = text.mid(i);
    // A sign or prefix with nothing after it, such as "-" or "$", ends here, as does an empty
    // text.
    if (digits.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (QChar c : digits) {
        // isDigit also accepts digits of other scripts; the limit of 128 keeps to 0 to 9, for
        // which subtracting '0' gives the value.
        const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                      : base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
                          ? c.toLower().unicode() - 'a' + 10
                          : -1;
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        // The bound is one above INT32_MAX so that -2147483648 can still be built before its sign
        // is applied. Stopping inside the loop also keeps a long run of digits from overflowing
        // the 64-bit value.
        if (value > 0x80000000LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Refuses 2147483648 without a minus. Hexadecimal input is held to the same range, so
    // "$FFFFFFFF" is refused and not read as -1.
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return int32_t(value);
}

void ShowAssistantBox()
{
    ShowMessageBox(ReadString(208) + QLatin1Char('\r') + ReadString(209), ReadString(210),
                   MessageStyle::IconInformation);
}

void FinishListChange(bool assistant)
{
    if (assistant)
        ShowAssistantBox();
    SetMustCompile();
}

void SetMustCompile()
{
    // Sets the flag in memory only, and does nothing when there is no host.
    if (THostContext* host = Host())
        host->MustCompile = true;
}

void RequestMainWindowClose()
{
    THostContext* host = Host();
    // closeLater is tested too, since a window side may not provide it; the request is then
    // dropped.
    if (host && host->MainWindow && windowSide().closeLater)
        windowSide().closeLater(host->MainWindow);
}

QString WithDetail(const QString& text, const QString& path, const QString& detail)
{
    QString out = text;
    // An empty text adds no line break, so the message then starts with the path.
    if (!out.isEmpty())
        out += QLatin1Char('\n');
    out += path;
    if (!detail.isEmpty())
        out += QStringLiteral(": ") + detail;
    return out;
}

QString WithBackup(const QString& text, const QString& backupPath)
{
    if (!fileExists(backupPath))
        return text;
    return text + QLatin1Char('\n') + ReadString(kTextBackupExists) + QLatin1Char(' ') + backupPath;
}

QString OpenErrorCaption() { return ReadString(kCaptionOpenError); }

TProjectRead ReadProjectFile(const QString& path, const QString& text, const QString& instead,
                             const QString& backup, TMissingFile missing, QByteArray& content)
{
    content.clear();
    QString error;
    int errorNumber = 0;
    if (readWholeFile(path, content, &error, &errorNumber))
        return TProjectRead::Read;
    // A failed read may have left some bytes behind; the caller gets an empty content for both
    // Absent and Refused.
    content.clear();
    const bool absent = errorNumber == ENOENT || errorNumber == EISDIR;
    // Only a missing file can pass silently. A folder in its place is always reported, even with
    // Silent.
    if (errorNumber == ENOENT && missing == TMissingFile::Silent)
        return TProjectRead::Absent;
    const QString said = WithDetail(text, path, FileFailure(errorNumber, error));
    // The backup is mentioned only for a refused file; for an absent one the box says what happens
    // instead.
    ShowMessageBox(absent ? said + QLatin1Char('\n') + instead : WithBackup(said, backup), OpenErrorCaption(), 0);
    return absent ? TProjectRead::Absent : TProjectRead::Refused;
}

QStringList TypeTexts()
{
    QStringList texts;
    // The position in the result is the type number, which ReadFromFile uses as its index, so the
    // order must stay: type 0 is text 152 and type 6 is text 158.
    for (uint16_t text = 152; text <= 158; ++text)
        texts << ReadString(text);
    return texts;
}

// ---------------------------------------------------------------- files of entries

QString EntryFilePath(const QString& projectFile, const char* extension)
{
    return ProjectFolderFile(projectFile, ProjectName(projectFile), QLatin1String(extension));
}

bool ReadEntryFile(const TEntryFile& file, const QString& projectFile, QByteArray& content)
{
    // Absent counts as success: the content is empty, no entries are parsed and the list starts
    // empty. Only Refused makes the load fail, which sets LoadRefused in the list.
    return ReadProjectFile(EntryFilePath(projectFile, file.Extension), ReadString(file.CannotAccessText),
                           ReadString(kTextListStartsEmpty), EntryFilePath(projectFile, file.BackupExtension),
                           TMissingFile::Silent, content)
           != TProjectRead::Refused;
}

QString SameNameAsEntry(const QString& name, qsizetype first, const QString& firstName)
{
    return ProgramText(3411, "%1: entry %2 has this name already (%3)")
        .arg(ShownField(name))
        .arg(first)
        .arg(ShownField(firstName));
}

void ShowDamagedEntry(const TEntryFile& file, const QString& projectFile, qsizetype entry, int at,
                      const QString& error)
{
    // Built from the inside out: the entry's number, byte and error become the detail after the
    // path, and the backup line is added last if that file exists.
    ShowMessageBox(WithBackup(WithDetail(ReadString(file.DamagedText), EntryFilePath(projectFile, file.Extension),
                                         ProgramText(3412, "entry %1 at byte %2: %3").arg(entry).arg(at).arg(error)),
                              EntryFilePath(projectFile, file.BackupExtension)),
                   ReadString(358), 0);
}

bool WriteEntryFile(const TEntryFile& file, const QString& projectFile, const QByteArray& content,
                    bool loadRefused)
{
    const QString path = EntryFilePath(projectFile, file.Extension);
    // Must come before the backup step: the list in memory is empty after a refused load, and
    // backing up first could replace a good backup with the file that failed to load.
    if (loadRefused) {
        ShowMessageBox(WithDetail(ReadString(file.CannotAccessText), path,
                                  ProgramText(4402, "not written: the file could not be loaded")),
                       ReadString(322), 0);
        return false;
    }
    // Without a fresh backup nothing is written, so the current file stays as it is.
    if (!BackupProjectFile(path, EntryFilePath(projectFile, file.BackupExtension)))
        return false;
    return WriteProjectFile(path, content, ReadString(file.WriteErrorText));
}

bool WriteProjectFile(const QString& path, const QByteArray& content, const QString& writeText)
{
    // The file is written beside and renamed: a file that cannot be made
    // there is a failed write, said as one.
    AtomicWriter writer;
    // The steps stop at the first that fails, and the old file stays in place until commit renames
    // the new one over it. The box then takes its reason from the same writer.
    if (!writer.open(path) || !writer.write(content.constData(), content.size()) || !writer.commit()) {
        ShowMessageBox(WithDetail(writeText, path, FileFailure(writer.errorNumber(), writer.error())), ReadString(375), 0);
        return false;
    }
    return true;
}
