/*
 * Puts error numbers, field names and foreign text into words that a message can show. Numbered
 * texts come from ReadString, and an empty result selects a built-in wording or the system's own.
 * On the text side, Utf8KeepingBytes hides undecodable bytes in lone surrogates, KeptByte
 * recognises them and ControlsEscaped writes them out. ShownField is the stricter path, also used
 * by NamedProblem, and shares the code format of codeOf with ControlsEscaped.
 */
#include "model/services/SystemReason.h"
#include "model/services/Language.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include <cerrno>
#include <cstring>

namespace {
const struct { int error; uint16_t text; } kReasons[] = {
    {EPERM, 3420},  {EACCES, 3421}, {ENOENT, 3422},  {ENOSPC, 3423},       {EROFS, 3424},  {ENOTDIR, 3425},
    {EISDIR, 3426}, {EEXIST, 3427}, {EIO, 3428},     {ENAMETOOLONG, 3429}, {EDQUOT, 3430}, {EBUSY, 3431},
    {EFBIG, 4420},  {ELOOP, 4421}, {kNotRegularFile, 4320},
};
} // namespace

QString SystemReason(int errorNumber)
{
    for (const auto& reason : kReasons) {
        if (reason.error != errorNumber)
            continue;
        const QString text = ReadString(reason.text);
        // An empty text does not end the search: the loop runs out and the fallbacks below answer.
        if (!text.isEmpty())
            return text;
    }
    // kNotRegularFile is platform/'s own number, so its words are given here instead of being
    // asked of strerror.
    if (errorNumber == kNotRegularFile)
        return QStringLiteral("Not a regular file");
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString FileFailure(int errorNumber, const QString& platformText)
{
    return errorNumber ? SystemReason(errorNumber) : platformText;
}

QString ProgramText(uint16_t number, const char* withoutLanguageFile)
{
    const QString text = ReadString(number);
    return text.isEmpty() ? QString::fromUtf8(withoutLanguageFile) : text;
}

namespace {
// Matched by exact spelling, case included; a field missing here is shown under its own name.
const struct { const char* field; uint16_t text; const char* withoutLanguageFile; } kFieldWords[] = {
    {"Size", 4400, "type"},   // the type of a variable or constant
};
} // namespace

QString FieldWord(const char* field)
{
    for (const auto& word : kFieldWords)
        if (std::strcmp(word.field, field) == 0)
            return ProgramText(word.text, word.withoutLanguageFile);
    return QString::fromLatin1(field);
}

QString NamedProblem(const QString& name, const QString& problem)
{
    // Both values go into one arg call, so a "%2" inside the name is not replaced by the problem.
    return ProgramText(4401, "%1: %2").arg(ShownField(name), problem);
}

namespace {
// "\x1B" below 100h, "\u200B" above: the code in upper-case hexadecimal.
QString codeOf(char32_t code)
{
    const bool small = code < 0x100;
    return (small ? QStringLiteral("\\x") : QStringLiteral("\\u"))
           + QString::number(uint(code), 16).toUpper().rightJustified(small ? 2 : 4, QLatin1Char('0'));
}
} // namespace

QString ControlsEscaped(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // Asked first because a kept byte is a surrogate, which the control ranges below do not
        // cover. Backslashes stay single here, unlike in ShownField.
        if (const int byte = KeptByte(text, i); byte >= 0)
            shown += codeOf(char32_t(byte));
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            shown += codeOf(u);
        else
            shown += text.at(i);
    }
    return shown;
}

QString Utf8KeepingBytes(QByteArrayView bytes)
{
    QString text;
    // Enough for any input: a sequence of one to three bytes gives one unit, and one of four bytes
    // gives two.
    text.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uint8_t lead = uint8_t(bytes[i]);
        // The length of the sequence a lead byte opens; 0 for a byte that opens none.
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead <= 0xDF ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        // Strips the length bits from the lead byte; each following byte then adds six bits. E2 80
        // 8B starts as 2, becomes 80h, then 200Bh.
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool sound = length > 0 && i + length <= n;
        for (int k = 1; sound && k < length; ++k) {
            const uint8_t next = uint8_t(bytes[i + k]);
            sound = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // The shortest form only, and no surrogate or code beyond 10FFFFh.
        if (sound && length == 3)
            sound = code >= 0x800 && (code < 0xD800 || code > 0xDFFF);
        // Two-byte sequences need no such check, as a lead of C2h or more already gives at least
        // 80h.
        if (sound && length == 4)
            sound = code >= 0x10000 && code <= 0x10FFFF;
        if (!sound) {
            // Only bytes from 80h up get here, so the result lies in DC80h to DCFFh. One byte is
            // consumed and the next is judged afresh: E2 41 gives DCE2h, then "A".
            text += QChar(char16_t(0xDC00 + lead));
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(code)) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(char16_t(code));
        }
        i += length;
    }
    return text;
}

int KeptByte(QStringView text, qsizetype at)
{
    const char16_t u = text[at].unicode();
    // After a high surrogate the unit is the second half of a pair, thus part of a real character.
    // The index must lie within the text.
    const bool pairsBefore = at > 0 && text[at - 1].isHighSurrogate();
    return u >= 0xDC80 && u <= 0xDCFF && !pairsBefore ? u - 0xDC00 : -1;
}

QString ShownField(const QString& text)
{
    QString shown;
    int characters = 0;
    bool inCodePage = false;
    for (qsizetype i = 0; i < text.size(); ++i, ++characters) {
        // Counts characters of the source, not of the output: "\x1B" counts as one. A text of
        // exactly 40 ends the loop before this test and gets no mark.
        if (characters == kShownFieldLength) {
            shown += QChar(0x2026);
            break;
        }
        // A pair of surrogates is one character; a lone one shows nothing.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        // Both halves are joined first, so that a character beyond FFFFh is shown as one code.
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        // No name a project holds has a character beyond printable ASCII: any
        // other is shown as the byte the file holds, or by its code where the
        // code page has none.
        const QByteArray byte = encode1252(QStringView(text).mid(i, pair ? 2 : 1), &inCodePage);
        if (code == U'\\')
            shown += QStringLiteral("\\\\");   // a backslash of the text is not taken for a code
        else if (code >= 0x20 && code < 0x7F)
            shown += QChar(char16_t(code));
        else
            shown += codeOf(inCodePage ? char32_t(uint8_t(byte[0])) : code);
        // The second half was handled with the first; the loop's own step passes only one unit.
        if (pair)
            ++i;
    }
    return shown;
}
