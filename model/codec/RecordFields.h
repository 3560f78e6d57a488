#pragma once
// Records stored at fixed widths, each described once. A record lists its
// fields in record order in a static member function template
//
//     template <class V> static constexpr void Fields(V& v)
//     {
//         v.text("Name", &TVar::Name, 255);
//         v.u8("Number", &TVar::Number);
//         ...
//     }
//
// and visitors walk that one list to write the record (RecordWriter), read it
// and check the fields as they come (RecordReader), and find its size and the
// offset of each field (RecordSize, FieldOffset; both constant expressions),
// so a field is never listed twice. A visitor derives from FieldVisitor and
// handles the kinds it needs; the other kinds only pass.
//
// Field kinds and their widths:
//   text       a length byte, then `capacity` characters (Windows-1252)
//   u8, u16    little-endian; u8 may name its largest valid value
//   boolean    one byte, 0 or not
//   byteEnum   an enumeration in one byte, up to its `last` value
//   bytes      a block of N bytes kept as read (reserved bytes)
//   pointer    4 bytes: an address in memory, 0 in files, skipped on reading
//   length16   the byte length of a member, 16 bits (a text's Size)
#include "model/codec/ByteIO.h"
#include "model/services/SystemReason.h"
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

// Every kind of field, doing nothing: visitors hide what they handle.
struct FieldVisitor {
    template <class R>
    constexpr void text(const char*, QString R::*, int) {}
    template <class R>
    constexpr void u8(const char*, uint8_t R::*, int = 255) {}
    template <class R>
    constexpr void u16(const char*, uint16_t R::*) {}
    template <class R>
    constexpr void boolean(const char*, bool R::*) {}
    template <class R, class E>
    constexpr void byteEnum(const char*, E R::*, E) {}
    template <class R, std::size_t N>
    constexpr void bytes(const char*, std::array<uint8_t, N> R::*) {}
    constexpr void pointer(const char*) {}
    template <class R>
    constexpr void length16(const char*, QByteArray R::*) {}
};

// Where each field lies: the size of the record, or the offset of one field.
class FieldLayout {
public:
    constexpr explicit FieldLayout(std::string_view wanted = {}) : wanted_(wanted) {}
    template <class R>
    constexpr void text(const char* name, QString R::*, int capacity) { add(name, capacity + 1); }
    template <class R>
    constexpr void u8(const char* name, uint8_t R::*, int = 255) { add(name, 1); }
    template <class R>
    constexpr void u16(const char* name, uint16_t R::*) { add(name, 2); }
    template <class R>
    constexpr void boolean(const char* name, bool R::*) { add(name, 1); }
    template <class R, class E>
    constexpr void byteEnum(const char* name, E R::*, E) { add(name, 1); }
    template <class R, std::size_t N>
    constexpr void bytes(const char* name, std::array<uint8_t, N> R::*) { add(name, int(N)); }
    constexpr void pointer(const char* name) { add(name, 4); }
    template <class R>
    constexpr void length16(const char* name, QByteArray R::*) { add(name, 2); }

    constexpr int size() const { return size_; }
    constexpr int offset() const { return offset_; }   // -1 when no field has the name

private:
    constexpr void add(const char* name, int width)
    {
        if (offset_ < 0 && wanted_ == name)
            offset_ = size_;
        size_ += width;
    }
    std::string_view wanted_;
    int size_ = 0;
    int offset_ = -1;
};

template <class R>
constexpr int RecordSize()
{
    FieldLayout layout;
    R::Fields(layout);
    return layout.size();
}

template <class R>
constexpr int FieldOffset(std::string_view name)
{
    FieldLayout layout(name);
    R::Fields(layout);
    return layout.offset();
}

// What is wrong with a value above the largest its field allows, in the
// program's language, the field named by its word (FieldWord).
inline QString OutOfRange(const char* field, int value, int max)
{
    return ProgramText(3432, "%1 %2 is not 0 to %3").arg(FieldWord(field)).arg(value).arg(max);
}

// Writes the fields of a record in order.
template <class R>
class RecordWriter {
public:
    RecordWriter(ByteWriter& out, const R& record) : out_(out), r_(record) {}
    void text(const char*, QString R::*m, int capacity) { out_.pstring(r_.*m, capacity); }
    void u8(const char*, uint8_t R::*m, int = 255) { out_.u8(r_.*m); }
    void u16(const char*, uint16_t R::*m) { out_.u16(r_.*m); }
    void boolean(const char*, bool R::*m) { out_.boolean(r_.*m); }
    template <class E>
    void byteEnum(const char*, E R::*m, E) { out_.u8(uint8_t(r_.*m)); }
    template <std::size_t N>
    void bytes(const char*, std::array<uint8_t, N> R::*m)
    {
        out_.bytes(reinterpret_cast<const char*>((r_.*m).data()), int(N));
    }
    void pointer(const char*) { out_.u32(0); }
    void length16(const char*, QByteArray R::*m) { out_.u16(uint16_t((r_.*m).size())); }

private:
    ByteWriter& out_;
    const R& r_;
};

// Reads the fields of a record in order; a value beyond the largest its field
// allows is kept as read and named in problem() (the first one only).
template <class R>
class RecordReader {
public:
    RecordReader(ByteReader& in, R& record) : in_(in), r_(record) {}
    void text(const char*, QString R::*m, int capacity) { r_.*m = in_.pstring(capacity); }
    void u8(const char* name, uint8_t R::*m, int max = 255)
    {
        r_.*m = in_.u8();
        check(name, r_.*m, max);
    }
    void u16(const char*, uint16_t R::*m) { r_.*m = in_.u16(); }
    void boolean(const char*, bool R::*m) { r_.*m = in_.boolean(); }
    template <class E>
    void byteEnum(const char* name, E R::*m, E last)
    {
        const uint8_t value = in_.u8();
        check(name, value, int(last));
        r_.*m = E(value);
    }
    template <std::size_t N>
    void bytes(const char*, std::array<uint8_t, N> R::*m)
    {
        const QByteArray block = in_.bytes(int(N));
        std::copy(block.begin(), block.end(), (r_.*m).begin());
    }
    void pointer(const char*) { in_.skip(4); }
    void length16(const char*, QByteArray R::*) { in_.skip(2); }

    const QString& problem() const { return problem_; }

private:
    void check(const char* name, int value, int max)
    {
        if (value > max && problem_.isEmpty())
            problem_ = OutOfRange(name, value, max);
    }
    ByteReader& in_;
    R& r_;
    QString problem_;
};

template <class R>
void WriteRecord(ByteWriter& out, const R& record)
{
    RecordWriter<R> writer(out, record);
    R::Fields(writer);
}

// Reads the record's fields; an empty text when every field holds a value it
// allows, else what is wrong (the caller has checked that the bytes are there).
template <class R>
QString ReadRecord(ByteReader& in, R& record)
{
    RecordReader<R> reader(in, record);
    R::Fields(reader);
    return reader.problem();
}
