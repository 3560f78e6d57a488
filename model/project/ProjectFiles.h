#pragma once
// The files a project owns, as its project file on disk says: the project
// file itself and its lock beside it; in its folder, for each task it names
// the task's text and what the compiler makes of it, and for a ladder task
// its diagram files and their backups (a diagram left under a text task's
// name is none of the project's); and the project's own list files with their backups and
// its compile outputs. Nothing else in the folder is the project's: a user's
// own files and subfolders, and other projects kept there, are never among
// them. Every command that replaces, moves or removes project files asks
// this list, so none of them guesses from names or patterns.
//
// Names are found through the one file resolver (whatever the case of the
// file on disk). A task name that is no plain file name (empty, "." or "..",
// or with a separator) names no file.
#include <QString>
#include <QStringList>

class TProjectFiles {
public:
    // Reads the task names from the project file as it is on disk (none when
    // there is no such file).
    explicit TProjectFiles(const QString& projectFile);

    const QString& ProjectFile() const { return projectFile_; }
    // The tasks the project file names, in its order.
    const QStringList& Tasks() const { return tasks_; }
    // True when the project file names a task of this name (case counted,
    // as task names are).
    bool HasTask(const QString& name) const { return tasks_.contains(name); }
    // True when that task is a ladder task (Kind=1), which owns a diagram.
    bool IsLadderTask(const QString& name) const { return ladderTasks_.contains(name); }

    // Every file the project owns that exists, resolved: the project file,
    // its lock, then the folder's files of the tasks and of the project.
    QStringList Existing() const;

    // The extensions of a task's files: its text with its backup and, for a
    // ladder task only, its diagram files with their backups (carried by a
    // rename); then the compiler's outputs of it.
    static const QStringList& TaskTextExtensions();
    static const QStringList& LadderExtensions();
    static const QStringList& TaskOutputExtensions();
    // The extensions of the project's own files, named after the project:
    // its lists with their backups, its compile outputs and transcript.
    static const QStringList& ProjectExtensions();

    // The files of one task in the folder of that project, resolved, whether
    // they exist or not: the text files (carried by a rename) or all. Only
    // a `ladder` task has diagram files among them.
    enum class Which { Texts, All };
    static QStringList TaskFiles(const QString& projectFile, const QString& task, bool ladder,
                                 Which which = Which::All);
    // The key of [Ladder] that records the size of a task's diagram.
    static QString LadderKey(const QString& task) { return task + QStringLiteral(".Lad"); }
    static QString LadderSection() { return QStringLiteral("Ladder"); }

    // True when a task name can name files of the folder.
    static bool PlainName(const QString& name);

private:
    QString projectFile_;
    QStringList tasks_;
    QStringList ladderTasks_;
};
