#include "compiler/parse/VariableAccess.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/gen/OperationCodes.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Expect.h"
#include "model/codec/Real48.h"
#include "model/project/ConstList.h"
#include "platform/Cp1252.h"
#include <algorithm>

namespace {

// The trace names of the accesses, by type.
const char* const kModifyGlobal[] = {"Modify global bit variable",  "Modify global byte variable",
                                     "Modify global integer variable", "Modify global long variable",
                                     "Modify global real variable", "Modify global string variable"};
const char* const kModifySaved[] = {"Modify saved bit variable",  "Modify saved byte variable",
                                    "Modify saved integer variable", "Modify saved long variable",
                                    "Modify saved real variable", "Modify saved string variable"};
const char* const kUsingGlobal[] = {"Using global bit variable",  "Using global byte variable",
                                    "Using global integer variable", "Using global long variable",
                                    "Using global real variable", "Using global string variable"};
const char* const kUsingSaved[] = {"Using saved bit variable",  "Using saved byte variable",
                                   "Using saved integer variable", "Using saved long variable",
                                   "Using saved real variable", "Using saved string variable"};
const char* const kUsingLocal[] = {"Using local bit variable",  "Using local byte variable",
                                   "Using local integer variable", "Using local long variable",
                                   "Using local real variable", "Using local string variable"};
const char* const kUsingGlobalConstant[] = {"Using global bit constant",  "Using global byte constant",
                                            "Using global integer constant", "Using global long constant",
                                            "Using global real constant", "Using global string constant"};
const char* const kUsingLocalConstant[] = {"Using local bit constant:",  "Using local byte constant:",
                                           "Using local integer constant:", "Using local long constant:",
                                           "Using local real constant:", "Using local string constant:"};
const char* const kUsingLocalConstantEnd[] = {
    "End of Using local bit constant",  "End of Using local byte constant:", "End of Using local integer constant",
    "End of Using local long constant", "End of Using local real constant",  "End of Using local string constant"};
const char* const kAffectEntry[] = {"Bit affect :",  "Byte affect :", "Integer affect :",
                                    "Long affect :", "Real affect :", "String affect :"};
const char* const kAffectExit[] = {"End of Bit affect",  "End of Affect",    "End of Integer affect",
                                   "End of Long affect", "End of RealAffect", "End of String Affect"};

void callUser(TCompileState& s, TUserFunction f)
{
    s.Gen.GeneAsmCallUserFunction(f, QLatin1String(FindRuntimeFunction(f)->comment));
}

TUserFunction userFunction(TUserFunction first, TValueType t)
{
    return TUserFunction(uint8_t(RuntimeNumber(first) + uint8_t(t)));
}

// A sub-expression compiled between markers: the operations pending in the
// enclosing expression wait below them.
template <typename Fn>
void marked(TCompileState& s, Fn&& compile)
{
    s.Pile.Push(OperationByte(opcode::Marker));
    compile();
    s.Pile.Pop();
}

// index = "[" integer expression "]"; without it the first element.
// The current token is the one after the variable's name.
void index(TCompileState& s)
{
    if (s.Token().Kind != tkLeft) {
        s.Gen.GeneAsmPushWord(1);
        return;
    }
    s.NextToken();
    marked(s, [&] { IntegerExpression(s); });
    ExpectToken(s, {tkRight}, QString());
    s.NextToken();
}

// "=" expression of type t
void assignedValue(TCompileState& s, TValueType t)
{
    ExpectToken(s, {tkEqual}, QString());
    s.NextToken();
    if (t == TValueType::String)
        StringExpression(s, false);
    else
        Expression(s, t);
}

// The bit number after a point: a byte expression between markers.
void bitNumber(TCompileState& s)
{
    marked(s, [&] { ByteExpression(s); });
}

enum class TSelector { None, Low, High, Bit };

// selector = "." ( L | H | bit number ); L and H only where bytes can be
// selected (integers). On Bit the current token starts the bit number.
TSelector selector(TCompileState& s, bool bytes)
{
    if (s.Token().Kind != tkPoint)
        return TSelector::None;
    s.NextToken();
    if (bytes && (s.Token().Text == QLatin1String("L") || s.Token().Text == QLatin1String("H"))) {
        const TSelector sel = s.Token().Text == QLatin1String("L") ? TSelector::Low : TSelector::High;
        s.NextToken();
        return sel;
    }
    return TSelector::Bit;
}

// The stack holds the old value, the 0-based bit number and the new bit; the
// bit is set or reset by the new bit's value.
void bitUpdate(TCompileState& s, bool isLong)
{
    TCodeGenerator& g = s.Gen;
    const QString set = NewLabelName(s);
    const QString done = NewLabelName(s);
    const uint16_t toSet = g.GeneAsmIfJmp(kForward, set);
    const int depth = g.StackDepth();   // the old value and the bit number
    isLong ? g.GeneAsmLongBitReset() : g.GeneAsmBitReset();
    const uint16_t toDone = g.GeneAsmJmp(kForward, done);
    g.Encoder().AdjustStack(depth - g.StackDepth());   // the set branch starts where the jump left
    g.Encoder().ObjPatchJump(toSet, g.GeneAsmLabel(set));
    isLong ? g.GeneAsmLongBitSet() : g.GeneAsmBitSet();
    g.Encoder().ObjPatchJump(toDone, g.GeneAsmLabel(done));
}

// ---- assignments ----

// The runtime routines that write global or saved variables.
struct TRuntimeWrites {
    const char* const* Trace;   // by type
    TUserFunction Whole[6];   // an element, by type
    TUserFunction BitOf[3];   // one bit of a byte, integer or long element
    TUserFunction ByteOfWord;   // one byte of an integer element
    uint16_t LowByte;   // the selector of the low byte; the high byte's is one more
};

const TRuntimeWrites kGlobalWrites{
    kModifyGlobal,
    {userfn::WriteGlobalBit, userfn::WriteGlobalByte, userfn::WriteGlobalWord, userfn::WriteGlobalLong,
     userfn::WriteGlobalReal, userfn::WriteGlobalString},
    {userfn::WriteGlobalBitToByte, userfn::WriteGlobalBitToWord, userfn::WriteGlobalBitToLong},
    userfn::WriteGlobalByteToWord,
    0};
// A saved string is written as a global one: no saved routine takes strings.
const TRuntimeWrites kSavedWrites{
    kModifySaved,
    {userfn::WriteSavedBit, userfn::WriteSavedByte, userfn::WriteSavedWord, userfn::WriteSavedLong,
     userfn::WriteSavedReal, userfn::WriteGlobalString},
    {userfn::WriteSavedBitToByte, userfn::WriteSavedBitToWord, userfn::WriteSavedBitToLong},
    userfn::WriteSavedByteToWord,
    1};

// global assignment = variable [index] [selector] "=" expression
// A global variable's element is named by its far address, index and element
// count (a string's by its capacity too), a saved one's by its number and index.
void modifyThroughRuntime(TCompileState& s, TValueType t, bool saved)
{
    const TRuntimeWrites& w = saved ? kSavedWrites : kGlobalWrites;
    TTraceScope trace(s, w.Trace[int(t)]);
    const TToken v = s.Token();
    TCodeGenerator& g = s.Gen;
    s.NextToken();
    if (saved) {
        g.GeneAsmPushWord(v.Address);
        index(s);
    } else {
        g.GeneAsmPushLocalAdress(v.Address);
        if (t == TValueType::String)
            g.GeneAsmPushWord(v.Len);
        index(s);
        g.GeneAsmPushWord(v.Number);
    }
    const TSelector sel = (t == TValueType::Byte || t == TValueType::Integer || t == TValueType::Long)
                              ? selector(s, t == TValueType::Integer)
                              : TSelector::None;
    switch (sel) {
    case TSelector::Low:
    case TSelector::High:
        g.GeneAsmPushWord(uint16_t(w.LowByte + (sel == TSelector::High ? 1 : 0)));
        assignedValue(s, TValueType::Byte);
        callUser(s, w.ByteOfWord);
        return;
    case TSelector::Bit:
        bitNumber(s);
        assignedValue(s, TValueType::Bit);
        callUser(s, w.BitOf[int(t) - 1]);
        return;
    case TSelector::None:
        assignedValue(s, t);
        callUser(s, w.Whole[int(t)]);
        return;
    }
}

// local assignment = local variable [selector] "=" expression
void modifyLocal(TCompileState& s, TValueType t)
{
    TTraceScope trace(s, kAffectEntry[int(t)], kAffectExit[int(t)]);
    TCodeGenerator& g = s.Gen;
    const uint16_t x = LocalVariableAddress(s);
    s.NextToken();
    switch (t) {
    case TValueType::Bit:
        assignedValue(s, t);
        g.GeneAsmPopLocalBit(x);
        return;
    case TValueType::Real:
        assignedValue(s, t);
        g.GeneAsmPopLocalRealAdress(x);
        return;
    case TValueType::String:
        assignedValue(s, t);
        g.GeneAsmPopLocalStringAdress(x);
        return;
    default: break;
    }
    const TSelector sel = selector(s, t == TValueType::Integer);
    if (sel == TSelector::Low || sel == TSelector::High) {
        const uint8_t k = sel == TSelector::Low ? 0 : 1;
        ExpectToken(s, {tkEqual}, QString());
        s.NextToken();
        g.GeneAsmPushLocalInteger(x);
        g.GeneAsmMaskByteNumber(k);
        ByteExpression(s);
        g.GeneAsmByteNumberToInteger(k);
        g.GeneAsmIntegerPlus();
        g.GeneAsmPopLocalInteger(x);
        return;
    }
    if (sel == TSelector::Bit) {
        if (t == TValueType::Byte)
            g.GeneAsmPushLocalByte(x);
        else if (t == TValueType::Integer)
            g.GeneAsmPushLocalInteger(x);
        else {
            g.GeneAsmPushLocalLong(x);
            g.GeneAsmPushWord(0);   // the high word of a 32-bit bit number
        }
        bitNumber(s);
        g.GeneAsmPushWord(1);
        g.GeneAsmIntegerMinus();
        assignedValue(s, TValueType::Bit);
        bitUpdate(s, t == TValueType::Long);
    } else {
        assignedValue(s, t);
    }
    if (t == TValueType::Byte)
        g.GeneAsmPopLocalByte(x);
    else if (t == TValueType::Integer)
        g.GeneAsmPopLocalInteger(x);
    else
        g.GeneAsmPopLocalLong(x);
}

// ---- reads ----

void readGlobal(TCompileState& s, TValueType t)
{
    TTraceScope trace(s, kUsingGlobal[int(t)]);
    const TToken v = s.Token();
    s.NextToken();
    s.Gen.GeneAsmPushLocalAdress(v.Address);
    if (t == TValueType::String)
        s.Gen.GeneAsmPushWord(v.Len);
    index(s);
    s.Gen.GeneAsmPushWord(v.Number);
    callUser(s, userFunction(userfn::ReadGlobalBit, t));
    if (t <= TValueType::Integer)
        s.Gen.GeneAsmPushAX();
    else
        s.Gen.GeneAsmPushDXAX();
}

void readSaved(TCompileState& s, TValueType t)
{
    TTraceScope trace(s, kUsingSaved[int(t)]);
    const TToken v = s.Token();
    s.NextToken();
    s.Gen.GeneAsmPushWord(v.Address);
    if (t == TValueType::Real) {
        // The runtime copies the value into a temporary, whose address is the operand.
        const uint16_t temp = s.Heap.Alloc(TCodeGenerator::kKindReal);
        index(s);
        s.Gen.GeneAsmPushLocalAdress(temp);
        callUser(s, userfn::ReadSavedReal);
        s.Gen.GeneAsmPushLocalAdress(temp);
        return;
    }
    index(s);
    callUser(s, userFunction(userfn::ReadSavedBit, t));
    if (t == TValueType::Long)
        s.Gen.GeneAsmPushDXAX();
    else
        s.Gen.GeneAsmPushAX();
}

void readLocal(TCompileState& s, TValueType t)
{
    TTraceScope trace(s, kUsingLocal[int(t)]);
    const uint16_t x = LocalVariableAddress(s);
    s.NextToken();
    TCodeGenerator& g = s.Gen;
    switch (t) {
    case TValueType::Bit: g.GeneAsmPushLocalBit(x); break;
    case TValueType::Byte: g.GeneAsmPushLocalByte(x); break;
    case TValueType::Integer: g.GeneAsmPushLocalInteger(x); break;
    case TValueType::Long: g.GeneAsmPushLocalLong(x); break;
    default: g.GeneAsmPushLocalAdress(x); break;
    }
}

// A real into the literal pool, its text with 15 significant digits.
void pushRealConstant(TCompileState& s, const QString& text)
{
    s.Literals.Add(text, tkLocalRealConstant, s.PoolOffset, 0, 0, 0);
    s.Gen.GeneAsmPushLocalRealConstantAdress(s.PoolOffset);
    s.PoolOffset = uint16_t(s.PoolOffset + 6);
}

// A string into the literal pool: its length character, then its characters.
void pushStringConstant(TCompileState& s, const QString& text)
{
    s.Literals.Add(QChar(ushort(text.size())) + text, tkLocalStringConstant, s.PoolOffset, 0, 0, 0);
    s.Gen.GeneAsmPushLocalStringConstantAdress(s.PoolOffset);
    s.PoolOffset = uint16_t(s.PoolOffset + text.size() + 1);
}

const TConst& findConstant(TCompileState& s)
{
    const QString name = s.Token().Text;
    if (!s.ConstList || !s.ConstList->Find(name) || !s.ConstList->GetConst())
        throw EContext("Undefined identifier " + name);
    return *s.ConstList->GetConst();
}

uint32_t constantValue(const TConst& c, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes && i < c.Data.size(); ++i)
        v |= uint32_t(uint8_t(c.Data[i])) << (8 * i);
    return v;
}

}   // namespace

TValueType TypeOfKind(uint8_t kind)
{
    // Constants, global variables and literals come in runs of eight kinds,
    // the local variables right after the literals.
    return kind >= tkLocalBitVariable ? TValueType(kind - tkLocalBitVariable)
                                      : TValueType((kind - tkGlobalBitConstant) % 8);
}

uint16_t LocalVariableAddress(TCompileState& s)
{
    const TToken& t = s.Token();
    if (const TWordEntry* e = s.LocalVariables.FindEntry(t.Text); e && e->Kind != 0)
        return e->Address;
    const int limit = int(s.VariableLimit) - int(THeap::SizeOf(t.Kind));
    if (limit < 0 || s.Heap.Top >= limit) {
        // A variable fits when it leaves at least one byte above the
        // temporaries; the room is the largest size that still would.
        const int room = std::max(0, int(s.VariableLimit) - int(s.Heap.Top) - 1);
        throw ESyntaxic(QStringLiteral("The local variable %1 needs %2 bytes of the data segment, which has %3 bytes "
                                       "left for it, as the local variables of every task share what the project's "
                                       "variables leave; use fewer local variables, or take variables out of the "
                                       "project.")
                            .arg(t.Text)
                            .arg(THeap::SizeOf(t.Kind))
                            .arg(room));
    }
    s.VariableLimit = uint16_t(limit);
    s.LocalVariables.Add(t.Text, t.Kind, s.VariableLimit, 0, 0, 0);
    return s.VariableLimit;
}

void CompileAssignment(TCompileState& s)
{
    const TToken& t = s.Token();
    const TValueType type = TypeOfKind(t.Kind);
    if (IsLocalVariableKind(t.Kind))
        modifyLocal(s, type);
    else
        // A string variable lies in the data segment whether saved or not.
        modifyThroughRuntime(s, type, t.Saved && type != TValueType::String);
}

void ReadVariable(TCompileState& s)
{
    const TToken& t = s.Token();
    const TValueType type = TypeOfKind(t.Kind);
    if (IsLocalVariableKind(t.Kind))
        readLocal(s, type);
    else if (t.Saved && type != TValueType::String)
        readSaved(s, type);
    else
        readGlobal(s, type);
}

void ReadGlobalConstant(TCompileState& s)
{
    const TValueType type = TypeOfKind(s.Token().Kind);
    TTraceScope trace(s, kUsingGlobalConstant[int(type)]);
    const TConst& c = findConstant(s);
    TCodeGenerator& g = s.Gen;
    switch (type) {
    case TValueType::Bit:
    case TValueType::Byte: g.GeneAsmPushWord(uint16_t(constantValue(c, 1))); break;
    case TValueType::Integer: g.GeneAsmPushWord(uint16_t(constantValue(c, 2))); break;
    case TValueType::Long: g.GeneAsmPushLong(constantValue(c, 4)); break;
    case TValueType::Real: {
        double value = c.Data.size() >= 6 ? decodeReal48(reinterpret_cast<const uint8_t*>(c.Data.constData())) : 0.0;
        pushRealConstant(s, QString::number(value, 'g', 15));
        break;
    }
    case TValueType::String: {
        QByteArray chars = c.Data;
        const int zero = chars.indexOf('\0');
        if (zero >= 0)
            chars.truncate(zero);
        pushStringConstant(s, decode1252(chars.left(255)));
        break;
    }
    }
    s.NextToken();
}

namespace {

// The value of a literal's text as QString::toUInt and toLongLong read it. The
// lexer's texts are mostly a few decimal digits, read here at once; any other
// text (a sign, more digits) goes through Qt's conversion.
bool shortDecimal(const QString& text, uint32_t& value)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < '0' || u > '9')
            return false;
        value = value * 10 + uint32_t(u - '0');
    }
    return true;
}

uint32_t toUInt(const QString& text)
{
    uint32_t v;
    return shortDecimal(text, v) ? v : text.toUInt();
}

int64_t toLongLong(const QString& text)
{
    uint32_t v;
    return shortDecimal(text, v) ? int64_t(v) : text.toLongLong();
}

}   // namespace

void ReadLiteral(TCompileState& s, TValueType as)
{
    TTraceScope trace(s, kUsingLocalConstant[int(as)], kUsingLocalConstantEnd[int(as)]);
    const TToken& t = s.Token();
    TCodeGenerator& g = s.Gen;
    switch (as) {
    case TValueType::Bit: g.GeneAsmPushWord(t.Text == QLatin1String("0") ? 0 : 1); break;
    case TValueType::Byte:
    case TValueType::Integer: g.GeneAsmPushWord(uint16_t(toUInt(t.Text))); break;
    case TValueType::Long: g.GeneAsmPushLong(uint32_t(toLongLong(t.Text))); break;
    case TValueType::Real: pushRealConstant(s, t.Text); break;
    case TValueType::String: pushStringConstant(s, t.Text.left(t.Len)); break;
    }
    s.NextToken();
}

void ReadByteOfIntegerVariable(TCompileState& s)
{
    TTraceScope trace(s, "Using byte from integer variable");
    ReadVariable(s);
    ExpectToken(s, {tkPoint}, QString());
    s.NextToken();
    ByteOrBitSelection(s);
}

void ReadByteOfIntegerConstant(TCompileState& s)
{
    TTraceScope trace(s, "Using byte from global integer constant");
    const TToken constant = s.Token();
    s.NextToken();
    ExpectToken(s, {tkPoint}, QString());
    s.NextToken();
    TToken selectorToken = s.Token();
    CompilerGlobals().Token = constant;   // the constant named before the point
    const uint32_t value = constantValue(findConstant(s), 2);
    CompilerGlobals().Token = selectorToken;
    if (selectorToken.Text == QLatin1String("L"))
        s.Gen.GeneAsmPushWord(uint16_t(value & 0xFF));
    else if (selectorToken.Text == QLatin1String("H"))
        s.Gen.GeneAsmPushWord(uint16_t(value >> 8 & 0xFF));
    else
        throw ESyntaxic("L or H expected");
    s.NextToken();
}
