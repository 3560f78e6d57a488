#include "model/project/ProjectFileEdit.h"
#include "model/project/ListSupport.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "platform/MessageService.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr uint16_t kTextCannotWriteCopy = 3414;   // %1 the project file, %2 why
constexpr uint16_t kTextCannotReplace = 3415;     // %1 the project file, %2 why
constexpr uint16_t kTextCannotWrite = 441;        // the project file cannot be written
constexpr uint16_t kTextWriteError = 375;         // the caption of a failed write

// The command's tellings, while a TOneTellingPerCommand lives (GUI thread).
int commandDepth = 0;
QStringList toldInCommand;
} // namespace

TOneTellingPerCommand::TOneTellingPerCommand() { ++commandDepth; }

TOneTellingPerCommand::~TOneTellingPerCommand()
{
    if (--commandDepth == 0)
        toldInCommand.clear();
}

void TProjectFileEdit::write(const QString& section, const QString& key, const QString& value)
{
    changes_ << Change{section, key, value};
}

void TProjectFileEdit::erase(const QString& section)
{
    changes_ << Change{section, {}, {}, Kind::EraseSection};
}

void TProjectFileEdit::remove(const QString& section, const QString& key)
{
    changes_ << Change{section, key, {}, Kind::RemoveKey};
}

void TProjectFileEdit::change(const QString& section, const QString& key, const QString& value)
{
    const IniFile ini(resolvePath(projectFile_));
    if (!ini.keyExists(section, key) || ini.readString(section, key) != value)
        write(section, key, value);
}

void TProjectFileEdit::change(const TShownKeys& shown, const QString& section, const QString& key, const QString& value)
{
    // A key the file holds is written when its value differs from the
    // file's (an odd stored value is put right); a key the file lacks only
    // when the user changed it from what the window showed.
    const IniFile ini(resolvePath(projectFile_));
    if (ini.keyExists(section, key) ? ini.readString(section, key) != value : !shown.shows(section, key, value))
        write(section, key, value);
}

void TProjectFileEdit::changeByUser(const TShownKeys& shown, const QString& section, const QString& key,
                                    const QString& value)
{
    if (shown.changedBy(projectFile_, section, key, value))
        write(section, key, value);
}

namespace {
QString shownName(const QString& section, const QString& key)
{
    return section.toUpper() + QLatin1Char('\n') + key.toUpper();
}

// The file's text of the key; none when the file or the key is not there.
std::optional<QString> fileText(const QString& file, const QString& section, const QString& key)
{
    if (file.isEmpty())
        return std::nullopt;
    const IniFile ini(resolvePath(file));
    if (!ini.keyExists(section, key))
        return std::nullopt;
    return ini.readString(section, key);
}
} // namespace

void TShownKeys::remember(const QString& section, const QString& key, const QString& value)
{
    values_.insert(shownName(section, key), {value, std::nullopt});
}

void TShownKeys::remember(const QString& file, const QString& section, const QString& key, const QString& value)
{
    values_.insert(shownName(section, key), {value, fileText(file, section, key)});
}

bool TShownKeys::shows(const QString& section, const QString& key, const QString& value) const
{
    const auto it = values_.constFind(shownName(section, key));
    return it != values_.constEnd() && it->value == value;
}

bool TShownKeys::changedBy(const QString& file, const QString& section, const QString& key, const QString& value) const
{
    const auto it = values_.constFind(shownName(section, key));
    if (it == values_.constEnd())
        return true;
    const std::optional<QString> now = fileText(file, section, key);
    if (now != it->fileText)
        return now != value;   // written since it was shown: the file is put in step with the control
    return it->value != value;
}

bool TProjectFileEdit::commitOrTell()
{
    QString error;
    if (commit(&error))
        return true;
    const QString text = WithDetail(ReadString(kTextCannotWrite), projectFile_, error);
    if (commandDepth > 0) {
        if (toldInCommand.contains(text))
            return false;   // said once already by this command
        toldInCommand << text;
    }
    ShowMessageBox(text, ReadString(kTextWriteError), MessageStyle::IconError);
    return false;
}

bool TProjectFileEdit::commit(QString* error)
{
    if (changes_.isEmpty())
        return true;
    const QString path = resolvePath(projectFile_);
    const QFileInfo info(path);
    QByteArray content;
    if (info.exists() && !readWholeFile(path, content, error))
        return false;

    // The copy: a new name beside the file, with the file's permissions.
    QFile copy;
    for (int attempt = 0; attempt < 100 && !copy.isOpen(); ++attempt) {
        copy.setFileName(QStringLiteral("%1/.%2.%3").arg(info.absolutePath(), info.fileName(),
                                                           QString::number(QRandomGenerator::global()->generate(), 36)));
        copy.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    const bool written = copy.isOpen() && copy.write(content) == content.size() && copy.flush();
    const int writeError = errno;
    copy.close();
    // Removes the copy unless it has replaced the file.
    auto removeCopy = qScopeGuard([&] { QFile::remove(copy.fileName()); });
    if (!written) {
        if (error)
            *error = ProgramText(kTextCannotWriteCopy, "Cannot write a copy of %1: %2").arg(path, SystemReason(writeError));
        return false;
    }
    if (info.exists())
        copy.setPermissions(info.permissions());

    // Each write below replaces the copy whole, none waiting for the disk; the
    // copy is synced once, then replaces the file.
    IniFile ini(copy.fileName(), FileSync::Unsynced);
    const auto apply = [&ini](const Change& c) {
        switch (c.kind) {
        case Kind::EraseSection: return ini.eraseSection(c.section);
        case Kind::RemoveKey: return ini.deleteKey(c.section, c.key);
        default: return ini.writeString(c.section, c.key, c.value);
        }
    };
    for (const Change& c : changes_)
        if (!apply(c)) {
            if (error)
                *error = QStringLiteral("Cannot write [%1] %2 into a copy of %3").arg(c.section, c.key, path);
            return false;
        }
    // Each failure's reason is taken at once: reading the box's text may
    // set errno again.
    if (!syncFileData(copy.fileName())) {
        const int syncError = errno;
        if (error)
            *error = ProgramText(kTextCannotWriteCopy, "Cannot write a copy of %1: %2").arg(path, SystemReason(syncError));
        return false;
    }
    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        const int renameError = errno;
        if (error)
            *error = ProgramText(kTextCannotReplace, "Cannot replace %1: %2").arg(path, SystemReason(renameError));
        return false;
    }
    removeCopy.dismiss();
    changes_.clear();
    return true;
}
