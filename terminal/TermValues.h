#pragma once
// Values as the terminal types and prints them: the type codes of the
// project's variables (also the size codes of the watch list), their widths in
// the controller, the type characters of the address form, the parsing of a
// typed value into the 6-byte value record, the printed and watched formats,
// and controller addresses written as SSSS:OOOO.
//
// Parsing refuses a value outside its type (300 for a byte, -1 for the
// unsigned 16-bit type, 2 for a bit): a write never sends another number
// than the one typed. Reals are read with a point, whatever the locale, and
// printed with a point.
#include "model/protocol/Values.h"
#include <QString>
#include <cstdint>
#include <optional>

enum TTypeCode : uint8_t { kTypeBit = 0, kTypeByte = 1, kTypeWord = 2, kTypeLong = 3, kTypeReal = 4, kTypeString = 5, kTypeCam = 6 };

// Bytes a value of the type takes in the controller (1, 1, 2, 4, 6 for types
// 0 to 4); 0 for any other code.
int TypeBytes(int type);
// Element size of a global array element in the controller's data segment,
// as the compiler places it: TypeBytes for types 0 to 4, a string's length
// rounded down to even plus 2 (its length byte and an even size).
int ElementPlace(int type, int len);
// The type character of the address form ("~#%&!$"); a null character for
// the cam type and unknown codes.
QChar TypeChar(int type);
// The type of a type character; -1 for any other character.
int TypeOfChar(QChar c);
// The types the watch list shows: bit, byte, 16-bit, 32-bit and real. A
// string or a cam table has no value the poll could fetch whole.
bool IsWatchedType(int type);

// A whole number as typed: leading blanks and a sign, then decimal digits or
// hexadecimal digits after "$", "x" or "0x", and nothing after them. Numbers
// beyond 64 bits are refused.
std::optional<int64_t> ParseWhole(const QString& text);
// The same, but a wrong tail is ignored: the number read up to the first
// wrong character (0 when nothing was read). Array indexes are read so.
int64_t ParseWholePrefix(const QString& text);
// The value of the argument in the form of the type (0 to 4): a whole number
// within the type's range (bit 0..1, byte 0..255, 16-bit 0..65535, 32-bit
// signed); a real the 6-byte real holds. Blanks around the number are no part
// of it (TypedNumberText, as in the Variables and Constants dialogs). Nothing
// for an invalid value, a value outside the range, or another type. Every
// value the terminal writes into the controller is read here.
std::optional<tTypeBase> ParseTypedValue(const QString& argument, int type);

// The value as PRINT shows it: bit "1"/"0", byte, unsigned 16-bit, signed
// 32-bit, real in general format with 7 significant digits. Empty for other
// types.
QString FormatPrinted(const tTypeBase& value, int type);
// The value as the watch list shows it: the same, but a real in fixed format
// with 3 decimals (general format when more than 7 digits stand before the
// point).
QString FormatWatched(const tTypeBase& value, int type);

// The hexadecimal value of one character (0 for a character that is none).
int HexDigit(QChar c);
// A 16-bit number from the first 4 characters.
uint16_t HexToWord(const QString& text);
// A controller address from SSSS:OOOO (the first 9 characters).
TFarAddress HexToAddress(const QString& text);
// SSSS:OOOO in upper-case digits.
QString AddressText(const TFarAddress& address);
// The text has the address form: SSSS:OOOO then a type character, then
// possibly a count.
bool HasAddressForm(const QString& text);
