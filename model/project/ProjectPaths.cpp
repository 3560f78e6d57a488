/*
 * Works out a project's paths from the position of the extension's dot, and goes to the disk to
 * settle the letters and to see what is there. ProjectFolder and ProjectName cut the path at that
 * dot; ProjectFolderFile joins a name to the folder and resolves the whole, and
 * ProjectCommitRecord goes through it.
 */
#include "model/project/ProjectPaths.h"
#include "platform/FileResolver.h"
#include <QDir>
#include <QFileInfo>

namespace {

// Position of the extension's dot in the last part of the path, or -1.
qsizetype extensionDot(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder's name is no extension: in "a.b/MAIN" the dot is at 1 and the slash at 3,
    // so the answer is -1.
    return dot > slash ? dot : -1;
}

} // namespace

QString ProjectFolder(const QString& projectFile)
{
    const QString path = normalizeSeparators(projectFile);
    const qsizetype dot = extensionDot(path);
    return (dot < 0 ? path : path.left(dot)) + QStringLiteral(".REP");
}

QString ResolveProjectFile(const QString& typed)
{
    if (typed.isEmpty())
        return typed;
    const QString path = resolvePath(QDir::cleanPath(QFileInfo(normalizeSeparators(typed)).absoluteFilePath()));
    if (entryKind(path) != EntryKind::None)
        return path;
    const QString folder = resolvePath(ProjectFolder(path));
    if (entryKind(folder) != EntryKind::Folder)
        return path;
    const qsizetype dot = extensionDot(path);
    // The 4 characters cut are ".REP" in whatever letters: "MAIN.PRJ" typed beside a folder
    // "Main.rep" gives "Main.PRJ".
    return folder.left(folder.size() - 4) + (dot < 0 ? QString() : path.mid(dot));
}

QString ProjectName(const QString& projectFile)
{
    const QString path = normalizeSeparators(projectFile);
    const qsizetype dot = extensionDot(path);
    const QString stem = dot < 0 ? path : path.left(dot);
    return stem.mid(stem.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ProjectFolderFile(const QString& projectFile, const QString& name, const QString& extension)
{
    return resolvePath(ProjectFolder(projectFile) + QLatin1Char('/') + name + extension);
}

QString ProjectCommitRecord(const QString& projectFile)
{
    return ProjectFolderFile(projectFile, QLatin1Char('.') + ProjectName(projectFile), QStringLiteral(".commit"));
}
