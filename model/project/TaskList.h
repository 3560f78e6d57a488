#pragma once
// The project's tasks: each a BASIC-like text compiled into one controller
// task, or a ladder diagram from which the ladder editor generates that text.
// The list keeps its part of the project file ([Config] NbTask, [Task<i>]),
// the task texts <project folder>/<name>.TSK, the project window's task rows
// and the debug menu's task entries, and goes between the task editor and
// ladder libraries and the records.
#include "model/codec/RecordFields.h"
#include "model/project/OwningList.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QPair>
#include <QStringList>
#include <cstdint>

class QListWidget;
class QMenu;

enum class TPriority : uint8_t { Normal = 0, Haute = 1 };
enum class TKind : uint8_t { Basic = 0, Ladder = 1 };
enum class TActivation : uint8_t { Automatic = 0, Manual = 1, Event = 2 };

// A task file as the list last read or wrote it (or as the user last chose
// to leave it): when the file on disk is no longer that, another program
// changed it.
struct TTaskFileStamp {
    QString Path;          // empty: no file
    qint64 Size = -1;
    QDateTime Time;
    bool operator==(const TTaskFileStamp&) const = default;
};

// One task. Its record image is 522 bytes; the text lives in a buffer of its
// own, Windows-1252 bytes exactly as in the task file.
struct TTask {
    QString Name;                        // 1 to 8 characters of the name set when made by the dialog
    TPriority Priority = TPriority::Normal;
    TKind Kind = TKind::Basic;
    TActivation Activation = TActivation::Automatic;
    QString Info;                        // the user's comment, at most 255 characters
    QByteArray Text;                     // empty: the task has no text
    bool Modified = false;               // the text changed since it was last written to its file
    // The task file could not be loaded (unreadable, or longer than kMaxText):
    // the list never writes over it.
    bool TextUnreadable = false;
    TTaskFileStamp Stamp;      // the file as the list last read or wrote it
    TTaskFileStamp Declined;   // a version changed outside that the user chose to leave as it is
    // The name the saved project gives the task (empty: not saved yet). A
    // rename changes Name only; the save then moves its files.
    QString SavedName;
    // Once the task took over a file left under another name, the name whose
    // text file still holds the text the task had when it was last saved
    // (empty otherwise): a rename back to it is told so.
    QString LastSavedTextName;

    // Length of the text in bytes, without a terminator.
    uint16_t Size() const { return uint16_t(Text.size()); }

    static constexpr int kMaxText = 65535;   // Size is 16 bits wide
    // The text of a new task: the empty program the task editor starts from.
    static inline const QByteArray kEmptyText = QByteArrayLiteral("PROG\r\n\r\nEND PROG");

    // The record image, 522 bytes: its fields in order (RecordFields.h). The
    // project file keeps the texts and the choices, each under its field's
    // name ([Task<i>] Name, Priority, Kind, Activation, Info); the text, its
    // size and the change mark live in memory only.
    template <class V>
    static constexpr void Fields(V& v)
    {
        v.text("Name", &TTask::Name, 255);
        v.byteEnum("Priority", &TTask::Priority, TPriority::Haute);
        v.byteEnum("Kind", &TTask::Kind, TKind::Ladder);
        v.byteEnum("Activation", &TTask::Activation, TActivation::Event);
        v.text("Info", &TTask::Info, 255);
        v.pointer("Text");
        v.length16("Size", &TTask::Text);
        v.boolean("Modified", &TTask::Modified);
    }
    static constexpr int kRecordSize = 522;
};
static_assert(RecordSize<TTask>() == TTask::kRecordSize);
static_assert(FieldOffset<TTask>("Info") == 259);

// The poll thread of debug mode, stopped around the calls into the task editor
// that show a compile error. The program sets these; unset, nothing is done.
struct TCommThreadControl {
    void (*Stop)() = nullptr;
    bool (*Start)(uint8_t port) = nullptr;
};
TCommThreadControl& CommThreadControl();

class TTaskList : public TOwningList<TTask> {
public:
    static constexpr int kMaxTasks = 32;

    using TTypedLinkList<TTask>::Read;
    using TTypedLinkList<TTask>::Write;

    // Date of <project folder>/<name>.TSK in local time (short date, then the
    // time unless it is exactly midnight), or the dashes of a missing file.
    static QString ReadDate(const QString& projectFile, const QString& name);

    // Whether a load reads the task texts. A caller that only hands the list
    // to the compiler, which reads every task file itself, leaves them on the
    // disk: each task then holds no text and is marked TextUnreadable, so the
    // list never writes over its file.
    enum class Texts { Load, LeftOnDisk };

    // Loads the task list and the texts; fills the rows and the debug menu
    // (either may be null). False when the project file's task part or a text
    // could not be loaded (a bad number of tasks, a bad or twice used name, a
    // bad choice, two event tasks, a text unreadable or too long): one box has
    // said why, the list is empty and LoadRefused is set. The caller does not
    // open such a project.
    bool ReadFromFile(const QString& projectFile, QListWidget* box, QMenu* debugMenu, Texts texts = Texts::Load);

    // Saves the task list in row order (list order without a box) and every
    // changed text. True when everything was written; then Modify is cleared.
    // On any failure (or after a refused load) a box says what failed, the
    // unwritten texts stay marked changed and Modify stays set.
    bool WriteToFile(const QString& projectFile, QListWidget* box);

    // Takes a changed text back from the task editor window of that index.
    // False when the window holds a text longer than a task text may hold:
    // a box says so and the text stays in the window, marked changed, so the
    // window must not be freed. True otherwise (also when there is nothing
    // to take back).
    bool ReadFromEditor(int32_t index);
    // A task file another program changed since the list read or wrote it
    // (its size or time differs) is never written over silently: a save
    // asks, and so does the task's editor window when it is activated (a
    // version the user chose to leave is then not asked of again). Yes
    // overwrites it with the project's text (the task is marked changed, so
    // the next save writes it), No reloads it (the task holds the file's
    // text, unchanged; at a save an open editor is made again from it, an
    // activated window takes it itself), Cancel leaves both as
    // they are (a save then writes nothing of that task and fails).
    enum class TOutsideChange { None, Overwrite, Reload, Cancel };
    enum class TOutsideCheck { Save, Activation };
    TOutsideChange CheckOutsideChange(int32_t index, TOutsideCheck when);

    // Every open task editor's text back, then every task editor window
    // closed: needed before the task at `deleted` goes and the tasks after it
    // are renumbered, as task editors are known by task index. False, with
    // every editor left open, when one refuses its text (it has said why):
    // the renumbering must then not happen. The ladder editor is known by
    // its task's path: it stays open with its change, which the next save
    // writes and No at the project's close drops, unless it edits the task
    // deleted, whose change goes with it: it is dropped, writing nothing.
    bool TakeBackAndCloseEditors(int32_t deleted);

    // True when the task has an editor window that shows a text, or the
    // ladder editor is open on it.
    bool EditorHoldsText(int32_t index);

    // True when a task has exactly this name; the cursor is left on it.
    bool Find(const QString& name);
    void Read(QString& name, TPriority& priority, TKind& kind, TActivation& activation, QString& info,
              QByteArray& text, uint16_t& size, bool& modified) const;
    void Write(const QString& name, TPriority priority, TKind kind, TActivation activation, const QString& info,
               const QByteArray& text, bool modified);
    // The task under the cursor, in place (null when there is none).
    TTask* GetTask() const { return Read(); }
    // Index from 0 of the task with exactly this name, or -1.
    int IndexOf(const QString& name);

    void Show(int32_t index, int32_t line);
    void ShowDebug(int32_t index, int32_t line);
    void ShowError(const QString& name, int32_t position, const QString& message);
    // A compile found no error in the named task (every task when the name
    // is empty): their editors stop showing an earlier compile's error.
    void ShowNoError(const QString& name);
    void ReadFromLadder();
    // The text the open ladder editor handed back, taken into its task in
    // memory as a task editor's text: written by the next save. The same
    // text again changes nothing.
    void TakeLadderText(const QByteArray& text);
    int LadderTaskIndex();
    // True when the ladder editor is open on the task at index.
    bool LadderEdits(int32_t index);
    void Print(int32_t index);
    void CloseAll();
    // Removes the files made under the names that adding or renaming a task
    // gave since the last save or load, for each name the saved project does
    // not have (TProjectFiles: read from its project file on disk): a
    // discarded task leaves no file (its text, its diagram, their backups,
    // its compile outputs) in the project folder, nor in the folder a Save
    // As came from. A file that was there before the name was given is not
    // one of them. The files a ladder task's rename set aside (CarryFiles)
    // go where the saved project has the name; where it has not, they wait
    // for PutBackAside.
    void RemoveUnsavedTextFiles(const QString& projectFile);
    // Those files, which no save has kept yet (a copy of the saved project
    // leaves them out, and the files set aside).
    QStringList UnsavedTextFiles(const QString& projectFile) const;
    QStringList FilesAside() const;
    // Puts back the files set aside under names the saved project does not
    // have (RemoveUnsavedTextFiles), once a close has put the project back
    // as it was saved.
    void PutBackAside();
    // The name the saved project gives the task named `name` now (empty when
    // it has none, or no task has that name).
    QString SavedNameOf(const QString& name);
    // The name whose text file holds the text the task named `name` had when
    // it was last saved, once that task took another file over (empty
    // otherwise).
    QString LastSavedTextNameOf(const QString& name);

    // The dialog operations (task dialog): the row box, the assistant flag.
    void Add(const QString& projectFile, QListWidget* box, bool assistant);
    void Edit(const QString& projectFile, QListWidget* box, bool assistant);
    void Delete(QListWidget* box, bool assistant);

    // The row of a task: name, date, activation text, comment. Loading and
    // the dialog put an empty field before the comment; saving does not.
    static QString RowText(const QString& projectFile, const TTask& task, bool emptyField);

    bool Modify = false;           // tasks or texts changed since the project was saved
    bool LadderRunning = false;    // a call into the ladder editor is under way
    bool ShowInProgress = false;   // guard of Show, ShowDebug and ShowError
    // The project file's task part could not be loaded: it is never written
    // over (a successful load clears this).
    bool LoadRefused = false;

private:
    bool LoadText(const QString& projectFile, TTask& task);
    bool WriteText(const QString& projectFile, TTask& task);
    TOutsideChange OutsideChange(const QString& projectFile, TTask& task, TOutsideCheck when);
    bool ReloadText(const QString& projectFile, TTask& task);
    void ReopenEditor(const TTask& task);
    bool OpenInEditor(int32_t index, int32_t line, bool debug);
    TTask* TaskAt(int32_t index);
    uint8_t LastLadderTask = 0;    // index of the ladder task last opened
    // A name Add or Edit gave a task since the last save or load, with the
    // files of that name that were there already.
    void NoteUnsavedName(const QString& projectFile, const QString& name);
    // A task renamed `from` -> `to`: each of its text files (TProjectFiles)
    // that the new name does not have yet is copied to it (the old ones stay,
    // as the saved project still names them) and, until a save keeps it,
    // counts as unsaved. The save moves the rest (SaveRenames). With
    // `replace` (a ladder task, whose diagram is its source, the user asked)
    // the text and diagram a former task left under the new name are first
    // set aside (renamed beside themselves), so that the task's own are
    // carried whole; a Close without saving puts them back. Its diagram goes
    // along only when it is a `ladder` task before and after: a text task
    // owns none, and one left under its old name is not its own.
    void CarryFiles(const QString& projectFile, const QString& from, const QString& to, bool ladder,
                    bool replace = false);
    struct TUnsavedName {
        QString ProjectFile;
        QString Name;
        QStringList Before;   // its files that were there when the name was given
        QList<QPair<QString, QString>> Aside;   // a file left there -> its name aside
    };
    QList<TUnsavedName> unsavedNames_;
    QList<QPair<QString, QString>> asideToPutBack_;
    // Gives a file set aside its name again.
    void putBack(const QString& file, const QString& away);
    // A save of renamed tasks: the [Ladder] key of the old name goes, and is
    // the new name's when its diagram is still the one carried over.
    void SaveRenamedLadderKeys(const QString& projectFile, class TProjectFileEdit& edit);
    // After that save: no file is left under a name the project no longer
    // gives any task.
    void RemoveRenamedFiles(const QString& projectFile);
};
