// Every word of the keyword table is either compiled by at least one program
// of tests/compiler/programs/ that the compiler takes, or is shown never to
// match a statement or function of its own: an entry ending in "@" (no word
// read from a task holds "@"), or one listed below with its reason. A word is
// found in a task text as a whole word, whatever its case, outside comments
// and string constants.
#include "model/project/Keywords.h"
#include "tests/support/TestSupport.h"
#include <array>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The words that never begin a statement or a function of their own, each
// with the reason; they are found in the programs all the same (as the parts
// of the statements they belong to) but need no program of their own.
struct TUnmatchedWord {
    const char* Word;
    const char* Reason;
};
constexpr std::array<TUnmatchedWord, 0> kUnmatched{};

// A task text without its comments (from a quote outside a string to the end
// of the line) and without its string constants, in upper case.
QString codeOf(const QByteArray& text)
{
    QString code;
    bool inString = false;
    bool inComment = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            inString = inComment = false;
            code += QLatin1Char('\n');
        } else if (inComment) {
        } else if (c == '"') {
            inString = !inString;
            code += QLatin1Char(' ');
        } else if (!inString && c == '\'') {
            inComment = true;
        } else if (!inString) {
            code += QChar::fromLatin1(c).toUpper();
        }
    }
    return code;
}

// The code of every task text of the programs the compiler takes (their
// EXPECT file names no error).
QString compiledCode()
{
    const QDir programs(sourcePath("tests/compiler/programs"));
    QString code;
    for (const QString& name : programs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(programs.filePath(name));
        QFile expect(dir.filePath("EXPECT"));
        if (!expect.open(QIODevice::ReadOnly))
            continue;
        const QByteArray first = expect.readLine();
        if (first.startsWith("ERROR ") || first.startsWith("UNLOADABLE "))
            continue;
        for (const QString& task : dir.entryList({"*.TSK", "*.tsk"}, QDir::Files)) {
            QFile f(dir.filePath(task));
            if (f.open(QIODevice::ReadOnly))
                code += codeOf(f.readAll()) + QLatin1Char('\n');
        }
    }
    return code;
}

bool containsWord(const QString& code, const QString& word)
{
    // A word's own characters are letters, digits, "_" and its type suffix;
    // a word ending in a suffix ends there.
    const bool endsInSuffix = !word.back().isLetterOrNumber() && word.back() != QLatin1Char('_');
    const QString pattern = QStringLiteral("(?<![A-Z0-9_])") + QRegularExpression::escape(word)
                            + (endsInSuffix ? QString() : QStringLiteral("(?![A-Z0-9_%&#$!])"));
    return code.contains(QRegularExpression(pattern));
}

TEST(KeywordCoverage, EveryKeywordIsCompiledByAProgramOrNeverMatches)
{
    const QString code = compiledCode();
    ASSERT_FALSE(code.isEmpty());
    QSet<QString> unmatched;
    for (const TUnmatchedWord& u : kUnmatched)
        unmatched.insert(QLatin1String(u.Word));

    QStringList missing;
    QStringList needlessExceptions;
    for (int i = 0; i < kKeywordCount; ++i) {
        const QString word = QLatin1String(KeywordTable()[i].Text);
        if (word.endsWith(QLatin1Char('@')))
            continue;
        const bool found = containsWord(code, word);
        if (unmatched.contains(word)) {
            if (found)
                needlessExceptions << word;
        } else if (!found) {
            missing << word;
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << "keywords no program compiles: " << missing.join(' ').toStdString();
    EXPECT_TRUE(needlessExceptions.isEmpty())
        << "listed as never matching but compiled by a program: " << needlessExceptions.join(' ').toStdString();
}

}  // namespace
