#include "model/project/ProjectSnapshot.h"

#include "model/project/ProjectPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The folder's files the snapshot governs: every one but the dialer's
// transcript <project>.LOG, a log the call writes as it goes (a hang-up can
// still be writing it while the project's windows close), not data the save
// keeps: its lines are never taken back, nor is it removed.
QStringList folderFiles(const QString& folder, const QString& projectFile)
{
    QStringList paths;
    if (folder.isEmpty())
        return paths;
    const QString transcript = ProjectName(projectFile) + QStringLiteral(".LOG");
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (name.compare(transcript, Qt::CaseInsensitive) != 0)
            paths << dir.filePath(name);
    return paths;
}

bool readWhole(const QString& path, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return f.error() == QFile::NoError;
}

} // namespace

TProjectSnapshot::TProjectSnapshot(const QString& projectFile)
{
    if (projectFile.isEmpty())
        return;
    projectFile_ = resolvePath(projectFile);
    folder_ = resolvePath(ProjectFolder(projectFile));
    QStringList paths = folderFiles(folder_, projectFile_);
    paths.prepend(projectFile_);
    for (const QString& path : std::as_const(paths)) {
        QByteArray bytes;
        if (QFileInfo(path).isFile() && readWhole(path, bytes))
            files_.insert(path, bytes);
    }
}

bool TProjectSnapshot::Restore() const
{
    if (projectFile_.isEmpty())
        return true;
    bool ok = true;
    for (auto it = files_.begin(); it != files_.end(); ++it) {
        if (!QFileInfo(it.key()).isFile())
            continue;   // removed since: stays removed
        QByteArray now;
        if (readWhole(it.key(), now) && now == it.value())
            continue;
        ok = writeFileAtomic(it.key(), it.value()) && ok;
    }
    for (const QString& path : folderFiles(folder_, projectFile_))
        if (!files_.contains(path))
            ok = QFile::remove(path) && ok;
    return ok;
}
