/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions, and how
 * characters without a code are replaced, detected and named. The round trip alone would accept a
 * wrong table that is still reversible, so literal expectations pin the mapping itself.
 */
#include "platform/Cp1252.h"
#include <gtest/gtest.h>

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    // An int, since a char counter could never reach 256 and end the loop.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = decode1252(all);
    ASSERT_EQ(text.size(), 256);
    // Starts opposite to the expected result, so an encode1252 that never sets it fails.
    bool ok = false;
    EXPECT_EQ(encode1252(text, &ok), all);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(fitsIn1252(text));
}

// The code page as published, 80h to 9Fh; the undefined codes map to the
// control characters of the same value.
TEST(Cp1252, HighControlRangeTable)
{
    const char16_t expected[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    for (int i = 0; i < 32; ++i) {
        const char byte = static_cast<char>(0x80 + i);
        // The sum is streamed as an int: i = 2 reports "byte 130", expected as 201Ah.
        EXPECT_EQ(decode1252(QByteArray(1, byte)).at(0).unicode(), expected[i]) << "byte " << 0x80 + i;
    }
}

TEST(Cp1252, LatinAndAsciiAreIdentity)
{
    EXPECT_EQ(decode1252("A\xE9\xFF"), QString::fromUtf8("Aéÿ"));
    EXPECT_EQ(encode1252(QString::fromUtf8("Opération €")), QByteArray("Op\xE9ration \x80"));
}

TEST(Cp1252, CharacterOutsideTheCodePageBecomesQuestionMark)
{
    bool ok = true;
    EXPECT_EQ(encode1252(QString::fromUtf8("a\u4E2Db"), &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(fitsIn1252(QString::fromUtf8("\u0100")));
    EXPECT_TRUE(fitsIn1252(QString()));
}

TEST(Cp1252, FirstOutsideTheCodePageIsTheIndexAndTheWholeFirstCharacterWithoutACode)
{
    // Indexes count UTF-16 units; U+1F600 takes units 2 and 3 and comes back as the whole pair.
    // Invisible characters are named by code point.
    const struct {
        const char* utf8;
        qsizetype index;
        const char* character;   // as a refusal names it
    } cases[] = {{"", -1, ""},           {"Opération € ÿ", -1, ""}, {"a → b 中", 2, "→"},
                 {"中文", 0, "中"},      {"ab\U0001F600", 2, "\U0001F600"}, {"a\u2028b", 1, "U+2028"},
                 {"\u200Bx", 0, "U+200B"}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(firstOutside1252(text), c.index) << c.utf8;
        // No case expects 99, so -1 must be written too.
        qsizetype at = 99;
        EXPECT_EQ(characterOutside1252(text, &at), QString::fromUtf8(c.character)) << c.utf8;
        EXPECT_EQ(at, c.index) << c.utf8;
    }
}
