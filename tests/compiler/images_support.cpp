/*
 * Loads expected image bytes from fixture files and gives the CRCs to compare images by.
 */
#include "tests/compiler/images_support.h"
#include <QList>

QByteArray golden(const QString& name) { return readFile(sourcePath("tests/compiler/fixtures/images/" + name)); }

QByteArray goldenHex(const QString& name)
{
    QByteArray hex;
    for (const QByteArray& line : golden(name).split('\n'))
        hex += line.left(line.indexOf('#') < 0 ? line.size() : line.indexOf('#'));
    // fromHex skips spaces and line ends, so only the comments had to be cut.
    return QByteArray::fromHex(hex);
}

uint16_t bitwiseCrc(const QByteArray& bytes)
{
    uint16_t crc = 0;
    for (char c : bytes) {
        crc ^= uint16_t(uint8_t(c) << 8);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

// Needs at least two bytes; without the uint8_t cast a low byte of 80h or more could sign-extend
// over the high one.
uint16_t storedCrc(const QByteArray& image) { return uint16_t(uint8_t(image[0]) | uint8_t(image[1]) << 8); }
