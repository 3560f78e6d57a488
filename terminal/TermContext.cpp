#include "terminal/TermContext.h"
#include "model/host/HostContext.h"
#include "model/project/CardList.h"
#include "platform/FileResolver.h"
#include <QFileInfo>

const TCard* TTermContext::card(int slot) const
{
    TCardList* list = cards();
    if (!list || slot < 0 || slot >= kCardSlots)
        return nullptr;
    return &list->List[size_t(slot)];
}

// The project that is open now: a window shown before a Save As reads and
// writes the project under its new name. The window closes with its project,
// so it never sees a project opened after it.
QString TTermContext::projectFile() const { return host().ProjectFile; }

QString TTermContext::projectFolder() const { return ProjectFolderOf(projectFile()); }

QString ProjectFolderOf(const QString& projectFile)
{
    const QString path = normalizeSeparators(projectFile);
    const QFileInfo info(path);
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".REP");
    return resolvePath(base);
}
