/*
 * Converts the value records between their typed fields and raw bytes. The word-based accessors of
 * tTypeBase all go through AW and setAW, which alone fix the byte order. Each writeValue has a
 * readValue that must take the same fields in the same order and width, and the tParams pair
 * reuses the tTypeBase pair entry by entry.
 */
#include "model/protocol/Values.h"

#include "model/codec/ByteIO.h"
#include "platform/Cp1252.h"

#include <algorithm>

int32_t tTypeBase::LI() const
{
    // Word 1 is the low half: words 0x5678 and 0x1234 give 0x12345678.
    return int32_t(uint32_t(AW(1)) | uint32_t(AW(2)) << 16);
}

uint16_t tTypeBase::AW(int index) const
{
    // The index must be 1 to 3; 3 gives bytes 4 and 5, the last two.
    const size_t at = size_t(2 * (index - 1));
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

void tTypeBase::setLI(int32_t v)
{
    setAW(1, uint16_t(uint32_t(v)));
    setAW(2, uint16_t(uint32_t(v) >> 16));
}

void tTypeBase::setAW(int index, uint16_t v)
{
    const size_t at = size_t(2 * (index - 1));
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
}

void tTypeBase::setVF(const tVirguleFixe& v)
{
    // The fraction takes word 1 and the integer part words 2 and 3, so an entiere of -1 fills
    // bytes 2 to 5 with 0xFF.
    setAW(1, v.decimal);
    setAW(2, uint16_t(uint32_t(v.entiere)));
    setAW(3, uint16_t(uint32_t(v.entiere) >> 16));
}

template <int N>
QString TShortString<N>::text() const
{
    // The length byte can exceed the field, as 255 does in an erased one; the cap keeps the decode
    // inside raw.
    const int length = std::min<int>(raw[0], N);
    return decode1252(QByteArrayView(reinterpret_cast<const char*>(raw.data() + 1), length));
}

template <int N>
void TShortString<N>::setText(const QString& text)
{
    const QByteArray characters = encode1252(text).left(N);
    // Equality compares all of raw, so remnants of a longer earlier text must go.
    raw.fill(0);
    raw[0] = uint8_t(characters.size());
    std::copy(characters.begin(), characters.end(), raw.begin() + 1);
}

// The template bodies are visible only here, so another size needs its own lines here and below.
template struct TShortString<5>;
template struct TShortString<8>;
template struct TShortString<10>;

void writeValue(ByteWriter& w, const tTypeBase& v)
{
    w.real48Raw(v.bytes);   // six raw bytes, whatever form they hold
}

void readValue(ByteReader& r, tTypeBase& v)
{
    v.bytes = r.real48Raw();
}

void writeValue(ByteWriter& w, const TFarAddress& v)
{
    w.u16(v.offset);
    w.u16(v.segment);
}

void readValue(ByteReader& r, TFarAddress& v)
{
    v.offset = r.u16();
    v.segment = r.u16();
}

void writeValue(ByteWriter& w, const tParams& v)
{
    for (const tTypeBase& e : v.entries)
        writeValue(w, e);
}

void readValue(ByteReader& r, tParams& v)
{
    for (tTypeBase& e : v.entries)
        readValue(r, e);
}

template <int N>
void writeValue(ByteWriter& w, const TShortString<N>& v)
{
    // The full field goes out whatever the text length: 9 bytes for N = 8.
    w.bytes(reinterpret_cast<const char*>(v.raw.data()), N + 1);
}

template <int N>
void readValue(ByteReader& r, TShortString<N>& v)
{
    const QByteArray b = r.bytes(N + 1);
    // After a short read the remaining bytes stay zero.
    v.raw.fill(0);
    // Never more than the field holds, whatever the reader gives back; byte
    // by byte, which the optimiser does not mistake for a copy past the end.
    const qsizetype n = std::min<qsizetype>(b.size(), N + 1);
    for (qsizetype i = 0; i < n; ++i)
        v.raw[size_t(i)] = uint8_t(b[i]);
}

template void writeValue(ByteWriter&, const TShortString<5>&);
template void writeValue(ByteWriter&, const TShortString<8>&);
template void writeValue(ByteWriter&, const TShortString<10>&);
template void readValue(ByteReader&, TShortString<5>&);
template void readValue(ByteReader&, TShortString<8>&);
template void readValue(ByteReader&, TShortString<10>&);
