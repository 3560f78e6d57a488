#include "model/dialogs/ConstDialog.h"
#include "model/dialogs/TypedNumber.h"
#include "platform/HelpContexts.h"
#include "model/codec/ByteIO.h"
#include "model/project/ConstList.h"
#include "model/project/ListSupport.h"
#include "model/services/ModalDialog.h"
#include "model/services/SystemReason.h"
#include "model/codec/Real48.h"
#include "model/project/VarList.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"
#include <QComboBox>
#include <QLocale>
#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr uint16_t kTextBitFault = 4226;      // %1 the text typed
constexpr uint16_t kTextByteFault = 4227;
constexpr uint16_t kTextIntegerFault = 4228;
constexpr uint16_t kTextLongFault = 4229;
constexpr uint16_t kTextRealFault = 4230;      // %1 the text typed, %2 and %3 the smallest and largest size
constexpr uint16_t kTextStringFault = 4231;   // %1 the character
constexpr uint16_t kTextStringTooLong = 4314;  // %1 the string's length, %2 the most a constant holds

// A string constant's length is the record's length byte.
constexpr int kMaxStringLength = 255;

// The text read as a real that a 6-byte real can hold, by the one rule of
// every typed real (parseReal): a value it would hold as another number (0
// for 1e-45) is refused, not stored changed. Blanks around it are allowed.
// A value typed below the smallest size, even by less than the format's
// step, is below the limit the dialog states and is refused, though it would
// round to the smallest real; the typed double is compared before rounding.
std::optional<double> readableReal(const QString& text)
{
    const std::optional<double> value = parseReal(TypedNumberText(text));
    if (!value || *value == 0)
        return value;
    const double typed = QLocale::c().toDouble(TypedNumberText(text));
    if (std::fabs(typed) < real48MinNormal())
        return std::nullopt;
    return value;
}

// The shortest text that reads back as the very value a 6-byte real holds.
QString shortestRealText(double value)
{
    for (int digits = 1; digits < 17; ++digits) {
        const QString text = formatGeneral(value, digits);
        if (readableReal(text) == value)
            return text;
    }
    return formatGeneral(value, 17);
}

// The smallest size stated as a text that reads back as exactly 2^-128, so
// that the stated text is itself taken and nothing below it is.
QString smallestRealText()
{
    const double smallest = real48MinNormal();
    for (int digits = 1; digits < 17; ++digits) {
        const QString text = formatGeneral(smallest, digits);
        if (QLocale::c().toDouble(text) == smallest)
            return text;
    }
    return formatGeneral(smallest, 17);
}

} // namespace

TConstDialog::TConstDialog(QWidget* parent)
    : TValueDialog(parent, "ConstDialog", 109, QStringLiteral("Constantes"), {289, 155}, helpctx::ConstDialog)
{
    // A name longer than the 255 characters a name holds is refused with
    // the limit (NameFault), never cut to one the user did not type.
    addName(177, kNoCut);
    addType(kConstTypeCount, 177);
    addButtons({8, 117, 85, 30}, 94);
    Image = control<QLabel>("Image", 0, {248, 76, 33, 33});
    ValuePanel = panel("ValuePanel", QStringLiteral("Valeur :"), 394, {8, 68, 89, 21});
    // The field takes any length: a string longer than a constant holds is
    // refused at OK with its length, never cut as it is typed or pasted.
    ValueEdit = control<QLineEdit>("ValueEdit", 0, {104, 68, 137, 21});
    translateOnShow({CancelButton, HelpButton, NamePanel, SizePanel, ValuePanel, SizeComboBox});
}

bool TConstDialog::NameExist(const QString& name)
{
    return (PConstList && PConstList->Find(name)) || (PVarList && PVarList->Find(name));
}

QString TConstDialog::ValueFault(const QString& text) const
{
    const int type = SizeComboBox->currentIndex();
    if (type == VarString) {
        const QString character = characterOutside1252(text);
        if (!character.isEmpty())
            return ProgramText(kTextStringFault, "This string cannot hold %1: type only characters of Windows-1252.")
                .arg(character);
        if (text.size() > kMaxStringLength)
            return ProgramText(kTextStringTooLong,
                               "This string has %1 characters, more than the %2 a string constant holds: shorten it.")
                .arg(text.size())
                .arg(kMaxStringLength);
        return QString();
    }
    const QString typed = TypedNumberText(text);
    const std::optional<int32_t> whole = readableReal(typed) ? WholeNumber(typed) : std::nullopt;
    bool ok = false;
    uint16_t fault = 0;
    const char* defaultText = "";
    switch (type) {
    case VarBit:
        ok = whole && (*whole == 0 || *whole == 1);
        fault = kTextBitFault;
        defaultText = "\"%1\" is no value for a bit: type 0 or 1.";
        break;
    case VarByte:
        ok = whole && *whole >= 0 && *whole <= 255;
        fault = kTextByteFault;
        defaultText = "\"%1\" is no value for a byte: type a whole number from 0 to 255.";
        break;
    case VarInteger:
        ok = whole && *whole >= 0 && *whole <= 65535;
        fault = kTextIntegerFault;
        defaultText = "\"%1\" is no value for an integer: type a whole number from 0 to 65535.";
        break;
    case VarLong:
        ok = whole.has_value();
        fault = kTextLongFault;
        defaultText = "\"%1\" is no value for a long integer: type a whole number from -2147483648 to 2147483647.";
        break;
    case VarReal:
        ok = readableReal(typed).has_value();
        fault = kTextRealFault;
        defaultText = "\"%1\" is no value for a real: type a number such as 1.5 or 2E-3, 0 or from %2 to %3 in size.";
        break;
    default: return QString();
    }
    if (ok)
        return QString();
    // The limits stated are the smallest and largest sizes a 6-byte real
    // holds, as the dialog reads them back: each is taken, and what lies
    // beyond them is refused.
    const QString format = ProgramText(fault, defaultText);
    return type == VarReal ? format.arg(text, smallestRealText(), shortestRealText(real48Max()))
                           : format.arg(text);
}

void TConstDialog::OkButtonClick()
{
    // Each field is refused with a beep and its reason on the status line,
    // as in the Variables dialog.
    ShowStatus(QString());
    const QString nameFault = NameFault(NameEdit->text());
    const QString valueFault = ValueFault(ValueEdit->text());
    const bool failed = (!nameFault.isEmpty() && Refuse(NameEdit, nameFault)) || (!SizeValid() && Refuse(SizeComboBox, SizeFault()))
                        || (!valueFault.isEmpty() && Refuse(ValueEdit, valueFault));
    if (!failed)
        accept();
}

QByteArray TConstDialog::ValueBytes(int type, const QString& text)
{
    QByteArray bytes;
    ByteWriter out(bytes);
    const int32_t whole = WholeNumber(text).value_or(0);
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
    if (c.Size == VarReal && c.Data.size() >= 6) {
        return shortestRealText(ByteReader(c.Data).real48());
    }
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
