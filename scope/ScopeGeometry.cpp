/*
 * Computes scales, steps, pixel positions and readout texts from plain numbers, without keeping
 * state. channelScale and pointStep round their results through asReal48; the scroll, row, curve
 * and value functions take such a scale or step and work in doubles.
 */
#include "scope/ScopeGeometry.h"
#include "model/codec/Real48.h"
#include "platform/NumberFormat.h"
#include "scope/ScopeTables.h"

#include <cmath>

double asReal48(double value)
{
    return decodeReal48(encodeReal48(value));   // throws Real48RangeError beyond its range
}

double channelScale(int height, int amplitudeIndex, bool times1000)
{
    // A height of 320 at amplitude 10 gives 320 / (10 x 8) = 4 pixels per unit. With times1000 the
    // rounded scale is divided and rounded again.
    double scale = asReal48(height / (kAmplitudes[size_t(amplitudeIndex)] * double(kDivisionsY)));
    if (times1000)
        scale = asReal48(scale / 1000.0);
    return scale;
}

double pointStep(int periodMs, int timeBaseMs, double width)
{
    // 100 ms at a time base of 1000 on 400 pixels gives 4 pixels per point.
    return asReal48(periodMs * width / (timeBaseMs * double(kDivisionsX)));
}

int scrollMaximum(double step, int points, int width)
{
    // Limits are applied to the double, so a huge span cannot overflow the int.
    const double span = std::trunc(step * points - width);
    if (span < 0)
        return 0;
    return span > 32767 ? 32767 : int(span);
}

int valueRow(double origin, double scale, double value, int height)
{
    // Row 0 is the top, so larger values give smaller rows.
    const double exact = std::trunc(origin - scale * value);
    if (exact >= height)
        return height - 1;
    if (exact < 0)
        return 0;
    return int(exact);
}

QVector<QPoint> curvePolyline(double origin0, double step, int points, int width,
                              const std::function<int(int)>& rowOf)
{
    QVector<QPoint> line;
    if (points < 2)
        return line;
    // The start borrows point 2's row, which makes the first segment horizontal.
    line.append(QPoint(int(std::trunc(origin0)), rowOf(2)));
    for (int k = 2; k <= points; ++k) {
        const double x = origin0 + step * (k - 1);
        if (k == 2 || x < width)
            line.append(QPoint(int(std::trunc(x)), rowOf(k)));
    }
    return line;
}

double cursorTime(int mouseX, double origin0, int timeBase, int width)
{
    // Mouse at 204, origin 0, time base 10 and width 400 give 50 ms.
    return (mouseX - origin0 - 4) * kDivisionsX * timeBase / width;
}

double cursorDeltaTime(int mouseX, double origin0, int referenceLeft, int timeBase, int width)
{
    return (mouseX - origin0 - referenceLeft) * kDivisionsX * timeBase / width;
}

double cursorValue(double originY, int mouseY, double scale)
{
    return (originY - mouseY + 4) / scale;
}

double cursorDeltaValue(int referenceTop, int mouseY, double scale)
{
    return double(referenceTop - mouseY) / scale;
}

QString numberText(double value)
{
    // Five significant digits, written with two decimals while the whole part
    // has at most five digits; scientific beyond.
    if (value == 0 || !std::isfinite(value))
        return formatFixed(0, 2);
    // Counts whole digits: 1234.567 has 4, so unit is 0.1 and the text shows 1234.60.
    const double digits = std::floor(std::log10(std::fabs(value))) + 1;
    if (digits > 5)
        return formatGeneral(value, 5);
    const double unit = std::pow(10.0, digits - 5);
    return formatFixed(std::round(value / unit) * unit, 2);
}

QString timeText(double milliseconds, int timeBase)
{
    if (timeBase <= 100)
        return numberText(milliseconds) + QStringLiteral(" ms");
    return numberText(milliseconds / 1000.0) + QStringLiteral("  s");
}
