// The keyword table against the list of reserved words kept as test data.
#include "model/project/Keywords.h"
#include "tests/support/TestSupport.h"
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

namespace {
// "WORD CODE, WORD CODE, ..." lines of the data file; '#' lines are comments.
std::vector<std::pair<QString, int>> listedWords()
{
    QFile f(sourcePath("tests/compiler/fixtures/front/keywords.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<std::pair<QString, int>> words;
    for (const QByteArray& line : f.readAll().split('\n')) {
        QString l = QString::fromLatin1(line).trimmed();
        if (l.isEmpty() || l.startsWith('#'))
            continue;
        // The full stop that may close a line has to go before the split: left on, "349." would
        // not convert and toInt would give 0.
        if (l.endsWith('.'))
            l.chop(1);
        // Each item must be a word, one space and a code. split keeps empty parts, so a doubled
        // space gives three parts, and a comma at the end of a line gives an item of one; both
        // fail the size check.
        for (const QString& item : l.split(',')) {
            QStringList parts = item.trimmed().split(' ');
            EXPECT_EQ(parts.size(), 2) << item.toStdString();
            words.emplace_back(parts[0], parts[1].toInt());
        }
    }
    return words;
}
}   // namespace

TEST(Keywords, TableHoldsEveryListedWordOnceWithItsCode)
{
    auto words = listedWords();
    ASSERT_EQ(words.size(), 349u);
    std::map<QString, int> table;
    std::set<int> codes;
    for (int i = 0; i < kKeywordCount; ++i) {
        const TKeyword& k = KeywordTable()[i];
        EXPECT_TRUE(table.emplace(QString::fromLatin1(k.Text), k.Code).second) << k.Text;
        EXPECT_TRUE(codes.insert(k.Code).second) << k.Code;
    }
    // Distinct codes from 1 to 349 allow at most 349 entries, and the loop below finds 349
    // different listed words in the table, so together they prove that no code is skipped and no
    // unlisted word is present.
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), 349);
    std::set<QString> listed;
    for (const auto& [word, code] : words) {
        EXPECT_TRUE(listed.insert(word).second) << "listed twice: " << word.toStdString();
        auto it = table.find(word);
        ASSERT_NE(it, table.end()) << word.toStdString();
        EXPECT_EQ(it->second, code) << word.toStdString();
    }
}

TEST(Keywords, TableIsSortedByCharacterCode)
{
    // The order is that of the bytes, not of the codes: CANLOCAL% (49) comes before CANLOCAL&
    // (48), because 25H is below 26H. The strict comparison also rules out equal neighbours.
    for (int i = 1; i < kKeywordCount; ++i)
        EXPECT_LT(QByteArray(KeywordTable()[i - 1].Text), QByteArray(KeywordTable()[i].Text)) << i;
}

TEST(Keywords, EveryReachableWordIsFoundAndNoReservedOne)
{
    for (const auto& [word, code] : listedWords()) {
        // A word ending in @ holds a code in the table, yet the lookup must answer 0 for it, as
        // for an unknown word.
        int expected = word.endsWith('@') ? 0 : code;
        EXPECT_EQ(FindKeyword(word), expected) << word.toStdString();
    }
}

TEST(Keywords, Lookups)
{
    // Only the exact, whole word in capitals matches: abs, the shorter AB, the longer ABSX and
    // CANLOCAL without its suffix all give 0.
    const std::pair<const char*, int> cases[] = {
        {"ABS", 1},
        {"_VARIABTVK", 349},
        {"MODIFYEVENT", 277},
        {"FLASHOK", 23},
        {"BATTOK", 25},
        {"CANLOCAL#", 47},
        {"CANLOCAL%", 49},
        {"CANLOCAL&", 48},
        {"CHR$", 63},
        {"POSMIN_P", 237},
        {"MOVA", 0},
        {"MOVA@", 0},
        {"abs", 0},
        {"", 0},
        {"ABSX", 0},
        {"AB", 0},
        {"CANLOCAL", 0},
        {"THEORICSRCADD_XYZW", 0},
        {"ABCDEFGHIJKLMNOPQRSTU", 0},
    };
    for (auto [text, code] : cases)
        EXPECT_EQ(FindKeyword(text), code) << text;
}
