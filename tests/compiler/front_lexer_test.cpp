// The lexical analyser over task texts held in memory: kinds, texts, byte
// positions and values of tokens, and the scanner's errors.
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"
#include "model/project/Keywords.h"
#include "compiler/front/Lexer.h"
#include "tests/compiler/front_support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace {

struct Tok {
    int kind;
    QString text;
    int position;
};

std::ostream& operator<<(std::ostream& os, const Tok& t)
{
    return os << "{" << t.kind << ", \"" << t.text.toStdString() << "\", " << t.position << "}";
}
bool operator==(const Tok& a, const Tok& b) { return a.kind == b.kind && a.text == b.text && a.position == b.position; }

// Every token up to the end of the text, and the message of the exception that
// ended the reading ("" for EEndOfFile, the normal end).
struct Scan {
    std::vector<Tok> tokens;
    QString error;
    TToken last;   // the caller's record when the reading ended
    int lineNumber = 0;
};

Scan scan(const QByteArray& text, TLexicalAnalyzer* lexer = nullptr)
{
    TLexicalAnalyzer own(text);
    TLexicalAnalyzer& lex = lexer ? *lexer : own;
    Scan s;
    TToken token;
    try {
        for (int guard = 0; guard < 10000; ++guard) {
            lex.NextToken(token);
            s.tokens.push_back({token.Kind, token.Text, token.Position});
        }
        ADD_FAILURE() << "no end";
    } catch (const EEndOfFile& e) {
        EXPECT_EQ(e.message(), "Unexpected end of file");
    } catch (const ECompilerError& e) {
        s.error = e.message();
    }
    s.last = token;
    s.lineNumber = lex.LineNumber;
    return s;
}

struct TokenCase {
    const char* input;
    std::vector<Tok> tokens;
};

const QString S;   // an empty text

const TokenCase kTokenCases[] = {
    // Words, keywords, suffixes, labels, truth constants.
    {"a%", {{42, "A%", 0}}},
    {"chr$", {{46, "CHR$", 0}}},
    {"x~", {{40, "X~", 0}}},
    {"Start:", {{51, "START", 0}}},
    {"true On OFF false", {{34, "1", 0}, {34, "1", 5}, {34, "0", 8}, {34, "0", 12}}},
    {"r! b# s$ i% l& t~", {{44, "R!", 0}, {41, "B#", 3}, {45, "S$", 6}, {42, "I%", 9}, {43, "L&", 12}, {40, "T~", 15}}},
    {"canlocal# CanLocal% CANLOCAL&", {{46, "CANLOCAL#", 0}, {46, "CANLOCAL%", 10}, {46, "CANLOCAL&", 20}}},
    {"prog Name_1 _x mova", {{46, "PROG", 0}, {56, "NAME_1", 5}, {56, "_X", 12}, {56, "MOVA", 15}}},
    {"abc@F2", {{56, "ABC", 0}, {35, "98", 3}}},
    {"a:b\r\n", {{51, "A", 0}, {56, "B", 2}, {78, S, 4}}},
    // Numbers in every base.
    {"0 1 2 255 256 65535 65536",
     {{34, "0", 0}, {34, "1", 2}, {35, "2", 4}, {35, "255", 6}, {36, "256", 10}, {36, "65535", 14}, {37, "65536", 20}}},
    {"007 70000 2147483647", {{35, "007", 0}, {37, "70000", 4}, {37, "2147483647", 10}}},
    {"12H 0FFFFH 0ffh 0FFFFFFFFH 123456789H",
     {{35, "18", 0}, {36, "65535", 4}, {35, "255", 11}, {37, "-1", 16}, {37, "591751049", 27}}},
    {"101B 0b 1111111111111111111111111111111B 11111111111111111111111111111111b",
     {{35, "5", 0}, {34, "0", 5}, {37, "2147483647", 8}, {37, "-1", 41}}},
    {"1BH 12G\r\n", {{35, "27", 0}, {35, "12", 4}, {56, "G", 6}, {78, S, 8}}},
    {"1.25 12.0 1.5E3", {{38, "1.25", 0}, {38, "12.0", 5}, {38, "1.5", 10}, {56, "E3", 13}}},
    {"-5\r\n", {{59, "-", 0}, {35, "5", 1}, {78, S, 3}}},
    // Strings, channels, system constants.
    {"\"hello, world\" \"\"", {{39, "hello, world", 0}, {39, "", 15}}},
    {"\"a'b{c}\"", {{39, "a'b{c}", 0}}},
    {"#12 #0", {{57, "1", 0}, {35, "2", 2}, {57, "0", 4}}},
    {"@F1 @F12 @ESC @0 @9 @SIGN",
     {{35, "97", 0}, {35, "108", 4}, {35, "27", 9}, {35, "48", 14}, {35, "57", 17}, {35, "83", 20}}},
    // Operators.
    {"+-*/.^=()[],;\r\n",
     {{58, "+", 0},
      {59, "-", 1},
      {60, "*", 2},
      {61, "/", 3},
      {62, ".", 4},
      {63, "^", 5},
      {71, "=", 6},
      {72, "(", 7},
      {73, ")", 8},
      {74, "[", 9},
      {75, "]", 10},
      {76, ",", 11},
      {77, ";", 12},
      {78, S, 14}}},
    {"> >> >= < << <> <= >a\r\n",
     {{64, ">", 0},
      {65, ">>", 2},
      {66, ">=", 5},
      {67, "<", 8},
      {68, "<<", 10},
      {69, "<>", 13},
      {70, "<=", 16},
      {64, ">", 19},
      {56, "A", 20},
      {78, S, 22}}},
    // Line ends, blanks and comments.
    {"A\r\nB\r\n", {{56, "A", 0}, {78, S, 2}, {56, "B", 3}, {78, S, 5}}},
    {"\t A\t=\t1\r\n", {{56, "A", 2}, {71, "=", 4}, {34, "1", 6}, {78, S, 8}}},
    {"A ' note\r\nB\r\n", {{56, "A", 0}, {78, S, 9}, {56, "B", 10}, {78, S, 12}}},
    {"'only a comment\r\n", {{78, S, 16}}},
    {"{{ two\r\nlines }}\r\nX\r\n", {{78, S, 15}, {78, S, 17}, {56, "X", 18}, {78, S, 20}}},
    {"A {{x}} B\r\n", {{56, "A", 0}, {78, S, 6}, {56, "B", 8}, {78, S, 10}}},
    // A token whose first character is the text's last byte is never read: a
    // text ends with CR LF, and a bare LF, an end-of-file mark or a stray
    // character after it ends the text as well.
    {"X)", {{56, "X", 0}}},
    {"+", {}},
    {"7", {}},
    {"A\r", {{56, "A", 0}}},
    {"END PROG\n", {{46, "END", 0}, {46, "PROG", 4}}},
    {"END PROG\r\n\x1A", {{46, "END", 0}, {46, "PROG", 4}, {78, S, 9}}},
    {"END PROG\r\n)", {{46, "END", 0}, {46, "PROG", 4}, {78, S, 9}}},
    {"#", {}},
    {"@", {}},
    {"{", {}},
    {"\"", {}},
    {"!", {}},
    // A token that starts before the last byte reads up to the end.
    {"END PROG ' done", {{46, "END", 0}, {46, "PROG", 4}, {78, S, 14}}},
    {"PROG {{ never closed", {{46, "PROG", 0}, {78, S, 19}}},
    {"77", {{35, "77", 0}}},
};

}   // namespace

TEST(Lexer, TokenTable)
{
    for (const TokenCase& c : kTokenCases) {
        Scan s = scan(c.input);
        EXPECT_EQ(s.error, "") << c.input;
        EXPECT_EQ(s.tokens, c.tokens) << c.input;
    }
}

namespace {
struct ErrorCase {
    const char* input;
    const char* message;
};
const ErrorCase kErrorCases[] = {
    {"12B", "Not a binary value"},
    {"1A2", "Not a decimal value"},
    {"2147483648",
     "Number 2147483648 is past the range of a long (-2147483648 to 2147483647); give a number in that range here, "
     "and write the smallest long as -2147483647-1."},
    {"1. ", "  Unexpected : Char from 0 to 9 expected"},   // the blank, then the text
    {"1.x", "x Unexpected : Char from 0 to 9 expected"},
    {"1.", "Real constant : Unexpected end of file"},
    {"@f1",
     "@f1 is no system constant (the codes of the terminal's keys in capitals, as @F1, @ESC or @RETURN); "
     "write one of them, or a number."},
    {"@F13",
     "@F13 is no system constant (the codes of the terminal's keys in capitals, as @F1, @ESC or @RETURN); "
     "write one of them, or a number."},
    {"#a", "a Unexpected : Number from 0 to 9 expected"},
    {"{ x}", "Comment bloc : Unexpected char \" \""},
    {"\"abc", "Unexpected end of file"},
    {"\"\r", "Unexpected end of line"},
    {"\"ab\r\n\"", "Unexpected end of line"},
    {"A\nB", "'\n' Unexpected : task lines end in CR LF"},   // a line ended by LF alone
    {"!\r\n", "'!' Unexpected"},
    {"x = a:b?\r\n", "'?' Unexpected"},
    {"}\r\n", "'}' Unexpected"},
    {"|\r\n", "'|' Unexpected"},
    {"\x01\r\n", "'\x01' Unexpected"},
    {"\\\r\n", "'\\' Unexpected"},
    {"\x1A\r\n", "'\x1A' Unexpected"},   // an end-of-file mark before the text's end
};
}   // namespace

TEST(Lexer, ErrorTable)
{
    for (const ErrorCase& c : kErrorCases)
        EXPECT_EQ(scan(c.input).error, c.message) << c.input;
}

TEST(Lexer, ACharacterAbove7FhIsNamedInItsOwnCharacter)
{
    EXPECT_EQ(scan("\xE9\r\n").error, QString::fromUtf8("'\u00E9' Unexpected"));
    EXPECT_EQ(scan("\x80\r\n").error, QString::fromUtf8("'\u20AC' Unexpected"));
    Scan s = scan("\"caf\xE9 \x80\"");
    ASSERT_EQ(s.tokens.size(), 1u);
    EXPECT_EQ(s.tokens[0].text, QString::fromUtf8("caf\u00E9 \u20AC"));
}

TEST(Lexer, AnErrorLeavesTheCallersTokenOnThePreviousOne)
{
    Scan s = scan("X = 1A2");
    EXPECT_EQ(s.error, "Not a decimal value");
    EXPECT_EQ(s.last.Kind, tkEqual);
    EXPECT_EQ(s.last.Position, 2);
}

TEST(Lexer, EmptyOrBlankTextEndsAtOnce)
{
    for (const char* text : {"", " ", "\t \t"}) {
        Scan s = scan(text);
        EXPECT_EQ(s.error, "") << text;
        EXPECT_TRUE(s.tokens.empty()) << text;
    }
}

TEST(Lexer, LineNumbersCountCarriageReturnsInCommentsToo)
{
    Scan s = scan("A\r\nB ' c\r\n{{x\r\ny}}\r\nC");
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.lineNumber, 5);
    TLexicalAnalyzer lex(QByteArray("A\r\n"));
    EXPECT_EQ(lex.LineNumber, 1);
}

TEST(Lexer, TokenValues)
{
    TLexicalAnalyzer lex(QByteArray("chr$ \"abc\" MOVA"));
    TToken t;
    lex.NextToken(t);
    EXPECT_EQ(t.Code, 63);
    lex.NextToken(t);
    EXPECT_EQ(t.Len, 3);
    EXPECT_EQ(lex.PreviousToken.Kind, tkKeyWord);
    EXPECT_EQ(lex.PreviousToken.Text, "CHR$");
    lex.NextToken(t);
    EXPECT_EQ(t.Code, 0);   // the keyword lookup found nothing
    EXPECT_EQ(t.Kind, tkUndefinedIdentifier);
}

// The texts of words, numbers and strings are shared by every token of them
// and kept for the life of the process: copies taken from an analyser stay
// whole after it is gone, and a word read again has the same text.
TEST(Lexer, TokenTextsOutliveTheirAnalyser)
{
    std::vector<QString> texts;
    {
        TLexicalAnalyzer lex(QByteArray("count% = 1.25 + \"it\" count% 7 x"));
        TToken t;
        for (int i = 0; i < 7; ++i) {
            lex.NextToken(t);
            texts.push_back(t.Text);
        }
    }
    EXPECT_EQ(texts, (std::vector<QString>{"COUNT%", "=", "1.25", "+", "it", "COUNT%", "7"}));
    EXPECT_EQ(texts[0].constData(), texts[5].constData());
    QString changed = texts[4];
    changed[0] = QLatin1Char('a');   // a change copies; the kept text stays
    EXPECT_EQ(changed, "at");
    EXPECT_EQ(texts[4], "it");
    TLexicalAnalyzer again(QByteArray("it \"it\" x"));
    TToken t;
    again.NextToken(t);
    EXPECT_EQ(t.Text, "IT");
    again.NextToken(t);
    EXPECT_EQ(t.Text.constData(), texts[4].constData());
}

// Every token's text is at most 255 characters, as the language keeps a
// text: at 255 it is read whole, at 256 it is an error at the token itself,
// never cut (cut, V...V% and V...V& would be one variable, a number another
// value). A word counts its suffix, a label not its colon, a number counts
// as written, a string without its quotes.
TEST(Lexer, EveryTokenKindIsReadWholeAt255CharactersAndIsAnErrorAt256)
{
    const auto fill = [](int n, char c) { return QByteArray(n, c); };
    struct Row {
        const char* what;
        std::function<QByteArray(int)> token;   // the token of n characters as its rule counts them
        int kind;                               // at 255
        std::function<QString()> text;          // at 255
        const char* error;                      // at 256
    };
    const Row rows[] = {
        {"word", [&](int n) { return fill(n, 'v'); }, tkUndefinedIdentifier, [] { return QString(255, 'V'); },
         "Identifier longer than 255 characters"},
        {"real local", [&](int n) { return fill(n - 1, 'v') + "!"; }, tkLocalRealVariable,
         [] { return QString(254, 'V') + "!"; }, "Identifier longer than 255 characters"},
        {"byte local", [&](int n) { return fill(n - 1, 'v') + "#"; }, tkLocalByteVariable,
         [] { return QString(254, 'V') + "#"; }, "Identifier longer than 255 characters"},
        {"string local", [&](int n) { return fill(n - 1, 'v') + "$"; }, tkLocalStringVariable,
         [] { return QString(254, 'V') + "$"; }, "Identifier longer than 255 characters"},
        {"integer local", [&](int n) { return fill(n - 1, 'v') + "%"; }, tkLocalIntegerVariable,
         [] { return QString(254, 'V') + "%"; }, "Identifier longer than 255 characters"},
        {"long local", [&](int n) { return fill(n - 1, 'v') + "&"; }, tkLocalLongVariable,
         [] { return QString(254, 'V') + "&"; }, "Identifier longer than 255 characters"},
        {"bit local", [&](int n) { return fill(n - 1, 'v') + "~"; }, tkLocalBitVariable,
         [] { return QString(254, 'V') + "~"; }, "Identifier longer than 255 characters"},
        {"label", [&](int n) { return fill(n, 'v') + ":"; }, tkLabel, [] { return QString(255, 'V'); },
         "Identifier longer than 255 characters"},
        {"decimal", [&](int n) { return fill(n - 1, '0') + "7"; }, tkLocalByteConstant,
         [] { return QString(254, '0') + "7"; }, "Number longer than 255 characters"},
        {"hexadecimal", [&](int n) { return fill(n - 2, '0') + "FH"; }, tkLocalByteConstant,
         [] { return QStringLiteral("15"); }, "Number longer than 255 characters"},
        {"binary", [&](int n) { return fill(n - 2, '0') + "1B"; }, tkLocalBitConstant, [] { return QStringLiteral("1"); },
         "Number longer than 255 characters"},
        {"real", [&](int n) { return fill(n - 3, '0') + "1.5"; }, tkLocalRealConstant,
         [] { return QString(252, '0') + "1.5"; }, "Real constant longer than 255 characters"},
        {"string", [&](int n) { return "\"" + fill(n, 'x') + "\""; }, tkLocalStringConstant,
         [] { return QString(255, 'x'); }, "String constant longer than 255 characters"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QByteArray at255 = r.token(255), at256 = r.token(256);
        Scan whole = scan("X=1 " + at255 + " x");
        EXPECT_EQ(whole.error, "");
        ASSERT_GE(whole.tokens.size(), 4u);
        EXPECT_EQ(whole.tokens[3], (Tok{r.kind, r.text(), 4}));
        Scan cut = scan("X=1 " + at256 + " x");
        EXPECT_EQ(cut.error, r.error);
        EXPECT_EQ(cut.tokens.size(), 3u) << "nothing is read of the token";
        EXPECT_EQ(cut.last.Position, 4) << "the error is at the token";
    }
    // A string of 255 characters keeps them all, and says so.
    TLexicalAnalyzer lex("\"" + QByteArray(255, 'x') + "\" x");
    TToken t;
    lex.NextToken(t);
    EXPECT_EQ(t.Len, 255);
    // A system constant is never that long: past 255 it says so.
    EXPECT_EQ(scan("@" + QByteArray(254, 'F') + " x").error,
              "@" + QString(254, 'F') +
                  " is no system constant (the codes of the terminal's keys in capitals, as @F1, @ESC or @RETURN); "
                  "write one of them, or a number.");
    EXPECT_EQ(scan("@" + QByteArray(255, 'F') + " x").error, "System constant longer than 255 characters");
    // Two locals that differ only in a suffix past 254 letters are two tokens.
    Scan two = scan(QByteArray(254, 'v') + "% " + QByteArray(254, 'v') + "& x");
    ASSERT_EQ(two.tokens.size(), 2u);
    EXPECT_NE(two.tokens[0].text, two.tokens[1].text);
}

// A word read at 255 characters with its suffix is the one word of them:
// its tokens share the one kept text.
TEST(Lexer, AWordOf255CharactersSharesItsKeptText)
{
    const QByteArray word = QByteArray(254, 'd') + "%";
    TLexicalAnalyzer lex(word + " " + word + " x");
    TToken first, second;
    lex.NextToken(first);
    lex.NextToken(second);
    EXPECT_EQ(first.Text.size(), 255);
    EXPECT_EQ(first.Text.constData(), second.Text.constData());
}

// A name that two cards of the rack give (as a file may hold it: two cards
// of one model keep their default names) is never read as the first card's:
// it is an error where a task reads it, naming both cards. The other names
// of the cards read as before.
TEST(Lexer, ANameTwoCardsGiveIsAnErrorWhereItIsReadNamingBoth)
{
    struct Row {
        const char* text;
        const char* error;
    };
    const Row rows[] = {
        {"X=1 I1 x", "Ambiguous name: the card in slot C and the card in slot D both have I1. Rename one of them"},
        {"X=1 i1 x", "Ambiguous name: the card in slot C and the card in slot D both have I1. Rename one of them"},
        {"X=1 TIMEBASE1 x",
         "Ambiguous name: the time base TIMEBASE1 and the card in slot F both have TIMEBASE1. Rename one of them"},
        {"X=1 I2 x", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        TLexicalAnalyzer lex{QByteArray(r.text)};
        lex.CardSymbols.Add("I1", tkInput, 1, 0, 2, 0);
        lex.CardSymbols.Add("TIMEBASE1", tkKXA, 11, 0, 0, 0);
        lex.CardSymbols.Add("I2", tkInput, 1, 1, 2, 0);
        lex.CardSymbols.Add("I1", tkInput, 2, 0, 3, 0);
        lex.CardSymbols.Add("TIMEBASE1", tkInput, 3, 4, 5, 0);
        Scan s = scan("", &lex);
        EXPECT_EQ(s.error, r.error);
        if (*r.error) {
            EXPECT_EQ(s.last.Position, 4) << "the error is at the name";
        } else {
            ASSERT_GE(s.tokens.size(), 4u);
            EXPECT_EQ(s.tokens[3].kind, tkInput);
        }
    }
}

TEST(Lexer, SymbolsAreFoundInCardConstantGlobalOrderAndKeywordsHideThem)
{
    TLexicalAnalyzer lex(QByteArray("MOTOR SPEED COUNT END Motor"));
    lex.CardSymbols.Add("MOTOR", tkKXB, 1, 0, 3, 0);
    lex.ConstSymbols.Add("MOTOR", tkGlobalIntegerConstant, 0, 1, 2, 0);
    lex.ConstSymbols.Add("SPEED", tkGlobalRealConstant, 4, 1, 6, 0);
    lex.GlobalSymbols.Add("SPEED", tkGlobalRealVariable, 0xFEF6, 1, 6, 0);
    lex.GlobalSymbols.Add("COUNT", tkGlobalLongVariable, 410, 1, 4, 1);
    lex.ConstSymbols.Add("END", tkGlobalBitConstant, 0, 1, 1, 0);
    TToken t;
    lex.NextToken(t);
    EXPECT_EQ(t.Kind, tkKXB);
    EXPECT_EQ(t.Address, 1);
    EXPECT_EQ(t.Len, 3);
    lex.NextToken(t);
    EXPECT_EQ(t.Kind, tkGlobalRealConstant);
    EXPECT_EQ(t.Address, 4);
    lex.NextToken(t);
    EXPECT_EQ(t.Kind, tkGlobalLongVariable);
    EXPECT_EQ(t.Address, 410);
    EXPECT_EQ(t.Saved, 1);
    lex.NextToken(t);
    EXPECT_EQ(t.Kind, tkKeyWord);
    lex.NextToken(t);   // a word is upper-cased before the lookup
    EXPECT_EQ(t.Kind, tkKXB);
}

TEST(Lexer, UnknownWordClearsTheSymbolValues)
{
    TLexicalAnalyzer lex(QByteArray("COUNT OTHER"));
    lex.GlobalSymbols.Add("COUNT", tkGlobalLongVariable, 410, 3, 4, 1);
    TToken t;
    lex.NextToken(t);
    lex.NextToken(t);
    EXPECT_EQ(t.Kind, tkUndefinedIdentifier);
    EXPECT_EQ(t.Address + t.Number + t.Len + t.Saved, 0);
}

namespace {
class AbortAfter : public TCompileMonitor {
public:
    explicit AbortAfter(int tokens) : left_(tokens) {}
    bool AbortRequested() const override { return left_ < 0; }
    void ProcessMessages() override { --left_; }
    void SetFileProgress(int percent) override { progress.push_back(percent); }
    std::vector<int> progress;

private:
    int left_;
};
}   // namespace

TEST(Lexer, AbortIsSeenAtTheNextToken)
{
    AbortAfter monitor(1);
    TLexicalAnalyzer lex(QByteArray("A B C D"), &monitor);
    Scan s = scan("", &lex);
    EXPECT_EQ(s.error, "Compilation aborted by user");
    EXPECT_EQ(s.tokens.size(), 2u);
    EXPECT_EQ(s.last.Text, "B");
    EXPECT_EQ(monitor.progress, (std::vector<int>{14, 42}));   // read position x 100 div size
}

TEST(Lexer, KindNames)
{
    const std::pair<int, const char*> names[] = {
        {0, "Void"},
        {9, "32 inputs bloc"},
        {17, "Analog output"},
        {25, "Global cambox constant"},
        {33, "Global cambox variable"},
        {46, "Key word"},
        {56, "Undefined identifier"},
        {57, "Number"},
        {69, "Different"},
        {72, "Left bracket"},
        {76, "Commat"},
        {78, "End of line"},
        {79, ""},
    };
    for (auto [kind, name] : names)
        EXPECT_EQ(TokenKindName(kind), name) << kind;
}
