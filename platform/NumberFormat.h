#pragma once
// Numbers as windows show and read them: the point is the decimal separator,
// whatever the locale.
#include <QString>
#include <optional>

// General format with at most `digits` significant digits, no trailing zeros,
// an exponent ("1.5E+20") only when the fixed form would need more digits.
QString formatGeneral(double value, int digits = 15);

// Fixed format with exactly `decimals` decimals.
QString formatFixed(double value, int decimals);

// Parses a number typed by the user: optional sign, digits, a point, an
// exponent; surrounding blanks allowed; a comma or anything else is refused.
std::optional<double> parseNumber(const QString& text);

// Parses a whole number in the range of the type asked for.
std::optional<long long> parseInteger(const QString& text);
