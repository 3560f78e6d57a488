#pragma once
// The value records carried inside controller messages: the 6-byte value of
// many forms (tTypeBase), the fixed-point value, far addresses, short texts,
// a card's parameter table and the enumerations sent as single bytes.
//
// In memory these are ordinary C++ types. Where the controller overlays several
// forms on the same bytes (tTypeBase, TCardStatus) the bytes themselves are
// kept and every form is read and written through an accessor that decodes its
// fields explicitly, little-endian; nothing is ever copied as a memory image.
#include "model/codec/Real48.h"

#include <QString>
#include <array>
#include <cstdint>

class ByteReader;
class ByteWriter;

// Fixed-point value: fraction part, then integer part. The same bytes are also
// read as lsb/msb, three words or six bytes (through tTypeBase).
struct tVirguleFixe {
    uint16_t decimal = 0;
    int32_t entiere = 0;
    friend bool operator==(const tVirguleFixe&, const tVirguleFixe&) = default;
};

// One value of 6 bytes in one of its overlaid forms, each starting at byte 0.
// The bytes beyond a shorter form carry no meaning; a setter writes only the
// bytes of its form. Indexes of AW and AB count from 1, as the record does.
struct tTypeBase {
    static constexpr int kSize = 6;
    std::array<uint8_t, kSize> bytes{};

    bool BO() const { return bytes[0] != 0; }
    uint8_t B() const { return bytes[0]; }
    uint16_t W() const { return AW(1); }
    int16_t I() const { return int16_t(W()); }
    int32_t LI() const;
    double R() const { return decodeReal48(bytes.data()); }
    Real48 R48() const { return bytes; }
    uint16_t AW(int index) const;                // 1..3
    uint8_t AB(int index) const { return bytes[size_t(index - 1)]; }   // 1..6
    tVirguleFixe VF() const { return {W(), int32_t(uint32_t(AW(2)) | uint32_t(AW(3)) << 16)}; }

    void setBO(bool v) { bytes[0] = v ? 1 : 0; }
    void setB(uint8_t v) { bytes[0] = v; }
    void setW(uint16_t v) { setAW(1, v); }
    void setI(int16_t v) { setW(uint16_t(v)); }
    void setLI(int32_t v);
    void setR(double v) { bytes = encodeReal48(v); }   // throws Real48RangeError
    void setR48(const Real48& r) { bytes = r; }
    void setAW(int index, uint16_t v);
    void setAB(int index, uint8_t v) { bytes[size_t(index - 1)] = v; }
    void setVF(const tVirguleFixe& v);

    friend bool operator==(const tTypeBase&, const tTypeBase&) = default;
};

// Far address in the controller's memory: the offset word, then the segment.
struct TFarAddress {
    uint16_t offset = 0;
    uint16_t segment = 0;
    friend bool operator==(const TFarAddress&, const TFarAddress&) = default;
};

// Length-prefixed text of at most N characters, kept as its N + 1 bytes so that
// a field the controller left blank (first character byte 255, its erased
// flash) is seen as such.
template <int N>
struct TShortString {
    static constexpr int kCapacity = N;
    std::array<uint8_t, N + 1> raw{};

    QString text() const;
    void setText(const QString& text);           // cut to N characters
    // The first character is byte 255: the field holds nothing.
    bool blank() const { return raw[1] == 0xFF; }
    friend bool operator==(const TShortString&, const TShortString&) = default;
};

// The card parameters by number (one byte in the messages). The stepper card
// gives some numbers its own meaning.
enum class tParameterType : uint8_t {
    _SIGNATURE = 0, _ACC_PARAM, _BANDWIDTH_PARAM, _BREAKING_PARAM, _CONSINV_PARAM, _CONSMAX_PARAM,
    _DEC_PARAM, _DISHOME_PARAM, _ENCINV_PARAM, _ENCODER_PARAM, _FEMAX_PARAM, _FILTER_PARAM,
    _FREQ_PARAM, _GDER_PARAM, _GINT_PARAM, _GPROP_PARAM, _GTORQUE_PARAM, _HOME_PARAM,
    _INPHOME_PARAM, _LIMMAX_PARAM, _LIMMIN_PARAM, _LIM_PARAM, _MODULO_PARAM, _MODVAL_PARAM,
    _OFFSET_PARAM, _OUTVEL_PARAM, _POSMIN_PARAM, _SINVAL_PARAM, _SIN_PARAM, _UNITREV_PARAM,
    _VELFF_PARAM, _VELHOME_PARAM, _VEL_PARAM, _ZERO_PARAM,
};
constexpr int kParameterCount = 34;

// All parameters of one card: entry i at byte 6 * i.
struct tParams {
    static constexpr int kSize = kParameterCount * tTypeBase::kSize;
    std::array<tTypeBase, kParameterCount> entries{};

    tTypeBase& operator[](tParameterType p) { return entries[size_t(p)]; }
    const tTypeBase& operator[](tParameterType p) const { return entries[size_t(p)]; }
    friend bool operator==(const tParams&, const tParams&) = default;
};
static_assert(tParams::kSize == 204);

// CAN bit rate.
enum class tFreq : uint8_t { _10KBits = 0, _20KBits, _50KBits, _125KBits, _250KBits, _500KBits, _800KBits, _1MBits };

// State of the controller's oscilloscope.
enum class tEtatScope : uint8_t { vide = 0, attenteDeclenchement = 1, attentePlein = 2, plein = 3 };

// Field-by-field codecs of the value records, shared by every message record.
void writeValue(ByteWriter& w, const tTypeBase& v);
void readValue(ByteReader& r, tTypeBase& v);
void writeValue(ByteWriter& w, const TFarAddress& v);
void readValue(ByteReader& r, TFarAddress& v);
void writeValue(ByteWriter& w, const tParams& v);
void readValue(ByteReader& r, tParams& v);
template <int N>
void writeValue(ByteWriter& w, const TShortString<N>& v);
template <int N>
void readValue(ByteReader& r, TShortString<N>& v);
