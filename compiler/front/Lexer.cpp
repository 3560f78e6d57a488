#include "compiler/front/Lexer.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"
#include "compiler/base/DebugIni.h"
#include "model/codec/NameHash.h"
#include "model/project/Keywords.h"
#include "model/project/NameRule.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileResolver.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <optional>
#include <typeinfo>
#include <utility>

namespace {

constexpr int kMaxText = kMaxIdentifierLength;   // the one length of every token's text
constexpr int kMaxTaskText = 65535;

QChar charOf(uint8_t c)
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t{};
        for (int i = 0; i < 256; ++i) {
            char b = char(i);
            QString s = decode1252(QByteArrayView(&b, 1));
            t[size_t(i)] = s.isEmpty() ? QChar(i) : s[0];
        }
        return t;
    }();
    return table[c];
}

QString textOf(uint8_t c) { return QString(charOf(c)); }

// The unit each byte of a literal stands for, as Windows-1252 decodes it.
const char16_t* textUnits()
{
    static const std::array<char16_t, 256> units = [] {
        std::array<char16_t, 256> u{};
        for (int i = 0; i < 256; ++i)
            u[size_t(i)] = charOf(uint8_t(i)).unicode();
        return u;
    }();
    return units.data();
}

// The text of a one-character token, over a static table as a string literal
// is: shared rather than allocated, and copied without a reference count.
const QString& oneCharText(uint8_t c)
{
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> t;
        for (size_t i = 0; i < 256; ++i)
            t[i] = QString::fromRawData(reinterpret_cast<const QChar*>(&textUnits()[i]), 1);
        return t;
    }();
    return table[c];
}

// A token's text is shared at every token. QString's copy assignment is a
// call into Qt, its copy and move are in line; the texts shared here are kept
// ones (see TWordCache), whose copies count no references.
void shareText(QString& to, const QString& from) { to = QString(from); }

// Each byte's classes, in one table rather than chains of comparisons: the
// scanner tests every byte of a word or a number.
enum : uint8_t { ccDigit = 1, ccUpper = 2, ccLower = 4, ccUnderscore = 8, ccHexLetter = 16 };
constexpr std::array<uint8_t, 256> kClasses = [] {
    std::array<uint8_t, 256> t{};
    for (int c = '0'; c <= '9'; ++c)
        t[size_t(c)] = ccDigit;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[size_t(c)] = uint8_t(ccUpper | (c <= 'F' ? ccHexLetter : 0));
    for (int c = 'a'; c <= 'z'; ++c)
        t[size_t(c)] = uint8_t(ccLower | (c <= 'f' ? ccHexLetter : 0));
    t['_'] = ccUnderscore;
    return t;
}();
// A word starts and goes on as the name rule says.
constexpr bool classesFollowNameRule()
{
    for (int c = 0; c < 256; ++c)
        if (IsNameStart(char16_t(c)) != bool(kClasses[size_t(c)] & (ccUpper | ccLower | ccUnderscore))
            || IsNameChar(char16_t(c)) != bool(kClasses[size_t(c)] & (ccDigit | ccUpper | ccLower | ccUnderscore)))
            return false;
    return true;
}
static_assert(classesFollowNameRule());

bool isDigit(uint8_t c) { return kClasses[c] & ccDigit; }
bool isUpper(uint8_t c) { return kClasses[c] & ccUpper; }
bool isLetter(uint8_t c) { return kClasses[c] & (ccUpper | ccLower); }
bool isWordChar(uint8_t c) { return kClasses[c] & (ccDigit | ccUpper | ccLower | ccUnderscore); }
bool isHexDigit(uint8_t c) { return kClasses[c] & (ccDigit | ccHexLetter); }

// The unit each byte of a name stands for: names are read upper-cased (and
// are ASCII throughout, letters, digits, '_' and their suffix), as the name
// rule says.
constexpr std::array<char16_t, 256> kNameUnits = [] {
    std::array<char16_t, 256> u{};
    for (int c = 0; c < 256; ++c)
        u[size_t(c)] = NameUnit(char16_t(c));
    return u;
}();

// The codes of the terminal's keys, written @NAME in a task.
struct TSystemConstant {
    const char* name;
    int value;
};
const TSystemConstant kSystemConstants[] = {
    {"@F1", 97},  {"@F2", 98},    {"@F3", 99},   {"@F4", 100},   {"@F5", 101},    {"@F6", 102},   {"@F7", 103},
    {"@F8", 104}, {"@F9", 105},   {"@F10", 106}, {"@F11", 107},  {"@F12", 108},   {"@LEFT", 29},  {"@RIGHT", 28},
    {"@UP", 30},  {"@DOWN", 31},  {"@ESC", 27},  {"@INS", 73},   {"@MOD", 77},    {"@DEL", 8},    {"@A", 65},
    {"@D", 68},   {"@ALARM", 76}, {"@HELP", 69}, {"@POINT", 46}, {"@RETURN", 13}, {"@SHIFT", 72}, {"@SIGN", 83},
    {"@0", 48},   {"@1", 49},     {"@2", 50},    {"@3", 51},     {"@4", 52},      {"@5", 53},     {"@6", 54},
    {"@7", 55},   {"@8", 56},     {"@9", 57},
};

int systemConstant(QLatin1StringView text)
{
    for (const auto& s : kSystemConstants)
        if (text == QLatin1StringView(s.name))
            return s.value;
    return -1;
}

// Kind of an integer literal by its value.
uint8_t integerKind(int64_t v)
{
    if (v == 0 || v == 1)
        return tkLocalBitConstant;
    if (v >= 2 && v <= 255)
        return tkLocalByteConstant;
    if (v >= 256 && v <= 65535)
        return tkLocalIntegerConstant;
    return tkLocalLongConstant;
}

int hexValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return c - 'a' + 10;
}

// Value of hexadecimal digits in 32 bits (higher digits shifted out).
int32_t hexToInt(const uint8_t* digits, int size)
{
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v = v * 16 + uint32_t(hexValue(digits[i]));
    return int32_t(v);
}

int32_t binToInt(const uint8_t* digits, int size)
{
    uint32_t v = 0;
    for (int i = 0; i < size; ++i) {
        if (digits[i] != '0' && digits[i] != '1')
            throw ELexical("Not a binary value");
        v = v * 2 + uint32_t(digits[i] - '0');
    }
    return int32_t(v);
}

// Value of decimal digits; none when it is past the widest whole number, a
// long (the caller names the number).
std::optional<int32_t> decToInt(const uint8_t* digits, int size)
{
    for (int i = 0; i < size; ++i)
        if (!isDigit(digits[i]))
            throw ELexical("Not a decimal value");
    int64_t v = 0;
    for (int i = 0; i < size; ++i) {
        v = v * 10 + (digits[i] - '0');
        if (v > 2147483647)
            return std::nullopt;
    }
    return int32_t(v);
}

// The monitor a token is reported to: none when it is the silent one, which
// shows nothing and is never asked to stop, so that a compile without a
// window makes no calls at each token.
TCompileMonitor* watching(TCompileMonitor* monitor)
{
    return monitor && typeid(*monitor) != typeid(TCompileMonitor) ? monitor : nullptr;
}

}   // namespace

TLexicalAnalyzer::TLexicalAnalyzer(const QString& fileName, const TProjectLists& lists, uint16_t* lowestGlobal,
                                   TCompileMonitor* monitor, TDebugIni* debug)
    : monitor_(monitor), tokenMonitor_(watching(monitor))
{
    open(fileName, &lists, lowestGlobal, debug);
}

TLexicalAnalyzer::TLexicalAnalyzer(const QString& fileName, const TLexicalAnalyzer& symbolsOf,
                                   TCompileMonitor* monitor, TDebugIni* debug)
    : cards_(symbolsOf.cards_), consts_(symbolsOf.consts_), globals_(symbolsOf.globals_), words_(symbolsOf.words_),
      monitor_(monitor), tokenMonitor_(watching(monitor))
{
    open(fileName, nullptr, nullptr, debug);
}

void TLexicalAnalyzer::open(const QString& fileName, const TProjectLists* lists, uint16_t* lowestGlobal,
                            TDebugIni* debug)
{
    auto trace = [debug](int step) {
        if (debug)
            debug->Test("Lex", step);
    };
    for (int step = 0; step <= 6; ++step)
        trace(step);   // symbol lists made, project lists kept
    QFileInfo info(normalizeSeparators(fileName));
    if (monitor_)
        monitor_->SetFileLabel(info.fileName().toLower());
    trace(7);
    QString extension = info.suffix().isEmpty() ? QString() : "." + info.suffix().toUpper();
    if (debug)
        debug->Test("Name", extension);
    if (extension == ".TSK") {
        trace(8);
        if (debug)
            debug->Test("Task", fileName);
        // One open and read of the whole text (QFile would ask for the file's
        // details three times first).
        if (!readWholeFile(resolvePath(fileName), text_))
            throw ELexical("Can't open " + info.fileName());
        // Positions are 16-bit byte offsets: a longer text could not be shown
        // where its errors are.
        if (text_.size() > kMaxTaskText)
            throw ELexical(info.fileName() + " is longer than " + QString::number(kMaxTaskText) + " bytes");
        fileOpen_ = true;
        trace(81);
    }
    trace(9);
    if (lists)
        BuildCardSymbols(lists->Cards, CardSymbols);
    trace(10);
    if (lists)
        BuildConstantSymbols(lists->Consts, ConstSymbols);
    trace(11);
    if (lists) {
        const uint16_t lowest = BuildGlobalSymbols(lists->Vars, GlobalSymbols);
        if (lowestGlobal)
            *lowestGlobal = lowest;
    }
    trace(12);
    LineNumber = 1;
    if (monitor_)
        monitor_->SetAnalysisStep("Step : analysis");
}

TLexicalAnalyzer::TLexicalAnalyzer(const QByteArray& text, TCompileMonitor* monitor)
    : text_(text), fileOpen_(true), monitor_(monitor), tokenMonitor_(watching(monitor))
{}

void TLexicalAnalyzer::NextToken(TToken& token)
{
    if (tokenMonitor_ && tokenMonitor_->AbortRequested())
        throw EAbort("Compilation aborted by user");
    // The current token becomes the previous one without a copy of its text,
    // which is cleared for the new token.
    PreviousToken = std::move(token_);
    token_.Text.clear();
    // The blanks are skipped over local copies of the text and position.
    const uint8_t* text = bytes();
    const int size = int(text_.size());
    int pos = pos_;
    if (pos >= size)
        throw EEndOfFile("Unexpected end of file");
    uint8_t c = text[pos++];
    while ((c == ' ' || c == '\t') && pos < size)
        c = text[pos++];
    pos_ = pos;
    // A token whose first character is the text's last byte is never read: a
    // task text ends with CR LF, and whatever its editor left after that (a
    // bare LF, an end-of-file mark 1Ah, a stray character) ends the text too.
    // Stored task files rely on it.
    if (atEnd())
        throw EEndOfFile("Unexpected end of file");
    try {
        scan(c);
    } catch (const ELexical&) {
        // A word too long to be a name is blamed on itself, not on the token before.
        if (std::exchange(errorAtWord_, false))
            token = TToken(token_);
        throw;
    }
    progress();
    token = TToken(token_);   // copied and moved in line (see shareText)
}

void TLexicalAnalyzer::progress()
{
    if (!tokenMonitor_)
        return;
    if (!text_.isEmpty())
        tokenMonitor_->SetFileProgress(int(int64_t(pos_) * 100 / text_.size()));
    tokenMonitor_->ProcessMessages();
}

// An end-of-line token placed on the last character consumed.
void TLexicalAnalyzer::endOfLine()
{
    token_.Kind = tkEndOfLine;
    token_.Text.clear();
    token_.Position = uint16_t(lastOffset());
}

void TLexicalAnalyzer::scan(uint8_t c)
{
    switch (c) {
    case '\r':
        if (!atEnd())
            read();   // the line feed
        endOfLine();
        ++LineNumber;
        return;
    case '"': scanString(); return;
    case '#': scanChannel(); return;
    case '\'': skipCommentLine(); return;
    case '@': scanSystemConstant(); return;
    case '{': skipCommentBlock(); return;
    case '+': single(tkPlus, c); return;
    case '-': single(tkMinus, c); return;
    case '*': single(tkMultiply, c); return;
    case '/': single(tkDivide, c); return;
    case '.': single(tkPoint, c); return;
    case '^': single(tkPower, c); return;
    case '=': single(tkEqual, c); return;
    case '(': single(tkLeftBracket, c); return;
    case ')': single(tkRightBracket, c); return;
    case '[': single(tkLeft, c); return;
    case ']': single(tkRight, c); return;
    case ',': single(tkCommat, c); return;
    case ';': single(tkSemicolon, c); return;
    case '>': scanGreater(); return;
    case '<': scanLower(); return;
    default: break;
    }
    if (isDigit(c))
        return scanNumber();
    if (isLetter(c) || c == '_')
        return scanWord();
    // A line feed without its carriage return: the text's lines end in LF
    // alone, which says more than the character.
    if (c == '\n')
        throw ELexical("'" + textOf(c) + "' Unexpected : task lines end in CR LF");
    // A colon right after a name with a type suffix: a label's name written
    // with a suffix, or a variable's name with a label's colon.
    if (c == ':' && PreviousToken.Kind >= tkLocalBitVariable && PreviousToken.Kind <= tkLocalStringVariable &&
        PreviousToken.Position + PreviousToken.Text.size() == lastOffset()) {
        const QString& name = PreviousToken.Text;
        throw ELexical(name +
                       " is written with a colon, but a label's name takes no type suffix and a variable's "
                       "name no colon; write " +
                       name.chopped(1) + ": to define a label, or " + name + " alone.");
    }
    throw ELexical("'" + textOf(c) + "' Unexpected");
}

void TLexicalAnalyzer::single(uint8_t kind, uint8_t c)
{
    token_.Position = uint16_t(lastOffset());
    token_.Kind = kind;
    shareText(token_.Text, oneCharText(c));
}

void TLexicalAnalyzer::scanGreater()
{
    single(tkGreater, '>');
    if (atEnd())
        return;
    uint8_t c = read();
    if (c == '=')
        token_.Kind = tkGreaterOrEqual;
    else if (c == '>')
        token_.Kind = tkRightShift;
    else
        return putBack();
    token_.Text = c == '=' ? QStringLiteral(">=") : QStringLiteral(">>");
}

void TLexicalAnalyzer::scanLower()
{
    single(tkLower, '<');
    if (atEnd())
        return;
    uint8_t c = read();
    if (c == '<')
        token_.Kind = tkLeftShift;
    else if (c == '>')
        token_.Kind = tkDifferent;
    else if (c == '=')
        token_.Kind = tkLowerOrEqual;
    else
        return putBack();
    token_.Text = c == '<' ? QStringLiteral("<<") : c == '>' ? QStringLiteral("<>") : QStringLiteral("<=");
}

// A word is read straight from the text: its bytes run up to the first that
// is no word character. With its suffix it is a token of at most 255
// characters (NameRule.h): a longer one is an error at the word, since two
// words cut to their first 255 would read as one (V...V% and V...V& one
// variable). Its hash is built as its bytes are tested.
void TLexicalAnalyzer::scanWord()
{
    const int start = lastOffset();
    token_.Position = uint16_t(start);
    const uint8_t* text = bytes();
    const int size = int(text_.size());
    TNameHash hash;
    hash.Add(kNameUnits[text[start]]);
    int end = pos_;
    while (end < size && isWordChar(text[end]))
        hash.Add(kNameUnits[text[end++]]);
    pos_ = end;
    const auto word = [&](int stop, TNameHash h) -> TWordCache::TWord& {
        return words_->Get(text + start, stop - start, kNameUnits.data(), h.Value());
    };
    const auto suffixed = [&](uint8_t suffix) -> TWordCache::TWord& {
        TNameHash h = hash;
        h.Add(suffix);
        return word(end + 1, h);
    };
    const int next = atEnd() ? -1 : read();
    const bool suffix = next == '!' || next == '#' || next == '$' || next == '%' || next == '&' || next == '~';
    checkLength(start, end - start + (suffix ? 1 : 0), tkUndefinedIdentifier, "Identifier");
    switch (next) {
    case -1: return classifyWord(word(end, hash));
    case '!':
    case '#':
    case '$':
    case '%':
    case '&': {
        const TWordCache::TWord& w = suffixed(uint8_t(next));
        shareText(token_.Text, w.Text);
        token_.Code = w.Code;
        static const uint8_t kinds[] = {tkLocalRealVariable, tkLocalByteVariable, tkLocalStringVariable,
                                        tkLocalIntegerVariable, tkLocalLongVariable};
        int which = next == '!' ? 0 : next == '#' ? 1 : next == '$' ? 2 : next == '%' ? 3 : 4;
        token_.Kind = token_.Code ? uint8_t(tkKeyWord) : kinds[which];
        return;
    }
    case '~':
        shareText(token_.Text, suffixed(uint8_t(next)).Text);
        token_.Kind = tkLocalBitVariable;
        return;
    case ':':
        shareText(token_.Text, word(end, hash).Text);
        token_.Kind = tkLabel;
        return;
    default:
        putBack();
        return classifyWord(word(end, hash));
    }
}

// Every token's text is at most 255 characters, as the language keeps a
// text: a word with its suffix (a label without its colon), a number as
// written (its H or B, its point and fraction included), a string without
// its quotes, a system constant with its "@". A longer token is an error at
// its own position, never cut: cut, two tokens would read as one, or a
// number as another value.
void TLexicalAnalyzer::checkLength(int start, int length, uint8_t kind, const char* what)
{
    if (length <= kMaxText)
        return;
    token_.Position = uint16_t(start);
    token_.Kind = kind;
    token_.Text = decode1252(QByteArrayView(bytes() + start, 20)) + QStringLiteral("...");
    errorAtWord_ = true;
    throw ELexical(QLatin1String(what) + " longer than " + QString::number(kMaxText) + " characters");
}

uint8_t TLexicalAnalyzer::WordKind(const QString& word)
{
    TWordCache::TWord& w = words_->Get(word);
    if (!w.Looked)
        lookUp(w);
    if (w.Truth)
        return tkLocalBitConstant;
    if (w.Code)
        return tkKeyWord;
    return w.Kind ? w.Kind : uint8_t(tkUndefinedIdentifier);
}

QString TLexicalAnalyzer::WordAt(int position) const
{
    int end = position;
    while (end >= 0 && end < int(text_.size()) && isWordChar(bytes()[end]))
        ++end;
    return position < 0 || end <= position ? QString() : decode1252(QByteArrayView(bytes() + position, end - position));
}

char TLexicalAnalyzer::SignAfterWord(int position) const
{
    int at = position + int(WordAt(position).size());
    while (at >= 0 && at < int(text_.size()) && (bytes()[at] == ' ' || bytes()[at] == '\t'))
        ++at;
    return at >= 0 && at < int(text_.size()) ? char(bytes()[at]) : 0;
}

// A word without suffix: truth constant, keyword, project symbol or unknown.
void TLexicalAnalyzer::classifyWord(TWordCache::TWord& w)
{
    if (!w.Looked)
        lookUp(w);
    if (w.Ambiguous)
        ambiguous(w);
    if (w.Truth) {
        token_.Kind = tkLocalBitConstant;
        token_.Text = w.Truth == '1' ? QStringLiteral("1") : QStringLiteral("0");
        return;
    }
    shareText(token_.Text, w.Text);
    token_.Code = w.Code;
    if (token_.Code) {
        token_.Kind = tkKeyWord;
        return;
    }
    token_.Kind = w.Kind ? w.Kind : uint8_t(tkUndefinedIdentifier);
    token_.Address = w.Address;
    token_.Number = w.Number;
    token_.Len = w.Len;
    token_.Saved = w.Saved;
}

// What a word without suffix is, found once for all its readings: a truth
// constant, or else (when no keyword) the symbol of the cards, constants or
// global variables, searched in that order. As a lookup by kind, an entry of
// kind 0 counts as none, though the last list's gives its values.
void TLexicalAnalyzer::lookUp(TWordCache::TWord& w) const
{
    w.Looked = true;
    if (w.Text == QLatin1String("TRUE") || w.Text == QLatin1String("ON"))
        w.Truth = '1';
    else if (w.Text == QLatin1String("FALSE") || w.Text == QLatin1String("OFF"))
        w.Truth = '0';
    if (w.Truth || w.Code)
        return;
    const TWordEntry* e = nullptr;
    for (const TWordList* list : {cards_, consts_, globals_}) {
        if ((e = list->FindEntry(w.Text)) && e->Kind)
            break;
    }
    if (!e)
        return;
    // Never the first card's silently: the names of the rack are the user's
    // to tell apart (ProjectNames.h).
    w.Ambiguous = e == cards_->FindEntry(w.Text) && cards_->NextSame(e);
    w.Kind = e->Kind;
    w.Address = e->Address;
    w.Number = e->Number;
    w.Len = e->Len;
    w.Saved = e->Saved;
}

namespace {

// Who gives a name of the rack: a card by its slot, or a time base.
QString giverOf(const TWordEntry& e)
{
    if (e.Kind == tkKXA && e.Address >= 11)   // TIMEBASE1 and TIMEBASE2 are axes 11 and 12
        return QStringLiteral("the time base ") + e.Name;
    return QStringLiteral("the card in slot ") + QChar(u'A' + e.Len);
}

}   // namespace

// A word that two cards of the rack give is an error where a task reads it,
// naming both.
void TLexicalAnalyzer::ambiguous(const TWordCache::TWord& w)
{
    const TWordEntry* first = cards_->FindEntry(w.Text);
    const TWordEntry* second = first ? cards_->NextSame(first) : nullptr;
    if (!second)
        return;
    shareText(token_.Text, w.Text);
    token_.Kind = first->Kind;
    errorAtWord_ = true;
    throw ELexical("Ambiguous name: " + giverOf(*first) + " and " + giverOf(*second) + " both have " + w.Text +
                   ". Rename one of them");
}

// A number's digits are read straight from the text, as a word's are.
void TLexicalAnalyzer::scanNumber()
{
    const int start = lastOffset();
    token_.Position = uint16_t(start);
    const uint8_t* text = bytes();
    const int size = int(text_.size());
    // The digits are ASCII, their own units: hashed as they are tested.
    TNameHash hash;
    hash.Add(text[start]);
    int end = pos_;
    while (end < size && isHexDigit(text[end]))
        hash.Add(text[end++]);
    pos_ = end;
    const int next = atEnd() ? -1 : read();
    if (next == '.')
        return scanReal(start);
    const uint8_t* digits = text + start;
    const int count = end - start;
    const bool hex = next == 'H' || next == 'h';
    checkLength(start, count + (hex ? 1 : 0), tkLocalLongConstant, "Number");
    int32_t value;
    if (hex) {
        value = hexToInt(digits, count);
        token_.Text = QString::number(value);
    } else {
        if (next >= 0)
            putBack();
        const uint8_t last = digits[count - 1];
        if (last == 'B' || last == 'b') {
            value = binToInt(digits, count - 1);
            token_.Text = QString::number(value);
        } else {
            const std::optional<int32_t> decimal = decToInt(digits, count);
            if (!decimal) {
                // Minus applies to the number after it: the smallest long
                // (-2147483648) cannot be written as one number.
                token_.Kind = tkLocalLongConstant;
                token_.Text = QString::fromLatin1(reinterpret_cast<const char*>(digits), count);
                errorAtWord_ = true;
                throw ELexical("Number " + token_.Text +
                               " is past the range of a long (-2147483648 to 2147483647); give a number in that "
                               "range here, and write the smallest long as -2147483647-1.");
            }
            value = *decimal;
            shareText(token_.Text, literal(start, count, hash.Value()));   // the text stays as written
        }
    }
    token_.Kind = integerKind(value);
}

// The fraction of a real whose digits (and point) start at `start`.
void TLexicalAnalyzer::scanReal(int start)
{
    if (atEnd())
        throw ELexical("Real constant : Unexpected end of file");
    uint8_t c = read();
    if (!isDigit(c))
        throw ELexical(textOf(c) + " Unexpected : Char from 0 to 9 expected");
    while (!atEnd()) {
        c = read();
        if (!isDigit(c)) {
            putBack();
            break;
        }
    }
    checkLength(start, pos_ - start, tkLocalRealConstant, "Real constant");
    token_.Kind = tkLocalRealConstant;
    shareText(token_.Text, literal(start, pos_ - start));
}

// The kept text of `count` bytes of the text from `start`, decoded.
const QString& TLexicalAnalyzer::literal(int start, int count)
{
    return literal(start, count, TWordCache::HashOf(bytes() + start, count, textUnits()));
}

// The same when the bytes' hash is known.
const QString& TLexicalAnalyzer::literal(int start, int count, uint32_t hash)
{
    return words_->Get(bytes() + start, count, textUnits(), hash).Text;
}

// A string's characters are the bytes up to the closing quote, decoded, at
// most 255 of them (checkLength); it may not run past its line or the text.
void TLexicalAnalyzer::scanString()
{
    if (atEnd())
        throw ELexical("String constant : Unexpected end of file");
    token_.Position = uint16_t(lastOffset());
    const uint8_t* text = bytes();
    const int size = int(text_.size());
    const int start = pos_;
    int end = start;
    for (; text[end] != '"'; ++end) {
        if (text[end] == '\r')
            throw ELexical("Unexpected end of line");
        if (end + 1 >= size)
            throw ELexical("Unexpected end of file");
    }
    pos_ = end + 1;
    const int count = end - start;
    checkLength(start - 1, count, tkLocalStringConstant, "String constant");
    token_.Kind = tkLocalStringConstant;
    if (count > 0)   // an empty string keeps the cleared text
        shareText(token_.Text, literal(start, count));
    token_.Len = uint16_t(count);
}

void TLexicalAnalyzer::scanChannel()
{
    if (atEnd())
        throw ELexical("Number : Unexpected end of file");
    token_.Position = uint16_t(lastOffset());
    uint8_t c = read();
    if (!isDigit(c))
        throw ELexical(textOf(c) + " Unexpected : Number from 0 to 9 expected");
    token_.Kind = tkNumber;
    shareText(token_.Text, oneCharText(c));
}

void TLexicalAnalyzer::scanSystemConstant()
{
    if (atEnd())
        throw ELexical("System constant : Unexpected end of file");
    const int start = lastOffset();
    token_.Position = uint16_t(start);
    while (!atEnd()) {
        const uint8_t c = read();
        if (!isDigit(c) && !isUpper(c)) {
            putBack();
            break;
        }
    }
    checkLength(start, pos_ - start, tkLocalByteConstant, "System constant");
    // "@", digits and capitals: ASCII, read as they are.
    const QLatin1StringView name(text_.constData() + start, pos_ - start);
    int value = systemConstant(name);
    if (value < 0) {
        // The refusal names the word as written: a small letter ends the
        // constant's capitals but not the word the user sees.
        int end = pos_;
        while (end < int(text_.size()) && end - start < kMaxText &&
               (isLetter(uint8_t(text_[end])) || isDigit(uint8_t(text_[end])) || text_[end] == '_'))
            ++end;
        errorAtWord_ = true;
        throw ELexical(decode1252(QByteArrayView(bytes() + start, end - start)) +
                       " is no system constant (the codes of the terminal's keys in capitals, as @F1, @ESC or "
                       "@RETURN); write one of them, or a number.");
    }
    token_.Kind = tkLocalByteConstant;
    token_.Text = QString::number(value);
}

// A ' comment runs to the end of its line and stands for the line end. One
// that runs to the end of the text ends the line there, so the text ends with
// a clean line end.
void TLexicalAnalyzer::skipCommentLine()
{
    while (!atEnd()) {
        if (read() != '\r')
            continue;
        if (!atEnd())
            read();   // the line feed
        endOfLine();
        ++LineNumber;
        return;
    }
    endOfLine();
}

// A {{ }} comment block counts as one line end wherever it stands. The one
// character after the first "}" is consumed with it. A block that runs to the
// end of the text ends there, as a line comment does.
void TLexicalAnalyzer::skipCommentBlock()
{
    if (atEnd())
        throw ELexical("Comment bloc : Unexpected end of file");
    uint8_t c = read();
    if (c != '{')
        throw ELexical("Comment bloc : Unexpected char \"" + textOf(c) + "\"");
    while (!atEnd()) {
        c = read();
        if (c == '\r') {
            if (!atEnd())
                read();   // skipped unexamined
            ++LineNumber;
        } else if (c == '}') {
            if (!atEnd())
                read();
            endOfLine();
            return;
        }
    }
    endOfLine();
}
