#include "model/dialogs/VarDialog.h"
#include "platform/HelpContexts.h"
#include "model/project/ConstList.h"
#include "model/host/Libraries.h"
#include "model/project/ListSupport.h"
#include "model/services/ModalDialog.h"
#include "model/project/VarList.h"
#include "model/services/SystemReason.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr uint16_t kTextCountFault = 4301;     // %1 the text typed, %2 and %3 the range
constexpr uint16_t kTextLengthFault = 4302;    // %1 the text typed, %2 and %3 the range
constexpr uint16_t kTextAddressFault = 4303;   // %1 the text typed, %2 and %3 the range
// %1 the address, %2 the variable's size in saved values, %3 the last address it may take.
constexpr uint16_t kTextPastSavedMemory = 4543;

bool inRange(const QString& text, int low, int high)
{
    const std::optional<int32_t> n = TValueDialog::WholeNumber(text);
    return n && *n >= low && *n <= high;
}

// Why the text is no whole number from low to high in the field the text
// names, and what to type; empty when it is one.
QString rangeFault(const QString& text, int low, int high, uint16_t number, const char* withoutLanguageFile)
{
    if (inRange(text, low, high))
        return QString();
    return ProgramText(number, withoutLanguageFile).arg(text, QString::number(low), QString::number(high));
}

} // namespace

TVarDialog::TVarDialog(QWidget* parent)
    : TValueDialog(parent, "VarDialog", 114, QStringLiteral("Variables"), {285, 194}, helpctx::VarDialog)
{
    // A name longer than the 255 characters a name holds is refused with
    // the limit (NameFault), never cut to one the user did not type.
    addName(173, kNoCut);
    addType(kVarTypeCount, 173);
    NumberPanel = panel("NumberPanel", QStringLiteral("Nombre :"), 111, {8, 68, 89, 21});
    NumberEdit = control<QLineEdit>("NumberEdit", 0, {104, 68, 135, 21});
    addButtons({8, 156, 85, 30}, 92);
    Image = control<QLabel>("Image", 0, {244, 68, 33, 33});
    LenEdit = control<QLineEdit>("LenEdit", 0, {179, 68, 60, 21});
    Label1 = control<QLabel>("Label1", 0, {168, 70, 9, 17});
    Label1->setText(QStringLiteral("X"));
    AdressPanel = panel("AdressPanel", QStringLiteral("Adresse :"), 276, {8, 98, 89, 21});
    AdressEdit = control<QLineEdit>("AdressEdit", 0, {104, 98, 81, 21});
    SaveCheckBox = control<QCheckBox>("SaveCheckBox", 275, {104, 126, 97, 17});
    SaveCheckBox->setText(QStringLiteral("Sauve"));
    translateOnShow({CancelButton, HelpButton, NamePanel, SizePanel, NumberPanel, SizeComboBox, AdressPanel,
                     SaveCheckBox});

    connect(SizeComboBox, &QComboBox::currentIndexChanged, this, &TVarDialog::SizeComboBoxChange);
    SizeComboBoxChange();
}

void TVarDialog::showEvent(QShowEvent* event)
{
    TValueDialog::showEvent(event);
    SizeComboBoxChange();
}

void TVarDialog::SizeComboBoxChange()
{
    const bool text = SizeComboBox->currentIndex() == VarString;
    NumberEdit->resize(text ? 60 : 135, NumberEdit->height());
    LenEdit->setVisible(text);
    Label1->setVisible(text);
    AdressPanel->setVisible(!text);
    AdressEdit->setVisible(!text);
    SaveCheckBox->setVisible(!text);
}

bool TVarDialog::NameExist(const QString& name)
{
    return (PVarList && PVarList->Find(name)) || (PConstList && PConstList->Find(name));
}

QString TVarDialog::NumberFault(const QString& text) const
{
    return rangeFault(text, SizeComboBox->currentIndex() == VarCam ? 2 : 1, kMaxCount, kTextCountFault,
                      "\"%1\" is no count for this type: type a whole number from %2 to %3.");
}

QString TVarDialog::LenFault(const QString& text) const
{
    return rangeFault(text, 1, 255, kTextLengthFault, "\"%1\" is no length of a string: type a whole number from %2 to %3.");
}

QString TVarDialog::AdressFault(const QString& text) const
{
    return rangeFault(text, 1, 65535, kTextAddressFault,
                      "\"%1\" is no address in the saved memory: type a whole number from %2 to %3.");
}

QString TVarDialog::SavedRoomFault() const
{
    const std::optional<int32_t> address = WholeNumber(AdressEdit->text());
    const std::optional<int32_t> typed = WholeNumber(NumberEdit->text());
    if (!address || !typed)
        return QString();   // refused by their own checks
    const int type = SizeComboBox->currentIndex();
    const int values = SavedValueCount(type, type == VarCam ? *typed + 2 : *typed);
    const int last = LastSavedAddress(values);
    if (*address <= last)
        return QString();
    return ProgramText(kTextPastSavedMemory, "From saved address %1 the variable (size %2, in saved values) runs past "
                                             "the end of the saved memory: type an address of at most %3.")
        .arg(*address)
        .arg(values)
        .arg(last);
}

bool TVarDialog::AddressCounts() const
{
    return SaveCheckBox->isChecked() && SizeComboBox->currentIndex() != VarString;
}

void TVarDialog::OkButtonClick()
{
    const bool text = SizeComboBox->currentIndex() == VarString;
    // Each field is refused with a beep and its reason on the status line:
    // the text typed, the field and what it takes.
    ShowStatus(QString());
    const QString nameFault = NameFault(NameEdit->text());
    if (!nameFault.isEmpty()) {
        Refuse(NameEdit, nameFault);
        return;
    }
    if (!SizeValid()) {
        Refuse(SizeComboBox, SizeFault());
        return;
    }
    if (const QString fault = NumberFault(NumberEdit->text()); !fault.isEmpty()) {
        Refuse(NumberEdit, fault);
        return;
    }
    if (const QString fault = text ? LenFault(LenEdit->text()) : QString(); !fault.isEmpty()) {
        Refuse(LenEdit, fault);
        return;
    }
    if (const QString fault = AddressCounts() ? AdressFault(AdressEdit->text()) : QString(); !fault.isEmpty()) {
        Refuse(AdressEdit, fault);
        return;
    }
    if (const QString fault = AddressCounts() ? SavedRoomFault() : QString(); !fault.isEmpty()) {
        Refuse(AdressEdit, fault);
        return;
    }
    accept();
}

// ---------------------------------------------------------------- the list operations

namespace {

int runVarDialog(TVarDialog& dialog, TVarList* list, TConstList* constList, const QString& projectFile)
{
    dialog.ProjectFile = projectFile;
    dialog.PVarList = list;
    dialog.PConstList = constList;
    list->VarDialog = &dialog;
    const int result = runModalDialog(dialog);
    list->VarDialog = nullptr;
    return result;
}

int typedCount(const TVarDialog& dialog)
{
    const int n = TValueDialog::WholeNumber(dialog.NumberEdit->text()).value_or(1);
    return dialog.SizeComboBox->currentIndex() == VarCam ? n + 2 : n;
}

void takeAddress(const TVarDialog& dialog, TVar& v)
{
    v.Saved = dialog.AddressCounts();
    v.Adress = v.Saved ? uint16_t(TValueDialog::WholeNumber(dialog.AdressEdit->text()).value_or(0)) : 0;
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
    v->Len = uint8_t(v->Size == VarString ? TValueDialog::WholeNumber(dialog.LenEdit->text()).value_or(1) : ElementLength(v->Size));
    v->Data = v->NewBlock(count);
    TTypedLinkList<TVar>::Add(v);
    if (box) {
        box->addItem(RowText(*v));
        box->setCurrentRow(box->count() - 1);
        box->update();
    }
    FinishListChange(assistant);
}

void TVarList::Edit(const QString& projectFile, TConstList* constList, bool assistant, QListWidget* box)
{
    const int row = box ? box->currentRow() : -1;
    if (row < 0 || !Find(RowName(box, row)))
        return;
    // A data editor open on this variable holds its values at the old count:
    // they are taken back before the dialog, and one that cannot hand them
    // back keeps the variable as it is.
    const int index = AllItems(*this).indexOf(GetVar());
    if (!ReadFromEditor(index, box))
        return;
    Find(RowName(box, row));
    const TVar& found = *GetVar();
    const QString oldName = found.Name;
    TVarDialog dialog;
    dialog.ShowItem(found.Name, found.Size);
    dialog.NumberEdit->setText(QString::number(found.Size == VarCam ? found.Count() - 2 : found.Count()));
    dialog.LenEdit->setText(QString::number(found.Len));
    dialog.LenEdit->setEnabled(false);
    dialog.SaveCheckBox->setChecked(found.Saved);
    dialog.AdressEdit->setText(QString::number(found.Saved ? found.Adress : 0));
    if (runVarDialog(dialog, this, constList, projectFile) != QDialog::Accepted)
        return;
    Modified = true;
    Find(oldName);
    TVar* v = GetVar();
    // Its data editor, whose values are taken, closes before the count changes.
    if (Libraries().Data.DeleteData)
        Libraries().Data.DeleteData(index);
    v->Name = dialog.NameEdit->text();
    const int count = typedCount(dialog);
    // The elements that the new count keeps; new elements are zero. Only the
    // elements are carried over, never the spare bytes behind them: after a
    // shrink those still hold the dropped values, which a later growth would
    // bring back.
    QByteArray block = v->NewBlock(count);
    const int kept = std::min({v->ElementBytes(), v->Len * count, int(v->Data.size())});
    std::copy_n(v->Data.constData(), kept, block.data());
    v->Data = block;
    v->SetCount(count);
    if (v->Size != VarString)
        takeAddress(dialog, *v);
    SetRowText(box, row, RowText(*v));
    box->setCurrentRow(row);
    box->update();
    FinishListChange(assistant);
}

void TVarList::Delete(QListWidget* box, bool assistant)
{
    QString name;
    const int row = ConfirmedRowToDelete(box, 116, 102, name);
    if (row < 0)
        return;
    // Data editors are known by variable index, which changes for the
    // variables after this one.
    if (!TakeBackAndCloseEditors(box))
        return;   // a window that cannot hand its values back stays, and so does its variable
    Modified = true;
    if (Find(name))
        Remove();
    DeleteRowKeepSelection(box, row);
    FinishListChange(assistant);
}
