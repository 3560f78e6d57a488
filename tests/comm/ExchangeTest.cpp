// Every message code through KRDCOM to the simulator over a pseudo-terminal:
// the request's data bytes on the line are those written out here by hand
// from the record layouts, the reply the program gets is byte for byte the
// one the simulator framed, and the simulated controller did and answered
// what the callers of each message expect.
#include "model/codec/ByteIO.h"
#include "model/protocol/Frame.h"
#include "tests/comm/CommTestSupport.h"

#include <cmath>
#include <functional>

namespace {

using M = tMessagePC;
using Model = TControllerModel;

// One row of the table, run by EveryMessageBothWaysByteExact in this order: before sets up the
// model, fill completes a request that makeRequest has already given its code and usual length,
// data is compared with the request's bytes after its three header bytes, and check sees the reply
// and the model together. A message without data bytes leaves data empty.
struct ExchangeCase {
    M code;
    std::function<void(Model&)> before;                 // the controller's state first
    std::function<void(tInfoDuPC&)> fill;               // the request's data fields
    QByteArray data;                                    // the request's data bytes, by hand
    std::function<void(const tInfoVersPC&, Model&)> check;
};

// Adjacent literals join before the call, so a row can split its bytes by field: "1000" "0020"
// "04" arrives as one string of five bytes.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Rows with nothing to prepare pass these two rather than an empty std::function, which would
// throw when the test calls it.
void none(Model&) {}
void noData(tInfoDuPC&) {}

// Copies n bytes out of the model's memory, so the result compares directly with hex(). There is
// no range check: at + n must stay within the vector.
QByteArray bytesAt(const std::vector<uint8_t>& memory, uint32_t at, int n)
{
    return QByteArray(reinterpret_cast<const char*>(memory.data() + at), n);
}

// Shared by the msgConfigScope, msgFirstScopeAcq and msgNextScopeAcq rows. A value changed here
// must also be changed in the hex bytes of the msgConfigScope row, and a new point count or
// variable list in the sine() expectations too.
tConfigScope scopeConfig()
{
    tConfigScope c;
    c.typeDeclenchement = tTypeDeclenchement::centre;
    // The two bytes differ, so a swapped byte order shows: the line carries 02 then 01.
    c.varDeclenchement = 0x0102;
    c.typeVarDeclenchement = tTypeVarDeclenchement::Entier;
    c.periodeAcq = 10;
    c.conditionDeclenchement = tConditionDeclenchement::superieur;
    c.seuilDeclenchement.setLI(50);
    c.nbPoints = 100;
    c.nbVariable = 2;
    // nbVariable counts the two entries in use; the four zeros after them still travel in the
    // request.
    c.numVariable = {1, 2, 0, 0, 0, 0};
    return c;
}

// The sample expected from the simulated scope: the variable number scales both the amplitude and
// the number of periods over the recording. Variable 2 at sample 5 of 100 is 200 * sin(2 * pi * 10
// / 100) = 117.56, rounded to 118.
int sine(int variable, int index, int points)
{
    return int(std::lround(100.0 * variable * std::sin(2 * M_PI * variable * index / points)));
}

// Builds the rows in the numeric order of the message codes. The test requires row i to hold code
// i, so a new message goes in at its own number, not at the end of a group that suits it.
std::vector<ExchangeCase> cases()
{
    // Read once while the table is built. The msgGetDate check captures it by value because that
    // lambda runs after this function has returned.
    const QDate today = QDate::currentDate();
    std::vector<ExchangeCase> c;
    // 0..4: variables and inputs, outputs.
    c.push_back({M::msgGetVar,
                 [](Model& m) { std::copy_n("\x11\x22\x33\x44", 4, m.memory.begin() + 0x20010); },
                 [](tInfoDuPC& q) { q.adrVarGet = {0x0010, 0x2000}; q.nbByteGetVar = 4; }, hex("1000" "0020" "04"),
                 [](const tInfoVersPC& a, Model&) {
                     // Address 2000:0010 is 0x2000 * 16 + 0x10 = 0x20010, where the bytes 11 22 33
                     // 44 were put. The lowest byte comes first, hence 0x44332211. On the line the
                     // offset goes before the segment.
                     EXPECT_EQ(a.valeurGetVar.LI(), 0x44332211);
                     EXPECT_EQ(a.nbByteGetVar, 4);
                 }});
    // 1.0 as a six-byte real is the exponent byte 81 followed by five zero bytes. The value field
    // comes before the byte count in this request.
    c.push_back({M::msgSetVar, none,
                 [](tInfoDuPC& q) { q.adrVarSet = {0x0020, 0x2000}; q.valeurSetVar.setR(1.0); q.nbByteSetVar = 6; },
                 hex("2000" "0020" "810000000000" "06"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(bytesAt(m.memory, 0x20020, 6), hex("810000000000")); }});
    c.push_back({M::msgGetETOR, none, [](tInfoDuPC& q) { q.numOrdreCarteE = 1; }, hex("01"),
                 [](const tInfoVersPC& a, Model&) {
                     // The reply repeats the card number beside the value. The row prepares no
                     // inputs, so 5 is what a newly started simulator gives for card 1.
                     EXPECT_EQ(a.numOrdreCarteET, 1);
                     EXPECT_EQ(a.valeurET, 5);
                 }});
    c.push_back({M::msgGetSTOR, [](Model& m) { m.outputs[1] = 0xA5; }, [](tInfoDuPC& q) { q.numOrdreCarteE = 1; },
                 hex("01"),
                 [](const tInfoVersPC& a, Model&) {
                     EXPECT_EQ(a.numOrdreCarte, 1);
                     EXPECT_EQ(a.valeurE, 0xA5);
                 }});
    // The value and the mask of bits to change are both 1 << 2, sent as 04 00 because words go low
    // byte first.
    c.push_back({M::msgSetSTOR, none,
                 [](tInfoDuPC& q) { q.numOrdreSTOR = 1; q.valeurSTOR = 1 << 2; q.bitsToChange = 1 << 2; },
                 hex("01" "0400" "0400"),
                 [](const tInfoVersPC&, Model& m) {
                     EXPECT_EQ(m.outputs[1], 0x04);
                     // The output must also show in the card's status, which the model holds apart
                     // from outputs.
                     EXPECT_EQ(m.cardStatus[1].KXFStatus().Outputs, 0x04);
                 }});
    // 5..8: the clock.
    c.push_back({M::msgSetDate, none, [](tInfoDuPC& q) { q.jour = 31; q.mois = 12; q.annee = 2030; },
                 hex("1f00" "0c00" "ee07"),
                 [](const tInfoVersPC&, Model& m) {
                     // The model keeps its clock as an offset in seconds from the host's, so the
                     // check adds that offset to the current time. In the request 2030 is 0x07EE,
                     // sent as ee 07.
                     EXPECT_EQ(QDateTime::currentDateTime().addSecs(m.clockOffsetSeconds).date(), QDate(2030, 12, 31));
                 }});
    c.push_back({M::msgSetTime, none, [](tInfoDuPC& q) { q.heure = 12; q.minute = 34; q.seconde = 56; },
                 hex("0c00" "2200" "3800"),
                 [](const tInfoVersPC&, Model& m) {
                     const QTime t = QDateTime::currentDateTime().addSecs(m.clockOffsetSeconds).time();
                     // The clock runs on between the request and this check, so a few seconds'
                     // difference is accepted.
                     EXPECT_LE(std::abs(t.secsTo(QTime(12, 34, 56))), 5);
                 }});
    c.push_back({M::msgGetDate, none, noData, {},
                 [today](const tInfoVersPC& a, Model&) {
                     EXPECT_EQ(QDate(a.annee, a.mois, a.jour), today);
                 }});
    c.push_back({M::msgGetTime, none, noData, {},
                 [](const tInfoVersPC& a, Model&) {
                     EXPECT_LE(std::abs(QTime::currentTime().secsTo(QTime(a.heure, a.minute, a.seconde))), 5);
                 }});
    // 9..11: the save table.
    c.push_back({M::msgRAZdefautSaveTable, [](Model& m) { m.saveTableOk = false; }, noData, {},
                 [](const tInfoVersPC&, Model& m) { EXPECT_TRUE(m.saveTableOk); }});
    // 410 is 0x019A, sent as 9a 01, and the byte count follows it. The reply repeats both the
    // number and the count.
    c.push_back({M::msgGetSavedVar, [](Model& m) { m.saveTable[410].setW(0x1234); },
                 [](tInfoDuPC& q) { q.numVarGet = 410; q.nbByteGet = 2; }, hex("9a01" "02"),
                 [](const tInfoVersPC& a, Model&) {
                     EXPECT_EQ(a.numVarGet, 410);
                     EXPECT_EQ(a.valeurGet.W(), 0x1234);
                     EXPECT_EQ(a.nbByteGet, 2);
                 }});
    // -2 fills the first four bytes of the six-byte value field with fe ff ff ff. The last two
    // stay zero, as the sign is not carried past the count of 4.
    c.push_back({M::msgSetSavedVar, none,
                 [](tInfoDuPC& q) { q.numVarSet = 411; q.valeurSet.setLI(-2); q.nbByteSet = 4; },
                 hex("9b01" "feffffff0000" "04"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.saveTable[411].LI(), -2); }});
    // 12..14: the system.
    c.push_back({M::msgRestartSysteme, none, noData, {},
                 [](const tInfoVersPC&, Model& m) {
                     EXPECT_TRUE(m.running);
                     EXPECT_EQ(m.tasks[1].status, TStatus::Running);
                 }});
    // The model is set running first, so the check sees a change made by the message. Other rows
    // start from the opposite state for the same reason.
    c.push_back({M::msgStopSysteme, [](Model& m) { m.running = true; }, noData, {},
                 [](const tInfoVersPC&, Model& m) { EXPECT_FALSE(m.running); }});
    c.push_back({M::msgGotoProgFlash, none, noData, {},
                 [](const tInfoVersPC&, Model& m) { EXPECT_TRUE(m.programmingMode()); }});
    // 15..21: the oscilloscope.
    c.push_back({M::msgClearScope, [](Model& m) { m.scopeState = tEtatScope::plein; }, noData, {},
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.scopeState, tEtatScope::vide); }});
    // After the trigger fields come the threshold 50 as 32 in a six-byte value, the 100 points as
    // 64 00, the count 02, and six two-byte variable numbers whether used or not.
    c.push_back({M::msgConfigScope, none, [](tInfoDuPC& q) { q.configScope = scopeConfig(); },
                 hex("01" "0201" "00" "0a00" "01" "320000000000" "6400" "02" "0100" "0200" "0000" "0000" "0000" "0000"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.scopeConfig, scopeConfig()); }});
    c.push_back({M::msgStartScope, none, noData, {},
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.scopeState, tEtatScope::attenteDeclenchement); }});
    c.push_back({M::msgStopScope, [](Model& m) { m.scopeState = tEtatScope::attentePlein; }, noData, {},
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.scopeState, tEtatScope::vide); }});
    c.push_back({M::msgScopeState, [](Model& m) { m.scopeState = tEtatScope::plein; }, noData, {},
                 [](const tInfoVersPC& a, Model&) { EXPECT_EQ(a.etatScope, tEtatScope::plein); }});
    // The position starts at 40 to show that this message goes back to the first sample. It ends
    // at 5, so the reply covers samples 0 to 4.
    c.push_back({M::msgFirstScopeAcq, [](Model& m) { m.scopeConfig = scopeConfig(); m.scopeSample = 40; }, noData, {},
                 [](const tInfoVersPC& a, Model& m) {
                     // The first index is the sample within the reply, the second the column of
                     // the recorded variable: sine(1, 1, 100) is 6 and sine(2, 4, 100) is 96.
                     EXPECT_EQ(a.resultatScope[1][0].LI(), sine(1, 1, 100));
                     EXPECT_EQ(a.resultatScope[4][1].LI(), sine(2, 4, 100));
                     EXPECT_EQ(a.resultatScope[4][2].LI(), 0);   // variable 3 is not recorded
                     EXPECT_EQ(m.scopeSample, 5);
                 }});
    // Reading goes on from the position left by a first block, so entry 0 of this reply is sample
    // 5 of the recording.
    c.push_back({M::msgNextScopeAcq, [](Model& m) { m.scopeConfig = scopeConfig(); m.scopeSample = 5; }, noData, {},
                 [](const tInfoVersPC& a, Model&) { EXPECT_EQ(a.resultatScope[0][1].LI(), sine(2, 5, 100)); }});
    // 22..24: saved values' state, the program download.
    c.push_back({M::msgSavedVarState, none, noData, {},
                 [](const tInfoVersPC& a, Model&) { EXPECT_TRUE(a.savedVarOk); }});
    // Erased flash reads FF, so a zero byte is planted first to show that the message erases.
    c.push_back({M::msgGotoUserFlash, [](Model& m) { m.userFlash[0x1234] = 0; }, noData, {},
                 [](const tInfoVersPC& a, Model& m) {
                     EXPECT_TRUE(a.okToProg);
                     EXPECT_EQ(m.userFlash[0x1234], 0xFF);
                 }});
    c.push_back({M::msgUserRomProg, none,
                 [](tInfoDuPC& q) {
                     // The segment gives the address 0xFA10 * 16 + 0 = 0xFA100, where the check
                     // looks for the bytes.
                     q.segRom = 0xFA10;
                     q.offsetRom = 0;
                     // The code field has a fixed size of 256 bytes. Four are used, and the other
                     // 252 still go out as zeros.
                     q.nbByteCodeRom = 4;
                     std::copy_n("\x01\x02\x03\xFF", 4, q.codeRom.begin());
                 },
                 hex("10fa" "0000" "0400" "010203ff") + QByteArray(252, '\0'),
                 [](const tInfoVersPC& a, Model& m) {
                     // userCrc is a plain sum of the bytes programmed: 1 + 2 + 3 + 255 = 261,
                     // which is more than one byte can hold.
                     EXPECT_EQ(a.userCrc, 1 + 2 + 3 + 255);
                     // The fifth byte must still be FF: the zero padding after the four counted
                     // bytes is not programmed.
                     EXPECT_EQ(bytesAt(m.userFlash, 0xFA100, 5), hex("010203ffff"));
                 }});
    // 25..27: the CN_OK flag.
    c.push_back({M::msgSetCN_OK, [](Model& m) { m.cnOk = false; }, noData, {},
                 [](const tInfoVersPC&, Model& m) { EXPECT_TRUE(m.cnOk); }});
    c.push_back({M::msgResetCN_OK, [](Model& m) { m.cnOk = true; }, noData, {},
                 [](const tInfoVersPC&, Model& m) { EXPECT_FALSE(m.cnOk); }});
    c.push_back({M::msgGetCN_OK, [](Model& m) { m.cnOk = true; }, noData, {},
                 [](const tInfoVersPC& a, Model&) { EXPECT_TRUE(a.GetCN_OK); }});
    // 28..30: version, flash bank.
    c.push_back({M::msgGetVersion, none, noData, {},
                 [](const tInfoVersPC& a, Model&) { EXPECT_EQ(a.Version.text(), "2.1"); }});
    // A marked byte in the user flash must turn up at the same index in the bank.
    c.push_back({M::msgRamToBank, [](Model& m) { m.userFlash[7] = 0x42; }, noData, {},
                 [](const tInfoVersPC& a, Model& m) {
                     EXPECT_TRUE(a.RamToBankOk);
                     EXPECT_EQ(m.bank[7], 0x42);
                 }});
    c.push_back({M::msgBankOk, [](Model& m) { m.bank = m.userFlash; m.bankValid = true; }, noData, {},
                 [](const tInfoVersPC& a, Model&) { EXPECT_TRUE(a.BankOk); }});
    // 31..34: tasks.
    c.push_back({M::msgstart, none, [](tInfoDuPC& q) { q.numTask = 3; }, hex("03"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.tasks[3].status, TStatus::Running); }});
    // Stopping leaves the task Suspended, while msgkill below leaves it Halted; the two end states
    // must stay distinct.
    c.push_back({M::msgstop, [](Model& m) { m.tasks[3].status = TStatus::Running; }, [](tInfoDuPC& q) { q.numTask = 3; },
                 hex("03"), [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.tasks[3].status, TStatus::Suspended); }});
    c.push_back({M::msgResume, [](Model& m) { m.tasks[4].status = TStatus::Suspended; },
                 [](tInfoDuPC& q) { q.numTask = 4; }, hex("04"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.tasks[4].status, TStatus::Running); }});
    c.push_back({M::msgkill, [](Model& m) { m.tasks[5].status = TStatus::Running; }, [](tInfoDuPC& q) { q.numTask = 5; },
                 hex("05"), [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.tasks[5].status, TStatus::Halted); }});
    // 35..42: card parameters.
    c.push_back({M::msgWriteParams, none,
                 [](tInfoDuPC& q) {
                     q.PosCardWrite = 1;
                     // Parameters travel as six-byte values in order of their type. The signature
                     // and _ACC_PARAM are the first two, 31 zero values follow, and _ZERO_PARAM,
                     // number 33, is the last of 34. With the card position that makes 1 + 34 * 6
                     // = 205 data bytes.
                     q.Params[tParameterType::_SIGNATURE].setB(0xA3);
                     q.Params[tParameterType::_ACC_PARAM].setW(0x00F0);
                     // The sign of a six-byte real is the top bit of its last byte, so -1.0 is 81
                     // 00 00 00 00 80.
                     q.Params[tParameterType::_ZERO_PARAM].setR(-1.0);
                 },
                 hex("01" "a30000000000" "f00000000000") + QByteArray(31 * 6, '\0') + hex("810000000080"),
                 [](const tInfoVersPC&, Model& m) {
                     EXPECT_EQ(m.params[1][tParameterType::_ACC_PARAM].W(), 0x00F0);
                     EXPECT_EQ(m.params[1][tParameterType::_ZERO_PARAM].R(), -1.0);
                 }});
    c.push_back({M::msgReadParams, [](Model& m) { m.params[0][tParameterType::_BANDWIDTH_PARAM].setB(3); },
                 [](tInfoDuPC& q) { q.PosCardRead = 0; }, hex("00"),
                 [](const tInfoVersPC& a, Model&) {
                     EXPECT_EQ(a.Params[tParameterType::_SIGNATURE].B(), 0x84);
                     EXPECT_EQ(a.Params[tParameterType::_BANDWIDTH_PARAM].B(), 3);
                 }});
    c.push_back({M::msgGetCardStatus, none, [](tInfoDuPC& q) { q.PosCardStatus = 0; }, hex("00"),
                 [](const tInfoVersPC& a, Model&) { EXPECT_EQ(a.CardStatus.KXDStatus(), (std::array<uint8_t, 2>{5, 0})); }});
    // The five single-parameter messages share one layout: card position, parameter number, then
    // the value in its own width of 1, 1, 2, 4 or 6 bytes.
    c.push_back({M::msgWriteBitParam, none,
                 [](tInfoDuPC& q) { q.PosCardParam = 0; q.ParamType = tParameterType::_ENCINV_PARAM; q.BitParam = true; },
                 hex("00" "08" "01"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_TRUE(m.params[0][tParameterType::_ENCINV_PARAM].BO()); }});
    c.push_back({M::msgWriteByteParam, none,
                 [](tInfoDuPC& q) { q.PosCardParam = 1; q.ParamType = tParameterType::_FILTER_PARAM; q.ByteParam = 7; },
                 hex("01" "0b" "07"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.params[1][tParameterType::_FILTER_PARAM].B(), 7); }});
    c.push_back({M::msgWriteWordParam, none,
                 [](tInfoDuPC& q) { q.PosCardParam = 2; q.ParamType = tParameterType::_FREQ_PARAM; q.WordParam = 0x1234; },
                 hex("02" "0c" "3412"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.params[2][tParameterType::_FREQ_PARAM].W(), 0x1234); }});
    c.push_back({M::msgWriteLongParam, none,
                 [](tInfoDuPC& q) { q.PosCardParam = 0; q.ParamType = tParameterType::_ZERO_PARAM; q.LongParam = -2; },
                 hex("00" "21" "feffffff"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.params[0][tParameterType::_ZERO_PARAM].LI(), -2); }});
    c.push_back({M::msgWriteRealParam, none,
                 [](tInfoDuPC& q) { q.PosCardParam = 0; q.ParamType = tParameterType::_VEL_PARAM; q.RealParam = -1.0; },
                 hex("00" "20" "810000000080"),
                 [](const tInfoVersPC&, Model& m) {
                     // Compares the six raw bytes, so the stored encoding is checked and not just
                     // a number that reads back equal.
                     EXPECT_EQ(m.params[0][tParameterType::_VEL_PARAM].R48(), (Real48{0x81, 0, 0, 0, 0, 0x80}));
                 }});
    // 43..47: the poll thread's requests.
    c.push_back({M::msgGetProgramStatus,
                 [](Model& m) {
                     // In each task the second value is the line the status reports and the last
                     // is the load that comes back through Charge().
                     m.tasks[0] = {TStatus::Halted, 7, 20, 15};
                     m.tasks[1] = {TStatus::Suspended, 9, 20, 250};
                     m.tasks[2] = {TStatus::Running, 3, 20, 1000};
                 },
                 [](tInfoDuPC& q) { q.FirstTask = 0; q.LastTask = 2; }, hex("00" "02"),
                 [](const tInfoVersPC& a, Model&) {
                     // Three header bytes and six more for each of the three tasks give 21. Each
                     // task has two entries in the reply.
                     EXPECT_EQ(a.longueur, 3 + 3 * 6);
                     EXPECT_EQ(a.ProgramStatus[0], (TTaskStatus{TStatus::Halted, 7}));
                     EXPECT_EQ(a.ProgramStatus[1], (TTaskStatus{TStatus::Suspended, 9}));
                     EXPECT_EQ(a.ProgramStatus[2], (TTaskStatus{TStatus::Running, 4}));   // moved on one line
                     // The loads follow after all the statuses, so the load of task t among n
                     // requested is entry n + t: task 0's is entry 3.
                     EXPECT_EQ(a.ProgramStatus[3].Charge(), 15);
                     EXPECT_EQ(a.ProgramStatus[4].Charge(), 250);
                     EXPECT_EQ(a.ProgramStatus[5].Charge(), 1000);
                 }});
    c.push_back({M::msgGetTvkStatus, [](Model& m) { m.cnOk = false; }, noData, {},
                 [](const tInfoVersPC& a, Model&) { EXPECT_EQ(a.TvkStatus, (TTvkStatus{false, 'r'})); }});
    c.push_back({M::msgGetTvkInfo, none, noData, {},
                 [](const tInfoVersPC& a, Model&) {
                     EXPECT_TRUE(a.TvkInfo.ProgramName.blank());   // erased flash: no program
                     EXPECT_TRUE(a.TvkInfo.ProgramTime.blank());
                 }});
    c.push_back({M::msgGetData,
                 [](Model& m) {
                     // 0x20100 is address 2000:0100 of the second request below; 0A then 0B reads
                     // back as the word 0x0B0A.
                     std::copy_n("\x0A\x0B", 2, m.memory.begin() + 0x20100);
                     m.saveTable[300].setR(1.0);
                 },
                 [](tInfoDuPC& q) {
                     q.Request.NumberOfRequest = 3;
                     // Each request takes six bytes on the line: the type, then the fields that
                     // type uses, then zeros. Variable 300 with 6 bytes becomes 03 2c 01 06 00 00.
                     q.Request.DataRequestTab[0] = {TDataType::CardStatusType, 0, 0, {}, 0, 0, 0};
                     q.Request.DataRequestTab[1] = {TDataType::AdressStatusType, 0, 0, {0x0100, 0x2000}, 2, 0, 0};
                     q.Request.DataRequestTab[2] = {TDataType::VariableStatusType, 0, 0, {}, 0, 300, 6};
                     // The length depends on how many requests are filled in, so it is worked out
                     // last: 3 header bytes, 1 for the count and 3 * 6 make 22.
                     q.longueur = uint16_t(requestLength(q));
                 },
                 hex("03" "010000000000" "020001002002" "032c01060000"),
                 [](const tInfoVersPC& a, Model&) {
                     EXPECT_EQ(a.Answer.NumberOfAnswer, 3);
                     // Answers stand in the order of the requests. This one is the status of card
                     // 0, the same 5 that the msgGetCardStatus row expects.
                     EXPECT_EQ(a.Answer.DataAnswerTab[0].B(), 5);
                     EXPECT_EQ(a.Answer.DataAnswerTab[1].W(), 0x0B0A);
                     EXPECT_EQ(a.Answer.DataAnswerTab[2].R(), 1.0);
                 }});
    // Card 1 gets a changed parameter first; after the message it is back at 0 and the card's
    // signature is in place.
    c.push_back({M::msgInitCards, [](Model& m) { m.params[1][tParameterType::_ACC_PARAM].setW(9); }, noData, {},
                 [](const tInfoVersPC&, Model& m) {
                     EXPECT_EQ(m.params[1][tParameterType::_ACC_PARAM].W(), 0);
                     EXPECT_EQ(m.params[1][tParameterType::_SIGNATURE].B(), 0xA3);
                 }});
    // 48..52: the CANopen card.
    c.push_back({M::msgStartCan, none,
                 [](tInfoDuPC& q) { q.PosCan = 3; q.VitesseCan = tFreq::_500KBits; q.NodeId = 127; q.TimeOut = 50; },
                 hex("03" "05" "7f" "32"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.cardStatus[2].KXNStatus().State, 5); }});
    // The CAN messages count card positions from 1, so position 3 is cardStatus[2]. The parameter
    // and status messages above use their position as the index itself.
    c.push_back({M::msgStopCan, none, [](tInfoDuPC& q) { q.PosCan = 3; }, hex("03"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_EQ(m.cardStatus[2].KXNStatus().State, 0); }});
    c.push_back({M::msgClearError,
                 [](Model& m) {
                     TKXNStatus s;
                     s.Error = true;
                     s.ErrorCounter = 4;
                     m.cardStatus[2].set(s);
                 },
                 [](tInfoDuPC& q) { q.PosCan = 3; }, hex("03"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_FALSE(m.cardStatus[2].KXNStatus().Error); }});
    c.push_back({M::msgStartTest, none, [](tInfoDuPC& q) { q.PosTest = 3; q.NodeIdDistant = 5; }, hex("03" "05"),
                 [](const tInfoVersPC&, Model& m) { EXPECT_TRUE(m.cardStatus[2].KXNStatus().TestInProgress); }});
    // This request names no card; the check looks at the one whose test was marked as in progress.
    c.push_back({M::msgStopTest,
                 [](Model& m) {
                     TKXNStatus s;
                     s.TestInProgress = true;
                     m.cardStatus[2].set(s);
                 },
                 noData, {}, [](const tInfoVersPC&, Model& m) { EXPECT_FALSE(m.cardStatus[2].KXNStatus().TestInProgress); }});
    return c;
}

// The record inside a frame: without 0Ah, CRC and 0Dh.
QByteArray recordOf(const QByteArray& frame)
{
    return frame.mid(1, frame.size() - kFrameOverhead);
}

} // namespace

// Adds nothing to CommTest but a suite name of its own.
class ExchangeTest : public CommTest {};

// Runs each row against a simulator of its own, then compares the request on the line, the reply
// record and the model's state. The comparisons use ASSERT where later steps would index or read
// something that is not there.
TEST_F(ExchangeTest, EveryMessageBothWaysByteExact)
{
    const std::vector<ExchangeCase> all = cases();
    // Together with the check that row i has code i, this proves that each code has exactly one
    // row, and it keeps all[i] within range.
    ASSERT_EQ(int(all.size()), kMessageCount);
    for (int i = 0; i < kMessageCount; ++i) {
        const ExchangeCase& c = all[size_t(i)];
        SCOPED_TRACE(messageName(c.code));
        ASSERT_EQ(int(c.code), i);
        // A new simulator for each row gives a fresh model and an empty frame log, which is why
        // exactly one request and one reply are expected further down.
        startSim();
        openLink();
        // Must come after startSim, which replaces the model, and before send, which acts on it.
        sim->withModel([&](Model& m) { c.before(m); });
        tInfoDuPC q = makeRequest(c.code);
        c.fill(q);
        tInfoVersPC a;
        // Uses the default of a single try with a time-out of 10 tenths of a second, so a repeated
        // request cannot hide a lost or damaged reply.
        ASSERT_EQ(send(q, a), 0);

        // Out: the header, then the data bytes as written above.
        ASSERT_EQ(received().size(), 1);
        const QByteArray request = recordOf(received().first());
        ByteReader header(request);
        EXPECT_EQ(header.u8(), uint8_t(c.code));
        // The length in the header counts the whole record with its three header bytes: msgGetVar
        // has 5 data bytes and so a length of 8.
        EXPECT_EQ(header.u16(), request.size());
        EXPECT_EQ(firstDifference(c.data, request.mid(3)), "");
        // Framing the record again and comparing covers the bytes that recordOf cut off: the start
        // byte, the CRC and the end byte.
        EXPECT_EQ(received().first(), frameRecord(request));

        // Back: the program's reply record is the simulator's, byte for byte.
        ASSERT_EQ(sent().size(), 1);
        const QByteArray reply = recordOf(sent().first());
        EXPECT_EQ(a.typeMessage, c.code);
        EXPECT_EQ(a.longueur, reply.size());
        // Turns the record the program received back into bytes, so a field decoded wrongly shows
        // up as a difference from what was sent.
        EXPECT_EQ(firstDifference(reply, replyImage(a)), "");
        sim->withModel([&](Model& m) { c.check(a, m); });
        // Closes the port before the next row puts another simulator behind COM1.
        krdcom().CloseCommDialog();
    }
}

TEST_F(ExchangeTest, CrcOfTheCheckString)
{
    // The published check value of this CRC, independent of the project's own framing code, which
    // a comparison of two frames built by the same rule would not be.
    EXPECT_EQ(crc16Modbus(QByteArray("123456789")), 0x4B37);
}

// The controller reports the program it holds: the name, date and time in the
// downloaded image, as the program comparison at debug-mode entry reads them.
TEST_F(ExchangeTest, DownloadedProgramIsTheOneReported)
{
    // No startSim is needed here: the fixture's SetUp has already started a simulator.
    openLink();
    // 482 bytes make one full block of 256 and a short one of 226, so the download also covers a
    // last block that is not full.
    QByteArray image(482, '\0');
    // Three strings, each after its length byte: 8 characters for the name, 10 for the date and 10
    // for the time, 31 bytes in all. The spaces count as characters.
    const QByteArray info = hex("08") + QByteArray("PRESSE  ") + hex("0a") + QByteArray("12/12/2026") + hex("0a")
                            + QByteArray(" 14:20:05 ");
    // Overwrites as many bytes as it inserts, so the image keeps its size. The strings occupy
    // bytes 445 to 475, all within the second block.
    image.replace(445, info.size(), info);
    // Erases the user flash before the blocks are programmed into it.
    tInfoDuPC erase = makeRequest(M::msgGotoUserFlash);
    tInfoVersPC a;
    ASSERT_EQ(send(erase, a), 0);
    for (int b = 0; b * 256 < image.size(); ++b) {
        tInfoDuPC q = makeRequest(M::msgUserRomProg);
        // A segment step is 16 bytes, so 0x10 segments move on by one block of 256: the blocks go
        // to 0xFA000 and 0xFA100.
        q.segRom = uint16_t(0xFA00 + 0x10 * b);
        // mid() stops at the end of the image, so the second block has 226 bytes and its size
        // gives the right count.
        const QByteArray block = image.mid(b * 256, 256);
        q.nbByteCodeRom = uint16_t(block.size());
        std::copy(block.begin(), block.end(), q.codeRom.begin());
        ASSERT_EQ(send(q, a), 0);
    }
    tInfoDuPC q = makeRequest(M::msgGetTvkInfo);
    ASSERT_EQ(send(q, a), 0);
    // The padding spaces are expected back, as the text is returned untrimmed.
    EXPECT_EQ(a.TvkInfo.ProgramName.text(), "PRESSE  ");
    EXPECT_EQ(a.TvkInfo.ProgramDate.text(), "12/12/2026");
    EXPECT_EQ(a.TvkInfo.ProgramTime.text(), " 14:20:05 ");
}
