#pragma once
// The constant dialog: name, type and value of one constant, checked by OK in
// that order (see TListDialog). The value text becomes the constant's value
// bytes by its type.
#include "model/dialogs/ListDialog.h"
#include <QByteArray>
#include <QString>

struct TConst;

class TConstDialog : public TValueDialog {
    Q_OBJECT
public:
    explicit TConstDialog(QWidget* parent = nullptr);

    QLabel* ValuePanel;
    QLineEdit* ValueEdit;

    bool NameExist(const QString& name) override;
    // The value text for the chosen type: integers must be whole numbers in
    // the type's range, reals must fit a 6-byte real, strings the files' code
    // page and at most 255 characters. Blanks around a number are no part of
    // it.
    bool ValueValid(const QString& text) const { return ValueFault(text).isEmpty(); }
    // Why the text is no value of the chosen type, and what to type; empty
    // when it is one.
    QString ValueFault(const QString& text) const;
    void OkButtonClick() override;

    // The value bytes of a valid text for a type (Len is their count).
    static QByteArray ValueBytes(int type, const QString& text);
    // The value as the dialog shows it for editing: the shortest text that
    // gives back the same bytes (a real typed as 0.1 shows as 0.1).
    static QString EditText(const TConst& c);
};
