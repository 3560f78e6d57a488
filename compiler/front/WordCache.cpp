/*
 * Finds the words an analyser reads in a hash table and makes a new one only on a miss. The
 * lookups by text and by raw bytes search the same slots; a miss goes on to add, which takes the
 * text from a pool shared by all caches and finds the keyword code. The pool is a second hash
 * table, over blocks of characters that stay in place when its slots are rearranged.
 */
#include "compiler/front/WordCache.h"
#include "model/codec/NameHash.h"
#include "model/project/Keywords.h"
#include <cstring>
#include <memory>
#include <utility>

namespace {

// A word is a few characters: compared in line rather than through memcmp.
bool sameUnits(const char16_t* a, QStringView b)
{
    // Only b's length bounds the loop, so callers compare the sizes first; otherwise a longer text
    // starting with b would match.
    for (qsizetype i = 0; i < b.size(); ++i)
        if (a[i] != b[i].unicode())
            return false;
    return true;
}

// The texts of every word the compiles of this process have read, each once.
class TTextPool {
public:
    // A string over the kept copy of text, made the first time.
    QString Keep(QStringView text, uint32_t hash)
    {
        // Room is made before the search, because the index found must still hold when the slot is
        // filled below.
        nametable::reserveOne(slots_, used_, 1024, isEmpty, [](const TSlot& k) { return k.hash; });
        const size_t i = nametable::find(slots_, hash, isEmpty, [&](const TSlot& k) {
            return k.hash == hash && k.size == text.size() && sameUnits(k.data, text);
        });
        if (!isEmpty(slots_[i]))
            return QString::fromRawData(reinterpret_cast<const QChar*>(slots_[i].data), slots_[i].size);
        const char16_t* data = store(text);
        // The slot stays empty, so this text is searched and allocated again next time; a shorter
        // one may still fit the last block.
        if (!data)
            return text.toString();   // the pool is full
        slots_[i] = {data, text.size(), hash};
        ++used_;
        return QString::fromRawData(reinterpret_cast<const QChar*>(data), text.size());
    }

private:
    static constexpr size_t kBlockUnits = 16384;
    static constexpr size_t kMaxBlocks = 128;   // 4 MB of texts

    struct TSlot {
        const char16_t* data = nullptr;
        qsizetype size = 0;
        uint32_t hash = 0;
    };
    static bool isEmpty(const TSlot& k) { return !k.data; }

    // A copy of text in the blocks, which never move or go; null when full.
    const char16_t* store(QStringView text)
    {
        const size_t size = size_t(text.size());
        // A text is never split: with 16380 units used, one of 10 starts a new block and the last
        // 4 units stay unused.
        if (blocks_.empty() || blockUsed_ + size > kBlockUnits) {
            if (blocks_.size() == kMaxBlocks)
                return nullptr;
            blocks_.push_back(std::make_unique<char16_t[]>(kBlockUnits));
            blockUsed_ = 0;
        }
        char16_t* data = blocks_.back().get() + blockUsed_;
        std::memcpy(data, text.utf16(), size * sizeof(char16_t));
        blockUsed_ += size;
        return data;
    }

    std::vector<TSlot> slots_;
    size_t used_ = 0;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    size_t blockUsed_ = 0;
};

TTextPool& textPool()
{
    static TTextPool pool;
    return pool;
}

}   // namespace

TWordCache::TWord& TWordCache::Get(QStringView text) { return Get(text, HashName(text)); }

TWordCache::TWord& TWordCache::Get(QStringView text, uint32_t hash)
{
    const auto isEmpty = [](const TWord& w) { return w.Text.isNull(); };
    nametable::reserveOne(slots_, used_, 256, isEmpty, [](const TWord& w) { return w.Hash; });
    TWord& w = slots_[nametable::find(slots_, hash, isEmpty, [&](const TWord& k) {
        return k.Hash == hash && k.Text.size() == text.size() &&
            sameUnits(reinterpret_cast<const char16_t*>(k.Text.constData()), text);
    })];
    return isEmpty(w) ? add(w, text, hash) : w;
}

uint32_t TWordCache::HashOf(const uint8_t* bytes, qsizetype size, const char16_t* units)
{
    // The mapped units are hashed, not the bytes: with an upper-casing table, "Speed" and "SPEED"
    // give the same hash and so reach the same word.
    TNameHash h;
    for (qsizetype i = 0; i < size; ++i)
        h.Add(units[bytes[i]]);
    return h.Value();
}

TWordCache::TWord& TWordCache::Get(const uint8_t* bytes, qsizetype size, const char16_t* units, uint32_t hash)
{
    const auto isEmpty = [](const TWord& w) { return w.Text.isNull(); };
    nametable::reserveOne(slots_, used_, 256, isEmpty, [](const TWord& w) { return w.Hash; });
    TWord& w = slots_[nametable::find(slots_, hash, isEmpty, [&](const TWord& k) {
        if (k.Hash != hash || k.Text.size() != size)
            return false;
        const char16_t* kept = reinterpret_cast<const char16_t*>(k.Text.constData());
        for (qsizetype i = 0; i < size; ++i)
            if (kept[i] != units[bytes[i]])
                return false;
        return true;
    })];
    if (!isEmpty(w))
        return w;
    // Only a new word is spelled out. This buffer may go afterwards, since the word's text refers
    // to the pool's copy or owns its own.
    std::vector<char16_t> text(static_cast<size_t>(size));
    for (qsizetype i = 0; i < size; ++i)
        text[size_t(i)] = units[bytes[i]];
    return add(w, QStringView(text.data(), size), hash);
}

// A new word in its empty slot.
TWordCache::TWord& TWordCache::add(TWord& w, QStringView text, uint32_t hash)
{
    // Setting the text is what marks the slot as taken.
    w.Text = textPool().Keep(text, hash);
    w.Hash = hash;
    w.Code = FindKeyword(text);
    ++used_;
    return w;
}
