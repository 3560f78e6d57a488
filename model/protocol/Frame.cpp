/*
 * Wraps records for the serial line and finds them again in received bytes. A receiver collects
 * bytes in a buffer, calls parseFrame, drops *consumed bytes and calls again until it gets
 * NeedMore. The end of a frame follows from the record's own length, not from a search for 0Dh, so
 * a record may contain 0Ah and 0Dh as data.
 */
#include "model/protocol/Frame.h"

uint16_t crc16Modbus(const char* data, int size)
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < size; ++i) {
        crc ^= uint8_t(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

QByteArray frameRecord(const QByteArray& record)
{
    const uint16_t crc = crc16Modbus(record);
    QByteArray frame;
    frame.reserve(record.size() + kFrameOverhead);
    frame.append(char(kFrameStart));
    frame.append(record);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    frame.append(char(kFrameEnd));
    return frame;
}

TFrameStatus parseFrame(const QByteArray& buffer, const TFrameShape& shape, int* consumed, QByteArray* record)
{
    const int start = int(buffer.indexOf(char(kFrameStart)));
    if (start < 0) {
        *consumed = int(buffer.size());
        return TFrameStatus::NeedMore;
    }
    *consumed = start;
    const int lengthAt = start + 1 + shape.lengthOffset;
    if (buffer.size() < lengthAt + 2)
        return TFrameStatus::NeedMore;
    const int length = uint8_t(buffer[lengthAt]) | uint8_t(buffer[lengthAt + 1]) << 8;
    // The length counts the whole record, so it must at least reach past its own two bytes: 3 for
    // offset 1.
    if (length < shape.minLength || length > shape.maxLength || length < shape.lengthOffset + 2) {
        *consumed = start + 1;   // the 0Ah was not a frame's start: look again after it
        return TFrameStatus::BadLength;
    }
    // Start byte, record, two CRC bytes and end byte: a record of 28 bytes makes a frame of 32.
    const int total = 1 + length + 3;
    if (buffer.size() < start + total)
        return TFrameStatus::NeedMore;
    *consumed = start + total;
    const QByteArray body = buffer.mid(start + 1, length);
    // Low byte first, the order in which frameRecord appends it.
    const uint16_t crc = uint8_t(buffer[start + 1 + length]) | uint8_t(buffer[start + 2 + length]) << 8;
    if (crc != crc16Modbus(body))
        return TFrameStatus::BadCrc;
    if (uint8_t(buffer[start + total - 1]) != kFrameEnd)
        return TFrameStatus::BadEnd;
    if (record)
        *record = body;
    return TFrameStatus::Ok;
}

QByteArray frameHex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper();
}
