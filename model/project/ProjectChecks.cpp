#include "model/project/ProjectChecks.h"
#include "model/project/ListSupport.h"
#include "model/project/ProjectPaths.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <unistd.h>

namespace {
constexpr uint16_t kTextNotAProject = 3012;       // no [Config] section
constexpr uint16_t kTextPathTooLong = 3403;
constexpr uint16_t kTextNoTaskCount = 3404;       // [Config] without a numeric NbTask
constexpr uint16_t kTextFolderIsAFile = 3405;
constexpr uint16_t kTextOpenError = 322;          // the caption: the file cannot be opened as asked
constexpr uint16_t kTextCannotBeSavedHere = 3821;
constexpr uint16_t kTextReadOnlyProject = 3822;   // its caption
constexpr uint16_t kTextUnreadable = 4440;        // the file is there, its read fails

// One box under the caption of the command that checks: an open is refused
// as a file that cannot be opened, a save or a copy under its own name.
void refuse(const QString& text, const QString& path, const QString& caption = QString())
{
    ShowMessageBox(text + QLatin1Char('\n') + path, caption.isEmpty() ? ReadString(kTextOpenError) : caption,
                   MessageStyle::IconWarning);
}

// The project folder, when something of that name is there, is a folder.
bool folderIsAFolder(const QString& projectFile, const QString& caption = QString())
{
    const QFileInfo folder(resolvePath(ProjectFolder(projectFile)));
    if (!folder.exists() || folder.isDir())
        return true;
    refuse(ProgramText(kTextFolderIsAFile, "The folder of this project is a file, not a folder:"),
           folder.filePath(), caption);
    return false;
}
} // namespace

bool CheckProjectPath(const QString& projectFile, const QString& caption)
{
    if (QFileInfo(projectFile).absoluteFilePath().size() <= kMaxProjectPath)
        return true;
    refuse(ProgramText(kTextPathTooLong, "The path of this project is longer than 255 characters:"), projectFile,
           caption);
    return false;
}

bool CheckStoredProjectPath(const QString& projectFile)
{
    if (!CheckProjectPath(projectFile))
        return false;
    if (projectFile.size() < kMaxProjectPath || fileExists(projectFile))
        return true;
    refuse(ProgramText(kTextPathTooLong, "The path of this project is longer than 255 characters:"), projectFile);
    return false;
}

bool CheckProjectToOpen(const QString& projectFile)
{
    if (!CheckProjectPath(projectFile))
        return false;
    // A file that cannot be read (no right to it, a device, a read error) is
    // named for its cause: read as empty, it would pass for a file without a
    // [Config] section. A folder in its place is named by the read as well;
    // a file that is not there is the [Config] check's to refuse.
    const QString file = resolvePath(projectFile);
    QByteArray content;
    const TProjectRead read = ReadProjectFile(file, ProgramText(kTextUnreadable, "This project file cannot be read; "
                                                                                 "it was not opened:"),
                                              QString(), QString(), TMissingFile::Silent, content);
    if (read == TProjectRead::Refused || (read == TProjectRead::Absent && QFileInfo(file).isDir()))
        return false;
    const IniFile ini(file);
    const QString config = QStringLiteral("Config");
    if (!ini.sectionExists(config)) {
        refuse(ProgramText(kTextNotAProject, "This file is not a project: it has no [Config] section."),
               projectFile);
        return false;
    }
    // A number of any size is one: one out of range is the task list's to
    // name, with the range.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(ini.readString(config, QStringLiteral("NbTask"), QString())).hasMatch()) {
        refuse(ProgramText(kTextNoTaskCount, "This file is not a project: its [Config] section has no NbTask number."),
               projectFile);
        return false;
    }
    return folderIsAFolder(projectFile);
}

bool CheckProjectTarget(const QString& projectFile, const QString& caption)
{
    return CheckProjectPath(projectFile, caption) && folderIsAFolder(projectFile, caption);
}

bool CheckProjectWritable(const QString& projectFile)
{
    const QString file = resolvePath(projectFile);
    const QString folder = resolvePath(ProjectFolder(projectFile));
    for (const QString& place : {QFileInfo(file).absolutePath(), folder}) {
        if (!QFileInfo(place).isDir() || ::access(QFile::encodeName(place).constData(), W_OK) == 0)
            continue;
        const int error = errno;
        ShowMessageBox(WithDetail(ProgramText(kTextCannotBeSavedHere,
                                              "This project cannot be saved where it is: this folder cannot be "
                                              "written. Save As can save it elsewhere."),
                                  place, SystemReason(error)),
                       ProgramText(kTextReadOnlyProject, "Read-only project"), MessageStyle::IconWarning);
        return false;
    }
    return true;
}
