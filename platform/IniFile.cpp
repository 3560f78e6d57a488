#include "platform/IniFile.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileResolver.h"
#include "platform/NumberFormat.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kValueCap = IniFile::kMaxValue;

// One line of the file as it stands, with its own line end ("\r\n", "\n" or
// "" for a last line without one), so untouched lines are written back as read.
struct Line {
    QString text;
    QString eol;
};

enum class Kind { Other, Section, Key };

using SectionValues = QList<std::pair<QString, QString>>;

struct Parsed {
    Kind kind = Kind::Other;
    QString name;   // section name or key
    QString value;  // value of a key line, trimmed
};

Parsed parse(const QString& text)
{
    Parsed p;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        p.kind = Kind::Section;
        p.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return p;
    }
    if (t.startsWith(QLatin1Char(';')))
        return p;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return p;
    p.kind = Kind::Key;
    p.name = t.left(eq).trimmed();
    p.value = t.mid(eq + 1).trimmed();
    return p;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether parse() would take the line for a section header (its first
// character that is not blank is '['), without building its parts: the
// walks for a section look at every line of a file.
bool isSectionLine(const QString& text)
{
    for (QChar c : text)
        if (!c.isSpace())
            return c == QLatin1Char('[');
    return false;
}

class Document {
public:
    explicit Document(const QString& path) : path_(resolvePath(path)) { load(); }
    // A content held in memory, not read from a file.
    explicit Document(const QByteArray& bytes) { setBytes(bytes); }

    // The file as it stands now, in place of what was kept.
    void load()
    {
        lines_.clear();
        raw_.clear();
        unreadable_ = false;
        QByteArray bytes;
        if (!readWholeFile(path_, bytes)) {
            // A file that is there but cannot be read is never rewritten from
            // what little was seen of it.
            unreadable_ = QFileInfo::exists(path_);
            return;
        }
        setBytes(bytes);
    }

    // The lines of the content, each with its own line end.
    void setBytes(const QByteArray& bytes)
    {
        lines_.clear();
        raw_ = bytes;
        const QString all = decode1252(bytes);
        qsizetype start = 0;
        while (start < all.size()) {
            const qsizetype nl = all.indexOf(QLatin1Char('\n'), start);
            Line line;
            if (nl < 0) {
                line.text = all.mid(start);
                start = all.size();
            } else {
                const bool cr = nl > start && all[nl - 1] == QLatin1Char('\r');
                line.text = all.mid(start, nl - start - (cr ? 1 : 0));
                line.eol = cr ? QStringLiteral("\r\n") : QStringLiteral("\n");
                start = nl + 1;
            }
            lines_.push_back(line);
        }
    }

    // Index of the first section header of that name, or -1.
    int findSection(const QString& section) const
    {
        for (int i = 0; i < count(); ++i)
            if (isSectionLine(lines_[i].text) && same(parse(lines_[i].text).name, section))
                return i;
        return -1;
    }

    // One past the last line of the section that starts at `header`.
    int sectionEnd(int header) const
    {
        for (int i = header + 1; i < count(); ++i)
            if (isSectionLine(lines_[i].text))
                return i;
        return count();
    }

    // Index of the first line of the key in the first section of that name, or -1.
    int findKey(const QString& section, const QString& key) const
    {
        const int header = findSection(section);
        if (header < 0)
            return -1;
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            const Parsed p = parse(lines_[i].text);
            if (p.kind == Kind::Key && same(p.name, key))
                return i;
        }
        return -1;
    }

    QStringList keys(const QString& section) const
    {
        QStringList result;
        const int header = findSection(section);
        if (header < 0)
            return result;
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            const Parsed p = parse(lines_[i].text);
            if (p.kind == Kind::Key && !result.contains(p.name, Qt::CaseInsensitive))
                result << p.name;
        }
        return result;
    }

    // Keys and values of the first section of each name, each key once (its
    // first line), in one walk of the file.
    QList<SectionValues> values(const QStringList& sections) const
    {
        QList<SectionValues> result(sections.size());
        std::vector<bool> seen(sections.size(), false);
        QList<qsizetype> current;   // the asked sections the walk is in
        for (const Line& line : lines_) {
            const Parsed p = parse(line.text);
            if (p.kind == Kind::Section) {
                current.clear();
                for (qsizetype k = 0; k < sections.size(); ++k)
                    if (!seen[k] && same(p.name, sections[k])) {
                        seen[k] = true;
                        current << k;
                    }
            } else if (p.kind == Kind::Key) {
                for (qsizetype k : current)
                    if (!contains(result[k], p.name))
                        result[k].append({p.name, p.value.left(kValueCap)});
            }
        }
        return result;
    }

    QStringList sections() const
    {
        QStringList result;
        for (const Line& line : lines_) {
            const Parsed p = parse(line.text);
            if (p.kind == Kind::Section && !result.contains(p.name, Qt::CaseInsensitive))
                result << p.name;
        }
        return result;
    }

    QString text(int i) const { return lines_[i].text; }

    // The value of the key line i (its key kept as written); false when the
    // line already reads so.
    bool setKeyLine(int i, const QString& value)
    {
        const QString line = parse(text(i)).name + QLatin1Char('=') + value;
        if (text(i) == line)
            return false;
        replace(i, line);
        return true;
    }

    void replace(int i, const QString& text) { lines_[i].text = text; }

    // Inserts after the last line of the section that is not blank.
    void appendToSection(int header, const QString& text)
    {
        int at = sectionEnd(header);
        while (at > header + 1 && lines_[at - 1].text.trimmed().isEmpty())
            --at;
        insert(at, text);
    }

    void appendSection(const QString& section, const QString& keyLine)
    {
        insert(count(), QLatin1Char('[') + section + QLatin1Char(']'));
        insert(count(), keyLine);
    }

    void remove(int from, int to) { lines_.erase(lines_.begin() + from, lines_.begin() + to); }

    int count() const { return int(lines_.size()); }
    // The file's bytes as last read (empty when it could not be read).
    const QByteArray& raw() const { return raw_; }
    bool unreadable() const { return unreadable_; }

    // The whole content as the file holds it.
    QByteArray bytes() const
    {
        QString all;
        for (const Line& line : lines_)
            all += line.text + line.eol;
        return encode1252(all);
    }

    bool save(FileSync sync) const { return !unreadable_ && writeFileAtomic(path_, bytes(), nullptr, sync); }

    const QString& path() const { return path_; }

    // key = value in the first section of that name: the key's first line
    // changed, else a line added at the end of the section, else the section
    // added at the end. False when the line already reads so.
    bool set(const QString& section, const QString& key, const QString& value)
    {
        const QString keyName = key.trimmed();
        const int i = findKey(section, key);
        if (i >= 0)
            return setKeyLine(i, value);
        const int header = findSection(section);
        if (header >= 0)
            appendToSection(header, keyName + QLatin1Char('=') + value);
        else
            appendSection(section.trimmed(), keyName + QLatin1Char('=') + value);
        return true;
    }

private:
    void insert(int at, const QString& text)
    {
        // The line before gets a line end if it had none (a file without a final CRLF).
        if (at > 0 && lines_[at - 1].eol.isEmpty())
            lines_[at - 1].eol = QStringLiteral("\r\n");
        lines_.insert(lines_.begin() + at, Line{text, QStringLiteral("\r\n")});
    }

    static bool contains(const SectionValues& values, const QString& key)
    {
        for (const auto& value : values)
            if (same(value.first, key))
                return true;
        return false;
    }

    QString path_;
    std::vector<Line> lines_;
    bool unreadable_ = false;
    QByteArray raw_;   // the bytes last read
};

// One mutex per file, so calls on the same file from several threads (the poll
// thread and the user interface) never interleave a read with a rewrite; and
// a count of this program's rewrites of it, by which a trace file that holds
// the file open knows, without asking the system, that it must read it afresh.
struct FileState {
    QMutex mutex;
    quint64 rewrites = 0;   // changed under the mutex
};

FileState& stateFor(const QString& path)
{
    static QMutex tableLock;
    static QHash<QString, std::shared_ptr<FileState>> table;
    const QString key = QFileInfo(normalizeSeparators(path)).absoluteFilePath().toLower();
    QMutexLocker lock(&tableLock);
    std::shared_ptr<FileState>& m = table[key];
    if (!m)
        m = std::make_shared<FileState>();
    return *m;
}

QMutex& mutexFor(const QString& path) { return stateFor(path).mutex; }

// Saves the document and counts the rewrite (the caller holds the file's mutex).
bool saveCounted(const Document& doc, const QString& path, FileSync sync)
{
    ++stateFor(path).rewrites;
    return doc.save(sync);
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// Names that could not be read back as written are refused, and so is a value
// that would not come back whole.
bool writable(const QString& section, const QString& key, const QString& value)
{
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return false;
    if (hasLineBreak(section) || hasLineBreak(key) || !IniFile::keepsWhole(value))
        return false;
    if (section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')) || key.trimmed().startsWith(QLatin1Char('['))
        || key.trimmed().startsWith(QLatin1Char(';')))
        return false;
    return true;
}

// keepsWhole for a value already in Windows-1252, where every byte has its
// character: only the length, the line ends and the blanks at either end are
// looked at (a progress trace checks each step's value).
bool keepsWholeBytes(QByteArrayView value)
{
    if (value.size() > kValueCap || value.contains('\r') || value.contains('\n'))
        return false;
    const auto blank = [](char c) { return decode1252(QByteArrayView(&c, 1)).front().isSpace(); };
    return value.isEmpty() || (!blank(value.front()) && !blank(value.back()));
}

} // namespace

IniFile::IniFile(const QString& path, FileSync sync) : path_(path), sync_(sync) {}

// A read trims the value and keeps its first kMaxValue characters, decoded
// from Windows-1252, up to the line end: a value comes back whole when none
// of these changes it.
bool IniFile::keepsWhole(const QString& value)
{
    return value.size() <= kMaxValue && !hasLineBreak(value) && value.trimmed().size() == value.size()
        && fitsIn1252(value);
}

QString IniFile::keptText(const QString& text)
{
    const auto lineEnd = std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    const QString line = decode1252(encode1252(QStringView(text).left(lineEnd - text.begin())));
    return line.trimmed().left(kMaxValue).trimmed();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    QMutexLocker lock(&mutexFor(path_));
    const Document doc(path_);
    const int i = doc.findKey(section, key);
    if (i < 0)
        return def;
    return parse(doc.text(i)).value.left(kValueCap);
}

std::optional<QString> IniFile::readWholeString(const QString& section, const QString& key) const
{
    QMutexLocker lock(&mutexFor(path_));
    const Document doc(path_);
    const int i = doc.findKey(section, key);
    if (i < 0)
        return std::nullopt;
    const QString value = parse(doc.text(i)).value;
    if (value.size() > kValueCap)
        return std::nullopt;
    return value;
}

int IniFile::readLength(const QString& section, const QString& key) const
{
    QMutexLocker lock(&mutexFor(path_));
    const Document doc(path_);
    const int i = doc.findKey(section, key);
    return i < 0 ? -1 : int(parse(doc.text(i)).value.size());
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    const QString s = readString(section, key);
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double def) const
{
    const std::optional<double> v = parseNumber(readString(section, key));
    return v ? *v : def;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (!writable(section, key, value))
        return false;
    QMutexLocker lock(&mutexFor(path_));
    Document doc(path_);
    if (!doc.set(section, key, value))
        return !doc.unreadable();
    return saveCounted(doc, path_, sync_);
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    return writeString(section, key, formatGeneral(value, 15));
}

bool IniFile::sectionExists(const QString& section) const
{
    QMutexLocker lock(&mutexFor(path_));
    return Document(path_).findSection(section) >= 0;
}

bool IniFile::keyExists(const QString& section, const QString& key) const
{
    QMutexLocker lock(&mutexFor(path_));
    return Document(path_).findKey(section, key) >= 0;
}

QStringList IniFile::readSection(const QString& section) const
{
    QMutexLocker lock(&mutexFor(path_));
    return Document(path_).keys(section);
}

QList<std::pair<QString, QString>> IniFile::readSectionValues(const QString& section) const
{
    QMutexLocker lock(&mutexFor(path_));
    return Document(path_).values({section}).first();
}

QList<QList<std::pair<QString, QString>>> IniFile::readSectionsValues(const QStringList& sections) const
{
    QMutexLocker lock(&mutexFor(path_));
    return Document(path_).values(sections);
}

QStringList IniFile::readSections() const
{
    QMutexLocker lock(&mutexFor(path_));
    return Document(path_).sections();
}

bool IniFile::eraseSection(const QString& section)
{
    QMutexLocker lock(&mutexFor(path_));
    Document doc(path_);
    const int header = doc.findSection(section);
    if (header < 0)
        return !doc.unreadable();
    doc.remove(header, doc.sectionEnd(header));
    return saveCounted(doc, path_, sync_);
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    QMutexLocker lock(&mutexFor(path_));
    Document doc(path_);
    const int i = doc.findKey(section, key);
    if (i < 0)
        return !doc.unreadable();
    doc.remove(i, i + 1);
    return saveCounted(doc, path_, sync_);
}

std::optional<QByteArray> iniContentWith(const QByteArray& content, const QString& section,
                                         const QList<std::pair<QString, QString>>& values)
{
    Document doc(content);
    for (const auto& [key, value] : values) {
        if (!writable(section, key, value))
            return std::nullopt;
        doc.set(section, key, value);
    }
    return doc.bytes();
}

namespace {

// A single write from the start of a file is whole or not there at all while
// it stays within one page.
constexpr qint64 kInPlaceLimit = 4096;

} // namespace

struct IniTraceFile::Held {
    explicit Held(const QString& path) : state(stateFor(path)), doc(path), rewrites(state.rewrites) {}
    ~Held() { close(); }

    // A key named by keyId and where its value stands in `written`.
    struct Key {
        QString section;
        QString key;
        // Whether its line has been set since the file was read: only then
        // does it read "key=value" as a write leaves it.
        bool set = false;
        qsizetype offset = -1;   // of the value's first byte; -1: not known
        qsizetype length = 0;    // of the value in bytes
    };

    FileState& state;   // the file's, shared with IniFile's calls on it
    // The lines of the content; behind `written` while docStale (values set
    // through writeValue change only the bytes), brought up to date by lines().
    Document doc;
    bool docStale = false;
    // The line of each key written so far ("section\nkey" as the caller
    // spells them), so a write finds it without walking the file; forgotten
    // whenever lines move (a line added, the file read afresh).
    QHash<QString, int> keyLines;
    std::vector<Key> keys;   // by keyId
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray written;   // the file's content as last written or read
    qint64 size = 0;      // and its length
    quint64 rewrites = 0;   // this program's rewrites of the file when last read
    QElapsedTimer sinceCheck;   // since the name was last checked

    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // The file kept open for writing in place, its identity and length noted.
    void open(const QByteArray& content)
    {
        close();
        written = content;
        fd = ::open(QFile::encodeName(doc.path()).constData(), O_RDWR | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            device = st.st_dev;
            inode = st.st_ino;
            size = st.st_size;
        } else {
            close();
        }
        sinceCheck.start();
    }

    // Whether the name still leads to the file kept open. This program's own
    // rewrites (IniFile's) are counted and need no question to the system.
    // Another program's rewrite gives the name a new file; the name is checked
    // for that at most every kCheckInterval, not at every step: the steps of a
    // compile come some hundred microseconds apart, and a trace written
    // meanwhile into the file another program replaced harms neither file
    // (that program's content stays whole under the name), it only shows
    // late. Each step is still written to the file the moment it is made.
    bool current()
    {
        if (fd < 0 || rewrites != state.rewrites)
            return false;
        if (sinceCheck.isValid() && sinceCheck.elapsed() < kCheckIntervalMs)
            return true;
        sinceCheck.start();
        struct stat st;
        return ::stat(QFile::encodeName(doc.path()).constData(), &st) == 0 && st.st_dev == device
               && st.st_ino == inode && st.st_size == size;
    }

    // `bytes` in place of the content, which differs from it only from
    // `from` on and, when the length stays, only before `until` (a caller
    // that knows where its change lies spares the comparison of the rest).
    // Only the bytes from the first that changed are written, in one write
    // (the unchanged tail of a content of the same length is not); a shorter
    // content is first followed by blanks over the bytes to be cut.
    bool writeInPlace(const QByteArray& bytes, qsizetype from = 0, qsizetype until = kWhole)
    {
        if (fd < 0 || bytes.size() > kInPlaceLimit || size > kInPlaceLimit || written.size() != size)
            return false;
        const char* now = bytes.constData();
        const char* was = written.constData();
        const qsizetype common = std::min(bytes.size(), written.size());
        while (from < common && now[from] == was[from])
            ++from;
        qsizetype to = std::max(bytes.size(), written.size());   // one past the last byte to write
        if (bytes.size() == written.size()) {
            to = std::min(to, until);
            while (to > from && now[to - 1] == was[to - 1])
                --to;
        }
        QByteArray piece = bytes.mid(from, std::min(to, bytes.size()) - from);
        if (bytes.size() < size)
            piece += QByteArray(size - bytes.size(), ' ');
        if (!piece.isEmpty() && !writeAll(fd, piece.constData(), piece.size(), from))
            return false;
        if (bytes.size() < size && ::ftruncate(fd, bytes.size()) != 0)
            return false;
        size = bytes.size();
        written = bytes;
        return true;
    }

    // The new content written in place, else rewritten whole beside and
    // renamed (the new file then kept open).
    bool write(const QByteArray& bytes, qsizetype from = 0, qsizetype until = kWhole)
    {
        if (writeInPlace(bytes, from, until))
            return true;
        const bool ok = writeFileAtomic(doc.path(), bytes, nullptr, FileSync::Unsynced);
        open(bytes);
        return ok;
    }

    // The file read afresh when it is not the one held.
    void refresh()
    {
        if (current())
            return;
        doc.load();
        docStale = false;
        keyLines.clear();
        for (Key& k : keys)
            k = Key{k.section, k.key};
        rewrites = state.rewrites;
        open(doc.raw());
    }

    // The lines of the content as written (values set by writeValue only
    // patch the bytes; no line moves, so keyLines stays good).
    Document& lines()
    {
        if (docStale)
            doc.setBytes(written);
        docStale = false;
        return doc;
    }

    // Where the value of each key set so far stands in `written` (lines may
    // have moved, values changed length): done after a write through the
    // lines, which are few, not at the steps.
    void placeValues()
    {
        Document& doc = lines();
        for (Key& k : keys) {
            k.offset = -1;
            if (k.set)
                notePlace(k, doc.findKey(k.section, k.key));
        }
    }

    // Where the value of the key line `line` stands in `written`: after the
    // first '=' of the line (a key holds none), up to its line end.
    void notePlace(Key& k, int line)
    {
        if (line < 0)
            return;
        qsizetype at = 0;
        for (int i = 0; i < line && at >= 0; ++i) {
            at = written.indexOf('\n', at);
            if (at >= 0)
                ++at;
        }
        const qsizetype eq = at < 0 ? -1 : written.indexOf('=', at);
        if (eq < 0)
            return;
        qsizetype end = eq + 1;
        while (end < written.size() && written[end] != '\r' && written[end] != '\n')
            ++end;
        k.offset = eq + 1;
        k.length = end - k.offset;
    }

    static constexpr qint64 kCheckIntervalMs = 100;
    static constexpr qsizetype kWhole = std::numeric_limits<qsizetype>::max();
};

IniTraceFile::IniTraceFile(const QString& path)
{
    QMutexLocker lock(&mutexFor(path));
    held_ = std::make_unique<Held>(path);
    held_->open(held_->doc.raw());
}

IniTraceFile::~IniTraceFile() = default;

QString IniTraceFile::readString(const QString& section, const QString& key, const QString& def) const
{
    Held& h = *held_;
    QMutexLocker lock(&h.state.mutex);
    h.refresh();
    const Document& doc = h.lines();
    const int i = doc.findKey(section, key);
    return i < 0 ? def : parse(doc.text(i)).value.left(kValueCap);
}

bool IniTraceFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (!writable(section, key, value))
        return false;
    Held& h = *held_;
    QMutexLocker lock(&h.state.mutex);
    h.refresh();
    return writeLine(section, key, value) >= -1;
}

// Sets the key's line as writeString does (the caller holds the lock and has
// refreshed); the key's line, -1 when it was not set, -2 when the file could
// not be written.
int IniTraceFile::writeLine(const QString& section, const QString& key, const QString& value)
{
    Held& h = *held_;
    Document& doc = h.lines();
    const QString id = section + QLatin1Char('\n') + key;
    const auto known = h.keyLines.constFind(id);
    bool changed = false;
    int line = -1;
    if (known != h.keyLines.cend()) {
        line = *known;
        changed = doc.setKeyLine(line, value);
    } else {
        const int before = doc.count();
        changed = doc.set(section, key, value);
        if (doc.count() != before)
            h.keyLines.clear();
        line = doc.findKey(section, key);
        if (line >= 0)
            h.keyLines.insert(id, line);
    }
    if (!changed)
        return doc.unreadable() ? -2 : line;
    if (doc.unreadable())
        return -2;
    const bool ok = h.write(doc.bytes());
    h.placeValues();
    return ok ? line : -2;
}

int IniTraceFile::keyId(const QString& section, const QString& key)
{
    Held& h = *held_;
    QMutexLocker lock(&h.state.mutex);
    h.keys.push_back({section, key});
    return int(h.keys.size()) - 1;
}

bool IniTraceFile::writeValue(int keyId, QByteArrayView value)
{
    if (!keepsWholeBytes(value))
        return false;
    Held& h = *held_;
    QMutexLocker lock(&h.state.mutex);
    h.refresh();
    Held::Key& k = h.keys[size_t(keyId)];
    if (k.offset < 0) {
        // The first write of the key (or the first since lines moved) sets its
        // line through the lines, which also makes it read "key=value".
        if (!writable(k.section, k.key, QString()))
            return false;
        const int line = writeLine(k.section, k.key, decode1252(value));
        if (line < -1)
            return false;
        k.set = line >= 0;
        h.notePlace(k, line);
        return true;
    }
    if (QByteArrayView(h.written).sliced(k.offset, k.length) == value)
        return true;
    QByteArray bytes = h.written;
    bytes.replace(k.offset, k.length, value.data(), value.size());
    if (!h.write(bytes, k.offset, k.offset + value.size())) {
        // What was written is not known for sure: the lines are taken from
        // the content held and the places found again.
        h.docStale = true;
        h.placeValues();
        return false;
    }
    const qsizetype grown = value.size() - k.length;
    // The values after it move; a key named twice (in any case) is the same
    // value.
    for (Held::Key& other : h.keys) {
        if (other.offset > k.offset)
            other.offset += grown;
        else if (other.offset == k.offset)
            other.length = value.size();
    }
    h.docStale = true;
    return true;
}
