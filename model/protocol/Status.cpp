/*
 * Converts the status and watch-list records to and from their wire bytes. A card's status stays a
 * raw block of 104 bytes: the getters decode it on demand and the set overloads encode a form over
 * its start, with one field list per form serving both. The caller has to know which form applies,
 * since nothing in the block tells. The writeValue and readValue pairs stream whole records and
 * serve the visitors in Messages.cpp; the two halves of a pair must handle the same bytes in the
 * same order.
 */
#include "model/protocol/Status.h"

#include "model/codec/ByteIO.h"

#include <algorithm>

namespace {

// Each form lists its fields once; the same list reads and writes it. F is the
// form or the const form, V a visitor with u8, u16, i32, boolean and real.
template <class V, class F>
void axisFields(V& v, F& s)          // TKXBStatus, TKXLStatus, TKXMStatus
{
    // Four 6-byte reals and a flag byte: 4 * 6 + 1 = 25, the form's kSize.
    v.real(s.Position);
    v.real(s.Fe);
    v.real(s.Vitesse);
    v.real(s.Voltage);
    v.u8(s.Flags);
}

template <class V, class F>
void encoderFields(V& v, F& s)       // TKXAStatus, TKXKStatus, TKXPStatus
{
    // Flags follows at offset 6, where the servo form has the first byte of Fe, so decoding with
    // the wrong form gives a plausible Position and meaningless flags.
    v.real(s.Position);
    v.u8(s.Flags);
}

template <class V, class F>
void outputFields(V& v, F& s)        // TKXFStatus
{
    v.u8(s.Outputs);
    v.boolean(s.Fault);
}

template <class V, class F>
void stepperFields(V& v, F& s)       // TKXQStatus
{
    v.real(s.Position);
    v.real(s.Vitesse);
    v.u8(s.Flags);
}

template <class V, class F>
void canFields(V& v, F& s)           // TKXNStatus
{
    v.boolean(s.Error);
    v.u16(s.ErrorCounter);
    v.u8(s.State);
    v.i32(s.ServerSDORxCounter);
    v.i32(s.ServerSDOTxCounter);
    // Tx comes before Rx here, the reverse of the server pair above. Swapping the lines would
    // exchange the two counters without changing the size.
    v.i32(s.ClientSDOTxCounter);
    v.i32(s.ClientSDORxCounter);
    for (auto& c : s.TxPDOCounter)
        v.i32(c);
    for (auto& c : s.RxPDOCounter)
        v.i32(c);
    v.i32(s.TxCanCounter);
    v.i32(s.RxCanCounter);
    v.boolean(s.SDOReceived);
    v.u16(s.SDOIndex);
    v.u16(s.SDOSubIndex);
    v.boolean(s.TestInProgress);
    // Brings the form to 4 + 16 + 64 + 8 + 6 + 6 = 104 bytes, the whole block, so no further field
    // fits.
    v.real(s.Erreur);
}

// Here the field list chooses the width by the method it calls, not by the field's type as in
// Messages.cpp.
struct Reading {
    ByteReader& r;
    void u8(uint8_t& x) { x = r.u8(); }
    void u16(uint16_t& x) { x = r.u16(); }
    void i32(int32_t& x) { x = r.i32(); }
    void boolean(bool& x) { x = r.boolean(); }
    void real(double& x) { x = r.real48(); }
};

// Takes its arguments by value, so the same lists also run on a const form.
struct Writing {
    ByteWriter& w;
    void u8(uint8_t x) { w.u8(x); }
    void u16(uint16_t x) { w.u16(x); }
    void i32(int32_t x) { w.i32(x); }
    void boolean(bool x) { w.boolean(x); }
    void real(double x) { w.real48(x); }
};

template <class F, class Fields>
F readForm(const std::array<uint8_t, TCardStatus::kSize>& bytes, Fields fields)
{
    // The reader covers the whole block and no form is longer, so it cannot run out; bytes past
    // the form are ignored.
    ByteReader r(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    Reading v{r};
    F form;
    fields(v, form);
    return form;
}

template <class F, class Fields>
void writeForm(std::array<uint8_t, TCardStatus::kSize>& bytes, const F& form, Fields fields)
{
    // Encoding goes to a separate buffer, so a Real48RangeError leaves the card's bytes unchanged.
    QByteArray image;
    ByteWriter w(image);
    Writing v{w};
    fields(v, form);
    // In debug builds, catches a field list that no longer agrees with the form's kSize.
    Q_ASSERT(image.size() == F::kSize);
    std::copy(image.begin(), image.end(), bytes.begin());
}

// The forms' field lists as callables, for readForm and writeForm.
constexpr auto kAxis = [](auto& v, auto& s) { axisFields(v, s); };
constexpr auto kEncoder = [](auto& v, auto& s) { encoderFields(v, s); };
constexpr auto kOutput = [](auto& v, auto& s) { outputFields(v, s); };
constexpr auto kStepper = [](auto& v, auto& s) { stepperFields(v, s); };
constexpr auto kCan = [](auto& v, auto& s) { canFields(v, s); };

} // namespace

void TTaskStatus::setCharge(uint16_t load)
{
    // Splits the load over Status and the low byte of Trace, whose high byte is kept. A load of
    // 1000 (0x03E8) puts 0xE8 in Status and 0x03 in Trace, and Charge() joins them to 1000 again.
    Status = TStatus(uint8_t(load));
    Trace = uint16_t((Trace & 0xFF00) | load >> 8);
}

TKXAStatus TCardStatus::KXAStatus() const { return readForm<TKXAStatus>(bytes, kEncoder); }
TKXBStatus TCardStatus::KXBStatus() const { return readForm<TKXBStatus>(bytes, kAxis); }
TKXFStatus TCardStatus::KXFStatus() const { return readForm<TKXFStatus>(bytes, kOutput); }
TKXQStatus TCardStatus::KXQStatus() const { return readForm<TKXQStatus>(bytes, kStepper); }
TKXNStatus TCardStatus::KXNStatus() const { return readForm<TKXNStatus>(bytes, kCan); }

std::array<double, 4> TCardStatus::KXHStatus() const
{
    std::array<double, 4> out{};
    // The reals lie back to back, at offsets 0, 6, 12 and 18.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = decodeReal48(bytes.data() + 6 * i);
    return out;
}

std::array<double, 2> TCardStatus::KXJStatus() const
{
    return {decodeReal48(bytes.data()), decodeReal48(bytes.data() + 6)};
}

void TCardStatus::set(const TKXAStatus& s) { writeForm(bytes, s, kEncoder); }
void TCardStatus::set(const TKXBStatus& s) { writeForm(bytes, s, kAxis); }
void TCardStatus::set(const TKXFStatus& s) { writeForm(bytes, s, kOutput); }
void TCardStatus::set(const TKXQStatus& s) { writeForm(bytes, s, kStepper); }
void TCardStatus::set(const TKXNStatus& s) { writeForm(bytes, s, kCan); }

void TCardStatus::setReals(const double* values, int count)
{
    // Stops at the last real that fits whole: 17 values take 102 of the 104 bytes, and further
    // ones are ignored.
    for (int i = 0; i < count && 6 * (i + 1) <= kSize; ++i) {
        // Each value is stored at once, so when one is out of range those before it are already in
        // the block.
        const Real48 r = encodeReal48(values[i]);
        std::copy(r.begin(), r.end(), bytes.begin() + 6 * i);
    }
}

void writeValue(ByteWriter& w, const TTaskStatus& v)
{
    // Written without a range check, because in a load entry this byte is the low half of the
    // load.
    w.u8(uint8_t(v.Status));
    w.u16(v.Trace);
}

void readValue(ByteReader& r, TTaskStatus& v)
{
    v.Status = TStatus(r.u8());
    v.Trace = r.u16();
}

void writeValue(ByteWriter& w, const TTvkStatus& v)
{
    w.boolean(v.WatchDog);
    w.u8(v.StatusDisplay);
}

void readValue(ByteReader& r, TTvkStatus& v)
{
    v.WatchDog = r.boolean();
    v.StatusDisplay = r.u8();
}

void writeValue(ByteWriter& w, const TTvkInfo& v)
{
    writeValue(w, v.ProgramName);
    writeValue(w, v.ProgramDate);
    writeValue(w, v.ProgramTime);
}

void readValue(ByteReader& r, TTvkInfo& v)
{
    readValue(r, v.ProgramName);
    readValue(r, v.ProgramDate);
    readValue(r, v.ProgramTime);
}

void writeValue(ByteWriter& w, const TCardStatus& v)
{
    // Copied raw, as the record does not say which form it holds.
    w.bytes(reinterpret_cast<const char*>(v.bytes.data()), TCardStatus::kSize);
}

void readValue(ByteReader& r, TCardStatus& v)
{
    const QByteArray b = r.bytes(TCardStatus::kSize);
    std::copy(b.begin(), b.end(), v.bytes.begin());
}

// Only the fields of the request's kind go on the wire; the rest of its 6
// bytes are zeros.
void writeValue(ByteWriter& w, const TDataRequest& v)
{
    w.u8(uint8_t(v.DataType));
    // Each kind fills the 5 bytes after DataType: 1 + 1 + 3 zeros for a card, 4 + 1 for an
    // address, 2 + 1 + 2 zeros for a variable. This keeps table entries 6 bytes apart.
    switch (v.DataType) {
    case TDataType::CardStatusType:
        w.u8(v.CardInfoType);
        w.u8(v.CardNumber);
        w.zeros(3);
        break;
    case TDataType::AdressStatusType:
        writeValue(w, v.Adress);
        w.u8(v.AdressSize);
        break;
    case TDataType::VariableStatusType:
        w.u16(v.Number);
        w.u8(v.VariableSize);
        w.zeros(2);
        break;
    default:
        w.zeros(5);
        break;
    }
}

void readValue(ByteReader& r, TDataRequest& v)
{
    // Resets the fields of the other kinds, so an entry used before does not keep old values that
    // would upset operator==.
    v = TDataRequest{};
    v.DataType = TDataType(r.u8());
    switch (v.DataType) {
    case TDataType::CardStatusType:
        v.CardInfoType = r.u8();
        v.CardNumber = r.u8();
        r.skip(3);
        break;
    case TDataType::AdressStatusType:
        readValue(r, v.Adress);
        v.AdressSize = r.u8();
        break;
    case TDataType::VariableStatusType:
        v.Number = r.u16();
        v.VariableSize = r.u8();
        r.skip(2);
        break;
    default:
        // Also taken for a kind with no name: its code is kept and its data skipped, so the next
        // entry still starts in the right place.
        r.skip(5);
        break;
    }
}

namespace {

// The watch tables: a count, then all 40 entries whatever the count.
template <class T, size_t N>
void writeTable(ByteWriter& w, uint8_t count, const std::array<T, N>& entries)
{
    w.u8(count);
    for (const T& e : entries)
        writeValue(w, e);
}

template <class T, size_t N>
void readTable(ByteReader& r, uint8_t& count, std::array<T, N>& entries)
{
    // Stored as received and not used as the loop's limit, so it may exceed 40. Code that walks
    // the entries by it has to cap it, as requestLength does.
    count = r.u8();
    for (T& e : entries)
        readValue(r, e);
}

} // namespace

void writeValue(ByteWriter& w, const TRequest& v) { writeTable(w, v.NumberOfRequest, v.DataRequestTab); }
void readValue(ByteReader& r, TRequest& v) { readTable(r, v.NumberOfRequest, v.DataRequestTab); }
// With 1 + 40 * 6 = 241 bytes, this table fills the reply's data area completely: 3 + 241 = 244.
void writeValue(ByteWriter& w, const TAnswer& v) { writeTable(w, v.NumberOfAnswer, v.DataAnswerTab); }
void readValue(ByteReader& r, TAnswer& v) { readTable(r, v.NumberOfAnswer, v.DataAnswerTab); }
