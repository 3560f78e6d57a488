#pragma once
// The variable dialog: name, type, element count, string length and, for a
// saved variable, its address in the controller's saved memory, checked by OK
// in that order (see TListDialog).
#include "model/dialogs/ListDialog.h"
#include <QString>

class QCheckBox;

class TVarDialog : public TValueDialog {
    Q_OBJECT
public:
    explicit TVarDialog(QWidget* parent = nullptr);

    QLabel* NumberPanel;
    QLineEdit* NumberEdit;
    QLineEdit* LenEdit;
    QLabel* Label1;
    QLabel* AdressPanel;
    QLineEdit* AdressEdit;
    QCheckBox* SaveCheckBox;

    static constexpr int kMaxCount = 19999;

    void SizeComboBoxChange();
    bool NameExist(const QString& name) override;
    bool NumberValid(const QString& text) const { return NumberFault(text).isEmpty(); }
    bool LenValid(const QString& text) const { return LenFault(text).isEmpty(); }
    bool AdressValid(const QString& text) const { return AdressFault(text).isEmpty(); }
    // Why the count, the string length or the address is refused (the text
    // typed, the field, the whole numbers it takes); empty when it is valid.
    // Blanks around a number are no part of it (WholeNumber).
    QString NumberFault(const QString& text) const;
    QString LenFault(const QString& text) const;
    QString AdressFault(const QString& text) const;
    // Why a saved variable of the count and address typed (both valid) would
    // run past the end of the saved memory (LastSavedAddress): the address,
    // its size in saved values and the last address it may take; empty when
    // it ends inside.
    QString SavedRoomFault() const;
    // The address counts for a saved variable of a type that shows the box.
    bool AddressCounts() const;
    void OkButtonClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};
