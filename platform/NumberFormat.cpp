/*
 * Turns doubles into text and typed text back into numbers. General-format writing takes the
 * exponent form from QString::number and lays its digits out again, fixed or with an exponent.
 * Reading checks the form of the text first and converts afterwards; a failure is an empty
 * optional, except in the leading-integer reader, which yields 0 when there are no digits. Typed
 * reals pass one more step, which rounds them to 40 significant bits and refuses what the 6-byte
 * type cannot hold.
 */
#include "platform/NumberFormat.h"
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// "-0.00" -> "0.00": a value that rounds to zero has no sign.
QString dropNegativeZero(const QString& s)
{
    if (!s.startsWith(QLatin1Char('-')))
        return s;
    for (QChar c : s)
        if (c.isDigit() && c != QLatin1Char('0'))
            return s;
    return s.mid(1);
}

} // namespace

QString formatGeneral(double value, int digits)
{
    // Clamped first, because digits - 1 also becomes the highest fixed exponent: 0 digits count as
    // 1, and 12 is then written 1E+1.
    digits = std::clamp(digits, 1, 17);
    return formatGeneral(value, GeneralFormat{digits, 0, true, -5, digits - 1});
}

GeneralFormat generalFormat(int precision, int exponentDigits)
{
    return GeneralFormat{precision, exponentDigits, false, -5, precision - 1};
}

GeneralFormat generalFormatRange(int precision, int lowest, int highest)
{
    // 0.d1d2 x 10^e equals d1.d2 x 10^(e-1), so both bounds drop by one: (7, -3, 7) becomes -4 to
    // 6, and 1234567 stays fixed while 12345678 gets an exponent.
    return GeneralFormat{precision, 0, false, lowest - 1, highest - 1};
}

QString formatGeneral(double value, const GeneralFormat& format)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const int digits = std::clamp(format.precision, 1, 17);
    if (value == 0)
        return QStringLiteral("0");
    // d.dddde±x, rounded to the significant digits asked for.
    const QString e = QString::number(value, 'e', digits - 1);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    const int exponent = e.mid(ePos + 1).toInt();
    const bool negative = value < 0;
    QString mantissa = e.left(ePos);
    if (negative)
        mantissa.remove(0, 1);
    mantissa.remove(QLatin1Char('.'));
    while (mantissa.size() > 1 && mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);

    QString out;
    if (exponent > format.highestFixed || exponent < format.lowestFixed) {
        out = mantissa.left(1);
        if (mantissa.size() > 1)
            out += QLatin1Char('.') + mantissa.mid(1);
        out += exponent < 0 ? QStringLiteral("E-") : format.plusSign ? QStringLiteral("E+") : QStringLiteral("E");
        // The padding lengthens but does not cut: with a minimum of 2, exponent 7 gives 07 and 123
        // stays 123.
        out += QString::number(std::abs(exponent)).rightJustified(std::max(format.exponentDigits, 1), QLatin1Char('0'));
    } else if (exponent < 0) {
        // Exponent -3 with digits 25 needs two zeros after the point: 0.0025.
        out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + mantissa;
    } else if (mantissa.size() <= exponent + 1) {
        out = mantissa + QString(exponent + 1 - mantissa.size(), QLatin1Char('0'));
    } else {
        // Exponent 1 with digits 1234 puts two digits before the point: 12.34.
        out = mantissa.left(exponent + 1) + QLatin1Char('.') + mantissa.mid(exponent + 1);
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString formatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    return dropNegativeZero(QString::number(value, 'f', std::clamp(decimals, 0, 18)));
}

namespace {

// A short ASCII number of the form parseNumber takes (sign, digits with at
// most one point, an exponent), read without the pattern match and QLocale's
// conversion, which cost thousands of instructions a number (a compile reads
// every real literal so). from_chars rounds correctly, as QLocale's
// conversion does, so the value is the same. False for anything else (other
// forms, a value out of range), which takes the general way.
bool readPlainNumber(QStringView t, double& value)
{
    constexpr qsizetype kMax = 40;
    if (t.size() > kMax)
        return false;
    char ascii[kMax];
    qsizetype n = 0;
    for (QChar c : t) {
        if (c.unicode() > 0x7F)
            return false;
        ascii[n++] = char(c.unicode());
    }
    const auto digit = [&](qsizetype i) { return i < n && ascii[i] >= '0' && ascii[i] <= '9'; };
    qsizetype i = 0;
    qsizetype start = 0;   // where from_chars begins: it takes a '-' but no '+'
    if (n > 0 && ascii[0] == '+')
        start = i = 1;
    else if (n > 0 && ascii[0] == '-')
        i = 1;
    // Digits on both sides of the point share one count, so "5." and ".5" pass while a lone "."
    // fails. So does "inf", which from_chars alone would accept.
    qsizetype digits = 0;
    for (; digit(i); ++i)
        ++digits;
    if (i < n && ascii[i] == '.')
        for (++i; digit(i); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < n && (ascii[i] == 'e' || ascii[i] == 'E')) {
        ++i;
        if (i < n && (ascii[i] == '+' || ascii[i] == '-'))
            ++i;
        if (!digit(i))
            return false;
        while (digit(i))
            ++i;
    }
    if (i != n)
        return false;
    const auto [end, error] = std::from_chars(ascii + start, ascii + n, value);
    return error == std::errc() && end == ascii + n && std::isfinite(value);
}

}   // namespace

std::optional<double> parseNumber(const QString& text)
{
    double value = 0;
    // False is not yet a refusal: a 50-digit number is too long for the buffer but still parses
    // below.
    if (readPlainNumber(QStringView(text).trimmed(), value))
        return value;
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    // The pattern settles the form before QLocale applies its own rules, so "1,5", "inf" and an
    // empty text end here.
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long long> parseInteger(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const long long v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

namespace {
// A real as it may be typed, after leading blanks: the text, or none.
std::optional<QString> writtenReal(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    const QString t = text.mid(start);
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    return t;
}
} // namespace

// Both tests are needed, since parseReal gives none for malformed text too: "abc" is false here,
// "1E300" true.
bool realOutOfRange(const QString& text) { return writtenReal(text) && !parseReal(text); }

std::optional<double> parseReal(const QString& text)
{
    const std::optional<QString> written = writtenReal(text);
    if (!written)
        return std::nullopt;
    const QString& t = *written;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // A text whose digits are not all zeros names no zero, even when the
    // conversion underflows to one.
    static const QRegularExpression nonZeroMantissa(QStringLiteral("^[^eE]*[1-9]"));
    // The search stops at the exponent letter, so the 9 in "0E9" does not count and the text stays
    // a valid zero, while "1E-400" gives none.
    if (v == 0 && nonZeroMantissa.match(t).hasMatch())
        return std::nullopt;
    return typedReal48(v);
}

long long leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    long long v = 0;
    // The cap of 2^32 keeps v * 10 far inside long long however many digits follow, and still lies
    // beyond both 32-bit bounds, so the final clamp works: "99999999999" ends as 2147483647.
    // isDigit also accepts digits of other scripts, for which subtracting '0' would be wrong,
    // hence the test below 128.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i)
        v = std::min<long long>(v * 10 + (text.at(i).unicode() - '0'), 1LL << 32);
    v = negative ? -v : v;
    return std::clamp<long long>(v, INT32_MIN, INT32_MAX);
}

std::optional<double> roundToReal48(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == 0)
        return 0.0;
    int e = 0;
    const double m = std::frexp(value, &e);               // 0.5 <= |m| < 1
    // Scaling by 2^40 puts |m| between 2^39 and 2^40, where rounding to an integer keeps exactly
    // 40 bits; ldexp then restores the magnitude. For 1.0, m is 0.5 and e is 1, so 2^39 is scaled
    // by 2^-39.
    const double r = std::ldexp(std::nearbyint(std::ldexp(m, 40)), e - 40);   // 40 significant bits
    const double largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
    // The rounded value is tested, so a number just under 2^127 that rounds up to it is refused.
    if (std::fabs(r) > largest)
        return std::nullopt;
    if (std::fabs(r) < std::ldexp(1.0, -128))
        return 0.0;
    return r;
}

std::optional<double> typedReal48(double value)
{
    const std::optional<double> r = roundToReal48(value);
    // 1E-40 lies below 2^-128 and rounds to 0, which is refused here; a typed 0 passes.
    if (r && *r == 0 && value != 0)
        return std::nullopt;
    return r;
}
