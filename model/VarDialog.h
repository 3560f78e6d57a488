#pragma once
// The variable dialog: name, type, element count, string length and, for a
// saved variable, its address in the controller's saved memory. OK checks
// them in that order; the first check that fails beeps and puts the focus on
// its control, and the dialog stays open.
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TConstList;
class TVarList;

class TVarDialog : public QDialog {
    Q_OBJECT
public:
    explicit TVarDialog(QWidget* parent = nullptr);

    QLabel* NamePanel;
    QLineEdit* NameEdit;
    QLabel* SizePanel;
    QComboBox* SizeComboBox;
    QLabel* NumberPanel;
    QLineEdit* NumberEdit;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;
    QLabel* Image;
    QLineEdit* LenEdit;
    QLabel* Label1;
    QLabel* AdressPanel;
    QLineEdit* AdressEdit;
    QCheckBox* SaveCheckBox;

    QString ProjectFile;
    TVarList* PVarList = nullptr;
    TConstList* PConstList = nullptr;
    QString OldName;

    static constexpr int kMaxCount = 19999;

    void SizeComboBoxChange();
    bool NameValid(const QString& name);
    bool NameExist(const QString& name);
    bool SizeValid() const;
    bool NumberValid(const QString& text) const;
    bool LenValid(const QString& text) const;
    bool AdressValid(const QString& text) const;
    // The address counts for a saved variable of a type that shows the box.
    bool AddressCounts() const;
    void OkButtonClick();
    void HelpButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};
