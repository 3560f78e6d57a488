#include "ladder/PresetInput.h"
#include <cmath>
#include <limits>

int arrondi(double x)
{
    const double t = std::trunc(x);
    return static_cast<int>(t) + (x - t >= 0.5 ? 1 : 0);
}

namespace {
bool digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

NumberRead bad(int pos) { return {false, 0, pos}; }
} // namespace

// integer = [sign] digit {digit}
NumberRead readInteger32(const QString& text)
{
    int i = 0;
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    if (i >= text.size())
        return bad(i);
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!digit(text[i]))
            return bad(i);
        value = value * 10 + text[i].digitValue();
        const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
        if (value > limit)
            return bad(i);
    }
    return {true, double(negative ? -value : value), 0};
}

// real = [sign] digits ["." digits] [("E" | "e") [sign] digit {digit}], with
// at least one digit before the exponent.
NumberRead readReal(const QString& text)
{
    int i = 0;
    const int n = text.size();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    int digits = 0;
    for (; i < n && digit(text[i]); ++i)
        ++digits;
    if (i < n && text[i] == QLatin1Char('.'))
        for (++i; i < n && digit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return bad(i);
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            ++i;
        if (i >= n || !digit(text[i]))
            return bad(i);
        while (i < n && digit(text[i]))
            ++i;
    }
    if (i < n)
        return bad(i);
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? NumberRead{true, v, 0} : bad(0);
}

namespace {
Verdict refuseOn(PresetField field, int start = 0, int length = 0) { return {field, start, length}; }

Verdict checkName(const BlockInput& in, const std::function<bool(const QString&)>& nameTaken)
{
    if (in.name.isEmpty())
        return refuseOn(PresetField::Name);
    if (Verdict v = checkTextRoom(in.name, in.nameRoom); !v.ok())
        return v;
    if (in.name != in.initialName && nameTaken && nameTaken(in.name))
        return refuseOn(PresetField::Name, 0, in.name.size());
    if (in.kind == PresetKind::Variable && in.variable.isEmpty())
        return refuseOn(PresetField::Variable);
    return {};
}
} // namespace

Verdict checkTimerInput(const BlockInput& in, const std::function<bool(const QString&)>& nameTaken)
{
    if (Verdict v = checkName(in, nameTaken); !v.ok() || in.kind == PresetKind::Variable)
        return v;
    const NumberRead r = readReal(in.value);
    if (!r.ok)
        return refuseOn(PresetField::Value, r.badPos, 1);
    static constexpr double kLimits[] = {2000000, 2000, 2000.0 / 60};
    const double limit = kLimits[in.unit < 0 || in.unit > 2 ? 0 : in.unit];
    // The preset is a 32-bit integer: a value that does not fit is refused.
    const double rounded = std::trunc(r.value) + (r.value - std::trunc(r.value) >= 0.5 ? 1 : 0);
    if (r.value >= limit || rounded < std::numeric_limits<int32_t>::min())
        return refuseOn(PresetField::Value, 0, in.value.size());
    return {};
}

Verdict checkCounterInput(const BlockInput& in, const std::function<bool(const QString&)>& nameTaken)
{
    if (Verdict v = checkName(in, nameTaken); !v.ok() || in.kind == PresetKind::Variable)
        return v;
    const NumberRead r = readInteger32(in.value);
    if (!r.ok)
        return refuseOn(PresetField::Value, r.badPos, 1);
    if (r.value > 1999999)
        return refuseOn(PresetField::Value, 0, in.value.size());
    return {};
}

int32_t timerPreset(const QString& value) { return arrondi(readReal(value).value); }

QString timerUnitText(int unit)
{
    return unit == 0 ? QStringLiteral("ms") : unit == 1 ? QStringLiteral("s") : QStringLiteral("mn");
}

Verdict checkTextRoom(const QString& text, int room)
{
    return text.size() > room ? refuseOn(PresetField::Name, room, int(text.size()) - room) : Verdict{};
}

Verdict checkLocalName(const QString& name, const QStringList& names, int index, int room)
{
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!(letter || c == QLatin1Char('_') || (i > 0 && digit(c))))
            return refuseOn(PresetField::Name, i, 1);
    }
    for (int i = 0; i < names.size(); ++i)
        if (i != index && names[i] == name)
            return refuseOn(PresetField::Name, 0, name.size());
    return checkTextRoom(name, room);
}
