#include "model/services/RangeSpinBox.h"
#include "platform/MessageService.h"
#include <QLineEdit>
#include <QToolTip>

TRangeSpinBox::TRangeSpinBox(QWidget* parent, int low, int high, const QString& fieldName,
                             const QString& refusalFormat)
    : QSpinBox(parent), low_(low), high_(high), fieldName_(fieldName), refusalFormat_(refusalFormat)
{
    setRange(low, high);
    // A new edit is the user's answer: the refusal has been seen. (Not
    // valueChanged: Enter emits it even when the value was put back.)
    connect(lineEdit(), &QLineEdit::textEdited, this, &TRangeSpinBox::Edited);
}

// The spin box keeps a number below the range while it is typed (0 may still
// begin 05) and puts its value back only when the field is left: the number
// is named as soon as it stands in the field, as one above the range is.
void TRangeSpinBox::Edited(const QString& text)
{
    const bool wasRefused = !refusal_.isEmpty();
    ClearRefusal();
    bool number = false;
    const int value = locale().toInt(text.trimmed(), &number);
    if (number && (value < low_ || value > high_))
        Refuse(text);
    else if (wasRefused)
        QToolTip::hideText();
}

void TRangeSpinBox::stepBy(int steps)
{
    ClearRefusal();
    QSpinBox::stepBy(steps);
}

// The spin box asks validate about every edit before it is made; the only
// text it calls Invalid is one an edit would make, which is then dropped.
QValidator::State TRangeSpinBox::validate(QString& input, int& pos) const
{
    QValidator::State state = Judge(input, pos);
    if (state == QValidator::Invalid) {
        Refuse(input);
        // A whole number past the range stays in the field as typed, named,
        // rather than losing its last digit: the field shows what the user
        // typed, never a number cut to fit.
        bool number = false;
        locale().toInt(input.trimmed(), &number);
        if (number)
            state = QValidator::Intermediate;
    }
    return state;
}

// Leaving the field or Enter puts the spin box's last value back in its text;
// a refused number is put back as typed, so that the field and the refusal
// agree until the user edits it.
void TRangeSpinBox::focusOutEvent(QFocusEvent* event)
{
    QSpinBox::focusOutEvent(event);
    KeepRefused();
}

void TRangeSpinBox::keyPressEvent(QKeyEvent* event)
{
    QSpinBox::keyPressEvent(event);
    KeepRefused();
}

void TRangeSpinBox::KeepRefused()
{
    if (!refusal_.isEmpty() && lineEdit()->text() != refused_)
        lineEdit()->setText(refused_);
}

// The spin box's verdict, but for a number typed below the field's own
// range where the spin box's minimum stands one lower for an argument shown
// as written: typed, that number is no value either (it may still begin
// one, as 0 begins 05).
QValidator::State TRangeSpinBox::Judge(QString& input, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Acceptable || input == specialValueText())
        return state;
    return valueFromText(input) < low_ ? QValidator::Intermediate : state;
}

// Asked to mend a text it cannot take as it stands, the spin box puts its
// last value back when fixup leaves the text still not a value.
void TRangeSpinBox::fixup(QString& input) const
{
    QSpinBox::fixup(input);
    int pos = 0;
    if (Judge(input, pos) != QValidator::Acceptable)
        Refuse(input);
}

void TRangeSpinBox::Refuse(const QString& text) const
{
    refused_ = text;
    // A refusal is never silent: without its text it is still said.
    const QString format = refusalFormat_.isEmpty()
                               ? QStringLiteral("\"%1\" is not taken: the field \"%2\" takes a whole number from %3 to %4.")
                               : refusalFormat_;
    refusal_ = format.arg(text, fieldName_).arg(low_).arg(high_);
    QToolTip::showText(mapToGlobal(QPoint(0, height())), refusal_, const_cast<TRangeSpinBox*>(this));
}

TRangeSpinBox* FirstRefusedField(const QWidget* scope)
{
    if (!scope)
        return nullptr;
    for (TRangeSpinBox* field : scope->findChildren<TRangeSpinBox*>())
        if (!field->Refusal().isEmpty())
            return field;
    return nullptr;
}

bool RefuseHeldNumber(QWidget* scope, const QString& title)
{
    TRangeSpinBox* field = FirstRefusedField(scope);
    if (!field)
        return false;
    // The box is said before the focus moves: leaving a field shows its
    // refusal again, so both stay as the user left them.
    const QString refusal = field->Refusal();
    showMessage(refusal, title, MessageStyle::Ok | MessageStyle::IconWarning);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return true;
}

QString FieldNameOf(const QString& caption)
{
    QString name = caption.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}
