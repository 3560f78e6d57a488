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

inline uint32_t HashName(QStringView name) { return namehash::units(name.utf16(), size_t(name.size())); }
inline uint32_t HashName(std::string_view latin1)
{
    return namehash::units(reinterpret_cast<const unsigned char*>(latin1.data()), latin1.size());
}
