#include "platform/FileResolver.h"
#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString normalizeSeparators(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

namespace {

// The name of the entry of `folder` that equals `part` without regard to case,
// the exact name first; empty when there is none.
QString findEntry(const QString& folder, const QString& part)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + part))
        return part;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (name.compare(part, Qt::CaseInsensitive) == 0)
            return name;
    return QString();
}

// The folder that the parts found so far name.
QString folderOf(const QStringList& parts)
{
    if (parts.isEmpty())
        return QStringLiteral(".");
    const QString joined = parts.join(QLatin1Char('/'));
    return joined.isEmpty() ? QStringLiteral("/") : joined;
}

bool isSpecial(const QString& part)
{
    return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
}

} // namespace

QString resolvePath(const QString& path)
{
    // A path that exists as written names itself: each part is its own exact
    // entry, which the walk below would take first.
    const QString normalized = normalizeSeparators(path);
    if (QFileInfo::exists(normalized))
        return normalized;
    const QStringList parts = normalized.split(QLatin1Char('/'));
    QStringList out;
    bool found = true;
    for (const QString& part : parts) {
        QString name = part;
        if (found && !isSpecial(part)) {
            const QString entry = findEntry(folderOf(out), part);
            if (entry.isEmpty())
                found = false;
            else
                name = entry;
        }
        out << name;
    }
    return out.join(QLatin1Char('/'));
}

bool fileExists(const QString& path)
{
    const QFileInfo info(resolvePath(path));
    return info.exists() && !info.isDir();
}
