/*
 * Lets the user enter a constant, and carries out add, edit and delete on the constant list and
 * its list box. Add and Edit run the dialog through runConstDialog, which hands it the lists
 * before OK can check the name against them. Only an accepted dialog goes on to takeFields, which
 * turns the texts into the stored name and bytes. Each completed change sets Modified, brings the
 * rows into step and ends in finish, which marks the project for compiling.
 */
#include "model/ConstDialog.h"
#include "model/ByteIO.h"
#include "model/CommonServices.h"
#include "model/ConstList.h"
#include "model/Language.h"
#include "model/ListSupport.h"
#include "model/ModalDialog.h"
#include "model/Real48.h"
#include "model/VarList.h"
#include "platform/Beep.h"
#include "platform/Cp1252.h"
#include "platform/HelpService.h"
#include "platform/MessageService.h"
#include "platform/NumberFormat.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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

// Returns true in every case, so that OkButtonClick can chain it after a failed check.
bool fails(QWidget* focus)
{
    beep();
    focus->setFocus();
    return true;
}

// The text read as a real that a 6-byte real can hold.
std::optional<double> readableReal(const QString& text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value || !tryEncodeReal48(*value))
        return std::nullopt;
    return value;
}

} // namespace

TConstDialog::TConstDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConstDialog"));
    setTag(this, 109);
    setWindowTitle(QStringLiteral("Constantes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setFixedSize(289, 155);

    NamePanel = panel(this, "NamePanel", QStringLiteral("Nom :"), 96, {8, 8, 89, 21});
    NameEdit = control<QLineEdit>(this, "NameEdit", 0, {104, 8, 177, 21});
    NameEdit->setMaxLength(255);
    SizePanel = panel(this, "SizePanel", QStringLiteral("Type :"), 110, {8, 38, 89, 21});
    SizeComboBox = control<QComboBox>(this, "SizeComboBox", 152, {104, 38, 177, 21});
    // The order is fixed: the index is compared with VarBit, VarByte and the others and is stored
    // as the constant's Size, so a moved entry would change what stored types mean.
    SizeComboBox->addItems({QStringLiteral("Bit(s)"), QStringLiteral("Octet(s)"), QStringLiteral("Entier(s)"),
                            QStringLiteral("Entier(s) long"), QStringLiteral("Réel(s)"),
                            QStringLiteral("Chaine(s) de caractères")});
    SizeComboBox->setMaxVisibleItems(9);
    // Filling an empty combo box selects its first entry; -1 undoes that, so SizeValid refuses
    // until a type is picked.
    SizeComboBox->setCurrentIndex(-1);
    OkButton = button(this, "OkButton", QStringLiteral("OK"), 122, {8, 117, 85, 30});
    OkButton->setDefault(true);
    CancelButton = button(this, "CancelButton", QStringLiteral("Annuler"), 78, {102, 117, 85, 30});
    HelpButton = button(this, "HelpButton", QStringLiteral("Aide"), 79, {196, 117, 85, 30});
    Image = control<QLabel>(this, "Image", 0, {248, 76, 33, 33});
    ValuePanel = panel(this, "ValuePanel", QStringLiteral("Valeur :"), 394, {8, 68, 89, 21});
    ValueEdit = control<QLineEdit>(this, "ValueEdit", 0, {104, 68, 137, 21});
    ValueEdit->setMaxLength(255);

    connect(OkButton, &QPushButton::clicked, this, &TConstDialog::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, &TConstDialog::HelpButtonClick);
}

void TConstDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TConstDialog::FormShow()
{
    for (QObject* c : std::initializer_list<QObject*>{this, CancelButton, HelpButton, NamePanel, SizePanel, ValuePanel,
                                                      SizeComboBox})
        SetLanguage(c);
    // Edit fills NameEdit before the dialog runs, so this is the constant's present name, which
    // NameValid lets stand although the list already holds it. For Add it is empty, and an empty
    // name is refused before the comparison.
    OldName = NameEdit->text();
    NameEdit->setFocus();
}

// Constants and variables share one set of names; a list that was not given is skipped.
bool TConstDialog::NameExist(const QString& name)
{
    return (PConstList && PConstList->Find(name)) || (PVarList && PVarList->Find(name));
}

bool TConstDialog::NameValid(const QString& name)
{
    // A name the constant file could not hold, or no name at all, is refused.
    if (name.isEmpty() || !fitsIn1252(name))
        return false;
    return name == OldName || !NameExist(name);
}

bool TConstDialog::SizeValid() const { return SizeComboBox->currentIndex() >= 0; }

// Any text but a string must first read as a real; the integer types then need ParseWholeNumber to
// take it as well. With VarByte, 255 passes and 256 fails; with VarInteger, -1 fails. VarLong
// needs no range test, because ParseWholeNumber already keeps to signed 32 bits.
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
    // Each pair is true only when its check fails, and the first true one ends the chain, so there
    // is a single beep and ValueValid is reached only with a type chosen.
    const bool failed = (!NameValid(NameEdit->text()) && fails(NameEdit)) || (!SizeValid() && fails(SizeComboBox))
                        || (!ValueValid(ValueEdit->text()) && fails(ValueEdit));
    if (!failed)
        accept();
}

void TConstDialog::HelpButtonClick() { showHelp(ReadString(2000) + QStringLiteral(".hlp"), 1514); }

// Makes no checks of its own: a number that does not parse is encoded as 0, so the text has to
// pass ValueValid first. Bit and byte give 1 byte, integer 2, long 4, real 6, and a string one
// byte per character.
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
    // Fifteen digits are more than the 40 significant bits of a 6-byte real need to survive the
    // trip to text and back. Data shorter than 6 bytes is not read as a real.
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
    // The type must already be in c.Size: Add sets it just before the call, Edit keeps the one it
    // found.
    const QByteArray value = TConstDialog::ValueBytes(c.Size, dialog.ValueEdit->text());
    c.Number = 1;
    // The edit field stops at 255 characters, so a string's length fits this one byte. The closing
    // zero is not counted: the string "abc" gives Len 3 and 4 bytes of Data.
    c.Len = uint8_t(value.size());
    c.Data = value + QByteArray(1, '\0');
}

void finish(bool assistant)
{
    if (assistant)
        ShowAssistantBox();
    SetMustCompile();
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
        // The new row goes below the selected one, or at the end without a selection: with row 2
        // selected it becomes row 3.
        const int selected = box->currentRow();
        const int row = selected >= 0 ? selected + 1 : box->count();
        box->insertItem(row, RowText(*c));
        box->setCurrentRow(row);
        box->update();
    }
    finish(assistant);
}

void TConstList::Edit(const QString& projectFile, TVarList* varList, bool assistant, QListWidget* box)
{
    const int row = box ? box->currentRow() : -1;
    if (row < 0 || !Find(RowName(box, row)))
        return;
    const TConst& found = *GetConst();
    const QString oldName = found.Name;
    TConstDialog dialog;
    dialog.NameEdit->setText(found.Name);
    dialog.SizeComboBox->setCurrentIndex(found.Size);
    // The type cannot change in an edit, since takeFields encodes by the stored Size and not by
    // the combo box.
    dialog.SizeComboBox->setEnabled(false);
    dialog.ValueEdit->setText(TConstDialog::EditText(found));
    if (runConstDialog(dialog, this, varList, projectFile) != QDialog::Accepted)
        return;
    Modified = true;
    // The name check may have searched this list while the dialog was open and moved its current
    // item, so the constant is found again, by its old name, before GetConst is used.
    Find(oldName);
    takeFields(dialog, *GetConst());
    SetRowText(box, row, RowText(*GetConst()));
    box->setCurrentRow(row);
    box->update();
    finish(assistant);
}

void TConstList::Delete(QListWidget* box, bool assistant)
{
    const int row = box ? box->currentRow() : -1;
    if (row < 0)
        return;
    const QString name = RowName(box, row);
    if (ShowMessageBox(ReadString(113) + name, ReadString(102), MessageStyle::OkCancel) != MessageResult::Ok)
        return;
    Modified = true;
    // The row is deleted below even when the list holds no constant of that name.
    if (Find(name))
        Remove();
    DeleteRowKeepSelection(box, row);
    finish(assistant);
}
