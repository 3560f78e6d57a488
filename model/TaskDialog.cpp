/*
 * Shows one task in a modal form and carries out the add, edit and delete commands of the task
 * list. Add and Edit let prepare hand the dialog the list, the project file and default choices,
 * then run it; OkButtonClick accepts only when the checks pass. The commands then copy the fields
 * into a TTask, bring its text file in line, update the list box row and end in finish. The
 * dialog's name check searches the same list the commands work on, so the list's current element
 * can move while the dialog is open.
 */
#include "model/TaskDialog.h"
#include "model/CommonServices.h"
#include "model/Language.h"
#include "model/Libraries.h"
#include "model/ListSupport.h"
#include "model/ModalDialog.h"
#include "model/ProjectPaths.h"
#include "model/TaskList.h"
#include "platform/Beep.h"
#include "platform/FileResolver.h"
#include "platform/HelpService.h"
#include "platform/MessageService.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// A tag of 0 means none, as for the edit fields and the image, and setTag is then skipped. The
// parent owns the new widget under Qt's rules, so the plain pointers kept in the dialog need no
// delete.
template <class W>
W* control(QWidget* parent, const char* name, int tag, const QRect& place)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    if (tag)
        setTag(w, tag);
    w->setGeometry(place);
    return w;
}

QLabel* panel(QWidget* parent, const char* name, const QString& caption, int tag, const QRect& place)
{
    auto* label = control<QLabel>(parent, name, tag, place);
    label->setText(caption);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int tag, const QRect& place)
{
    auto* b = control<QPushButton>(parent, name, tag, place);
    b->setText(caption);
    return b;
}

QComboBox* dropDown(QWidget* parent, const char* name, int tag, const QStringList& items, const QRect& place)
{
    auto* combo = control<QComboBox>(parent, name, tag, place);
    combo->addItems(items);
    // Adding items to an empty combo box selects the first one. Going back to -1 means nothing
    // counts as chosen until prepare or the user picks an entry; OkButtonClick refuses a negative
    // index.
    combo->setCurrentIndex(-1);
    return combo;
}

// The constant true lets a failed check and its reaction form one term of the condition in
// OkButtonClick: the term becomes true and the || chain stops there.
bool fails(QWidget* focus)
{
    beep();
    focus->setFocus();
    return true;
}

} // namespace

TTaskDialog::TTaskDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TaskDialog"));
    setTag(this, 117);
    setWindowTitle(QStringLiteral("Tâche"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setFixedSize(301, 230);

    NamePanel = panel(this, "NamePanel", QStringLiteral("Nom :"), 96, {8, 8, 89, 21});
    NameEdit = control<QLineEdit>(this, "NameEdit", 0, {104, 8, 105, 21});
    NameEdit->setMaxLength(8);
    InfoEdit = control<QLineEdit>(this, "InfoEdit", 0, {104, 128, 189, 21});
    OkButton = button(this, "OkButton", QStringLiteral("OK"), 122, {8, 192, 89, 30});
    OkButton->setDefault(true);
    CancelButton = button(this, "CancelButton", QStringLiteral("Annuler"), 78, {106, 192, 89, 30});
    HelpButton = button(this, "HelpButton", QStringLiteral("Aide"), 79, {204, 192, 89, 30});
    Image = control<QLabel>(this, "Image", 0, {224, 8, 69, 69});
    InfoPanel = panel(this, "InfoPanel", QStringLiteral("Info :"), 98, {8, 128, 89, 21});
    ActivationPanel = panel(this, "ActivationPanel", QStringLiteral("Start :"), 118, {8, 38, 89, 21});
    // Entries are read back by position: takeFields casts the index to TActivation, so their order
    // has to match the enum. The same holds for the kind and priority boxes.
    ActivationComboBox = dropDown(this, "ActivationComboBox", 323,
                                  {QStringLiteral("Automatique"), QStringLiteral("Manuel"), QStringLiteral("Evenementiel")},
                                  {104, 38, 105, 21});
    PriorityPanel = panel(this, "PriorityPanel", QStringLiteral("Priorité :"), 398, {8, 68, 89, 21});
    KindPanel = panel(this, "KindPanel", QStringLiteral("Type :"), 395, {8, 98, 89, 21});
    KindComboBox = dropDown(this, "KindComboBox", 396, {QStringLiteral("Basic"), QStringLiteral("Ladder")},
                            {104, 98, 105, 21});
    PriorityComboBox = dropDown(this, "PriorityComboBox", 399, {QStringLiteral("Normale"), QStringLiteral("Haute")},
                                {104, 68, 105, 21});
    setTabOrder(NameEdit, ActivationComboBox);
    setTabOrder(ActivationComboBox, PriorityComboBox);
    setTabOrder(PriorityComboBox, KindComboBox);
    setTabOrder(KindComboBox, InfoEdit);

    // Names are typed in capitals.
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so its place is saved and restored; otherwise it
        // would jump while the user types in the middle of a name. setText does not emit
        // textEdited, so the handler does not call itself.
        const int at = NameEdit->cursorPosition();
        NameEdit->setText(text.toUpper());
        NameEdit->setCursorPosition(at);
    });
    connect(OkButton, &QPushButton::clicked, this, &TTaskDialog::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, &TTaskDialog::HelpButtonClick);
    // activated is emitted when the user picks an entry, not by setCurrentIndex, so filling the
    // dialog in prepare or Edit does not reset kind and priority.
    connect(ActivationComboBox, &QComboBox::activated, this, &TTaskDialog::ActivationComboBoxChange);
}

void TTaskDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TTaskDialog::FormShow()
{
    for (QObject* c : std::initializer_list<QObject*>{this, CancelButton, HelpButton, NamePanel, PriorityPanel,
                                                      PriorityComboBox, KindPanel, KindComboBox, ActivationPanel,
                                                      ActivationComboBox, InfoPanel})
        SetLanguage(c);
    // NameValid treats this name as unchanged, so Edit has to fill NameEdit before the dialog is
    // shown. In Add it is empty.
    OldName = NameEdit->text();
    NameEdit->setFocus();
}

bool TTaskDialog::NameExist(const QString& name) { return List && List->Find(name); }

bool TTaskDialog::NameValid(const QString& name)
{
    // Cleared at the start of each check, so consent given for one name cannot carry over to
    // another typed after a later check failed. For the same reason the question returns at the
    // next press of OK.
    takesOver_ = false;
    if (!IsInCharSet(name))
        return false;
    // An unchanged name skips both lookups, which would otherwise find the task itself and its own
    // file.
    if (name != OldName) {
        if (NameExist(name))
            return false;
        if (fileExists(ProjectFolderFile(ProjectFile, name, QStringLiteral(".TSK")))) {
            const QString question = ReadString(119) + name + ReadString(100) + QStringLiteral("\n\r") + ReadString(101);
            takesOver_ = ShowMessageBox(question, ReadString(102), MessageStyle::YesNo) == MessageResult::Yes;
            if (!takesOver_)
                return false;
        }
    }
    return name != ProjectName(ProjectFile);
}

bool TTaskDialog::ActivationValid(const QString& name, int index)
{
    if (index < 0)
        return false;
    // Automatic and Manual put no limit on the other tasks, so the list is searched only for
    // Event.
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
    const bool failed = (!NameValid(name) && fails(NameEdit))
                        || (!ActivationValid(name, ActivationComboBox->currentIndex()) && fails(ActivationComboBox))
                        || (PriorityComboBox->currentIndex() < 0 && fails(PriorityComboBox))
                        || (KindComboBox->currentIndex() < 0 && fails(KindComboBox));
    if (!failed)
        accept();
}

void TTaskDialog::ActivationComboBoxChange()
{
    const bool event = ActivationComboBox->currentIndex() == int(TActivation::Event);
    // An Event task is held to Basic kind and Normal priority. Both boxes are set before they are
    // locked, and takeFields reads a disabled box like an enabled one.
    if (event) {
        KindComboBox->setCurrentIndex(int(TKind::Basic));
        PriorityComboBox->setCurrentIndex(int(TPriority::Normal));
    }
    KindComboBox->setEnabled(!event);
    PriorityComboBox->setEnabled(!event);
}

void TTaskDialog::HelpButtonClick() { showHelp(ReadString(2000) + QStringLiteral(".hlp"), 1516); }

// ---------------------------------------------------------------- the list operations

namespace {

// Sets the choices a new task starts with: Automatic for the first task of an empty list, Manual
// for later ones. Edit must call this before it loads the task's own values, or they would be
// overwritten.
void prepare(TTaskDialog& dialog, TTaskList* list, const QString& projectFile)
{
    dialog.List = list;
    dialog.ProjectFile = projectFile;
    dialog.PriorityComboBox->setCurrentIndex(int(TPriority::Normal));
    dialog.KindComboBox->setCurrentIndex(int(TKind::Basic));
    dialog.ActivationComboBox->setCurrentIndex(int(list->IsEmpty() ? TActivation::Automatic : TActivation::Manual));
}

// Meant for an accepted dialog: OkButtonClick has then refused an index of -1, so each cast starts
// from a real entry.
void takeFields(const TTaskDialog& dialog, TTask& task)
{
    task.Name = dialog.NameEdit->text();
    task.Priority = TPriority(dialog.PriorityComboBox->currentIndex());
    task.Kind = TKind(dialog.KindComboBox->currentIndex());
    task.Activation = TActivation(dialog.ActivationComboBox->currentIndex());
    // InfoEdit is given no maximum length in the constructor, so the limit of 255 characters is
    // applied here.
    task.Info = dialog.InfoEdit->text().left(255);
}

void finish(bool assistant)
{
    if (assistant)
        ShowAssistantBox();
    SetMustCompile();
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
    LoadText(projectFile, *task);
    // TTaskList::Add hides the inherited Add, so the base class has to be named to append the
    // task.
    TTypedLinkList<TTask>::Add(task);
    if (box) {
        box->addItem(RowText(projectFile, *task, true));
        box->setCurrentRow(box->count() - 1);
    }
    finish(assistant);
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
    // Copied before the dialog runs, because takeFields overwrites the task's name while the old
    // one is still needed for the lookup and the old file's path.
    const QString oldName = found.Name;
    if (runModalDialog(dialog) != QDialog::Accepted)
        return;
    Modify = true;
    // The task is looked up again by its old name instead of relying on the current element, which
    // NameExist may have moved.
    const int index = IndexOf(oldName);
    TTask* task = TaskAt(index);
    takeFields(dialog, *task);
    if (dialog.TakesFileOver()) {
        // The task's text is now the file the user chose to take over; an open
        // editor would show the old one.
        if (Libraries().Task.DeleteText)
            Libraries().Task.DeleteText(uint8_t(index));
        LoadText(projectFile, *task);
        task->Modified = false;
    } else {
        const QString oldFile = ProjectFolderFile(projectFile, oldName, QStringLiteral(".TSK"));
        const QString newFile = ProjectFolderFile(projectFile, task->Name, QStringLiteral(".TSK"));
        // Renaming A to B copies A.TSK to B.TSK unless B.TSK is already there. With an unchanged
        // name both paths are equal, so the condition is false and nothing is copied.
        if (fileExists(oldFile) && !fileExists(newFile))
            CopyProjectFile(oldFile, newFile);
    }
    SetRowText(box, row, RowText(projectFile, *task, true));
    box->setCurrentRow(row);
    finish(assistant);
}

void TTaskList::Delete(QListWidget* box, bool assistant)
{
    const int row = box ? box->currentRow() : -1;
    if (row < 0)
        return;
    const QString name = RowName(box, row);
    if (ShowMessageBox(ReadString(120) + name, ReadString(102), MessageStyle::OkCancel) != MessageResult::Ok)
        return;
    // Editors are known by task index, which changes for the tasks after this one.
    TakeBackAndCloseEditors();
    Modify = true;
    // Remove acts on the current element, so it relies on Find having just selected this task. The
    // row goes even when no task of that name is found.
    if (Find(name))
        Remove();
    DeleteRowKeepSelection(box, row);
    finish(assistant);
}
