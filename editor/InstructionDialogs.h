#pragma once
// The EDIT and FORMAT$ dialogs: each takes one instruction line, shows its
// arguments in controls and, on OK, rebuilds the line from them. A line that
// is neither blank nor that instruction (as a whole word, after any
// assignment in front of it) is not shown and stays unchanged; so is a line
// with more parameters than the codec holds.
//
// OK with no control touched gives the line back byte for byte: the text in
// front of the instruction and its keyword stand as typed, and an argument
// whose control the user left alone is written back as it stood, with its
// blanks. A control reads its parameter without the blanks around it; an
// argument it cannot show as a value (an expression such as 2*3 or 1=1, a
// fill given by a string variable) it shows as written: a number field
// shows the text in place of a value, a check box is off and names the
// text beside its caption, the fill field is empty with the text greyed in
// it.
// Whatever value the user sets in a control is written, even the one it
// showed, each between the blanks that stood around its argument; choosing
// the other kind of EDIT adds or drops the keyword's "$".
//
// OK in the FORMAT$ dialog is taken only when its variable field reads, to
// the compiler's lexer, as one argument: no comment, no "," or ")" outside
// its own parentheses, its double quotes in pairs; otherwise a box says so
// and the field's fault is selected. Given the line's place in its task (a
// TLineContext), OK in either dialog is taken only when the compiler itself
// takes the rebuilt line there, with the project's rack, constants and
// variables: otherwise a box gives the compiler's reason (there, two
// operands side by side in the variable field are the compiler's to say),
// or, for a call with nothing in front of it, what the line lacks.
#include "compiler/driver/TaskTextCheck.h"
#include "editor/TaskCommand.h"
#include "model/host/HostContext.h"
#include "platform/HelpContexts.h"
#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QSet>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// Where the line a dialog rebuilds stands: its task's whole text and the
// line's bytes in it, and the project the task is compiled with.
struct TLineContext {
    QByteArray Text;       // the task's text, Windows-1252, lines ended by CR LF
    int LineStart = 0;     // the line's first byte in Text
    int LineLength = 0;    // its bytes, without its line end
    QString TaskName;
    TCardList* Cards = nullptr;
    TConstList* Consts = nullptr;
    TVarList* Vars = nullptr;
    TCompilerOptions Options{};
};

// The compiler's reason for refusing line in place of the context's line,
// or an empty text when it takes it. The task is compiled with the line in
// place; a compile that stops before the line (the task holds another
// fault there) is followed by one of the line alone in a task of its own,
// in the place the line has among its task's blocks (inside PROG, inside a
// SUB, or outside every block, read from the block words before it), so
// that the line is judged either way. A stop after the line is not the
// line's fault. A text longer than a task holds is compiled up to the last
// line end within the limit (a stop at that cut is the cut's, and the line
// is then judged alone), or, when the line ends beyond it, the line alone.
// When the blocks before the line leave its place unknown, the reason says
// that the line cannot be checked until the fault before it is mended.
QString LineCompileError(const TLineContext& context, const QString& line);
// The same, with where the compiler stopped as an offset in line (a
// character no task text holds: its index); -1 when the line's place is
// unknown.
TTextCompile LineCompileFault(const TLineContext& context, const QString& line);

// Both dialogs: the line's parts and the reading and writing of the line.
class TInstructionDialog : public QDialog {
    Q_OBJECT
public:
    // False when the line is not for this dialog (it is then not shown).
    bool ReadFromLine(const QString& line);
    // The line rebuilt from the controls (as they stood when last hidden).
    QString WriteToLine() const;
    const TCmdLine& Parts() const { return parts_; }
    // The line's place in its task: OK then asks the compiler.
    void SetContext(const TLineContext& context) { context_ = context; }
    bool InTask() const { return context_.has_value(); }
    // After an OK refused for the text in front of the call or after it,
    // which only the editor changes: where the fault stands in the line the
    // dialog was opened on; -1 otherwise.
    int EditorFault() const { return editorFault_; }
    // OK: taken when the controls make a line (CheckParameters) that the
    // compiler takes in its place.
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

    // Where the compiler refuses the line: the control to give the focus.
    virtual QWidget* FaultControl() const { return nullptr; }
    // The text number of the label of parameter `index`'s field.
    virtual int FieldText(int index) const = 0;
    // Shows parameter `index` in a number field: its value when the
    // argument is a plain number (modulo 256, held in the field's range),
    // else the argument as written in place of a value.
    void ShowNumber(int index, QSpinBox* spin);
    // Shows parameter `index` in a check box: on for "1", off otherwise;
    // any argument but "1" or "0" is named beside the box's caption.
    void ShowFlag(int index, QCheckBox* box);
    // The parameter to write for a number field or a check box.
    QString NumberArgument(int index, const QSpinBox* spin) const;
    QString FlagArgument(int index, const QCheckBox* box) const;
    // From now on, the user's changes of the control mark parameter
    // `index` as set: it is then written from the control.
    void Watch(int index, QWidget* control);
    // Whether the user set the control of parameter `index`.
    bool Touched(int index) const { return touched_.contains(index); }
    // Whether parameter `index` is written as the line held it: the line
    // has it and the user left its control alone.
    bool Kept(int index) const { return !Touched(index) && index < read_.Number(); }
    // The parameter to write for the control's text `now`: the line's own
    // parameter as it stood when the user left the control alone, else
    // `now` between the blanks that stood around the line's parameter.
    QString Argument(int index, const QString& now) const;
    // The line's parameter `index` without the blanks around it (empty
    // when there is none).
    QString ReadParameter(int index) const;
    // The instruction's keyword as the line wrote it (word, "Edit" or
    // "Format", then "$" when dollar), its letters kept; `word` itself when
    // the line was blank.
    QString Keyword(const QString& word, bool dollar) const;

    TCmdLine parts_;
    int CurrentIndex = 0;

private:
    // parts_ rebuilt from the controls.
    void RebuildParts();
    bool NumbersTaken();
    bool CompilesInPlace();
    // Why a task text cannot hold the rebuilt line (the character and its
    // field, or the text before or after the call); empty when it can.
    QString CharacterFault(const TCmdLine& line) const;
    // The box's text for the rebuilt line the compiler refuses with fault.
    QString CompileFaultText(const TCmdLine& line, const TTextCompile& fault) const;
    // The argument of line that holds offset `at`, or where else it stands.
    static constexpr int kBeforeArguments = -2, kAfterCall = -1;
    static int FaultField(const TCmdLine& line, int at);
    // Keeps where a fault at offset `at` of the rebuilt line stands in the
    // line as opened, when it lies outside the fields (EditorFault).
    void NoteEditorFault(const TCmdLine& line, int at);

    QStringList words_;
    QString keyword_;       // the instruction's word as the line wrote it
    bool blankLine_ = false;  // the dialog was opened on a blank line
    int openedLength_ = 0;    // the characters of the line as opened
    int editorFault_ = -1;
    QWidget* group_ = nullptr;
    TParamTab read_;        // the parameters as the line held them
    QSet<int> touched_;     // the parameters whose control the user set
    QHash<int, QWidget*> controls_;   // each parameter's control (Watch)
    bool loading_ = false;  // the controls are being set from the line
    std::optional<TLineContext> context_;
};

class TTaskEditForm : public TInstructionDialog {
    Q_OBJECT
public:
    explicit TTaskEditForm(QWidget* parent = nullptr);

private:
    void ShowParameters() override;
    void TakeParameters() override;
    int FieldText(int index) const override;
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
    QWidget* FaultControl() const override;
    int FieldText(int index) const override;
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
// changes only on OK. True when it changed. With a context, OK asks the
// compiler (TLineContext). faultAt, when given, receives the dialog's
// EditorFault as it was closed (-1 when it was not shown or took the line).
bool OpenEdit(QWidget* form, QString& line, const TLineContext* context = nullptr, int* faultAt = nullptr);
bool OpenFormat(QWidget* form, QString& line, const TLineContext* context = nullptr, int* faultAt = nullptr);

// Where the text, written as one argument of a call, would not stay that
// argument, read with the compiler's lexer as a task line reads it: the
// offset of the first character at fault (a comment's "'" or "{", a "," or
// ")" outside the text's own parentheses, a double quote without its pair,
// an unclosed "(", a character the lexer refuses), or -1 when it is one
// argument. An empty or blank text is not one (-1 is never given for it:
// its offset is 0). sideBySide tells a fault that is two operands side by
// side (V! W%), which leaves the line's arguments as they stand.
int ArgumentFault(const QString& text, QString* reason = nullptr, bool* sideBySide = nullptr);

// Refuses, in an edit whose text is written between double quotes (the
// FORMAT$ fill character, the designers' texts), a double quote and any
// character Windows-1252 has no code for: typed or pasted, they are not
// taken, and a tool tip at the field names the refusal. A field that takes
// at most maxLength characters (0: no limit of its own) refuses a longer
// text the same way, whole, where the edit's own maximum length would cut
// it without a word; a longer text the program sets is cut to maxLength.
void RefuseOutsideLiteral(QLineEdit* edit, int maxLength = 0);

// The help page of the dialogs and of the text screen designer.
void ShowInstructionHelp();
inline constexpr int kInstructionHelpContext = helpctx::Instructions;
