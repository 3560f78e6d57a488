#include "terminal/TermValues.h"
#include "model/codec/Real48.h"
#include "model/dialogs/TypedNumber.h"
#include "platform/NumberFormat.h"
#include <cmath>

namespace {

const QString kTypeChars = QStringLiteral("~#%&!$");

bool IsHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// Reads digits of the base from text[i]; the value and how far it got.
struct Digits {
    uint64_t value = 0;
    int count = 0;
    bool overflow = false;
};

Digits ReadDigits(const QString& text, qsizetype& i, int base)
{
    Digits d;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool ok = base == 16 ? IsHex(c) : (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!ok)
            break;
        const uint64_t next = d.value * uint64_t(base) + uint64_t(HexDigit(c));
        if (d.value > (UINT64_MAX - uint64_t(HexDigit(c))) / uint64_t(base))
            d.overflow = true;
        d.value = next;
        ++d.count;
    }
    return d;
}

// Sign, base prefix and digits; `end` is where reading stopped.
struct WholeRead {
    int64_t value = 0;
    bool digits = false;
    bool overflow = false;
    qsizetype end = 0;
};

WholeRead ReadWhole(const QString& text)
{
    WholeRead r;
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (i < text.size() && (text[i] == QLatin1Char('$') || text[i].toUpper() == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == QLatin1Char('0') && text[i + 1].toUpper() == QLatin1Char('X')) {
        base = 16;
        i += 2;
    }
    const Digits d = ReadDigits(text, i, base);
    r.digits = d.count > 0;
    r.overflow = d.overflow;
    r.value = negative ? -int64_t(d.value) : int64_t(d.value);
    r.end = i;
    return r;
}

// General format with at least two exponent digits ("1.5E+20", "1E+07").
QString GeneralWithExponent(double v, int digits)
{
    QString s = formatGeneral(v, digits);
    const qsizetype e = s.indexOf(QLatin1Char('E'));
    if (e >= 0 && s.size() - (e + 2) < 2)
        s.insert(e + 2, QLatin1Char('0'));
    return s;
}

} // namespace

int TypeBytes(int type)
{
    static constexpr int kBytes[] = {1, 1, 2, 4, 6};
    return type >= 0 && type <= kTypeReal ? kBytes[type] : 0;
}

int ElementPlace(int type, int len)
{
    if (type == kTypeString)
        return (len & ~1) + 2;
    return TypeBytes(type);
}

QChar TypeChar(int type) { return type >= 0 && type < kTypeChars.size() ? kTypeChars[type] : QChar(); }

int TypeOfChar(QChar c) { return int(kTypeChars.indexOf(c)); }

bool IsWatchedType(int type) { return type >= kTypeBit && type <= kTypeReal; }

std::optional<int64_t> ParseWhole(const QString& text)
{
    const WholeRead r = ReadWhole(text);
    if (!r.digits || r.overflow || r.end != text.size())
        return std::nullopt;
    return r.value;
}

int64_t ParseWholePrefix(const QString& text)
{
    const WholeRead r = ReadWhole(text);
    return r.digits ? r.value : 0;
}

std::optional<tTypeBase> ParseTypedValue(const QString& argument, int type)
{
    // The number as the dialogs read one: the blanks around it are no part
    // of it, so a blank left after "SR=5" neither refuses the 5 nor changes it.
    const QString typed = TypedNumberText(argument);
    tTypeBase v;
    switch (type) {
    case kTypeBit:
    case kTypeByte:
    case kTypeWord:
    case kTypeLong: {
        // A number outside the type is refused rather than cut to its width:
        // the controller would hold another number than the one typed. The
        // range is the one PRINT shows the type in.
        struct TRange {
            int64_t low, high;
        };
        constexpr TRange kRanges[] = {{0, 1}, {0, UINT8_MAX}, {0, UINT16_MAX}, {INT32_MIN, INT32_MAX}};
        const TRange range = kRanges[type];
        const std::optional<int64_t> n = ParseWhole(typed);
        if (!n || *n < range.low || *n > range.high)
            return std::nullopt;
        // The bytes beyond the type's width stay 0.
        if (type == kTypeBit)
            v.setBO(*n == 1);
        else if (type == kTypeByte)
            v.setB(uint8_t(*n));
        else if (type == kTypeWord)
            v.setW(uint16_t(*n));
        else
            v.setLI(int32_t(*n));
        return v;
    }
    case kTypeReal: {
        // The one rule of every typed real: a value the 6-byte real would
        // hold as another number (0 for 1e-45) is refused.
        const std::optional<double> r = parseReal(typed);
        if (!r)
            return std::nullopt;
        try {
            v.setR(*r);
        } catch (const Real48RangeError&) {
            return std::nullopt;
        }
        return v;
    }
    default: return std::nullopt;
    }
}

QString FormatPrinted(const tTypeBase& value, int type)
{
    switch (type) {
    case kTypeBit: return value.BO() ? QStringLiteral("1") : QStringLiteral("0");
    case kTypeByte: return QString::number(value.B());
    case kTypeWord: return QString::number(value.W());
    case kTypeLong: return QString::number(value.LI());
    case kTypeReal: return GeneralWithExponent(value.R(), 7);
    default: return QString();
    }
}

QString FormatWatched(const tTypeBase& value, int type)
{
    if (type != kTypeReal)
        return FormatPrinted(value, type);
    const double r = value.R();
    if (std::fabs(r) >= 1e7)
        return GeneralWithExponent(r, 7);
    return formatFixed(r, 3);
}

int HexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    return 0;
}

uint16_t HexToWord(const QString& text)
{
    uint16_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = uint16_t(v << 4 | (i < text.size() ? HexDigit(text[i]) : 0));
    return v;
}

TFarAddress HexToAddress(const QString& text) { return {HexToWord(text.mid(5, 4)), HexToWord(text.left(4))}; }

QString AddressText(const TFarAddress& a)
{
    auto hex4 = [](uint16_t v) { return QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0')); };
    return hex4(a.segment) + QLatin1Char(':') + hex4(a.offset);
}

bool HasAddressForm(const QString& text)
{
    if (text.size() < 10 || text[4] != QLatin1Char(':') || TypeOfChar(text[9]) < 0)
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8})
        if (!IsHex(text[i]))
            return false;
    return true;
}
