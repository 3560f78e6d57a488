#include "compiler/front/WordCache.h"
#include "compiler/base/NameHash.h"
#include "compiler/front/Keywords.h"
#include <cstring>
#include <utility>

TWordCache::TWord& TWordCache::Get(QStringView text)
{
    if ((used_ + 1) * 2 > slots_.size())
        grow();
    const uint32_t hash = HashName(text);
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        TWord& w = slots_[i];
        if (w.Text.isNull())
            break;
        if (w.Hash == hash && w.Text.size() == text.size() &&
            std::memcmp(w.Text.utf16(), text.utf16(), size_t(text.size()) * sizeof(char16_t)) == 0)
            return w;
    }
    TWord& w = slots_[i];
    w.Text = text.toString();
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
