#pragma once
// Card files for the tests, built byte by byte at the record offsets of the
// rack's records, without the card serialiser.
#include "model/project/Card.h"
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <random>

using RealBytes = std::array<uint8_t, 6>;

// 6-byte reals written out by hand: exponent byte (bias 129), then the
// fraction, least significant byte first, sign in the top bit of the last byte.
inline constexpr RealBytes kReal0 = {0, 0, 0, 0, 0, 0};
inline constexpr RealBytes kReal1 = {0x81, 0, 0, 0, 0, 0};
inline constexpr RealBytes kRealMinus2_5 = {0x82, 0, 0, 0, 0, 0xA0};
inline constexpr RealBytes kReal5 = {0x83, 0, 0, 0, 0, 0x20};
inline constexpr RealBytes kReal10 = {0x84, 0, 0, 0, 0, 0x20};
inline constexpr RealBytes kReal100 = {0x87, 0, 0, 0, 0, 0x48};
inline constexpr RealBytes kReal1000 = {0x8A, 0, 0, 0, 0, 0x7A};
inline constexpr RealBytes kReal0_1 = {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C};

inline constexpr int kModelByte = 612;

class CardFileBuilder {
public:
    CardFileBuilder() : bytes_(kCardFileSize, '\0') {}
    CardFileBuilder& u8(int slot, int offset, int v)
    {
        at(slot, offset) = char(uint8_t(v));
        return *this;
    }
    CardFileBuilder& u16(int slot, int offset, int v) { return u8(slot, offset, v & 0xFF).u8(slot, offset + 1, v >> 8); }
    CardFileBuilder& model(int slot, int m) { return u8(slot, kModelByte, m); }
    CardFileBuilder& real(int slot, int offset, const RealBytes& r)
    {
        for (int i = 0; i < 6; ++i)
            u8(slot, offset + i, r[i]);
        return *this;
    }
    // A length byte and the characters (ASCII); the rest of the field untouched.
    CardFileBuilder& text(int slot, int offset, const char* chars)
    {
        const QByteArray c(chars);
        u8(slot, offset, int(c.size()));
        for (int i = 0; i < c.size(); ++i)
            u8(slot, offset + 1 + i, uint8_t(c[i]));
        return *this;
    }
    // Bytes from..to (inclusive) of a record set to a pattern that differs by slot.
    CardFileBuilder& pattern(int slot, int from, int to)
    {
        for (int i = from; i <= to; ++i)
            u8(slot, i, (slot * 37 + i * 11 + 5) & 0xFF);
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    char& at(int slot, int offset) { return bytes_[slot * kCardSize + offset]; }
    QByteArray bytes_;
};

// A card file of random bytes that still loads: the given models, the length
// bytes of the 24-input card's input names at most 100, every other text
// field's length anything (its capacity is 255).
inline QByteArray randomCardFile(uint32_t seed, const std::array<int, kCardSlotCount>& models)
{
    std::mt19937 random(seed);
    QByteArray bytes(kCardFileSize, '\0');
    for (char& b : bytes)
        b = char(random() & 0xFF);
    for (int s = 0; s < kCardSlotCount; ++s) {
        char* record = bytes.data() + s * kCardSize;
        record[kModelByte] = char(models[s]);
        if (models[s] == int(TModel::KXECard))
            for (int block = 0; block < 3; ++block)
                for (int i = 0; i < 8; ++i)
                    record[1382 + block * 816 + i * 101] = char(random() % 101);
    }
    return bytes;
}
