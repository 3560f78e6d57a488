#include "platform/FileResolver.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dirent.h>

QString normalizeSeparators(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

namespace {

// Whether an entry could equal a part of `length` characters whatever the
// case: a name never decodes to more characters than it has bytes, and an
// ASCII one to exactly as many. Spares decoding the folder's other names.
bool mayMatch(const char* name, qsizetype length, bool& ascii)
{
    qsizetype bytes = 0;
    ascii = true;
    for (; name[bytes]; ++bytes)
        ascii = ascii && (static_cast<unsigned char>(name[bytes]) < 0x80);
    return ascii ? bytes == length : bytes >= length;
}

// The part's bytes when it is all ASCII (its case folds byte by byte), else empty.
QByteArray asciiBytes(const QString& part)
{
    QByteArray bytes;
    bytes.reserve(part.size());
    for (const QChar c : part) {
        if (c.unicode() >= 0x80)
            return QByteArray();
        bytes.append(char(c.unicode()));
    }
    return bytes;
}

bool equalAsciiNoCase(const char* name, const QByteArray& part)
{
    for (qsizetype i = 0; i < part.size(); ++i) {
        char a = name[i], b = part[i];
        if (a >= 'a' && a <= 'z')
            a = char(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z')
            b = char(b - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}

// The name of the entry of `folder` that equals `part` without regard to case,
// the exact name first (unless the caller knows there is none); empty when
// there is none.
QString findEntry(const QString& folder, const QString& part, bool exactChecked = false)
{
    if (!exactChecked && QFileInfo::exists(folder + QLatin1Char('/') + part))
        return part;
    // Of several names that differ only in case, the first in code order, so
    // the answer never depends on the folder's order. No sorted list of the
    // whole folder is built: a compile asks for many files that do not exist.
    // An ASCII name against an ASCII part is compared as bytes, undecoded.
    QString found;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return found;
    const QByteArray ascii = asciiBytes(part);
    while (const dirent* e = ::readdir(dir)) {
        bool asciiName = false;
        if (!mayMatch(e->d_name, part.size(), asciiName))
            continue;
        if (asciiName && !ascii.isEmpty() && !equalAsciiNoCase(e->d_name, ascii))
            continue;
        const QString name = QFile::decodeName(e->d_name);
        if (name.compare(part, Qt::CaseInsensitive) == 0 && name != QLatin1String(".") &&
            name != QLatin1String("..") && (found.isEmpty() || name < found))
            found = name;
    }
    ::closedir(dir);
    return found;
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
    // Most paths asked for name a file to create in a folder that exists as
    // written: only the last part needs a search.
    const qsizetype slash = normalized.lastIndexOf(QLatin1Char('/'));
    if (slash > 0) {
        const QString folder = normalized.left(slash);
        const QString last = normalized.mid(slash + 1);
        if (!isSpecial(last) && QFileInfo(folder).isDir()) {
            const QString entry = findEntry(folder, last, true);
            return folder + QLatin1Char('/') + (entry.isEmpty() ? last : entry);
        }
    }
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
