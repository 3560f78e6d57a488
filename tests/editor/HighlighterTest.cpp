// The colouring: for each character of a table of lines, the format the
// highlighter gives it carries the aspect of the rule that wins.
#include "editor/TaskHighlighter.h"
#include "shell/ProgramSettings.h"
#include "tests/editor/EditorTestSupport.h"
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

const QStringList kKeywords = {QStringLiteral("PRINT"), QStringLiteral("IF"), QStringLiteral("THEN"),
                               QStringLiteral("END"), QStringLiteral("PROG"), QStringLiteral("CHR$")};

// The aspect of each character, one letter a character: N normal, K keyword,
// S string, C comment.
QString Aspects(const QTextBlock& block, const THighLight& colours)
{
    QString kinds(block.length() - 1, QLatin1Char('?'));
    for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
        const QColor fg = r.format.foreground().color(), bg = r.format.background().color();
        const struct {
            const TAspect& aspect;
            char letter;
        } aspects[] = {{colours.NormalAspect, 'N'}, {colours.KeyWordAspect, 'K'}, {colours.StringAspect, 'S'},
                       {colours.CommentAspect, 'C'}};
        char letter = 'x';
        for (const auto& a : aspects)
            if (fg == AspectColor(a.aspect.ForeGroundColor) && bg == AspectColor(a.aspect.BackGroundColor))
                letter = a.letter;
        for (int i = r.start; i < r.start + r.length && i < kinds.size(); ++i)
            kinds[i] = QLatin1Char(letter);
    }
    return kinds;
}

struct Case {
    const char* what;
    const char* text;      // one or more lines
    const char* aspects;   // the lines' aspects, "|" between lines
};

const Case kCases[] = {
    {"keywords in any case", "print If tHEN", "KKKKKNKKNKKKK"},
    {"a keyword inside an identifier", "XPRINT PRINTY MY_PRINT PRINT1", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNN"},
    {"a keyword with its type mark", "CHR$(65)", "KKKKNNNN"},
    {"a string", "A = \"IF x\" + B", "NNNNSSSSSSNNNN"},
    {"an unclosed string runs to the line's end", "PRINT \"ab", "KKKKKNSSS"},
    {"a line comment", "PRINT 1 ' IF \"x\"", "KKKKKNNNCCCCCCCC"},
    {"a block comment with its delimiters", "a {{ IF }} b", "NNCCCCCCCCNN"},
    {"a lone brace starts nothing", "a { PRINT } b", "NNNNKKKKKNNNN"},
    {"a block comment over lines", "x {{ a\nPRINT\nb }} IF", "NNCCCC|CCCCC|CCCCNKK"},
    // Strings and comments are read from left to right, as the compiler reads
    // them: whichever opens first runs to its own end, and what it holds
    // opens nothing.
    {"a block comment's delimiter inside a string", "\"a {{ b\" }}", "SSSSSSSSNNN"},
    {"an apostrophe inside a string", "PRINT \"don't stop\"; A", "KKKKKNSSSSSSSSSSSSNNN"},
    {"strings on both sides of an apostrophe", "\"a\" ' \"b\"", "SSSNCCCCC"},
    {"a string inside a line comment", "A = 1 ' say \"IF\"", "NNNNNNCCCCCCCCCC"},
    {"a string inside a block comment", "{{ \"x }} PRINT", "CCCCCCCCNKKKKK"},
    {"a quote inside a block comment over lines", "{{ \" \n }} \"a\" 'b", "CCCCC|CCCNSSSNCC"},
    {"an apostrophe inside a block comment", "x {{ it's }} IF", "NNCCCCCCCCCCNKK"},
};

class HighlighterTest : public EditorTest {};

TEST_F(HighlighterTest, EachCharacterTakesTheAspectOfTheRuleDrawnLast)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        TTaskHighlighter highlighter(kKeywords, colours);
        highlighter.setDocument(&doc);
        doc.setPlainText(QString::fromLatin1(c.text));
        highlighter.rehighlight();
        QStringList got;
        for (QTextBlock b = doc.firstBlock(); b.isValid(); b = b.next())
            got << Aspects(b, colours);
        EXPECT_EQ(got.join(QLatin1Char('|')), QString::fromLatin1(c.aspects)) << c.text;
    }
}

// The window's highlighter reads Str/KEYWORD.STR and the host's colours.
TEST_F(HighlighterTest, TheWindowColoursWithTheKeywordFileAndTheHostsScheme)
{
    writeFile(program() + "/Str/KEYWORD.STR", "WAIT\r\nGOTO\r\n");
    TTaskFormMain* form = Open(0, "wait goto print\r\n");
    form->Highlighter()->rehighlight();
    EXPECT_EQ(Aspects(form->Memo()->document()->firstBlock(), colours), QStringLiteral("KKKKNKKKKNNNNNN"));
    EXPECT_EQ(form->Memo()->palette().color(QPalette::Base), AspectColor(colours.NormalAspect.BackGroundColor));
}

TEST_F(HighlighterTest, WithoutAKeywordFileNothingIsAKeyword)
{
    QFile::remove(program() + "/Str/KEYWORD.STR");
    TTaskFormMain* form = Open(0, "PRINT 'x\r\n");
    form->Highlighter()->rehighlight();
    EXPECT_EQ(Aspects(form->Memo()->document()->firstBlock(), colours), QStringLiteral("NNNNNNCC"));
}

// With the colours a fresh settings file gives, keywords, strings and
// comments each stand out from the normal text and from one another.
TEST_F(HighlighterTest, AFreshSettingsFileColoursKeywordsStringsAndComments)
{
    QFile::remove(home() + "/QLN.INI");
    ReadHighLight(colours);
    writeFile(program() + "/Str/KEYWORD.STR", "PRINT\r\n");
    TTaskFormMain* form = Open(0, "PRINT \"a\" ' c\r\n");
    form->Highlighter()->rehighlight();
    const QTextBlock line = form->Memo()->document()->firstBlock();
    QList<QColor> seen;
    for (int at : {5, 0, 2, 7, 10}) {   // the blank, P, I, the string, the comment
        QColor colour;
        for (const QTextLayout::FormatRange& r : line.layout()->formats())
            if (at >= r.start && at < r.start + r.length)
                colour = r.format.foreground().color();
        seen << colour;
    }
    EXPECT_EQ(seen[0], QColor(Qt::black)) << "normal text";
    EXPECT_EQ(seen[1], seen[2]) << "one colour for the keyword";
    const QSet<QRgb> distinct = {seen[0].rgb(), seen[1].rgb(), seen[3].rgb(), seen[4].rgb()};
    EXPECT_EQ(distinct.size(), 4) << "normal, keyword, string and comment each in a colour of its own";
}

} // namespace
