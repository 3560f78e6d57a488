#pragma once
// TLexicalAnalyzer: turns the text of one task file into tokens. Positions are
// byte offsets in the raw Windows-1252 text, as the task editor counts them.
#include "compiler/front/FrontStage.h"
#include "compiler/base/WordList.h"
#include "compiler/front/ProjectSymbols.h"
#include "compiler/front/Token.h"
#include "compiler/front/WordCache.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

class TCompileMonitor;
class TDebugIni;

class TLexicalAnalyzer {
public:
    // The compile's analyser. Builds the project symbols and hands back the
    // lowest global address. A file whose extension is .TSK is read as the task
    // text (ELexical "Can't open <file>" when it cannot be); any other file
    // name (the project file) only builds the symbols. monitor and debug may
    // be null.
    TLexicalAnalyzer(const QString& fileName, const TProjectLists& lists, uint16_t* lowestGlobal,
                     TCompileMonitor* monitor, TDebugIni* debug);
    // The same over a task file, with the project symbols that `symbolsOf`
    // built (which must outlive this analyser): a compile builds them once,
    // not once per task. The progress trace is written as above.
    TLexicalAnalyzer(const QString& fileName, const TLexicalAnalyzer& symbolsOf, TCompileMonitor* monitor,
                     TDebugIni* debug);
    // An analyser over a text in memory, with empty symbol lists.
    explicit TLexicalAnalyzer(const QByteArray& text, TCompileMonitor* monitor = nullptr);

    TLexicalAnalyzer(const TLexicalAnalyzer&) = delete;
    TLexicalAnalyzer& operator=(const TLexicalAnalyzer&) = delete;

    // Reads the next token into token. An error leaves token unchanged, so the
    // position reported for it is that of the token before. Raises EAbort when
    // the user asked to stop and EEndOfFile at the end of the text.
    void NextToken(TToken& token);

    bool FileOpen() const { return fileOpen_; }
    // What a word without suffix (upper-cased, as names are read) reads as
    // where it stands alone: tkLocalBitConstant for a truth word (ON, OFF,
    // TRUE, FALSE), tkKeyWord, the kind of the project symbol it names, or
    // tkUndefinedIdentifier. A label's name is read with its colon and
    // checked here.
    uint8_t WordKind(const QString& word);
    // The word of the text that starts at position, as written (empty when
    // no word starts there): a truth word's token carries its value only.
    QString WordAt(int position) const;
    // The first character after the word that starts at position, past
    // blanks and tabs; 0 at the end of the text.
    char SignAfterWord(int position) const;

    TToken PreviousToken;   // the token that was current before the last NextToken
    uint16_t LineNumber = 1;   // 1 + carriage returns consumed
    // Complete before the first word is read: each word is looked up in them
    // once, when it is first read.
    TWordList CardSymbols, ConstSymbols, GlobalSymbols;

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    uint8_t read() { return bytes()[pos_++]; }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(text_.constData()); }   // never written
    void putBack() { --pos_; }
    int lastOffset() const { return pos_ - 1; }
    void endOfLine();

    void scan(uint8_t c);
    void scanWord();
    // An error at the token from `start` when its text has more than 255
    // characters; the token then reads as `kind`.
    void checkLength(int start, int length, uint8_t kind, const char* what);
    void classifyWord(TWordCache::TWord& word);
    void lookUp(TWordCache::TWord& word) const;
    void ambiguous(const TWordCache::TWord& word);
    void scanNumber();
    void scanReal(int start);
    const QString& literal(int start, int count);
    const QString& literal(int start, int count, uint32_t hash);
    void scanString();
    void scanChannel();
    void scanSystemConstant();
    void skipCommentLine();
    void skipCommentBlock();
    void scanGreater();
    void scanLower();
    void single(uint8_t kind, uint8_t c);
    void progress();

    // Reads the file (a .TSK) and, when lists are given, builds the symbols;
    // writes the progress trace throughout.
    void open(const QString& fileName, const TProjectLists* lists, uint16_t* lowestGlobal, TDebugIni* debug);

    // The lists a word is looked up in: these of this analyser, or those of
    // the analyser that built the project's symbols.
    const TWordList* cards_ = &CardSymbols;
    const TWordList* consts_ = &ConstSymbols;
    const TWordList* globals_ = &GlobalSymbols;
    // The words read so far. A task's analyser shares those of the analyser
    // that built the symbols: what a word is stays the same for the whole
    // compile, and the tasks of a project read much the same words.
    TWordCache ownWords_;
    TWordCache* words_ = &ownWords_;
    TToken token_;
    QByteArray text_;
    int pos_ = 0;
    bool fileOpen_ = false;
    TCompileMonitor* monitor_ = nullptr;
    TCompileMonitor* tokenMonitor_ = nullptr;   // monitor_, or null when it is the silent one
    bool errorAtWord_ = false;   // the error being raised is at the word just read
};
