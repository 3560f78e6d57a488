#include "tests/runtime/RuntimeStub.h"
#include "model/codec/Real48.h"
#include <unicorn/unicorn.h>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

int argumentSize(char kind)
{
    return kind == 'w' ? 2 : 4;
}

// What a function model gives back.
struct Answer {
    bool set = false;
    uint32_t value = 0;   // AX, or DX:AX for a long
    std::string error;
};

using Model = std::function<void(TEmulator&, const std::vector<RuntimeArgument>&, Answer&)>;

QByteArray readFar(const TEmulator& emu, const RuntimeArgument& a, int count)
{
    return emu.Read(a.segment(), a.offset(), count);
}

double readReal(const TEmulator& emu, const RuntimeArgument& a)
{
    const QByteArray b = readFar(emu, a, 6);
    return decodeReal48(reinterpret_cast<const uint8_t*>(b.constData()));
}

void writeReal(TEmulator& emu, const RuntimeArgument& a, double value, Answer& answer)
{
    const std::optional<Real48> r = tryEncodeReal48(value);
    if (!r) {
        answer.error = "real out of range";
        return;
    }
    emu.Write(a.segment(), a.offset(), QByteArray(reinterpret_cast<const char*>(r->data()), 6));
}

QByteArray readString(const TEmulator& emu, const RuntimeArgument& a)
{
    const int length = uint8_t(readFar(emu, a, 1)[0]);
    return emu.Read(a.segment(), static_cast<uint16_t>(a.offset() + 1), length);
}

void writeString(TEmulator& emu, const RuntimeArgument& a, const QByteArray& text)
{
    emu.Write(a.segment(), a.offset(), QByteArray(1, char(text.size())) + text);
}

Model realArithmetic(double (*op)(double, double))
{
    return [op](TEmulator& emu, const std::vector<RuntimeArgument>& args, Answer& answer) {
        const double right = readReal(emu, args[1]);
        if (op == nullptr && right == 0) {
            answer.error = "real division by zero";
            return;
        }
        const double left = readReal(emu, args[0]);
        writeReal(emu, args[2], op ? op(left, right) : left / right, answer);
    };
}

Model realComparison(bool (*relation)(double, double))
{
    return [relation](TEmulator& emu, const std::vector<RuntimeArgument>& args, Answer& answer) {
        answer.set = true;
        answer.value = relation(readReal(emu, args[0]), readReal(emu, args[1])) ? 1 : 0;
    };
}

// Character codes first, then length, as length-prefixed strings compare.
int compareStrings(const QByteArray& a, const QByteArray& b)
{
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return uint8_t(a[i]) < uint8_t(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const std::map<std::pair<RuntimeKind, uint8_t>, Model>& models()
{
    using K = RuntimeKind;
    static const std::map<std::pair<RuntimeKind, uint8_t>, Model> table = {
        {{K::System, RuntimeNumber(sysfn::ReadSavedVar)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             const QByteArray bytes = emu.Read(TEmulator::kSavedSegment, uint16_t(a[0].value), int(a[2].value));
             emu.Write(a[1].segment(), a[1].offset(), bytes);
         }},
        {{K::System, RuntimeNumber(sysfn::CompareString)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             const int c = compareStrings(readString(emu, a[0]), readString(emu, a[1]));
             // The answer is in AL; AH holds whatever the runtime left there.
             answer.set = true;
             answer.value = 0xA500u | (c < 0 ? 0xFFu : c > 0 ? 0x01u : 0x00u);
         }},
        {{K::System, RuntimeNumber(sysfn::AddString)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             const int limit = int(std::min<uint32_t>(a[3].value, 255));
             writeString(emu, a[2], (readString(emu, a[0]) + readString(emu, a[1])).left(limit));
         }},
        {{K::System, RuntimeNumber(sysfn::NegReal)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             writeReal(emu, a[1], -readReal(emu, a[0]), answer);
         }},
        {{K::System, RuntimeNumber(sysfn::AddReal)}, realArithmetic([](double x, double y) { return x + y; })},
        {{K::System, RuntimeNumber(sysfn::SubReal)}, realArithmetic([](double x, double y) { return x - y; })},
        {{K::System, RuntimeNumber(sysfn::MulReal)}, realArithmetic([](double x, double y) { return x * y; })},
        {{K::System, RuntimeNumber(sysfn::DivReal)}, realArithmetic(nullptr)},
        {{K::User, RuntimeNumber(userfn::RealPower)}, realArithmetic([](double x, double y) { return std::pow(x, y); })},
        {{K::System, RuntimeNumber(sysfn::RealLT)}, realComparison([](double x, double y) { return x < y; })},
        {{K::System, RuntimeNumber(sysfn::RealLE)}, realComparison([](double x, double y) { return x <= y; })},
        {{K::System, RuntimeNumber(sysfn::RealEQ)}, realComparison([](double x, double y) { return x == y; })},
        {{K::System, RuntimeNumber(sysfn::RealGE)}, realComparison([](double x, double y) { return x >= y; })},
        {{K::System, RuntimeNumber(sysfn::RealGT)}, realComparison([](double x, double y) { return x > y; })},
        {{K::System, RuntimeNumber(sysfn::LongToReal)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             writeReal(emu, a[1], double(int32_t(a[0].value)), answer);
         }},
    };
    return table;
}

// Takes the arguments off the stack; the last one pushed is on top.
std::vector<RuntimeArgument> popArguments(TEmulator& emu, const char* shape)
{
    const int count = int(std::strlen(shape));
    std::vector<RuntimeArgument> args(count);
    uint16_t sp = emu.SP();
    for (int i = count - 1; i >= 0; --i) {
        const char kind = shape[i];
        const QByteArray b = emu.Read(TEmulator::kStackSegment, sp, argumentSize(kind));
        uint32_t value = uint8_t(b[0]) | uint32_t(uint8_t(b[1])) << 8;
        if (kind != 'w')
            value |= uint32_t(uint8_t(b[2])) << 16 | uint32_t(uint8_t(b[3])) << 24;
        args[i] = {kind, value};
        sp = static_cast<uint16_t>(sp + argumentSize(kind));
    }
    emu.SetRegister(UC_X86_REG_SP, sp);
    return args;
}

std::string hexWord(uint16_t w)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04Xh", w);
    return buffer;
}

}

std::string RuntimeStub::Serve(TEmulator& emu, RuntimeCall& call)
{
    const uint16_t cs = static_cast<uint16_t>(emu.Register(UC_X86_REG_CS));
    const QByteArray w = emu.Read(cs, call.ip, 2);
    const uint16_t word = static_cast<uint16_t>(uint8_t(w[0]) | uint8_t(w[1]) << 8);
    emu.SetRegister(UC_X86_REG_IP, static_cast<uint16_t>(call.ip + 2));

    if (!DecodeRuntimeCallWord(word, call.kind, call.number))
        return "INT 0EDh with the data word " + hexWord(word) + ", which names no function";
    const TRuntimeFunction* f = FindRuntimeFunction(call.kind, call.number);
    if (f == nullptr)
        return "INT 0EDh: the runtime has no function for the word " + hexWord(word);
    call.name = f->comment;
    if (f->arguments == nullptr)
        return "runtime function " + call.name + ": its arguments are not described";
    call.arguments = popArguments(emu, f->arguments);

    Answer answer;
    const auto model = models().find({call.kind, call.number});
    if (model != models().end())
        model->second(emu, call.arguments, answer);
    const auto scripted = emu.Answers.find({call.kind, call.number});
    if (scripted != emu.Answers.end()) {
        answer.set = true;
        answer.value = scripted->second;
    }
    if (!answer.error.empty())
        return call.name + ": " + answer.error;
    if (answer.set || f->result != 'n') {
        emu.SetRegister(UC_X86_REG_AX, answer.value & 0xFFFF);
        if (f->result == 'd')
            emu.SetRegister(UC_X86_REG_DX, answer.value >> 16);
    }
    return "";
}
