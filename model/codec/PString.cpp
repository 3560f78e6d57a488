/*
 * Converts texts to fixed-width fields and back. Both encoders check the capacity and convert to
 * Windows-1252 before field() lays out the bytes; they differ only in how they treat a text that
 * is too long.
 */
#include "model/codec/PString.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <string>

namespace {

void checkCapacity(int capacity)
{
    if (capacity < 0 || capacity > 255)
        throw std::invalid_argument("text field capacity " + std::to_string(capacity) + " is not 0 to 255");
}

// The characters must already fit in capacity, or the copy would run past the end of out.
QByteArray field(const QByteArray& characters, int capacity)
{
    QByteArray out(capacity + 1, '\0');
    out[0] = char(uint8_t(characters.size()));
    std::copy(characters.begin(), characters.end(), out.begin() + 1);
    return out;
}

} // namespace

PStringTooLong::PStringTooLong(int len, int cap)
    : std::length_error("text of " + std::to_string(len) + " characters is longer than "
                        + std::to_string(cap)),
      length(len), capacity(cap)
{
}

QByteArray encodePString(const QString& text, int capacity)
{
    checkCapacity(capacity);
    const QByteArray characters = encode1252(text);
    if (characters.size() > capacity)
        throw PStringTooLong(int(characters.size()), capacity);
    return field(characters, capacity);
}

QByteArray encodePStringCut(const QString& text, int capacity)
{
    checkCapacity(capacity);
    return field(encode1252(text).left(capacity), capacity);
}

QString decodePString(const char* field, int capacity)
{
    checkCapacity(capacity);
    // The cast keeps a length byte such as 200 from turning negative where char is signed.
    const int length = std::min<int>(uint8_t(field[0]), capacity);
    return decode1252(QByteArrayView(field + 1, length));
}
