#include "model/project/ProjectSnapshot.h"

#include "model/project/ProjectPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList folderFiles(const QString& folder)
{
    QStringList paths;
    if (folder.isEmpty())
        return paths;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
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
    QStringList paths = folderFiles(folder_);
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
    for (const QString& path : folderFiles(folder_))
        if (!files_.contains(path))
            ok = QFile::remove(path) && ok;
    return ok;
}
