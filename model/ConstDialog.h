#pragma once
// The constant dialog: name, type and value of one constant. OK checks them in
// that order; the first check that fails beeps and puts the focus on its
// control, and the dialog stays open. The value text becomes the constant's
// value bytes by its type.
#include <QByteArray>
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TConstList;
struct TConst;
class TVarList;

class TConstDialog : public QDialog {
    Q_OBJECT
public:
    explicit TConstDialog(QWidget* parent = nullptr);

    QLabel* NamePanel;
    QLineEdit* NameEdit;
    QLabel* SizePanel;
    QComboBox* SizeComboBox;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;
    QLabel* Image;
    QLabel* ValuePanel;
    QLineEdit* ValueEdit;

    QString ProjectFile;
    TVarList* PVarList = nullptr;
    TConstList* PConstList = nullptr;
    QString OldName;

    bool NameValid(const QString& name);
    bool NameExist(const QString& name);
    bool SizeValid() const;
    // The value text for the chosen type: integers must be whole numbers in
    // the type's range, reals must fit a 6-byte real, strings the files' code
    // page.
    bool ValueValid(const QString& text) const;
    void OkButtonClick();
    void HelpButtonClick();

    // The value bytes of a valid text for a type (Len is their count).
    static QByteArray ValueBytes(int type, const QString& text);
    // The value as the dialog shows it for editing: exact enough that an
    // unchanged text gives back the same bytes.
    static QString EditText(const TConst& c);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};
