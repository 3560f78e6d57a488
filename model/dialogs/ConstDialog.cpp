#include "model/dialogs/ConstDialog.h"
#include "platform/HelpContexts.h"
#include "model/codec/ByteIO.h"
#include "model/project/ConstList.h"
#include "model/project/ListSupport.h"
#include "model/services/ModalDialog.h"
#include "model/codec/Real48.h"
#include "model/project/VarList.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The text read as a real that a 6-byte real can hold, by the one rule of
// every typed real (parseReal): a value it would hold as another number (0
// for 1e-45) is refused, not stored changed. Blanks around it are allowed.
std::optional<double> readableReal(const QString& text)
{
    return parseReal(text.trimmed());
}

} // namespace

TConstDialog::TConstDialog(QWidget* parent)
    : TValueDialog(parent, "ConstDialog", 109, QStringLiteral("Constantes"), {289, 155}, helpctx::ConstDialog)
{
    addName(177, 255);
    addType(kConstTypeCount, 177);
    addButtons({8, 117, 85, 30}, 94);
    Image = control<QLabel>("Image", 0, {248, 76, 33, 33});
    ValuePanel = panel("ValuePanel", QStringLiteral("Valeur :"), 394, {8, 68, 89, 21});
    ValueEdit = control<QLineEdit>("ValueEdit", 0, {104, 68, 137, 21});
    ValueEdit->setMaxLength(255);
    translateOnShow({CancelButton, HelpButton, NamePanel, SizePanel, ValuePanel, SizeComboBox});
}

bool TConstDialog::NameExist(const QString& name)
{
    return (PConstList && PConstList->Find(name)) || (PVarList && PVarList->Find(name));
}

bool TConstDialog::ValueValid(const QString& text) const
{
    const int type = SizeComboBox->currentIndex();
    if (type == VarString)
        return fitsIn1252(text);
    if (!readableReal(text))
        return false;
    if (type == VarReal)
        return true;
    const std::optional<int32_t> whole = ParseWholeNumber(text);
    if (!whole)
        return false;
    switch (type) {
    case VarBit: return *whole == 0 || *whole == 1;
    case VarByte: return *whole >= 0 && *whole <= 255;
    case VarInteger: return *whole >= 0 && *whole <= 65535;
    case VarLong: return true;
    default: return false;
    }
}

void TConstDialog::OkButtonClick()
{
    const bool failed = (!NameValid(NameEdit->text()) && Refuse(NameEdit)) || (!SizeValid() && Refuse(SizeComboBox))
                        || (!ValueValid(ValueEdit->text()) && Refuse(ValueEdit));
    if (!failed)
        accept();
}

QByteArray TConstDialog::ValueBytes(int type, const QString& text)
{
    QByteArray bytes;
    ByteWriter out(bytes);
    const int32_t whole = ParseWholeNumber(text).value_or(0);
    switch (type) {
    case VarBit: out.u8(whole == 1 ? 1 : 0); break;
    case VarByte: out.u8(uint8_t(whole)); break;
    case VarInteger: out.u16(uint16_t(whole)); break;
    case VarLong: out.i32(whole); break;
    case VarReal: out.real48(readableReal(text).value_or(0)); break;
    case VarString: out.bytes(encode1252(text)); break;
    default: break;
    }
    return bytes;
}

QString TConstDialog::EditText(const TConst& c)
{
    if (c.Size == VarReal && c.Data.size() >= 6)
        return formatGeneral(ByteReader(c.Data).real48(), 15);
    return TConstList::ValueText(c);
}

// ---------------------------------------------------------------- the list operations

namespace {

int runConstDialog(TConstDialog& dialog, TConstList* list, TVarList* varList, const QString& projectFile)
{
    dialog.ProjectFile = projectFile;
    dialog.PVarList = varList;
    dialog.PConstList = list;
    return runModalDialog(dialog);
}

// Name and value from the dialog; the value block is the value and a zero byte.
void takeFields(const TConstDialog& dialog, TConst& c)
{
    c.Name = dialog.NameEdit->text();
    const QByteArray value = TConstDialog::ValueBytes(c.Size, dialog.ValueEdit->text());
    c.Number = 1;
    c.Len = uint8_t(value.size());
    c.Data = value + QByteArray(1, '\0');
}

} // namespace

void TConstList::Add(const QString& projectFile, TVarList* varList, bool assistant, QListWidget* box)
{
    TConstDialog dialog;
    if (runConstDialog(dialog, this, varList, projectFile) != QDialog::Accepted)
        return;
    Modified = true;
    auto* c = new TConst;
    c->Size = uint8_t(dialog.SizeComboBox->currentIndex());
    takeFields(dialog, *c);
    TTypedLinkList<TConst>::Add(c);
    if (box) {
        const int selected = box->currentRow();
        const int row = selected >= 0 ? selected + 1 : box->count();
        box->insertItem(row, RowText(*c));
        box->setCurrentRow(row);
        box->update();
    }
    FinishListChange(assistant);
}

void TConstList::Edit(const QString& projectFile, TVarList* varList, bool assistant, QListWidget* box)
{
    const int row = box ? box->currentRow() : -1;
    if (row < 0 || !Find(RowName(box, row)))
        return;
    const TConst& found = *GetConst();
    const QString oldName = found.Name;
    TConstDialog dialog;
    dialog.ShowItem(found.Name, found.Size);
    dialog.ValueEdit->setText(TConstDialog::EditText(found));
    if (runConstDialog(dialog, this, varList, projectFile) != QDialog::Accepted)
        return;
    Modified = true;
    Find(oldName);
    takeFields(dialog, *GetConst());
    SetRowText(box, row, RowText(*GetConst()));
    box->setCurrentRow(row);
    box->update();
    FinishListChange(assistant);
}

void TConstList::Delete(QListWidget* box, bool assistant)
{
    QString name;
    const int row = ConfirmedRowToDelete(box, 113, 102, name);
    if (row < 0)
        return;
    Modified = true;
    if (Find(name))
        Remove();
    DeleteRowKeepSelection(box, row);
    FinishListChange(assistant);
}
