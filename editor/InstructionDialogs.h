#pragma once
// The EDIT and FORMAT$ dialogs: each takes one instruction line, shows its
// arguments in controls and, on OK, rebuilds the line from them. A line that
// is neither blank nor that instruction (as a whole word, after any
// assignment in front of it) is not shown and stays unchanged; so is a line
// with more parameters than the codec holds.
//
// OK with no control changed gives the line back byte for byte: the text in
// front of the instruction and its keyword stand as typed, and an argument
// whose control the user left as it showed it is written back as it stood,
// with its blanks (an expression such as 2*3 or 1=1, a fill given by a
// string variable, a value out of the control's range). Only the arguments
// of the controls the user changed are rewritten, each between the blanks
// that stood around it; choosing the other kind of EDIT adds or drops the
// keyword's "$". A control reads its parameter without the blanks around
// it. OK in the FORMAT$ dialog is taken
// only when its variable field reads, to the compiler's lexer, as one
// argument: no comment, no "," or ")" outside its own parentheses, its double
// quotes in pairs; otherwise a box says so and the field's fault is selected.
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
    // OK: taken when the controls make a line (CheckParameters).
    void accept() override;

protected:
    TInstructionDialog(QWidget* parent, const char* name, int caption, const QStringList& words);
    // The controls from the parameters, and the parameters from the controls.
    virtual void ShowParameters() = 0;
    virtual void TakeParameters() = 0;
    // False (the dialog stays open) when the controls cannot make a line.
    virtual bool CheckParameters() { return true; }
    QWidget* Group() const { return group_; }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // The text parameter `index` shows as in its control, noted when shown.
    void Showing(int index, const QString& text);
    // Whether the control of parameter `index` still shows what it showed.
    bool Unchanged(int index, const QString& now) const;
    // The parameter to write for the control's text `now`: the line's own
    // parameter as it stood when the control is unchanged, else `now`
    // between the blanks that stood around the line's parameter.
    QString Argument(int index, const QString& now) const;
    // The instruction's keyword as the line wrote it (word, "Edit" or
    // "Format", then "$" when dollar), its letters kept; `word` itself when
    // the line was blank.
    QString Keyword(const QString& word, bool dollar) const;

    TCmdLine parts_;
    int CurrentIndex = 0;

private:
    QStringList words_;
    QString keyword_;       // the instruction's word as the line wrote it
    QWidget* group_ = nullptr;
    TParamTab read_;        // the parameters as the line held them
    QStringList shown_;     // what each parameter's control showed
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
    bool CheckParameters() override;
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

// Where the text, written as one argument of a call, would not stay that
// argument, read with the compiler's lexer as a task line reads it: the
// offset of the first character at fault (a comment's "'" or "{", a "," or
// ")" outside the text's own parentheses, a double quote without its pair,
// an unclosed "(", a character the lexer refuses), or -1 when it is one
// argument. An empty or blank text is not one (-1 is never given for it:
// its offset is 0).
int ArgumentFault(const QString& text);

// Refuses, in an edit whose text is written between double quotes (the
// FORMAT$ fill character, the designers' texts), a double quote and any
// character Windows-1252 has no code for: typed or pasted, they are not
// taken.
void RefuseOutsideLiteral(QLineEdit* edit);

// The help page of the dialogs and of the text screen designer.
void ShowInstructionHelp();
inline constexpr int kInstructionHelpContext = helpctx::Instructions;
