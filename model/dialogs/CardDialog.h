#pragma once
// The card dialog: asks for the name and the information text of a card when
// one is added to a slot or edited. The name must be a valid name and must not
// be used by another slot of the rack (A to J), nor by a variable, a constant
// or a task, as the compiler reads names (the case of a to z not counting); a
// refused name is said on a status line, refused information in a box. The model selector is part of
// the dialog but hidden: it keeps the entry the caller sets.
#include "model/project/Card.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TCardDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kModelEntryCount = 16;

    explicit TCardDialog(QWidget* parent = nullptr);

    // The rack the name is checked against (only the names of slots 0 to 9).
    void setCardList(const TCardArray& list);

    QLineEdit* NameEdit() const { return nameEdit_; }
    QLineEdit* InfoEdit() const { return infoEdit_; }
    QComboBox* ModelComboBox() const { return modelComboBox_; }

    bool NameValid(const QString& name) const { return NameFault(name).isEmpty(); }
    // Why the name is refused, in one sentence for the status line; empty
    // when it is valid.
    QString NameFault(const QString& name) const;
    bool ModelValid() const;
    bool NameExist(const QString& name) const;
    QString OldName() const { return oldName_; }

    // Selector entries and models: entries 0 to 9 are models 0 to 9, entries 10
    // to 15 models 12 to 17; the serial ports have no entry (-1).
    static TModel ModelOfEntry(int entry);
    static int EntryOfModel(TModel model);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void OkButtonClick();
    void HelpButtonClick();
    void buildControls();
    void showStatus(const QString& text);

    QLabel* namePanel_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLabel* modelPanel_ = nullptr;
    QComboBox* modelComboBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* infoPanel_ = nullptr;
    QLineEdit* infoEdit_ = nullptr;
    QLabel* statusLine_ = nullptr;   // why OK was refused; hidden until then

    std::array<QString, kRackSlotCount> names_;
    QString oldName_;
};
