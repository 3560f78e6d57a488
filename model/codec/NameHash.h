#pragma once
// The hash of the compiler's names (keywords, symbols, literals): FNV-1a over
// the text's 16-bit units, with a final mix so that the low bits a table
// masks with spread well. A word of a task is a few ASCII characters; Qt's
// seeded string hash runs the processor's AES unit for each of them, which on
// some machines costs more than the rest of the lookup, and the compile looks
// up every word it reads. The same text hashes the same whether it is held as
// 16-bit units or as Latin-1 bytes.
#include <QStringView>
#include <cstdint>
#include <string_view>
#include <vector>

// The hash built one unit at a time, as a scanner reads a word.
class TNameHash {
public:
    void Add(uint32_t unit)
    {
        h_ ^= unit;
        h_ *= 16777619u;
    }
    uint32_t Value() const
    {
        uint32_t h = h_;
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        h ^= h >> 12;
        return h;
    }

private:
    uint32_t h_ = 2166136261u;
};

namespace namehash {

template <typename Unit>
inline uint32_t units(const Unit* text, size_t size)
{
    TNameHash h;
    for (size_t i = 0; i < size; ++i)
        h.Add(uint32_t(text[i]));
    return h.Value();
}

}   // namespace namehash

// The compiler's name tables (keywords, symbol lists, the words read) are
// open-addressed: a power-of-two array of slots, at most half used, searched
// from the hash's own slot onward.
namespace nametable {

// The first slot from the hash's own onward that is empty or that `matches`.
template <typename Slots, typename IsEmpty, typename Matches>
size_t find(const Slots& table, uint32_t hash, IsEmpty isEmpty, Matches matches)
{
    const size_t mask = table.size() - 1;
    size_t i = hash & mask;
    while (!isEmpty(table[i]) && !matches(table[i]))
        i = (i + 1) & mask;
    return i;
}

// Room for one more entry: the table doubles (starting at `initial` slots)
// when it would be more than half used, its entries moved to their slots.
template <typename Slot, typename IsEmpty, typename HashOf>
void reserveOne(std::vector<Slot>& table, size_t used, size_t initial, IsEmpty isEmpty, HashOf hashOf)
{
    if ((used + 1) * 2 <= table.size())
        return;
    std::vector<Slot> old = std::move(table);
    table = std::vector<Slot>(old.empty() ? initial : old.size() * 2);
    for (Slot& s : old)
        if (!isEmpty(s))
            table[find(table, hashOf(s), isEmpty, [](const Slot&) { return false; })] = std::move(s);
}

}   // namespace nametable

inline uint32_t HashName(QStringView name) { return namehash::units(name.utf16(), size_t(name.size())); }
inline uint32_t HashName(std::string_view latin1)
{
    return namehash::units(reinterpret_cast<const unsigned char*>(latin1.data()), latin1.size());
}
