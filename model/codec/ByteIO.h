#pragma once
// Field-by-field little-endian serialisation of the records stored in files and
// sent to the controller. Records are never copied as memory images.
#include "model/codec/Real48.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : out_(out) {}
    void u8(uint8_t v);
    void u16(uint16_t v);
    void u32(uint32_t v);
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void boolean(bool v) { u8(v ? 1 : 0); }
    void real48(double v);                           // throws Real48RangeError
    void real48Raw(const Real48& r);
    void pstring(const QString& text, int capacity); // capacity + 1 bytes; throws PStringTooLong
    void bytes(const char* data, int n);
    void bytes(const QByteArray& data) { bytes(data.constData(), int(data.size())); }
    void zeros(int n);
    int size() const { return int(out_.size()); }
private:
    // Room for n more bytes, growing by doubling: appends in place stay linear
    // for records written one field at a time.
    void room(qsizetype n);
    QByteArray& out_;
};

// Reads fields from a byte block; reading past the end sets failed() and
// yields zeros, so a short record is detected once, after the fields are read.
class ByteReader {
public:
    ByteReader(const char* data, int size) : data_(data), size_(size) {}
    explicit ByteReader(const QByteArray& a) : ByteReader(a.constData(), int(a.size())) {}
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    bool boolean() { return u8() != 0; }
    double real48();
    Real48 real48Raw();
    QString pstring(int capacity);                   // reads capacity + 1 bytes
    QByteArray bytes(int n);
    void skip(int n);
    int position() const { return pos_; }
    int remaining() const { return size_ - pos_; }
    bool failed() const { return failed_; }
private:
    bool take(int n);
    const char* data_;
    int size_;
    int pos_ = 0;
    bool failed_ = false;
};
