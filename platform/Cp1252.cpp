/*
 * Translates between UTF-16 text and Windows-1252 bytes, one code unit to one byte, so a text and
 * its encoding have the same length. The table kHigh serves both directions: charOf indexes it,
 * byteOf searches it. The encoder and the checks all rest on byteOf, so a text that passes
 * fitsIn1252 is encoded without a replacement.
 */
#include "platform/Cp1252.h"
#include <array>

namespace {

// Characters of the codes 80h to 9Fh; the five undefined codes map to the
// control characters of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t charOf(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

// The byte of a character, or -1 when the code page has none.
int byteOf(char16_t c)
{
    // Codes 80h to 9Fh are left to the table: U+0081 is found there and gives 81h, while U+0080
    // gives -1, because byte 80h stands for U+20AC.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

QString decode1252(QByteArrayView bytes)
{
    QString text;
    text.resize(bytes.size());
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(charOf(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray encode1252(QStringView text, bool* ok)
{
    // The bytes start uninitialised; the loop sets each one. A character made of two units becomes
    // two '?'.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteOf(text[i].unicode());
        if (b < 0)
            all = false;
        out[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    if (ok)
        *ok = all;
    return bytes;
}

bool fitsIn1252(const QString& text) { return firstOutside1252(text) < 0; }

qsizetype firstOutside1252(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (byteOf(text[i].unicode()) < 0)
            return i;
    return -1;
}

QString characterOutside1252(QStringView text, qsizetype* at)
{
    const qsizetype i = firstOutside1252(text);
    if (at)
        *at = i;
    if (i < 0)
        return {};
    // Half a pair on its own stays one unit and is named by its code, as U+D83D.
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
    switch (QChar::category(code)) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
        // A character that shows nothing is named by its code.
        return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    default:
        return text.mid(i, pair ? 2 : 1).toString();
    }
}
