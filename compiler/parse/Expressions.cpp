// The six typed expression parsers. Each reads one operand by the current
// token's kind, pushes it converted to the parser's type, and hands over to
// the operator chain of the operand's type. The tables of operands are the
// switch statements below, one per parser.
#include "compiler/parse/Expressions.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/front/Lexer.h"
#include "compiler/gen/OperationCodes.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Expect.h"
#include "compiler/parse/Functions.h"
#include "compiler/parse/VariableAccess.h"
#include <QStringList>

namespace {

const char* const kEntry[] = {"Bit Expression :",  "ByteExpression :", "Integer Expression :",
                              "Long Expression :", "Real Expression :", "String Expression :"};
const char* const kExit[] = {"End of Bit Expression",  "End of Byte Expression", "End of Expression",
                             "End of Long Expression", "End of Real Expression", "End of String Expression"};

// The value a parser reads, as its refusals name it.
const char* const kValueName[] = {"a bit", "a byte", "an integer", "a long", "a real", "a string"};
const char* const kTypeName[] = {"bit", "byte", "integer", "long", "real", "string"};

// A name written with a colon reads as a label: the colon, which only the
// line that defines a label takes, is refused at its own place.
[[noreturn]] void refuseLabelColon(TCompileState& s)
{
    const TToken& t = s.Token();
    const QString written = s.Lexer ? s.Lexer->WordAt(t.Position) : QString();
    const QString name = written.isEmpty() ? t.Text : written;
    s.ErrorAt(uint16_t(t.Position + name.size()));
    throw EContext("':' Unexpected after " + name + ": only the line that defines a label takes a colon; write " +
                   name + " without it.");
}

// A minus sign starts only a long or a real: a byte and an integer are
// never negative, and a bit expression starts with its left operand.
[[noreturn]] void refuseMinus(TCompileState& s, TValueType parser)
{
    if (parser == TValueType::Bit) {
        throw EContext("A minus sign cannot start a bit expression; write a negative value on the right of a "
                       "comparison with a long or a real (L& > -1).");
    }
    const QString where = s.FunctionCalls.isEmpty() ? QString() : " in an argument of " + s.FunctionCalls.constLast();
    throw EContext("A minus sign cannot start " + QLatin1String(kValueName[int(parser)]) +
                   ", which is never negative " + (parser == TValueType::Byte ? "(0 to 255)" : "(0 to 65535)") + where +
                   "; give a number in that range here, or compute a negative value in a long or a real.");
}

// A keyword that is no function the parser reads: a statement's keyword
// gives no value at all, a function of other types names the expressions
// that read it.
[[noreturn]] void refuseKeyword(TCompileState& s, TValueType parser)
{
    const TToken& t = s.Token();
    QStringList readers;
    for (int p = 0; p <= int(TValueType::String); ++p)
        if (FindExpressionFunction(t.Code, TValueType(p)))
            readers << QLatin1String(kTypeName[p]);
    const QString value = QLatin1String(kValueName[int(parser)]);
    if (readers.isEmpty()) {
        throw EContext(t.Text + " is a keyword that gives no value, so it cannot stand where " + value +
                       " value is read; write the value here.");
    }
    const QString list = readers.size() == 1
        ? readers.constFirst()
        : readers.mid(0, readers.size() - 1).join(QStringLiteral(", ")) + " and " + readers.constLast();
    throw EContext(t.Text + " cannot be read as " + value + " (only " + list + " expressions read it); give " + value +
                   " value here.");
}

// What a name the project or the task defines as a value is, as a refusal
// says it: "a real variable of the project", "a local real variable".
QString valueNameWhat(uint8_t k)
{
    const QString kind = TokenKindName(k).section(QLatin1Char(' '), 1).toLower();   // "real variable"
    const QString article = kind.startsWith(QLatin1String("integer")) ? QStringLiteral("an ") : QStringLiteral("a ");
    return IsLocalVariableKind(k) ? "a local " + kind : article + kind + " of the project";
}

// What a name no value is defined by is to the project or the task: one of
// its tasks or of the events SIGNAL and DIFFUSE number, or a label or SUB of
// the task; empty for a name defined nowhere.
QString otherNameWhat(const TCompileState& s, const QString& name)
{
    if (s.TaskList) {
        for (int i = 0; i < s.TaskList->Count(); ++i) {
            if (const TTask* task = s.TaskList->At(i); task && task->Name.compare(name, Qt::CaseInsensitive) == 0)
                return QStringLiteral("the name of a task of the project");
        }
    }
    if (s.Events.Find(name) != 0 || s.PendingEvents.Find(name) != 0)
        return QStringLiteral("the name of an event of the project");
    if (s.TaskLabelNames.contains(name))
        return QStringLiteral("the name of a label of this task");
    if (s.TaskSubNames.contains(name))
        return QStringLiteral("the name of a SUB of this task");
    return QString();
}

// The refusal of a token that starts no operand of the parser's type. A
// number written past what the parser takes is said as such, with the
// range; a string where a number is read, and a number or a truth word
// where a string is, is a type mismatch, said of the function that gives it
// or of the value itself; a value's name of
// another type is said with what it is; a name defined nowhere is said with
// the ways to define it, and a name of a task, label or SUB as such.
[[noreturn]] void undefined(TCompileState& s, TValueType parser)
{
    const TToken& t = s.Token();
    if (t.Kind == tkLabel)
        refuseLabelColon(s);
    const QString value = QLatin1String(kValueName[int(parser)]);
    const bool numeric = parser != TValueType::Bit && parser != TValueType::String;
    if (numeric && t.Kind >= tkLocalBitConstant && t.Kind <= tkLocalRealConstant) {
        if (t.Kind == tkLocalRealConstant) {
            throw EContext("Number " + t.Text + " is a real, and " + value +
                           " takes whole numbers only; give a whole number here.");
        }
        // A whole literal is refused only by the byte and integer parsers.
        const QString where =
            s.FunctionCalls.isEmpty() ? QString() : " in an argument of " + s.FunctionCalls.constLast();
        throw EContext("Number " + t.Text + " is past the range of " + value +
                       (parser == TValueType::Byte ? " (0 to 255)" : " (0 to 65535)") + where +
                       "; give a number in that range here.");
    }
    if (parser == TValueType::String && t.Kind >= tkLocalBitConstant && t.Kind <= tkLocalRealConstant) {
        // A truth word's token carries its value: the text names it.
        const QString written = s.Lexer ? s.Lexer->WordAt(t.Position).toUpper() : QString();
        if (t.Kind == tkLocalBitConstant && !written.isEmpty() && written.front().isLetter()) {
            throw EContext(written +
                           " is a truth word, which cannot be given to a string (type mismatch); give a "
                           "string value here.");
        }
        throw EContext("Number " + t.Text + " cannot be given to a string (type mismatch); write it in quotes, as \"" +
                       t.Text + "\".");
    }
    if (numeric) {
        QString giver;
        if (t.Kind == tkKeyWord && FindExpressionFunction(t.Code, TValueType::String))
            giver = t.Text + " gives a string";
        else if (t.Kind == tkLocalStringConstant)
            giver = '"' + t.Text + "\" is a string";
        else if ((IsGlobalConstantKind(t.Kind) || IsGlobalVariableKind(t.Kind) || IsLocalVariableKind(t.Kind)) &&
                 TypeOfKind(t.Kind) == TValueType::String)
            giver = t.Text + " is a string";
        if (!giver.isEmpty()) {
            throw EContext(giver + ", which cannot be given to " + value + " (type mismatch); give a number here.");
        }
    }
    if ((t.Kind >= tkGlobalBitConstant && t.Kind <= tkGlobalCamboxVariable) || IsLocalVariableKind(t.Kind)) {
        throw EContext(t.Text + " is " + valueNameWhat(t.Kind) + ", which cannot be given to " + value +
                       " (type mismatch); give " + value + " value here.");
    }
    if (t.Kind == tkMinus)
        refuseMinus(s, parser);
    if (t.Kind == tkKeyWord)
        refuseKeyword(s, parser);
    if (t.Kind >= tkKXB && t.Kind <= tkAnalogOutput) {
        throw EContext(t.Text + " is " + RackNameWhat(s, t) +
                       " and gives no value by itself; read the card with its function, or write a value here.");
    }
    if (t.Kind == tkEndOfLine)
        throw EContext("The line ends where " + value + " value is read; write the value.");
    if (t.Kind >= tkPlus && t.Kind <= tkSemicolon) {
        throw EContext("'" + t.Text + "' Unexpected where " + value + " value is read; write the value before it.");
    }
    if (const QString what = t.Kind == tkUndefinedIdentifier ? otherNameWhat(s, t.Text) : QString(); !what.isEmpty()) {
        throw EContext(t.Text + " is " + what + " and gives no value, so it cannot stand where " + value +
                       " value is read; give " + value + " value here.");
    }
    if (t.Kind == tkUndefinedIdentifier) {
        // A name the project does not give is a local variable only with the
        // type suffix of its type.
        static const char kSuffix[] = {'~', '#', '%', '&', '!', '$'};
        const QString local = t.Text + QLatin1Char(kSuffix[int(parser)]) + " for a local " +
            QLatin1String(kTypeName[int(parser)]) + " variable";
        throw EContext("Undefined identifier " + t.Text +
                       "; declare it as a variable or a constant of the project, write " + local +
                       ", or check its spelling.");
    }
    throw EContext(t.Text + " cannot stand where " + value + " value is read; give " + value + " value here.");
}

// The chain after an operand, unless the forced-parentheses option makes this
// a right operand read alone.
void chain(TCompileState& s, TChain c, bool single)
{
    if (!(single && s.Options.Parenthese))
        OperatorChain(s, c);
}

void pushMarker(TCompileState& s) { s.Pile.Push(OperationByte(opcode::Marker)); }
void popMarker(TCompileState& s) { s.Pile.Pop(); }

// "(" expression ")": the same parser between markers.
template <typename Fn>
void parentheses(TCompileState& s, Fn&& inner)
{
    s.NextToken();
    pushMarker(s);
    inner();
    popMarker(s);
    ExpectToken(s, {tkRightBracket}, QString());
    s.NextToken();
}

// An optional bit selection after a byte or integer operand; true when there
// was one.
bool optionalBitSelection(TCompileState& s, bool isLong)
{
    if (s.Token().Kind != tkPoint)
        return false;
    s.NextToken();
    BitSelection(s, isLong);
    return true;
}

// An optional byte (".L", ".H") or bit selection after an integer operand.
void optionalByteOrBitSelection(TCompileState& s)
{
    if (s.Token().Kind != tkPoint)
        return;
    s.NextToken();
    ByteOrBitSelection(s);
}

// A long operand of a byte or integer expression gives only one bit.
void requiredLongBit(TCompileState& s)
{
    if (s.Token().Kind != tkPoint)
        throw EContext("Point expected");
    s.NextToken();
    BitSelection(s, true);
}

// Reads a variable or a global constant; literals are read by ReadLiteral.
void readValue(TCompileState& s)
{
    const uint8_t k = s.Token().Kind;
    if (IsGlobalConstantKind(k))
        ReadGlobalConstant(s);
    else
        ReadVariable(s);
}

bool isOperandKind(uint8_t k, TValueType t)
{
    return (IsGlobalConstantKind(k) || IsGlobalVariableKind(k) || IsLiteralKind(k) || IsLocalVariableKind(k)) &&
           TypeOfKind(k) == t;
}

// A keyword operand: the function of its code accepted by this parser; the
// type of the value it left.
TValueType function(TCompileState& s, TValueType parser)
{
    const TExpressionFunction* f = FindExpressionFunction(s.Token().Code, parser);
    if (!f)
        undefined(s, parser);
    return f->Compile(s, parser);
}

uint16_t realTemp(TCompileState& s) { return s.Heap.Alloc(TCodeGenerator::kKindReal); }

// Widens a value on the stack from one numeric type to a wider one; a real
// is written into a new temporary, whose address is the value.
void widen(TCompileState& s, TValueType from, TValueType to)
{
    TCodeGenerator& g = s.Gen;
    if (from == to)
        return;
    switch (to) {
    case TValueType::Integer: from == TValueType::Bit ? g.GeneAsmBitToInteger() : g.GeneAsmByteNumberToInteger(0); break;
    case TValueType::Long:
        if (from == TValueType::Bit)
            g.GeneAsmBitToLong();
        else if (from == TValueType::Byte)
            g.GeneAsmByteToLong();
        else
            g.GeneAsmIntegerToLong();
        break;
    case TValueType::Real:
        if (from == TValueType::Bit)
            g.GeneAsmBitToReal(realTemp(s));
        else if (from == TValueType::Byte)
            g.GeneAsmByteToRealAdress(realTemp(s));
        else if (from == TValueType::Integer)
            g.GeneAsmIntegerToRealAdress(realTemp(s));
        else
            g.GeneAsmLongToReal(realTemp(s));
        break;
    default: break;
    }
}

// The operand of an integer, long or real expression, widened to the
// parser's type. Every narrower type is taken; a long gives an integer
// expression one bit only; a byte or integer variable may select a bit (and
// an integer a byte), and in a real expression a constant may too.
void numericOperand(TCompileState& s, TValueType parser)
{
    const TToken& t = s.Token();
    const uint8_t k = t.Kind;
    if (k == tkKeyWord) {
        const TValueType result = function(s, parser);
        if (result == TValueType::Real)
            s.Gen.GeneAsmCallscheduler();   // after every real-valued function
        else
            widen(s, result, parser);
        return;
    }
    if (k == tkMinus && parser != TValueType::Integer) {
        s.NextToken();
        s.Pile.Push(OperationByte(parser == TValueType::Long ? opcode::LongNeg : opcode::RealNeg));
        Expression(s, parser);
        return;
    }
    if (k == tkLeftBracket) {
        parentheses(s, [&] { Expression(s, parser); });
        return;
    }
    const bool constant = IsGlobalConstantKind(k);
    const bool variable = IsGlobalVariableKind(k) || IsLocalVariableKind(k);
    if (!(constant || variable || IsLiteralKind(k)))
        undefined(s, parser);
    const TValueType type = TypeOfKind(k);
    // A long variable gives an integer expression one of its bits.
    const bool longBit = variable && type == TValueType::Long && parser == TValueType::Integer;
    if ((type > parser && !longBit) || type == TValueType::String)
        undefined(s, parser);
    if (!constant && !variable) {
        ReadLiteral(s, parser);
        return;
    }
    const bool selectable = variable || parser == TValueType::Real;
    readValue(s);
    switch (type) {
    case TValueType::Byte:
        if (selectable)
            optionalBitSelection(s, false);
        break;
    case TValueType::Integer:
        if (selectable)
            optionalByteOrBitSelection(s);
        break;
    case TValueType::Long:
        if (parser == TValueType::Integer) {
            requiredLongBit(s);
            return;   // the bit is already a word
        }
        if (variable && optionalBitSelection(s, true)) {
            widen(s, TValueType::Bit, parser);
            return;
        }
        break;
    default: break;
    }
    widen(s, type, parser);
}

}   // namespace

// bit expression = bit operand { bit operator bit expression }
//                | value operand comparison
void BitExpression(TCompileState& s, bool single)
{
    TTraceScope trace(s, kEntry[0], kExit[0]);
    const TToken& t = s.Token();
    const uint8_t k = t.Kind;
    if (k == tkLeftBracket) {
        parentheses(s, [&] { BitExpression(s); });
        chain(s, TChain::Bit, single);
        return;
    }
    if (k == tkKeyWord) {
        pushMarker(s);
        const TValueType result = function(s, TValueType::Bit);
        chain(s, result == TValueType::Bit ? TChain::Bit : ComparisonChainOf(result), single);
        popMarker(s);
        return;
    }
    if (!(IsGlobalConstantKind(k) || IsGlobalVariableKind(k) || IsLiteralKind(k) || IsLocalVariableKind(k)))
        undefined(s, TValueType::Bit);
    const TValueType type = TypeOfKind(k);
    auto read = [&] { IsLiteralKind(k) ? ReadLiteral(s, type) : readValue(s); };
    if (type == TValueType::Bit) {
        read();
        chain(s, TChain::Bit, single);
        return;
    }
    pushMarker(s);
    read();
    chain(s, ComparisonChainOf(type), single);
    popMarker(s);
}

// byte expression = byte operand { byte operator byte expression }
void ByteExpression(TCompileState& s, bool single)
{
    TTraceScope trace(s, kEntry[1], kExit[1]);
    TCodeGenerator& g = s.Gen;
    const uint8_t k = s.Token().Kind;
    switch (k) {
    case tkGlobalBitConstant:
    case tkGlobalBitVariable:
    case tkLocalBitVariable:
        readValue(s);
        g.GeneAsmBitToInteger();
        break;
    case tkGlobalByteConstant:
    case tkGlobalByteVariable:
    case tkLocalByteVariable:
        readValue(s);
        optionalBitSelection(s, false);
        break;
    case tkLocalBitConstant:
    case tkLocalByteConstant: ReadLiteral(s, TValueType::Byte); break;
    case tkGlobalIntegerConstant:
        pushMarker(s);
        ReadByteOfIntegerConstant(s);
        popMarker(s);
        break;
    case tkGlobalIntegerVariable:
    case tkLocalIntegerVariable:
        pushMarker(s);
        ReadByteOfIntegerVariable(s);
        popMarker(s);
        break;
    case tkGlobalLongVariable:
    case tkLocalLongVariable:
        readValue(s);
        requiredLongBit(s);
        break;
    case tkKeyWord: widen(s, function(s, TValueType::Byte), TValueType::Integer); break;
    case tkLeftBracket: parentheses(s, [&] { ByteExpression(s); }); break;
    default: undefined(s, TValueType::Byte);
    }
    chain(s, TChain::Byte, single);
}

// integer expression = integer operand { integer operator integer expression }
void IntegerExpression(TCompileState& s, bool single)
{
    TTraceScope trace(s, kEntry[2], kExit[2]);
    numericOperand(s, TValueType::Integer);
    chain(s, TChain::Integer, single);
}

// long expression = [ "-" ] long operand { long operator long expression }
void LongExpression(TCompileState& s, bool single)
{
    TTraceScope trace(s, kEntry[3], kExit[3]);
    numericOperand(s, TValueType::Long);
    chain(s, TChain::Long, single);
}

// real expression = [ "-" ] real operand { real operator real expression }
void RealExpression(TCompileState& s, bool single)
{
    TTraceScope trace(s, kEntry[4], kExit[4]);
    numericOperand(s, TValueType::Real);
    chain(s, TChain::Real, single);
}

// string expression = string operand { "+" string expression }
//                   | numeric expression, where the caller allows it
void StringExpression(TCompileState& s, bool allowNumeric, bool single)
{
    TTraceScope trace(s, kEntry[5], kExit[5]);
    const uint8_t k = s.Token().Kind;
    if (k == tkLeftBracket) {
        parentheses(s, [&] { StringExpression(s, allowNumeric); });
    } else if (isOperandKind(k, TValueType::String)) {
        IsLiteralKind(k) ? ReadLiteral(s, TValueType::String) : readValue(s);
    } else if (k == tkKeyWord && FindExpressionFunction(s.Token().Code, TValueType::String)) {
        function(s, TValueType::String);
    } else if (allowNumeric) {
        // The number's text, formatted by the runtime into a temporary.
        const uint16_t text = s.Heap.Alloc(TCodeGenerator::kKindString);
        RealExpression(s);
        for (uint16_t w : {0, 0, 32, 0, 1})
            s.Gen.GeneAsmPushWord(w);
        s.Gen.GeneAsmPushLocalAdress(text);
        s.Gen.GeneAsmCallSystemFunction(sysfn::RealFormat, QStringLiteral("RealFormat"));
        s.Gen.GeneAsmPushLocalAdress(text);
    } else {
        undefined(s, TValueType::String);
    }
    chain(s, TChain::String, single);
}

void BitSelection(TCompileState& s, bool isLong)
{
    pushMarker(s);
    ByteExpression(s);
    popMarker(s);
    s.Gen.GeneAsmPushWord(1);
    s.Gen.GeneAsmByteMinus();
    isLong ? s.Gen.GeneAsmLongToBit() : s.Gen.GeneAsmIntegerToByte();
}

void ByteOrBitSelection(TCompileState& s)
{
    const QString& t = s.Token().Text;
    if (t == QLatin1String("L") || t == QLatin1String("H")) {
        s.Gen.GeneAsmIntegerToByteNumber(t == QLatin1String("L") ? 0 : 1);
        s.NextToken();
        return;
    }
    BitSelection(s, false);
}

void Expression(TCompileState& s, TValueType type, bool single)
{
    switch (type) {
    case TValueType::Bit: BitExpression(s, single); break;
    case TValueType::Byte: ByteExpression(s, single); break;
    case TValueType::Integer: IntegerExpression(s, single); break;
    case TValueType::Long: LongExpression(s, single); break;
    case TValueType::Real: RealExpression(s, single); break;
    case TValueType::String: StringExpression(s, false, single); break;
    }
}
