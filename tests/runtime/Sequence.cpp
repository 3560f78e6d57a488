/*
 * Joins a code generator to an emulator, so that a test can emit a sequence, run it and inspect
 * the result. Emitted bytes gather in Obj until Run loads them. Operands and temporaries take
 * rising offsets in two ranges of emulated memory, and the readers fetch results from there.
 */
#include "tests/runtime/Sequence.h"
#include "model/codec/Real48.h"

TSequence::TSequence()
    : Gen(Obj, Listing, [this](uint8_t kind) {
          const uint16_t at = nextTemp_;
          // A string temporary takes 256 bytes, a length byte and 255 characters; other kinds get
          // 6.
          nextTemp_ = static_cast<uint16_t>(nextTemp_ + (kind == TCodeGenerator::kKindString ? 256 : 6));
          Temps.push_back(at);
          return at;
      })
{
}

std::string TSequence::Run(uint16_t codeOffset)
{
    Emu.LoadCode(Obj.Code(), codeOffset);
    return Emu.Run(codeOffset, static_cast<uint16_t>(codeOffset + Obj.Code().size()));
}

uint16_t TSequence::PlaceBytes(const QByteArray& bytes)
{
    const uint16_t at = nextData_;
    Emu.WriteData(at, bytes);
    nextData_ = static_cast<uint16_t>(nextData_ + bytes.size() + 16);
    return at;
}

uint16_t TSequence::PlaceReal(double value)
{
    const Real48 r = encodeReal48(value);
    return PlaceBytes(QByteArray(reinterpret_cast<const char*>(r.data()), 6));
}

uint16_t TSequence::PlaceString(const QByteArray& characters)
{
    return PlaceBytes(QByteArray(1, char(characters.size())) + characters);
}

double TSequence::RealAt(uint16_t segment, uint16_t offset) const
{
    const QByteArray b = Emu.Read(segment, offset, 6);
    return decodeReal48(reinterpret_cast<const uint8_t*>(b.constData()));
}

QByteArray TSequence::StringAt(uint16_t segment, uint16_t offset) const
{
    // Without the unsigned cast a length above 127 could turn negative.
    const int length = uint8_t(Emu.Read(segment, offset, 1)[0]);
    return Emu.Read(segment, static_cast<uint16_t>(offset + 1), length);
}
