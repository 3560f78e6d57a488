/*
 * Turns request and reply records into byte images and back, and tells whether a reply belongs to
 * a request. Two field lists, requestFields and replyFields, pick a message's fields by
 * typeMessage; the Writing and Reading visitors run through them, so one list fixes order and
 * width in both directions. The 3-byte header goes first, because the lists switch on the code it
 * holds. requestLength and replyLength mostly measure such images, and compute the length directly
 * for the messages whose tables may go out shorter. No state is kept between calls.
 */
#include "model/protocol/Messages.h"

#include "model/codec/ByteIO.h"

#include <algorithm>
#include <type_traits>

namespace {

using M = tMessagePC;

// Indexed by message code, so the order must be that of tMessagePC. A surplus name does not
// compile, but a missing one would shift the names after it and leave a null pointer at the end.
constexpr const char* kNames[kMessageCount] = {
    "msgGetVar", "msgSetVar", "msgGetETOR", "msgGetSTOR", "msgSetSTOR", "msgSetDate", "msgSetTime",
    "msgGetDate", "msgGetTime", "msgRAZdefautSaveTable", "msgGetSavedVar", "msgSetSavedVar",
    "msgRestartSysteme", "msgStopSysteme", "msgGotoProgFlash", "msgClearScope", "msgConfigScope",
    "msgStartScope", "msgStopScope", "msgScopeState", "msgFirstScopeAcq", "msgNextScopeAcq",
    "msgSavedVarState", "msgGotoUserFlash", "msgUserRomProg", "msgSetCN_OK", "msgResetCN_OK",
    "msgGetCN_OK", "msgGetVersion", "msgRamToBank", "msgBankOk", "msgstart", "msgstop", "msgResume",
    "msgkill", "msgWriteParams", "msgReadParams", "msgGetCardStatus", "msgWriteBitParam",
    "msgWriteByteParam", "msgWriteWordParam", "msgWriteLongParam", "msgWriteRealParam",
    "msgGetProgramStatus", "msgGetTvkStatus", "msgGetTvkInfo", "msgGetData", "msgInitCards",
    "msgStartCan", "msgStopCan", "msgClearError", "msgStartTest", "msgStopTest",
};

template <class T>
struct IsArray : std::false_type {};
// Lets the visitors walk nested arrays: resultatScope passes through twice, as five steps of six
// values.
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// Writes a field at its exact width: enums and bytes as one byte, Booleans as
// 0 or 1, words and integers little-endian, reals as 6-byte reals, arrays
// element by element, records through their own codecs.
struct Writing {
    ByteWriter& w;
    template <class T>
    void operator()(const T& x)
    {
        // Types are matched exactly, so a field's C++ type sets its wire width, and changing it
        // moves the fields after it. A type not named here goes to a writeValue overload.
        if constexpr (std::is_same_v<T, bool>)
            w.boolean(x);
        else if constexpr (std::is_enum_v<T>)
            w.u8(uint8_t(x));
        else if constexpr (std::is_same_v<T, uint8_t>)
            w.u8(x);
        else if constexpr (std::is_same_v<T, uint16_t>)
            w.u16(x);
        else if constexpr (std::is_same_v<T, int32_t>)
            w.i32(x);
        else if constexpr (std::is_same_v<T, double>)
            w.real48(x);
        else if constexpr (IsArray<T>::value)
            for (const auto& e : x)
                (*this)(e);
        else
            writeValue(w, x);
    }
};

// Counterpart of Writing: its branches must take the same widths, or the fields that follow are
// read from wrong offsets. An enum accepts whatever byte arrives, even one without a named value.
struct Reading {
    ByteReader& r;
    template <class T>
    void operator()(T& x)
    {
        if constexpr (std::is_same_v<T, bool>)
            x = r.boolean();
        else if constexpr (std::is_enum_v<T>)
            x = T(r.u8());
        else if constexpr (std::is_same_v<T, uint8_t>)
            x = r.u8();
        else if constexpr (std::is_same_v<T, uint16_t>)
            x = r.u16();
        else if constexpr (std::is_same_v<T, int32_t>)
            x = r.i32();
        else if constexpr (std::is_same_v<T, double>)
            x = r.real48();
        else if constexpr (IsArray<T>::value)
            for (auto& e : x)
                (*this)(e);
        else
            readValue(r, x);
    }
};

// The oscilloscope settings, in record order.
template <class V, class C>
void configFields(V& v, C& c)
{
    // The widths add up to tConfigScope::kSize: 1 + 2 + 1 + 2 + 1 + 6 + 2 + 1 + 12 = 28.
    v(c.typeDeclenchement);
    v(c.varDeclenchement);
    v(c.typeVarDeclenchement);
    v(c.periodeAcq);
    v(c.conditionDeclenchement);
    v(c.seuilDeclenchement);
    v(c.nbPoints);
    v(c.nbVariable);
    // All six numbers are written whatever nbVariable says, which keeps the record's size fixed.
    v(c.numVariable);
}

// The data of each request, by message code, in record order. Q is the record
// or the const record.
template <class V, class Q>
void requestFields(V& v, Q& q)
{
    // The order of the calls sets the offsets, counted from 3. For msgSetSTOR, numOrdreSTOR is at
    // 3, valeurSTOR at 4 and bitsToChange at 6, which makes 8 bytes in all.
    switch (q.typeMessage) {
    case M::msgGetVar: v(q.adrVarGet); v(q.nbByteGetVar); break;
    case M::msgSetVar: v(q.adrVarSet); v(q.valeurSetVar); v(q.nbByteSetVar); break;
    case M::msgGetETOR:
    case M::msgGetSTOR: v(q.numOrdreCarteE); break;
    case M::msgSetSTOR: v(q.numOrdreSTOR); v(q.valeurSTOR); v(q.bitsToChange); break;
    case M::msgSetDate: v(q.jour); v(q.mois); v(q.annee); break;
    case M::msgSetTime: v(q.heure); v(q.minute); v(q.seconde); break;
    case M::msgGetSavedVar: v(q.numVarGet); v(q.nbByteGet); break;
    case M::msgSetSavedVar: v(q.numVarSet); v(q.valeurSet); v(q.nbByteSet); break;
    case M::msgConfigScope: configFields(v, q.configScope); break;
    // All 256 code bytes are written whatever nbByteCodeRom says: 3 + 2 + 2 + 2 + 256 = 265,
    // exactly kSize.
    case M::msgUserRomProg: v(q.segRom); v(q.offsetRom); v(q.nbByteCodeRom); v(q.codeRom); break;
    case M::msgstart:
    case M::msgstop:
    case M::msgResume:
    case M::msgkill: v(q.numTask); break;
    case M::msgWriteParams: v(q.PosCardWrite); v(q.Params); break;
    case M::msgReadParams: v(q.PosCardRead); break;
    case M::msgGetCardStatus: v(q.PosCardStatus); break;
    // The five parameter writes differ in their last field, at offset 5: 1 byte for a bit or a
    // byte, 2 for a word, 4 for a long, 6 for a real.
    case M::msgWriteBitParam: v(q.PosCardParam); v(q.ParamType); v(q.BitParam); break;
    case M::msgWriteByteParam: v(q.PosCardParam); v(q.ParamType); v(q.ByteParam); break;
    case M::msgWriteWordParam: v(q.PosCardParam); v(q.ParamType); v(q.WordParam); break;
    case M::msgWriteLongParam: v(q.PosCardParam); v(q.ParamType); v(q.LongParam); break;
    case M::msgWriteRealParam: v(q.PosCardParam); v(q.ParamType); v(q.RealParam); break;
    case M::msgGetProgramStatus: v(q.FirstTask); v(q.LastTask); break;
    case M::msgGetData: v(q.Request); break;
    case M::msgStartCan: v(q.PosCan); v(q.VitesseCan); v(q.NodeId); v(q.TimeOut); break;
    case M::msgStopCan:
    case M::msgClearError: v(q.PosCan); break;
    case M::msgStartTest: v(q.PosTest); v(q.NodeIdDistant); break;
    default: break;   // no data
    }
}

// The data of each reply that a sender reads, by message code.
template <class V, class A>
void replyFields(V& v, A& a)
{
    // A reply has its own layout even where names match the request's: in msgGetSavedVar valeurGet
    // comes before nbByteGet, which therefore sits at offset 11 and not at 5.
    switch (a.typeMessage) {
    case M::msgGetVar: v(a.valeurGetVar); v(a.nbByteGetVar); break;
    case M::msgGetETOR: v(a.numOrdreCarteET); v(a.valeurET); break;
    case M::msgGetSTOR: v(a.numOrdreCarte); v(a.valeurE); break;
    case M::msgGetDate: v(a.jour); v(a.mois); v(a.annee); break;
    case M::msgGetTime: v(a.heure); v(a.minute); v(a.seconde); break;
    case M::msgGetSavedVar: v(a.numVarGet); v(a.valeurGet); v(a.nbByteGet); break;
    case M::msgScopeState: v(a.etatScope); break;
    case M::msgFirstScopeAcq:
    case M::msgNextScopeAcq: v(a.resultatScope); break;
    case M::msgSavedVarState: v(a.savedVarOk); break;
    case M::msgGotoUserFlash: v(a.okToProg); break;
    case M::msgUserRomProg: v(a.userCrc); break;
    case M::msgGetCN_OK: v(a.GetCN_OK); break;
    case M::msgGetVersion: v(a.Version); break;
    case M::msgRamToBank: v(a.RamToBankOk); break;
    case M::msgBankOk: v(a.BankOk); break;
    case M::msgReadParams: v(a.Params); break;
    case M::msgGetCardStatus: v(a.CardStatus); break;
    case M::msgGetProgramStatus: v(a.ProgramStatus); break;   // cut at longueur
    case M::msgGetTvkStatus: v(a.TvkStatus); break;
    case M::msgGetTvkInfo: v(a.TvkInfo); break;
    case M::msgGetData: v(a.Answer); break;
    default: break;   // nothing that a sender reads
    }
}

// The record's header and data fields; empty when a real is out of range.
template <class R, class Fields>
QByteArray image(const R& record, Fields fields)
{
    QByteArray out;
    ByteWriter w(out);
    Writing v{w};
    v(record.typeMessage);
    v(record.longueur);
    try {
        fields(v, record);
    } catch (const Real48RangeError&) {
        // Drops the bytes written so far. Empty can stand for failure because a good image holds
        // at least the header.
        return {};
    }
    return out;
}

// Reads header and data from bytes padded with zeros to the record's size.
template <class R, class Fields>
bool read(const QByteArray& bytes, R& record, Fields fields)
{
    // The size is tested first so that bytes[0] exists. On false the record is left as it was.
    if (bytes.size() < R::kHeaderSize || !knownMessage(uint8_t(bytes[0])))
        return false;
    // Cutting first keeps the count of zeros below from going negative.
    QByteArray padded = bytes.left(R::kSize);
    padded.append(R::kSize - padded.size(), '\0');
    ByteReader r(padded);
    Reading v{r};
    // Clears what an earlier read left, so fields the new code does not carry hold their defaults.
    record = R{};
    // Must precede the call to fields, which switches on this code.
    v(record.typeMessage);
    v(record.longueur);
    fields(v, record);
    return true;
}

// A function template cannot be passed as an argument by itself; the generic lambda can, and takes
// const and non-const records alike.
constexpr auto kRequestFields = [](auto& v, auto& q) { requestFields(v, q); };
constexpr auto kReplyFields = [](auto& v, auto& a) { replyFields(v, a); };

} // namespace

const char* messageName(tMessagePC code)
{
    return knownMessage(uint8_t(code)) ? kNames[uint8_t(code)] : "";
}

bool knownMessage(uint8_t code)
{
    return code < kMessageCount;
}

QByteArray requestImage(const tInfoDuPC& request)
{
    QByteArray out = image(request, kRequestFields);
    // A failed image must stay empty: padded, it would be 265 zeros, which readRequest would take
    // for msgGetVar, code 0.
    if (!out.isEmpty())
        out.append(tInfoDuPC::kSize - out.size(), '\0');
    return out;
}

bool readRequest(const QByteArray& bytes, tInfoDuPC& request)
{
    return read(bytes, request, kRequestFields);
}

int requestLength(const tInfoDuPC& request)
{
    // The image holds all 40 entries, so its size would not show how many are in use. Two requests
    // give 3 + 1 + 6 * 2 = 16; a count above 40 is taken as 40.
    if (request.typeMessage == M::msgGetData)
        return tInfoDuPC::kHeaderSize + 1 + TDataRequest::kSize * std::min<int>(request.Request.NumberOfRequest, kDataNumbers);
    // An out-of-range RealParam would make the image empty and the length 0, hence the cleared
    // copy.
    tInfoDuPC copy = request;
    copy.RealParam = 0;   // the length does not depend on the value
    return int(image(copy, kRequestFields).size());
}

QByteArray replyImage(const tInfoVersPC& reply)
{
    if (reply.longueur < tInfoVersPC::kHeaderSize || reply.longueur > tInfoVersPC::kSize)
        return {};
    QByteArray out = image(reply, kReplyFields);
    if (out.isEmpty())
        return out;
    // Pads to full size, then cuts at longueur. A msgGetTvkStatus reply has 3 + 2 bytes of fields:
    // a longueur of 8 adds three zeros, one of 4 drops StatusDisplay.
    out.append(tInfoVersPC::kSize - std::min<qsizetype>(out.size(), tInfoVersPC::kSize), '\0');
    return out.left(reply.longueur);
}

bool readReply(const QByteArray& bytes, tInfoVersPC& reply)
{
    return read(bytes, reply, kReplyFields);
}

int programStatusEntries(uint8_t firstTask, uint8_t lastTask)
{
    if (firstTask > lastTask)
        return 0;
    // Each task takes two entries, so tasks 1 to 4 need 8. Tasks 1 to 50 would need 100; the cap
    // of 80 leaves the 50 states and the first 30 loads.
    return std::min(2 * (lastTask - firstTask + 1), tInfoVersPC::kStatusEntries);
}

bool replyAnswers(const tInfoDuPC& request, const tInfoVersPC& reply)
{
    if (reply.typeMessage != request.typeMessage)
        return false;
    switch (request.typeMessage) {
    // Both card requests keep their number in numOrdreCarteE, but the replies hold it in different
    // fields.
    case M::msgGetETOR: return reply.numOrdreCarteET == request.numOrdreCarteE;
    case M::msgGetSTOR: return reply.numOrdreCarte == request.numOrdreCarteE;
    case M::msgGetSavedVar: return reply.numVarGet == request.numVarGet;
    default: return true;
    }
}

uint16_t blockSum(const tInfoDuPC& request)
{
    // The cap keeps the loop inside codeRom. Even 256 bytes of 255 add up to 65280, so the sum
    // does not wrap.
    const int n = std::min<int>(request.nbByteCodeRom, tInfoDuPC::kCodeRomSize);
    uint16_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum = uint16_t(sum + request.codeRom[size_t(i)]);
    return sum;
}

bool replyFits(const tInfoDuPC& request, const tInfoVersPC& reply)
{
    if (!replyAnswers(request, reply))
        return false;
    return request.typeMessage != M::msgUserRomProg || reply.userCrc == blockSum(request);
}

int replyLength(const tInfoDuPC& request)
{
    // The image would count all 80 entries. For tasks 1 to 4 the length is 3 + 3 * 8 = 27.
    if (request.typeMessage == M::msgGetProgramStatus)
        return tInfoVersPC::kHeaderSize + TTaskStatus::kSize * programStatusEntries(request.FirstTask, request.LastTask);
    // Default values serve, since only the widths count: msgGetDate gives 3 + 3 * 2 = 9, and a
    // code without reply data gives 3.
    tInfoVersPC reply;
    reply.typeMessage = request.typeMessage;
    return int(image(reply, kReplyFields).size());
}
