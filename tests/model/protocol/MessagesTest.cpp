// The request and reply records of the controller's messages: the length of
// every message, images written out by hand from the record layouts, and the
// round trip of every code through its image.
#include "model/protocol/Messages.h"
#include "tests/support/TestSupport.h"

namespace {

using M = tMessagePC;

// One row of the length table. The rows have to stand in the order of the codes, because the tests
// use the code's number as the index.
struct LengthCase {
    M code;
    int request;   // longueur of the request
    int reply;     // header plus the data a sender reads
};

// The request lengths are those of the message table; the reply lengths add
// the widths of the fields the senders read (program status: tasks 0 to 0,
// one state and one load).
const LengthCase kLengths[] = {
    {M::msgGetVar, 8, 10}, {M::msgSetVar, 14, 3}, {M::msgGetETOR, 4, 8}, {M::msgGetSTOR, 4, 6},
    {M::msgSetSTOR, 8, 3}, {M::msgSetDate, 9, 3}, {M::msgSetTime, 9, 3}, {M::msgGetDate, 3, 9},
    {M::msgGetTime, 3, 9}, {M::msgRAZdefautSaveTable, 3, 3}, {M::msgGetSavedVar, 6, 12},
    {M::msgSetSavedVar, 12, 3}, {M::msgRestartSysteme, 3, 3}, {M::msgStopSysteme, 3, 3},
    {M::msgGotoProgFlash, 3, 3}, {M::msgClearScope, 3, 3}, {M::msgConfigScope, 31, 3},
    {M::msgStartScope, 3, 3}, {M::msgStopScope, 3, 3}, {M::msgScopeState, 3, 4},
    {M::msgFirstScopeAcq, 3, 183}, {M::msgNextScopeAcq, 3, 183}, {M::msgSavedVarState, 3, 4},
    {M::msgGotoUserFlash, 3, 4}, {M::msgUserRomProg, 265, 5}, {M::msgSetCN_OK, 3, 3},
    {M::msgResetCN_OK, 3, 3}, {M::msgGetCN_OK, 3, 4}, {M::msgGetVersion, 3, 9},
    {M::msgRamToBank, 3, 4}, {M::msgBankOk, 3, 4}, {M::msgstart, 4, 3}, {M::msgstop, 4, 3},
    {M::msgResume, 4, 3}, {M::msgkill, 4, 3}, {M::msgWriteParams, 208, 3}, {M::msgReadParams, 4, 207},
    {M::msgGetCardStatus, 4, 107}, {M::msgWriteBitParam, 6, 3}, {M::msgWriteByteParam, 6, 3},
    {M::msgWriteWordParam, 7, 3}, {M::msgWriteLongParam, 9, 3}, {M::msgWriteRealParam, 11, 3},
    {M::msgGetProgramStatus, 5, 9}, {M::msgGetTvkStatus, 3, 5}, {M::msgGetTvkInfo, 3, 34},
    {M::msgGetData, 4, 244}, {M::msgInitCards, 3, 3}, {M::msgStartCan, 7, 3}, {M::msgStopCan, 4, 3},
    {M::msgClearError, 4, 3}, {M::msgStartTest, 5, 3}, {M::msgStopTest, 3, 3},
};
// A code added to the messages without its row here stops the build.
static_assert(std::size(kLengths) == kMessageCount);

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The code has to be set before the length is asked for, since requestLength depends on it. A test
// that later changes a field on which the length depends has to set longueur again.
tInfoDuPC request(M code)
{
    tInfoDuPC q;
    q.typeMessage = code;
    q.longueur = uint16_t(requestLength(q));
    return q;
}

} // namespace

TEST(Messages, EveryCodeHasItsNameAndLengths)
{
    for (int i = 0; i < kMessageCount; ++i) {
        const LengthCase& c = kLengths[i];
        SCOPED_TRACE(messageName(c.code));
        // Ties the row's place to the code's number, so a row out of order shows up here and not
        // as a wrong length.
        EXPECT_EQ(int(c.code), i);
        const tInfoDuPC q = request(c.code);
        EXPECT_EQ(requestLength(q), c.request);
        EXPECT_EQ(replyLength(q), c.reply);
    }
    EXPECT_STREQ(messageName(M::msgGetVar), "msgGetVar");
    EXPECT_STREQ(messageName(M::msgRAZdefautSaveTable), "msgRAZdefautSaveTable");
    EXPECT_STREQ(messageName(M::msgStopTest), "msgStopTest");
    // The codes run from 0 to 52; 53 is the first without a name and gives an empty string, not a
    // null pointer.
    EXPECT_STREQ(messageName(M(53)), "");
}

TEST(Messages, WatchRequestCountsOnlyTheEntriesInUse)
{
    tInfoDuPC q = request(M::msgGetData);
    q.Request.NumberOfRequest = 1;
    // 3 header bytes, 1 for the number of entries and 6 for an entry make 10; with 40 entries it
    // is 4 + 240 = 244.
    EXPECT_EQ(requestLength(q), 10);
    q.Request.NumberOfRequest = 40;
    EXPECT_EQ(requestLength(q), 244);
}

TEST(Messages, ProgramStatusReplyHoldsStatesThenLoads)
{
    tInfoDuPC q = request(M::msgGetProgramStatus);
    q.FirstTask = 0;
    q.LastTask = 3;                      // two tasks: 0 .. task count + 1
    // Tasks 0 to 3 give 4 states and 4 loads, hence 8 entries of 3 bytes behind the header.
    EXPECT_EQ(replyLength(q), 3 + 3 * 8);
    q.LastTask = 33;                     // 32 tasks: 68 entries still fit the reply
    EXPECT_EQ(replyLength(q), 3 + 3 * 68);
    q.LastTask = 200;                    // never more than the reply holds
    // Tasks 0 to 200 would ask for 402 entries; the length stops at 80.
    EXPECT_EQ(replyLength(q), 3 + 3 * 80);
    q.FirstTask = 5;
    q.LastTask = 4;
    // A last task below the first leaves the header alone, without a negative count.
    EXPECT_EQ(replyLength(q), 3);
}

// Images written out by hand from the record layouts.
TEST(Messages, RequestImagesMatchTheLayout)
{
    struct Case {
        const char* name;
        tInfoDuPC q;
        const char* bytes;
    };
    std::vector<Case> cases;
    // Takes the length again after the fill, because the fill may change it: the watch list grows
    // from 4 bytes to 22 with its three entries.
    auto add = [&](const char* name, M code, auto fill, const char* bytes) {
        tInfoDuPC q = request(code);
        fill(q);
        q.longueur = uint16_t(requestLength(q));
        cases.push_back({name, q, bytes});
    };
    // Words go out low byte first: the length 8 as 0800, 0x1234 as 3412.
    add("get var", M::msgGetVar, [](tInfoDuPC& q) { q.adrVarGet = {0x1234, 0x2000}; q.nbByteGetVar = 4; },
        "00" "0800" "3412" "0020" "04");
    // A real takes 6 bytes with the exponent first: 1.0 is 81 and five zeros. The sign is the top
    // bit of the last byte, so -1.0 in the next case differs only in its closing 80.
    add("set var real 1.0", M::msgSetVar,
        [](tInfoDuPC& q) { q.adrVarSet = {0x0010, 0x2000}; q.valeurSetVar.setR(1.0); q.nbByteSetVar = 6; },
        "01" "0e00" "1000" "0020" "810000000000" "06");
    add("write real param -1.0", M::msgWriteRealParam,
        [](tInfoDuPC& q) { q.PosCardParam = 2; q.ParamType = tParameterType::_VEL_PARAM; q.RealParam = -1.0; },
        "2a" "0b00" "02" "20" "810000000080");
    add("write long param", M::msgWriteLongParam,
        [](tInfoDuPC& q) { q.PosCardParam = 9; q.ParamType = tParameterType::_ZERO_PARAM; q.LongParam = -2; },
        "29" "0900" "09" "21" "feffffff");
    add("set outputs", M::msgSetSTOR,
        [](tInfoDuPC& q) { q.numOrdreSTOR = 1; q.valeurSTOR = 0x00A5; q.bitsToChange = 0x00FF; },
        "04" "0800" "01" "a500" "ff00");
    // Day, month and year take two bytes each; 2026 is 0x07EA and goes out as ea07.
    add("set date", M::msgSetDate, [](tInfoDuPC& q) { q.jour = 31; q.mois = 12; q.annee = 2026; },
        "05" "0900" "1f00" "0c00" "ea07");
    add("start can", M::msgStartCan,
        [](tInfoDuPC& q) { q.PosCan = 3; q.VitesseCan = tFreq::_500KBits; q.NodeId = 127; q.TimeOut = 50; },
        "30" "0700" "03" "05" "7f" "32");
    add("program status", M::msgGetProgramStatus, [](tInfoDuPC& q) { q.FirstTask = 0; q.LastTask = 4; },
        "2b" "0500" "00" "04");
    // An entry is always 6 bytes, with its type first, and the type decides how the other five are
    // used. In the third, 300 goes out as 2c01, followed by 06 and two zero bytes. The length is 4
    // + 3 * 6 = 22, or 0x16.
    add("watch list", M::msgGetData,
        [](tInfoDuPC& q) {
            q.Request.NumberOfRequest = 3;
            q.Request.DataRequestTab[0] = {TDataType::CardStatusType, 7, 2, {}, 0, 0, 0};
            q.Request.DataRequestTab[1] = {TDataType::AdressStatusType, 0, 0, {0x0100, 0x2000}, 2, 0, 0};
            q.Request.DataRequestTab[2] = {TDataType::VariableStatusType, 0, 0, {}, 0, 300, 6};
        },
        "2e" "1600" "03" "010702000000" "020001002002" "032c01060000");
    // All six variable numbers are sent although nbVariable is 2, so the length stays 31 whatever
    // the number in use.
    add("scope config", M::msgConfigScope,
        [](tInfoDuPC& q) {
            tConfigScope& c = q.configScope;
            c.typeDeclenchement = tTypeDeclenchement::centre;
            c.varDeclenchement = 0x0102;
            c.typeVarDeclenchement = tTypeVarDeclenchement::Reel;
            c.periodeAcq = 10;
            c.conditionDeclenchement = tConditionDeclenchement::superieur;
            c.seuilDeclenchement.setR(1.0);
            c.nbPoints = 500;
            c.nbVariable = 2;
            c.numVariable = {1, 2, 0, 0, 0, 0xFFFF};
        },
        "10" "1f00" "01" "0201" "04" "0a00" "01" "810000000000" "f401" "02"
        "0100" "0200" "0000" "0000" "0000" "ffff");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first longueur bytes are compared, the part that the length field covers.
        EXPECT_EQ(firstDifference(hex(c.bytes), requestImage(c.q).left(c.q.longueur)), "");
    }
}

TEST(Messages, RomBlockIsAlwaysTheWholeRecord)
{
    tInfoDuPC q = request(M::msgUserRomProg);
    q.segRom = 0x8000;
    q.offsetRom = 0x0100;
    // Only 3 code bytes are in use, yet the image carries the whole block: 9 bytes before the code
    // and 256 of code make 265, or 0x0109.
    q.nbByteCodeRom = 3;
    for (int i = 0; i < tInfoDuPC::kCodeRomSize; ++i)
        q.codeRom[size_t(i)] = uint8_t(i);
    EXPECT_EQ(q.longueur, 265);
    const QByteArray image = requestImage(q);
    ASSERT_EQ(image.size(), 265);
    EXPECT_EQ(firstDifference(hex("18" "0901" "0080" "0001" "0300"), image.left(9)), "");
    EXPECT_EQ(uint8_t(image[9]), 0);
    EXPECT_EQ(uint8_t(image[264]), 255);
}

TEST(Messages, ReplyImagesMatchTheLayout)
{
    tInfoVersPC a;
    a.typeMessage = M::msgGetVersion;
    a.longueur = 9;
    a.Version.setText("2.4");
    // The text goes out as a length byte, its characters and zeros up to the field's 6 bytes.
    EXPECT_EQ(firstDifference(hex("1c" "0900" "03322e34" "0000"), replyImage(a)), "");

    tInfoVersPC v;
    v.typeMessage = M::msgGetSavedVar;
    v.longueur = 12;
    v.numVarGet = 513;
    v.valeurGet.setR(-1.0);
    v.nbByteGet = 6;
    EXPECT_EQ(firstDifference(hex("0a" "0c00" "0102" "810000000080" "06"), replyImage(v)), "");

    tInfoVersPC s;
    s.typeMessage = M::msgGetProgramStatus;
    // Two states and two loads, at 3 bytes an entry behind the header: 15, or 0x0f.
    s.longueur = 3 + 3 * 4;
    s.ProgramStatus[0] = {TStatus::Running, 12};
    s.ProgramStatus[1] = {TStatus::Suspended, 0x0304};
    // A load uses the same 3-byte entry as a state but puts its word first: 250 becomes fa00 and a
    // zero byte, whereas a state has its code byte before the word.
    s.ProgramStatus[2].setCharge(250);
    s.ProgramStatus[3].setCharge(0x0102);
    EXPECT_EQ(firstDifference(hex("2b" "0f00" "020c00" "010403" "fa0000" "020100"), replyImage(s)), "");
    EXPECT_EQ(s.ProgramStatus[2].Charge(), 250);
}

// Every code with its data filled round-trips through its image, both ways.
TEST(Messages, EveryCodeRoundTrips)
{
    for (int i = 0; i < kMessageCount; ++i) {
        SCOPED_TRACE(messageName(M(i)));
        // The same fields are filled for every code, whether or not its message carries them,
        // which lets one loop serve all the codes.
        tInfoDuPC q = request(M(i));
        q.adrVarGet = {1, 2};
        q.nbByteGetVar = 3;
        q.valeurSetVar.setLI(-5);
        q.numTask = 7;
        q.Params[tParameterType::_VEL_PARAM].setR(123.25);
        q.codeRom[0] = 0x90;
        q.RealParam = 0.5;
        q.Request.NumberOfRequest = 2;
        q.Request.DataRequestTab[1] = {TDataType::VariableStatusType, 0, 0, {}, 0, 9, 2};
        q.configScope.nbPoints = 1000;
        const QByteArray image = requestImage(q).left(q.longueur);
        // Read into a fresh record, so that whatever matches afterwards can only have come from
        // the image.
        tInfoDuPC back;
        ASSERT_TRUE(readRequest(image, back));
        EXPECT_EQ(firstDifference(image, requestImage(back).left(back.longueur)), "");

        tInfoVersPC a;
        a.typeMessage = M(i);
        // Many replies are a bare header of 3 bytes. Raising the length to at least 9 puts data
        // bytes into those images too.
        a.longueur = uint16_t(std::max(replyLength(q), 9));
        a.valeurGetVar.setW(0xBEEF);
        a.Version.setText("1.9");
        a.resultatScope[4][5].setR(-2.5);
        a.CardStatus.set(TKXBStatus{1.5, -0.25, 100, 9.75, 0x81});
        a.ProgramStatus[1] = {TStatus::Running, 42};
        a.TvkInfo.ProgramName.setText("DEMO");
        // Entry 39 is the last of the 40 that a watch list can hold.
        a.Answer.DataAnswerTab[39].setB(1);
        const QByteArray replied = replyImage(a);
        ASSERT_EQ(replied.size(), a.longueur);
        tInfoVersPC readBack;
        ASSERT_TRUE(readReply(replied, readBack));
        EXPECT_EQ(firstDifference(replied, replyImage(readBack)), "");
    }
}

TEST(Messages, DamagedImagesAreRefused)
{
    tInfoDuPC q;
    tInfoVersPC a;
    // Two bytes cannot hold the 3-byte header of code and length.
    EXPECT_FALSE(readRequest(hex("00" "03"), q));
    EXPECT_FALSE(readRequest(hex("35" "0300"), q));   // code 53
    EXPECT_FALSE(readReply(hex("ff" "0300"), a));
    a.typeMessage = M::msgGetVersion;
    // 244 is the longest reply in the length table; one byte more gives an empty image, not a
    // shortened one.
    a.longueur = 245;
    EXPECT_TRUE(replyImage(a).isEmpty());
    tInfoDuPC big = request(M::msgWriteRealParam);
    // The length is right here but the value is not: 1e300 is far beyond what the one-byte
    // exponent of a 6-byte real can express, so no image is made.
    big.RealParam = 1e300;
    EXPECT_TRUE(requestImage(big).isEmpty());
}
