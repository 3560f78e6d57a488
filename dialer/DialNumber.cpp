/*
 * Checks typed text in one pass and builds the dial string, stopping at the first character it
 * refuses; the result holds only that character's position, so BadCharacter must be given the same
 * text again.
 */
#include "dialer/DialNumber.h"

#include <QList>

namespace {

bool isDialCharacter(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return true;
    switch (c) {
    case u'*': case u'#': case u',': case u'!': case u'@':
    case u'W': case u'P': case u'T': case u'w': case u'p': case u't':
        return true;
    default:
        return false;
    }
}

bool isLayout(char16_t c)
{
    return c == u' ' || c == u'-';
}

} // namespace

TDialNumber ParseDialNumber(const QString& typed)
{
    TDialNumber number;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const char16_t c = typed.at(i).unicode();
        if (isLayout(c))
            continue;
        if (!isDialCharacter(c)) {
            number.BadAt = int(i);
            number.BadLength =
                typed.at(i).isHighSurrogate() && i + 1 < typed.size() && typed.at(i + 1).isLowSurrogate() ? 2 : 1;
            // Digits already gathered are dropped, so a refused number carries no partial dial
            // string.
            number.Dial.clear();
            return number;
        }
        // The narrowing to char loses nothing, as only ASCII gets here; "w" goes out as "W".
        number.Dial += char(QChar(c).toUpper().unicode());
    }
    // Empty text or "- -" counts as accepted with an empty Dial, which the caller must check for.
    return number;
}

QString TDialNumber::BadCharacter(const QString& typed) const
{
    if (Accepted())
        return QString();
    const QString bad = typed.mid(BadAt, BadLength);
    const char32_t code = bad.toUcs4().value(0);
    // A no-break space is printable yet looks blank, so it is shown as "U+00A0".
    if (QChar::isPrint(code) && !QChar::isSpace(code))
        return bad;
    return QStringLiteral("U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}
