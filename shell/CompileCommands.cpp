#include "shell/CompileCommands.h"
#include "compiler/base/CompileErrors.h"
#include "link/Download.h"
#include "model/host/Libraries.h"
#include "model/project/CardList.h"
#include "model/project/CompiledState.h"
#include "model/project/ConstList.h"
#include "model/project/ProjectSettings.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/FileResolver.h"
#include "platform/MessageService.h"
#include "shell/MainForm.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectForm.h"
#include "shell/ShellNames.h"
#include "shell/TransferFrame.h"
#include <QAction>
#include <QListWidget>

namespace {

constexpr int kTextSaveQuestion = 104;
constexpr int kTextSaveQuestion2 = 105;
constexpr int kTextSaveCaption = 377;   // "Project", as the close asks the same question
constexpr int kTextCompileFirst = 208;
constexpr int kTextCompileFirst2 = 209;
constexpr int kTextCompileFirstCaption = 210;
constexpr int kTextSaveFirst = 270;
constexpr int kTextSaveFirstCaption = 271;
constexpr int kTextCompilerCaption = 347;
constexpr int kTextCompileFailed = 364;
constexpr int kTextCompiled = 365;

void Inform(int text, int caption)
{
    ShowMessageBox(ReadString(uint16_t(text)), ReadString(uint16_t(caption)), MessageStyle::IconInformation);
}

}   // namespace

TCompileCommands::TCompileCommands(TMainForm& main) : QObject(&main), main_(main)
{
    setObjectName(QStringLiteral("CompileCommands"));
    connect(main_.Command(QLatin1String(Names::MainMenuItemCompile)), &QAction::triggered, this,
            [this] { Compile(TCompileScope::WholeProject); });
    connect(main_.Command(QLatin1String(Names::MainMenuItemSendTasks)), &QAction::triggered, this,
            &TCompileCommands::Send);
    connect(&main_, &TMainForm::projectWindowChanged, this, &TCompileCommands::ProjectWindowChanged);
}

void TCompileCommands::ProjectWindowChanged(QWidget* window)
{
    if (auto* form = qobject_cast<TProjectForm*>(window))
        connect(form, &TProjectForm::verifySyntaxRequested, this, [this] { Compile(TCompileScope::SelectedTask); });
}

// False when a window could not hand back what it shows (the window has
// said why): it is then neither in the lists nor in the project's files, and
// a compile or a send would take the files' old values for the user's.
bool TCompileCommands::ReadEditors() { return main_.TakeBackOpenWindows(); }

// A list or a setting of the project changed since it was saved.
bool TCompileCommands::AnyListModified() const { return ProjectModified(main_.HostContext()); }

bool TCompileCommands::SaveProject()
{
    auto* commands = main_.findChild<TProjectCommands*>();
    return commands && commands->Save();
}

bool TCompileCommands::TakeBackAndAskToSave() { return ReadEditors() && (!AnyListModified() || AskToSave()); }

bool TCompileCommands::AskToSave()
{
    const QString question = ReadString(kTextSaveQuestion) + QStringLiteral("\n\r") + ReadString(kTextSaveQuestion2);
    switch (ShowMessageBox(question, ReadString(kTextSaveCaption), MessageStyle::YesNoCancel)) {
    // A save that fails leaves the old texts in the task files, which the
    // compiler would read and report compiled: nothing is compiled. A
    // project never saved (its save dialog cancelled) goes on, and the
    // compile's error asks to save it first.
    case MessageResult::Yes: return SaveProject() || main_.HostContext().ProjectFile.isEmpty();
    case MessageResult::No: return true;
    default: return false;
    }
}

QStringList TCompileCommands::TaskNames() const
{
    QStringList names;
    TTaskList* tasks = main_.HostContext().TaskList;
    if (tasks->IsEmpty())
        return names;
    tasks->First();
    do {
        if (const TTask* task = tasks->GetTask())
            names << task->Name;
    } while (tasks->Next());
    return names;
}

// The selected row of the project window's task list, up to its first tab.
QString TCompileCommands::SelectedTask() const
{
    auto* form = qobject_cast<TProjectForm*>(main_.ProjectWindow());
    QListWidget* rows = form ? form->ListBoxTask() : nullptr;
    QListWidgetItem* row = rows ? rows->currentItem() : nullptr;
    if (!row || !row->isSelected())
        return QString();
    return row->text().section(QLatin1Char('\t'), 0, 0);
}

void TCompileCommands::Compile(TCompileScope scope)
{
    THostContext& host = main_.HostContext();
    const bool mayGoOn = !host.CommInProgress;
    // The task to check is the one selected now: a save lists the tasks
    // afresh, and what is selected after it is not what the user chose.
    QString taskName = scope == TCompileScope::SelectedTask ? SelectedTask() : QString();
    if (!TakeBackAndAskToSave())
        return;
    if (!mayGoOn)
        return;
    const auto open = Libraries().Compiler.Open;
    if (!open)
        return;
    const bool wholeProject = taskName.isEmpty();
    // The image is built from what the program holds: it is the project's
    // program only when that is what the project's files hold.
    const bool asSaved = ProjectAsSaved(host);
    uint16_t errPos = 0;
    QString errText;
    open(&host.ProjectFile, &host.CardList, &host.ConstList, &host.VarList, &host.TaskList, &errPos, &taskName,
         &errText, &host.CompilerOptions);
    RecordCompile(host, wholeProject, errText.isEmpty(), asSaved);
    // The compiler hands back the task it compiled last, also when the whole
    // project compiled: without an error, that whole-project compile cleared
    // every task, not only that one.
    ShowCompileResult(wholeProject, wholeProject && errText.isEmpty() ? QString() : taskName, errPos, errText);
}

void TCompileCommands::ShowCompileResult(bool wholeProject, const QString& taskName, uint16_t errPos,
                                         const QString& errText)
{
    const THostContext& host = main_.HostContext();
    if (errText.isEmpty()) {
        host.TaskList->ShowNoError(taskName);
        if (main_.Assistant())
            Inform(kTextCompiled, kTextCompilerCaption);
        return;
    }
    if (main_.Assistant())
        Inform(kTextCompileFailed, kTextCompilerCaption);
    // A project not on disk has no files for the compiler to read: whatever
    // it reports (a task file it cannot open among them), saving comes first.
    if (host.ProjectFile.isEmpty() || !fileExists(host.ProjectFile)) {
        Inform(kTextSaveFirst, kTextSaveFirstCaption);
        return;
    }
    // An error of no task of the project (global variables that do not fit,
    // found before any task is read) has no task editor to show it either.
    // Nor has a file the compile could not read or write (an output in a folder
    // that cannot be written, say): the fault lies in no task's text.
    if (IsFileFailure(errText) || host.TaskList->IndexOf(taskName) < 0) {
        // Nor is it the error of a task an editor shows from an earlier
        // compile: the tasks this compile read show none.
        host.TaskList->ShowNoError(wholeProject ? QString() : taskName);
        ShowMessageBox(errText, ReadString(kTextCompilerCaption), MessageStyle::IconError);
        return;
    }
    // The error of a task is this compile's only one: an editor still showing
    // an error of an earlier compile (a task the compile got through, or one
    // it did not reach) shows none.
    if (wholeProject)
        for (const QString& other : TaskNames())
            if (other != taskName)
                host.TaskList->ShowNoError(other);
    host.TaskList->ShowError(taskName, errPos, errText);
}

void TCompileCommands::CompileUnlessUpToDate()
{
    if (ProgramUpToDate(main_.HostContext()))
        return;
    if (main_.Assistant())
        ShowMessageBox(ReadString(kTextCompileFirst) + QStringLiteral("\r") + ReadString(kTextCompileFirst2),
                       ReadString(kTextCompileFirstCaption), MessageStyle::IconInformation);
    else
        Compile(TCompileScope::WholeProject);
}

void TCompileCommands::Send()
{
    THostContext& host = main_.HostContext();
    if (!ReadEditors())
        return;
    bool cancelled = false;
    if (AnyListModified()) {
        if (main_.Assistant())
            cancelled = !AskToSave();
        else
            SaveProject();
    }
    if (!cancelled)
        CompileUnlessUpToDate();
    if (!ProgramUpToDate(host))
        return;
    RunTransferFrame(main_, [&host] { DownloadUserProgram(host.CommPC, host.ProjectFile, *host.CardList); });
}
