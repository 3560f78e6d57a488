#include "ladder/PresetInput.h"
#include "model/project/Keywords.h"
#include "ladder/LadderTexts.h"
#include "model/project/NameRule.h"
#include "model/services/Language.h"
#include "platform/Cp1252.h"
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <limits>

int arrondi(double x)
{
    const double t = std::trunc(x);
    return static_cast<int>(t) + (x - t >= 0.5 ? 1 : 0);
}

namespace {
bool digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

NumberRead bad(int pos) { return {false, 0, pos}; }
NumberRead outside(const QString& text, int range) { return {false, 0, 0, int(text.size()), range}; }

constexpr int32_t kSmallest = std::numeric_limits<int32_t>::min();
constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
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
    // Every digit is read before the range is judged: a number too long is
    // said to be too large or too small, not to hold a wrong character.
    int64_t value = 0;
    const int64_t limit = negative ? -int64_t(kSmallest) : kLargest;
    for (; i < text.size(); ++i) {
        if (!digit(text[i]))
            return bad(i);
        value = std::min(value * 10 + text[i].digitValue(), limit + 1);
    }
    if (value > limit)
        return outside(text, negative ? -1 : 1);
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
    // Written right, the number may still lie past what a real holds: too
    // large is said so; too close to 0 reads as the smallest real of its
    // sign, which no whole number of any unit is.
    // Read in the C locale: the point is the decimal point whatever the
    // user's locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    errno = 0;
    const QByteArray latin = text.toLatin1();
    const double v = strtod_l(latin.constData(), nullptr, c);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (errno == ERANGE && std::isinf(v))
        return outside(text, negative ? -1 : 1);
    if (errno == ERANGE && v == 0)
        return {true, negative ? -std::numeric_limits<double>::denorm_min() : std::numeric_limits<double>::denorm_min(), 0};
    return std::isfinite(v) ? NumberRead{true, v, 0} : outside(text, negative ? -1 : 1);
}

// Whether a real written right (readReal's form) names a whole number, by
// its digits rather than by the double it reads as: 32.99999999999999999
// reads as 33 but names a fraction.
static bool writtenWhole(const QString& text)
{
    QString digits;
    int point = -1;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    for (; i < text.size() && (digit(text[i]) || text[i] == QLatin1Char('.')); ++i) {
        if (text[i] == QLatin1Char('.'))
            point = int(digits.size());
        else
            digits += text[i];
    }
    if (point < 0)
        point = int(digits.size());
    if (i < text.size()) {   // the exponent moves the point
        bool ok = false;
        const long long shift = text.mid(i + 1).toLongLong(&ok);
        point = int(std::clamp<long long>(point + (ok ? shift : 0), -1, digits.size()));
    }
    for (qsizetype k = std::max(point, 0); k < digits.size(); ++k)
        if (digits[k] != QLatin1Char('0'))
            return false;
    return true;
}

QString numberRefusal(const QString& text, const NumberRead& r)
{
    if (r.range > 0)
        return ReadString(ladtext::ValueTooLarge).arg(QString::number(int64_t(kLargest) + 1));
    if (r.range < 0)
        return ReadString(ladtext::ValueTooSmall).arg(QString::number(kSmallest));
    return r.badPos < text.size() ? ReadString(ladtext::NotANumber).arg(text[r.badPos])
                                  : ReadString(ladtext::NumberIncomplete);
}

namespace {
Verdict refuseOn(PresetField field, int start = 0, int length = 0, const QString& reason = {})
{
    return {field, start, length, reason};
}

Verdict badNumber(const QString& text, const NumberRead& r)
{
    return refuseOn(PresetField::Value, r.badPos, r.badLength, numberRefusal(text, r));
}

// A character the task text cannot carry (the task editor's check), named.
Verdict checkCharacters(const QString& text)
{
    qsizetype at = -1;
    const QString character = characterOutside1252(text, &at);
    if (at < 0)
        return {};
    return refuseOn(PresetField::Name, int(at), int(character.size()),
                    ReadString(ladtext::CharacterNotInCodePage).arg(character));
}

// The characters a task text holds, then the room: reason is the text that
// says how long the longest is.
Verdict checkRoom(const QString& text, int room, uint16_t reason)
{
    if (Verdict v = checkCharacters(text); !v.ok())
        return v;
    if (text.size() > room)
        return refuseOn(PresetField::Name, room, int(text.size()) - room, ReadString(reason).arg(room));
    return {};
}


// Every identifier made of a name carries a type suffix, and the task
// language reads a word with its suffix: a name is followed by other letters
// before its suffix, but for a counter's count, name + "&". "If&" is a
// variable, but "CanLocal&" is the language's CANLOCAL& (words are read in
// capitals). A bare word of the language never stands alone in the text, so
// it is a good name. The word the text would read, or empty.
QString reservedWord(const QString& name)
{
    const QString word = name.toUpper() + QLatin1Char('&');
    return FindKeyword(word) ? word : QString();
}

Verdict checkName(const BlockInput& in, const BlockNameOwner& nameTaken)
{
    if (in.name.isEmpty())
        return refuseOn(PresetField::Name, 0, 0, ReadString(ladtext::NameNeeded));
    if (Verdict v = checkIdentifierName(in.name); !v.ok())
        return v;
    if (Verdict v = checkRoom(in.name, in.nameRoom, ladtext::NameTooLong); !v.ok())
        return v;
    if (const QString other = SameNameIgnoringCase(in.name, in.initialName) || !nameTaken ? QString() : nameTaken(in.name);
        !other.isEmpty())
        return refuseOn(PresetField::Name, 0, in.name.size(),
                        other == in.name ? ReadString(ladtext::BlockNameTaken).arg(in.name)
                                         : ReadString(ladtext::BlockNameTwin).arg(in.name, other));
    if (in.kind == PresetKind::Variable && in.variable.isEmpty())
        return refuseOn(PresetField::Variable, 0, 0, ReadString(ladtext::VariableNeeded));
    return {};
}

Verdict tooLarge(const QString& value, const QString& bound)
{
    return refuseOn(PresetField::Value, 0, value.size(), ReadString(ladtext::ValueTooLarge).arg(bound));
}

Verdict tooSmall(const QString& value)
{
    return refuseOn(PresetField::Value, 0, value.size(), ReadString(ladtext::ValueTooSmall).arg(kSmallest));
}
} // namespace

Verdict checkTimerInput(const BlockInput& in, const BlockNameOwner& nameTaken)
{
    if (Verdict v = checkName(in, nameTaken); !v.ok() || in.kind == PresetKind::Variable)
        return v;
    const NumberRead r = readReal(in.value);
    if (!r.ok && r.range == 0)
        return badNumber(in.value, r);
    static constexpr double kLimits[] = {2000000, 2000, 2000.0 / 60};
    const int unit = in.unit < 0 || in.unit > 2 ? 0 : in.unit;
    // The preset is a 32-bit integer: a value that does not fit is refused.
    // A fraction that reads as the bound itself (1999.9999999999999999 s)
    // may lie on either side of it, and is refused below as the fraction
    // it is.
    const bool whole = writtenWhole(in.value);
    if (r.range > 0 || r.value > kLimits[unit] || (r.value == kLimits[unit] && whole))
        return tooLarge(in.value, unit == 2 ? QStringLiteral("33.3333") : QString::number(kLimits[unit], 'f', 0));
    if (r.range < 0 || r.value < kSmallest)
        return tooSmall(in.value);
    // The block keeps a whole number of its unit, so a fraction of the unit
    // cannot be kept as typed: it is refused rather than rounded, and the
    // user is told the units the field takes.
    static constexpr uint16_t kWhole[] = {ladtext::WholeMilliseconds, ladtext::WholeSeconds, ladtext::WholeMinutes};
    if (std::trunc(r.value) != r.value || !whole)
        return refuseOn(PresetField::Value, 0, in.value.size(), ReadString(kWhole[unit]));
    return {};
}

Verdict checkCounterInput(const BlockInput& in, const BlockNameOwner& nameTaken)
{
    if (Verdict v = checkName(in, nameTaken); !v.ok() || in.kind == PresetKind::Variable)
        return v;
    const NumberRead r = readInteger32(in.value);
    if (r.range < 0)
        return tooSmall(in.value);
    if (r.range > 0 || (r.ok && r.value > 1999999))
        return tooLarge(in.value, QStringLiteral("2000000"));
    if (!r.ok)
        return badNumber(in.value, r);
    return {};
}

int32_t timerPreset(const QString& value) { return arrondi(readReal(value).value); }

QString timerUnitText(int unit)
{
    return unit == 0 ? QStringLiteral("ms") : unit == 1 ? QStringLiteral("s") : QStringLiteral("mn");
}

Verdict checkTextRoom(const QString& text, int room) { return checkRoom(text, room, ladtext::TextNoRoom); }

Verdict checkIdentifierName(const QString& name)
{
    if (Verdict v = checkCharacters(name); !v.ok())
        return v;
    for (int i = 0; i < name.size(); ++i)
        if (i == 0 ? !IsNameStart(name[i].unicode()) : !IsNameChar(name[i].unicode()))
            return refuseOn(PresetField::Name, i, 1, ReadString(ladtext::NameCharacter).arg(name[i]));
    if (const QString word = reservedWord(name); !word.isEmpty())
        return refuseOn(PresetField::Name, 0, name.size(), ReadString(ladtext::NameReserved).arg(word));
    return {};
}

Verdict checkLocalName(const QString& name, const QStringList& names, int index, int room)
{
    if (Verdict v = checkIdentifierName(name); !v.ok())
        return v;
    for (int i = 0; i < names.size(); ++i)
        if (i != index && !name.isEmpty() && SameNameIgnoringCase(names[i], name))
            return refuseOn(PresetField::Name, 0, name.size(), ReadString(ladtext::LocalNameTaken).arg(names[i]));
    for (const QString& word : generatedWords(TNameUse::Local, name))
        if (isProgramWord(NameKey(word)))
            return refuseOn(PresetField::Name, 0, name.size(),
                            ReadString(ladtext::NameMakesProgramWord).arg(name, word));
    return checkRoom(name, room, ladtext::NameTooLong);
}

QStringList generatedWords(TNameUse use, const QString& name)
{
    static const QStringList kTimer = {QStringLiteral("TI~"), QStringLiteral("TO~"), QStringLiteral("TPST!"),
                                       QStringLiteral("TVal!")};
    static const QStringList kCounter = {QStringLiteral("CCrt~"), QStringLiteral("CLst~"), QStringLiteral("CO~"),
                                         QStringLiteral("CRST~"), QStringLiteral("&")};
    static const QStringList kImages = {QStringLiteral("Crt~"), QStringLiteral("Lst~"), QStringLiteral("PE~"),
                                        QStringLiteral("NE~")};
    QStringList words;
    auto images = [&](const QString& stem) {
        for (const QString& suffix : kImages)
            words << stem + suffix;
    };
    switch (use) {
    case TNameUse::Timer:
        for (const QString& suffix : kTimer)
            words << name + suffix;
        break;
    case TNameUse::Counter:
        for (const QString& suffix : kCounter)
            words << name + suffix;
        break;
    case TNameUse::Input: images(name + QLatin1Char('I')); break;
    case TNameUse::Output: images(name + QLatin1Char('O')); break;
    case TNameUse::Global: images(name + QLatin1Char('G')); break;
    case TNameUse::Local:
        words << name + QLatin1Char('~');
        images(name + QLatin1Char('L'));
        break;
    }
    return words;
}

bool isProgramWord(const QString& key)
{
    if (key == QLatin1String("BITINIT~") || key == QLatin1String("BK500~") || key == QLatin1String("BK1000~"))
        return true;
    static const QLatin1String kCondition("CONDITION");
    if (!key.startsWith(kCondition) || !key.endsWith(QLatin1Char('~')) || key.size() < kCondition.size() + 2)
        return false;
    for (qsizetype i = kCondition.size(); i < key.size() - 1; ++i)
        if (!IsNameDigit(key[i].unicode()))
            return false;
    return true;
}
