#include "compiler/parse/Expect.h"
#include "compiler/front/Lexer.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/VariableAccess.h"
#include "model/project/CardList.h"
#include "model/project/NameRule.h"
#include <QStringList>
#include <exception>

namespace {

// One kind of token as a sentence names what is expected: "an output",
// "a comma", "the key word END".
QString expectedKind(int k, const QString& text)
{
    switch (k) {
    case tkKeyWord: return text.isEmpty() ? QStringLiteral("a key word") : "the key word " + text;
    case tkEndOfLine: return QStringLiteral("the line's end");
    case tkCommat: return QStringLiteral("a comma");
    case tkEqual: return QStringLiteral("an equal sign");
    case tkUndefinedIdentifier: return QStringLiteral("a name of its own");
    default: break;
    }
    QString name = TokenKindName(k);
    // Names of card kinds (KXB) keep their capitals.
    if (name.size() > 1 && !name.at(1).isUpper())
        name.front() = name.front().toLower();
    const QChar first = name.front().toLower();
    const bool an = QStringLiteral("aeiou8").contains(first);
    return (an ? QStringLiteral("an ") : QStringLiteral("a ")) + name;
}

QString expectedKinds(const TKindSet& kinds, const QString& text)
{
    QStringList names;
    for (int k = 0; k < kTokenKindCount; ++k)
        if (kinds.contains(k))
            names << expectedKind(k, text);
    return names.join(QStringLiteral(" or "));
}

// A value's name or number as a refusal names it ("the variable V"), or an
// empty text for any other token.
QString valueName(const TToken& t)
{
    if (IsGlobalVariableKind(t.Kind) || IsLocalVariableKind(t.Kind))
        return "the variable " + t.Text;
    if (IsGlobalConstantKind(t.Kind))
        return "the constant " + t.Text;
    if (t.Kind >= tkLocalByteConstant && t.Kind <= tkLocalRealConstant)
        return "the number " + t.Text;
    return QString();
}

// A word, name or value as the text writes it; empty for a sign, a keyword
// or the line's end. A truth word's token carries its value, and a string's
// its text without the quotes.
QString followingText(const TCompileState& s, const TToken& t)
{
    if (t.Kind == tkLocalStringConstant)
        return '"' + t.Text + '"';
    if (t.Kind == tkLocalBitConstant)
        return s.Lexer ? s.Lexer->WordAt(t.Position).toUpper() : QString();
    const bool named = (t.Kind >= tkKXB && t.Kind <= tkGlobalCamboxVariable) || IsLiteralKind(t.Kind) ||
        IsLocalVariableKind(t.Kind) || t.Kind == tkUndefinedIdentifier;
    return named ? t.Text : QString();
}

// The token the statement does not take right after a value: round brackets
// after a variable, which takes an index only in square brackets and only
// as an array, or a second name or value with nothing to join the two where
// an argument ends (at its comma or closing bracket) or the line does.
void refuseAfterValue(TCompileState& s, const TKindSet& kinds, const QString& text)
{
    if (!s.Lexer)
        return;
    const TToken& t = s.Token();
    const TToken& before = s.Lexer->PreviousToken;
    const QString name = before.Text;
    if (t.Kind == tkLeftBracket && (IsGlobalVariableKind(before.Kind) || IsLocalVariableKind(before.Kind))) {
        if (IsGlobalVariableKind(before.Kind) && before.Number > 1) {
            const QString todo = "; write the index in square brackets after " + name + ", as " + name + "[1].";
            throw ESyntaxic(name + " is an array, whose elements are indexed in square brackets" + todo);
        }
        throw ESyntaxic(name + " is a single variable, not an array, so it takes no index; write " + name +
                        " without the brackets after it.");
    }
    const QString value = valueName(before);
    const QString follows = followingText(s, t);
    if (value.isEmpty() || follows.isEmpty())
        return;
    if (kinds.contains(tkCommat)) {
        const QString todo = "; put one between them, or remove " + follows + ".";
        throw ESyntaxic(follows + " follows " + value + " without an operator or a comma" + todo);
    }
    if (kinds.contains(tkRightBracket)) {
        throw ESyntaxic(follows + " follows " + value + " without an operator; put one between them, or remove " +
                        follows + ".");
    }
    if (kinds.contains(tkEndOfLine) || (kinds.contains(tkKeyWord) && text == QLatin1String("END"))) {
        const QString todo = "; put an operator between them, or end the line after " + name + ".";
        throw ESyntaxic(follows + " follows " + value + " where the line should end" + todo);
    }
}

// The refusal of a token where none of the kinds is: one sentence of what
// stands there, what is expected there and what to write. Where a block's
// END is expected the token is one that starts no statement.
[[noreturn]] void refuseToken(TCompileState& s, const TKindSet& kinds, const QString& text)
{
    const TToken& t = s.Token();
    const QString expected = expectedKinds(kinds, text);
    if (t.Kind == tkEndOfLine)
        throw EFind("The line ends where " + expected + " is expected; write " +
                    (expected.contains(QLatin1String(" or ")) ? QStringLiteral("one of them") : expected) +
                    " before its end.");
    const QString what = WrittenToken(s, t);
    const bool statement = kinds.contains(tkKeyWord) && text == QLatin1String("END");
    const bool lineStart = !s.Lexer || s.Lexer->PreviousToken.Kind == tkEndOfLine;
    // A name defined nowhere may be a variable being given a value only when
    // an equal sign or an index follows it; else it is a word of no statement.
    const char after = statement && s.Lexer ? s.Lexer->SignAfterWord(t.Position) : '=';
    if (statement && t.Kind == tkUndefinedIdentifier && lineStart && after != '=' && after != '(' && after != '[') {
        throw EFind(t.Text + " starts no statement of the language; check its spelling, or write a statement "
                             "here.");
    }
    if (statement && t.Kind == tkUndefinedIdentifier && lineStart) {
        throw EFind("Undefined identifier " + t.Text +
                    "; declare it as a variable of the project, write it with the type suffix of a local variable "
                    "(" +
                    t.Text + "% for a local integer variable), or check its spelling.");
    }
    if (statement && t.Kind == tkKeyWord && t.Text == QLatin1String("SUB")) {
        throw EFind(QStringLiteral("SUB cannot stand inside a block: a SUB is written after END PROG or after the "
                                   "END SUB of the SUB before it; end this block first."));
    }
    if ((statement && !lineStart) || expected == QLatin1String("the line's end")) {
        throw EFind(what +
                    " stands where the line should end; remove it and what follows it, or end the line "
                    "before it.");
    }
    if (statement) {
        throw EFind(what + " starts no statement; write a statement here, or END to end the block.");
    }
    // Of several kinds the sentence names them once.
    const QString write = expected.contains(QLatin1String(" or ")) ? QStringLiteral("one of them") : expected;
    if (t.Kind == tkUndefinedIdentifier) {
        throw EFind("Undefined identifier " + t.Text + " stands where " + expected + " is expected; write " + write +
                    " there, or check its spelling.");
    }
    throw EFind(what + " stands where " + expected + " is expected; write " + write + " there.");
}

}   // namespace

void ExpectToken(TCompileState& s, const TKindSet& kinds, const QString& text)
{
    const TToken& t = s.Token();
    if (s.Lst)
        s.WriteTrace(s.TracePrefix + "Find :" + t.Text);
    if (!kinds.contains(t.Kind) || (t.Kind == tkKeyWord && t.Text != text)) {
        refuseAfterValue(s, kinds, text);
        refuseToken(s, kinds, text);
    }
    if (s.Lst)
        s.WriteTrace(s.TracePrefix + "End of Find");
}

void ExpectBlockEnd(TCompileState& s, const QString& keyword)
{
    const TToken& t = s.Token();
    if ((t.Kind == tkKeyWord || t.Kind == tkUndefinedIdentifier) && t.Text != keyword) {
        const QString& other = t.Text;
        if (s.OpenBlocks.contains(other))
            throw EFind("END " + other + " ends the " + other + " block while the " + keyword +
                        " block inside it is still open; end that one first with END " + keyword + ".");
        const QString todo = "; remove this line, or end the " + keyword + " block open here with END " + keyword + ".";
        // The blocks END ends; REPEAT and FOR loops end with a word of their own.
        static const QStringList kEnded = {QStringLiteral("PROG"), QStringLiteral("SUB"), QStringLiteral("IF"),
                                           QStringLiteral("WHILE")};
        const QString ends = QStringLiteral("END ends a PROG, SUB, IF or WHILE block");
        if (other == QLatin1String("REPEAT"))
            throw EFind("END REPEAT: a REPEAT loop ends with UNTIL and its condition, and " + ends + todo);
        if (other == QLatin1String("FOR"))
            throw EFind("END FOR: a FOR loop ends with NEXT, and " + ends + todo);
        if (!kEnded.contains(other))
            throw EFind("END " + other + ": " + other + " begins no block of the language, and " + ends + todo);
        throw EFind("END " + other + ": no " + other + " is open here to end" + todo);
    }
    ExpectToken(s, {tkKeyWord}, keyword);
}

QString WrittenToken(const TCompileState& s, const TToken& t)
{
    const QString written = followingText(s, t);
    if (!written.isEmpty())
        return written;
    return t.Kind >= tkPlus && t.Kind <= tkSemicolon ? "'" + t.Text + "'" : t.Text;
}

QString RackNameWhat(const TCompileState& s, const TToken& t)
{
    // A channel's entry keeps its card's slot.
    const bool channel = t.Kind == tkInput || t.Kind == tkOutput || t.Kind == tkAnalogInput || t.Kind == tkAnalogOutput;
    // Every name of a card keeps its card's slot; the card is named as the
    // project writes it, not as the task's capitals read it.
    const bool timeBase = t.Kind == tkKXA && t.Address >= 11;
    if (timeBase || !s.CardList || t.Len >= s.CardList->List.size())
        return QStringLiteral("a name of a card of the rack");
    const QString& card = s.CardList->List[t.Len].Name;
    if (card.isEmpty())
        return QStringLiteral("a name of a card of the rack");
    if (channel)
        return "a channel of card " + card;
    if (NameKey(card) == t.Text)
        return "the name of card " + card;
    return "a block of channels of card " + card;
}

void RefuseNameTaken(TCompileState& s, const TToken& t, const QString& statement, const QString& need)
{
    QString word = t.Text, what;
    if (t.Kind >= tkKXB && t.Kind <= tkAnalogOutput) {
        what = RackNameWhat(s, t);
    } else if (t.Kind >= tkGlobalBitConstant && t.Kind <= tkGlobalCamboxVariable) {
        what = "the name of a " + TokenKindName(t.Kind).toLower() + " of the project";
    } else if (t.Kind == tkKeyWord) {
        what = QStringLiteral("a keyword of the language");
    } else if (t.Kind >= tkLocalBitConstant && t.Kind <= tkLocalStringConstant) {
        // A truth word reaches here as its value: the text names it.
        const QString written = s.Lexer ? s.Lexer->WordAt(t.Position) : QString();
        const QString upper = written.toUpper();
        if (t.Kind == tkLocalBitConstant &&
            (upper == QLatin1String("ON") || upper == QLatin1String("OFF") || upper == QLatin1String("TRUE") ||
             upper == QLatin1String("FALSE"))) {
            word = upper;
            what = QStringLiteral("a truth word of the language");
        } else if (t.Kind == tkLocalStringConstant) {
            word = '"' + t.Text + '"';
            what = QStringLiteral("a text in quotes");
        } else {
            what = QStringLiteral("a number");
        }
    } else if (t.Kind >= tkLocalBitVariable && t.Kind <= tkLocalStringVariable) {
        what = QStringLiteral("the name of a local variable (its type suffix says so)");
    }
    if (!what.isEmpty())
        throw ESyntaxic(statement + " " + word + ": " + word + " is " + what + "; " + need + ".");
}

void RefuseLabelAndSubOfOneName(const QString& statement, const QString& name, const QHash<QString, uint16_t>& others,
                                const char* other)
{
    const auto first = others.constFind(name);
    if (first == others.cend())
        return;
    throw ESyntaxic(statement + " " + name + ": " + name + " is already the name of a " + QLatin1String(other) +
                    " on line " + QString::number(*first) +
                    "; a label and a SUB of one task cannot share a name, so rename one.");
}

void GeneLineMarker(TCompileState& s)
{
    switch (s.Options.Debug) {
    case TDebug::CodeDeTrace:
        s.Gen.GeneAsmModifVarTrace(s.Lexer->LineNumber);
        if (s.Lst)
            s.WriteTrace(s.TracePrefix + "CODETRACE");
        break;
    case TDebug::CodeDeDebug:
        s.Gen.GeneAsmCallDebug(s.Lexer->LineNumber);
        if (s.Lst)
            s.WriteTrace(s.TracePrefix + "CODEDEBUG");
        break;
    default: break;
    }
}

QString NewLabelName(TCompileState& s)
{
    // The counter is 16 bits: always four digits.
    const unsigned n = s.LabelCounter++;
    static const char kDigits[] = "0123456789ABCDEF";
    const char name[8] = {
        '_', 'L', 'A', 'B', kDigits[(n >> 12) & 15], kDigits[(n >> 8) & 15], kDigits[(n >> 4) & 15], kDigits[n & 15]};
    return QString::fromLatin1(name, 8);
}

void TTraceScope::enter(const QString& entry, const QString& exit)
{
    exit_ = exit;
    prefix_ = s_.TracePrefix;
    exceptions_ = std::uncaught_exceptions();
    s_.WriteTrace(s_.TracePrefix + entry + s_.Token().Text);
    s_.Indent();
}

void TTraceScope::leave()
{
    if (std::uncaught_exceptions() > exceptions_)
        return;
    s_.TracePrefix = prefix_;
    s_.WriteTrace(s_.TracePrefix + exit_);
}
