#include "compiler/driver/SyntaxicAnalyzer.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"
#include "compiler/driver/Outputs.h"
#include "compiler/driver/ProjectMap.h"
#include "compiler/driver/TaskBlocks.h"
#include "model/project/ProjectPaths.h"
#include "platform/FileResolver.h"
#include <QDir>
#include <QFileInfo>

namespace {

TCompileMonitor* orSilent(TCompileMonitor* monitor)
{
    static TCompileMonitor silent;
    return monitor ? monitor : &silent;
}

// <folder>/<name>: a path of the project folder on this system.
QString folderFile(const QString& folder, const QString& name)
{
    return resolvePath(normalizeSeparators(folder) + "/" + name);
}

}   // namespace

TSyntaxicAnalyzer::TSyntaxicAnalyzer(const QString& projectFolder, TCardList* cardList, TConstList* constList,
                                     TVarList* varList, TTaskList* taskList, const TCompilerOptions& options,
                                     const QString& taskName, TCompileMonitor* monitor)
    : taskName_(taskName), s_(orSilent(monitor))
{
    s_.ProjectFolder = projectFolder;
    s_.Lst = debug_.Lst();
    s_.Asm = debug_.Asm();
    s_.DebuggerEnabled = debug_.DebuggerEnabled();
    s_.Listing.LstSwitch = s_.Lst;
    s_.Listing.AsmSwitch = s_.Asm;
    s_.Options = options;
    s_.TracePrefix = QStringLiteral(";");
    debug_.Test("Line", 1);

    // The project's symbols, built once: where the global variables end, and
    // the words every task's analyser looks up.
    QFileInfo folder(normalizeSeparators(projectFolder));
    QString projectFile = folder.path() + "/" + folder.completeBaseName() + ".PRJ";
    projectFile_ = resolvePath(projectFile);
    TProjectLists lists{cardList, constList, varList};
    s_.ProjectLexer = std::make_unique<TLexicalAnalyzer>(projectFile, lists, &s_.LowestGlobal, s_.Monitor, &debug_);
    debug_.Test("Line", 2);
    debug_.Test("Line", 3);
    s_.VariableMapping = VariableMappingText(varList);
    debug_.Test("Line", 4);

    // Each task has an 11-byte context record just below the global variables;
    // local variables lie below those.
    int32_t contexts = 11 * (taskList ? taskList->Count() : 0);
    if (contexts > s_.LowestGlobal)
        throw ESyntaxic(QStringLiteral("The project's tasks need 11 bytes each for their contexts, %1 in all, and the "
                                       "project's variables leave %2 bytes of the data segment; take variables or "
                                       "tasks out of the project.")
                            .arg(contexts)
                            .arg(s_.LowestGlobal));
    s_.VariableLimit = uint16_t(s_.LowestGlobal - contexts);

    s_.CardList = cardList;
    s_.ConstList = constList;
    s_.VarList = varList;
    s_.TaskList = taskList;
}

TSyntaxicAnalyzer::~TSyntaxicAnalyzer()
{
    // Nothing of a compile that did not end is kept: the object file and the
    // listings it was writing and everything it staged go. Each step runs whatever the one
    // before it raised (memory that ran out, say): a destructor that raised
    // would end the program.
    const auto step = [](auto&& work) noexcept {
        try {
            work();
        } catch (...) {
        }
    };
    step([this] { s_.Obj.ObjAbandon(); });
    step([this] { s_.Listing.Abandon(); });
    step([this] { s_.Outputs.Discard(); });
}

void TSyntaxicAnalyzer::CompileProject()
{
    debug_.Test("Run", 0);
    s_.TaskEntries = {};
    s_.CompiledTasks.clear();
    s_.TaskNumber = 1;
    s_.EventSeen = false;
    // A whole compile keeps its working files in memory; a single-task check
    // leaves its task's object file and image on disk, replaced with its
    // listings.
    s_.Obj.SetStorage(taskName_.isEmpty() ? TObjStorage::InMemory : TObjStorage::Staged);

    TTaskList* tasks = s_.TaskList;
    int count = tasks ? tasks->Count() : 0;
    // Without tasks nothing reads the folder before the outputs are written
    // into it: a missing one is said as such, not as an output it could not
    // open.
    if (count == 0 && !QFileInfo(resolvePath(normalizeSeparators(s_.ProjectFolder))).isDir()) {
        const QFileInfo folder(normalizeSeparators(s_.ProjectFolder));
        throw ESyntaxic("Project " + folder.completeBaseName() + " has no tasks and no task folder " +
                        folder.fileName() + "; add a task to the project and compile again.");
    }
    if (count > 0) {
        tasks->First();
        for (int done = 1;; ++done) {
            debug_.Test("Run", 1);
            // A name that no task has checks the last task of the list.
            if (!taskName_.isEmpty() && !tasks->Find(taskName_))
                tasks->Last();
            compileTask(*tasks->GetTask());
            projectProgress(done, count);
            ++s_.TaskNumber;
            tasks->At(s_.TaskNumber - 2);   // the cursor back on the task just compiled
            if (!taskName_.isEmpty() || !tasks->Next())
                break;
        }
    }
    if (taskName_.isEmpty())
        checkPendingReferences();
    s_.Monitor->SetProjectProgress(100);
    s_.Monitor->ProcessMessages();
    if (!taskName_.isEmpty()) {
        // Its object file, image, listings and include file, all together (a
        // kill between two renames is finished from the record, as a whole
        // compile's); a single-task check places nothing.
        s_.Outputs.Commit(ProjectCommitRecord(projectFile_));
        return;
    }

    s_.Monitor->SetAnalysisStep(QStringLiteral("Step : place"));
    if (!PlaceTasks(s_))
        throw ESyntaxic("Program is too big");
    s_.Monitor->SetAnalysisStep(QStringLiteral("Step : change"));
    WriteProjectOutputs(s_);
}

void TSyntaxicAnalyzer::projectProgress(int done, int count)
{
    s_.Monitor->SetProjectProgress(done * 100 / count);
    s_.Monitor->ProcessMessages();
}

// A task or event named but defined by no task is known only once every task
// is compiled; it is reported where its first use stands, in the task that
// used it, not at the end of the last task.
void TSyntaxicAnalyzer::checkPendingReferences()
{
    auto undefined = [this](const QString& message, const TWordEntry& ref) {
        if (const TTask* task = s_.TaskList ? s_.TaskList->At(ref.Number - 1) : nullptr) {
            CompilerGlobals().TaskName = task->Name;
            s_.ErrorAt(ref.Len);
        }
        return ESyntaxic(message);
    };
    TWordEntry e;
    // An event gets its number where a task signals it; a task is found by
    // the name of its PROG block.
    if (s_.PendingEvents.First(&e))
        throw undefined("No task signals the event " + e.Name + "; signal it in a task with SIGNAL " + e.Name +
                            " or DIFFUSE " + e.Name + ", or check the spelling of " + e.Name + ".",
                        e);
    if (s_.PendingProgs.First(&e))
        throw undefined("No task's PROG block is named " + e.Name +
                            "; give that name to the PROG block of the task meant here, or check the spelling of " +
                            e.Name + ".",
                        e);
}

void TSyntaxicAnalyzer::compileTask(const TTask& task)
{
    // An error before the task's first token (its file missing or empty, a
    // character no token starts with) is at the start of this task's text,
    // not at the last token of the task before it.
    CompilerGlobals().TaskName = task.Name;
    CompilerGlobals().Token = TToken{};
    s_.Activation = task.Activation;
    QString taskFile = task.Name + ".TSK";
    QString path = folderFile(s_.ProjectFolder, taskFile);
    debug_.Test("Run", 2);
    debug_.Test("Path", s_.ProjectFolder + "\\" + taskFile);
    if (!fileExists(path) && task.Kind == TKind::Ladder) {
        throw ESyntaxic("Ladder task " + task.Name + QLatin1String(kDiagramTextMissingMark) +
                        ": open the task's diagram in the ladder editor and close it to write its text, then compile "
                        "again (the file is " +
                        QDir::toNativeSeparators(path) + ").");
    }
    if (!fileExists(path)) {
        throw ESyntaxic("The file of task " + task.Name +
                        " is missing: open the task in the editor and save it, or take the task out of the project "
                        "(the file is " +
                        QDir::toNativeSeparators(path) + ").");
    }
    // Its image and map would go under the names of the project's (the
    // folder's names are found without regard to case): the task image would
    // take the controller image's place, and go with the working files.
    const QString project = QFileInfo(normalizeSeparators(s_.ProjectFolder)).completeBaseName();
    if (task.Name.compare(project, Qt::CaseInsensitive) == 0)
        throw ESyntaxic("Task " + task.Name + " is named like its project");

    try {
        s_.Indent();
        s_.Listing.OpenListing(s_.TaskPath(task.Name));
        debug_.Test("Run", 3);
        s_.Lexer = std::make_unique<TLexicalAnalyzer>(path, *s_.ProjectLexer, s_.Monitor, &debug_);
        debug_.Test("Run", 4);
        s_.Listing.OpenAsmFile(s_.TaskPath(task.Name));
        s_.Obj.ObjCreate(s_.TaskPath(task.Name));

        s_.PoolOffset = 12;
        const QString dataPath = folderFile(s_.ProjectFolder, task.Name + ".DAT");
        if (fileExists(dataPath)) {   // answered from the folder's list: most tasks have none
            const qint64 size = QFileInfo(dataPath).size();
            s_.PoolOffset = uint16_t(s_.PoolOffset + size);
            s_.WriteTrace(s_.TracePrefix + QString::number(size) + " Datas present");
        } else {
            s_.WriteTrace(s_.TracePrefix + "No Data present");
        }
        readBlocks(task);
        endOfTask(task);
    } catch (const EFind& e) {
        throw ESyntaxic(e.message());
    }
    TWordEntry sub;
    if (s_.PendingSubs.First(&sub)) {
        s_.ErrorAt(sub.Len);
        // A call reaches only a SUB of the task: the name is a label's, or
        // defined nowhere.
        const QString& name = sub.Name;
        if (const auto label = s_.TaskLabelNames.constFind(name); label != s_.TaskLabelNames.cend()) {
            throw ESyntaxic(name + " is the name of a label on line " + QString::number(*label) +
                            ", not a SUB; jump to it with GOTO " + name + ", or call a SUB of this task.");
        }
        throw ESyntaxic("Undefined sub " + name + "; define it in this task with SUB " + name +
                        " and END SUB, or write the name of a SUB of this task.");
    }
    WriteTaskMap(s_);
    s_.Lexer.reset();
    s_.Outdent();
}

void TSyntaxicAnalyzer::readBlocks(const TTask& task)
{
    s_.Gen.Task = TGenTask{s_.TaskNumber, s_.EventSeen, task.Activation == TActivation::Event};
    CompileTaskText(s_, task.Name, task.Activation);
}

void TSyntaxicAnalyzer::endOfTask(const TTask& task)
{
    if (!s_.ProgDefined)
        throw ESyntaxic("This task has no PROG block, where it starts to run; write one, from a line PROG to a line "
                        "END PROG.");
    const uint16_t codeSize = s_.Gen.GeneAsmLabel(QStringLiteral("EndofFile")).Position();
    s_.Listing.WriteAsmTrailer();
    s_.WriteTrace(s_.TracePrefix + "End of File");
    s_.Obj.ObjClose();
    uint16_t codeOffset = WriteTaskBinary(s_);
    if (uint32_t(codeOffset) + codeSize > 65535)
        throw ESyntaxic("Task too big");
    s_.WriteTrace(s_.TracePrefix + "Offset = " + QString::number(codeOffset));
    s_.Listing.CloseAsmFile();
    s_.Listing.CloseListing();
    recordTask(task, codeOffset, codeSize);
}

// The task's start data under its record number, and its size for the placement.
void TSyntaxicAnalyzer::recordTask(const TTask& task, uint16_t codeOffset, uint16_t codeSize)
{
    bool event = task.Activation == TActivation::Event;
    uint8_t record = RecordNumber(s_, task.Activation);
    if (event)
        s_.EventSeen = true;
    if (record >= kTaskEntryCount)
        throw ESyntaxic("Too many tasks");
    uint32_t imageSize = ((uint32_t(codeOffset) + codeSize) / 16 + 1) * 16;
    s_.CompiledTasks.push_back({record, imageSize, task.Name});
    TTaskEntry& entry = s_.TaskEntries[record];
    entry.StackOffset = 0x07FF;
    entry.StackSegment = uint16_t(0x3F80 - 0x80 * s_.TaskNumber);
    entry.CodeOffset = uint16_t(codeOffset + s_.ProgEntry);
    entry.AutoStart = (event || task.Activation == TActivation::Automatic) ? 1 : 0;
    entry.Rapide = task.Priority == TPriority::Haute ? 1 : 0;
    entry.DataSeg = 0x2000;
}
