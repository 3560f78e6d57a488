#pragma once
// INI files with the rules of the Windows profile calls, which the settings
// and project files follow: sections and keys match without regard to case,
// the first match wins, values are trimmed and capped at 255 characters, a
// write changes only its own line (or adds one) and keeps every other line,
// comment and order byte for byte, and is written atomically. Every call reads
// the file afresh; calls on the same path from several threads are
// serialised. Files are Windows-1252, CRLF.
//
// What is written comes back whole: a value that a read would give back
// otherwise (longer than kMaxValue, a character without a Windows-1252 code,
// a blank at either end, a line break) is refused at the write, which leaves
// the file as it was. Every writer of a settings or project file goes through
// here, so none of them can store a value that comes back cut.
#include "platform/AtomicFile.h"
#include <QByteArrayView>
#include <QString>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

class IniFile {
public:
    // Unsynced: every write is still whole, but does not wait for the disk
    // (a progress trace written at every step).
    explicit IniFile(const QString& path, FileSync sync = FileSync::Synced);

    // The longest value a key holds, in characters: a read gives no more.
    static constexpr int kMaxValue = 255;
    // Whether a write of the value reads back equal to it; a write of any
    // other value is refused. A caller that stores what the user typed asks
    // first, and names kMaxValue when the text is too long.
    static bool keepsWhole(const QString& value);
    // The text as a write and a read give it back: its first line, each
    // character without a Windows-1252 code as '?', blanks at either end
    // dropped, at most kMaxValue characters. Always kept whole: a window that
    // stores a text as typed (an unfinished number too) stores this one.
    static QString keptText(const QString& text);

    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // The value when the file holds it whole; nothing when the key is missing
    // or its value is longer than kMaxValue (written by another hand), which
    // readString would give back cut: for a value that must not be taken for
    // another (a path).
    std::optional<QString> readWholeString(const QString& section, const QString& key) const;
    // The length of the value as the file holds it, before the cap that
    // readString applies (a value written by another hand may be longer); -1
    // when the key is missing: for a refusal that names what the user wrote.
    int readLength(const QString& section, const QString& key) const;
    // The integer of the value (decimal, optional sign, leading blanks); def when
    // missing or not a number.
    int readInteger(const QString& section, const QString& key, int def) const;
    // "1"/"0" as written by writeBool; any other integer is true when not 0;
    // def when missing or not a number.
    bool readBool(const QString& section, const QString& key, bool def) const;
    double readFloat(const QString& section, const QString& key, double def) const;

    // Each returns false when the file could not be written, or when the value
    // would not come back whole (keepsWhole), the file then left as it was.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool writeFloat(const QString& section, const QString& key, double value);

    bool sectionExists(const QString& section) const;
    bool keyExists(const QString& section, const QString& key) const;
    // Keys of a section in file order (first section of that name).
    QStringList readSection(const QString& section) const;
    // Keys and values of a section in file order, each key once (its first
    // line), values as readString gives them: one read of the file for a whole
    // section.
    QList<std::pair<QString, QString>> readSectionValues(const QString& section) const;
    // The same for several sections from one read of the file, in the order
    // asked (a missing section: an empty list).
    QList<QList<std::pair<QString, QString>>> readSectionsValues(const QStringList& sections) const;
    QStringList readSections() const;
    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

private:
    QString path_;
    FileSync sync_ = FileSync::Synced;
};

// The content of an INI file with the keys of one section set, one after the
// other, as IniFile::writeString sets them (the same bytes as those writes
// leave): for a file written as one output of a set rather than key by key.
// Nothing when a name or value could not be read back as written.
std::optional<QByteArray> iniContentWith(const QByteArray& content, const QString& section,
                                         const QList<std::pair<QString, QString>>& values);

// An INI file that one writer changes many times a second, such as a progress
// trace: read once, each write changes the kept lines and puts the bytes that
// changed back into the same file in place, with no new file, no rename and
// no wait for the disk, so a write costs one system call (two when the file
// gets shorter). Every state a reader (or a killed writer) can leave is a
// whole file: the changed bytes go in with one write, which is all or nothing
// while the file fits in one memory page; a shorter content first goes in
// followed by blanks over the bytes to be cut (a blank tail is no line to any
// reader), then the file is cut to its length. A larger file, or one that
// cannot be written in place, is rewritten as IniFile does (written beside,
// renamed). A file this program rewrote through IniFile in the meantime is
// read afresh before the write; one another program replaced, within a tenth
// of a second. Writes end as IniFile's would: the same bytes, line for line.
class IniTraceFile {
public:
    explicit IniTraceFile(const QString& path);
    ~IniTraceFile();
    IniTraceFile(const IniTraceFile&) = delete;
    IniTraceFile& operator=(const IniTraceFile&) = delete;

    // As IniFile::readString, from the content held (read afresh as for a write).
    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // False when the file could not be written.
    bool writeString(const QString& section, const QString& key, const QString& value);

    // A key written again and again, such as a progress counter, named once:
    // its line is found at its first write, and each later write puts the
    // value's bytes into the held content at their known place, so a write
    // costs what the bytes that change cost (no lines parsed, no content
    // rebuilt). The file ends as writeString's writes would leave it.
    int keyId(const QString& section, const QString& key);
    // The value, in Windows-1252, of a key named by keyId. False when the
    // file could not be written or the value would not come back whole.
    bool writeValue(int keyId, QByteArrayView value);

private:
    int writeLine(const QString& section, const QString& key, const QString& value);
    struct Held;
    std::unique_ptr<Held> held_;
};
