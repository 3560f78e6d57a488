#pragma once
// The task dialog: name, comment, activation, priority and kind of one task.
// OK checks the name, the activation and the two choices in that order; the
// first check that fails beeps and puts the focus on its control, and the
// dialog stays open.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TTaskList;

class TTaskDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTaskDialog(QWidget* parent = nullptr);

    QLabel* NamePanel;
    QLineEdit* NameEdit;
    QLineEdit* InfoEdit;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;
    QLabel* Image;
    QLabel* InfoPanel;
    QLabel* ActivationPanel;
    QComboBox* ActivationComboBox;
    QLabel* PriorityPanel;
    QLabel* KindPanel;
    QComboBox* KindComboBox;
    QComboBox* PriorityComboBox;

    QString ProjectFile;
    TTaskList* List = nullptr;
    QString OldName;

    // Name rules: the name character set; a new name must be unused and, when
    // its task file already exists, the user must agree to take that file over;
    // no task is named like the project.
    bool NameValid(const QString& name);
    // At most one task of the project has Event activation.
    bool ActivationValid(const QString& name, int index);
    bool NameExist(const QString& name);
    // The user agreed to take the existing task file of the new name over.
    bool TakesFileOver() const { return takesOver_; }

    void OkButtonClick();
    void ActivationComboBoxChange();
    void HelpButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    bool takesOver_ = false;
};
