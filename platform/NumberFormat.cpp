#include "platform/NumberFormat.h"
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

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
    if (!std::isfinite(value))
        return nonFinite(value);
    digits = std::clamp(digits, 1, 17);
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
    if (exponent >= digits || exponent < -5) {
        out = mantissa.left(1);
        if (mantissa.size() > 1)
            out += QLatin1Char('.') + mantissa.mid(1);
        out += (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + QString::number(std::abs(exponent));
    } else if (exponent < 0) {
        out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + mantissa;
    } else if (mantissa.size() <= exponent + 1) {
        out = mantissa + QString(exponent + 1 - mantissa.size(), QLatin1Char('0'));
    } else {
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

std::optional<double> parseNumber(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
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
