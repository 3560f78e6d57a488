/*
 * Writes and reads record fields one after another, low byte first. ByteWriter appends to the
 * caller's array and makes room before each append. ByteReader passes each read through take,
 * which checks the length but leaves it to the caller to advance pos_.
 */
#include "model/codec/ByteIO.h"

#include "model/codec/PString.h"

#include <algorithm>

void ByteWriter::room(qsizetype n)
{
    const qsizetype needed = out_.size() + n;
    // With 100 bytes used and a capacity of 100, one more byte reserves 200, not 101.
    if (needed > out_.capacity())
        out_.reserve(std::max(needed, 2 * out_.capacity()));
}

void ByteWriter::u8(uint8_t v)
{
    room(1);
    out_.append(char(v));
}

void ByteWriter::u16(uint16_t v)
{
    u8(uint8_t(v));
    u8(uint8_t(v >> 8));
}

void ByteWriter::u32(uint32_t v)
{
    u16(uint16_t(v));
    u16(uint16_t(v >> 16));
}

void ByteWriter::real48(double v)
{
    real48Raw(encodeReal48(v));
}

void ByteWriter::real48Raw(const Real48& r)
{
    room(qsizetype(r.size()));
    out_.append(reinterpret_cast<const char*>(r.data()), qsizetype(r.size()));
}

void ByteWriter::pstring(const QString& text, int capacity)
{
    // Encoding comes before the append, so a text that is too long throws without leaving part of
    // the field in out_.
    const QByteArray field = encodePString(text, capacity);
    room(field.size());
    out_.append(field);
}

void ByteWriter::bytes(const char* data, int n)
{
    if (n <= 0)
        return;
    room(n);
    out_.append(data, n);
}

void ByteWriter::zeros(int n)
{
    if (n <= 0)
        return;
    room(n);
    out_.append(n, '\0');
}

bool ByteReader::take(int n)
{
    // Comparing with the bytes left avoids the overflow that pos_ + n could cause.
    if (n < 0 || n > size_ - pos_) {
        failed_ = true;
        // Moving to the end makes later reads of one or more bytes fail too.
        pos_ = size_;
        return false;
    }
    return true;
}

uint8_t ByteReader::u8()
{
    if (!take(1))
        return 0;
    return uint8_t(data_[pos_++]);
}

uint16_t ByteReader::u16()
{
    if (!take(2))
        return 0;
    const uint16_t lo = uint8_t(data_[pos_]);
    const uint16_t hi = uint8_t(data_[pos_ + 1]);
    pos_ += 2;
    return uint16_t(lo | (hi << 8));
}

uint32_t ByteReader::u32()
{
    if (!take(4))
        return 0;
    // Two statements fix the order of the reads; inside one expression it would be unspecified.
    const uint32_t lo = u16();
    const uint32_t hi = u16();
    return lo | (hi << 16);
}

double ByteReader::real48()
{
    return decodeReal48(real48Raw());
}

Real48 ByteReader::real48Raw()
{
    Real48 r{};
    if (!take(int(r.size())))
        return r;
    for (auto& b : r)
        b = uint8_t(data_[pos_++]);
    return r;
}

QString ByteReader::pstring(int capacity)
{
    if (!take(capacity + 1))
        return QString();
    const QString text = decodePString(data_ + pos_, capacity);
    pos_ += capacity + 1;
    return text;
}

QByteArray ByteReader::bytes(int n)
{
    // A failed read still returns n zero bytes, so the caller gets the length it asked for.
    if (!take(n))
        return QByteArray(n > 0 ? n : 0, '\0');
    const QByteArray out(data_ + pos_, n);
    pos_ += n;
    return out;
}

void ByteReader::skip(int n)
{
    if (take(n))
        pos_ += n;
}
