#pragma once
// Changes to keys of the project file made as one: they are written into a
// copy beside the file, which then replaces it in one rename. A save stopped
// at any moment (the program killed, the machine stopped) leaves the project
// file either as it was or with every change, never with some of them.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The keys a window showed when it opened: the file's values, or the
// defaults it showed for keys the file lacks. Its close then writes only
// the keys the user changed since, so a window opened and closed untouched
// leaves the project file as it was.
class TShownKeys {
public:
    void remember(const QString& section, const QString& key, const QString& value);
    // The value a control showed, with the text the file held for the key
    // then (none when the file or the key was not there): changedBy can tell
    // a key the user changed from one the file holds in a form the control
    // cannot show.
    void remember(const QString& file, const QString& section, const QString& key, const QString& value);
    void clear() { values_.clear(); }
    bool shows(const QString& section, const QString& key, const QString& value) const;
    // Whether a window's value of a key remembered with its file is one the
    // user gave it: it is not the value its control showed, or the file no
    // longer holds the text it held then (a save wrote the key since) and
    // holds another than the value. A window opened and closed untouched
    // thus changes no key, a hand-written one (a comment after the value, a
    // value out of the control's range) included.
    bool changedBy(const QString& file, const QString& section, const QString& key, const QString& value) const;

private:
    struct Shown {
        QString value;
        std::optional<QString> fileText;   // the file's text of the key when it was shown
    };
    QHash<QString, Shown> values_;
};

class TProjectFileEdit {
public:
    explicit TProjectFileEdit(const QString& projectFile) : projectFile_(projectFile) {}

    // The key's new value, written by commit().
    void write(const QString& section, const QString& key, const QString& value);
    // write(), unless the file already holds the key with this value: a
    // window's place or options left as they were write nothing.
    void change(const QString& section, const QString& key, const QString& value);
    // change(), but a key the file lacks is written only when its value is
    // not the one the window showed when it opened.
    void change(const TShownKeys& shown, const QString& section, const QString& key, const QString& value);
    // write(), only when the user changed the key (TShownKeys::changedBy).
    void changeByUser(const TShownKeys& shown, const QString& section, const QString& key, const QString& value);
    // The section taken out whole, before the changes written after it.
    void erase(const QString& section);
    // One key taken out; the section's other keys stay as they are.
    void remove(const QString& section, const QString& key);
    bool isEmpty() const { return changes_.isEmpty(); }

    // Writes every change; nothing at all when there is none. False, with the
    // project file as it was, when the copy could not be made, written or put
    // in place; error says why.
    bool commit(QString* error);
    // commit(), and a failure told as every failed write of the project file
    // is: one box naming the file, that it could not be written, and why.
    bool commitOrTell();

private:
    enum class Kind { Write, EraseSection, RemoveKey };
    struct Change {
        QString section, key, value;
        Kind kind = Kind::Write;
    };
    QString projectFile_;
    QList<Change> changes_;
};

// While one lives, a failed write of the project file is told once for each
// text: a command that closes several windows (Quit, the project's Close),
// each keeping its place or its settings in the project file, says a failure
// of that file in one box, not one box per window. They may nest.
class TOneTellingPerCommand {
public:
    TOneTellingPerCommand();
    ~TOneTellingPerCommand();
    TOneTellingPerCommand(const TOneTellingPerCommand&) = delete;
    TOneTellingPerCommand& operator=(const TOneTellingPerCommand&) = delete;
};
