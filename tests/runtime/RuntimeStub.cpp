/*
 * Stands in for the runtime of an emulated 16-bit program. Serve takes a call whose data word
 * follows the interrupt instruction, decodes that word into a kind and a number, pops the
 * arguments the function's description lists, and runs the model found in a table under that pair.
 * Models read and write emulated memory through far addresses, keep device state in the emulator
 * object, and hand results or errors back in an Answer. Values scripted in emu.Answers then
 * replace the model's value, and the outcome goes to AX or DX:AX. An empty string from Serve means
 * success, other text is the error.
 */
#include "tests/runtime/RuntimeStub.h"
#include "model/codec/Real48.h"
#include <QDate>
#include <unicorn/unicorn.h>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Size in bytes of one argument on the stack. Every kind other than 'w' takes four, so far
// addresses ('f') and longs are popped alike.
int argumentSize(char kind)
{
    return kind == 'w' ? 2 : 4;
}

// What a function model gives back.
struct Answer {
    // Makes Serve load the registers even for a function described as having no result. Models
    // that only write to memory leave it false.
    bool set = false;
    uint32_t value = 0;   // AX, or DX:AX for a long
    // Any text here makes Serve return it, prefixed with the function's name, before AX or DX is
    // touched.
    std::string error;
};

using Model = std::function<void(TEmulator&, const std::vector<RuntimeArgument>&, Answer&)>;

// Takes count bytes from the address held in the argument, so it makes sense only for far-address
// arguments.
QByteArray readFar(const TEmulator& emu, const RuntimeArgument& a, int count)
{
    return emu.Read(a.segment(), a.offset(), count);
}

// A real occupies six bytes in emulated memory and is worked on as a double. Results are rounded
// back to six bytes only when writeReal stores them.
double readReal(const TEmulator& emu, const RuntimeArgument& a)
{
    const QByteArray b = readFar(emu, a, 6);
    return decodeReal48(reinterpret_cast<const uint8_t*>(b.constData()));
}

// Encodes before writing, so a value that has no six-byte form leaves the destination as it was
// and is reported through answer.error.
void writeReal(TEmulator& emu, const RuntimeArgument& a, double value, Answer& answer)
{
    const std::optional<Real48> r = tryEncodeReal48(value);
    if (!r) {
        answer.error = "real out of range";
        return;
    }
    emu.Write(a.segment(), a.offset(), QByteArray(reinterpret_cast<const char*>(r->data()), 6));
}

// The first byte is the length, so the text is 0 to 255 characters long and may contain zero
// bytes. The cast keeps the offset inside the segment: text after a length byte at FFFFh starts at
// 0000h.
QByteArray readString(const TEmulator& emu, const RuntimeArgument& a)
{
    const int length = uint8_t(readFar(emu, a, 1)[0]);
    return emu.Read(a.segment(), static_cast<uint16_t>(a.offset() + 1), length);
}

// Does not shorten the text. The length goes into one byte, so callers must cut the text to 255
// characters and to the destination's capacity first; 256 characters would be stored with length
// 0.
void writeString(TEmulator& emu, const RuntimeArgument& a, const QByteArray& text)
{
    emu.Write(a.segment(), a.offset(), QByteArray(1, char(text.size())) + text);
}

// Builds a model for two operands and a destination, all three far addresses. A null op stands for
// division, the one operation that needs its right operand checked.
Model realArithmetic(double (*op)(double, double))
{
    return [op](TEmulator& emu, const std::vector<RuntimeArgument>& args, Answer& answer) {
        const double right = readReal(emu, args[1]);
        // Checked before anything is written, so a division by zero leaves the destination
        // unchanged.
        if (op == nullptr && right == 0) {
            answer.error = "real division by zero";
            return;
        }
        const double left = readReal(emu, args[0]);
        // Both operands have been read by now, so the destination may be the address of either
        // one, as in A = A + B.
        writeReal(emu, args[2], op ? op(left, right) : left / right, answer);
    };
}

// Unlike the arithmetic models, which store a real, this one answers in AX: 1 when the relation
// holds, 0 when not.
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
    // Only the common length is compared character by character. Codes are taken as unsigned, so
    // E9h sorts after 7Ah although it is negative as a signed char.
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return uint8_t(a[i]) < uint8_t(b[i]) ? -1 : 1;
    // Reached when one text starts with the other: "AB" against "ABC" gives -1, and two empty
    // texts give 0.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// ---- variables ----
// Global variables lie in the data segment at the far address the call
// passes, elements one after the other; saved variables in the stub's save
// table at kSavedSegment, at their number less 400. Indexes count from 1 and
// are checked against the element count, as the runtime does.

uint16_t word(const RuntimeArgument& a) { return uint16_t(a.value); }

// Index 0 fails, and so does every index when count is 0. A negative index arrives as a large
// unsigned word, -1 as 65535. Callers must stop on false, since the element address has not been
// checked.
bool checkIndex(uint16_t index, uint16_t count, Answer& answer)
{
    if (index >= 1 && index <= count)
        return true;
    // For index 6 of 5 elements the message is "index 6 outside 1..5".
    answer.error = "index " + std::to_string(index) + " outside 1.." + std::to_string(count);
    return false;
}

// Assembles up to four bytes, lowest first: 34h 12h gives 1234h. Nothing is sign-extended, so a
// byte FFh comes back as 255.
uint32_t readValue(const TEmulator& emu, uint16_t segment, uint16_t offset, int size)
{
    const QByteArray b = emu.Read(segment, offset, size);
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= uint32_t(uint8_t(b[i])) << (8 * i);
    return v;
}

// The counterpart of readValue. Bits above size bytes are dropped, so a word of -1 and a long of
// -1 both store FFh as a single byte.
void writeValue(TEmulator& emu, uint16_t segment, uint16_t offset, int size, uint32_t v)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(v >> (8 * i));
    emu.Write(segment, offset, b);
}

// Where an element is: global (far address, index, count) or saved (number, index).
struct Place {
    uint16_t segment, offset;
};

// Expects the variable's number first and the index second. Number 410, index 3 and size 2 give
// offset 10 + 2 * 2 = 14. The index is used as given, because no element count is among the
// arguments read here.
Place savedPlace(const std::vector<RuntimeArgument>& a, int size)
{
    return {TEmulator::kSavedSegment, uint16_t(word(a[0]) - 400 + (word(a[1]) - 1) * size)};
}

// A whole element written: size bytes of the value argument (a word, a long,
// or what a far address points at).
Model writeGlobal(int size)
{
    // The arguments are the array's far address, index, element count and value. size is captured
    // by value because the lambda outlives this function in the model table.
    return [size](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
        if (!checkIndex(word(a[1]), word(a[2]), answer))
            return;
        // Index 1 is the address passed itself. With size 6, index 3 lies 12 bytes further on.
        const uint16_t at = uint16_t(a[0].offset() + (word(a[1]) - 1) * size);
        const RuntimeArgument& v = a[3];
        // A real does not fit in an argument, so its address is passed and its six bytes are
        // copied unchanged, without a trip through double.
        if (v.kind == 'f')
            emu.Write(a[0].segment(), at, readFar(emu, v, size));
        else
            writeValue(emu, a[0].segment(), at, size, v.value);
    };
}

// Each bit element fills a whole byte, so the index moves the address by one byte and just the
// lowest bit of the value is kept. ReadGlobalBit relies on this layout when it reads one byte.
Model writeGlobalBit()
{
    return [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
        if (checkIndex(word(a[1]), word(a[2]), answer))
            writeValue(emu, a[0].segment(), uint16_t(a[0].offset() + word(a[1]) - 1), 1, a[3].value & 1);
    };
}

// One bit (numbered from 1) of an element of size bytes set to the last argument.
void setBit(TEmulator& emu, Place p, int size, uint16_t bitNumber, uint32_t bit, Answer& answer)
{
    // Also keeps the shift below 32: the largest element is 4 bytes, so bitNumber - 1 is at most
    // 31.
    if (bitNumber < 1 || bitNumber > size * 8) {
        answer.error = "bit number " + std::to_string(bitNumber) + " outside the element";
        return;
    }
    // Read, change and write back, so the element's other bits survive. Setting bit 2 of 05h uses
    // mask 02h and gives 07h; clearing bit 1 of 05h gives 04h.
    uint32_t v = readValue(emu, p.segment, p.offset, size);
    const uint32_t mask = 1u << (bitNumber - 1);
    v = (bit & 1) ? (v | mask) : (v & ~mask);
    writeValue(emu, p.segment, p.offset, size, v);
}

// Here the index selects an element of size bytes and the fourth argument a bit within it, so two
// range checks apply: checkIndex for the element and setBit for the bit.
Model writeGlobalBitOf(int size)
{
    return [size](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
        if (checkIndex(word(a[1]), word(a[2]), answer))
            setBit(emu, {a[0].segment(), uint16_t(a[0].offset() + (word(a[1]) - 1) * size)}, size, word(a[3]),
                   a[4].value, answer);
    };
}

Model readGlobal(int size)
{
    return [size](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
        if (!checkIndex(word(a[1]), word(a[2]), answer))
            return;
        const uint16_t at = uint16_t(a[0].offset() + (word(a[1]) - 1) * size);
        // Set only after the index check, so a bad index ends in the error and not in a value.
        answer.set = true;
        // A real's answer is the element's far address; the others its value.
        answer.value = size == 6 ? (uint32_t(a[0].segment()) << 16 | at) : readValue(emu, a[0].segment(), at, size);
    };
}

// Follows writeGlobal but finds the element through savedPlace, so the arguments are number, index
// and value, with the value third.
Model writeSaved(int size)
{
    return [size](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
        const Place p = savedPlace(a, size);
        if (a[2].kind == 'f')
            emu.Write(p.segment, p.offset, readFar(emu, a[2], size));
        else
            writeValue(emu, p.segment, p.offset, size, a[2].value);
    };
}

Model readSaved(int size)
{
    return [size](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
        const Place p = savedPlace(a, size);
        // A saved real is copied to a destination passed as third argument, whereas readGlobal
        // answers with the element's address. The model sets no answer in that case.
        if (size == 6) {
            emu.Write(a[2].segment(), a[2].offset(), emu.Read(p.segment, p.offset, 6));
            return;
        }
        answer.set = true;
        answer.value = readValue(emu, p.segment, p.offset, size);
    };
}

// Arguments are number, index, bit number and bit value. The bit number is checked in setBit.
Model writeSavedBitOf(int size)
{
    return [size](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
        setBit(emu, savedPlace(a, size), size, word(a[2]), a[3].value, answer);
    };
}

// The byte selected by 0 (low) or 1 (high) for globals, 1 or 2 for saved ones.
void setByte(TEmulator& emu, Place p, int high, uint32_t byte)
{
    // Works on a 16-bit element and keeps the other half. From 1234h, writing 56h gives 5634h with
    // high nonzero and 1256h with high zero.
    uint32_t v = readValue(emu, p.segment, p.offset, 2);
    v = high ? ((v & 0x00FF) | (byte & 0xFF) << 8) : ((v & 0xFF00) | (byte & 0xFF));
    writeValue(emu, p.segment, p.offset, 2, v);
}

// ---- real functions, strings, clocks and channels ----

Model realFunction(double (*f)(double))
{
    // The source is read completely before the destination is written, so both may be the same
    // address.
    return [f](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
        writeReal(emu, a[1], f(readReal(emu, a[0])), answer);
    };
}

// A string function of a source string writing into a destination of the
// capacity given by its last argument.
Model stringFunction(QByteArray (*f)(const QByteArray&, const std::vector<RuntimeArgument>&))
{
    // Shared frame of the string models: source first, destination second, capacity last, and
    // anything between belongs to f, which gets the whole list for that reason. The cut to the
    // capacity and to 255 happens here, so f may return a longer text.
    return [f](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
        writeString(emu, a[1], f(readString(emu, a[0]), a).left(int(std::min<uint32_t>(a.back().value, 255))));
    };
}

QByteArray trimmed(const QByteArray& text, bool left)
{
    // Strips one side only, and only spaces; tabs stay. Keeping first below last stops the loops
    // on a text of spaces, which becomes empty.
    int first = 0, last = int(text.size());
    if (left)
        while (first < last && text[first] == ' ')
            ++first;
    else
        while (last > first && text[last - 1] == ' ')
            --last;
    return text.mid(first, last - first);
}

// The real as text: up to 10 significant digits, no exponent below 1e10.
QByteArray realText(double x) { return QByteArray::number(x, 'g', 10); }

// digits: the width filled with the fill character (0: the number in its
// shortest form, as a numeric PRINT item shows it); precision: digits after
// the point; sign: a "+" before a positive value; left: the fill after the
// number instead of before it.
QByteArray formatReal(double x, int digits, int precision, char fill, bool sign, bool left)
{
    // With digits 0 the precision is ignored, and no padding follows since no text is shorter than
    // 0.
    QByteArray text = digits == 0 ? realText(x) : QByteArray::number(x, 'f', precision);
    // Zero counts as positive here and gets a "+". The sign is added before the width is measured,
    // so it uses up one position.
    if (sign && x >= 0)
        text.prepend('+');
    // A text longer than the width is kept whole. For 3.14159 with 8 digits, precision 2, fill '*'
    // and sign, "+3.14" has 5 characters and becomes "***+3.14", or "+3.14***" with left.
    if (text.size() < digits) {
        const QByteArray padding(digits - text.size(), fill);
        text = left ? text + padding : padding + text;
    }
    return text;
}

// CRC-16 with the polynomial A001h from FFFFh (the Modbus check).
uint16_t crc16(const QByteArray& text)
{
    // Bits are taken lowest first, which is why the register shifts right and the polynomial is in
    // reversed form. An empty text returns FFFFh, and "123456789" gives 4B37h.
    uint16_t crc = 0xFFFF;
    for (char c : text) {
        // Through uint8_t, so a character from 80h up does not sign-extend and disturb the high
        // byte.
        crc ^= uint8_t(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// Pads but never cuts, so a number of three digits stays three digits long.
QByteArray twoDigits(uint32_t n) { return QByteArray::number(n).rightJustified(2, '0'); }

// The clock's time is the seconds since midnight, its date year << 16 |
// month << 8 | day.
QByteArray timeText(uint32_t t) { return twoDigits(t / 3600) + ":" + twoDigits(t / 60 % 60) + ":" + twoDigits(t % 60); }
// Unpacks the date as day/month/year: 2024 << 16 | 3 << 8 | 7 becomes "07/03/2024". In the time
// text above, 3725 seconds become "01:02:05".
QByteArray dateText(uint32_t d)
{
    return twoDigits(d & 0xFF) + "/" + twoDigits(d >> 8 & 0xFF) + "/" +
        QByteArray::number(d >> 16).rightJustified(4, '0');
}

// One line typed on the channel's device, read into a variable of the type
// code and size given: 4 a bit, byte or integer of size bytes, 5 a long, 2
// a real, 3 a string whose characters start at the address (its length byte
// just before), 0 the characters of INPUT$ (see there). The status byte is 1 when a value was read, 0 when the line
// was missing or no number.
void readComOk(TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer)
{
    // Relies on Serve having popped this function's own arguments first; before that the top of
    // the stack would be the last argument and not the channel.
    const uint16_t channel = emu.StackWord(0);   // pushed once by the statement, left there
    std::deque<QByteArray>& lines = emu.Typed[channel];
    uint8_t status = 0;
    // With nothing typed, the variable is left alone and 0 is written through the last address.
    // For INPUT$ that byte is the length, so it reads as an empty string.
    if (!lines.empty()) {
        const QByteArray line = lines.front();
        // The line is used up even if it turns out not to be a number, so the next read gets the
        // following line.
        lines.pop_front();
        bool ok = true;
        switch (word(a[0])) {
        case 4: {
            const long v = line.trimmed().toLong(&ok);
            // On a failed conversion the variable keeps its old value and only the status tells.
            // Size 1 stores one byte, any other size two, so "-1" becomes FFh or FFFFh.
            if (ok)
                writeValue(emu, a[2].segment(), a[2].offset(), word(a[1]) == 1 ? 1 : 2, uint32_t(v));
            break;
        }
        case 5: {
            const long v = line.trimmed().toLong(&ok);
            if (ok)
                writeValue(emu, a[2].segment(), a[2].offset(), 4, uint32_t(v));
            break;
        }
        case 2: {
            const double v = line.trimmed().toDouble(&ok);
            if (ok)
                writeReal(emu, a[2], v, answer);
            break;
        }
        case 3: {
            // Cut to the size argument and to 255, the largest value the length byte can hold. Any
            // line counts as read, an empty one included.
            const QByteArray text = line.left(int(std::min<uint16_t>(word(a[1]), 255)));
            // The address names the first character, so the write starts one byte earlier to place
            // length and text together.
            emu.Write(a[2].segment(), uint16_t(a[2].offset() - 1), QByteArray(1, char(text.size())) + text);
            break;
        }
        case 0: {
            // INPUT$: up to the count of characters at the address, and their
            // number in the byte the last address names (the string's length).
            const QByteArray text = line.left(int(std::min<uint16_t>(word(a[1]), 255)));
            emu.Write(a[2].segment(), a[2].offset(), text);
            writeValue(emu, a[3].segment(), a[3].offset(), 1, uint32_t(text.size()));
            // Leaves before the status is written, because the last address holds the length here
            // and a status would overwrite it.
            return;
        }
        // An unknown type code is an error of the call, not a failed read, so no status byte is
        // written.
        default: answer.error = "type code " + std::to_string(word(a[0])); return;
        }
        status = ok ? 1 : 0;
    }
    writeValue(emu, a[3].segment(), a[3].offset(), 1, status);
}

// The PLC input image of input card c: a fixed pattern that differs from
// card to card, so a test sees which card and which bit was read.
constexpr uint32_t kPlcInputPattern = 0x00C3A55A;
// Card 0 gives 00C3A55Ah and card 1 gives 00C3A55Bh. The upper 16 bits are not zero, so a test can
// also tell whether DX was used.
uint32_t plcInputImage(uint16_t card) { return kPlcInputPattern + card; }

// Serves three functions of the table, which therefore see the same image for the same card.
void plcGetInp(TEmulator&, const std::vector<RuntimeArgument>& a, Answer& answer)
{
    answer.set = true;
    answer.value = plcInputImage(uint16_t(a[0].value));
}

// Maps a function's kind and number to its model. Both are needed for a match, as the kind is part
// of what the call word decodes to. A function without an entry is still served, with its scripted
// value or 0.
const std::map<std::pair<RuntimeKind, uint8_t>, Model>& models()
{
    using K = RuntimeKind;
    // Built once, on the first call, and shared by all emulators. Models must therefore keep their
    // state in the TEmulator they are given and not in captured variables.
    static const std::map<std::pair<RuntimeKind, uint8_t>, Model> table = {
        // The cards: parameters kept by slot and number, the PLC images.
        {{K::User, RuntimeNumber(userfn::WriteRealParam)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             emu.CardParameters[{uint16_t(a[0].value), uint16_t(a[1].value)}] = readReal(emu, a[2]);
         }},
        {{K::User, RuntimeNumber(userfn::ReadRealParam)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             // Reads what WriteRealParam stored under the same slot and number. The value was kept
             // as a double, so it is encoded to six bytes only here.
             writeReal(emu, a[2], emu.CardParameters[{uint16_t(a[0].value), uint16_t(a[1].value)}], answer);
         }},
        {{K::User, RuntimeNumber(userfn::PlcGetInp)}, plcGetInp},
        {{K::User, RuntimeNumber(userfn::PlcGetInpPe)}, plcGetInp},
        {{K::User, RuntimeNumber(userfn::PlcGetInpNe)}, plcGetInp},
        {{K::User, RuntimeNumber(userfn::PlcGetOut)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             answer.set = true;
             answer.value = emu.PlcOutputs[uint16_t(a[0].value)];
         }},
        {{K::User, RuntimeNumber(userfn::PlcSetOut)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             uint16_t& image = emu.PlcOutputs[uint16_t(a[0].value)];
             const uint16_t bits = uint16_t(a[1].value), mask = uint16_t(a[2].value);
             // Only bits set in the mask change. With image 00F0h, bits 000Fh and mask 0003h the
             // result is 00F3h. The image is a reference, so PlcGetOut sees the change.
             image = uint16_t((image & ~mask) | (bits & mask));
         }},
        {{K::System, RuntimeNumber(sysfn::ReadSavedVar)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             // The offset into the save table is taken as passed, without the subtraction of 400
             // that savedPlace makes. The third argument is the number of bytes to copy.
             const QByteArray bytes = emu.Read(TEmulator::kSavedSegment, uint16_t(a[0].value), int(a[2].value));
             emu.Write(a[1].segment(), a[1].offset(), bytes);
         }},
        {{K::System, RuntimeNumber(sysfn::CompareString)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             const int c = compareStrings(readString(emu, a[0]), readString(emu, a[1]));
             // The answer is in AL; AH holds whatever the runtime left there.
             answer.set = true;
             // AH is deliberately nonzero: equal strings give A500h, less gives A5FFh and greater
             // gives A501h. Code that tests all of AX for zero would thus never see equality.
             answer.value = 0xA500u | (c < 0 ? 0xFFu : c > 0 ? 0x01u : 0x00u);
         }},
        {{K::System, RuntimeNumber(sysfn::AddString)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             // The joined text is cut to the capacity in the fourth argument. Both sources are
             // read before the write, so the destination may be one of them, as in A$ = A$ + B$.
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
        {{K::User, RuntimeNumber(userfn::RealPower)},
         realArithmetic([](double x, double y) { return std::pow(x, y); })},
        {{K::System, RuntimeNumber(sysfn::RealLT)}, realComparison([](double x, double y) { return x < y; })},
        {{K::System, RuntimeNumber(sysfn::RealLE)}, realComparison([](double x, double y) { return x <= y; })},
        {{K::System, RuntimeNumber(sysfn::RealEQ)}, realComparison([](double x, double y) { return x == y; })},
        {{K::System, RuntimeNumber(sysfn::RealGE)}, realComparison([](double x, double y) { return x >= y; })},
        {{K::System, RuntimeNumber(sysfn::RealGT)}, realComparison([](double x, double y) { return x > y; })},
        {{K::System, RuntimeNumber(sysfn::LongToReal)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             // The cast restores the sign, as arguments are held unsigned: FFFFFFFFh becomes -1.0
             // and not 4294967295.
             writeReal(emu, a[1], double(int32_t(a[0].value)), answer);
         }},
        {{K::User, RuntimeNumber(userfn::WriteGlobalBit)}, writeGlobalBit()},
        {{K::User, RuntimeNumber(userfn::WriteGlobalByte)}, writeGlobal(1)},
        {{K::User, RuntimeNumber(userfn::WriteGlobalWord)}, writeGlobal(2)},
        {{K::User, RuntimeNumber(userfn::WriteGlobalLong)}, writeGlobal(4)},
        {{K::User, RuntimeNumber(userfn::WriteGlobalReal)}, writeGlobal(6)},
        {{K::User, RuntimeNumber(userfn::WriteGlobalBitToByte)}, writeGlobalBitOf(1)},
        {{K::User, RuntimeNumber(userfn::WriteGlobalBitToWord)}, writeGlobalBitOf(2)},
        {{K::User, RuntimeNumber(userfn::WriteGlobalBitToLong)}, writeGlobalBitOf(4)},
        {{K::User, RuntimeNumber(userfn::WriteGlobalByteToWord)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             // The arguments are address, index, count, byte selector and byte. setByte takes any
             // nonzero selector as the high byte.
             if (checkIndex(word(a[1]), word(a[2]), answer))
                 setByte(emu, {a[0].segment(), uint16_t(a[0].offset() + (word(a[1]) - 1) * 2)}, word(a[3]), a[4].value);
         }},
        {{K::User, RuntimeNumber(userfn::WriteGlobalString)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             const uint16_t len = word(a[1]);   // the capacity, length byte included
             if (!checkIndex(word(a[2]), word(a[3]), answer))
                 return;
             // The elements lie len bytes apart, length byte included. With len 21, index 2 starts
             // 21 bytes on and holds at most 20 characters.
             const uint16_t at = uint16_t(a[0].offset() + (word(a[2]) - 1) * len);
             // Builds a far-address argument for the element, segment in the upper and offset in
             // the lower 16 bits, so that writeString can be reused.
             writeString(emu, {'f', uint32_t(a[0].segment()) << 16 | at}, readString(emu, a[4]).left(len - 1));
         }},
        {{K::User, RuntimeNumber(userfn::ReadGlobalBit)}, readGlobal(1)},
        {{K::User, RuntimeNumber(userfn::ReadGlobalByte)}, readGlobal(1)},
        {{K::User, RuntimeNumber(userfn::ReadGlobalWord)}, readGlobal(2)},
        {{K::User, RuntimeNumber(userfn::ReadGlobalLong)}, readGlobal(4)},
        {{K::User, RuntimeNumber(userfn::ReadGlobalReal)}, readGlobal(6)},
        {{K::User, RuntimeNumber(userfn::ReadGlobalString)},
         [](TEmulator&, const std::vector<RuntimeArgument>& a, Answer& answer) {
             if (!checkIndex(word(a[2]), word(a[3]), answer))
                 return;
             answer.set = true;
             // Answers with the far address of the element's length byte and copies nothing. The
             // spacing is the capacity in the second argument, as in WriteGlobalString.
             answer.value = uint32_t(a[0].segment()) << 16 | uint16_t(a[0].offset() + (word(a[2]) - 1) * word(a[1]));
         }},
        {{K::User, RuntimeNumber(userfn::WriteSavedBit)}, writeSaved(1)},
        {{K::User, RuntimeNumber(userfn::WriteSavedByte)}, writeSaved(1)},
        {{K::User, RuntimeNumber(userfn::WriteSavedWord)}, writeSaved(2)},
        {{K::User, RuntimeNumber(userfn::WriteSavedLong)}, writeSaved(4)},
        {{K::User, RuntimeNumber(userfn::WriteSavedReal)}, writeSaved(6)},
        {{K::User, RuntimeNumber(userfn::WriteSavedBitToByte)}, writeSavedBitOf(1)},
        {{K::User, RuntimeNumber(userfn::WriteSavedBitToWord)}, writeSavedBitOf(2)},
        {{K::User, RuntimeNumber(userfn::WriteSavedBitToLong)}, writeSavedBitOf(4)},
        {{K::User, RuntimeNumber(userfn::WriteSavedByteToWord)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             // Saved words number their bytes 1 and 2. Both are checked here and lowered by one,
             // because setByte expects 0 or 1 and would take a 2 as the high byte.
             if (word(a[2]) != 1 && word(a[2]) != 2) {
                 answer.error = "byte selector " + std::to_string(word(a[2]));
                 return;
             }
             setByte(emu, savedPlace(a, 2), word(a[2]) - 1, a[3].value);
         }},
        {{K::User, RuntimeNumber(userfn::ReadSavedBit)}, readSaved(1)},
        {{K::User, RuntimeNumber(userfn::ReadSavedByte)}, readSaved(1)},
        {{K::User, RuntimeNumber(userfn::ReadSavedWord)}, readSaved(2)},
        {{K::User, RuntimeNumber(userfn::ReadSavedLong)}, readSaved(4)},
        {{K::User, RuntimeNumber(userfn::ReadSavedReal)}, readSaved(6)},
        // Real functions, strings, clocks and channels.
        {{K::System, RuntimeNumber(sysfn::AbsReal)}, realFunction([](double x) { return std::fabs(x); })},
        {{K::System, RuntimeNumber(sysfn::SignReal)}, realFunction([](double x) { return double((x > 0) - (x < 0)); })},
        {{K::System, RuntimeNumber(sysfn::SqrtReal)}, realFunction([](double x) { return std::sqrt(x); })},
        {{K::System, RuntimeNumber(sysfn::SinReal)}, realFunction([](double x) { return std::sin(x); })},
        {{K::System, RuntimeNumber(sysfn::CosReal)}, realFunction([](double x) { return std::cos(x); })},
        {{K::System, RuntimeNumber(sysfn::TanReal)}, realFunction([](double x) { return std::tan(x); })},
        {{K::System, RuntimeNumber(sysfn::ArcTanReal)}, realFunction([](double x) { return std::atan(x); })},
        {{K::System, RuntimeNumber(sysfn::ArcSinReal)}, realFunction([](double x) { return std::asin(x); })},
        {{K::System, RuntimeNumber(sysfn::ArcCosReal)}, realFunction([](double x) { return std::acos(x); })},
        {{K::System, RuntimeNumber(sysfn::IntReal)}, realFunction([](double x) { return std::trunc(x); })},
        {{K::System, RuntimeNumber(sysfn::ExpReal)}, realFunction([](double x) { return std::exp(x); })},
        {{K::System, RuntimeNumber(sysfn::LnReal)}, realFunction([](double x) { return std::log(x); })},
        {{K::System, RuntimeNumber(sysfn::FracReal)}, realFunction([](double x) { return x - std::trunc(x); })},
        {{K::System, RuntimeNumber(sysfn::TruncReal)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             answer.set = true;
             // Rounds toward zero, so -2.7 gives -2, and goes through a signed type so that a
             // negative result keeps its two's complement bits, FFFFFFFEh.
             answer.value = uint32_t(int32_t(std::trunc(readReal(emu, a[0]))));
         }},
        {{K::System, RuntimeNumber(sysfn::GetLongTimeOfDay)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             // This function returns its result through an address, so the model itself fetches
             // the scripted number and stores it as a real, or 0 when none is scripted.
             const auto t = emu.Answers.find({K::System, RuntimeNumber(sysfn::GetLongTimeOfDay)});
             writeReal(emu, a[0], t == emu.Answers.end() ? 0.0 : double(t->second), answer);
         }},
        {{K::System, RuntimeNumber(sysfn::LeftString)},
         stringFunction([](const QByteArray& t, const std::vector<RuntimeArgument>& a) { return t.left(word(a[2])); })},
        {{K::System, RuntimeNumber(sysfn::RightString)},
         stringFunction(
             [](const QByteArray& t, const std::vector<RuntimeArgument>& a) { return t.right(word(a[2])); })},
        {{K::System, RuntimeNumber(sysfn::MidString)},
         stringFunction([](const QByteArray& t, const std::vector<RuntimeArgument>& a) {
             // Position 0 is treated as 1. From "ABCDE", position 2 and count 3 give "BCD"; a
             // position past the end gives an empty string.
             const int position = std::max(1, int(word(a[2])));
             return position > t.size() ? QByteArray() : t.mid(position - 1, word(a[3]));
         })},
        {{K::System, RuntimeNumber(sysfn::LeftTrim)},
         stringFunction([](const QByteArray& t, const std::vector<RuntimeArgument>&) { return trimmed(t, true); })},
        {{K::System, RuntimeNumber(sysfn::RightTrim)},
         stringFunction([](const QByteArray& t, const std::vector<RuntimeArgument>&) { return trimmed(t, false); })},
        {{K::System, RuntimeNumber(sysfn::UpCaseString)},
         stringFunction([](const QByteArray& t, const std::vector<RuntimeArgument>&) { return t.toUpper(); })},
        {{K::System, RuntimeNumber(sysfn::LowCaseString)},
         stringFunction([](const QByteArray& t, const std::vector<RuntimeArgument>&) { return t.toLower(); })},
        {{K::System, RuntimeNumber(sysfn::FillString)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             // The count is the smallest of both word arguments and 255, which keeps the text
             // within what writeString can store.
             const int count = int(std::min<uint32_t>(word(a[1]), std::min<uint32_t>(word(a[2]), 255)));
             writeString(emu, a[0], QByteArray(count, char(word(a[3]))));
         }},
        {{K::System, RuntimeNumber(sysfn::PosString)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             // The position of the second string in the first, from 1; 0 when absent.
             const QByteArray sought = readString(emu, a[1]);
             answer.set = true;
             // An absent string makes indexOf return -1, which becomes 0; "LO" in "HELLO" is at
             // index 3 and gives 4. The empty string is handled apart because indexOf would find
             // it at the start and give 1.
             answer.value = sought.isEmpty() ? 0u : uint32_t(readString(emu, a[0]).indexOf(sought) + 1);
         }},
        {{K::System, RuntimeNumber(sysfn::Real2Str)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             writeString(emu, a[1], realText(readReal(emu, a[0])));
         }},
        {{K::System, RuntimeNumber(sysfn::Str2Real)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             bool ok = false;
             // Spaces around the number are ignored. Text that is not a number as a whole, such as
             // "12A" or an empty string, stores 0 and raises no error.
             const double v = readString(emu, a[0]).trimmed().toDouble(&ok);
             writeReal(emu, a[1], ok ? v : 0.0, answer);
         }},
        {{K::System, RuntimeNumber(sysfn::RealFormat)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             // The width, precision and fill come from the program, so the text is cut to 255 here
             // before it reaches writeString.
             writeString(emu, a[6],
                         formatReal(readReal(emu, a[0]), word(a[1]), word(a[2]), char(word(a[3])), word(a[4]) & 1,
                                    word(a[5]) & 1)
                             .left(255));
         }},
        {{K::System, RuntimeNumber(sysfn::TimeToStr)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             writeString(emu, a[1], timeText(a[0].value));
         }},
        {{K::System, RuntimeNumber(sysfn::DateToStr)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             writeString(emu, a[1], dateText(a[0].value));
         }},
        // The digital cards, the clock and the watchdog signal.
        {{K::System, RuntimeNumber(sysfn::GetETOR)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             answer.set = true;
             answer.value = emu.Inputs[word(a[0])];
         }},
        {{K::System, RuntimeNumber(sysfn::GetSTOR)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             answer.set = true;
             answer.value = emu.Outputs[word(a[0])];
         }},
        {{K::System, RuntimeNumber(sysfn::SetSTOR)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             uint16_t& out = emu.Outputs[word(a[0])];
             // Merges under a mask as PlcSetOut does: bits outside the third argument keep their
             // state, and GetSTOR reads the result back.
             out = uint16_t((out & ~word(a[2])) | (word(a[1]) & word(a[2])));
         }},
        {{K::System, RuntimeNumber(sysfn::SetDate)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             // Stored in argument order, day, month, year, without a check; GetDate copes with an
             // impossible date.
             for (int i = 0; i < 3; ++i)
                 emu.Date[i] = word(a[size_t(i)]);
         }},
        {{K::System, RuntimeNumber(sysfn::SetTime)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             for (int i = 0; i < 3; ++i)
                 emu.Time[i] = word(a[size_t(i)]);
         }},
        {{K::System, RuntimeNumber(sysfn::GetDate)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             for (int i = 0; i < 3; ++i)
                 writeValue(emu, a[size_t(i)].segment(), a[size_t(i)].offset(), 2, emu.Date[i]);
             // QDate takes year, month, day, the reverse of the stored order. Its weekday runs
             // from 1 for Monday to 7 for Sunday, and 0 is written when the date does not exist.
             const QDate d(emu.Date[2], emu.Date[1], emu.Date[0]);
             writeValue(emu, a[3].segment(), a[3].offset(), 2, d.isValid() ? uint32_t(d.dayOfWeek()) : 0u);
         }},
        {{K::System, RuntimeNumber(sysfn::GetTime)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             for (int i = 0; i < 3; ++i)
                 writeValue(emu, a[size_t(i)].segment(), a[size_t(i)].offset(), 2, emu.Time[i]);
         }},
        {{K::System, RuntimeNumber(sysfn::SetCnOk)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>&, Answer&) {
             // GetCnOk has no model of its own. Its state lives among the scripted answers, where
             // Serve finds it, so this call also replaces a value a test had scripted there.
             emu.Answers[{K::System, RuntimeNumber(sysfn::GetCnOk)}] = 1;
         }},
        {{K::System, RuntimeNumber(sysfn::ResetCnOk)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>&, Answer&) {
             emu.Answers[{K::System, RuntimeNumber(sysfn::GetCnOk)}] = 0;
         }},
        {{K::User, RuntimeNumber(userfn::CalcCRC)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer& answer) {
             answer.set = true;
             answer.value = crc16(readString(emu, a[0]));
         }},
        {{K::User, RuntimeNumber(userfn::Print)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a,
            Answer&) { emu.Printed[word(a[0])] += readString(emu, a[1]); }},
        {{K::User, RuntimeNumber(userfn::WriteChar)},
         [](TEmulator& emu, const std::vector<RuntimeArgument>& a, Answer&) {
             // Adds to the same text per channel as Print, so the output of both stays in the
             // order of the calls.
             emu.Printed[word(a[0])] += char(word(a[1]));
         }},
        {{K::System, RuntimeNumber(sysfn::ReadComOk)}, readComOk},
    };
    return table;
}

// Takes the arguments off the stack; the last one pushed is on top.
std::vector<RuntimeArgument> popArguments(TEmulator& emu, const char* shape)
{
    // The shape has one letter per argument in the order they were pushed. An empty shape means no
    // arguments and leaves SP as it is.
    const int count = int(std::strlen(shape));
    std::vector<RuntimeArgument> args(count);
    uint16_t sp = emu.SP();
    // Runs backwards because the last argument is on top. For "fw" the word is read at SP and the
    // far address at SP + 2; args still ends up as address, word, and SP grows by 6.
    for (int i = count - 1; i >= 0; --i) {
        const char kind = shape[i];
        const QByteArray b = emu.Read(TEmulator::kStackSegment, sp, argumentSize(kind));
        uint32_t value = uint8_t(b[0]) | uint32_t(uint8_t(b[1])) << 8;
        // The higher word of a four-byte argument sits at the higher address. For a far address
        // that is the segment, which gives the segment << 16 | offset form used throughout.
        if (kind != 'w')
            value |= uint32_t(uint8_t(b[2])) << 16 | uint32_t(uint8_t(b[3])) << 24;
        args[i] = {kind, value};
        sp = static_cast<uint16_t>(sp + argumentSize(kind));
    }
    // The called function removes its arguments, so the caller's code continues with SP already
    // above them.
    emu.SetRegister(UC_X86_REG_SP, sp);
    return args;
}

// Four digits and the "h" need six bytes with the terminator, so the buffer cannot overflow.
std::string hexWord(uint16_t w)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04Xh", w);
    return buffer;
}

}

// Fills call as far as it gets, so after an error the caller still has the parts decoded up to
// that point. On entry call.ip must be the offset of the data word in the code segment.
std::string RuntimeStub::Serve(TEmulator& emu, RuntimeCall& call)
{
    const uint16_t cs = static_cast<uint16_t>(emu.Register(UC_X86_REG_CS));
    const QByteArray w = emu.Read(cs, call.ip, 2);
    const uint16_t word = static_cast<uint16_t>(uint8_t(w[0]) | uint8_t(w[1]) << 8);
    // Steps over the data word before anything can fail; otherwise execution would go on into the
    // data as if it were an instruction.
    emu.SetRegister(UC_X86_REG_IP, static_cast<uint16_t>(call.ip + 2));

    if (!DecodeRuntimeCallWord(word, call.kind, call.number))
        return "INT 0EDh with the data word " + hexWord(word) + ", which names no function";
    const TRuntimeFunction* f = FindRuntimeFunction(call.kind, call.number);
    if (f == nullptr)
        return "INT 0EDh: the runtime has no function for the word " + hexWord(word);
    call.name = f->comment;
    // A null description differs from an empty one: without it the number of bytes to pop is
    // unknown, so the call cannot be completed.
    if (f->arguments == nullptr)
        return "runtime function " + call.name + ": its arguments are not described";
    call.arguments = popArguments(emu, f->arguments);
    // Recorded after the pop, so it is the stack level the program goes on with.
    call.sp = emu.SP();

    Answer answer;
    const auto model = models().find({call.kind, call.number});
    if (model != models().end())
        model->second(emu, call.arguments, answer);
    // Looked up after the model has run, so a scripted value replaces the model's result while its
    // writes to memory and devices remain. It does not cancel an error the model reported.
    const auto scripted = emu.Answers.find({call.kind, call.number});
    if (scripted != emu.Answers.end()) {
        answer.set = true;
        answer.value = scripted->second;
    }
    if (!answer.error.empty())
        return call.name + ": " + answer.error;
    // A function described with a result but given neither model nor script returns 0, so AX never
    // keeps a stale value there. With 'n' and no answer the registers stay untouched.
    if (answer.set || f->result != 'n') {
        emu.SetRegister(UC_X86_REG_AX, answer.value & 0xFFFF);
        // The upper half goes to DX only for a 'd' result. For a far address that half is the
        // segment; for other results DX is preserved.
        if (f->result == 'd')
            emu.SetRegister(UC_X86_REG_DX, answer.value >> 16);
    }
    return "";
}
