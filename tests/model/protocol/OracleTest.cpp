// The message records against Free Pascal's packed variant records
// (oracle/messages.pas): the same fields filled with the same values give the
// same bytes, record by record, with the 6-byte reals written by Free
// Pascal's own Double2Real.
#include "model/protocol/Messages.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <map>

namespace {

using M = tMessagePC;

// "<case>" -> the record's bytes, "size <record>" -> its size, from the oracle.
std::map<std::string, QByteArray> pascalRecords(std::string& why)
{
    // An empty map means no oracle. Empty output still splits into one empty line, which has a
    // single part, so neither branch below stores anything.
    std::map<std::string, QByteArray> out;
    const QByteArray output = runPascalOracle(QStringLiteral("model/oracle/messages.pas"), {}, &why);
    for (const QByteArray& line : output.split('\n')) {
        // trimmed() drops a trailing carriage return, which would otherwise stick to the last
        // field.
        const QList<QByteArray> parts = line.trimmed().split(' ');
        // Three parts make a size line, two make a case line. The size is kept as decimal text so
        // that both kinds fit one map, and its key keeps the space after "size", which no case
        // name can contain because names are split at spaces.
        if (parts.size() == 3 && parts[0] == "size")
            out["size " + parts[1].toStdString()] = QByteArray::number(parts[2].toInt());
        else if (parts.size() == 2)
            out[parts[0].toStdString()] = QByteArray::fromHex(parts[1]);
    }
    return out;
}

// Runs the Pascal program once per test process and hands the same map to each caller. The reason
// for a failure is kept beside the map, so tests that come after the first can still say why they
// skip.
const std::map<std::string, QByteArray>& oracle(std::string& why)
{
    // Must be declared before the map: the map's initializer writes into it, and local statics are
    // initialized in the order they are reached.
    static std::string reason;
    static const std::map<std::string, QByteArray> records = pascalRecords(reason);
    why = reason;
    return records;
}

// Declares "why" and the named map in the test's own scope, so it fits once per test body.
// GTEST_SKIP returns from the function it stands in, which is why this is a macro and not a helper
// function: a helper would return to a test that then goes on with an empty map.
#define REQUIRE_ORACLE(records)                         \
    std::string why;                                    \
    const auto& records = oracle(why);                  \
    if (records.empty())                                \
        GTEST_SKIP() << why;

// One request to compare. The name is the key in the oracle's output, so it must be spelt as the
// Pascal program prints it.
struct RequestCase {
    const char* name;
    M code;
    // Used twice: stored in the record before its bytes are compared, and expected as the result
    // of requestLength().
    uint16_t longueur;
    // Receives a default-constructed record with just typeMessage set. Fields it leaves alone keep
    // their defaults, and those bytes are compared too.
    std::function<void(tInfoDuPC&)> fill;
};

// One reply to compare. It has no length of its own because the replies are all sent with the full
// record size.
struct ReplyCase {
    const char* name;
    M code;
    std::function<void(tInfoVersPC&)> fill;
};

// The values must be the ones the Pascal program fills in. The lengths follow the variant in use:
// the four single-parameter writes take 5 bytes plus their value, so a bit gives 6, a word 7, a
// long 9 and a 6-byte real 11.
const RequestCase kRequests[] = {
    {"q-getvar", M::msgGetVar, 8, [](tInfoDuPC& q) { q.adrVarGet = {0x1234, 0x2000}; q.nbByteGetVar = 4; }},
    {"q-setvar", M::msgSetVar, 14,
     [](tInfoDuPC& q) { q.adrVarSet = {0x10, 0x2000}; q.valeurSetVar.setR(1.0); q.nbByteSetVar = 6; }},
    {"q-setstor", M::msgSetSTOR, 8, [](tInfoDuPC& q) { q.numOrdreSTOR = 2; q.valeurSTOR = 0x80; q.bitsToChange = 0x80; }},
    {"q-setdate", M::msgSetDate, 9, [](tInfoDuPC& q) { q.jour = 29; q.mois = 2; q.annee = 2028; }},
    {"q-setsavedvar", M::msgSetSavedVar, 12,
     [](tInfoDuPC& q) { q.numVarSet = 411; q.valeurSet.setVF({0x8000, -3}); q.nbByteSet = 6; }},
    {"q-configscope", M::msgConfigScope, 31,
     [](tInfoDuPC& q) {
         tConfigScope& c = q.configScope;
         c.typeDeclenchement = tTypeDeclenchement::fin;
         // 513 is 0x0201: two different bytes, so a swapped byte order shows.
         c.varDeclenchement = 513;
         c.typeVarDeclenchement = tTypeVarDeclenchement::Reel;
         c.periodeAcq = 7;
         c.conditionDeclenchement = tConditionDeclenchement::inferieur;
         c.seuilDeclenchement.setR(-2.5);
         c.nbPoints = 4000;
         c.nbVariable = 6;
         // k counts from 1, as in a Pascal array, and the index takes one off: numVariable[0] is
         // 100 and numVariable[5] is 600.
         for (int k = 1; k <= 6; ++k)
             c.numVariable[size_t(k - 1)] = uint16_t(100 * k);
     }},
    {"q-userromprog", M::msgUserRomProg, 265,
     [](tInfoDuPC& q) {
         q.segRom = 0xFA10;
         q.nbByteCodeRom = 256;
         // The cast keeps the low 8 bits: k = 36 gives 252, k = 37 gives 259 and so 3, and the
         // last, k = 256, gives 0.
         for (int k = 1; k <= 256; ++k)
             q.codeRom[size_t(k - 1)] = uint8_t(k * 7);
     }},
    {"q-writeparams", M::msgWriteParams, 208,
     [](tInfoDuPC& q) {
         // Four parameters of four different value forms (byte, word, real, long) go through the
         // same array. The entries not named here keep their defaults.
         q.PosCardWrite = 1;
         q.Params[tParameterType::_SIGNATURE].setB(0xA3);
         q.Params[tParameterType::_ACC_PARAM].setW(0xF0);
         q.Params[tParameterType::_VEL_PARAM].setR(123.25);
         // -100000 does not fit 16 bits: it is 0xFFFE7960, so a value cut to a word would differ.
         q.Params[tParameterType::_ZERO_PARAM].setLI(-100000);
     }},
    {"q-writebit", M::msgWriteBitParam, 6,
     [](tInfoDuPC& q) { q.ParamType = tParameterType::_ENCINV_PARAM; q.BitParam = true; }},
    {"q-writeword", M::msgWriteWordParam, 7,
     [](tInfoDuPC& q) { q.PosCardParam = 2; q.ParamType = tParameterType::_FREQ_PARAM; q.WordParam = 0x1234; }},
    {"q-writelong", M::msgWriteLongParam, 9,
     [](tInfoDuPC& q) { q.PosCardParam = 9; q.ParamType = tParameterType::_ZERO_PARAM; q.LongParam = -2; }},
    {"q-writereal", M::msgWriteRealParam, 11,
     [](tInfoDuPC& q) { q.ParamType = tParameterType::_VEL_PARAM; q.RealParam = -1.0; }},
    {"q-programstatus", M::msgGetProgramStatus, 5, [](tInfoDuPC& q) { q.LastTask = 33; }},
    {"q-getdata", M::msgGetData, 244,
     [](tInfoDuPC& q) {
         q.Request.NumberOfRequest = 40;
         // Fills 40 entries with values that change with k, so an entry written at the wrong
         // stride or place differs from the oracle's.
         for (int k = 1; k <= 40; ++k) {
             TDataRequest& e = q.Request.DataRequestTab[size_t(k - 1)];
             // Cycles through the data types 2, 3, 1, starting at k = 1. The fields below are set
             // whatever the type is.
             e.DataType = TDataType(1 + k % 3);
             e.CardInfoType = uint8_t(k);
             e.CardNumber = uint8_t(k % 10);
             e.Adress = {uint16_t(2 * k), 0x2000};
             e.AdressSize = 4;
             e.Number = uint16_t(400 + k);
             e.VariableSize = 6;
         }
     }},
    {"q-startcan", M::msgStartCan, 7,
     [](tInfoDuPC& q) { q.PosCan = 3; q.VitesseCan = tFreq::_1MBits; q.NodeId = 127; q.TimeOut = 50; }},
    {"q-starttest", M::msgStartTest, 5, [](tInfoDuPC& q) { q.PosTest = 3; q.NodeIdDistant = 9; }},
};

// A CANopen status with distinct values spread over the record, so that a shifted field shows as a
// byte difference.
TKXNStatus canStatus()
{
    TKXNStatus n;
    n.Error = true;
    n.ErrorCounter = 513;
    n.State = 5;
    n.ClientSDORxCounter = -1;
    // The last transmit counter and the first receive counter lie next to each other in the
    // record, so a wrong array length or order moves one of them.
    n.TxPDOCounter[7] = 88;
    n.RxPDOCounter[0] = 11;
    n.RxCanCounter = 99;
    n.SDOReceived = true;
    n.SDOIndex = 0x1018;
    n.SDOSubIndex = 4;
    n.TestInProgress = true;
    n.Erreur = -1.0;
    return n;
}

// Names and values must agree with the Pascal program, as for the requests. The two card status
// cases share one message code and differ in the form laid over the same status bytes.
const ReplyCase kReplies[] = {
    {"a-getvar", M::msgGetVar, [](tInfoVersPC& a) { a.valeurGetVar.setLI(0x44332211); a.nbByteGetVar = 4; }},
    {"a-getetor", M::msgGetETOR, [](tInfoVersPC& a) { a.numOrdreCarteET = 1; a.valeurET = -5; }},
    {"a-gettime", M::msgGetTime, [](tInfoVersPC& a) { a.heure = 23; a.minute = 59; a.seconde = 58; }},
    {"a-getsavedvar", M::msgGetSavedVar,
     [](tInfoVersPC& a) { a.numVarGet = 410; a.valeurGet.setR(0.5); a.nbByteGet = 6; }},
    {"a-scopeacq", M::msgFirstScopeAcq,
     [](tInfoVersPC& a) {
         // Fills the diagonal, from [0][0] = -1000 to [4][4] = -5000, so that exchanged dimensions
         // or a wrong row length cannot go unseen together with the real set below at [4][5].
         for (int k = 1; k <= 5; ++k)
             a.resultatScope[size_t(k - 1)][size_t(k - 1)].setI(int16_t(-k * 1000));
         // Off the diagonal: had the two indexes been exchanged, this value would land elsewhere.
         a.resultatScope[4][5].setR(-2.5);
     }},
    {"a-userromprog", M::msgUserRomProg, [](tInfoVersPC& a) { a.userCrc = 0xFEDC; }},
    {"a-getversion", M::msgGetVersion, [](tInfoVersPC& a) { a.Version.setText("1.4"); }},
    {"a-readparams", M::msgReadParams,
     [](tInfoVersPC& a) {
         a.Params[tParameterType::_SIGNATURE].setB(0x84);
         // setAB counts from 1, so 6 is the last byte of the 6-byte value.
         a.Params[tParameterType::_BANDWIDTH_PARAM].setAB(6, 0x77);
     }},
    {"a-cardstatus-can", M::msgGetCardStatus, [](tInfoVersPC& a) { a.CardStatus.set(canStatus()); }},
    {"a-cardstatus-servo", M::msgGetCardStatus,
     [](tInfoVersPC& a) { a.CardStatus.set(TKXBStatus{1.5, -0.25, 100.0, 9.75, 0x81}); }},
    {"a-programstatus", M::msgGetProgramStatus,
     [](tInfoVersPC& a) {
         for (int k = 0; k <= 33; ++k)
             a.ProgramStatus[size_t(k)] = {TStatus(k % 3), uint16_t(10 * k)};
         // Entries 34 to 67 use the other form of the same bytes, a 16-bit load: 170 for the
         // first, 335 for the last.
         for (int k = 34; k <= 67; ++k)
             a.ProgramStatus[size_t(k)].setCharge(uint16_t(5 * k));
     }},
    {"a-tvkstatus", M::msgGetTvkStatus, [](tInfoVersPC& a) { a.TvkStatus = {true, 'r'}; }},
    {"a-tvkinfo", M::msgGetTvkInfo,
     [](tInfoVersPC& a) {
         a.TvkInfo.ProgramName.setText("PRESSE");
         a.TvkInfo.ProgramDate.setText("12/12/2026");
         a.TvkInfo.ProgramTime.setText("14:20");
     }},
    {"a-getdata", M::msgGetData,
     [](tInfoVersPC& a) {
         a.Answer.NumberOfAnswer = 40;
         // Multiplying by 65537 puts k in both 16-bit halves: k = 40 gives 0x00280028.
         for (int k = 1; k <= 40; ++k)
             a.Answer.DataAnswerTab[size_t(k - 1)].setLI(k * 65537);
     }},
};

} // namespace

TEST(MessagesOracle, RecordSizesMatchPackedPascalRecords)
{
    REQUIRE_ORACLE(records);
    const std::map<std::string, int> ours = {
        {"size tInfoDuPC", tInfoDuPC::kSize},   {"size tInfoVersPC", tInfoVersPC::kSize},
        {"size tConfigScope", tConfigScope::kSize}, {"size TCardStatus", TCardStatus::kSize},
        {"size TKXNStatus", TKXNStatus::kSize}, {"size TRequest", TRequest::kSize},
        {"size TAnswer", TAnswer::kSize},       {"size tParams", tParams::kSize},
        {"size TTvkInfo", TTvkInfo::kSize},
    };
    for (const auto& [key, size] : ours) {
        // Stops here on a record the oracle did not report, because at() on the next line would
        // throw.
        ASSERT_TRUE(records.count(key)) << key;
        EXPECT_EQ(records.at(key).toInt(), size) << key;
    }
}

TEST(MessagesOracle, RequestsMatchPackedPascalRecords)
{
    REQUIRE_ORACLE(records);
    for (const RequestCase& c : kRequests) {
        SCOPED_TRACE(c.name);
        tInfoDuPC q;
        q.typeMessage = c.code;
        c.fill(q);
        // Set after fill and before the image is taken. The image thus carries the expected length
        // even when requestLength() is wrong, and the two errors are reported apart.
        q.longueur = c.longueur;
        EXPECT_EQ(requestLength(q), c.longueur);
        ASSERT_TRUE(records.count(c.name));
        // firstDifference returns an empty text for equal bytes, otherwise a description that the
        // failure message shows.
        EXPECT_EQ(firstDifference(records.at(c.name), requestImage(q)), "");
    }
}

TEST(MessagesOracle, RepliesMatchPackedPascalRecords)
{
    REQUIRE_ORACLE(records);
    for (const ReplyCase& c : kReplies) {
        SCOPED_TRACE(c.name);
        tInfoVersPC a;
        a.typeMessage = c.code;
        a.longueur = tInfoVersPC::kSize;
        c.fill(a);
        ASSERT_TRUE(records.count(c.name));
        const QByteArray pascal = records.at(c.name);
        EXPECT_EQ(firstDifference(pascal, replyImage(a)), "");
        // The way back: the Pascal bytes are read into a fresh record and written again. A field
        // that is read from a wrong place or dropped shows as a difference.
        tInfoVersPC back;
        ASSERT_TRUE(readReply(pascal, back));
        EXPECT_EQ(firstDifference(pascal, replyImage(back)), "");
    }
}
