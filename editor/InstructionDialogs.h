#pragma once
// The EDIT and FORMAT$ dialogs: each takes one instruction line, shows its
// arguments in controls and, on OK, rebuilds the line from them. A line that
// is neither blank nor that instruction (as a whole word, after any
// assignment in front of it) is not shown and stays unchanged; so is a line
// with more parameters than the codec holds. The text in front of the
// instruction comes back upper-cased, except inside double quotes.
#include "editor/TaskCommand.h"
#include "platform/HelpContexts.h"
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// Both dialogs: the line's parts and the reading and writing of the line.
class TInstructionDialog : public QDialog {
    Q_OBJECT
public:
    // False when the line is not for this dialog (it is then not shown).
    bool ReadFromLine(const QString& line);
    // The line rebuilt from the controls (as they stood when last hidden).
    QString WriteToLine() const;
    const TCmdLine& Parts() const { return parts_; }

protected:
    TInstructionDialog(QWidget* parent, const char* name, int caption, const QStringList& words);
    // The controls from the parameters, and the parameters from the controls.
    virtual void ShowParameters() = 0;
    virtual void TakeParameters() = 0;
    QWidget* Group() const { return group_; }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    TCmdLine parts_;
    int CurrentIndex = 0;

private:
    QStringList words_;
    QWidget* group_ = nullptr;
};

class TTaskEditForm : public TInstructionDialog {
    Q_OBJECT
public:
    explicit TTaskEditForm(QWidget* parent = nullptr);

private:
    void ShowParameters() override;
    void TakeParameters() override;
    void KindChanged();

    QSpinBox* y_;
    QSpinBox* x_;
    QSpinBox* number_;
    QRadioButton* numeric_;
    QRadioButton* alpha_;
    QCheckBox* sign_;
    QCheckBox* point_;
    QCheckBox* code_;
};

class TFormatDialog : public TInstructionDialog {
    Q_OBJECT
public:
    explicit TFormatDialog(QWidget* parent = nullptr);
    QString Sample() const;

private:
    void ShowParameters() override;
    void TakeParameters() override;
    void RefreshSample();

    QLineEdit* variable_;
    QSpinBox* number_;
    QSpinBox* prec_;
    QLineEdit* char_;
    QCheckBox* sign_;
    QCheckBox* left_;
    QLineEdit* sample_;
};

// The sample of a FORMAT$ layout: N characters, P decimals, the fill
// character, sign and left alignment.
QString FormatSample(int number, int prec, QChar fill, bool sign, bool left);

// Runs the dialog modally on line, placed at the top right of form; line
// changes only on OK. True when it changed.
bool OpenEdit(QWidget* form, QString& line);
bool OpenFormat(QWidget* form, QString& line);

// Refuses, in an edit whose text is written between double quotes (the
// FORMAT$ fill character, the designers' texts), a double quote and any
// character Windows-1252 has no code for: typed or pasted, they are not
// taken.
void RefuseOutsideLiteral(QLineEdit* edit);

// The help page of the dialogs and of the text screen designer.
void ShowInstructionHelp();
inline constexpr int kInstructionHelpContext = helpctx::Instructions;
