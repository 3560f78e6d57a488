#include "model/project/TaskList.h"
#include "model/services/CommonServices.h"
#include "model/host/HostContext.h"
#include "model/services/Language.h"
#include "model/host/Libraries.h"
#include "model/project/ListSupport.h"
#include "model/project/ProjectFileEdit.h"
#include "model/project/ProjectFiles.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskTextSize.h"
#include "model/services/SystemReason.h"
#include "platform/AtomicFile.h"
#include "platform/Beep.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/WindowSide.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <cstdio>
#include <unistd.h>

// ---------------------------------------------------------------- the record

TCommThreadControl& CommThreadControl()
{
    static TCommThreadControl control;
    return control;
}

namespace {

const QString kConfig = QStringLiteral("Config");
constexpr uint16_t kTextTaskTextTooLong = 3407;   // %1 its size, %2 the most a task text holds
constexpr uint16_t kTextTaskCount = 3408;         // %1 NbTask's value, %2 the most tasks
constexpr uint16_t kTextNameTwice = 3409;         // %1 the task's section, %2 its name
constexpr uint16_t kTextTwoEventTasks = 3410;     // sections and names of both
const QString kNbTask = QStringLiteral("NbTask");
constexpr uint16_t kTextProjectFileNotWritten = 441;
constexpr uint16_t kTextTaskStartsEmpty = 4322;   // a task text that is a folder

// The reason a task text is refused for its size, in the user's language.
QString TaskTextTooLong()
{
    return ProgramText(kTextTaskTextTooLong, "This task text is too long: %1 bytes, more than the %2 a task text may hold.");
}

QString taskSection(int i) { return QStringLiteral("Task%1").arg(i); }

// The task file, resolved: found whatever the case of its name.
QString taskFile(const QString& projectFile, const QString& name)
{
    return ProjectFolderFile(projectFile, name, QStringLiteral(".TSK"));
}


// Answered from the folder's list inside a listing scope (a compile's load).
bool isFile(const QString& resolved) { return fileExists(resolved); }

// The task file as it stands on disk: no path when there is none.
TTaskFileStamp stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {path, info.size(), info.lastModified()};
}

// The texts of the question asked of a task file changed outside.
constexpr uint16_t kTextChangedOutside = 3550;   // %1: the task, %2: its file
constexpr uint16_t kTextChangedOutsideCaption = 3551;

// The hourglass and the guard against re-entering Show, ShowDebug, ShowError.
class ShowGuard {
public:
    explicit ShowGuard(bool& flag) : flag_(flag)
    {
        if (flag_) {
            beep();
            return;
        }
        flag_ = active_ = true;
        pushBusyCursor();
    }
    ~ShowGuard()
    {
        if (!active_)
            return;
        popBusyCursor();
        flag_ = false;
    }
    bool active() const { return active_; }
private:
    bool& flag_;
    bool active_ = false;
};

const QByteArray* textOrNull(const TTask& task) { return task.Text.isEmpty() ? nullptr : &task.Text; }

// One section's keys and values, read from the project file at once; keys
// match without regard to case, as in the file.
class SectionValues {
public:
    explicit SectionValues(const QList<std::pair<QString, QString>>& values) : values_(values) {}

    const QString* find(const QString& key) const
    {
        for (const auto& [name, value] : values_)
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return &value;
        return nullptr;
    }
    QString text(const QString& key) const
    {
        const QString* value = find(key);
        return value ? *value : QString();
    }
    // Missing or not a number: 0. Only the low 8 bits are kept.
    int byte(const QString& key) const { return text(key).toInt(nullptr, 10) & 0xFF; }

    // Writes the key unless it already holds this value.
    void write(TProjectFileEdit& edit, const QString& section, const QString& key, const QString& value) const
    {
        const QString* old = find(key);
        if (!old || *old != value)
            edit.write(section, key, value);
    }

private:
    QList<std::pair<QString, QString>> values_;
};

// [Config] and the sections of tasks 0 to tasks - 1, from one read of the
// project file: [Config] first, then [Task<i>] at 1 + i.
QList<SectionValues> readProjectSections(const IniFile& ini, int tasks)
{
    QStringList sections = {kConfig};
    for (int i = 0; i < tasks; ++i)
        sections << taskSection(i);
    QList<SectionValues> all;
    for (const auto& values : ini.readSectionsValues(sections))
        all << SectionValues(values);
    return all;
}

// A task's keys in its section of the project file: its text and choice
// fields, each under its field's name.
class TaskKeysReader : public FieldVisitor {
public:
    TaskKeysReader(const SectionValues& keys, TTask& task) : keys_(keys), task_(task) {}
    void text(const char* name, QString TTask::*m, int) { task_.*m = keys_.text(QLatin1String(name)); }
    // Missing or not a number reads as 0; only the low 8 bits count.
    template <class E>
    void byteEnum(const char* name, E TTask::*m, E last)
    {
        const int value = keys_.byte(QLatin1String(name));
        if (value > int(last) && problem.isEmpty())
            problem = OutOfRange(name, value, int(last));
        task_.*m = E(value);
    }
    QString problem;
private:
    const SectionValues& keys_;
    TTask& task_;
};

class TaskKeysWriter : public FieldVisitor {
public:
    TaskKeysWriter(TProjectFileEdit& edit, const SectionValues& keys, const QString& section, const TTask& task)
        : edit_(edit), keys_(keys), section_(section), task_(task) {}
    void text(const char* name, QString TTask::*m, int) { put(name, task_.*m); }
    template <class E>
    void byteEnum(const char* name, E TTask::*m, E) { put(name, QString::number(int(task_.*m))); }
private:
    void put(const char* name, const QString& value) { keys_.write(edit_, section_, QLatin1String(name), value); }
    TProjectFileEdit& edit_;
    const SectionValues& keys_;
    const QString section_;
    const TTask& task_;
};

// One task's keys of the project file, checked; empty error when sound.
QString readTaskKeys(const SectionValues& keys, int i, TTask& task)
{
    const QString section = taskSection(i);
    TaskKeysReader reader(keys, task);
    TTask::Fields(reader);
    if (!IsInCharSet(task.Name))
        return ProgramText(4403, "[%1] Name \"%2\" is no task name").arg(section, ShownField(task.Name));
    if (!reader.problem.isEmpty())
        return QStringLiteral("[%1] %2").arg(section, reader.problem);
    return QString();
}

// One task's keys, for the project file; the other keys of its section stay
// as they are.
void writeTaskKeys(TProjectFileEdit& edit, const SectionValues& keys, int i, const TTask& task)
{
    TaskKeysWriter writer(edit, keys, taskSection(i), task);
    TTask::Fields(writer);
}

void showDamagedProject(const QString& projectFile, const QString& detail)
{
    ShowMessageBox(WithDetail(ReadString(263), projectFile, detail), ReadString(358), 0);
}

} // namespace

// ---------------------------------------------------------------- the list

QString TTaskList::ReadDate(const QString& projectFile, const QString& name)
{
    const QString path = taskFile(projectFile, name);
    if (!isFile(path))
        return QStringLiteral("----/----/-------- ----:----:----");
    const QDateTime stamp = QFileInfo(path).lastModified().toLocalTime();
    static const QLocale locale = QLocale::system();
    static const QString timeFormat = [] {
        QString format = locale.timeFormat(QLocale::LongFormat);
        format.remove(QRegularExpression(QStringLiteral("\\s*t+")));   // no time zone
        return format.trimmed();
    }();
    QString text = locale.toString(stamp.date(), QLocale::ShortFormat);
    if (stamp.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(stamp.time(), timeFormat);
    return text;
}

QString TTaskList::RowText(const QString& projectFile, const TTask& task, bool emptyField)
{
    const QChar tab = QLatin1Char('\t');
    QString row = task.Name + tab + ReadDate(projectFile, task.Name) + tab
                  + ReadString(uint16_t(323 + int(task.Activation))) + tab;
    if (emptyField)
        row += tab;
    return row + task.Info;
}

bool TTaskList::LoadText(const QString& projectFile, TTask& task)
{
    task.Text.clear();
    task.TextUnreadable = false;
    task.Stamp = {};
    const QString path = taskFile(projectFile, task.Name);
    QByteArray content;
    const QString backup = ProjectFolderFile(projectFile, task.Name, QStringLiteral(".~TS"));
    switch (ReadProjectFile(path, ReadString(259) + QLatin1Char(' ') + task.Name, ReadString(kTextTaskStartsEmpty),
                            backup, TMissingFile::Silent, content)) {
    case TProjectRead::Absent:
        return true;
    case TProjectRead::Refused:
        task.TextUnreadable = true;
        return false;
    case TProjectRead::Read:
        break;
    }
    if (const auto tooLong = TaskTextSizeProblem(content.size(), TaskTextTooLong())) {
        task.TextUnreadable = true;
        ShowMessageBox(WithBackup(path + QLatin1Char('\n') + *tooLong, backup), ReadString(358), 0);
        return false;
    }
    task.Text = content;
    task.Stamp = stampOf(path);
    return true;
}

bool TTaskList::ReadFromFile(const QString& projectFile, QListWidget* box, QMenu* debugMenu, Texts texts)
{
    unsavedNames_.clear();
    ClearRows(box);
    Clear();
    ClearMenu(debugMenu);

    const IniFile ini(resolvePath(projectFile));
    const QList<SectionValues> sections = readProjectSections(ini, kMaxTasks);
    const QString* nbTask = sections[0].find(kNbTask);
    bool isNumber = true;
    const int count = nbTask ? nbTask->toInt(&isNumber, 10) : 0;
    LoadRefused = !isNumber || count < 0 || count > kMaxTasks;
    if (LoadRefused) {
        showDamagedProject(projectFile, ProgramText(kTextTaskCount, "[Config] NbTask \"%1\" is not 0 to %2")
                                            .arg(ShownField(nbTask ? *nbTask : QString())).arg(kMaxTasks));
        return false;
    }
    QList<TTask*> tasks;
    QSet<QString> names;
    int eventTask = -1;
    for (int i = 0; i < count; ++i) {
        auto* task = new TTask;
        tasks << task;
        QString error = readTaskKeys(sections[1 + i], i, *task);
        if (error.isEmpty() && names.contains(task->Name.toUpper()))
            error = ProgramText(kTextNameTwice, "[%1] Name %2 is used twice").arg(taskSection(i), ShownField(task->Name));
        // The controller runs one event task: a second would never run.
        if (error.isEmpty() && task->Activation == TActivation::Event) {
            if (eventTask >= 0)
                error = ProgramText(kTextTwoEventTasks, "[%1] %2 and [%3] %4 are both event tasks (Activation=2): "
                                                        "a project has at most one")
                            .arg(taskSection(eventTask), ShownField(tasks[eventTask]->Name), taskSection(i),
                                 ShownField(task->Name));
            eventTask = i;
        }
        if (!error.isEmpty()) {
            qDeleteAll(tasks);
            LoadRefused = true;
            showDamagedProject(projectFile, error);
            return false;
        }
        names.insert(task->Name.toUpper());
    }

    // The first text that cannot be loaded refuses the whole list: one box.
    for (int i = 0; i < count; ++i) {
        if (texts == Texts::LeftOnDisk) {
            tasks[i]->TextUnreadable = true;
            continue;
        }
        if (!LoadText(projectFile, *tasks[i])) {
            qDeleteAll(tasks);
            LoadRefused = true;
            return false;
        }
    }
    for (int i = 0; i < count; ++i) {
        tasks[i]->SavedName = tasks[i]->Name;
        if (box)
            AddRows(box, {RowText(projectFile, *tasks[i], true)});
        AddMenuItem(debugMenu, tasks[i]->Name, i);
    }
    AppendAll(tasks);
    return true;
}

bool TTaskList::WriteText(const QString& projectFile, TTask& task)
{
    const QString path = taskFile(projectFile, task.Name);
    if (task.TextUnreadable) {
        ShowMessageBox(WithDetail(ReadString(267), path, ProgramText(4402, "not written: the file could not be loaded")),
                       ReadString(375), 0);
        return false;
    }
    switch (OutsideChange(projectFile, task, TOutsideCheck::Save)) {
    case TOutsideChange::Reload: return true;
    case TOutsideChange::Cancel: return false;
    default: break;
    }
    if (!BackupProjectFile(path, ProjectFolderFile(projectFile, task.Name, QStringLiteral(".~TS"))))
        return false;
    if (!WriteProjectFile(path, task.Text, ReadString(267)))
        return false;
    task.Modified = false;
    task.Stamp = stampOf(path);
    return true;
}

// Only a file the list has read or written, at the path the project now
// gives, is compared: a project saved elsewhere writes its own files.
TTaskList::TOutsideChange TTaskList::OutsideChange(const QString& projectFile, TTask& task, TOutsideCheck when)
{
    const QString path = taskFile(projectFile, task.Name);
    if (task.Stamp.Path.isEmpty() || task.Stamp.Path != path)
        return TOutsideChange::None;
    const TTaskFileStamp now = stampOf(path);
    if (now.Path.isEmpty() || now == task.Stamp || (when == TOutsideCheck::Activation && now == task.Declined))
        return TOutsideChange::None;
    const int answer = ShowMessageBox(ReadString(kTextChangedOutside).arg(task.Name, path),
                                      ReadString(kTextChangedOutsideCaption),
                                      MessageStyle::YesNoCancel | MessageStyle::IconWarning);
    if (answer == MessageResult::Yes) {
        task.Stamp = now;
        task.Modified = true;
        Modify = true;
        return TOutsideChange::Overwrite;
    }
    if (answer == MessageResult::No && ReloadText(projectFile, task)) {
        // An activated window puts the text in itself.
        if (when == TOutsideCheck::Save)
            ReopenEditor(task);
        return TOutsideChange::Reload;
    }
    task.Declined = now;
    return TOutsideChange::Cancel;
}

// The file read into a task of its own first: a file that cannot be loaded
// (the box says why) leaves the task as it was.
bool TTaskList::ReloadText(const QString& projectFile, TTask& task)
{
    TTask fresh;
    fresh.Name = task.Name;
    if (!LoadText(projectFile, fresh) || fresh.Stamp.Path.isEmpty())
        return false;
    task.Text = fresh.Text;
    task.Stamp = fresh.Stamp;
    task.Modified = false;
    SetMustCompile();
    return true;
}

// An editor window open on the task is made again from the reloaded text.
void TTaskList::ReopenEditor(const TTask& task)
{
    int index = -1;
    for (int i = 0; i < Count() && index < 0; ++i)
        if (TaskAt(i) == &task)
            index = i;
    const TTaskLibrary& editor = Libraries().Task;
    if (index < 0 || !editor.GetTextLen || editor.GetTextLen(uint8_t(index)) == 0 || !editor.DeleteText)
        return;
    editor.DeleteText(uint8_t(index));
    const THostContext* host = Host();
    OpenInEditor(index, 0, host && host->DebugMode);
}

TTaskList::TOutsideChange TTaskList::CheckOutsideChange(int32_t index, TOutsideCheck when)
{
    TTask* task = TaskAt(index);
    const THostContext* host = Host();
    if (!task || !host || task->TextUnreadable)
        return TOutsideChange::None;
    return OutsideChange(host->ProjectFile, *task, when);
}

bool TTaskList::WriteToFile(const QString& projectFile, QListWidget* box)
{
    if (LoadRefused) {
        ShowMessageBox(WithDetail(ReadString(267), projectFile,
                                  ProgramText(4404, "the task list was not written: it could not be loaded")),
                       ReadString(375), 0);
        return false;
    }
    // The keys as they stand, read once; the changed ones are written
    // together, after the texts.
    const int rows = box ? RowCount(box) : Count();
    const QList<SectionValues> sections = readProjectSections(IniFile(resolvePath(projectFile)), rows);
    TProjectFileEdit edit(projectFile);
    sections[0].write(edit, kConfig, kNbTask, QString::number(Count()));
    // The first text that cannot be written (its box says why) stops the
    // save: the keys are not written either.
    bool textsOk = true;
    for (int i = 0; i < rows && textsOk; ++i) {
        TTask* task = box ? (Find(RowName(box, i)) ? GetTask() : nullptr) : TaskAt(i);
        if (!task)
            continue;
        writeTaskKeys(edit, sections[1 + i], i, *task);
        // A renamed task whose text did not reach its new name's file (a copy
        // that failed) writes it there: its old name's file goes with the save.
        const bool renamed = !task->SavedName.isEmpty() && task->SavedName != task->Name;
        if (task->Modified || (renamed && !task->Text.isEmpty() && !isFile(taskFile(projectFile, task->Name))))
            textsOk = WriteText(projectFile, *task);
        if (box)
            SetRowText(box, i, RowText(projectFile, *task, false));
    }
    SelectFirstRow(box);
    if (!textsOk)
        return false;
    SaveRenamedLadderKeys(projectFile, edit);
    QString error;
    const bool ok = edit.commit(&error);
    if (!ok)
        ShowMessageBox(WithDetail(ReadString(kTextProjectFileNotWritten), projectFile, error), ReadString(375), 0);
    if (ok) {
        Modify = false;
        // The files of the tasks' former names go; so do those made under
        // names no task of the saved project has (tasks added or renamed,
        // then deleted or renamed again before this save), here and in the
        // folder a Save As came from.
        RemoveRenamedFiles(projectFile);
        RemoveUnsavedTextFiles(projectFile);
    }
    return ok;
}

void TTaskList::SaveRenamedLadderKeys(const QString& projectFile, TProjectFileEdit& edit)
{
    QSet<QString> names;
    QList<QPair<QString, QString>> renames;
    for (const TTask* task : AllItems(*this)) {
        names.insert(task->Name);
        if (!task->SavedName.isEmpty() && task->SavedName != task->Name)
            renames << qMakePair(task->SavedName, task->Name);
    }
    if (renames.isEmpty())
        return;
    const QString section = TProjectFiles::LadderSection();
    QList<std::pair<QString, QString>> keys = IniFile(resolvePath(projectFile)).readSectionValues(section);
    const auto keyOf = [&keys](const QString& task) {
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (keys[i].first.compare(TProjectFiles::LadderKey(task), Qt::CaseInsensitive) == 0)
                return i;
        return qsizetype(-1);
    };
    bool changed = false;
    for (const auto& [from, to] : std::as_const(renames)) {
        const qsizetype old = keyOf(from);
        if (old < 0)
            continue;
        // The recorded size is the new name's only while its diagram is the
        // one carried over (the editor's close records its own).
        const QString value = keys[old].second;
        const QString toDiagram = ProjectFolderFile(projectFile, to, QStringLiteral(".La_"));
        const QString fromDiagram = ProjectFolderFile(projectFile, from, QStringLiteral(".La_"));
        QByteArray a, b;
        QString error;
        const bool same = isFile(toDiagram) && isFile(fromDiagram) && readWholeFile(toDiagram, a, &error) &&
                          readWholeFile(fromDiagram, b, &error) && a == b;
        if (!names.contains(from)) {
            keys.removeAt(old);
            changed = true;
        }
        // A key a former task of the new name left is replaced with the
        // carried diagram's.
        if (same) {
            if (const qsizetype left = keyOf(to); left < 0)
                keys.append({TProjectFiles::LadderKey(to), value});
            else if (keys[left].second != value)
                keys[left].second = value;
            else
                continue;
            changed = true;
        }
    }
    if (!changed)
        return;
    edit.erase(section);
    for (const auto& [key, value] : std::as_const(keys))
        edit.write(section, key, value);
}

void TTaskList::RemoveRenamedFiles(const QString& projectFile)
{
    // A diagram is a ladder task's only: one under a text task's former name
    // is no file of that task, and stays.
    QSet<QString> kept;
    for (const TTask* task : AllItems(*this))
        for (const QString& file : TProjectFiles::TaskFiles(projectFile, task->Name, task->Kind == TKind::Ladder))
            kept.insert(file);
    for (TTask* task : AllItems(*this)) {
        if (!task->SavedName.isEmpty() && task->SavedName != task->Name)
            for (const QString& file :
                 TProjectFiles::TaskFiles(projectFile, task->SavedName, task->Kind == TKind::Ladder))
                if (!kept.contains(file) && isFile(file))
                    QFile::remove(file);
        task->SavedName = task->Name;
        task->LastSavedTextName.clear();
    }
}

QStringList TTaskList::UnsavedTextFiles(const QString& projectFile) const
{
    QHash<QString, TProjectFiles> saved;
    const auto savedHas = [&saved](const QString& project, const QString& name) {
        auto it = saved.find(project);
        if (it == saved.end())
            it = saved.insert(project, TProjectFiles(project));
        return it->HasTask(name);
    };
    QStringList files;
    for (const TUnsavedName& unsaved : unsavedNames_) {
        QStringList projects{unsaved.ProjectFile};
        if (!projectFile.isEmpty() && projectFile != unsaved.ProjectFile)
            projects << projectFile;
        for (const QString& project : std::as_const(projects)) {
            if (savedHas(project, unsaved.Name))
                continue;
            // Every file made under the name since, whichever the task's kind.
            for (const QString& file : TProjectFiles::TaskFiles(project, unsaved.Name, true))
                if (isFile(file) && !unsaved.Before.contains(file) && !files.contains(file))
                    files << file;
        }
    }
    return files;
}

QStringList TTaskList::FilesAside() const
{
    QStringList files;
    for (const TUnsavedName& unsaved : unsavedNames_)
        for (const auto& moved : unsaved.Aside)
            files << moved.second;
    for (const auto& moved : asideToPutBack_)
        files << moved.second;
    return files;
}

void TTaskList::RemoveUnsavedTextFiles(const QString& projectFile)
{
    for (const QString& file : UnsavedTextFiles(projectFile))
        QFile::remove(file);
    // The files set aside go where the saved project has the name; where it
    // has not, they come back: at once into the folder a Save As leaves,
    // which is as it was saved and is no longer this program's, else once
    // the close has put the project back.
    for (const TUnsavedName& unsaved : std::as_const(unsavedNames_)) {
        const bool kept = TProjectFiles(unsaved.ProjectFile).HasTask(unsaved.Name);
        const bool left = !projectFile.isEmpty() && projectFile != unsaved.ProjectFile;
        for (const auto& moved : unsaved.Aside) {
            if (kept)
                QFile::remove(moved.second);
            else if (left)
                putBack(moved.first, moved.second);
            else
                asideToPutBack_ << moved;
        }
    }
    unsavedNames_.clear();
}

void TTaskList::putBack(const QString& file, const QString& away)
{
    if (::rename(QFile::encodeName(away).constData(), QFile::encodeName(file).constData()) == 0)
        noteFileCreated(file);
}

void TTaskList::PutBackAside()
{
    for (const auto& [file, away] : std::as_const(asideToPutBack_))
        putBack(file, away);
    asideToPutBack_.clear();
}

void TTaskList::NoteUnsavedName(const QString& projectFile, const QString& name)
{
    if (projectFile.isEmpty())
        return;
    for (const TUnsavedName& unsaved : std::as_const(unsavedNames_))
        if (unsaved.ProjectFile == projectFile && unsaved.Name == name)
            return;
    TUnsavedName unsaved{projectFile, name, {}, {}};
    for (const QString& file : TProjectFiles::TaskFiles(projectFile, name, true))
        if (isFile(file))
            unsaved.Before << file;
    unsavedNames_ << unsaved;
}

QString TTaskList::SavedNameOf(const QString& name) { return Find(name) ? GetTask()->SavedName : QString(); }

QString TTaskList::LastSavedTextNameOf(const QString& name)
{
    return Find(name) ? GetTask()->LastSavedTextName : QString();
}

void TTaskList::CarryFiles(const QString& projectFile, const QString& from, const QString& to, bool ladder,
                           bool replace)
{
    // The renamed task's open text editor takes the new name as its caption
    // (its text and change mark stay), as the ladder editor names its task
    // by the path the rename gives. An editor is open when it holds a text
    // (the test every reopen makes); without one nothing is opened.
    const TTaskLibrary& editor = Libraries().Task;
    const int index = from == to ? -1 : IndexOf(to);
    TTask* task = TaskAt(index);
    if (task && editor.SetText && editor.GetTextLen && editor.GetTextLen(uint8_t(index)) != 0)
        editor.SetText(uint8_t(index), &task->Name, textOrNull(*task));
    QList<QPair<QString, QString>> aside;
    if (replace) {
        for (const char* extension : {".TSK", ".La_"}) {
            const QString file = ProjectFolderFile(projectFile, to, QLatin1String(extension));
            if (!isFile(file))
                continue;
            const QFileInfo info(file);
            const QString away = info.absoluteDir().filePath(QStringLiteral(".%1.~%2").arg(info.fileName()).arg(::getpid()));
            if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(away).constData()) == 0) {
                noteFileRemoved(file);
                aside << qMakePair(file, away);
            }
        }
    }
    NoteUnsavedName(projectFile, to);
    for (TUnsavedName& unsaved : unsavedNames_)
        if (unsaved.ProjectFile == projectFile && unsaved.Name == to)
            for (const auto& moved : std::as_const(aside)) {
                unsaved.Before.removeAll(moved.first);
                unsaved.Aside << moved;
            }
    const QStringList olds = TProjectFiles::TaskFiles(projectFile, from, ladder, TProjectFiles::Which::Texts);
    const QStringList news = TProjectFiles::TaskFiles(projectFile, to, ladder, TProjectFiles::Which::Texts);
    for (qsizetype i = 0; i < olds.size() && i < news.size(); ++i)
        if (isFile(olds[i]) && !isFile(news[i]))
            CopyProjectFile(olds[i], news[i]);
}

bool TTaskList::ReadFromEditor(int32_t index)
{
    TTask* task = TaskAt(index);
    const TTaskLibrary& editor = Libraries().Task;
    if (!task || !editor.GetText)
        return true;
    // The length is asked first: a text refused after GetText would have
    // lost the editor's modified mark.
    const int32_t length = editor.GetTextLen ? editor.GetTextLen(uint8_t(index)) : 0;
    QByteArray text;
    if (length < 0) {
        editor.GetText(uint8_t(index), &text);   // refused: the editor says why
        return false;
    }
    if (TaskTextFits(length) && !editor.GetText(uint8_t(index), &text))
        return true;
    if (!TaskTextFits(length) || !TaskTextFits(text.size())) {
        ShowMessageBox(WithDetail(ReadString(267), task->Name,
                                  *TaskTextSizeProblem(std::max<qsizetype>(length, text.size()), TaskTextTooLong())),
                       ReadString(375), 0);
        return false;
    }
    task->Text = text;
    task->Modified = true;
    Modify = true;
    SetMustCompile();
    return true;
}

bool TTaskList::TakeBackAndCloseEditors(int32_t deleted)
{
    const int count = Count();
    for (int i = 0; i < count; ++i)
        if (!ReadFromEditor(i))
            return false;
    // Its own close would write the diagram and its text into the task's
    // saved files, which only a save writes.
    if (const auto dropLadder = Libraries().Ladder.Drop; dropLadder && LadderEdits(deleted))
        dropLadder();
    if (Libraries().Task.DeleteText)
        for (int i = 0; i < count; ++i)
            Libraries().Task.DeleteText(uint8_t(i));
    return true;
}

bool TTaskList::EditorHoldsText(int32_t index)
{
    const auto length = Libraries().Task.GetTextLen;
    return index >= 0 && index < Count() && ((length && length(uint8_t(index)) != 0) || LadderEdits(index));
}

bool TTaskList::Find(const QString& name)
{
    if (IsEmpty())
        return false;
    First();
    do {
        if (TTypedLinkList<TTask>::Read()->Name == name)
            return true;
    } while (Next());
    return false;
}

int TTaskList::IndexOf(const QString& name)
{
    if (IsEmpty())
        return -1;
    First();
    int i = 0;
    do {
        if (TTypedLinkList<TTask>::Read()->Name == name)
            return i;
        ++i;
    } while (Next());
    return -1;
}

TTask* TTaskList::TaskAt(int32_t index) { return At(index); }

void TTaskList::Read(QString& name, TPriority& priority, TKind& kind, TActivation& activation, QString& info,
                     QByteArray& text, uint16_t& size, bool& modified) const
{
    const TTask* task = GetTask();
    if (!task)
        return;
    name = task->Name;
    priority = task->Priority;
    kind = task->Kind;
    activation = task->Activation;
    info = task->Info;
    text = task->Text;
    size = task->Size();
    modified = task->Modified;
}

void TTaskList::Write(const QString& name, TPriority priority, TKind kind, TActivation activation, const QString& info,
                      const QByteArray& text, bool modified)
{
    TTask* task = GetTask();
    if (!task)
        return;
    task->Name = name;
    task->Priority = priority;
    task->Kind = kind;
    task->Activation = activation;
    task->Info = info;
    task->Text = text;
    task->Modified = modified;
}

// ---------------------------------------------------------------- the editors

bool TTaskList::OpenInEditor(int32_t index, int32_t line, bool debug)
{
    TTask* task = TaskAt(index);
    const TTaskLibrary& editor = Libraries().Task;
    if (!task || !editor.SetText)
        return false;
    editor.SetText(uint8_t(index), &task->Name, textOrNull(*task));
    if (auto mode = debug ? editor.Manual : editor.Normal)
        mode(uint8_t(index));
    if (editor.Show)
        editor.Show(uint8_t(index), line);
    return true;
}

void TTaskList::Show(int32_t index, int32_t line)
{
    const ShowGuard guard(ShowInProgress);
    TTask* task = guard.active() ? TaskAt(index) : nullptr;
    if (!task)
        return;
    if (task->Kind == TKind::Basic) {
        OpenInEditor(index, line, false);
        return;
    }
    if (LadderRunning) {
        beep();
        return;
    }
    LadderRunning = true;
    LastLadderTask = uint8_t(index);
    const QString path = ProjectFolder(Host() ? Host()->ProjectFile : QString()) + QLatin1Char('\\') + task->Name;
    if (Libraries().Ladder.Show)
        Libraries().Ladder.Show(&path);
    LadderRunning = false;
}

void TTaskList::ShowDebug(int32_t index, int32_t line)
{
    const ShowGuard guard(ShowInProgress);
    if (guard.active())
        OpenInEditor(index, line, true);
}

void TTaskList::ShowError(const QString& name, int32_t position, const QString& message)
{
    const ShowGuard guard(ShowInProgress);
    const int index = guard.active() ? IndexOf(name) : -1;
    if (index < 0)
        return;
    THostContext* host = Host();
    const bool debugMode = host && host->DebugMode;
    if (debugMode && CommThreadControl().Stop)
        CommThreadControl().Stop();
    // A text the list refuses stays in its window, which shows the error as
    // it is; otherwise the window is made again from the text taken back.
    const TTaskLibrary& editor = Libraries().Task;
    if (ReadFromEditor(index) && editor.DeleteText)
        editor.DeleteText(uint8_t(index));
    TTask* task = TaskAt(index);
    if (editor.SetText)
        editor.SetText(uint8_t(index), &task->Name, textOrNull(*task));
    if (editor.ShowError)
        editor.ShowError(uint8_t(index), position, &message);
    if (debugMode && CommThreadControl().Start)
        CommThreadControl().Start(host->CommPC);
}

void TTaskList::ShowNoError(const QString& name)
{
    const auto refresh = Libraries().Task.Refresh;
    if (!refresh)
        return;
    const int only = name.isEmpty() ? -1 : IndexOf(name);
    for (int i = 0; i < Count(); ++i)
        if (name.isEmpty() || i == only)
            refresh(uint8_t(i));
}

// The task the ladder editor edited: the one named by its path when the
// editor said which (none when it belongs to another project), else the one
// opened last.
int TTaskList::LadderTaskIndex()
{
    const THostContext* host = Host();
    if (!host || host->LadderTaskPath.isEmpty())
        return LastLadderTask;
    const QString folder = normalizeSeparators(ProjectFolder(host->ProjectFile));
    const QString path = normalizeSeparators(host->LadderTaskPath);
    for (int i = 0; i < Count(); ++i) {
        const TTask* task = TaskAt(i);
        if (task && path.compare(folder + QLatin1Char('/') + task->Name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TTaskList::LadderEdits(int32_t index)
{
    const THostContext* host = Host();
    return host && !host->LadderTaskPath.isEmpty() && index >= 0 && index == LadderTaskIndex();
}

void TTaskList::ReadFromLadder()
{
    TTask* task = TaskAt(LadderTaskIndex());
    if (!task)
        return;
    const QString projectFile = Host() ? Host()->ProjectFile : QString();
    if (!isFile(taskFile(projectFile, task->Name))) {
        task->Text.clear();
        return;
    }
    // A text the list refuses (the box says why) leaves the task with the text
    // it had, marked changed: the next save writes it back over the refused
    // file (kept as the backup), so the project still opens.
    const QByteArray previous = task->Text;
    if (!LoadText(projectFile, *task)) {
        task->Text = previous;
        task->TextUnreadable = false;
    } else if (task->Text == previous) {
        return;   // the editor closed on the text the task has: nothing changed
    }
    task->Modified = true;
    Modify = true;
    SetMustCompile();
}

void TTaskList::TakeLadderText(const QByteArray& text)
{
    TTask* task = TaskAt(LadderTaskIndex());
    if (!task || text.isEmpty() || text == task->Text)
        return;
    task->Text = text;
    task->TextUnreadable = false;
    task->Modified = true;
    Modify = true;
    SetMustCompile();
}

void TTaskList::Print(int32_t index)
{
    TTask* task = TaskAt(index);
    if (!task || task->Kind != TKind::Basic)
        return;
    const TTaskLibrary& editor = Libraries().Task;
    if (editor.SetText)
        editor.SetText(uint8_t(index), &task->Name, textOrNull(*task));
    if (editor.Print)
        editor.Print(uint8_t(index));
}

void TTaskList::CloseAll()
{
    if (!Libraries().Task.DeleteText)
        return;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        Libraries().Task.DeleteText(uint8_t(i));
}

