/*
 * Shows one variable in a modal form and carries out the add, edit and delete commands of the
 * variable list. runVarDialog lends the dialog the variable and constant lists for its duplicate
 * check, and lends the variable list a pointer to the dialog while it runs. The chosen type steers
 * the rest: it decides which fields show, which checks apply and how typedCount reads the number.
 * After acceptance the commands turn the typed text into the fields and data block of a TVar and
 * refresh its row.
 */
#include "model/VarDialog.h"
#include "model/CommonServices.h"
#include "model/ConstList.h"
#include "model/Language.h"
#include "model/Libraries.h"
#include "model/ListSupport.h"
#include "model/ModalDialog.h"
#include "model/VarList.h"
#include "platform/Beep.h"
#include "platform/Cp1252.h"
#include "platform/HelpService.h"
#include "platform/MessageService.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace {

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

// Returns true in every case, so a failed check also ends the || chain in OkButtonClick and later
// fields are not tested.
bool fails(QWidget* focus)
{
    beep();
    focus->setFocus();
    return true;
}

// Both limits are allowed values. Text that ParseWholeNumber cannot read fails in the same way as
// a number outside them.
bool inRange(const QString& text, int low, int high)
{
    const std::optional<int32_t> n = ParseWholeNumber(text);
    return n && *n >= low && *n <= high;
}

} // namespace

TVarDialog::TVarDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VarDialog"));
    setTag(this, 114);
    setWindowTitle(QStringLiteral("Variables"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setFixedSize(285, 194);

    NamePanel = panel(this, "NamePanel", QStringLiteral("Nom :"), 96, {8, 8, 89, 21});
    NameEdit = control<QLineEdit>(this, "NameEdit", 0, {104, 8, 173, 21});
    NameEdit->setMaxLength(255);
    SizePanel = panel(this, "SizePanel", QStringLiteral("Type :"), 110, {8, 38, 89, 21});
    SizeComboBox = control<QComboBox>(this, "SizeComboBox", 152, {104, 38, 173, 21});
    // The position in this list is the type code: Add stores the index in Size, and the checks
    // compare it with VarString and VarCam. Moving an entry would change the meaning of stored
    // variables.
    SizeComboBox->addItems({QStringLiteral("Bit(s)"), QStringLiteral("Octet(s)"), QStringLiteral("Entier(s)"),
                            QStringLiteral("Entier(s) long"), QStringLiteral("Réel(s)"),
                            QStringLiteral("Chaine(s) de caractères"), QStringLiteral("Tableau(s) de came")});
    SizeComboBox->setMaxVisibleItems(9);
    SizeComboBox->setCurrentIndex(-1);
    NumberPanel = panel(this, "NumberPanel", QStringLiteral("Nombre :"), 111, {8, 68, 89, 21});
    NumberEdit = control<QLineEdit>(this, "NumberEdit", 0, {104, 68, 135, 21});
    OkButton = button(this, "OkButton", QStringLiteral("OK"), 122, {8, 156, 85, 30});
    OkButton->setDefault(true);
    CancelButton = button(this, "CancelButton", QStringLiteral("Annuler"), 78, {100, 156, 85, 30});
    HelpButton = button(this, "HelpButton", QStringLiteral("Aide"), 79, {192, 156, 85, 30});
    Image = control<QLabel>(this, "Image", 0, {244, 68, 33, 33});
    LenEdit = control<QLineEdit>(this, "LenEdit", 0, {179, 68, 60, 21});
    Label1 = control<QLabel>(this, "Label1", 0, {168, 70, 9, 17});
    Label1->setText(QStringLiteral("X"));
    AdressPanel = panel(this, "AdressPanel", QStringLiteral("Adresse :"), 276, {8, 98, 89, 21});
    AdressEdit = control<QLineEdit>(this, "AdressEdit", 0, {104, 98, 81, 21});
    SaveCheckBox = control<QCheckBox>(this, "SaveCheckBox", 275, {104, 126, 97, 17});
    SaveCheckBox->setText(QStringLiteral("Sauve"));

    // currentIndexChanged also follows setCurrentIndex, so the type that Edit sets switches the
    // fields at once. The index became -1 before this connection existed, which is why the
    // constructor calls the handler itself at the end.
    connect(SizeComboBox, &QComboBox::currentIndexChanged, this, &TVarDialog::SizeComboBoxChange);
    connect(OkButton, &QPushButton::clicked, this, &TVarDialog::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, &TVarDialog::HelpButtonClick);
    SizeComboBoxChange();
}

void TVarDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TVarDialog::FormShow()
{
    for (QObject* c : std::initializer_list<QObject*>{this, CancelButton, HelpButton, NamePanel, SizePanel, NumberPanel,
                                                      SizeComboBox, AdressPanel, SaveCheckBox})
        SetLanguage(c);
    // Edit fills in the name before the dialog is shown, so this is the variable's present name;
    // in Add it is empty.
    OldName = NameEdit->text();
    SizeComboBoxChange();
    NameEdit->setFocus();
}

void TVarDialog::SizeComboBoxChange()
{
    const bool text = SizeComboBox->currentIndex() == VarString;
    // LenEdit lies over the right end of the wide NumberEdit: 104 + 135 and 179 + 60 both end at
    // 239. For strings NumberEdit shrinks to end at 164, which leaves room for the X at 168 and
    // LenEdit at 179.
    NumberEdit->resize(text ? 60 : 135, NumberEdit->height());
    LenEdit->setVisible(text);
    Label1->setVisible(text);
    AdressPanel->setVisible(!text);
    AdressEdit->setVisible(!text);
    SaveCheckBox->setVisible(!text);
}

bool TVarDialog::NameExist(const QString& name)
{
    // Variables and constants share one set of names, so both lists are searched; a null list is
    // passed over. A successful Find also moves the current element of the list it searches.
    return (PVarList && PVarList->Find(name)) || (PConstList && PConstList->Find(name));
}

bool TVarDialog::NameValid(const QString& name)
{
    // A name the variable file could not hold, or no name at all, is refused.
    if (name.isEmpty() || !fitsIn1252(name))
        return false;
    // The unchanged name passes without a search, which would find the variable being edited. An
    // empty OldName in Add lets nothing through, since empty names were refused above.
    return name == OldName || !NameExist(name);
}

bool TVarDialog::SizeValid() const { return SizeComboBox->currentIndex() >= 0; }

bool TVarDialog::NumberValid(const QString& text) const
{
    // A came table needs at least 2 typed elements, other types 1. The upper limit applies to the
    // typed number, so a came table of 19999 is stored with a count of 20001.
    return inRange(text, SizeComboBox->currentIndex() == VarCam ? 2 : 1, kMaxCount);
}

bool TVarDialog::LenValid(const QString& text) const { return inRange(text, 1, 255); }

bool TVarDialog::AdressValid(const QString& text) const { return inRange(text, 1, 65535); }

bool TVarDialog::AddressCounts() const
{
    // The tick can remain in the hidden check box after a change to the string type; testing the
    // type as well keeps OK from demanding an address the user cannot see.
    return SaveCheckBox->isChecked() && SizeComboBox->currentIndex() != VarString;
}

void TVarDialog::OkButtonClick()
{
    const bool text = SizeComboBox->currentIndex() == VarString;
    const bool failed = (!NameValid(NameEdit->text()) && fails(NameEdit)) || (!SizeValid() && fails(SizeComboBox))
                        || (!NumberValid(NumberEdit->text()) && fails(NumberEdit))
                        || (text && !LenValid(LenEdit->text()) && fails(LenEdit))
                        || (AddressCounts() && !AdressValid(AdressEdit->text()) && fails(AdressEdit));
    if (!failed)
        accept();
}

void TVarDialog::HelpButtonClick() { showHelp(ReadString(2000) + QStringLiteral(".hlp"), 1515); }

// ---------------------------------------------------------------- the list operations

namespace {

int runVarDialog(TVarDialog& dialog, TVarList* list, TConstList* constList, const QString& projectFile)
{
    dialog.ProjectFile = projectFile;
    dialog.PVarList = list;
    dialog.PConstList = constList;
    list->VarDialog = &dialog;
    const int result = runModalDialog(dialog);
    // The dialog lives on the caller's stack, so the list must drop its pointer before the caller
    // returns, or it would dangle.
    list->VarDialog = nullptr;
    return result;
}

int typedCount(const TVarDialog& dialog)
{
    // A came table holds two elements more than the user types: 4 becomes a count of 6, and Edit
    // takes the 2 off again to show 4. The fallback of 1 is not reached after NumberValid has
    // passed.
    const int n = ParseWholeNumber(dialog.NumberEdit->text()).value_or(1);
    return dialog.SizeComboBox->currentIndex() == VarCam ? n + 2 : n;
}

void takeAddress(const TVarDialog& dialog, TVar& v)
{
    v.Saved = dialog.AddressCounts();
    // A variable that is not saved gets address 0, whatever is left in the edit field. For a saved
    // one AdressValid has limited the number to 65535, so it fits the 16 bits.
    v.Adress = v.Saved ? uint16_t(ParseWholeNumber(dialog.AdressEdit->text()).value_or(0)) : 0;
}

void finish(bool assistant)
{
    if (assistant)
        ShowAssistantBox();
    SetMustCompile();
}

} // namespace

void TVarList::Add(const QString& projectFile, TConstList* constList, bool assistant, QListWidget* box)
{
    TVarDialog dialog;
    dialog.NumberEdit->setText(QStringLiteral("1"));
    if (runVarDialog(dialog, this, constList, projectFile) != QDialog::Accepted)
        return;
    Modified = true;
    auto* v = new TVar;
    v->Name = dialog.NameEdit->text();
    v->Size = uint8_t(dialog.SizeComboBox->currentIndex());
    takeAddress(dialog, *v);
    const int count = typedCount(dialog);
    v->SetCount(count);
    v->Len = uint8_t(v->Size == VarString ? ParseWholeNumber(dialog.LenEdit->text()).value_or(1) : ElementLength(v->Size));
    // NewBlock is handed only the count, so the type and length have to be in v before this call.
    v->Data = v->NewBlock(count);
    TTypedLinkList<TVar>::Add(v);
    if (box) {
        box->addItem(RowText(*v));
        box->setCurrentRow(box->count() - 1);
        box->update();
    }
    finish(assistant);
}

void TVarList::Edit(const QString& projectFile, TConstList* constList, bool assistant, QListWidget* box)
{
    const int row = box ? box->currentRow() : -1;
    if (row < 0 || !Find(RowName(box, row)))
        return;
    const TVar& found = *GetVar();
    const QString oldName = found.Name;
    TVarDialog dialog;
    dialog.NameEdit->setText(found.Name);
    dialog.SizeComboBox->setCurrentIndex(found.Size);
    // Type and length are locked while editing; only the number of elements can change, so old
    // data can be carried over byte for byte.
    dialog.SizeComboBox->setEnabled(false);
    dialog.NumberEdit->setText(QString::number(found.Size == VarCam ? found.Count() - 2 : found.Count()));
    dialog.LenEdit->setText(QString::number(found.Len));
    dialog.LenEdit->setEnabled(false);
    dialog.SaveCheckBox->setChecked(found.Saved);
    dialog.AdressEdit->setText(QString::number(found.Saved ? found.Adress : 0));
    if (runVarDialog(dialog, this, constList, projectFile) != QDialog::Accepted)
        return;
    Modified = true;
    // The dialog's duplicate check may have moved the current element, so the variable is selected
    // again by the name it still has.
    Find(oldName);
    TVar* v = GetVar();
    // A data editor open on this variable holds its values at the old count:
    // take them back and close it before the count changes.
    const int index = AllItems(*this).indexOf(v);
    ReadFromEditor(index, box);
    if (Libraries().Data.DeleteData)
        Libraries().Data.DeleteData(index);
    v->Name = dialog.NameEdit->text();
    const int count = typedCount(dialog);
    QByteArray block = v->NewBlock(count);
    // Copies as many bytes as both blocks hold. A smaller count drops the values at the end; a
    // larger one keeps all the old values and leaves the rest as NewBlock made it.
    std::copy_n(v->Data.constData(), std::min(v->Data.size(), block.size()), block.data());
    v->Data = block;
    v->SetCount(count);
    // AddressCounts is false for strings, so takeAddress would clear their Saved and Adress;
    // skipping it keeps what they had.
    if (v->Size != VarString)
        takeAddress(dialog, *v);
    SetRowText(box, row, RowText(*v));
    box->setCurrentRow(row);
    box->update();
    finish(assistant);
}

void TVarList::Delete(QListWidget* box, bool assistant)
{
    const int row = box ? box->currentRow() : -1;
    if (row < 0)
        return;
    const QString name = RowName(box, row);
    if (ShowMessageBox(ReadString(116) + name, ReadString(102), MessageStyle::OkCancel) != MessageResult::Ok)
        return;
    // Data editors are known by variable index, which changes for the
    // variables after this one.
    TakeBackAndCloseEditors(box);
    Modified = true;
    // Find selects the variable and Remove takes out the current element, so nothing that moves
    // the position may come between them.
    if (Find(name))
        Remove();
    DeleteRowKeepSelection(box, row);
    finish(assistant);
}
