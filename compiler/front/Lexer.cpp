#include "compiler/front/Lexer.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/base/CompileMonitor.h"
#include "compiler/base/DebugIni.h"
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

// The text of a one-character token, shared rather than allocated per token.
const QString& oneCharText(uint8_t c)
{
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = textOf(uint8_t(i));
        return t;
    }();
    return table[c];
}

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

int systemConstant(const QString& text)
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
int32_t hexToInt(const QString& digits)
{
    uint32_t v = 0;
    for (QChar c : digits)
        v = v * 16 + uint32_t(hexValue(c));
    return int32_t(v);
}

int32_t binToInt(const QString& digits)
{
    uint32_t v = 0;
    for (QChar c : digits) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            throw ELexical("Not a binary value");
        v = v * 2 + uint32_t(c.unicode() - '0');
    }
    return int32_t(v);
}

int32_t decToInt(const QString& digits)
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
    : cards_(symbolsOf.cards_), consts_(symbolsOf.consts_), globals_(symbolsOf.globals_), monitor_(monitor)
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
    token = token_;
}

void TLexicalAnalyzer::progress()
{
    if (!monitor_)
        return;
    if (!text_.isEmpty())
        monitor_->SetFileProgress(int(int64_t(pos_) * 100 / text_.size()));
    monitor_->ProcessMessages();
}

void TLexicalAnalyzer::append(uint8_t c)
{
    // Room for a usual word at the first character, so a token's text is
    // allocated once rather than grown character by character.
    if (token_.Text.isEmpty())
        token_.Text.reserve(24);
    if (token_.Text.size() < kMaxText)
        token_.Text.append(charOf(c));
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
        return scanNumber(c);
    if (isLetter(c) || c == '_')
        return scanWord(c);
    throw ELexical("'" + textOf(c) + "' Unexpected");
}

void TLexicalAnalyzer::single(uint8_t kind, uint8_t c)
{
    token_.Position = uint16_t(lastOffset());
    token_.Kind = kind;
    token_.Text = oneCharText(c);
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
    append(c);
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
    append(c);
}

void TLexicalAnalyzer::scanWord(uint8_t first)
{
    token_.Position = uint16_t(lastOffset());
    // A word is ASCII throughout (letters, digits, '_' and its suffix): it is
    // gathered here and becomes the token's text once, at its end.
    char word[kMaxText];
    int length = 0;
    const auto add = [&](uint8_t c) {
        if (length < kMaxText)
            word[length++] = char(c);
    };
    const auto done = [&] { token_.Text = QString::fromLatin1(word, length); };
    add(upper(first));
    while (!atEnd()) {
        uint8_t c = read();
        if (isWordChar(c)) {
            add(upper(c));
            continue;
        }
        switch (c) {
        case '!':
        case '#':
        case '$':
        case '%':
        case '&': {
            add(c);
            done();
            token_.Code = FindKeyword(token_.Text);
            static const uint8_t kinds[] = {tkLocalRealVariable, tkLocalByteVariable, tkLocalStringVariable,
                                            tkLocalIntegerVariable, tkLocalLongVariable};
            int which = c == '!' ? 0 : c == '#' ? 1 : c == '$' ? 2 : c == '%' ? 3 : 4;
            token_.Kind = token_.Code ? uint8_t(tkKeyWord) : kinds[which];
            return;
        }
        case '~':
            add(c);
            done();
            token_.Kind = tkLocalBitVariable;
            return;
        case ':':
            done();
            token_.Kind = tkLabel;
            return;
        default:
            putBack();
            done();
            return classifyWord();
        }
    }
    done();
    classifyWord();
}

// A word without suffix: truth constant, keyword, project symbol or unknown.
void TLexicalAnalyzer::classifyWord()
{
    QString& text = token_.Text;
    if (text == QLatin1String("TRUE") || text == QLatin1String("ON")) {
        token_.Kind = tkLocalBitConstant;
        text = QStringLiteral("1");
        return;
    }
    if (text == QLatin1String("FALSE") || text == QLatin1String("OFF")) {
        token_.Kind = tkLocalBitConstant;
        text = QStringLiteral("0");
        return;
    }
    token_.Code = FindKeyword(text);
    if (token_.Code) {
        token_.Kind = tkKeyWord;
        return;
    }
    TWordEntry e;
    for (const TWordList* list : {cards_, consts_, globals_}) {
        if (list->Find(text, &e))
            break;
    }
    token_.Kind = e.Kind ? e.Kind : uint8_t(tkUndefinedIdentifier);
    token_.Address = e.Address;
    token_.Number = e.Number;
    token_.Len = e.Len;
    token_.Saved = e.Saved;
}

void TLexicalAnalyzer::scanNumber(uint8_t first)
{
    token_.Position = uint16_t(lastOffset());
    append(first);
    int next = -1;
    while (!atEnd()) {
        uint8_t c = read();
        if (!isHexDigit(c)) {
            next = c;
            break;
        }
        append(c);
    }
    if (next == '.')
        return scanReal();
    QString& text = token_.Text;
    int32_t value;
    if (next == 'H' || next == 'h') {
        value = hexToInt(text);
        text = QString::number(value);
    } else {
        if (next >= 0)
            putBack();
        QChar last = text.back();
        if (last == QLatin1Char('B') || last == QLatin1Char('b')) {
            value = binToInt(text.left(text.size() - 1));
            text = QString::number(value);
        } else {
            value = decToInt(text);   // the text stays as written
        }
    }
    token_.Kind = integerKind(value);
}

void TLexicalAnalyzer::scanReal()
{
    if (atEnd())
        throw ELexical("Real constant : Unexpected end of file");
    append('.');
    uint8_t c = read();
    if (!isDigit(c))
        throw ELexical(textOf(c) + " Unexpected : Char from 0 to 9 expected");
    token_.Kind = tkLocalRealConstant;
    append(c);
    while (!atEnd()) {
        c = read();
        if (!isDigit(c))
            return putBack();
        append(c);
    }
}

void TLexicalAnalyzer::scanString()
{
    if (atEnd())
        throw ELexical("String constant : Unexpected end of file");
    token_.Position = uint16_t(lastOffset());
    uint8_t c = read();
    while (c != '"') {
        if (c == '\r')
            throw ELexical("Unexpected end of line");
        append(c);
        if (atEnd())
            throw ELexical("Unexpected end of file");
        c = read();
    }
    token_.Kind = tkLocalStringConstant;
    token_.Len = uint16_t(token_.Text.size());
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
    append(c);
}

void TLexicalAnalyzer::scanSystemConstant()
{
    if (atEnd())
        throw ELexical("System constant : Unexpected end of file");
    token_.Position = uint16_t(lastOffset());
    append('@');
    while (!atEnd()) {
        uint8_t c = read();
        if (!isDigit(c) && !isUpper(c)) {
            putBack();
            break;
        }
        append(c);
    }
    int value = systemConstant(token_.Text);
    if (value < 0)
        throw ELexical(token_.Text + " Unexpected : System constant expected");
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
