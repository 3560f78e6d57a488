#include "platform/FileResolver.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <dirent.h>
#include <sys/stat.h>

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

// The names of one folder as a FolderListingScope keeps them: each name with
// its type as the listing gave it, and the names under their case-folded form
// (several names can differ only in case).
struct Listing {
    bool isFolder = false;   // false: the folder could not be listed
    QHash<QString, unsigned char> types;   // name -> dirent type (DT_REG ...)
    QHash<QString, QStringList> byFolded;

    void add(const QString& name, unsigned char type)
    {
        if (types.contains(name)) {
            types[name] = type;
            return;
        }
        types.insert(name, type);
        byFolded[name.toCaseFolded()].append(name);
    }

    void remove(const QString& name)
    {
        if (!types.remove(name))
            return;
        const QString folded = name.toCaseFolded();
        QStringList& names = byFolded[folded];
        names.removeOne(name);
        if (names.isEmpty())
            byFolded.remove(folded);
    }

    // The exact name first, else of the names that differ only in case the
    // first in code order, as findEntry answers; empty when there is none.
    QString find(const QString& part) const
    {
        if (types.contains(part))
            return part;
        const auto it = byFolded.constFind(part.toCaseFolded());
        if (it == byFolded.cend())
            return QString();
        QString found;
        for (const QString& name : *it)
            if (name.compare(part, Qt::CaseInsensitive) == 0 && (found.isEmpty() || name < found))
                found = name;
        return found;
    }
};

struct KeptListings {
    int depth = 0;
    QHash<QString, Listing> folders;
};

thread_local KeptListings kept;

Listing readListing(const QString& folder)
{
    Listing listing;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return listing;
    listing.isFolder = true;
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
            continue;
        listing.add(QFile::decodeName(n), e->d_type);
    }
    ::closedir(dir);
    return listing;
}

// The kept list of the folder, listed now if it is not kept yet; null
// outside a FolderListingScope.
const Listing* keptListing(const QString& folder)
{
    if (kept.depth == 0)
        return nullptr;
    auto it = kept.folders.find(folder);
    if (it == kept.folders.end())
        it = kept.folders.insert(folder, readListing(folder));
    return &*it;
}

// <folder>/<last> of a path whose last part is a name; false for a path
// without a folder or ending in "", "." or "..".
bool splitLast(const QString& path, QString& folder, QString& last);

// The name of the entry of `folder` that equals `part` without regard to case,
// the exact name first (unless the caller knows there is none); empty when
// there is none.
QString findEntry(const QString& folder, const QString& part, bool exactChecked = false)
{
    if (const Listing* listing = keptListing(folder))
        return listing->isFolder ? listing->find(part) : QString();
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

bool splitLast(const QString& path, QString& folder, QString& last)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return false;
    last = path.mid(slash + 1);
    if (isSpecial(last))
        return false;
    folder = path.left(slash);
    return true;
}

// The kept list of the folder of a path, when its folder is kept and was
// listed; the path's last part in `last`.
Listing* keptFolderOf(const QString& path, QString& last)
{
    QString folder;
    if (kept.depth == 0 || !splitLast(normalizeSeparators(path), folder, last))
        return nullptr;
    const auto it = kept.folders.find(folder);
    return it == kept.folders.end() || !it->isFolder ? nullptr : &*it;
}

} // namespace

EntryKind entryKind(const QString& path)
{
    QString last;
    if (const Listing* listing = keptFolderOf(path, last)) {
        const auto it = listing->types.constFind(last);
        if (it == listing->types.cend())
            return EntryKind::None;
        if (*it == DT_REG)
            return EntryKind::File;
        if (*it == DT_DIR)
            return EntryKind::Folder;
        if (*it != DT_UNKNOWN)
            return EntryKind::Other;
    }
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return EntryKind::None;
    return S_ISREG(st.st_mode) ? EntryKind::File : S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

FolderListingScope::FolderListingScope() { ++kept.depth; }

FolderListingScope::~FolderListingScope()
{
    if (--kept.depth == 0)
        kept.folders.clear();
}

void noteFileCreated(const QString& path)
{
    QString last;
    if (Listing* listing = keptFolderOf(path, last))
        listing->add(last, DT_REG);
}

void noteFileRemoved(const QString& path)
{
    QString last;
    if (Listing* listing = keptFolderOf(path, last))
        listing->remove(last);
}

QString resolvePath(const QString& path)
{
    // A path that exists as written names itself: each part is its own exact
    // entry, which the walk below would take first.
    const QString normalized = normalizeSeparators(path);
    // Inside a scope the folder's kept list answers, with no call to the system.
    QString folder, last;
    if (kept.depth > 0 && splitLast(normalized, folder, last)) {
        const Listing* listing = keptListing(folder);
        if (listing->isFolder) {
            const QString entry = listing->find(last);
            return entry.isEmpty() || entry == last ? normalized : folder + QLatin1Char('/') + entry;
        }
    }
    if (kept.depth == 0 && QFileInfo::exists(normalized))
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
    const QString resolved = resolvePath(path);
    // A kept list knows the plain files and folders it holds; a link, or a
    // file system that gives no types, is asked.
    QString last;
    if (const Listing* listing = keptFolderOf(resolved, last)) {
        const auto it = listing->types.constFind(last);
        if (it == listing->types.cend())
            return false;
        if (*it == DT_REG || *it == DT_DIR)
            return *it == DT_REG;
    }
    const QFileInfo info(resolved);
    return info.exists() && !info.isDir();
}
