#include "model/project/CompiledState.h"
#include "model/project/ImageHeader.h"
#include "model/project/ProjectFileEdit.h"
#include "model/project/ProjectPaths.h"
#include "model/project/ProjectSettings.h"
#include "model/project/TaskList.h"
#include "platform/Cp1252.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include <QFile>
#include <QFileInfo>

namespace {

const QLatin1String kSection("Compile");
const QLatin1String kKey("MustCompile");

// The project's program image, which the compile of the whole project writes.
QString ImageFile(const QString& projectFile)
{
    return ProjectFolderFile(projectFile, ProjectName(projectFile), QStringLiteral(".BIN"));
}

// The image holds the name of the project it was built for (its first eight
// characters). An image carried to another name (Save As, a copy, files
// renamed by hand) is that other project's program, however its project file
// records the last compile: it is never taken for the program of the project
// it now lies in. Letters are compared as the project's names are, whatever
// their case.
bool ImageBuiltForProject(const QString& projectFile)
{
    const std::optional<TImageHeader> header = ReadImageHeader(projectFile);
    if (!header)
        return false;
    const auto blanksCut = [](QString text) {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    const QString own = blanksCut(decode1252(encode1252(ProjectName(projectFile).left(kImageNameLength))));
    return !own.isEmpty() && blanksCut(header->Name).compare(own, Qt::CaseInsensitive) == 0;
}

// A task text taken from its editor and not yet written: the compiler reads
// the task files, so what it compiles is not that text.
bool AnyTaskTextUnsaved(TTaskList* tasks)
{
    if (!tasks || tasks->IsEmpty())
        return false;
    tasks->First();
    do {
        if (const TTask* task = tasks->GetTask(); task && task->Modified)
            return true;
    } while (tasks->Next());
    return false;
}

} // namespace

bool ProgramUpToDate(const THostContext& host)
{
    return !host.MustCompile && ImageBuiltForProject(host.ProjectFile);
}

bool ProjectAsSaved(const THostContext& host) { return !ProjectModified(host) && !AnyTaskTextUnsaved(host.TaskList); }

bool RecordCompile(THostContext& host, bool wholeProject, bool succeeded, bool builtFromSaved)
{
    if (!succeeded)
        host.MustCompile = true;
    else if (wholeProject)
        host.MustCompile = !builtFromSaved;
    if (!wholeProject || host.ProjectFile.isEmpty() || !QFileInfo(resolvePath(host.ProjectFile)).isFile())
        return true;
    // Written now, not at the next save: a Close answered No keeps the
    // project file as it is from here on, and the image stays as built.
    TProjectFileEdit edit(host.ProjectFile);
    edit.change(kSection, kKey, host.MustCompile ? QStringLiteral("1") : QStringLiteral("0"));
    if (edit.commitOrTell())
        return true;
    // The file may still say that the image is the project's: an image built
    // from unsaved changes goes, so that the project, opened again, finds no
    // image and compiles before it sends or compares.
    if (succeeded && host.MustCompile)
        QFile::remove(ImageFile(host.ProjectFile));
    return false;
}

bool ReadMustCompile(const QString& projectFile)
{
    return IniFile(resolvePath(projectFile)).readBool(kSection, kKey, true)
        || !QFileInfo(ImageFile(projectFile)).isFile();
}
