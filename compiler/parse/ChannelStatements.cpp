#include "compiler/parse/ChannelStatements.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/parse/CompileState.h"
#include "compiler/parse/Expect.h"
#include "compiler/parse/FunctionFrame.h"
#include "compiler/parse/VariableAccess.h"
#include "model/project/CardList.h"
#include <algorithm>
#include <array>

namespace {

constexpr uint16_t kElse = 101;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kSerial1 = 1, kSerial2 = 2, kFileDevice = 3, kScreen = 4;
constexpr uint8_t kSerial1Slot = 10, kSerial2Slot = 11;
constexpr std::array<uint16_t, 9> kSpeedTable = {150, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200};

// The six words "Config comm" receives.
struct TLine {
    uint16_t Device = 0, Speed = 0, ParityEnabled = 0, DataBits = 0, StopBits = 0, OddParity = 0;
};

// The line written after the colon: speed, data bits, parity, stop bits,
// separated by commas (SERIAL1:9600,8,N,1).
TLine writtenLine(uint8_t device, const QString& text)
{
    TLine line;
    line.Device = device;
    const QStringList parts = text.mid(8).split(',');
    auto first = [&](int i) { return i < parts.size() && !parts[i].isEmpty() ? parts[i][0] : QChar(); };
    bool number = false;
    const unsigned speed = parts[0].left(5).toUInt(&number);
    static constexpr unsigned kWritable[] = {150, 300, 600, 1200, 2400, 4800, 9600, 19200};
    if (!number || std::find(std::begin(kWritable), std::end(kWritable), speed) == std::end(kWritable))
        throw ESyntaxic("Bad speed");
    line.Speed = uint16_t(speed);
    const QChar data = first(1);
    if (data < QLatin1Char('5') || data > QLatin1Char('8'))
        throw ESyntaxic("Bad data bit number");
    line.DataBits = uint16_t(data.unicode() - '0');
    const QChar parity = first(2).toUpper();
    if (parity != QLatin1Char('N') && parity != QLatin1Char('E') && parity != QLatin1Char('O'))
        throw ESyntaxic("Bad parity");
    line.ParityEnabled = parity != QLatin1Char('N');
    line.OddParity = parity == QLatin1Char('O');
    const QChar stop = first(3);
    if (stop != QLatin1Char('1') && stop != QLatin1Char('2'))
        throw ESyntaxic("Bad stop bit number");
    line.StopBits = uint16_t(stop.unicode() - '0');
    return line;
}

// The line set in the serial port's card record. Parity 1 is even and 2 odd,
// as the card dialog shows them, so only 2 passes the odd-parity word 1 (the
// written form's "O").
TLine cardLine(const TCompileState& s, uint8_t device)
{
    uint8_t speed = 0, data = 0, parity = 0, stop = 0;
    if (s.CardList) {
        const TCard& card = s.CardList->List[device == kSerial1 ? kSerial1Slot : kSerial2Slot];
        if (device == kSerial1)
            speed = card.Comm1.Speed, data = card.Comm1.Data, parity = card.Comm1.Parity, stop = card.Comm1.Stop;
        else
            speed = card.Comm2.Speed, data = card.Comm2.Data, parity = card.Comm2.Parity, stop = card.Comm2.Stop;
    }
    const QString port = device == kSerial1 ? QStringLiteral("serial1") : QStringLiteral("serial2");
    if (speed >= kSpeedTable.size())
        throw ESyntaxic("Bad speed parameter in " + port + " setup");
    if (parity > 2)
        throw ESyntaxic("Bad parity parameter in " + port + " setup");
    if (data > 4)
        throw ESyntaxic("Bad data parameters in " + port + " setup");
    if (stop > 1)
        throw ESyntaxic("Bad stop parameters in " + port + " setup");
    TLine line;
    line.Device = device;
    line.Speed = kSpeedTable[speed];
    line.ParityEnabled = parity != 0;
    line.DataBits = uint16_t(data + 4);
    line.StopBits = uint16_t(stop + 1);
    line.OddParity = parity == 2;
    return line;
}

// The device a string constant of OPEN names; for a serial port, its line
// configured first.
uint8_t openDevice(TCompileState& s, const QString& text)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("FILE:"))
        return kFileDevice;
    if (upper == QLatin1String("SCREEN:"))
        return kScreen;
    const QString port = upper.left(8);
    if (port != QLatin1String("SERIAL1:") && port != QLatin1String("SERIAL2:"))
        throw ESyntaxic("SERIAL1: or SERIAL2: expected");
    const uint8_t device = port[6] == QLatin1Char('1') ? kSerial1 : kSerial2;
    const TLine line = text.size() > 8 ? writtenLine(device, text) : cardLine(s, device);
    for (uint16_t w : {line.Device, line.Speed, line.ParityEnabled, line.DataBits, line.StopBits, line.OddParity})
        s.Gen.GeneAsmPushWord(w);
    CallRuntime(s, sysfn::ConfigComm);
    return device;
}

// "#" channel as the first word after a statement's keyword: its byte
// pushed, the token after it current.
uint8_t pushNamedChannel(TCompileState& s)
{
    const uint8_t channel = ChannelNumber(s);
    PushChannelByte(s, channel);
    s.NextToken();
    return channel;
}

// "(" channel ")" of TX485 and TEST: the channel's byte pushed, the token
// after the bracket current.
uint8_t bracketedChannel(TCompileState& s)
{
    s.NextToken();
    ExpectToken(s, {tkLeftBracket}, QString());
    s.NextToken();
    const uint8_t channel = pushNamedChannel(s);
    ExpectToken(s, {tkRightBracket}, QString());
    s.NextToken();
    return channel;
}

// The type code and second word "ReadComOk" receives for a local variable
// kind (40 bit .. 45 string).
struct TInputType {
    uint16_t Code, Size;
};
constexpr TInputType kInputTypes[] = {{4, 1}, {4, 1}, {4, 2}, {5, 4}, {2, 6}, {3, 255}};

void printItem(TCompileState& s, uint8_t channel)
{
    PushChannelByte(s, channel);
    StringExpression(s, true);
    CallRuntime(s, userfn::Print);
}

void printCarriageReturn(TCompileState& s, uint8_t channel)
{
    PushChannelByte(s, channel);
    s.Gen.GeneAsmPushWord(kCarriageReturn);
    CallRuntime(s, userfn::WriteChar);
}

}   // namespace

void PushChannelByte(TCompileState& s, uint8_t channel) { s.Gen.GeneAsmPushLocalByte(ChannelByteAddress(channel)); }

uint8_t ChannelNumber(TCompileState& s)
{
    ExpectToken(s, {tkNumber}, QString());
    const int channel = s.Token().Text.toInt();
    if (channel < kFirstChannel || channel > kLastChannel)
        throw ESyntaxic("Channel number 1 to 4 expected");
    return uint8_t(channel);
}

void CompileOpen(TCompileState& s)
{
    TTraceScope trace(s, "Open :", "End of Open");
    s.NextToken();
    ExpectToken(s, {tkLocalStringConstant}, QString());
    const uint8_t device = openDevice(s, s.Token().Text);
    s.NextToken();
    ExpectToken(s, {tkKeyWord}, QStringLiteral("AS"));
    s.NextToken();
    const uint8_t channel = ChannelNumber(s);
    s.Gen.GeneAsmModifyCharFromString(ChannelByteAddress(channel), 0, device);
    s.NextToken();
}

void CompileClose(TCompileState& s)
{
    TTraceScope trace(s, "Close :", "End of Close");
    s.NextToken();
    ChannelNumber(s);
    s.NextToken();
}

// A carriage return follows the first item unless a ";" follows it, and a
// later item only when a "," follows it; a separator at the end of the line
// adds nothing, and ELSE ends the statement (in a single-line IF).
void CompilePrint(TCompileState& s)
{
    TTraceScope trace(s, "Print :", "Print");
    s.NextToken();
    uint8_t channel = 1;
    if (s.Token().Kind == tkNumber) {
        channel = ChannelNumber(s);
        s.NextToken();
        ExpectComma(s);
    }
    printItem(s, channel);
    if (s.Token().Kind != tkSemicolon)
        printCarriageReturn(s, channel);
    while (s.Token().Kind == tkCommat || s.Token().Kind == tkSemicolon) {
        s.NextToken();
        const TToken& t = s.Token();
        if (t.Kind == tkEndOfLine || (t.Kind == tkKeyWord && t.Code == kElse))
            break;
        printItem(s, channel);
        if (s.Token().Kind == tkCommat)
            printCarriageReturn(s, channel);
    }
}

// The channel's byte is pushed once and stays under the calls, one per
// variable; the statement removes it after the last.
void CompileInput(TCompileState& s)
{
    TTraceScope trace(s, "Input :", "End of Input");
    TCodeGenerator& g = s.Gen;
    s.NextToken();
    if (s.Token().Kind == tkNumber) {
        pushNamedChannel(s);
        ExpectComma(s);
    } else {
        PushChannelByte(s, 1);
    }
    const TKindSet variables = TKindSet::range(tkLocalBitVariable, tkLocalStringVariable);
    ExpectToken(s, variables, QString());
    do {
        const TInputType& type = kInputTypes[s.Token().Kind - tkLocalBitVariable];
        const bool string = s.Token().Kind == tkLocalStringVariable;
        const uint16_t variable = LocalVariableAddress(s);
        const uint16_t status = s.Heap.Alloc(tkLocalByteVariable);
        g.GeneAsmPushWord(type.Code);
        g.GeneAsmPushWord(type.Size);
        g.GeneAsmPushLocalAdress(string ? uint16_t(variable + 1) : variable);
        g.GeneAsmPushLocalAdress(status);
        CallRuntime(s, sysfn::ReadComOk);
        s.Heap.Release(status, tkLocalByteVariable);
        s.NextToken();
        ExpectToken(s, {tkCommat, tkSemicolon}, QString());
        s.NextToken();
    } while (variables.contains(s.Token().Kind));
    g.GeneAsmPopWord();
}

void CompileClearChannel(TCompileState& s)
{
    constexpr uint16_t kClearIn = 67;
    const bool in = s.Token().Code == kClearIn;
    TTraceScope trace(s, in ? "ClearIn :" : "ClearOut :", in ? "End of ClearIn" : "End of ClearOut");
    s.NextToken();
    pushNamedChannel(s);
    CallRuntime(s, in ? sysfn::ResetCom : sysfn::RewriteCom);
}

void CompileSeek(TCompileState& s)
{
    TTraceScope trace(s, "Seek :", "End of Seek");
    s.NextToken();
    pushNamedChannel(s);
    ExpectComma(s);
    LongExpression(s);
    CallRuntime(s, userfn::SetSeek);
}

void CompileTx485(TCompileState& s)
{
    TTraceScope trace(s, "TX485 :", "End of TX485");
    bracketedChannel(s);
    ExpectToken(s, {tkEqual}, QString());
    s.NextToken();
    IntegerExpression(s);
    CallRuntime(s, sysfn::Tx485);
}

// The line is switched to sending and back: the channel's byte with 1, then
// with 0.
void CompileTest(TCompileState& s)
{
    TTraceScope trace(s, "TX485 :", "End of TX485");
    const uint8_t channel = bracketedChannel(s);
    s.Gen.GeneAsmPushWord(1);
    CallRuntime(s, sysfn::Tx485);
    PushChannelByte(s, channel);
    s.Gen.GeneAsmPushWord(0);
    CallRuntime(s, sysfn::Tx485);
}
