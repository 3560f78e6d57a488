#include "compiler/parse/CardStatements.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/FunctionFrame.h"

namespace {

constexpr uint8_t kLocalStringKind = 45;
// The third byte of STARTCAN when the text leaves it out.
constexpr uint16_t kStartCanDefault = 50;
constexpr uint16_t kStartCan = 291;

// One keyword of the CANopen card: its statement and its function, each with
// the arguments after the card (b byte, i integer, l long, s string
// expression) and the runtime function called. A function answers in the
// type `result`; a string answer comes through a temporary.
struct TCanRow {
    uint16_t Code;
    const char* StatementArguments;   // nullptr: no statement
    TUserFunction Statement;
    const char* FunctionArguments;   // nullptr: no function
    TUserFunction Function;
    TValueType Result;
};

using enum TUserFunction;
constexpr TValueType kBit = TValueType::Bit, kByte = TValueType::Byte, kInteger = TValueType::Integer,
                     kLong = TValueType::Long, kString = TValueType::String;

const TCanRow kCanRows[] = {
    {kStartCan, "bb", StartCan, nullptr, StartCan, kBit},   // STARTCAN, the third byte optional
    {302, "", StopCan, nullptr, StopCan, kBit},   // STOPCAN
    {275, "ll", SetupCan, nullptr, SetupCan, kBit},   // SETUPCAN
    {53, "ibb", WriteByteSetup, "ib", ReadByteSetup, kByte},   // CANSETUP#
    {55, "ibi", WriteWordSetup, "ib", ReadWordSetup, kInteger},   // CANSETUP%
    {54, "ibl", WriteLongSetup, "ib", ReadLongSetup, kLong},   // CANSETUP&
    {47, "ib", WriteByteLocal, "i", ReadByteLocal, kByte},   // CANLOCAL#
    {49, "ii", WriteWordLocal, "i", ReadWordLocal, kInteger},   // CANLOCAL%
    {48, "il", WriteLongLocal, "i", ReadLongLocal, kLong},   // CANLOCAL&
    {50, "ibb", WriteByteRemote, "ib", ReadByteRemote, kByte},   // CANREMOTE#
    {52, "ibi", WriteWordRemote, "ib", ReadWordRemote, kInteger},   // CANREMOTE%
    {51, "ibl", WriteLongRemote, "ib", ReadLongRemote, kLong},   // CANREMOTE&
    // The string functions' arguments are read by pdoArguments and pushCanCard.
    {220, "bs", WritePDO, "b", ReadPDO, kString},   // PDO
    {43, "s", WriteCan, "", ReadCan, kString},   // CAN
    {44, nullptr, ReadError, "", ReadError, kBit},   // CANERROR
    {45, nullptr, ReadErrorCounter, "", ReadErrorCounter, kInteger},   // CANERRORCOUNTER
    {46, nullptr, ReadCanEvent, "", ReadCanEvent, kBit},   // CANEVENT
    {263, nullptr, ReadSDOEvent, "", ReadSDOEvent, kBit},   // SDOEVENT
    {264, nullptr, ReadSDOIndex, "", ReadSDOIndex, kInteger},   // SDOINDEX
    {265, nullptr, ReadSDOSubIndex, "", ReadSDOSubIndex, kByte},   // SDOSUBINDEX
    {221, nullptr, ReadPDOEvent, "b", ReadPDOEvent, kBit},   // PDOEVENT
};

const char* runtimeName(TUserFunction f) { return FindRuntimeFunction(f)->comment; }

// card = card symbol of the CANopen card: its slot counted from 1.
void pushCanCard(TCompileState& s)
{
    ExpectToken(s, {tkKXN}, QString());
    s.Gen.GeneAsmPushWord(uint16_t(s.Token().Len + 1));
    s.NextToken();
}

// "," and an argument expression for each letter.
void canArguments(TCompileState& s, const char* letters)
{
    for (const char* a = letters; *a; ++a) {
        ExpectComma(s);
        switch (*a) {
        case 'b': ByteExpression(s); break;
        case 'i': IntegerExpression(s); break;
        case 'l': LongExpression(s); break;
        default: StringExpression(s, false); break;
        }
    }
}

// The arguments of the two string functions, read inside the frame of
// their temporary: PDO's card and PDO number, CAN's card.
void pdoArguments(TCompileState& s)
{
    pushCanCard(s);
    canArguments(s, "b");
}

}   // namespace

// can statement = keyword "(" card { "," argument } ")"
// STARTCAN "(" card "," byte "," byte [ "," byte ] ")"
void CompileCanStatement(TCompileState& s)
{
    const TCanRow& row = RowOf<TCanRow>(kCanRows, s.Token().Code);
    const char* name = runtimeName(row.Statement);
    TTraceScope trace(s, QString::fromLatin1(name) + " :", "End of " + QString::fromLatin1(name));
    s.NextToken();
    ExpectLeftBracket(s);
    pushCanCard(s);
    canArguments(s, row.StatementArguments);
    if (row.Code == kStartCan) {
        if (s.Token().Kind == tkCommat)
            canArguments(s, "b");
        else
            s.Gen.GeneAsmPushWord(kStartCanDefault);
    }
    ExpectRightBracket(s);
    CallRuntime(s, row.Statement);
}

// can function = keyword "(" card { "," argument } ")"
TValueType CompileCanFunction(TCompileState& s, TValueType)
{
    const TCanRow& row = RowOf<TCanRow>(kCanRows, s.Token().Code);
    const char* name = runtimeName(row.Function);
    TTraceScope trace(s, QString::fromLatin1(name) + " :", "End of " + QString::fromLatin1(name));
    if (row.Result == kString) {
        CallWritingTemporary(s, kLocalStringKind, row.Function == ReadPDO ? pdoArguments : pushCanCard, row.Function);
        return kString;
    }
    s.NextToken();
    ExpectLeftBracket(s);
    pushCanCard(s);
    canArguments(s, row.FunctionArguments);
    ExpectRightBracket(s);
    CallRuntime(s, row.Function);
    if (row.Result == kLong)
        s.Gen.GeneAsmPushDXAX();
    else
        s.Gen.GeneAsmPushAX();
    return row.Result;
}
