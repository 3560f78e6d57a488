/*
 * Applies the lexer's word rule to one name and turns a failure into text. CheckName gives a
 * TNameFault, a kind with a number, and the two text functions need that fault together with the
 * same name, because they cut the quoted part out of it. Comparison, key and reserved-word test
 * share NameUnit for case, so they agree on which names are one.
 */
#include "model/project/NameRule.h"
#include "model/project/Keywords.h"
#include "model/services/SystemReason.h"

namespace {
// Texts of the name rule's refusals (followed by their English words, for a
// tool without a language file).
constexpr uint16_t kNameEmptyText = 3740;
constexpr uint16_t kNameCharacterText = 3741;
constexpr uint16_t kNameTooLongText = 3742;
constexpr uint16_t kNameReservedText = 3743;
// The same where the name is typed.
constexpr uint16_t kTypedEmptyText = 4308;
constexpr uint16_t kTypedCharacterText = 4309;
constexpr uint16_t kTypedTooLongText = 4310;
constexpr uint16_t kTypedReservedText = 4311;
} // namespace

bool SameNameIgnoringCase(const QString& a, const QString& b)
{
    // NameUnit maps one unit to one unit, so names of different length can't match; this also
    // keeps b[i] in range below.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (NameUnit(a[i].unicode()) != NameUnit(b[i].unicode()))
            return false;
    return true;
}

QString NameKey(const QString& name)
{
    QString key = name;
    for (QChar& c : key)
        c = QChar(NameUnit(c.unicode()));
    return key;
}

bool IsReservedWord(QStringView word)
{
    // Expects capitals: "true" passes as unreserved here, which is why CheckName hands over the
    // NameKey.
    return FindKeyword(word) != 0 || word == u"TRUE" || word == u"FALSE" || word == u"ON" || word == u"OFF";
}

TNameFault CheckName(const QString& name)
{
    if (name.isEmpty())
        return {TNameFault::Empty, 0};
    // Characters are checked before length, so 300 characters with a space at index 10 give
    // Character at 10, not TooLong. "a9" passes, "9a" fails at 0.
    for (int i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (i == 0 ? !IsNameStart(c) : !IsNameChar(c))
            return {TNameFault::Character, i};
    }
    // Here `at` carries the limit for the message, not a position: 255 characters pass, 256 fail.
    if (name.size() > kMaxIdentifierLength)
        return {TNameFault::TooLong, kMaxIdentifierLength};
    if (IsReservedWord(NameKey(name)))
        return {TNameFault::Reserved, 0};
    return {};
}

QString NameFaultText(const QString& name, const TNameFault& fault)
{
    switch (fault.kind) {
    case TNameFault::None: break;
    case TNameFault::Empty: return ProgramText(kNameEmptyText, "a name is needed");
    case TNameFault::Character:
        // Both texts go into one arg call, since a refused name may itself contain "%2", which a
        // chained second arg would replace.
        return ProgramText(kNameCharacterText,
                           "%1: a name is a letter or \"_\", then letters, digits or \"_\" (not \"%2\")")
            .arg(name, name.mid(fault.at, 1));
    case TNameFault::TooLong:
        // Chaining is harmless here: a name found TooLong has passed the character check and holds
        // no "%".
        return ProgramText(kNameTooLongText, "%1...: a name has at most %2 characters").arg(name.left(20)).arg(fault.at);
    case TNameFault::Reserved:
        return ProgramText(kNameReservedText, "%1: the task language reads this word as its own").arg(name);
    }
    return QString();
}

QString TypedNameFaultText(const QString& name, const TNameFault& fault)
{
    switch (fault.kind) {
    case TNameFault::None: break;
    case TNameFault::Empty: return ProgramText(kTypedEmptyText, "A name is needed: type one.");
    case TNameFault::Character:
        return ProgramText(kTypedCharacterText, "%1 is no name (a name is a letter or \"_\", then letters, digits or "
                                                "\"_\", not \"%2\"): type another one.")
            .arg(name, name.mid(fault.at, 1));
    case TNameFault::TooLong:
        return ProgramText(kTypedTooLongText,
                           "%1... is too long for a name, which has at most %2 characters: type a shorter one.")
            .arg(name.left(20), QString::number(fault.at));
    case TNameFault::Reserved:
        return ProgramText(kTypedReservedText,
                           "%1 is a word of the task language, which reads it as its own: type another name.")
            .arg(name);
    }
    return QString();
}
