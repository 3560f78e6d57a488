/*
 * Turns the bytes of a card record into the fields of TCard and back. The visit functions list the
 * fields in record order, and the visitor passed to them decides what happens to each field: read,
 * patch, count, check or describe, so a change to a list reaches all five together. checkCardBytes
 * judges raw bytes, and readCard fills a TCard without repeating those tests. cardBytes patches
 * the fields over the stored bytes; storeCard and changeModel build on it, so Bytes and the fields
 * must belong to the same record.
 */
#include "model/project/Card.h"
#include "model/services/SystemReason.h"

#include "model/codec/ByteIO.h"
#include "model/codec/PString.h"
#include "model/codec/Real48.h"
#include "platform/Cp1252.h"

#include <bit>
#include <cstring>

namespace {

// The largest length one length byte can give; such a text takes 256 bytes in the record.
constexpr int kTextCapacity = 255;
constexpr int kReservedSize = 100;
// Name at 0, Info at 256, Reserved at 512, Model at 612, the variant at 613.
constexpr int kModelOffset = 2 * (kTextCapacity + 1) + kReservedSize;
// Ties the sum to the offset in the header, so that changing one without the other stops the
// build.
static_assert(kModelOffset == 612 && kModelOffset + 1 == kCardVariantOffset);
// readCard and cardBytes move as many bytes as the array holds, so another size would shift the
// model byte that follows.
static_assert(sizeof(TCard::Reserved) == kReservedSize);

// A field's name for the description: "Filter", or "InputName[3]" (from 1).
struct FieldName {
    const char* name;
    // Channel number from 1 for an array element; 0 marks a field that stands alone, and
    // fieldLabel then leaves out the brackets.
    int index = 0;
};

QString fieldLabel(FieldName f)
{
    const QString name = QLatin1String(f.name);
    return f.index ? QStringLiteral("%1[%2]").arg(name).arg(f.index) : name;
}

// ---------------------------------------------------------------------------
// The layouts. Each variant lists its fields once, in record order; the same
// list reads, writes and describes the variant. R is the record or const record.

template <class V, class R>
void visitNames(V& v, const char* name, R& names, int capacity = kTextCapacity)
{
    // Every name takes capacity + 1 bytes whatever its length: eight names of 255 characters fill
    // 2048 bytes.
    for (int i = 0; i < int(names.size()); ++i)
        v.text({name, i + 1}, names[i], capacity);
}

// One byte per flag. The flags of a block follow all its names; they are not interleaved with
// them.
template <class V, class R>
void visitFlags(V& v, const char* name, R& flags)
{
    for (int i = 0; i < int(flags.size()); ++i)
        v.boolean({name, i + 1}, flags[i]);
}

// The sizes add up to 1 + 6 + 2 + 6 + 1 + 1 + 6 = 23 bytes.
template <class V, class R>
void visitEncoder(V& v, R& r)      // TKXA, TKXP
{
    v.byteEnum({"AxisUnit"}, r.AxisUnit);
    v.real({"ProgramZero"}, r.ProgramZero);
    v.u16({"EncoderResolution"}, r.EncoderResolution);
    v.real({"UnitPerRevolution"}, r.UnitPerRevolution);
    v.boolean({"EncoderInvert"}, r.EncoderInvert);
    v.boolean({"AxisModulo"}, r.AxisModulo);
    v.real({"ModuloValue"}, r.ModuloValue);
}

// Profile and homing: the first fields of every axis card.
template <class V, class R>
void visitProfile(V& v, R& r)
{
    // These fields take 296 bytes, 256 of them for HomeInput, so the fields particular to each
    // axis card start at variant offset 296.
    v.byteEnum({"AxisUnit"}, r.AxisUnit);
    v.real({"ProgramZero"}, r.ProgramZero);
    v.real({"DefaultAcceleration"}, r.DefaultAcceleration);
    v.real({"DefaultDeceleration"}, r.DefaultDeceleration);
    v.real({"DefaultVelocity"}, r.DefaultVelocity);
    v.boolean({"Sinus"}, r.Sinus);
    v.byteEnum({"HomeType"}, r.HomeType);
    v.real({"HomeVelocity"}, r.HomeVelocity);
    v.real({"HomeShift"}, r.HomeShift);
    v.text({"HomeInput"}, r.HomeInput, kTextCapacity);
    v.boolean({"HomeCardInput"}, r.HomeCardInput);
}

// The integer gains of the first-series servo cards, up to UnitPerRevolution.
template <class V, class R>
void visitIntegerServo(V& v, R& r)      // TKXB, TKXL
{
    // The shared part ends at variant offset 333. The two cards differ from there on, which is why
    // the list stops at UnitPerRevolution.
    visitProfile(v, r);
    v.u16({"Proportionnal"}, r.Proportionnal);
    v.u16({"Derived"}, r.Derived);
    v.u16({"Integral"}, r.Integral);
    v.u16({"IntegralLimit"}, r.IntegralLimit);
    v.u16({"OutputVelocity"}, r.OutputVelocity);
    v.u16({"VelocityFeedForward"}, r.VelocityFeedForward);
    v.u16({"Global"}, r.Global);
    v.u16({"DeadZone"}, r.DeadZone);
    v.boolean({"VoltageCommandInvert"}, r.VoltageCommandInvert);
    v.real({"MaximalFollowingError"}, r.MaximalFollowingError);
    v.real({"MinimalPositionError"}, r.MinimalPositionError);
    v.u16({"EncoderResolution"}, r.EncoderResolution);
    v.real({"UnitPerRevolution"}, r.UnitPerRevolution);
}

// A block of 19 bytes with the same layout in four axis cards, but at a different offset in each,
// so it has to be visited at its exact place in the list.
template <class V, class R>
void visitThrusts(V& v, R& r)
{
    v.boolean({"ThrustsActivation"}, r.ThrustsActivation);
    v.real({"MinimalThrust"}, r.MinimalThrust);
    v.real({"MaximalThrust"}, r.MaximalThrust);
    v.real({"SinusValue"}, r.SinusValue);
}

template <class V, class R>
void visitKXB(V& v, R& r)
{
    visitIntegerServo(v, r);
    v.boolean({"EncoderInvert"}, r.EncoderInvert);
    v.boolean({"AxisModulo"}, r.AxisModulo);
    v.real({"ModuloValue"}, r.ModuloValue);
    visitThrusts(v, r);
}

template <class V, class R>
void visitKXL(V& v, R& r)
{
    // Without the two flag bytes of visitKXB, ModuloValue lies at offset 333 here and at 335
    // there. The two SSI bytes at the end bring both variants to 360 bytes.
    visitIntegerServo(v, r);
    v.real({"ModuloValue"}, r.ModuloValue);
    visitThrusts(v, r);
    v.u8({"EncoderDivisor"}, r.EncoderDivisor);
    v.u8({"EncoderBits"}, r.EncoderBits);
}

template <class V, class R>
void visitKXM(V& v, R& r)
{
    visitProfile(v, r);
    // The gains are 6-byte reals here, not 16-bit integers as in visitIntegerServo. The bytes of
    // this Proportionnal cover Proportionnal, Derived and Integral of that layout, so gains do not
    // carry over when the model changes.
    v.real({"Proportionnal"}, r.Proportionnal);
    v.real({"Derived"}, r.Derived);
    v.real({"Integral"}, r.Integral);
    v.real({"OutputVelocity"}, r.OutputVelocity);
    v.real({"VelocityFeedForward"}, r.VelocityFeedForward);
    v.boolean({"VoltageCommandInvert"}, r.VoltageCommandInvert);
    v.real({"MaximalFollowingError"}, r.MaximalFollowingError);
    v.real({"MinimalPositionError"}, r.MinimalPositionError);
    v.u16({"EncoderResolution"}, r.EncoderResolution);
    v.real({"UnitPerRevolution"}, r.UnitPerRevolution);
    v.boolean({"EncoderInvert"}, r.EncoderInvert);
    v.boolean({"AxisModulo"}, r.AxisModulo);
    v.real({"ModuloValue"}, r.ModuloValue);
    visitThrusts(v, r);
    v.boolean({"FilterActivated"}, r.FilterActivated);
    v.real({"CentralFrequency"}, r.CentralFrequency);
    v.real({"BandWidth"}, r.BandWidth);
    v.real({"Gain"}, r.Gain);
    v.real({"VoltageCommandOffset"}, r.VoltageCommandOffset);
    v.real({"VoltageCommandMax"}, r.VoltageCommandMax);
    v.real({"TorqueForward"}, r.TorqueForward);
}

template <class V, class R>
void visitKXQ(V& v, R& r)
{
    visitProfile(v, r);
    v.u16({"EncoderResolution"}, r.EncoderResolution);
    v.real({"UnitPerRevolution"}, r.UnitPerRevolution);
    v.boolean({"MotorInvert"}, r.MotorInvert);
    v.boolean({"AxisModulo"}, r.AxisModulo);
    v.real({"ModuloValue"}, r.ModuloValue);
    v.boolean({"PulseInvert"}, r.PulseInvert);
    v.u16({"THigh"}, r.THigh);
    v.u16({"TSetupHold"}, r.TSetupHold);
    visitThrusts(v, r);
    v.boolean({"EnableInvert"}, r.EnableInvert);
    v.boolean({"ILimitInvert"}, r.ILimitInvert);
}

// As long as visitEncoder's layout and equal to it up to offset 15; then ModuloValue comes before
// the two single bytes instead of after them.
template <class V, class R>
void visitKXK(V& v, R& r)
{
    v.byteEnum({"AxisUnit"}, r.AxisUnit);
    v.real({"ProgramZero"}, r.ProgramZero);
    v.u16({"EncoderResolution"}, r.EncoderResolution);
    v.real({"UnitPerRevolution"}, r.UnitPerRevolution);
    v.real({"ModuloValue"}, r.ModuloValue);
    v.u8({"EncoderDivisor"}, r.EncoderDivisor);
    v.u8({"EncoderBits"}, r.EncoderBits);
}

template <class V, class R>
void visitKXC(V& v, R& r)
{
    v.u8({"Filter"}, r.Filter);
    visitNames(v, "InputName", r.InputName);
    visitFlags(v, "InputInvert", r.InputInvert);
}

template <class V, class R>
void visitKXD(V& v, R& r)
{
    v.text({"Bloc1Name"}, r.Bloc1Name, kTextCapacity);
    v.text({"Bloc2Name"}, r.Bloc2Name, kTextCapacity);
    v.u8({"Filter"}, r.Filter);
    visitNames(v, "Bloc1InputName", r.Bloc1InputName);
    visitFlags(v, "Bloc1InputInvert", r.Bloc1InputInvert);
    visitNames(v, "Bloc2InputName", r.Bloc2InputName);
    visitFlags(v, "Bloc2InputInvert", r.Bloc2InputInvert);
}

template <class V, class R>
void visitKXE(V& v, R& r)
{
    // Must be passed to each visitNames call below: the default capacity would give every name 256
    // bytes instead of 101 and shift all that follows.
    constexpr int cap = TKXE::kInputNameCapacity;
    v.text({"Bloc1Name"}, r.Bloc1Name, kTextCapacity);
    v.text({"Bloc2Name"}, r.Bloc2Name, kTextCapacity);
    v.text({"Bloc3Name"}, r.Bloc3Name, kTextCapacity);
    v.u8({"Filter"}, r.Filter);
    visitNames(v, "Bloc1InputName", r.Bloc1InputName, cap);
    visitFlags(v, "Bloc1InputInvert", r.Bloc1InputInvert);
    visitNames(v, "Bloc2InputName", r.Bloc2InputName, cap);
    visitFlags(v, "Bloc2InputInvert", r.Bloc2InputInvert);
    visitNames(v, "Bloc3InputName", r.Bloc3InputName, cap);
    visitFlags(v, "Bloc3InputInvert", r.Bloc3InputInvert);
}

template <class V, class R>
void visitKXF(V& v, R& r)
{
    visitNames(v, "OutputName", r.OutputName);
    visitFlags(v, "OutputInvert", r.OutputInvert);
    v.u16({"BackLight"}, r.BackLight);
}

template <class V, class R>
void visitKXG(V& v, R& r)
{
    v.text({"Bloc1Name"}, r.Bloc1Name, kTextCapacity);
    v.text({"Bloc2Name"}, r.Bloc2Name, kTextCapacity);
    visitNames(v, "Bloc1OutputName", r.Bloc1OutputName);
    visitFlags(v, "Bloc1OutputInvert", r.Bloc1OutputInvert);
    visitNames(v, "Bloc2OutputName", r.Bloc2OutputName);
    visitFlags(v, "Bloc2OutputInvert", r.Bloc2OutputInvert);
}

// The unused bytes are visited too, since they hold the place of the later fields: Speed is at
// offset 2 here and at offset 1 in visitComm2.
template <class V, class R>
void visitComm1(V& v, R& r)
{
    v.u8({"UNUSED1"}, r.UNUSED1);
    v.u8({"UNUSED2"}, r.UNUSED2);
    v.u8({"Speed"}, r.Speed);
    v.u8({"Data"}, r.Data);
    v.u8({"Parity"}, r.Parity);
    v.u8({"Stop"}, r.Stop);
}

template <class V, class R>
void visitComm2(V& v, R& r)
{
    v.u8({"UNUSED"}, r.UNUSED);
    v.u8({"Speed"}, r.Speed);
    v.u8({"Data"}, r.Data);
    v.u8({"Parity"}, r.Parity);
    v.u8({"Stop"}, r.Stop);
}

// The variant of one model of the card (C is TCard or const TCard).
template <class V, class C>
void visitVariant(V& v, C& card, TModel model)
{
    // A value without a case visits nothing, just like None, so callers that must tell the two
    // apart test isKnownModel first.
    switch (model) {
    case TModel::KXACard: visitEncoder(v, card.KXA); break;
    case TModel::KXBCard: visitKXB(v, card.KXB); break;
    case TModel::KXCCard: visitKXC(v, card.KXC); break;
    case TModel::KXDCard: visitKXD(v, card.KXD); break;
    case TModel::KXECard: visitKXE(v, card.KXE); break;
    case TModel::KXFCard: visitKXF(v, card.KXF); break;
    case TModel::KXGCard: visitKXG(v, card.KXG); break;
    case TModel::KXHCard: visitNames(v, "InputName", card.KXH.InputName); break;
    case TModel::KXJCard: visitNames(v, "OutputName", card.KXJ.OutputName); break;
    case TModel::Comm1Card: visitComm1(v, card.Comm1); break;
    case TModel::Comm2Card: visitComm2(v, card.Comm2); break;
    case TModel::KXKCard: visitKXK(v, card.KXK); break;
    case TModel::KXLCard: visitKXL(v, card.KXL); break;
    case TModel::KXMCard: visitKXM(v, card.KXM); break;
    // No fields in the record, so its size is 0 and a save leaves the variant area untouched.
    case TModel::KXNCard: break;
    case TModel::KXPCard: visitEncoder(v, card.KXP); break;
    case TModel::KXQCard: visitKXQ(v, card.KXQ); break;
    case TModel::None: break;
    }
}

// ---------------------------------------------------------------------------
// The visitors.

// Reads fields in order.
class FieldReader {
public:
    // Keeps a reference, so the ByteReader must outlive this object. The position lives in the
    // ByteReader, and the field names are ignored.
    explicit FieldReader(ByteReader& in) : in_(in) {}
    void u8(FieldName, uint8_t& v) { v = in_.u8(); }
    void u16(FieldName, uint16_t& v) { v = in_.u16(); }
    void boolean(FieldName, bool& v) { v = in_.boolean(); }
    void real(FieldName, double& v) { v = in_.real48(); }
    void text(FieldName, QString& v, int capacity) { v = in_.pstring(capacity); }
    // The enums are stored as uint8_t, so a byte without an enumerator, such as 9 for AxisUnit, is
    // kept and can be written back unchanged.
    template <class E>
    void byteEnum(FieldName, E& v) { v = E(in_.u8()); }
private:
    ByteReader& in_;
};

// Writes fields in order over a record's bytes. A text writes its length byte
// and characters only; a field whose stored bytes already hold its value is
// left as it is, so a record read and written back keeps every byte.
class FieldPatcher {
public:
    // The record must already have its full size: fields are copied over existing bytes and the
    // array is never lengthened.
    FieldPatcher(QByteArray& record, int position) : record_(record), pos_(position) {}
    void u8(FieldName, uint8_t v) { put([&](ByteWriter& w) { w.u8(v); }); }
    void u16(FieldName, uint16_t v) { put([&](ByteWriter& w) { w.u16(v); }); }
    void boolean(FieldName, bool v)
    {
        // Any stored byte other than 0 counts as true. A stored 255 therefore stays 255 while the
        // flag is true, where a plain write would replace it.
        if ((stored(0) != 0) == v)
            pos_ += 1;
        else
            put([&](ByteWriter& w) { w.boolean(v); });
    }
    void real(FieldName, double v)
    {
        // The stored value is decoded and compared as a number, so a different encoding of the
        // same number is not rewritten.
        Real48 old;
        for (int i = 0; i < 6; ++i)
            old[i] = stored(i);
        const auto encoded = tryEncodeReal48(v);
        // The position moves on by 6 even when nothing is written, or the next fields would land
        // on the wrong bytes. Once ok_ is false, later fields cannot set it back to true.
        if (decodeReal48(old) == v || !encoded) {
            ok_ = ok_ && encoded.has_value();
            pos_ += 6;
            return;
        }
        put([&](ByteWriter& w) { w.real48Raw(*encoded); });
    }
    void text(FieldName, const QString& v, int capacity)
    {
        // The cut is made after encoding, so the capacity counts bytes of the record and the
        // length always fits its byte.
        const QByteArray characters = encode1252(v).left(capacity);
        put([&](ByteWriter& w) {
            w.u8(uint8_t(characters.size()));
            w.bytes(characters);
        });
        // Skips the unused rest of the field without clearing it. For "AB" with capacity 255, put
        // moves on by 3 and this line by 253, together the 256 bytes of the field.
        pos_ += capacity - int(characters.size());
    }
    template <class E>
    void byteEnum(FieldName, E v) { u8({}, uint8_t(v)); }
    void bytes(const uint8_t* data, int n)
    {
        std::memcpy(record_.data() + pos_, data, size_t(n));
        pos_ += n;
    }
    bool ok() const { return ok_; }
    int position() const { return pos_; }

private:
    // Reads relative to the current position, so it must be called before put moves on. The cast
    // keeps bytes above 127 from turning negative.
    uint8_t stored(int i) const { return uint8_t(record_[pos_ + i]); }
    // Encodes into a temporary array first; its length then gives both the number of bytes to copy
    // and the step to the next field.
    template <class F>
    void put(F encode)
    {
        QByteArray field;
        ByteWriter w(field);
        encode(w);
        std::memcpy(record_.data() + pos_, field.constData(), size_t(field.size()));
        pos_ += int(field.size());
    }
    QByteArray& record_;
    int pos_;
    bool ok_ = true;
};

// Counts the bytes of a variant.
class FieldSizer {
public:
    // Values are ignored: a text counts its full capacity plus the length byte, so the result
    // depends on the model alone.
    void u8(FieldName, uint8_t) { size += 1; }
    void u16(FieldName, uint16_t) { size += 2; }
    void boolean(FieldName, bool) { size += 1; }
    void real(FieldName, double) { size += 6; }
    void text(FieldName, const QString&, int capacity) { size += capacity + 1; }
    template <class E>
    void byteEnum(FieldName, E) { size += 1; }
    int size = 0;
};

// Checks the length bytes of the text fields against their capacity.
class TextLengthChecker {
public:
    // Takes the bytes from the variant's start, not the record's. The visited card only supplies
    // the field list; its values are not looked at.
    explicit TextLengthChecker(const char* variant) : data_(variant) {}
    void u8(FieldName, uint8_t) { pos_ += 1; }
    void u16(FieldName, uint16_t) { pos_ += 2; }
    void boolean(FieldName, bool) { pos_ += 1; }
    void real(FieldName, double) { pos_ += 6; }
    void text(FieldName f, const QString&, int capacity)
    {
        const int length = uint8_t(data_[pos_]);
        // Only the first problem is kept. A length byte cannot exceed 255, so only the
        // 100-character input names of TKXE can fail here, with lengths from 101 to 255.
        if (length > capacity && problem.isEmpty())
            problem = ProgramText(3445, "%1 holds %2 characters, at most %3 fit")
                          .arg(fieldLabel(f)).arg(length).arg(capacity);
        pos_ += capacity + 1;
    }
    template <class E>
    void byteEnum(FieldName, E) { pos_ += 1; }
    QString problem;
private:
    const char* data_;
    int pos_ = 0;
};

// One "Name=value" line per field.
class FieldDescriber {
public:
    void u8(FieldName f, uint8_t v) { add(f, QString::number(v)); }
    void u16(FieldName f, uint16_t v) { add(f, QString::number(v)); }
    void boolean(FieldName f, bool v) { add(f, v ? QStringLiteral("1") : QStringLiteral("0")); }
    void real(FieldName f, double v)
    {
        // Gives 0 and -0 the same line, as they compare equal but differ in their sign bit. The 16
        // digits show each double exactly: 1.0 becomes 3FF0000000000000.
        const uint64_t bits = v == 0 ? 0 : std::bit_cast<uint64_t>(v);
        add(f, QStringLiteral("%1").arg(bits, 16, 16, QLatin1Char('0')).toUpper());
    }
    void text(FieldName f, const QString& v, int capacity)
    {
        // Hexadecimal keeps a text with line breaks or an equals sign on one unambiguous line;
        // "AB" becomes 4142.
        add(f, QString::fromLatin1(encode1252(v).left(capacity).toHex().toUpper()));
    }
    template <class E>
    void byteEnum(FieldName f, E v) { u8(f, uint8_t(v)); }
    QStringList lines;
private:
    void add(FieldName f, const QString& value) { lines << fieldLabel(f) + QLatin1Char('=') + value; }
};

// Shared by the visits that need only the layout, which spares building a whole TCard on each
// call.
const TCard& emptyCard()
{
    static const TCard card;
    return card;
}

} // namespace

// Relies on the model numbers having no gaps from 0 to kLastModel; a new model must raise that
// constant.
bool isKnownModel(uint8_t model)
{
    return model <= kLastModel;
}

// A model added to TModel but not listed here falls to the default and counts as None, so
// isAxisModel would be false for it.
TCardClass cardClass(TModel model)
{
    switch (model) {
    case TModel::KXACard:
    case TModel::KXBCard:
    case TModel::KXKCard:
    case TModel::KXLCard:
    case TModel::KXMCard:
    case TModel::KXPCard:
    case TModel::KXQCard: return TCardClass::Axis;
    case TModel::KXCCard:
    case TModel::KXDCard:
    case TModel::KXECard: return TCardClass::DigitalInput;
    case TModel::KXFCard:
    case TModel::KXGCard: return TCardClass::DigitalOutput;
    case TModel::KXHCard: return TCardClass::AnalogInput;
    case TModel::KXJCard: return TCardClass::AnalogOutput;
    default: return TCardClass::None;
    }
}

// Adds up the same field list that reads and writes the variant, so the size follows any change to
// the list.
int variantSize(TModel model)
{
    FieldSizer sizer;
    visitVariant(sizer, emptyCard(), model);
    return sizer.size;
}

QString checkCardBytes(const char* record, int slot)
{
    const uint8_t model = uint8_t(record[kModelOffset]);
    // Has to come before the variant is visited: an unknown model such as 18 has no fields there
    // and would pass without a problem.
    if (!isKnownModel(model))
        return ProgramText(3443, "unknown card model %1").arg(model);
    const bool serialModel = model == uint8_t(TModel::Comm1Card) || model == uint8_t(TModel::Comm2Card);
    if (serialModel && slot < kRackSlotCount)
        return ProgramText(3444, "a serial port model (%1) in a rack slot").arg(model);
    // Only the variant of the record's own model is checked. Name and Info need no check, because
    // their capacity covers every value of a length byte.
    TextLengthChecker checker(record + kCardVariantOffset);
    visitVariant(checker, emptyCard(), TModel(model));
    return checker.problem;
}

void readCard(const char* record, TCard& card)
{
    // Keeps the bytes no field covers; cardBytes later starts from this copy.
    std::memcpy(card.Bytes.data(), record, kCardSize);
    ByteReader header(record, kCardVariantOffset);
    card.Name = header.pstring(kTextCapacity);
    card.Info = header.pstring(kTextCapacity);
    const QByteArray reserved = header.bytes(int(card.Reserved.size()));
    std::memcpy(card.Reserved.data(), reserved.constData(), card.Reserved.size());
    // The byte is taken as it stands; refusing an unknown model is left to checkCardBytes.
    card.Model = TModel(header.u8());
    // Each model gets a fresh reader at the same start, so one byte feeds many members: the byte
    // at 613 is AxisUnit in KXA, Filter in KXC and the length of Bloc1Name in KXD. Starts at 1
    // because None has no fields.
    for (int m = 1; m <= kLastModel; ++m) {
        ByteReader in(record + kCardVariantOffset, kCardVariantAreaSize);
        FieldReader reader(in);
        visitVariant(reader, card, TModel(m));
    }
}

QByteArray cardBytes(const TCard& card, bool* ok)
{
    // A separate copy, so the card itself stays unchanged until storeCard puts the result back.
    QByteArray record(reinterpret_cast<const char*>(card.Bytes.data()), kCardSize);
    FieldPatcher header(record, 0);
    header.text({"Name"}, card.Name, kTextCapacity);
    header.text({"Info"}, card.Info, kTextCapacity);
    header.bytes(card.Reserved.data(), int(card.Reserved.size()));
    header.byteEnum({"Model"}, card.Model);
    FieldPatcher variant(record, kCardVariantOffset);
    // Only the current model's member is written. The others share these bytes and would overwrite
    // them with their own values.
    visitVariant(variant, card, card.Model);
    // The header part has no reals, so only the variant can fail. The record is returned in either
    // case.
    if (ok)
        *ok = variant.ok();
    return record;
}

void storeCard(TCard& card)
{
    // No ok is passed, so a caller that must know whether all reals fit has to ask cardBytes
    // itself.
    const QByteArray record = cardBytes(card);
    std::memcpy(card.Bytes.data(), record.constData(), kCardSize);
}

void changeModel(TCard& card, TModel model)
{
    // Must run while Model still names the old variant. With the new model set first, the new
    // model's member would be written and unsaved edits to the old one lost.
    storeCard(card);
    // Bytes still holds the old model byte after this; the next storeCard writes the new one.
    card.Model = model;
    ByteReader in(reinterpret_cast<const char*>(card.Bytes.data()) + kCardVariantOffset, kCardVariantAreaSize);
    FieldReader reader(in);
    // Replaces whatever the new model's member held. Going from KXA with AxisUnit Degrees (2) to
    // KXC gives Filter 2.
    visitVariant(reader, card, model);
}

// Describes the fields in memory, not Bytes, so edits not yet stored show up. None and the CANopen
// card give an empty list.
QStringList describeVariant(const TCard& card)
{
    FieldDescriber describer;
    visitVariant(describer, card, card.Model);
    return describer.lines;
}
