#pragma once
// The task dialog: name, comment, activation, priority and kind of one task.
// OK checks the name, the activation, the two choices and the comment in that
// order (see TListDialog).
#include "model/dialogs/ListDialog.h"
#include <QString>

class TTaskList;

class TTaskDialog : public TListDialog {
    Q_OBJECT
public:
    explicit TTaskDialog(QWidget* parent = nullptr);

    QLineEdit* InfoEdit;
    QLabel* InfoPanel;
    QLabel* ActivationPanel;
    QComboBox* ActivationComboBox;
    QLabel* PriorityPanel;
    QLabel* KindPanel;
    QComboBox* KindComboBox;
    QComboBox* PriorityComboBox;

    TTaskList* List = nullptr;

    // Name rules: the one rule of names typed (a word the tasks can read as
    // one name, that no other item of the project, another task included,
    // has as the compiler reads it: NameFault); when the task file of a new
    // name already exists, the user must agree to take that file over.
    bool NameValid(const QString& name);
    // Why the name breaks the one rule, in one sentence for the status line
    // (TypedNameFault, as the variable and constant dialogs say it); empty
    // when it keeps it.
    QString NameFault(const QString& name) const;
    // Why no task may have this name, named like the project (empty when it
    // may), checked before the name rules.
    QString ProjectNameClash(const QString& name) const;
    bool NameUsedElsewhere(const QString& name) const;
    bool LadderRenamed() const;
    // At most one task of the project has Event activation.
    bool ActivationValid(const QString& name, int index);
    bool NameExist(const QString& name) override;
    // A comment the project file gives back as typed, blanks at its ends
    // apart (at most 255 characters, each with a Windows-1252 code, one line);
    // otherwise a box names the reason.
    bool InfoValid();
    // The user agreed to take the existing task file of the new name over.
    bool TakesFileOver() const { return takesOver_; }
    // A ladder task is renamed onto a name whose files a former task left:
    // the user agreed that its own diagram and text replace them.
    bool ReplacesLeftovers() const { return replaces_; }

    void OkButtonClick() override;
    void ActivationComboBoxChange();

private:
    bool TaskWasLadder() const;

    bool takesOver_ = false;
    bool replaces_ = false;
};
