#pragma once
// Helpers of the output tests: the project folder LINE.REP of the front's
// fixtures, the hand-written files of fixtures/images/ and a bitwise CRC.
#include "tests/compiler/front_support.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

class ImagesTest : public FrontProjectTest {};

// A hand-written file of tests/compiler/fixtures/images/.
QByteArray golden(const QString& name);
// The same for a hex dump: pairs of hexadecimal digits; "#" starts a comment.
QByteArray goldenHex(const QString& name);

// CRC-16/XMODEM bit by bit: polynomial 1021h, most significant bit first, start 0.
uint16_t bitwiseCrc(const QByteArray& bytes);
// The CRC a controller image holds in its first two bytes, low byte first.
uint16_t storedCrc(const QByteArray& image);
