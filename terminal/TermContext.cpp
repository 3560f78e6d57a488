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

QString TTermContext::projectFile() const { return Project ? *Project : host().ProjectFile; }

QString TTermContext::projectFolder() const { return ProjectFolderOf(projectFile()); }

QString ProjectFolderOf(const QString& projectFile)
{
    const QString path = normalizeSeparators(projectFile);
    const QFileInfo info(path);
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".REP");
    return resolvePath(base);
}
