#pragma once
// A number field that names what it refuses, for the dialogs of every
// library (the EDIT and FORMAT$ dialogs, the multitasking times). A spin box drops a
// keystroke that would make a number past its range (41 in a field of 1 to
// 40) and puts its value back when it is left holding one it cannot take (0
// there, or nothing): both without a word, so that the user would take the
// value shown for the one typed. This field keeps a whole number past its
// range as typed, shows a refused number again where the spin box would put
// its value back, and names each refusal at once in a tool tip at the field:
// the text not taken, the field's name and the range it takes. The refusal
// is kept until the field is edited again, so that OK, which would write a
// value the field does not show, says it once more (Refusal) and writes
// nothing until the field holds a number it takes.
//
// The range named is the one the field is made with, the controller's
// screen limits, whatever the dialog does with the spin box's own minimum
// (one below it stands for an argument shown as written).
#include <QSpinBox>
#include <QString>

class TRangeSpinBox : public QSpinBox {
    Q_OBJECT
public:
    // A field from low to high called `fieldName`; a refusal is said by
    // `refusalFormat` (%1: the text, %2: the field's name, %3 and %4: its
    // range). Both are read by the library that makes the field, from its own
    // language file: this library reads only the program's.
    TRangeSpinBox(QWidget* parent, int low, int high, const QString& fieldName, const QString& refusalFormat);

    // Why the last text typed into the field was not taken; empty when the
    // field has been edited since, or nothing was refused.
    const QString& Refusal() const { return refusal_; }
    void ClearRefusal() { refusal_.clear(); }

    // A step is an edit of the field: it clears the refusal, unless the
    // text it starts from is itself refused.
    void stepBy(int steps) override;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // An edit of the field's text: clears the refusal, or names a number
    // typed below the range.
    void Edited(const QString& text);
    QValidator::State Judge(QString& input, int& pos) const;
    // Keeps and shows the refusal of `text`.
    void Refuse(const QString& text) const;
    // Shows the refused text again where the spin box put its value back.
    void KeepRefused();

    int low_;
    int high_;
    QString fieldName_;
    QString refusalFormat_;
    // Set from validate and fixup, which the spin box calls as const.
    mutable QString refusal_;
    mutable QString refused_;
};

// A label's caption as the name of the field it stands before: without the
// colon and the blanks that end it ("Timeout  :" names "Timeout").
QString FieldNameOf(const QString& caption);

// The first field under `scope` (in the order they were made) that holds a
// refusal; null when every field there holds a number it takes.
TRangeSpinBox* FirstRefusedField(const QWidget* scope);

// An action that takes the numbers under `scope` (OK, Apply, a command sent)
// asks this first: while a field there holds a refusal, a box titled `title`
// says it (the refusal names the field), the field takes the focus with its
// text selected, and the answer is true: the action stores and sends nothing.
bool RefuseHeldNumber(QWidget* scope, const QString& title);
