#pragma once
// The keyword table of the task language: 349 reserved words with their codes
// 1..349. The compiler's lexer reads a word as a keyword by it, and every stage
// after the lexer selects statements and functions by code; the name rule
// (NameRule.h) refuses a name the lexer would read as one. It lives with the
// project model so that the lists, their dialogs and the ladder ask the same
// table as the compiler.
#include <QString>
#include <QStringView>
#include <cstdint>

struct TKeyword {
    const char* Text;
    uint16_t Code;
};
constexpr int kKeywordCount = 349;

// The table in its sorted order (kKeywordCount entries).
const TKeyword* KeywordTable();

// The code of the word of exactly this text (compared as given; the lexer
// passes upper case), or 0. Words ending in "@" are reserved and never match.
uint16_t FindKeyword(QStringView text);
uint16_t FindKeyword(const QString& text);
