#pragma once
// TWordCache: the words, numbers and texts an analyser has read, each with the
// text its tokens carry and what the lookups found for it. A task reads the
// same few dozen names, keywords and numbers thousands of times: each reading
// hashes the word once, every token of the word shares one text instead of
// allocating its own, and the keyword table and the symbol lists are searched
// once per word, since they stay the same while the analyser reads.
//
// The texts themselves are kept for the life of the process, each distinct
// text once, and a token's text refers to them without owning them (as a
// string literal does): the parser copies the current token's text at every
// step, and a copy of an owned string costs an atomic reference count, which
// is slow on some machines; a copy kept anywhere, for any time, stays valid.
// The kept texts are bounded (a few megabytes); past that a text is allocated
// as usual. Like the compiler's globals, one compile uses them at a time.
#include "compiler/front/FrontStage.h"
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

class TWordCache {
public:
    struct TWord {
        QString Text;
        uint32_t Hash = 0;
        uint16_t Code = 0;   // keyword code of the text, 0 for none
        // Filled in by the analyser when it first reads the word without a
        // suffix: whether it is a truth constant ('1', '0' or 0 for neither)
        // and, for no keyword, its project symbol, kind 0 for none.
        bool Looked = false;
        char Truth = 0;
        uint8_t Kind = 0;
        uint16_t Address = 0, Number = 0, Len = 0;
        uint8_t Saved = 0;
        // The rack gives the word to two cards (or a card and a time base):
        // a task that reads it cannot be told which is meant.
        bool Ambiguous = false;
    };

    // The word of exactly this text, made with its keyword code the first
    // time. The reference is valid until the next call.
    TWord& Get(QStringView text);
    // The same when the text's HashName is known.
    TWord& Get(QStringView text, uint32_t hash);
    // The word whose text is the given bytes, each read as its unit in
    // `units` (256 entries: upper-cased for a name, decoded for a literal).
    // The scanner looks its tokens up straight from the task's bytes: no
    // copy of them is made unless the word is new. `hash` is their
    // HashOf, which a scanner may build as it reads them.
    TWord& Get(const uint8_t* bytes, qsizetype size, const char16_t* units, uint32_t hash);
    static uint32_t HashOf(const uint8_t* bytes, qsizetype size, const char16_t* units);

private:
    TWord& add(TWord& slot, QStringView text, uint32_t hash);

    // Open addressing with linear probing, at most half full; an empty slot
    // has a null text (a word's text is never empty).
    std::vector<TWord> slots_;
    size_t used_ = 0;
};
