#include "compiler/front/Lexer.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"
#include "compiler/base/DebugIni.h"
#include "compiler/base/NameHash.h"
#include "compiler/front/Keywords.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileResolver.h"
#include <QFile>
#include <QFileInfo>
#include <array>
#include <utility>

namespace {

constexpr int kMaxText = 255;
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

// The text of a one-character token, over a static table as a string literal
// is: shared rather than allocated, and copied without a reference count.
const QString& oneCharText(uint8_t c)
{
    static const std::array<char16_t, 256> units = [] {
        std::array<char16_t, 256> u{};
        for (int i = 0; i < 256; ++i)
            u[size_t(i)] = charOf(uint8_t(i)).unicode();
        return u;
    }();
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> t;
        for (size_t i = 0; i < 256; ++i)
            t[i] = QString::fromRawData(reinterpret_cast<const QChar*>(&units[i]), 1);
        return t;
    }();
    return table[c];
}

// A token's text is shared at every token. QString's copy assignment is a
// call into Qt, its copy and move are in line; the texts shared here are kept
// ones (see TWordCache), whose copies count no references.
void shareText(QString& to, const QString& from) { to = QString(from); }

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool isUpper(uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool isLetter(uint8_t c) { return isUpper(c) || (c >= 'a' && c <= 'z'); }
bool isWordChar(uint8_t c) { return isLetter(c) || isDigit(c) || c == '_'; }
bool isHexDigit(uint8_t c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
uint8_t upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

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

int systemConstant(QStringView text)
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

int hexValue(QChar c)
{
    char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return u - 'a' + 10;
}

// Value of collected hexadecimal digits in 32 bits (higher digits shifted out).
int32_t hexToInt(QStringView digits)
{
    uint32_t v = 0;
    for (QChar c : digits)
        v = v * 16 + uint32_t(hexValue(c));
    return int32_t(v);
}

int32_t binToInt(QStringView digits)
{
    uint32_t v = 0;
    for (QChar c : digits) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            throw ELexical("Not a binary value");
        v = v * 2 + uint32_t(c.unicode() - '0');
    }
    return int32_t(v);
}

int32_t decToInt(QStringView digits)
{
    int64_t v = 0;
    for (QChar c : digits) {
        if (c.unicode() < '0' || c.unicode() > '9')
            throw ELexical("Not a decimal value");
        v = v * 10 + (c.unicode() - '0');
        if (v > 2147483647)
            throw ELexical("Not a decimal value");
    }
    return int32_t(v);
}

}   // namespace

TLexicalAnalyzer::TLexicalAnalyzer(const QString& fileName, const TProjectLists& lists, uint16_t* lowestGlobal,
                                   TCompileMonitor* monitor, TDebugIni* debug)
    : monitor_(monitor)
{
    open(fileName, &lists, lowestGlobal, debug);
}

TLexicalAnalyzer::TLexicalAnalyzer(const QString& fileName, const TLexicalAnalyzer& symbolsOf,
                                   TCompileMonitor* monitor, TDebugIni* debug)
    : cards_(symbolsOf.cards_), consts_(symbolsOf.consts_), globals_(symbolsOf.globals_), words_(symbolsOf.words_),
      monitor_(monitor)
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
    : text_(text), fileOpen_(true), monitor_(monitor)
{}

void TLexicalAnalyzer::NextToken(TToken& token)
{
    if (monitor_ && monitor_->AbortRequested())
        throw EAbort("Compilation aborted by user");
    // The current token becomes the previous one without a copy of its text,
    // which is cleared for the new token.
    PreviousToken = std::move(token_);
    token_.Text.clear();
    if (atEnd())
        throw EEndOfFile("Unexpected end of file");
    uint8_t c = read();
    while ((c == ' ' || c == '\t') && !atEnd())
        c = read();
    // A token whose first character is the text's last byte is never read: a
    // task text ends with CR LF, and whatever its editor left after that (a
    // bare LF, an end-of-file mark 1Ah, a stray character) ends the text too.
    // Stored task files rely on it.
    if (atEnd())
        throw EEndOfFile("Unexpected end of file");
    scan(c);
    progress();
    token = TToken(token_);   // copied and moved in line (see shareText)
}

void TLexicalAnalyzer::progress()
{
    if (!monitor_)
        return;
    if (!text_.isEmpty())
        monitor_->SetFileProgress(int(int64_t(pos_) * 100 / text_.size()));
    monitor_->ProcessMessages();
}

// The characters of the token being read: at most 255, more are dropped. They
// are hashed as they come; once the token is whole its text is found (or
// made) in the words read so far.
struct TLexicalAnalyzer::TTokenChars {
    char16_t units[kMaxText];
    int length = 0;
    TNameHash hash;
    void add(char16_t c)
    {
        if (length < kMaxText) {
            units[length++] = c;
            hash.Add(c);
        }
    }
    QStringView view() const { return QStringView(units, length); }
    TWordCache::TWord& in(TWordCache& words) const { return words.Get(view(), hash.Value()); }
};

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
        return scanNumber(c);
    if (isLetter(c) || c == '_')
        return scanWord(c);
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

void TLexicalAnalyzer::scanWord(uint8_t first)
{
    token_.Position = uint16_t(lastOffset());
    // A word is ASCII throughout (letters, digits, '_' and its suffix).
    TTokenChars word;
    word.add(upper(first));
    while (!atEnd()) {
        uint8_t c = read();
        if (isWordChar(c)) {
            word.add(upper(c));
            continue;
        }
        switch (c) {
        case '!':
        case '#':
        case '$':
        case '%':
        case '&': {
            word.add(c);
            const TWordCache::TWord& w = word.in(*words_);
            shareText(token_.Text, w.Text);
            token_.Code = w.Code;
            static const uint8_t kinds[] = {tkLocalRealVariable, tkLocalByteVariable, tkLocalStringVariable,
                                            tkLocalIntegerVariable, tkLocalLongVariable};
            int which = c == '!' ? 0 : c == '#' ? 1 : c == '$' ? 2 : c == '%' ? 3 : 4;
            token_.Kind = token_.Code ? uint8_t(tkKeyWord) : kinds[which];
            return;
        }
        case '~':
            word.add(c);
            shareText(token_.Text, word.in(*words_).Text);
            token_.Kind = tkLocalBitVariable;
            return;
        case ':':
            shareText(token_.Text, word.in(*words_).Text);
            token_.Kind = tkLabel;
            return;
        default:
            putBack();
            return classifyWord(word.in(*words_));
        }
    }
    classifyWord(word.in(*words_));
}

// A word without suffix: truth constant, keyword, project symbol or unknown.
void TLexicalAnalyzer::classifyWord(TWordCache::TWord& w)
{
    if (!w.Looked)
        lookUp(w);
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
    w.Kind = e->Kind;
    w.Address = e->Address;
    w.Number = e->Number;
    w.Len = e->Len;
    w.Saved = e->Saved;
}

void TLexicalAnalyzer::scanNumber(uint8_t first)
{
    token_.Position = uint16_t(lastOffset());
    TTokenChars chars;
    chars.add(first);
    int next = -1;
    while (!atEnd()) {
        uint8_t c = read();
        if (!isHexDigit(c)) {
            next = c;
            break;
        }
        chars.add(c);
    }
    if (next == '.')
        return scanReal(chars);
    const QStringView digits = chars.view();
    int32_t value;
    if (next == 'H' || next == 'h') {
        value = hexToInt(digits);
        token_.Text = QString::number(value);
    } else {
        if (next >= 0)
            putBack();
        const char16_t last = digits.back().unicode();
        if (last == 'B' || last == 'b') {
            value = binToInt(digits.chopped(1));
            token_.Text = QString::number(value);
        } else {
            value = decToInt(digits);
            shareText(token_.Text, chars.in(*words_).Text);   // the text stays as written
        }
    }
    token_.Kind = integerKind(value);
}

void TLexicalAnalyzer::scanReal(TTokenChars& chars)
{
    if (atEnd())
        throw ELexical("Real constant : Unexpected end of file");
    chars.add('.');
    uint8_t c = read();
    if (!isDigit(c))
        throw ELexical(textOf(c) + " Unexpected : Char from 0 to 9 expected");
    token_.Kind = tkLocalRealConstant;
    chars.add(c);
    while (!atEnd()) {
        c = read();
        if (!isDigit(c)) {
            putBack();
            break;
        }
        chars.add(c);
    }
    shareText(token_.Text, chars.in(*words_).Text);
}

void TLexicalAnalyzer::scanString()
{
    if (atEnd())
        throw ELexical("String constant : Unexpected end of file");
    token_.Position = uint16_t(lastOffset());
    TTokenChars chars;
    uint8_t c = read();
    while (c != '"') {
        if (c == '\r')
            throw ELexical("Unexpected end of line");
        chars.add(charOf(c).unicode());
        if (atEnd())
            throw ELexical("Unexpected end of file");
        c = read();
    }
    token_.Kind = tkLocalStringConstant;
    if (chars.length > 0)   // an empty string keeps the cleared text
        shareText(token_.Text, chars.in(*words_).Text);
    token_.Len = uint16_t(chars.length);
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
    token_.Position = uint16_t(lastOffset());
    TTokenChars chars;
    chars.add('@');
    while (!atEnd()) {
        uint8_t c = read();
        if (!isDigit(c) && !isUpper(c)) {
            putBack();
            break;
        }
        chars.add(c);
    }
    int value = systemConstant(chars.view());
    if (value < 0)
        throw ELexical(chars.view().toString() + " Unexpected : System constant expected");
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
