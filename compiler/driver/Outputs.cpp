// The hooks of the driver over the image, placement and project writers. The
// task images are working files: later tasks patch task numbers into them on
// disk, and the page files are made from them at the end. Everything that
// outlives a compile (task maps, project map, entry text, controller image,
// page files, [Blocks], .DEF, and the listings and include files staged by the
// tasks as they were compiled) is replaced as one set at the end of a whole
// compile, so a failed compile leaves the previous one's outputs whole. A
// single-task check, which never gets there, replaces only its task's object
// file, image, listings and include file, all together, when it succeeds.

#include "compiler/driver/Outputs.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"
#include "compiler/parse/CompileState.h"
#include "compiler/driver/FlashPlacement.h"
#include "compiler/base/OutputSet.h"
#include "compiler/driver/ProjectImage.h"
#include "compiler/driver/ProjectMap.h"
#include "compiler/driver/TaskImage.h"
#include "model/project/ProjectPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileResolver.h"
#include <QFileInfo>
#include <cerrno>
#include <utility>
#include <vector>

namespace {

QString folderFile(const QString& folder, const QString& name)
{
    return resolvePath(normalizeSeparators(folder) + "/" + name);
}

QString projectName(const QString& folder) { return QFileInfo(normalizeSeparators(folder)).completeBaseName(); }

QString projectFile(const QString& folder)
{
    QFileInfo info(normalizeSeparators(folder));
    return resolvePath(info.path() + "/" + info.completeBaseName() + ".PRJ");
}

QByteArray readOrFail(const QString& path)
{
    QByteArray content;
    if (!readWholeFile(path, content))
        throw ESyntaxic("Can't open " + QFileInfo(path).fileName());
    return content;
}

// Writes a working file of a single-task check in place; ESyntaxic
// CannotCreate, with the system's reason, when it cannot be.
void writeImage(const QString& path, const QByteArray& bytes)
{
    errno = 0;
    if (!writeFileAtomic(path, bytes, nullptr, FileSync::Unsynced))
        throw CannotCreate(path, errno);
}

// Empties a symbol list, handing over its entries in order.
template <typename Fn>
void takeEntries(TWordList& list, Fn&& each)
{
    TWordEntry e;
    while (!list.IsEmpty()) {
        list.First(&e);
        list.Remove(e.Name, e.Kind);
        each(e);
    }
}

// The names and numbers of a symbol list, which keeps its entries (the driver
// and its callers still look PROG blocks up after the compile).
std::vector<TNumberedName> numbered(TWordList& list)
{
    std::vector<TWordEntry> entries;
    takeEntries(list, [&](const TWordEntry& e) { entries.push_back(e); });
    std::vector<TNumberedName> out;
    for (const TWordEntry& e : entries) {
        list.Add(e);
        out.push_back({e.Name, e.Address});
    }
    return out;
}

QByteArray dataBlock(const QString& folder, const QString& task)
{
    QString path = folderFile(folder, task + ".DAT");
    if (!fileExists(path))
        return {};
    return readOrFail(path);
}

// The compiled tasks under their record numbers.
TTaskTable taskTable(const TCompileState& s)
{
    TTaskTable tasks;
    for (const TCompiledTask& t : s.CompiledTasks) {
        if (t.ImageSize > kMaxTaskImage + 1 || t.RecordNumber >= kTaskRecordCount)
            throw ESyntaxic("Task too big");
        tasks[t.RecordNumber] = {t.RecordNumber, uint16_t(t.ImageSize), t.Name};
    }
    return tasks;
}

}   // namespace

uint16_t WriteTaskBinary(TCompileState& s)
{
    const QString name = CompilerGlobals().TaskName;
    QByteArray data = dataBlock(s.ProjectFolder, name);
    s.WriteTrace(s.TracePrefix + (data.isEmpty() ? "No data present" : "Data present"));
    std::vector<TPoolEntry> pool;
    takeEntries(s.Literals, [&](const TWordEntry& e) { pool.push_back(TPoolEntry::FromWord(e)); });
    TTaskImage image = BuildTaskImage(data, pool, s.Obj.CodeView());
    // The code addresses its constants where the pool offset placed them.
    if (image.CodeOffset != s.PoolOffset)
        throw ESyntaxic("Literal pool of " + name + " out of step");

    s.Monitor->SetAnalysisStep(QStringLiteral("Step : writing"));
    // A working file: a whole compile keeps it in memory with the object code,
    // for the corrections of later tasks and the page files; a single-task
    // check leaves it on disk, replaced with its object file and listings.
    const QString imageFile = folderFile(s.ProjectFolder, name + ".BIN");
    if (s.Obj.Storage() == TObjStorage::InMemory)
        s.Obj.KeepImage(s.TaskPath(name), image.Bytes);
    else if (s.Obj.Storage() == TObjStorage::Staged)
        s.Outputs.Stage(imageFile, image.Bytes);
    else
        writeImage(imageFile, image.Bytes);
    if (s.Asm)
        s.Outputs.Stage(folderFile(s.ProjectFolder, name + ".INC"), IncludeFileText(pool));
    return image.CodeOffset;
}

void WriteTaskMap(TCompileState& s)
{
    TTaskMapInput map;
    map.TaskName = CompilerGlobals().TaskName;
    map.TraceAddress = TraceWordAddress(s.Activation == TActivation::Event, s.EventSeen, s.TaskNumber);
    takeEntries(s.LocalVariables, [&](const TWordEntry& e) { map.Locals.push_back({e.Name, e.Address}); });
    takeEntries(s.Subs, [&](const TWordEntry& e) { map.Subs.push_back({e.Name, e.Address}); });
    map.HeapTop = s.Heap.Top;

    s.TaskMaps.emplace_back(folderFile(s.ProjectFolder, map.TaskName + ".MAP"), TaskMapText(map));
}

bool PlaceTasks(TCompileState& s)
{
    TTaskTable tasks = taskTable(s);
    TPageTables pages;
    return ::PlaceTasks(tasks, pages);
}

void WriteProjectOutputs(TCompileState& s)
{
    const QString& folder = s.ProjectFolder;
    const QString project = projectName(folder);
    TTaskTable tasks = taskTable(s);
    TPageTables pages;
    if (!::PlaceTasks(tasks, pages))
        throw ESyntaxic("Program is too big");
    ApplyPlacement(s.TaskEntries, pages);

    TOutputSet& outputs = s.Outputs;
    QString mapPath = ProjectMapPath(folder);
    outputs.Stage(mapPath, s.VariableMapping + ProjectMapSections(numbered(s.Events), numbered(s.Progs)));
    outputs.Stage(folderFile(folder, project + ".UTI"), TaskInfoText(s.TaskEntries, tasks));

    s.Monitor->SetAnalysisStep(QStringLiteral("Step : writing"));
    TImageHeader header{s.Options.Debug != TDebug::PasDeDebug, s.Options.TempsMaxTache, s.Options.TempsMaxModeNormal,
                        project, QDateTime::currentDateTime()};
    outputs.Stage(folderFile(folder, project + ".BIN"), ControllerImage(header, s.TaskEntries));
    if (s.Lst) {
        QString hdr = normalizeSeparators(folder) + "/" + project + ".HDR";
        outputs.Stage(folderFile(folder, project + ".DEF"), DefFileText(hdr));
    }
    auto imageOf = [&](const QString& task) {
        const QByteArray* kept = s.Obj.KeptImage(s.TaskPath(task));
        return kept ? *kept : readOrFail(folderFile(folder, task + ".BIN"));
    };
    for (int i = 0; i < kFlashPageCount; ++i) {
        const TPageTable& page = pages[size_t(i)];
        QString pageFile = folderFile(folder, PageFileName(project, i));
        if (page.Count == 0) {
            outputs.StageRemoval(pageFile);
            continue;
        }
        outputs.Stage(pageFile, PageFileBytes(page, imageOf));
        s.Monitor->SetFileProgress((i + 1) * 100 / kFlashPageCount);
        s.Monitor->ProcessMessages();
    }
    // The project file staged whole with its [Blocks] (a missing one is made).
    QString prj = projectFile(folder);
    QByteArray prjContent;
    if (entryKind(prj) != EntryKind::None)
        prjContent = readOrFail(prj);
    outputs.Stage(prj, WriteBlocksSection(prjContent, pages));
    for (const auto& [path, content] : s.TaskMaps)
        outputs.Stage(path, content);
    // Left by an older compile that failed while building its image.
    outputs.RemoveAfterCommit(folderFile(folder, project + ".INF"));
    outputs.RemoveAfterCommit(folderFile(folder, project + ".HDR"));
    // The task object files and images are the compile's working files: the
    // page files now hold the images. This compile kept its own in memory;
    // these are the ones an earlier failed compile or single-task check left.
    for (const TCompiledTask& t : s.CompiledTasks) {
        outputs.RemoveAfterCommit(folderFile(folder, t.Name + ".OBJ"));
        outputs.RemoveAfterCommit(folderFile(folder, t.Name + ".BIN"));
    }
    outputs.Commit(ProjectCommitRecord(prj));
}
