#pragma once
// Numbers as windows show and read them: the point is the decimal separator,
// whatever the locale.
#include <QString>
#include <optional>

// General format with at most `digits` significant digits, no trailing zeros,
// an exponent ("1.5E+20") only when the fixed form would need more digits.
QString formatGeneral(double value, int digits = 15);

// The general format's parameters. The value is rounded to `precision`
// significant digits and written d.ddd x 10^e: without an exponent when
// lowestFixed <= e <= highestFixed, else as the digits with a point after the
// first, 'E', the exponent's sign ('-', and '+' only when plusSign) and at
// least exponentDigits digits. Trailing zeros and a trailing point are never
// written; zero is "0".
struct GeneralFormat {
    int precision = 15;
    int exponentDigits = 0;
    bool plusSign = true;
    int lowestFixed = -5;
    int highestFixed = 14;   // precision - 1: an integer part of at most `precision` digits
};
QString formatGeneral(double value, const GeneralFormat& format);

// The windows' general format with that precision and minimum of exponent
// digits: an integer part of at most `precision` digits and magnitudes from
// 0.00001 are written without an exponent; "3.2E07" for (7, 2).
GeneralFormat generalFormat(int precision, int exponentDigits);

// The general format whose fixed range is stated on the value written
// 0.d1d2... x 10^e: fixed notation when lowest <= e <= highest, else the
// exponent with no '+' and no leading zeros ("3.2E7", "1E-5" for (7, -3, 7)).
GeneralFormat generalFormatRange(int precision, int lowest, int highest);

// Fixed format with exactly `decimals` decimals.
QString formatFixed(double value, int decimals);

// Parses a number typed by the user: optional sign, digits, a point, an
// exponent; surrounding blanks allowed; a comma or anything else is refused.
std::optional<double> parseNumber(const QString& text);

// Parses a whole number in the range of the type asked for.
std::optional<long long> parseInteger(const QString& text);

// The decimal conversion of a typed real: leading blanks are skipped, then an
// optional sign, digits, an optional point with digits and an optional
// exponent ('E' or 'e', optional sign, digits). Anything else, a trailing
// blank included, and an empty text give no value; so does a value the
// 6-byte real cannot hold (typedReal48). The value is rounded to the 6-byte
// real before it is returned, so a range check sees what the record will hold.
std::optional<double> parseReal(const QString& text);
// A text parseReal reads as a number, which the 6-byte real cannot hold.
bool realOutOfRange(const QString& text);

// The integer that the leading decimal digits of a text spell (after blanks
// and an optional sign): "12.5" gives 12, "abc" 0. Values past 32 bits are cut
// to the nearest bound.
long long leadingInteger(const QString& text);

// The nearest value a 6-byte real holds (39 fraction bits, ties to even); a
// magnitude below its smallest normal becomes 0. Empty beyond its largest.
std::optional<double> roundToReal48(double value);

// A typed value as a 6-byte real holds it (roundToReal48), or none when the
// type cannot hold it: beyond its largest, or a value other than 0 that it
// would hold as 0 (below its smallest), so that what is stored is never
// another number than the one typed shows.
std::optional<double> typedReal48(double value);
