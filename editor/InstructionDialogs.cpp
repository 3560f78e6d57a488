#include "editor/InstructionDialogs.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/driver/TaskTextCheck.h"
#include "compiler/front/Lexer.h"
#include "editor/EditorTexts.h"
#include "model/services/RangeSpinBox.h"
#include "editor/WindowPlace.h"
#include "model/project/NameRule.h"
#include "model/project/TaskList.h"
#include "model/project/TaskTextSize.h"
#include "model/services/Language.h"
#include "platform/Cp1252.h"
#include "platform/MessageService.h"
#include "model/services/HelpService.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolTip>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

using ui::named;

// A number field named by the language text `label`.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int label)
{
    return named(new TRangeSpinBox(parent, low, high, ReadString(uint16_t(label)), ReadString(kTextNumberNotTaken)),
                 name);
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The blanks, spaces or tabs, that stand before and after a parameter.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

qsizetype leadingBlanks(const QString& param)
{
    qsizetype n = 0;
    while (n < param.size() && isBlank(param[n]))
        ++n;
    return n;
}

qsizetype trailingBlanks(const QString& param)
{
    const qsizetype lead = leadingBlanks(param);
    qsizetype n = 0;
    while (n < param.size() - lead && isBlank(param[param.size() - 1 - n]))
        ++n;
    return n;
}

// A parameter without the blanks around it, as its control reads it.
QString Bare(const QString& param)
{
    const qsizetype lead = leadingBlanks(param);
    return param.mid(lead, param.size() - lead - trailingBlanks(param));
}

// Runs a dialog of type D on line; see OpenEdit.
template <class D>
bool OpenDialog(QWidget* form, QString& line, const TLineContext* context, int* faultAt)
{
    if (faultAt)
        *faultAt = -1;
    D dialog(form);
    if (!dialog.ReadFromLine(line))
        return false;
    if (context)
        dialog.SetContext(*context);
    if (form)
        PlaceBesideEditor(&dialog, form, form->frameGeometry().topRight(), Qt::TopRightCorner);
    if (dialog.exec() != QDialog::Accepted) {
        if (faultAt)
            *faultAt = dialog.EditorFault();
        return false;
    }
    const QString rebuilt = dialog.WriteToLine();
    if (rebuilt == line)
        return false;
    line = rebuilt;
    return true;
}

// Refuses what its field cannot take (see RefuseOutsideLiteral; a field
// whose text is not written between double quotes refuses only what a task
// text cannot hold, the rest being checked at OK), and names each refusal at
// once in a tool tip at the field: a key typed or a text pasted is never
// dropped without a word.
class TNamingValidator : public QValidator {
public:
    TNamingValidator(QLineEdit* edit, bool literal, int maxLength = 0)
        : QValidator(edit), edit_(edit), literal_(literal), maxLength_(maxLength)
    {}
    State validate(QString& input, int&) const override
    {
        const QString refusal = Refusal(input);
        if (refusal.isEmpty())
            return Acceptable;
        QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())), refusal, edit_);
        return Invalid;
    }

private:
    QString Refusal(const QString& input) const
    {
        if (const QString c = characterOutside1252(input); !c.isEmpty())
            return ReadString(kTextCharacterNotTaken).arg(c);
        if (literal_ && !FitsInLiteral(input))
            return ReadString(kTextQuoteNotTaken);
        if (maxLength_ == 1 && input.size() > 1)
            return ReadString(kTextOneCharacterOnly).arg(input);
        if (maxLength_ > 0 && input.size() > maxLength_)
            return ReadString(kTextTooLongForField).arg(input.size()).arg(maxLength_);
        return QString();
    }

    QLineEdit* edit_;
    bool literal_;
    // The most characters the field takes (0: no limit of its own): a longer
    // text, typed or pasted, is refused whole rather than cut, as the edit's
    // maximum length would do silently.
    int maxLength_;
};

// Where a comment starts in text at or after `from`, skipping a string.
int commentStart(const QString& text, int from)
{
    bool inString = false;
    for (int i = std::max(0, from); i < text.size(); ++i) {
        if (text[i] == QLatin1Char('"'))
            inString = !inString;
        else if (!inString && (text[i] == QLatin1Char('\'') || text[i] == QLatin1Char('{')))
            return i;
    }
    return -1;
}

// The double quote that opens a string never closed, or -1.
int unpairedQuote(const QString& text)
{
    int open = -1;
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('"'))
            open = open < 0 ? i : -1;
    return open;
}

// The words of the language that join two operands, as its expressions read
// them, and NOT, which stands before one.
constexpr uint16_t kAndWord = 8, kDivWord = 97, kModWord = 187, kNotWord = 208, kOrWord = 211, kXorWord = 341;

bool isBinaryOperator(const TToken& t)
{
    switch (t.Kind) {
    case tkPlus:
    case tkMinus:
    case tkMultiply:
    case tkDivide:
    case tkPoint:
    case tkPower:
    case tkGreater:
    case tkRightShift:
    case tkGreaterOrEqual:
    case tkLower:
    case tkLeftShift:
    case tkDifferent:
    case tkLowerOrEqual:
    case tkEqual: return true;
    case tkKeyWord:
        return t.Code == kAndWord || t.Code == kDivWord || t.Code == kModWord || t.Code == kOrWord
               || t.Code == kXorWord;
    default: return false;
    }
}

// An operand after which "(" opens a call's arguments or "[" an index: a
// word, not a number or a string.
bool takesArguments(const TToken& t)
{
    return t.Kind != tkNumber && !(t.Kind >= tkLocalBitConstant && t.Kind <= tkLocalStringConstant);
}

} // namespace

// The text is followed by the "," that ends the argument in the rebuilt line
// and the line's end; the lexer must reach that very comma outside any
// parentheses, having read one expression before it: operands joined by the
// language's operators (a "-" or NOT before an operand; after a name, "("
// opens its arguments and "[" its index), so that the compiler reads the
// whole text as the one argument.
int ArgumentFault(const QString& text, QString* reason, bool* sideBySide)
{
    if (sideBySide)
        *sideBySide = false;
    if (text.trimmed().isEmpty())
        return 0;
    if (const int outside = firstOutside1252(text); outside >= 0)
        return outside;
    // A comment is never part of an argument, even one closed before the
    // line's end: the line's split takes it for the end of the code.
    if (const int comment = commentStart(text, 0); comment >= 0)
        return comment;
    const int end = int(text.size());   // one byte per character in Windows-1252
    TLexicalAnalyzer lexer(encode1252(text) + QByteArrayLiteral(",\r\n"));
    TToken token;
    std::vector<int> open;
    int lastPosition = 0;
    bool wantOperand = true;   // an operand must come next
    bool afterWord = false;    // the last token is an operand that takes arguments
    bool afterOpen = false;    // the last token opened a bracket
    try {
        for (;;) {
            lexer.NextToken(token);
            const int at = token.Position;
            const bool word = afterWord, opened = afterOpen;
            afterWord = afterOpen = false;
            switch (token.Kind) {
            case tkLeftBracket:
            case tkLeft:
                // A group where an operand goes; a call's arguments or an
                // index only right after a name.
                if (wantOperand ? token.Kind == tkLeft : !word)
                    return at;
                open.push_back(at);
                wantOperand = afterOpen = true;
                break;
            case tkRightBracket:
            case tkRight:
                if (open.empty() || (wantOperand && !opened))
                    return at;
                open.pop_back();
                wantOperand = false;
                break;
            case tkCommat:
                if (wantOperand)
                    return open.empty() && at == end ? lastPosition : at;
                if (open.empty())
                    return at == end ? -1 : at;
                wantOperand = true;
                break;
            case tkEndOfLine: {
                // A comment swallowed the closing comma, or a "(" stayed open.
                const int comment = commentStart(text, lastPosition);
                if (comment >= 0)
                    return comment;
                return open.empty() ? lastPosition : open.back();
            }
            case tkSemicolon: return at;
            default:
                if (isBinaryOperator(token)) {
                    // Only a sign stands where an operand goes.
                    if (wantOperand && token.Kind != tkMinus)
                        return at;
                    wantOperand = true;
                } else if (token.Kind == tkKeyWord && token.Code == kNotWord) {
                    if (!wantOperand)
                        return at;
                } else {
                    // Two operands side by side are two arguments.
                    if (!wantOperand) {
                        if (sideBySide)
                            *sideBySide = true;
                        return at;
                    }
                    wantOperand = false;
                    afterWord = takesArguments(token);
                }
                break;
            }
            lastPosition = at;
        }
    } catch (const ECompilerError& e) {
        if (const int quote = unpairedQuote(text); quote >= 0)
            return quote;
        if (const int comment = commentStart(text, lastPosition); comment >= 0)
            return comment;
        // A character the lexer reads as no token (a ":" after a name): its
        // own reason, at the first character after the words read before it.
        if (reason)
            *reason = e.message();
        int at = lastPosition;
        const auto partOfWord = [](QChar c) {
            return IsNameChar(c.unicode()) || c == u' ' || c == u'\t' ||
                   QStringView(u"!#$%&~").contains(c);
        };
        while (at < end - 1 && partOfWord(text[at]))
            ++at;
        return at;
    }
}

namespace {

// Where a line stands among its task's blocks.
enum class TLinePlace { Prog, Sub, Outside, Unknown };

// The place of the line that starts at `start` in text, from the block words
// that start the lines before it (PROG, SUB, END PROG, END SUB), as the
// compiler's lexer reads them: comments and strings are no block words. A
// block word where none can stand (a PROG or SUB inside a block, the end of
// a block not open) leaves the place unknown: the compiler stops there, and
// which block it takes the lines after for is a guess. A word the lexer
// cannot read (a string left open, a character no token starts with) spoils
// its own line only, as no token runs on past a line's end: the reading goes
// on at the next line. `sub` receives the name of the SUB the line stands in.
TLinePlace placeOfLine(const QByteArray& text, int start, QByteArray* sub)
{
    const QByteArray before = text.left(start);
    TLinePlace place = TLinePlace::Outside;
    TToken token;
    bool lineStart = true;   // the token is the first of its line
    bool afterEnd = false;   // the token follows an END that starts its line
    bool afterSub = false;   // the token follows a SUB that starts its line
    const auto word = [&](const char* w) { return token.Kind == tkKeyWord && token.Text == QLatin1String(w); };
    for (qsizetype from = 0;;) {
        TLexicalAnalyzer lexer(before.mid(from));
        try {
            for (;;) {
                lexer.NextToken(token);
                if (afterSub)
                    *sub = token.Text.toLatin1();
                if (afterEnd && (word("PROG") || word("SUB"))) {
                    if (place != (word("PROG") ? TLinePlace::Prog : TLinePlace::Sub))
                        return TLinePlace::Unknown;
                    place = TLinePlace::Outside;
                } else if (lineStart && (word("PROG") || word("SUB"))) {
                    if (place != TLinePlace::Outside)
                        return TLinePlace::Unknown;
                    place = word("PROG") ? TLinePlace::Prog : TLinePlace::Sub;
                }
                afterEnd = lineStart && word("END");
                afterSub = lineStart && word("SUB");
                lineStart = token.Kind == tkEndOfLine;
            }
        } catch (const EEndOfFile&) {
            return place;
        } catch (const ECompilerError&) {
            // The lexer stands on the faulty line, LineNumber counting the
            // line ends it has passed from where it started: go on after
            // that line's end.
            for (int line = 0; line < lexer.LineNumber; ++line) {
                from = before.indexOf('\r', from);
                if (from < 0)
                    return place;
                from += before.mid(from, 2) == "\r\n" ? 2 : 1;
            }
            lineStart = true;
            afterEnd = afterSub = false;
        }
    }
}

}   // namespace

QString LineCompileError(const TLineContext& context, const QString& line)
{
    return LineCompileFault(context, line).Error;
}

TTextCompile LineCompileFault(const TLineContext& context, const QString& line)
{
    bool ok = false;
    const QByteArray bytes = encode1252(line, &ok);
    if (!ok) {
        qsizetype at = 0;
        const QString c = characterOutside1252(line, &at);
        return {ReadString(kTextCharacterOutside).arg(c), int(at)};
    }
    auto judge = [&](const QByteArray& text, int start, bool cut) {
        const TTextCompile r = CompileTaskText(text, context.TaskName, context.Cards, context.Consts, context.Vars,
                                               context.Options);
        // The line's end is the line's: a word missing at its end is
        // found there.
        const int end = start + int(bytes.size()) + 2;
        if (r.Error.isEmpty() || r.Position > end)
            return std::optional<TTextCompile>(TTextCompile{});
        // Stopped before the line, or at the end of a text cut right after
        // it (which may be the line's missing word or the cut's).
        if (r.Position < start || (cut && r.Position >= int(text.size())))
            return std::optional<TTextCompile>();
        return std::optional<TTextCompile>(TTextCompile{r.Error, r.Position - start});
    };
    QByteArray text = context.Text;
    text.replace(context.LineStart, context.LineLength, bytes);
    const bool cut = !TaskTextFits(text.size());
    if (cut) {
        const qsizetype lineEnd = context.LineStart + bytes.size() + 2;
        const qsizetype at = text.lastIndexOf("\r\n", TTask::kMaxText - 2) + 2;
        if (at >= lineEnd)
            text.truncate(at);
        else
            text.clear();
    }
    if (!text.isEmpty())
        if (const std::optional<TTextCompile> inPlace = judge(text, context.LineStart, cut))
            return *inPlace;
    // The task cannot be compiled up to the line: the line is compiled in a
    // task of its own, in the place it has among its task's blocks, so that
    // a line outside them is refused with the compiler's sentence for it.
    QByteArray sub;
    QByteArray head, tail;
    switch (placeOfLine(context.Text, context.LineStart, &sub)) {
    case TLinePlace::Prog:
        head = QByteArrayLiteral("PROG\r\n");
        tail = QByteArrayLiteral("\r\nEND PROG\r\n");
        break;
    case TLinePlace::Sub:
        head = QByteArrayLiteral("PROG\r\nEND PROG\r\nSUB ") + sub + QByteArrayLiteral("\r\n");
        tail = QByteArrayLiteral("\r\nEND SUB\r\n");
        break;
    case TLinePlace::Outside:
        head = QByteArrayLiteral("PROG\r\nEND PROG\r\n");
        tail = QByteArrayLiteral("\r\n");
        break;
    case TLinePlace::Unknown: return {ReadString(kTextLinePlaceUnknown), -1};
    }
    // A stop before the line is then the made-up head's (a SUB's name the
    // compiler refuses): the line's place is as unknown as before.
    return judge(head + bytes + tail, int(head.size()), false)
        .value_or(TTextCompile{ReadString(kTextLinePlaceUnknown), -1});
}

void RefuseOutsideLiteral(QLineEdit* edit, int maxLength)
{
    // The edit would cut a paste at its maximum length before the validator
    // sees it: the validator keeps the limit of what is typed or pasted, so
    // it can name it, and a text the program sets, which no validator sees,
    // is cut to the limit as the maximum length did.
    edit->setMaxLength(32767);
    edit->setValidator(new TNamingValidator(edit, true, maxLength));
    if (maxLength > 0) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxLength](const QString& text) {
            if (text.size() > maxLength)
                edit->setText(text.left(maxLength));
        });
    }
}

void ShowInstructionHelp() { showHelp(ReadString(2000) + QStringLiteral(".hlp"), kInstructionHelpContext); }

// ---------------------------------------------------------------- both dialogs

TInstructionDialog::TInstructionDialog(QWidget* parent, const char* name, int caption, const QStringList& words)
    : QDialog(parent), words_(words)
{
    setObjectName(QLatin1String(name));
    setTag(this, caption);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    group_ = named(new QGroupBox(this), "GroupBox", 45);
    outer->addWidget(group_);
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addStretch();
    auto* ok = named(new QPushButton(this), "OKBtn", 1);
    auto* cancel = named(new QPushButton(this), "CancelBtn", 2);
    auto* help = named(new QPushButton(this), "HelpBtn", 3);
    ok->setDefault(true);
    for (QPushButton* b : {ok, cancel, help})
        buttons->addWidget(b);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &ShowInstructionHelp);
}

bool TInstructionDialog::ReadFromLine(const QString& line)
{
    TCmdLine parts;
    if (!StrToCmd(line, parts, words_))
        return false;
    const bool blank = LTrim(line).isEmpty();
    const QString before = TextBeforeWord(parts.Cmd, words_);
    if (!blank && before.isNull())
        return false;
    parts.Prefix += before;
    keyword_ = parts.Cmd.mid(before.size());
    blankLine_ = blank;
    openedLength_ = int(line.size());
    parts_ = parts;
    read_ = parts.ParamTab;
    return true;
}

QString TInstructionDialog::WriteToLine() const
{
    return parts_.ParamTab.Number() == 0 ? QString() : CmdToStr(parts_);
}

void TInstructionDialog::showEvent(QShowEvent* event)
{
    SetLanguageTree(this);
    touched_.clear();
    loading_ = true;
    ShowParameters();
    loading_ = false;
    CurrentIndex = 0;
    QDialog::showEvent(event);
}

void TInstructionDialog::accept()
{
    editorFault_ = -1;
    if (NumbersTaken() && CheckParameters() && CompilesInPlace())
        QDialog::accept();
}

// A number field still shows the text it did not take: OK says so at that
// field and writes nothing until the user edits it.
bool TInstructionDialog::NumbersTaken() { return !RefuseHeldNumber(this, windowTitle()); }

bool TInstructionDialog::CompilesInPlace()
{
    if (!context_)
        return true;
    const TCmdLine shown = parts_;
    RebuildParts();
    const TCmdLine rebuilt = parts_;
    const QString line = WriteToLine();
    parts_ = shown;
    if (const QString fault = CharacterFault(rebuilt); !fault.isEmpty()) {
        // CharacterFault names the first such character of the line.
        qsizetype at = 0;
        characterOutside1252(line, &at);
        NoteEditorFault(rebuilt, int(at));
        showMessage(fault, windowTitle(), MessageStyle::Ok | MessageStyle::IconWarning);
        return false;
    }
    const TTextCompile fault = LineCompileFault(*context_, line);
    if (fault.Error.isEmpty())
        return true;
    if (fault.Position < 0) {
        // Nothing in the line to point at: the box says why it is not checked.
        showMessage(fault.Error, windowTitle(), MessageStyle::Ok | MessageStyle::IconWarning);
        return false;
    }
    NoteEditorFault(rebuilt, fault.Position);
    showMessage(CompileFaultText(rebuilt, fault), windowTitle(), MessageStyle::Ok | MessageStyle::IconWarning);
    // The field the box names takes the focus.
    const int field = blankLine_ ? kBeforeArguments : FaultField(rebuilt, fault.Position);
    if (QWidget* control = field >= 0 ? controls_.value(field, FaultControl()) : FaultControl()) {
        control->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
    }
    return false;
}

// The box for a rebuilt line the compiler refuses: where the fault stands,
// found from the compiler's position in the line (an argument by its field,
// or the text before or after the call, which only the editor changes), and
// what to do, then the compiler's own sentence as the detail. Opened on a
// blank line, the call stands alone, which no statement takes: the box says
// what the line needs.
QString TInstructionDialog::CompileFaultText(const TCmdLine& line, const TTextCompile& fault) const
{
    QString where;
    const int field = FaultField(line, fault.Position);
    // A call with nothing in front of it gives its value to no one: the box
    // says what the line lacks and no more, since the compiler's sentence
    // speaks of what may start a statement in the block, not of the line.
    const bool alone = field == kBeforeArguments && line.Prefix.trimmed().isEmpty();
    if (blankLine_)
        where = ReadString(kTextBlankLineNeedsTarget);
    else if (alone)
        return ReadString(kTextCallAloneNeedsTarget);
    else if (field == kBeforeArguments)
        where = ReadString(kTextCallTextDoesNotCompile);
    else if (field == kAfterCall)
        where = ReadString(kTextAfterCallDoesNotCompile);
    else
        where = ReadString(kTextFieldDoesNotCompile).arg(ReadString(uint16_t(FieldText(field))));
    if (alone)
        return where;
    return where + QLatin1Char('\n') + ReadString(kTextCompilerReason).arg(fault.Error);
}

int TInstructionDialog::FaultField(const TCmdLine& line, int at)
{
    // The first argument starts after the keyword and its "("; each
    // argument holds the "," after it, the last one the ")".
    int start = int(line.Prefix.size() + line.Cmd.size()) + 1;
    if (line.ParamTab.Number() == 0 || at < start)
        return kBeforeArguments;
    for (int i = 0; i < line.ParamTab.Number(); ++i) {
        start += int(line.ParamTab.Tab[i].size()) + 1;
        if (at < start)
            return i;
    }
    return kAfterCall;
}

// The text in front of the call stands in the rebuilt line as it was opened
// (its keyword may gain or lose its "$" only after the fault); the text
// after it, after arguments that may have changed their length, is counted
// back from the line's end. A blank line had no text around the call.
void TInstructionDialog::NoteEditorFault(const TCmdLine& line, int at)
{
    const int field = FaultField(line, at);
    if (blankLine_ || field >= 0)
        return;
    const int rebuiltLength = int(CmdToStr(line).size());
    const int opened = field == kBeforeArguments ? at : openedLength_ - (rebuiltLength - at);
    editorFault_ = std::clamp(opened, 0, openedLength_);
}

// The first character of the line that a task text cannot hold, named with
// where it stands: an argument by its field, or the text before or after
// the call, which only the editor changes.
QString TInstructionDialog::CharacterFault(const TCmdLine& line) const
{
    if (const QString c = characterOutside1252(line.Prefix + line.Cmd); !c.isEmpty())
        return ReadString(kTextCharacterBeforeCall).arg(c);
    for (int i = 0; i < line.ParamTab.Number(); ++i)
        if (const QString c = characterOutside1252(line.ParamTab.Tab[i]); !c.isEmpty())
            return ReadString(kTextCharacterInField).arg(c, ReadString(uint16_t(FieldText(i))));
    if (const QString c = characterOutside1252(line.Postfix); !c.isEmpty())
        return ReadString(kTextCharacterAfterCall).arg(c);
    return QString();
}

void TInstructionDialog::Watch(int index, QWidget* control)
{
    controls_.insert(index, control);
    auto touch = [this, index] {
        if (!loading_)
            touched_.insert(index);
    };
    if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        connect(spin, &QSpinBox::valueChanged, this, touch);
        // A value typed as it stood changes nothing, yet the user set it.
        if (auto* typed = spin->findChild<QLineEdit*>())
            connect(typed, &QLineEdit::textEdited, this, touch);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        connect(box, &QCheckBox::stateChanged, this, touch);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        connect(edit, &QLineEdit::textChanged, this, touch);
        connect(edit, &QLineEdit::textEdited, this, touch);
    }
}

QString TInstructionDialog::ReadParameter(int index) const
{
    return index < read_.Number() ? Bare(read_.Tab[index]) : QString();
}

// An argument as a control shows it: whole when short; a longer one is cut
// with an ellipsis (the control's tooltip holds it whole), so that it does not
// widen the dialog past the screen.
static QString ShownArgument(const QString& bare)
{
    constexpr qsizetype kShown = 24;
    return bare.size() <= kShown ? bare : bare.left(kShown - 1) + QChar(0x2026);
}

void TInstructionDialog::ShowNumber(int index, QSpinBox* spin)
{
    if (index >= read_.Number())
        return;
    const QString bare = ReadParameter(index);
    // A plain number the control can hold shows as its value; one past its
    // range (300 for a width of at most 16) shows as written, as an
    // expression does: the control would show it changed.
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    bool number = false;
    const int value = bare.toInt(&number);
    if (digits.match(bare).hasMatch() &&
        (bare.isEmpty() || (number && value >= spin->minimum() && value <= spin->maximum() && value == ByteValue(bare)))) {
        spin->setValue(ByteValue(bare));
        return;
    }
    // One step below the range stands for the argument as written.
    if (spin->specialValueText().isEmpty())
        spin->setMinimum(spin->minimum() - 1);
    spin->setSpecialValueText(ShownArgument(bare));
    spin->setValue(spin->minimum());
    spin->setToolTip(bare);
}

void TInstructionDialog::ShowFlag(int index, QCheckBox* box)
{
    const QString bare = ReadParameter(index);
    box->setChecked(bare == QLatin1String("1"));
    if (index >= read_.Number() || bare == QLatin1String("0") || bare == QLatin1String("1"))
        return;
    // Off, and named after the argument it stands for until the user sets it.
    if (box->toolTip().isEmpty())
        box->setText(box->text() + QStringLiteral(" (") + ShownArgument(bare) + QLatin1Char(')'));
    box->setToolTip(bare);
}

QString TInstructionDialog::NumberArgument(int index, const QSpinBox* spin) const
{
    const bool asWritten = !spin->specialValueText().isEmpty() && spin->value() == spin->minimum();
    if (asWritten && index < read_.Number())
        return read_.Tab[index];
    return Argument(index, QString::number(spin->value()));
}

QString TInstructionDialog::FlagArgument(int index, const QCheckBox* box) const
{
    return Argument(index, Flag(box->isChecked()));
}

QString TInstructionDialog::Argument(int index, const QString& now) const
{
    if (index >= read_.Number())
        return now;
    const QString& was = read_.Tab[index];
    if (Kept(index))
        return was;
    return was.left(leadingBlanks(was)) + now + was.right(trailingBlanks(was));
}

QString TInstructionDialog::Keyword(const QString& word, bool dollar) const
{
    if (keyword_.isEmpty())
        return dollar ? word + QLatin1Char('$') : word;
    const QString stem = keyword_.endsWith(QLatin1Char('$')) ? keyword_.chopped(1) : keyword_;
    return dollar ? stem + QLatin1Char('$') : stem;
}

void TInstructionDialog::RebuildParts()
{
    if (parts_.Prefix.isEmpty() && keyword_.isEmpty())
        parts_.Prefix = QStringLiteral(" ");
    parts_.ParamTab.Tab.clear();
    TakeParameters();
}

void TInstructionDialog::hideEvent(QHideEvent* event)
{
    // The line is rebuilt at every closing; Cancel leaves the caller's line
    // as it was because it is then not written back.
    RebuildParts();
    QDialog::hideEvent(event);
}

// ---------------------------------------------------------------- EDIT

TTaskEditForm::TTaskEditForm(QWidget* parent)
    : TInstructionDialog(parent, "TaskEditForm", 44, {QStringLiteral("EDIT$"), QStringLiteral("EDIT")})
{
    auto* grid = new QGridLayout(Group());
    grid->addWidget(named(new QLabel(Group()), "TaskEditLabelPosition", 58), 0, 0);
    y_ = Spin(Group(), "TaskEditSpinEditY", 1, 16, kTextFieldLine);
    x_ = Spin(Group(), "TaskEditSpinEditX", 1, 40, kTextFieldColumn);
    grid->addWidget(y_, 0, 1);
    grid->addWidget(x_, 0, 2);
    grid->addWidget(named(new QLabel(Group()), "TaskEditLabelNumber", 59), 1, 0);
    number_ = Spin(Group(), "TaskEditSpinEditNumber", 1, 40, 59);
    grid->addWidget(number_, 1, 1);
    numeric_ = named(new QRadioButton(Group()), "TaskEditRadioButtonNum", 247);
    alpha_ = named(new QRadioButton(Group()), "TaskEditRadioButtonAlpha", 248);
    numeric_->setChecked(true);
    grid->addWidget(numeric_, 2, 0);
    grid->addWidget(alpha_, 2, 1, 1, 2);
    sign_ = named(new QCheckBox(Group()), "TaskEditCheckBoxSign", 56);
    point_ = named(new QCheckBox(Group()), "TaskEditCheckBoxPoint", 60);
    code_ = named(new QCheckBox(Group()), "TaskEditCheckBoxCode", 249);
    grid->addWidget(sign_, 3, 0);
    grid->addWidget(point_, 3, 1);
    grid->addWidget(code_, 3, 2);
    connect(numeric_, &QRadioButton::toggled, this, &TTaskEditForm::KindChanged);
    QWidget* controls[] = {y_, x_, number_, sign_, point_, code_};
    for (int i = 0; i < 6; ++i)
        Watch(i, controls[i]);
}

int TTaskEditForm::FieldText(int index) const
{
    constexpr int texts[] = {58, 58, 59, 56, 60, 249};
    return texts[std::clamp(index, 0, 5)];
}

void TTaskEditForm::KindChanged()
{
    const bool numeric = numeric_->isChecked();
    for (QCheckBox* box : {sign_, point_, code_})
        box->setVisible(numeric);
}

void TTaskEditForm::ShowParameters()
{
    QSpinBox* spins[] = {y_, x_, number_};
    for (int i = 0; i < 3; ++i)
        ShowNumber(i, spins[i]);
    const bool alpha = parts_.Cmd.endsWith(QLatin1Char('$'));
    (alpha ? alpha_ : numeric_)->setChecked(true);
    KindChanged();
    QCheckBox* boxes[] = {sign_, point_, code_};
    if (!alpha)
        for (int i = 0; i < 3; ++i)
            ShowFlag(3 + i, boxes[i]);
}

void TTaskEditForm::TakeParameters()
{
    QStringList& tab = parts_.ParamTab.Tab;
    tab << NumberArgument(0, y_) << NumberArgument(1, x_) << NumberArgument(2, number_);
    if (numeric_->isChecked()) {
        parts_.Cmd = Keyword(QStringLiteral("Edit"), false);
        tab << FlagArgument(3, sign_) << FlagArgument(4, point_) << FlagArgument(5, code_);
    } else {
        parts_.Cmd = Keyword(QStringLiteral("Edit"), true);
    }
}

// ---------------------------------------------------------------- FORMAT$

QString FormatSample(int number, int prec, QChar fill, bool sign, bool left)
{
    const int s = sign ? 1 : 0;
    auto repeat = [](QChar c, int n) { return QString(std::max(0, n), c); };
    QString sample = sign ? QStringLiteral("-") : QString();
    if (left)
        sample += repeat(QLatin1Char('#'), number - prec - s);
    else
        sample += repeat(fill, number - prec - s - 1) + QLatin1Char('#');
    if (prec > 0)
        sample += QLatin1Char('.') + repeat(QLatin1Char('#'), prec);
    return sample;
}

TFormatDialog::TFormatDialog(QWidget* parent)
    : TInstructionDialog(parent, "FormatDialog", 46, {QStringLiteral("FORMAT$")})
{
    auto* grid = new QGridLayout(Group());
    auto label = [this, grid](const char* name, int text, int row) {
        grid->addWidget(named(new QLabel(Group()), name, text), row, 0);
    };
    label("VariableLabel", 52, 0);
    variable_ = named(new QLineEdit(Group()), "VariableEdit");
    variable_->setValidator(new TNamingValidator(variable_, false));
    grid->addWidget(variable_, 0, 1);
    label("NumberLabel", 53, 1);
    number_ = Spin(Group(), "NumberSpinEdit", 1, 10, 53);
    grid->addWidget(number_, 1, 1);
    label("PrecLabel", 54, 2);
    prec_ = Spin(Group(), "PrecSpinEdit", 0, 10, 54);
    grid->addWidget(prec_, 2, 1);
    label("CharLabel", 55, 3);
    char_ = named(new QLineEdit(Group()), "CharEdit");
    RefuseOutsideLiteral(char_, 1);
    grid->addWidget(char_, 3, 1);
    sign_ = named(new QCheckBox(Group()), "SignCheckBox", 56);
    left_ = named(new QCheckBox(Group()), "LeftCheckBox", 57);
    grid->addWidget(sign_, 4, 0);
    grid->addWidget(left_, 4, 1);
    label("SampleLabel", 72, 5);
    sample_ = named(new QLineEdit(Group()), "SampleEdit");
    sample_->setReadOnly(true);
    sample_->setFont(QFont(QStringLiteral("Courier New")));
    grid->addWidget(sample_, 5, 1);
    for (QSpinBox* spin : {number_, prec_})
        connect(spin, &QSpinBox::valueChanged, this, &TFormatDialog::RefreshSample);
    for (QLineEdit* edit : {variable_, char_})
        connect(edit, &QLineEdit::textChanged, this, &TFormatDialog::RefreshSample);
    for (QCheckBox* box : {sign_, left_})
        connect(box, &QCheckBox::stateChanged, this, &TFormatDialog::RefreshSample);
    QWidget* controls[] = {variable_, number_, prec_, char_, sign_, left_};
    for (int i = 0; i < 6; ++i)
        Watch(i, controls[i]);
    // Once the user sets the fill, the argument it stood for is gone.
    connect(char_, &QLineEdit::textChanged, this, [this] {
        if (Touched(3))
            char_->setPlaceholderText(QString());
    });
    RefreshSample();
}

QString TFormatDialog::Sample() const { return sample_->text(); }

void TFormatDialog::RefreshSample()
{
    // A number or decimals given by an expression have no layout to show;
    // a fill given by one is shown as "?".
    auto asWritten = [](const QSpinBox* spin) {
        return !spin->specialValueText().isEmpty() && spin->value() == spin->minimum();
    };
    if (asWritten(number_) || asWritten(prec_)) {
        sample_->clear();
        return;
    }
    const QString c = char_->text();
    const QChar fill = !c.isEmpty() ? c[0] : char_->placeholderText().isEmpty() ? QLatin1Char(' ') : QLatin1Char('?');
    sample_->setText(FormatSample(number_->value(), prec_->value(), fill, sign_->isChecked(), left_->isChecked()));
}

// A fill the control can show: one character between double quotes.
static bool ShowableFill(const QString& fill)
{
    return fill.size() == 3 && fill.front() == QLatin1Char('"') && fill.back() == QLatin1Char('"')
           && FitsInLiteral(fill.mid(1, 1));
}

void TFormatDialog::ShowParameters()
{
    if (parts_.ParamTab.Number() >= 1)
        variable_->setText(ReadParameter(0));
    ShowNumber(1, number_);
    ShowNumber(2, prec_);
    // The character inside the quotes; any other fill is shown as written,
    // greyed in the empty field.
    const QString fill = ReadParameter(3);
    if (ShowableFill(fill))
        char_->setText(fill.mid(1, 1));
    else if (parts_.ParamTab.Number() >= 4)
    {
        char_->setPlaceholderText(fill.isEmpty() ? QStringLiteral("( )") : ShownArgument(fill));
        char_->setToolTip(fill);
    }
    ShowFlag(4, sign_);
    ShowFlag(5, left_);
    RefreshSample();
}

void TFormatDialog::TakeParameters()
{
    // A fill the user left stands as it stood (a string variable, an empty
    // string); one emptied is written as a blank. The field itself keeps
    // what the user typed: a line rebuilt for OK that the compiler refuses
    // leaves the dialog open, and a blank put there would fill the field.
    const QString fill = char_->text().isEmpty() ? QStringLiteral(" ") : char_->text();
    parts_.Cmd = Keyword(QStringLiteral("Format"), true);
    parts_.ParamTab.Tab << Argument(0, variable_->text()) << NumberArgument(1, number_) << NumberArgument(2, prec_)
                        << Argument(3, Quoted(fill)) << FlagArgument(4, sign_) << FlagArgument(5, left_);
}

QWidget* TFormatDialog::FaultControl() const { return variable_; }

int TFormatDialog::FieldText(int index) const
{
    constexpr int texts[] = {52, 53, 54, 55, 56, 57};
    return texts[std::clamp(index, 0, 5)];
}

bool TFormatDialog::CheckParameters()
{
    QString reason;
    bool sideBySide = false;
    const int fault = ArgumentFault(variable_->text(), &reason, &sideBySide);
    // Two operands side by side leave the line's arguments as they are: in
    // its task, the compiler says what follows what, at the field (OK then
    // asks it).
    if (fault < 0 || (sideBySide && InTask()))
        return true;
    // An empty field asks for the variable; a character the compiler reads as
    // no word gives the compiler's reason; the rest break the argument.
    const QString text = variable_->text().trimmed().isEmpty() ? ReadString(kTextFormatNeedsVariable)
                         : !reason.isEmpty()                 ? ReadString(kTextFieldDoesNotCompile).arg(ReadString(
                                               uint16_t(FieldText(0))))
                                                   + QLatin1Char('\n') + ReadString(kTextCompilerReason).arg(reason)
                                                             : ReadString(kTextNotOneArgument);
    showMessage(text, ReadString(kTextFormatCaption), MessageStyle::Ok | MessageStyle::IconWarning);
    variable_->setFocus();
    variable_->setSelection(fault, 1);
    return false;
}

bool OpenEdit(QWidget* form, QString& line, const TLineContext* context, int* faultAt)
{
    return OpenDialog<TTaskEditForm>(form, line, context, faultAt);
}

bool OpenFormat(QWidget* form, QString& line, const TLineContext* context, int* faultAt)
{
    return OpenDialog<TFormatDialog>(form, line, context, faultAt);
}
