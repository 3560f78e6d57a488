#pragma once
// The frame around a record on the serial line: byte 0Ah, the record's bytes,
// the CRC-16/MODBUS of those bytes (low byte first), byte 0Dh. The record
// states its own total length: a message record in its 16-bit longueur at
// offset 1, an operating-system frame in its 16-bit Len at offset 0. The same
// frames serve the communication library and the controller simulator.
#include <QByteArray>
#include <cstdint>

constexpr uint8_t kFrameStart = 0x0A;
constexpr uint8_t kFrameEnd = 0x0D;
constexpr int kFrameOverhead = 4;   // start, two CRC bytes, end

// CRC-16/MODBUS: initial value FFFFh, reflected polynomial A001h, no final
// inversion. Its check value for "123456789" is 4B37h.
uint16_t crc16Modbus(const char* data, int size);
inline uint16_t crc16Modbus(const QByteArray& data) { return crc16Modbus(data.constData(), int(data.size())); }

// The frame of a record.
QByteArray frameRecord(const QByteArray& record);

// Where the record's length stands and the lengths it may take.
struct TFrameShape {
    int lengthOffset;   // 1 for message records, 0 for operating-system frames
    int minLength;
    int maxLength;
};
constexpr TFrameShape kMessageFrame{1, 3, 265};
constexpr TFrameShape kOsFrame{0, 3, 299};

enum class TFrameStatus {
    NeedMore,     // no whole frame yet
    Ok,           // a whole frame with a good CRC and end byte
    BadLength,    // the length field is outside the shape's range
    BadCrc,
    BadEnd,       // the byte after the CRC is not 0Dh
};

// Looks for one frame at the start of the buffer. Bytes before the first 0Ah
// are skipped (line noise). On return *consumed holds how many bytes the caller
// may drop (skipped noise, plus the whole frame when it is Ok, BadCrc or
// BadEnd); record receives the record's bytes when the frame is Ok.
TFrameStatus parseFrame(const QByteArray& buffer, const TFrameShape& shape, int* consumed, QByteArray* record);

// The frame's bytes as "0A 1C 03 00 ... 0D", for logs.
QByteArray frameHex(const QByteArray& bytes);
