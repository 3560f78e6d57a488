#pragma once
// Small pieces shared by the task, variable and constant lists and their
// dialogs: list-box rows and menu entries (through the window side,
// platform/WindowSide.h), whole numbers as typed, the
// assistant's box and the signals to the main window; the file of entries that
// the variable and constant lists share (TEntryList).
#include "model/codec/ByteIO.h"
#include "model/project/NameRule.h"   // names compared as the compiler reads them
#include "model/project/OwningList.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QListWidget;
class QMenu;

// The text of a row up to its first tab: the name of the item it shows.
QString RowName(const QListWidget* box, int row);
int RowCount(const QListWidget* box);   // 0 without a box

// Deletes a row and selects the row that now has its index, or the last row.
void DeleteRowKeepSelection(QListWidget* box, int row);

// Replaces the text of a row (adding it when the row is one past the end).
void SetRowText(QListWidget* box, int row, const QString& text);

// Empties the box, fills it, selects its first row, selects a row and draws
// it again (each does nothing without a box).
void ClearRows(QListWidget* box);
void AddRows(QListWidget* box, const QStringList& rows);
void SelectFirstRow(QListWidget* box);
void SelectRow(QListWidget* box, int row);

// Empties a menu; adds an entry with its text number (tag). Nothing without a menu.
void ClearMenu(QMenu* menu);
void AddMenuItem(QMenu* menu, const QString& text, int tag);

// The row of the box selected and the name it shows, once the user has agreed
// to delete it (the question is text `question`, a blank and the name, under
// the caption text `caption`); -1 when no row is selected or the user
// declined.
int ConfirmedRowToDelete(QListWidget* box, uint16_t question, uint16_t caption, QString& name);

// Every item of a list, in list order.
template <class T>
QList<T*> AllItems(TTypedLinkList<T>& list)
{
    QList<T*> all;
    if (list.IsEmpty())
        return all;
    list.First();
    do
        all << list.Read();
    while (list.Next());
    return all;
}

// The items of a variable or constant list in the order of the rows that show
// them (list order without a box): each row takes the first item of its name,
// a to z in any case, not taken by an earlier row. Items without a row are left
// out.
template <class T>
QList<T*> InRowOrder(TTypedLinkList<T>& list, const QListWidget* box)
{
    QList<T*> all = AllItems(list);
    if (!box)
        return all;
    QHash<QString, QList<T*>> byName;
    for (T* item : all)
        byName[NameKey(item->Name)] << item;
    QList<T*> ordered;
    for (int row = 0; row < RowCount(box); ++row) {
        auto it = byName.find(NameKey(RowName(box, row)));
        if (it != byName.end() && !it->isEmpty())
            ordered << it->takeFirst();
    }
    return ordered;
}

// A whole number as the user types it: optional leading blanks, an optional
// sign, then decimal digits, or hexadecimal digits after "$" or "0x"; empty
// when the text is no such number or lies outside the signed 32-bit range.
std::optional<int32_t> ParseWholeNumber(const QString& text);

// The assistant's information box after a successful add, change or delete.
void ShowAssistantBox();

// The end of a successful add, change or delete: the assistant's box when it
// is on, and the project must be compiled again.
void FinishListChange(bool assistant);

// The project changed since its last good compile.
void SetMustCompile();

// Asks the main window to close through its ordinary path (with its questions),
// once the current work is done. Not for a project being opened: a refused
// load only keeps that project from opening.
void RequestMainWindowClose();

// The system's own detail added to a message: the file and what went wrong.
QString WithDetail(const QString& text, const QString& path, const QString& detail);

// A message about a file that could not be loaded, with a line naming its
// backup when one lies beside it (the user may restore the project from it).
QString WithBackup(const QString& text, const QString& backupPath);

// Writes a whole project file beside it, then renames it into place, so the
// file holds either its old bytes or all the new ones. When it cannot be
// written (made beside, written or renamed), one box says so with
// `writeText`, the file and the system's reason, under the caption of a
// failed write (text 375). False then, with the file as it was.
bool WriteProjectFile(const QString& path, const QByteArray& content, const QString& writeText);

// The caption of a box about a file that cannot be opened (text 322).
QString OpenErrorCaption();

// What the read of a file of the project found.
enum class TProjectRead { Read, Absent, Refused };
// Whether a file missing from the project is said or only read as empty.
enum class TMissingFile { Silent, Said };

// Reads a file of the project whole. Every list reads its files through here,
// so each names a failure for its cause, in the program's language, under
// OpenErrorCaption:
// - nothing at the path: Absent, and said only when `missing` asks;
// - a folder in the file's place: Absent too, as it holds nothing to read or
//   to lose, after a box with `text`, the path, the system's reason and
//   `instead` (what the list does without the file);
// - any other failure (no right to read, a device, a read error): Refused,
//   after a box with `text`, the path, the reason and the backup when one lies
//   beside. The file is there: the caller never writes over it.
TProjectRead ReadProjectFile(const QString& path, const QString& text, const QString& instead,
                             const QString& backup, TMissingFile missing, QByteArray& content);

// The names of the value types of variables and constants, bit to cam table:
// language texts 152 + type, for types 0 to 6.
QStringList TypeTexts();

// ---------------------------------------------------------------- files of entries

// Where a variable or constant list keeps its entries and what its messages say.
struct TEntryFile {
    const char* Extension;         // the file <project folder>/<project name><Extension>
    const char* BackupExtension;   // its backup, made before each rewrite
    uint16_t CannotAccessText;     // text: the file can be neither read nor created
    uint16_t DamagedText;          // text: the file is damaged
    uint16_t WriteErrorText;       // text: the file could not be written whole
};

QString EntryFilePath(const QString& projectFile, const char* extension);
// Reads the whole file (ReadProjectFile); a missing file is read as empty, and
// so is a folder in its place, after a box that names it. False when it
// cannot be read: a box has said why.
bool ReadEntryFile(const TEntryFile& file, const QString& projectFile, QByteArray& content);
// Why an entry is refused whose name an earlier entry (number `first`, from 1)
// has already, in the same or other letters.
QString SameNameAsEntry(const QString& name, qsizetype first, const QString& firstName);
// The box for the damaged entry number `entry` (from 1) at byte `at`.
void ShowDamagedEntry(const TEntryFile& file, const QString& projectFile, qsizetype entry, int at,
                      const QString& error);
// Backs the file up and writes the content in its place. False when nothing
// was written: after a refused load, or when the backup or the write failed,
// and a box has said why.
bool WriteEntryFile(const TEntryFile& file, const QString& projectFile, const QByteArray& content,
                    bool loadRefused);

// The variable and constant lists: named records, each stored as an entry
// (T::writeEntry, T::readEntry) one after the other in one file, shown in a
// box one row per record (the row function gets the record and the name of
// its type, T::Size).
template <class T>
class TEntryList : public TOwningList<T> {
public:
    using RowFunction = QString (*)(const T& item, const QString& typeText);

    // Loads the file and the rows (the box may be null). A missing file gives
    // an empty list. False when the file cannot be read or is damaged: a box
    // says why and the list stays empty.
    bool ReadFromFile(const QString& projectFile, QListWidget* box)
    {
        ClearRows(box);
        this->Clear();
        LoadRefused = false;
        QByteArray content;
        QList<T*> items;
        if (!ReadEntryFile(file_, projectFile, content) || !readEntries(projectFile, content, items)) {
            LoadRefused = true;
            return false;
        }
        if (box) {
            const QStringList types = TypeTexts();
            QStringList rows;
            for (const T* item : items)
                rows << rowText_(*item, types[item->Size]);
            AddRows(box, rows);
        }
        this->AppendAll(items);
        return true;
    }

    // Saves in row order (list order without a box). True on success, and then
    // Modified is cleared; on failure (or after a refused load) a box says why,
    // the file is untouched and Modified stays set.
    bool WriteToFile(const QString& projectFile, QListWidget* box)
    {
        const bool ok = WriteEntries(projectFile, InRowOrder(*this, box));
        SelectFirstRow(box);
        if (ok)
            Modified = false;
        return ok;
    }

    // Name compared without regard to the case of a to z; cursor left on it.
    bool Find(const QString& name)
    {
        if (this->IsEmpty())
            return false;
        this->First();
        do {
            if (SameNameIgnoringCase(TTypedLinkList<T>::Read()->Name, name))
                return true;
        } while (this->Next());
        return false;
    }

    bool Modified = false;
    // The file could not be loaded: it is never written over (a successful
    // load clears this).
    bool LoadRefused = false;

protected:
    TEntryList(const TEntryFile& file, RowFunction rowText) : file_(file), rowText_(rowText) {}

    // Writes these records, in this order, as the whole file.
    bool WriteEntries(const QString& projectFile, const QList<T*>& items)
    {
        QByteArray content;
        ByteWriter out(content);
        for (const T* item : items)
            item->writeEntry(out);
        return WriteEntryFile(file_, projectFile, content, LoadRefused);
    }

private:
    // Every entry of the content; false, with nothing kept, at the first
    // damaged one (a box has said why). Names are found without regard to the
    // case of a to z, so a second entry of a name already read could never be
    // reached: that is damage too.
    bool readEntries(const QString& projectFile, const QByteArray& content, QList<T*>& items)
    {
        ByteReader in(content);
        QHash<QString, qsizetype> entryOfName;
        while (in.remaining() > 0) {
            const int at = in.position();
            auto* item = new T;
            items << item;
            QString error = item->readEntry(in);
            const auto first = entryOfName.constFind(NameKey(item->Name));
            if (error.isEmpty() && first != entryOfName.cend())
                error = SameNameAsEntry(item->Name, *first, items[*first - 1]->Name);
            if (!error.isEmpty()) {
                ShowDamagedEntry(file_, projectFile, items.size(), at, error);
                qDeleteAll(items);
                items.clear();
                return false;
            }
            entryOfName.insert(NameKey(item->Name), items.size());
        }
        return true;
    }

    TEntryFile file_;
    RowFunction rowText_;
};
