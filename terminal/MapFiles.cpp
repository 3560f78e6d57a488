/*
 * Splits a map file into lines and picks names and addresses out of them by their position around
 * the first colon. Nothing is cached, so each lookup reads the file again and sees its present
 * contents.
 */
#include "terminal/MapFiles.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileResolver.h"
#include "terminal/TermContext.h"
#include <QFileInfo>

namespace {

QStringList MapLines(const QString& mapFile)
{
    QByteArray bytes;
    if (!readWholeFile(resolvePath(mapFile), bytes))
        return {};
    QString text = decode1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

// The 9 characters of the address, from 4 before the first ":"; nothing when
// the line has no room for them.
std::optional<QString> AddressOf(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 4)
        return std::nullopt;
    // In COUNT, tab, 0012:0A34 the colon is at index 10, so the 9 characters from index 6 are
    // 0012:0A34.
    return line.mid(colon - 4, 9);
}

} // namespace

QString ProjectMapFile(const QString& projectFile)
{
    const QString folder = ProjectFolderOf(projectFile);
    return resolvePath(folder + QLatin1Char('/') + QFileInfo(normalizeSeparators(projectFile)).completeBaseName() +
                       QStringLiteral(".MAP"));
}

QString TaskMapFile(const QString& projectFile, const QString& taskName)
{
    return resolvePath(ProjectFolderOf(projectFile) + QLatin1Char('/') + taskName + QStringLiteral(".MAP"));
}

std::optional<QString> FindMapAddress(const QString& mapFile, const QString& name)
{
    const QString wanted = name.toUpper();
    for (const QString& line : MapLines(mapFile)) {
        if (!line.contains(QLatin1Char(':')) || !line.toUpper().startsWith(wanted))
            continue;
        // The tab keeps COUNT from matching COUNTER. The length is tested first because it guards
        // the index.
        if (line.size() <= wanted.size() || line[wanted.size()] != QLatin1Char('\t'))
            continue;
        return AddressOf(line);
    }
    return std::nullopt;
}

QList<TMapSymbol> ReadMapSymbols(const QString& mapFile)
{
    QList<TMapSymbol> symbols;
    for (const QString& line : MapLines(mapFile)) {
        const std::optional<QString> address = AddressOf(line);
        if (!address)
            continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // A colon at index 4 would give left(-1), which returns the whole line; the clamp makes
        // the name empty instead.
        symbols.append({line.left(std::max<qsizetype>(colon - 5, 0)), *address});
    }
    return symbols;
}
