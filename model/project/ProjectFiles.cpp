/*
 * Works out which files on disk belong to a project. The constructor reads the task names, and
 * which of them are ladders, from the project file; TaskFiles combines a name with the extension
 * tables into candidate paths, and Existing keeps those that are there as files. Names become
 * parts of paths, so both the constructor and TaskFiles put them through PlainName first.
 */
#include "model/project/ProjectFiles.h"
#include "model/project/ProjectLock.h"
#include "model/project/ProjectPaths.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include <QSet>

namespace {

// A project file names at most this many tasks (a load refuses more); a
// damaged number does not make the list read without end.
constexpr int kMostTasks = 255;

// Takes the list by value and adds .B00 to .B07 to its own copy.
QStringList withPages(QStringList extensions)
{
    for (int page = 0; page < 8; ++page)
        extensions << QStringLiteral(".B0%1").arg(page);
    return extensions;
}

} // namespace

TProjectFiles::TProjectFiles(const QString& projectFile) : projectFile_(projectFile)
{
    // Without a project file both task lists stay empty.
    if (projectFile.isEmpty() || !fileExists(projectFile))
        return;
    const IniFile ini(resolvePath(projectFile));
    // Only the upper end needs a cap: a missing, zero or negative count runs no pass of the loop,
    // while 5000 is cut to 255.
    const int count = std::min(ini.readInteger(QStringLiteral("Config"), QStringLiteral("NbTask"), 0), kMostTasks);
    for (int i = 0; i < count; ++i) {
        const QString name = ini.readString(QStringLiteral("Task%1").arg(i), QStringLiteral("Name"));
        // The first section with a name decides its kind: if Task0 and Task3 are both "Pump" and
        // only Task3 has Kind 1, Pump is no ladder task. An unfit name is skipped and the reading
        // goes on.
        if (PlainName(name) && !tasks_.contains(name)) {
            tasks_ << name;
            if (ini.readInteger(QStringLiteral("Task%1").arg(i), QStringLiteral("Kind"), 0) == 1)
                ladderTasks_ << name;
        }
    }
}

bool TProjectFiles::PlainName(const QString& name)
{
    // A separator or a dot name would lead the built path out of the project folder, as "../x"
    // does.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

const QStringList& TProjectFiles::TaskTextExtensions()
{
    // The text and its backup.
    static const QStringList extensions{QStringLiteral(".TSK"), QStringLiteral(".~TS")};
    return extensions;
}

const QStringList& TProjectFiles::LadderExtensions()
{
    // The stored diagram, its working file and the backups a failed load
    // keeps of them.
    static const QStringList extensions{QStringLiteral(".La_"), QStringLiteral(".Lad"), QStringLiteral(".~La"),
                                        QStringLiteral(".~Ld")};
    return extensions;
}

const QStringList& TProjectFiles::TaskOutputExtensions()
{
    // Object file, image, map, listings and include file of a compile.
    static const QStringList extensions{QStringLiteral(".OBJ"), QStringLiteral(".BIN"), QStringLiteral(".MAP"),
                                        QStringLiteral(".ASM"), QStringLiteral(".LST"), QStringLiteral(".INC")};
    return extensions;
}

const QStringList& TProjectFiles::ProjectExtensions()
{
    // The lists and their backups; the compile's image, maps, task table,
    // listings' definitions and page files; the dialer's transcript.
    static const QStringList extensions = withPages(
        {QStringLiteral(".VAR"), QStringLiteral(".~VA"), QStringLiteral(".CST"), QStringLiteral(".~CS"),
         QStringLiteral(".CFG"), QStringLiteral(".~CF"), QStringLiteral(".BIN"), QStringLiteral(".MAP"),
         QStringLiteral(".UTI"), QStringLiteral(".INF"), QStringLiteral(".DEF"), QStringLiteral(".HDR"),
         QStringLiteral(".LOG")});
    return extensions;
}

// Gives paths whether or not the files exist: 2 for a text task, 6 for a ladder, and 6 more with
// Which::All. A name that isn't plain gives an empty list.
QStringList TProjectFiles::TaskFiles(const QString& projectFile, const QString& task, bool ladder, Which which)
{
    QStringList files;
    if (!PlainName(task))
        return files;
    for (const QString& extension : TaskTextExtensions())
        files << ProjectFolderFile(projectFile, task, extension);
    if (ladder)
        for (const QString& extension : LadderExtensions())
            files << ProjectFolderFile(projectFile, task, extension);
    if (which == Which::All)
        for (const QString& extension : TaskOutputExtensions())
            files << ProjectFolderFile(projectFile, task, extension);
    return files;
}

QStringList TProjectFiles::Existing() const
{
    QStringList files;
    if (projectFile_.isEmpty())
        return files;
    // Keyed by resolved path, because candidates can coincide: a task named like the project
    // yields the same .BIN and .MAP as the project's own extensions.
    QSet<QString> seen;
    const auto add = [&](const QString& path) {
        const QString resolved = resolvePath(path);
        // A folder that bears a candidate's name is left out, as is a path where nothing exists.
        if (entryKind(resolved) == EntryKind::File && !seen.contains(resolved)) {
            seen.insert(resolved);
            files << resolved;
        }
    };
    add(projectFile_);
    add(TProjectLock::LockFile(resolvePath(projectFile_)));
    for (const QString& task : tasks_)
        for (const QString& file : TaskFiles(projectFile_, task, IsLadderTask(task)))
            add(file);
    // The project's own outputs lie in the same folder as the task files, under the project's name
    // instead of a task's.
    const QString name = ProjectName(projectFile_);
    for (const QString& extension : ProjectExtensions())
        add(ProjectFolderFile(projectFile_, name, extension));
    add(ProjectCommitRecord(projectFile_));
    return files;
}
