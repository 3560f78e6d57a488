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

namespace {
constexpr uint16_t kTextNotAProject = 3012;       // no [Config] section
constexpr uint16_t kTextPathTooLong = 3403;
constexpr uint16_t kTextNoTaskCount = 3404;       // [Config] without a numeric NbTask
constexpr uint16_t kTextFolderIsAFile = 3405;
constexpr uint16_t kTextOpenError = 322;          // the caption: the file cannot be opened as asked

void refuse(const QString& text, const QString& path)
{
    ShowMessageBox(text + QLatin1Char('\n') + path, ReadString(kTextOpenError), MessageStyle::IconWarning);
}

// The project folder, when something of that name is there, is a folder.
bool folderIsAFolder(const QString& projectFile)
{
    const QFileInfo folder(resolvePath(ProjectFolder(projectFile)));
    if (!folder.exists() || folder.isDir())
        return true;
    refuse(ProgramText(kTextFolderIsAFile, "The folder of this project is a file, not a folder:"),
           folder.filePath());
    return false;
}
} // namespace

bool CheckProjectPath(const QString& projectFile)
{
    if (QFileInfo(projectFile).absoluteFilePath().size() <= kMaxProjectPath)
        return true;
    refuse(ProgramText(kTextPathTooLong, "The path of this project is longer than 255 characters:"), projectFile);
    return false;
}

bool CheckProjectToOpen(const QString& projectFile)
{
    if (!CheckProjectPath(projectFile))
        return false;
    const IniFile ini(resolvePath(projectFile));
    const QString config = QStringLiteral("Config");
    if (!ini.sectionExists(config)) {
        refuse(ProgramText(kTextNotAProject, "This file is not a project: it has no [Config] section."),
               projectFile);
        return false;
    }
    bool number = false;
    ini.readString(config, QStringLiteral("NbTask"), QString()).toInt(&number, 10);
    if (!number) {
        refuse(ProgramText(kTextNoTaskCount, "This file is not a project: its [Config] section has no NbTask number."),
               projectFile);
        return false;
    }
    return folderIsAFolder(projectFile);
}

bool CheckProjectTarget(const QString& projectFile)
{
    return CheckProjectPath(projectFile) && folderIsAFolder(projectFile);
}
