#pragma once
// The one rule of the names a project gives to what its tasks name (global
// variables and constants, cards and their channels, tasks, the ladder's
// blocks and locals), as the compiler's lexer reads a word:
// - a word is a letter a to z or A to Z, or "_", then letters, digits or "_";
// - it is read in capitals: two names whose letters a to z differ only in case
//   are one name to the compiler (every other character must match exactly);
// - it is at most 255 characters: a longer word is a compile error, never cut;
// - a word the lexer reads as a keyword of the language, or as a truth
//   constant (TRUE, FALSE, ON, OFF), names nothing of the project.
// The lexer reads its words with these definitions; the project lists, their
// dialogs and the ladder editor ask the same ones, so that a name is accepted
// where it is typed or loaded exactly when the compiler reads it as that name.
#include <QString>
#include <QStringView>
#include <cstdint>

constexpr int kMaxIdentifierLength = 255;

constexpr bool IsNameLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
constexpr bool IsNameDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// A word's first character, and every other.
constexpr bool IsNameStart(char16_t c) { return IsNameLetter(c); }
constexpr bool IsNameChar(char16_t c) { return IsNameLetter(c) || IsNameDigit(c); }
// A character of a word as the lexer reads it: a to z in capitals.
constexpr char16_t NameUnit(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Names compared as the compiler reads them: without regard to the case of
// the letters a to z (and only those: other letters must match exactly).
bool SameNameIgnoringCase(const QString& a, const QString& b);
QString NameKey(const QString& name);   // a to z in capitals: equal keys, one name

// The word in capitals (with its type suffix, when it has one) is read by the
// lexer as a keyword or a truth constant.
bool IsReservedWord(QStringView word);

// Why a text is no name a task can read as a bare word; ok() when it is one.
struct TNameFault {
    enum Kind : uint8_t { None, Empty, Character, TooLong, Reserved };
    Kind kind = None;
    int at = 0;     // Character: the index of the first character that breaks the rule; TooLong: the most
    bool ok() const { return kind == None; }
};
TNameFault CheckName(const QString& name);

// The fault said in the program's language (a tool without a language file
// gets English words): what is wrong with the name.
QString NameFaultText(const QString& name, const TNameFault& fault);
// The same said where the name is typed, as a sentence: what is wrong with
// it and what to type instead, with a full stop.
QString TypedNameFaultText(const QString& name, const TNameFault& fault);
