/*
 * Turns a picture name into an icon, loading each resolved path only once.
 */
#include "editor/EditorPictures.h"
#include "platform/FileResolver.h"
#include "platform/ProgramFolder.h"
#include <QHash>

QIcon EditorPicture(const QString& name)
{
    static QHash<QString, QIcon> loaded;
    const QString path = resolvePath(programFolder() + QStringLiteral("/GFX/") + name + QStringLiteral(".BMP"));
    auto it = loaded.find(path);
    // The empty icon is kept too, so a missing file isn't retried.
    if (it == loaded.end())
        it = loaded.insert(path, fileExists(path) ? QIcon(QPixmap(path)) : QIcon());
    return *it;
}
