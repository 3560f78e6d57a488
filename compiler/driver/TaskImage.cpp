/*
 * Turns a task's data block, literal pool and object code into one run of bytes, and prints the
 * same pool and the task's addresses as text. Pool entries come first: each already holds its
 * final bytes, so the image builder just joins them and the include text shows the very bytes the
 * image gets. Limits are checked before a result is built, so a caller gets a whole result or an
 * ESyntaxic. The functions share no changing state, only the constant prefix.
 */
#include "compiler/driver/TaskImage.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/base/WordList.h"
#include "compiler/front/Token.h"
#include "model/codec/Real48.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"

namespace {

// Read as two 6-byte reals: -536870912, then 536870912.
constexpr uint8_t kPrefix[kTaskPrefixSize] = {0x9E, 0, 0, 0, 0, 0x80, 0x9E, 0, 0, 0, 0, 0};

// Pads with zeros to at least the given digits: 0x9E gives "9E" with 2 and "09E" with 3. Three
// digits make a byte such as 0xF0 begin with a digit, as assemblers expect of a hexadecimal
// number.
QString hexByte(uint8_t b, int digits)
{
    return QString::number(b, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

}   // namespace

namespace {

// Four upper-case hexadecimal digits, appended without a QString of their own
// (a map has one per variable).
void appendHex4(QString& text, uint16_t value)
{
    // Each 4-bit group of the value indexes this string: 0xFF82 picks F, F, 8, 2.
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const char16_t digits[4] = {kDigits[value >> 12], kDigits[(value >> 8) & 15], kDigits[(value >> 4) & 15],
                                kDigits[value & 15]};
    text.append(QStringView(digits, 4));
}

}   // namespace

QString Hex4(uint16_t value)
{
    QString text;
    appendHex4(text, value);
    return text;
}

TPoolEntry TPoolEntry::Real(double value)
{
    std::optional<Real48> r = tryEncodeReal48(value);
    if (!r)
        throw ESyntaxic("Invalid real constant " + formatGeneral(value));
    return {false, QByteArray(reinterpret_cast<const char*>(r->data()), int(r->size()))};
}

TPoolEntry TPoolEntry::String(const QByteArray& characters)
{
    // The length must fit the single byte put in front; an empty string passes and becomes one
    // zero byte.
    if (characters.size() > 255)
        throw ESyntaxic("String constant too long");
    QByteArray bytes;
    bytes.reserve(characters.size() + 1);
    bytes.append(char(uint8_t(characters.size())));
    bytes.append(characters);
    return {true, bytes};
}

TPoolEntry TPoolEntry::FromWord(const TWordEntry& entry)
{
    if (entry.Kind == tkLocalRealConstant) {
        std::optional<double> value = parseNumber(entry.Name);
        if (!value)
            throw ESyntaxic("Invalid real constant " + entry.Name);
        return Real(*value);
    }
    // The stored length character is dropped and String counts again, from the encoded bytes.
    if (entry.Kind == tkLocalStringConstant)
        return String(encode1252(QStringView(entry.Name).mid(1)));   // after the length mark
    throw ESyntaxic("Invalid constant " + entry.Name);
}

TTaskImage BuildTaskImage(const QByteArray& data, const std::vector<TPoolEntry>& pool, QByteArrayView code)
{
    // Summed in 32 bits, so that an image too long for 16 bits is still seen as such by the check
    // below.
    uint32_t length = kTaskPrefixSize + uint32_t(data.size()) + uint32_t(code.size());
    for (const TPoolEntry& e : pool)
        length += uint32_t(e.Bytes.size());
    if (length > kMaxTaskImage)
        throw ESyntaxic("Task too big");

    TTaskImage image;
    image.Bytes.reserve(int(length));
    image.Bytes.append(reinterpret_cast<const char*>(kPrefix), kTaskPrefixSize);
    image.Bytes.append(data);
    for (const TPoolEntry& e : pool)
        image.Bytes.append(e.Bytes);
    // Taken before the code is appended: 20 data bytes, a real and the string "AB" give 12 + 20 +
    // 6 + 3 = 41.
    image.CodeOffset = uint16_t(image.Bytes.size());
    image.Bytes.append(code);
    return image;
}

uint16_t TaskRecordSize(uint32_t imageLength)
{
    if (imageLength > kMaxTaskImage)
        throw ESyntaxic("Task too big");
    // A length of 32 gives 48, and so does 33. Without the check above, 65520 would give 65536,
    // which is 0 in 16 bits.
    return uint16_t((imageLength / 16 + 1) * 16);
}

QByteArray IncludeFileText(const std::vector<TPoolEntry>& pool)
{
    QByteArray text;
    for (uint8_t b : kPrefix)
        text += "DB " + hexByte(b, 2).toLatin1() + "h\r\n";
    for (const TPoolEntry& e : pool) {
        if (e.IsString) {
            text += "DB \"" + e.Bytes.mid(1) + "\"\r\n";
        } else {
            for (char b : e.Bytes)
                text += "DB " + hexByte(uint8_t(b), 3).toLatin1() + "h\r\n";
        }
    }
    return text;
}

uint16_t TraceWordAddress(bool eventTask, bool eventSeenBefore, uint8_t taskNumber)
{
    if (eventTask)
        return 0xFF80;
    // With the event task third, tasks 1 and 2 get FF82h and FF84h, and task 4 gets FF86h: no word
    // is skipped.
    return uint16_t(0xFF80 + 2 * (eventSeenBefore ? taskNumber - 1 : taskNumber));
}

QByteArray TaskMapText(const TTaskMapInput& map)
{
    const QString& name = map.TaskName;
    // Built piece by piece in one buffer reserved ahead (a line per variable
    // and sub), from literals that need no QString of their own.
    QString text;
    text.reserve(160 + 4 * name.size() + 24 * (map.Locals.size() + map.Subs.size()));
    // Writes one map line; subs pass a bare tab as segment, since their addresses are code
    // positions.
    const auto place = [&text](const QString& placeName, QStringView segment, uint16_t address) {
        text += placeName;
        text += segment;
        appendHex4(text, address);
        text += u"\r\n";
    };
    text += u"Debug Variable for ";
    text += name;
    text += u"\r\n\r\n";
    place(QString(), u"Trace\t2000:", map.TraceAddress);
    text += u"\r\nVariable Mapping for ";
    text += name;
    text += u"\r\n\r\n";
    for (const TTaskMapInput::Place& v : map.Locals)
        place(v.Name, u"\t2000:", v.Address);
    text += u"\r\nSub Mapping for ";
    text += name;
    text += u"\r\n\r\n";
    for (const TTaskMapInput::Place& sub : map.Subs)
        place(sub.Name, u"\t", sub.Address);
    text += u"\r\nHeap end for ";
    text += name;
    text += u"\r\n\r\n";
    place(QString(), u"\t2000:", map.HeapTop);
    return encode1252(text);
}
