#include "compiler/front/WordCache.h"
#include "compiler/base/NameHash.h"
#include "compiler/front/Keywords.h"
#include <cstring>
#include <memory>
#include <utility>

namespace {

// The texts of every word the compiles of this process have read, each once.
class TTextPool {
public:
    // A string over the kept copy of text, made the first time.
    QString Keep(QStringView text, uint32_t hash)
    {
        if ((used_ + 1) * 2 > slots_.size())
            grow();
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        for (; slots_[i].data; i = (i + 1) & mask) {
            const TSlot& k = slots_[i];
            if (k.hash == hash && k.size == text.size() &&
                std::memcmp(k.data, text.utf16(), size_t(text.size()) * sizeof(char16_t)) == 0)
                return QString::fromRawData(reinterpret_cast<const QChar*>(k.data), k.size);
        }
        const char16_t* data = store(text);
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

    // A copy of text in the blocks, which never move or go; null when full.
    const char16_t* store(QStringView text)
    {
        const size_t size = size_t(text.size());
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

    void grow()
    {
        std::vector<TSlot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, TSlot{});
        const size_t mask = slots_.size() - 1;
        for (const TSlot& k : old) {
            if (!k.data)
                continue;
            size_t i = k.hash & mask;
            while (slots_[i].data)
                i = (i + 1) & mask;
            slots_[i] = k;
        }
    }

    std::vector<TSlot> slots_;
    size_t used_ = 0;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    size_t blockUsed_ = 0;
};

// A word is a few characters: compared in line rather than through memcmp.
bool sameUnits(const QChar* a, QStringView b)
{
    for (qsizetype i = 0; i < b.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

TTextPool& textPool()
{
    static TTextPool pool;
    return pool;
}

}   // namespace

TWordCache::TWord& TWordCache::Get(QStringView text) { return Get(text, HashName(text)); }

TWordCache::TWord& TWordCache::Get(QStringView text, uint32_t hash)
{
    if ((used_ + 1) * 2 > slots_.size())
        grow();
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        TWord& w = slots_[i];
        if (w.Text.isNull())
            break;
        if (w.Hash == hash && w.Text.size() == text.size() && sameUnits(w.Text.constData(), text))
            return w;
    }
    TWord& w = slots_[i];
    w.Text = textPool().Keep(text, hash);
    w.Hash = hash;
    w.Code = FindKeyword(text);
    ++used_;
    return w;
}

void TWordCache::grow()
{
    std::vector<TWord> old = std::move(slots_);
    slots_ = std::vector<TWord>(old.empty() ? 256 : old.size() * 2);
    const size_t mask = slots_.size() - 1;
    for (TWord& w : old) {
        if (w.Text.isNull())
            continue;
        size_t i = w.Hash & mask;
        while (!slots_[i].Text.isNull())
            i = (i + 1) & mask;
        slots_[i] = std::move(w);
    }
}
