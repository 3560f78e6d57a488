#include "model/dialogs/TaskDialog.h"
#include "platform/HelpContexts.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/host/Libraries.h"
#include "model/project/ListSupport.h"
#include "model/services/ModalDialog.h"
#include "model/project/ProjectPaths.h"
#include "model/project/TaskList.h"
#include "model/host/HostContext.h"
#include "model/project/ProjectNames.h"
#include "model/services/SystemReason.h"
#include "platform/Cp1252.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr uint16_t kTextEditorChangesLost = 3700;
// A file of a task's new name: %1 the file exists; it is no task's current text.
constexpr uint16_t kTextFileExists = 3826;
constexpr uint16_t kTextNotCurrentText = 3825;
// Or it is the text the task had when it was last saved (a rename back).
constexpr uint16_t kTextLastSavedText = 4441;
// The same for a diagram: it is no task's current diagram; use it?
constexpr uint16_t kTextNotCurrentDiagram = 4201;
constexpr uint16_t kTextUseAsDiagram = 4202;
// Both: use them as the task's text and diagram?
constexpr uint16_t kTextUseAsTextAndDiagram = 4340;
// A ladder task renamed onto a name with files left there: %1 the files.
constexpr uint16_t kTextLadderReplaces = 4203;
// A task named like its project: %1 the task, %2 the project file.
constexpr uint16_t kTextNamedLikeProject = 4208;

} // namespace

TTaskDialog::TTaskDialog(QWidget* parent)
    : TListDialog(parent, "TaskDialog", 117, QStringLiteral("Tâche"), {301, 230}, helpctx::TaskDialog)
{
    // A name longer than a task's is refused whole and said so at OK, not cut
    // to its first characters as it is typed or pasted.
    addName(105, kNoCut);
    InfoEdit = control<QLineEdit>("InfoEdit", 0, {104, 128, 189, 21});
    addButtons({8, 192, 89, 30}, 98);
    Image = control<QLabel>("Image", 0, {224, 8, 69, 69});
    InfoPanel = panel("InfoPanel", QStringLiteral("Info :"), 98, {8, 128, 89, 21});
    ActivationPanel = panel("ActivationPanel", QStringLiteral("Start :"), 118, {8, 38, 89, 21});
    ActivationComboBox = dropDown("ActivationComboBox", 323,
                                  {QStringLiteral("Automatique"), QStringLiteral("Manuel"), QStringLiteral("Evenementiel")},
                                  {104, 38, 105, 21});
    PriorityPanel = panel("PriorityPanel", QStringLiteral("Priorité :"), 398, {8, 68, 89, 21});
    KindPanel = panel("KindPanel", QStringLiteral("Type :"), 395, {8, 98, 89, 21});
    KindComboBox = dropDown("KindComboBox", 396, {QStringLiteral("Basic"), QStringLiteral("Ladder")}, {104, 98, 105, 21});
    PriorityComboBox = dropDown("PriorityComboBox", 399, {QStringLiteral("Normale"), QStringLiteral("Haute")},
                                {104, 68, 105, 21});
    translateOnShow({CancelButton, HelpButton, NamePanel, PriorityPanel, PriorityComboBox, KindPanel, KindComboBox,
                     ActivationPanel, ActivationComboBox, InfoPanel});
    setTabOrder(NameEdit, ActivationComboBox);
    setTabOrder(ActivationComboBox, PriorityComboBox);
    setTabOrder(PriorityComboBox, KindComboBox);
    setTabOrder(KindComboBox, InfoEdit);

    // Names are typed in capitals.
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = NameEdit->cursorPosition();
        NameEdit->setText(text.toUpper());
        NameEdit->setCursorPosition(at);
    });
    connect(ActivationComboBox, &QComboBox::activated, this, &TTaskDialog::ActivationComboBoxChange);
}

bool TTaskDialog::NameExist(const QString& name) { return List && List->Find(name); }

// No word the tasks can read as this task's name (a keyword, no identifier),
// or a card symbol, a constant, a variable or another task the compiler reads
// as it: no task could start it, and the project would not load again.
QString TTaskDialog::NameFault(const QString& name) const
{
    const THostContext* host = Host();
    return TypedNameFault(TProjectName::Task, name, OldName, host ? host->CardList : nullptr,
                          host ? host->ConstList : nullptr, host ? host->VarList : nullptr, List);
}

bool TTaskDialog::NameUsedElsewhere(const QString& name) const { return !NameFault(name).isEmpty(); }

bool TTaskDialog::NameValid(const QString& name)
{
    takesOver_ = false;
    replaces_ = false;
    // A word of the tasks is made of characters of the file names too; the
    // other tasks are among the names asked.
    if (NameUsedElsewhere(name))
        return false;
    // The task's own name in other letters is the name of its own file.
    const bool newName = OldName.isEmpty() || !SameNameIgnoringCase(name, OldName);
    // A file of the name that is not the task's own saved one (left by a
    // task deleted, renamed or never saved) is never taken without the
    // question, which says it is not the task's current text or diagram.
    const bool ownSavedName = !newName || (List && !OldName.isEmpty() && List->SavedNameOf(OldName) == name);
    const QString text = ProjectFolderFile(ProjectFile, name, QStringLiteral(".TSK"));
    const QString diagram = ProjectFolderFile(ProjectFile, name, QStringLiteral(".La_"));
    if (!ownSavedName && LadderRenamed()) {
        // A ladder task's diagram is its source: it goes with the task to
        // its new name, and what was left there is replaced (or the name
        // is refused); never does the task take a text or a diagram that
        // is not its own, nor leave its diagram behind.
        QStringList left;
        for (const QString& file : {text, diagram})
            if (fileExists(file))
                left << QFileInfo(file).fileName();
        if (!left.isEmpty()) {
            // The open ladder editor of the task closes: its diagram
            // goes under the new name as saved (the question says so).
            QString question = ReadString(kTextLadderReplaces).arg(left.join(QStringLiteral(", ")));
            if (List->LadderEdits(List->IndexOf(OldName)))
                question += QStringLiteral("\n\r") + ReadString(kTextEditorChangesLost);
            replaces_ = ShowMessageBox(question, ReadString(102), MessageStyle::YesNo) == MessageResult::Yes;
            if (!replaces_)
                return false;
        }
        return true;
    }
    // The question names every file the task takes over: its text under a
    // name not its own, a diagram when it is or becomes a ladder task that
    // did not own one (a text task made a ladder task under its own name
    // would open a diagram left there). A diagram is no part of a text task:
    // it is neither offered to one nor touched.
    const bool takesText = !ownSavedName && fileExists(text);
    const bool takesDiagram = KindComboBox->currentIndex() == int(TKind::Ladder) &&
                              (!ownSavedName || !TaskWasLadder()) && fileExists(diagram);
    if (takesText || takesDiagram) {
        const QString lineBreak = QStringLiteral("\n\r");
        QStringList parts;
        // The task's own former file, left when it took another one over,
        // holds what it had at its last save: said as such, not as a file
        // some other task left.
        const bool ownLastSaved = List && !OldName.isEmpty() &&
                                  SameNameIgnoringCase(List->LastSavedTextNameOf(OldName), name);
        if (takesText)
            parts << ReadString(119) + name + ReadString(100) + lineBreak +
                         (ownLastSaved ? ProgramText(kTextLastSavedText, "It is the text this task had when it "
                                                                         "was last saved.")
                                       : ReadString(kTextNotCurrentText));
        if (takesDiagram)
            parts << ReadString(119) + ReadString(kTextFileExists).arg(QFileInfo(diagram).fileName()) +
                         lineBreak + ReadString(kTextNotCurrentDiagram);
        parts << ReadString(takesText && takesDiagram ? kTextUseAsTextAndDiagram
                            : takesText                 ? uint16_t(101)
                                                        : kTextUseAsDiagram);
        QString question = parts.join(lineBreak);
        // The file replaces the text of the task's open editor, whose
        // changes go with it: the question says so.
        if (takesText && !OldName.isEmpty() && List && List->EditorHoldsText(List->IndexOf(OldName)))
            question += QStringLiteral("\n\r") + ReadString(kTextEditorChangesLost);
        const bool yes = ShowMessageBox(question, ReadString(102), MessageStyle::YesNo) == MessageResult::Yes;
        if (!yes)
            return false;
        takesOver_ = takesText;
    }
    return true;
}

// The project's image and map take the name of the project file, a task's
// files the task's name, in one folder whose names are found whatever their
// letters: a task named like its project (as the compiler compares them,
// the case not counting) is refused, with why.
QString TTaskDialog::ProjectNameClash(const QString& name) const
{
    // A project never saved has no name yet: nothing to clash with.
    if (ProjectName(ProjectFile).isEmpty() || TaskNamedLikeProject(ProjectFile, {name}).isEmpty())
        return QString();
    return ProgramText(kTextNamedLikeProject, "Task %1 is named like its project %2, whose files would replace its "
                                              "own: the compiler refuses it. Give it another name.")
        .arg(name, QFileInfo(ProjectFile).fileName());
}

// A ladder task (as it was, or as the dialog makes it) is being renamed.
bool TTaskDialog::LadderRenamed() const
{
    if (OldName.isEmpty() || !List)
        return false;
    return KindComboBox->currentIndex() == int(TKind::Ladder) || TaskWasLadder();
}

// The task the dialog edits is a ladder task as the list holds it.
bool TTaskDialog::TaskWasLadder() const
{
    if (OldName.isEmpty() || !List)
        return false;
    for (const TTask* task : AllItems(*List))
        if (task->Name == OldName)
            return task->Kind == TKind::Ladder;
    return false;
}

bool TTaskDialog::ActivationValid(const QString& name, int index)
{
    if (index < 0)
        return false;
    if (index != int(TActivation::Event) || !List)
        return true;
    for (const TTask* task : AllItems(*List))
        if (task->Activation == TActivation::Event && task->Name != name)
            return false;
    return true;
}

void TTaskDialog::OkButtonClick()
{
    const QString name = NameEdit->text();
    QString fault = ProjectNameClash(name);
    if (fault.isEmpty())
        fault = NameFault(name);
    // A name refused says why; NameValid then refuses only after the user
    // said No to taking a file over, which is answer enough.
    const bool failed = (!fault.isEmpty() && Refuse(NameEdit, fault)) || (!NameValid(name) && Refuse(NameEdit))
                        || (!ActivationValid(name, ActivationComboBox->currentIndex()) && Refuse(ActivationComboBox))
                        || (PriorityComboBox->currentIndex() < 0 && Refuse(PriorityComboBox))
                        || (KindComboBox->currentIndex() < 0 && Refuse(KindComboBox))
                        || (!InfoValid() && Refuse(InfoEdit));
    if (!failed)
        accept();
}

bool TTaskDialog::InfoValid()
{
    const QString reason = CommentFault(InfoEdit->text().trimmed());
    if (reason.isEmpty())
        return true;
    ShowMessageBox(reason, windowTitle(), MessageStyle::IconError);
    return false;
}

void TTaskDialog::ActivationComboBoxChange()
{
    const bool event = ActivationComboBox->currentIndex() == int(TActivation::Event);
    if (event) {
        KindComboBox->setCurrentIndex(int(TKind::Basic));
        PriorityComboBox->setCurrentIndex(int(TPriority::Normal));
    }
    KindComboBox->setEnabled(!event);
    PriorityComboBox->setEnabled(!event);
}

// ---------------------------------------------------------------- the list operations

namespace {

void prepare(TTaskDialog& dialog, TTaskList* list, const QString& projectFile)
{
    dialog.List = list;
    dialog.ProjectFile = projectFile;
    dialog.PriorityComboBox->setCurrentIndex(int(TPriority::Normal));
    dialog.KindComboBox->setCurrentIndex(int(TKind::Basic));
    dialog.ActivationComboBox->setCurrentIndex(int(list->IsEmpty() ? TActivation::Automatic : TActivation::Manual));
}

void takeFields(const TTaskDialog& dialog, TTask& task)
{
    task.Name = dialog.NameEdit->text();
    task.Priority = TPriority(dialog.PriorityComboBox->currentIndex());
    task.Kind = TKind(dialog.KindComboBox->currentIndex());
    task.Activation = TActivation(dialog.ActivationComboBox->currentIndex());
    task.Info = dialog.InfoEdit->text().trimmed();   // as the project file gives it back (InfoValid)
}

} // namespace

void TTaskList::Add(const QString& projectFile, QListWidget* box, bool assistant)
{
    TTaskDialog dialog;
    prepare(dialog, this, projectFile);
    if (runModalDialog(dialog) != QDialog::Accepted)
        return;
    Modify = true;
    auto* task = new TTask;
    takeFields(dialog, *task);
    const QString file = ProjectFolderFile(projectFile, task->Name, QStringLiteral(".TSK"));
    if (fileExists(file)) {
        LoadText(projectFile, *task);
    } else {
        // A task has its text file from the start, holding the empty program
        // the editor starts from: the compiler reads every task's file. A
        // project not saved yet gets it with its first save.
        task->Text = TTask::kEmptyText;
        task->Modified = true;
    }
    // What is made under this name until a save keeps it (its text, the
    // ladder editor's diagram) goes when the project closes without saving.
    if (!projectFile.isEmpty() && fileExists(projectFile)) {
        NoteUnsavedName(projectFile, task->Name);
        if (task->Modified)
            WriteText(projectFile, *task);
    }
    TTypedLinkList<TTask>::Add(task);
    if (box) {
        box->addItem(RowText(projectFile, *task, true));
        box->setCurrentRow(box->count() - 1);
    }
    FinishListChange(assistant);
}

void TTaskList::Edit(const QString& projectFile, QListWidget* box, bool assistant)
{
    const int row = box ? box->currentRow() : -1;
    if (row < 0 || !Find(RowName(box, row)))
        return;
    const TTask& found = *GetTask();
    TTaskDialog dialog;
    prepare(dialog, this, projectFile);
    dialog.NameEdit->setText(found.Name);
    dialog.PriorityComboBox->setCurrentIndex(int(found.Priority));
    dialog.KindComboBox->setCurrentIndex(int(found.Kind));
    dialog.ActivationComboBox->setCurrentIndex(int(found.Activation));
    dialog.InfoEdit->setText(found.Info);
    const QString oldName = found.Name;
    const bool wasLadder = found.Kind == TKind::Ladder;
    if (runModalDialog(dialog) != QDialog::Accepted)
        return;
    const int index = IndexOf(oldName);
    const bool ladderEdits = LadderEdits(index);
    Modify = true;
    TTask* task = TaskAt(index);
    takeFields(dialog, *task);
    // Where only a diagram was left under the new name, the task takes it
    // and is renamed as any task is: its own text goes with it.
    if (dialog.TakesFileOver() && fileExists(ProjectFolderFile(projectFile, task->Name, QStringLiteral(".TSK")))) {
        // The task's text is now the file the user chose to take over; an open
        // editor would show the old one (the question said its changes go).
        if (Libraries().Task.DeleteText)
            Libraries().Task.DeleteText(uint8_t(index));
        if (const auto dropLadder = Libraries().Ladder.Drop; dropLadder && ladderEdits)
            dropLadder();
        LoadText(projectFile, *task);
        task->Modified = false;
        NoteUnsavedName(projectFile, task->Name);
        // Its former files are not carried: the save leaves them where they
        // are, as a deleted task's (they hold the only copy of that text).
        if (!task->SavedName.isEmpty())
            task->LastSavedTextName = task->SavedName;
        task->SavedName.clear();
    } else {
        // A ladder task's files replace those a former task left under its
        // new name, as the user agreed: its diagram goes with it, as saved.
        if (const auto dropLadder = Libraries().Ladder.Drop; dropLadder && ladderEdits && dialog.ReplacesLeftovers())
            dropLadder();
        CarryFiles(projectFile, oldName, task->Name, wasLadder && task->Kind == TKind::Ladder,
                   dialog.ReplacesLeftovers());
        // The ladder editor knows its task by its path: it now names the new
        // name, and the editor stays open writing nothing. The next take-back
        // and save give its text and diagram to the new name's files (the
        // unsaved copies just made); the saved ones stay as they were.
        if (ladderEdits && Host())
            Host()->LadderTaskPath = ProjectFolder(projectFile) + QLatin1Char('\\') + task->Name;
    }
    SetRowText(box, row, RowText(projectFile, *task, true));
    box->setCurrentRow(row);
    FinishListChange(assistant);
}

void TTaskList::Delete(QListWidget* box, bool assistant)
{
    QString name;
    const int row = ConfirmedRowToDelete(box, 120, 117, name);
    if (row < 0)
        return;
    // Editors are known by task index, which changes for the tasks after this one.
    if (!TakeBackAndCloseEditors(IndexOf(name)))
        return;   // an editor that cannot hand its text back stays, and so does every task
    Modify = true;
    if (Find(name))
        Remove();
    DeleteRowKeepSelection(box, row);
    FinishListChange(assistant);
}
