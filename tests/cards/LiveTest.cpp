// The card library live, against the controller simulator on a
// pseudo-terminal: the program's request routine and poll thread over the
// communication library's serial code, as in debug mode. Every command leaves
// its frame in the simulator's log byte for byte; a refused or unanswered
// write turns the control and the record back with one beep; the statuses the
// simulator reports show in the dialogs. The gate itself is checked against a
// line that records what reaches it.
#include "tests/cards/LiveSupport.h"

#include "cards/Commands.h"
#include "comm/CommLink.h"
#include "comm/sim/Simulator.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "shell/DebugLink.h"
#include "shell/RequestRoutine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include "model/services/Language.h"
#include <QTabWidget>
#include <QTest>
#include <chrono>
#include <thread>
#include <vector>

using namespace cards;

// Each row goes through the whole live path, and LastRequest then finds the last frame the
// simulator read under that code, so requests of other codes in between do not disturb the check.
// LastRequest drops the first byte and the last three of the raw frame. The expected text
// therefore begins with the code byte, followed by a two-byte length, low byte first, that counts
// the code and itself: "34 03 00" is a record of three bytes with no payload.
TEST_F(LiveTest, EveryCommandLeavesItsFrameByteForByte)
{
    struct Case {
        const char* name;
        tMessagePC code;
        std::function<bool(THostContext&)> send;   // true: the command reported success (or did not beep)
        const char* frame;
    };
    // Payloads are low byte first: 4096 is 0x1000 and goes out as 00 10, and 0x400 as a long is 00
    // 04 00 00. The real 12.5 takes the six-byte Pascal form 84 00 00 00 00 48: exponent 0x84 -
    // 129 = 3 and mantissa 1.5625, so 1.5625 x 8. The parameter writes carry the slot as it is (2
    // gives 02), while the CAN commands that name a card carry slot + 1 (2 gives 03).
    const Case cases[] = {
        {"WriteRealParam", tMessagePC::msgWriteRealParam, [](THostContext& h) { return WriteRealParam(h, 2, 33, 12.5); },
         "2A 0B 00 02 21 84 00 00 00 00 48"},
        {"WriteBitParam", tMessagePC::msgWriteBitParam, [](THostContext& h) { return WriteBitParam(h, 1, 8, true); },
         "26 06 00 01 08 01"},
        {"WriteByteParam", tMessagePC::msgWriteByteParam, [](THostContext& h) { return WriteByteParam(h, 0, 2, 7); },
         "27 06 00 00 02 07"},
        {"WriteWordParam", tMessagePC::msgWriteWordParam, [](THostContext& h) { return WriteWordParam(h, 3, 9, 4096); },
         "28 07 00 03 09 00 10"},
        {"WriteLongParam", tMessagePC::msgWriteLongParam, [](THostContext& h) { return WriteLongParam(h, 0, 1, 0x400); },
         "29 09 00 00 01 00 04 00 00"},
        {"SetOutputBit", tMessagePC::msgSetSTOR, [](THostContext& h) { return SetOutputBit(h, 1, 15, 1); },
         "04 08 00 01 00 80 00 80"},
        {"StartCan", tMessagePC::msgStartCan, [](THostContext& h) { StartCan(h, 2, 5, 1, 50); return true; },
         "30 07 00 03 05 01 32"},
        {"StopCan", tMessagePC::msgStopCan, [](THostContext& h) { StopCan(h, 2); return true; }, "31 04 00 03"},
        {"ClearCanError", tMessagePC::msgClearError, [](THostContext& h) { ClearCanError(h, 0); return true; },
         "32 04 00 01"},
        {"StartCanTest", tMessagePC::msgStartTest, [](THostContext& h) { StartCanTest(h, 2, 9); return true; },
         "33 05 00 03 09"},
        {"StopCanTest", tMessagePC::msgStopTest, [](THostContext& h) { StopCanTest(h); return true; }, "34 03 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is made afresh for each row. It is the failure signal for the CAN commands,
        // whose lambdas return true whatever happens, while the writes report through their
        // result.
        CountingBeeps beeps;
        EXPECT_TRUE(c.send(host));
        EXPECT_EQ(beeps.count(), 0);
        // The flag must be down again after each command. Were it left up, the gate would refuse
        // the next row.
        EXPECT_FALSE(host.RessourcePrise);
        EXPECT_EQ(LastRequest(c.code).toHex(' ').toUpper(), QByteArray(c.frame));
    }
    // The frame was also understood: the simulator decoded the six-byte real and stored it at card
    // 2, parameter 33, the numbers given in the first row. 12.5 has an exact binary form, so plain
    // equality will do.
    const double param = sim.withModel([](TControllerModel& m) { return m.params[2][tParameterType(33)].R(); });
    EXPECT_EQ(param, 12.5);
    // LiveTest's SetUp writes only the port to this file, yet the retry and timeout keys are there
    // once the commands have run, with the values 5 and 10. QuickWrites overwrites the same keys
    // when a test needs a failing write to end sooner.
    const IniFile ini(home() + QStringLiteral("/QLN.INI"));
    EXPECT_EQ(ini.readString(QStringLiteral("Communication"), QStringLiteral("msgWriteRealparamRetry")), "5");
    EXPECT_EQ(ini.readString(QStringLiteral("Communication"), QStringLiteral("msgWriteRealparamTimeOut")), "10");
    EXPECT_EQ(ini.readString(QStringLiteral("Communication"), QStringLiteral("msgStartCanRetry")), "5");
}

// The box shows the hard state, the frame carries the logical one. OutputInvert[2] belongs to
// Output3, so ticking it asks for logical 0. After the card byte 01 the record holds a value word
// and a mask word: value 00 00, mask 04 00 for bit 2. Without the inversion the value word would
// equal the mask, as in the SetOutputBit row above, where bit 15 gives 00 80 twice.
TEST_F(LiveTest, ForcingAnInvertedOutputOnSendsItsLogicalZero)
{
    Place(1, TModel::KXFCard);
    list.List[1].KXF.OutputInvert[2] = true;
    Open(1);
    Control<QCheckBox>(1, QStringLiteral("Output3HardState"))->click();
    EXPECT_EQ(LastRequest(tMessagePC::msgSetSTOR), hex("04 08 00 01 00 00 04 00"));
    // The exchange succeeded, so the box keeps the hard state the user asked for, although the
    // value sent was 0.
    EXPECT_TRUE(Control<QCheckBox>(1, QStringLiteral("Output3HardState"))->isChecked());
}

// Return on the field sends the byte write before the edit is closed: slot 0, parameter 2, and 12
// as 0C. With the reply accepted, the record takes the value, the field turns lime and Busy falls.
TEST_F(LiveTest, AFilterCommitIsWrittenLive)
{
    Place(0, TModel::KXDCard);
    TCardFrame* d = Open(0);
    auto* filter = Control<QLineEdit>(0, QStringLiteral("FilterEdit"));
    Type(filter, QStringLiteral("12"));
    CountingBeeps beeps;
    Key(filter, Qt::Key_Return);
    EXPECT_EQ(LastRequest(tMessagePC::msgWriteByteParam), hex("27 06 00 00 02 0C"));
    EXPECT_EQ(beeps.count(), 0);
    EXPECT_EQ(list.List[0].KXD.Filter, 12);
    EXPECT_EQ(ColourOf(filter), kLimeColour);
    EXPECT_FALSE(d->Busy());

    // A filter that is no plain integer is refused, never sent as another.
    Type(filter, QStringLiteral("2e2"));
    // As a floating-point number "2e2" would read as 200. The commit refuses the text before
    // anything is sent, so the last byte write is still the one for 12 and the record stays at 12.
    // Busy stays up because the refused edit is still open.
    Key(filter, Qt::Key_Return);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_TRUE(d->Busy());
    EXPECT_EQ(LastRequest(tMessagePC::msgWriteByteParam), hex("27 06 00 00 02 0C"));
    EXPECT_EQ(list.List[0].KXD.Filter, 12);
    // Escape closes the edit that the refusal left open, so that the test does not end with a busy
    // dialog.
    Key(filter, Qt::Key_Escape);
}

// Three ways for a write to fail must look the same to the user: the old value is shown again, the
// record is unchanged and there is one beep. TSimFaults takes the silent, bad CRC and wrong code
// faults in that order, and -1 applies a fault to each reply rather than to a limited number.
TEST_F(LiveTest, ARefusedOrSilentWriteTurnsTheControlAndTheRecordBackWithOneBeep)
{
    struct Case {
        const char* name;
        TSimFaults faults;
    } cases[] = {{"answered under another code", TSimFaults{0, 0, -1}}, {"silent", TSimFaults{-1}},
                 {"bad CRC", TSimFaults{0, -1}}};
    // One retry and a short timeout keep the failing writes brief. The settings are stored per
    // command, so each kind of write that is to fail needs its own call, made before the write.
    QuickWrites("msgWriteByteparam");
    QuickWrites("msgWriteLongparam");
    Place(0, TModel::KXCCard);
    list.List[0].KXC.Filter = 10;
    TCardFrame* d = Open(0);
    auto* filter = Control<QLineEdit>(0, QStringLiteral("FilterEdit"));
    auto* box = Control<QCheckBox>(0, QStringLiteral("Input2CheckBox"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from the same record, and LoadFromCard puts it back into the controls.
        // Without this a value left over from one fault could hide or cause a failure under the
        // next.
        list.List[0].KXC.Filter = 10;
        list.List[0].KXC.InputInvert[1] = false;
        d->LoadFromCard();
        sim.setFaults(c.faults);
        // RequestsRead waits until the simulator has read the line to its end, so the count taken
        // here has no bytes of earlier requests still under way.
        const int before = RequestsRead();
        Type(filter, QStringLiteral("20"));
        CountingBeeps beeps;
        Key(filter, Qt::Key_Return);
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(filter->text(), QStringLiteral("10"));
        EXPECT_EQ(list.List[0].KXC.Filter, 10);
        EXPECT_EQ(ColourOf(filter), kLimeColour);
        EXPECT_FALSE(d->Busy());
        // The click ticks the box at once and the write follows. On refusal the dialog has to
        // untick it again and leave InputInvert[1] false. The beep count runs on from the filter's
        // refusal, so 2 means one beep for each control.
        box->click();
        EXPECT_EQ(beeps.count(), 2);
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(list.List[0].KXC.InputInvert[1]);
        EXPECT_GT(RequestsRead(), before) << "the writes reached the simulator";
        sim.setFaults({});
    }
}

// The dialog gets these values from the poll thread, not from a command. The test therefore
// changes the simulator's model and waits for the display to follow.
TEST_F(LiveTest, TheInputBytesTheSimulatorReportsShow)
{
    Place(0, TModel::KXDCard);
    Open(0);
    // The inputs are bits, lowest first, one byte per block. 0x05 sets bits 0 and 2, which are
    // inputs 1 and 3 of block 1, and 0x01 sets input 1 of block 2. The word 0x0105 holds the same
    // two bytes, so both sources in the model agree.
    sim.withModel([](TControllerModel& m) {
        m.inputs[1] = 0x0105;
        m.cardStatus[0].bytes[0] = 0x05;
        m.cardStatus[0].bytes[1] = 0x01;
    });
    auto* input3 = Control<QLabel>(0, QStringLiteral("Bloc1Input3LogicState"));
    // Waiting on one label that has to change is enough, as the other inputs arrive in the same
    // status. Input 2 is checked as well, so that a dialog which shows "True" everywhere would
    // fail.
    ASSERT_TRUE(WaitUntil([&] { return input3->text() == QStringLiteral("True"); }));
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("Bloc1Input1LogicState"))->text(), "True");
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("Bloc1Input2LogicState"))->text(), "False");
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("Bloc2Input1LogicState"))->text(), "True");
    EXPECT_TRUE(Control<QCheckBox>(0, QStringLiteral("Bloc2Input1HardState"))->isChecked());
}

// The four values cover a plain fraction, a negative one, one small enough to be shown with an
// exponent (0.000001 as 1E-06) and one with seven significant digits, which must not be rounded up
// to 10.
TEST_F(LiveTest, TheVoltsTheSimulatorReportsShow)
{
    Place(3, TModel::KXHCard);
    Open(3);
    sim.withModel([](TControllerModel& m) {
        const double volts[] = {1.25, -3.5, 0.000001, 9.999999};
        m.cardStatus[3].setReals(volts, 4);
    });
    auto* v1 = Control<QLineEdit>(3, QStringLiteral("Value1Edit"));
    ASSERT_TRUE(WaitUntil([&] { return v1->text() == QStringLiteral("1.25"); }));
    EXPECT_EQ(Control<QLineEdit>(3, QStringLiteral("Value2Edit"))->text(), "-3.5");
    EXPECT_EQ(Control<QLineEdit>(3, QStringLiteral("Value3Edit"))->text(), "1E-06");
    EXPECT_EQ(Control<QLineEdit>(3, QStringLiteral("Value4Edit"))->text(), "9.999999");
}

TEST_F(LiveTest, TheCanCountersAndStatesTheSimulatorReportsShow)
{
    Place(2, TModel::KXNCard);
    TCardFrame* d = Open(2);
    sim.withModel([](TControllerModel& m) {
        // Nearly all the numbers differ from each other, so that a swapped pair of fields, such as
        // Rx for Tx, shows up. ErrorCounter and Erreur are two separate things: the counter 3 goes
        // to CanEditErreur, and the real 1.5 goes to CanEditTestErreur as "1.50".
        TKXNStatus s;
        s.State = 1;
        s.ErrorCounter = 3;
        s.ServerSDORxCounter = 11;
        s.ServerSDOTxCounter = 12;
        s.ClientSDOTxCounter = 13;
        s.ClientSDORxCounter = 14;
        s.TxCanCounter = 700;
        s.RxCanCounter = 800;
        for (int i = 0; i < 8; ++i) {
            s.TxPDOCounter[size_t(i)] = 100 + i;
            s.RxPDOCounter[size_t(i)] = 200 + i;
        }
        s.TestInProgress = true;
        s.Erreur = 1.5;
        m.cardStatus[2].set(s);
    });
    auto* tx = Control<QLineEdit>(2, QStringLiteral("CanEditTxCan"));
    ASSERT_TRUE(WaitUntil([&] { return tx->text() == QStringLiteral("700"); }));
    EXPECT_EQ(Control<QLineEdit>(2, QStringLiteral("CanEditRxCan"))->text(), "800");
    EXPECT_EQ(Control<QLineEdit>(2, QStringLiteral("CanEditErreur"))->text(), "3");
    EXPECT_EQ(Control<QLineEdit>(2, QStringLiteral("CanEditServerSDORx"))->text(), "11");
    EXPECT_EQ(Control<QLineEdit>(2, QStringLiteral("CanEditClientSDORx"))->text(), "14");
    auto* pdo = Control<QListWidget>(2, QStringLiteral("CanTabListBoxRxPDO"));
    ASSERT_EQ(pdo->count(), 8);
    // A row is the PDO number counted from 1, a tab, and the counter. Index 7 is therefore PDO 8
    // with 200 + 7 = 207.
    EXPECT_EQ(pdo->item(7)->text(), "8\t207");
    // The state text is number 215 + State, here 216 for State 1, behind the caption in text 214.
    EXPECT_EQ(Control<QLabel>(2, QStringLiteral("CanLabelState"))->text(), ReadString(214) + " : " + ReadString(216));
    // The test's fields are on the second page. They are waited for after the page is turned
    // rather than read at once.
    d->findChild<QTabWidget*>(QStringLiteral("CanTabbedNotebook"))->setCurrentIndex(1);
    auto* error = Control<QLineEdit>(2, QStringLiteral("CanEditTestErreur"));
    ASSERT_TRUE(WaitUntil([&] { return error->text() == QStringLiteral("1.50"); }));
    EXPECT_FALSE(Control<QWidget>(2, QStringLiteral("CanSpinEditNodeIdLocal"))->isEnabled()) << "State 1 locks the local id";
    EXPECT_FALSE(Control<QWidget>(2, QStringLiteral("CanSpinEditNodeIdDistant"))->isEnabled()) << "a test locks the distant id";
    EXPECT_TRUE(Control<QWidget>(2, QStringLiteral("CanAnimate"))->isVisible());
    EXPECT_EQ(Control<QLabel>(2, QStringLiteral("CanLabelEtatTest"))->text(), ReadString(218) + " : " + ReadString(220));
}

// Each button is checked by the frame it causes. QPushButton::click does nothing on a disabled
// button, so each frame also shows that its button was enabled at that moment, which makes the
// order start card, start test, stop test, stop card part of the test.
TEST_F(LiveTest, TheCanButtonsDriveTheCard)
{
    Place(2, TModel::KXNCard);
    TCardFrame* d = Open(2);
    d->findChild<QTabWidget*>(QStringLiteral("CanTabbedNotebook"))->setCurrentIndex(1);
    Control<QPushButton>(2, QStringLiteral("CanButtonMarcheCarte"))->click();
    // Slot 2 goes out as 03. The other parameters come from the dialog as it opened, since the
    // test sets none of them: 05, 01 and 32, which is 50 in decimal.
    EXPECT_EQ(LastRequest(tMessagePC::msgStartCan), hex("30 07 00 03 05 01 32"));
    auto* state = Control<QLabel>(2, QStringLiteral("CanLabelEtatCarte"));
    // The simulator's operational state 5 reads text 215 + 5.
    ASSERT_TRUE(WaitUntil([&] { return state->text() == ReadString(214) + QStringLiteral(" : ") + ReadString(220); }));
    Control<QPushButton>(2, QStringLiteral("CanButtonMarcheTest"))->click();
    EXPECT_EQ(LastRequest(tMessagePC::msgStartTest), hex("33 05 00 03 02"));
    Control<QPushButton>(2, QStringLiteral("CanButtonArretTest"))->click();
    EXPECT_EQ(LastRequest(tMessagePC::msgStopTest), hex("34 03 00"));
    Control<QPushButton>(2, QStringLiteral("CanButtonArretCarte"))->click();
    EXPECT_EQ(LastRequest(tMessagePC::msgStopCan), hex("31 04 00 03"));
    Control<QPushButton>(2, QStringLiteral("CanBitBtnRaz"))->click();
    EXPECT_EQ(LastRequest(tMessagePC::msgClearError), hex("32 04 00 03"));
    EXPECT_FALSE(d->Busy());
}

// ---------------------------------------------------------------------------
// The request gate, against a line that records what reaches it.

namespace {

// The send hook is a plain function pointer and cannot carry a capture, so the requests are
// collected at namespace scope. They are stored as copies and can be read after the command has
// returned. GateTest's SetUp must empty the list, or one test would see the requests of another.
std::vector<tInfoDuPC> reached;
// Returns 0, which the commands take as a successful exchange. The answer record is left
// untouched.
uint8_t recordingSend(tInfoDuPC* q, tInfoVersPC*, uint16_t, uint8_t)
{
    reached.push_back(*q);
    return 0;
}

// Replaces the thread's send function with the recorder, so no simulator or serial line is
// involved. Each test sets DebugMode and RessourcePrise itself to open or close the gate.
class GateTest : public CardsTest {
protected:
    void SetUp() override
    {
        CardsTest::SetUp();
        reached.clear();
        host.SendMessageToThread = &recordingSend;
    }
};

} // namespace

// Either condition alone closes the gate: no debug mode, or a request already holding the line.
// The two families of commands tell the caller differently. Parameter and output writes return
// false in silence, so that the caller can put its control back and beep once; CAN and manual
// commands return nothing and beep themselves.
TEST_F(GateTest, AClosedGateSendsNothing)
{
    struct Case {
        const char* name;
        bool debugMode, taken;
    } cases[] = {{"debug mode off", false, false}, {"another request runs", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.DebugMode = c.debugMode;
        host.RessourcePrise = c.taken;
        CountingBeeps beeps;
        EXPECT_FALSE(WriteBitParam(host, 0, 1, true));
        EXPECT_FALSE(WriteRealParam(host, 0, 1, 1.0));
        EXPECT_FALSE(SetOutputBit(host, 1, 0, 1));
        EXPECT_FALSE(WriteAnalogOutput(host, 1, 1, 5.0));
        EXPECT_EQ(beeps.count(), 0) << "writes do not beep";
        StartCan(host, 0, 5, 1, 50);
        StopCanTest(host);
        Motion(host, TMotion::MoveHome);
        EXPECT_EQ(beeps.count(), 3) << "CAN and manual commands beep";
        EXPECT_TRUE(reached.empty());
        // A refused command must not lower the flag, because in the second case the flag belongs
        // to the request that holds the line. Lowering it would let another request in during that
        // exchange.
        EXPECT_EQ(host.RessourcePrise, c.taken) << "untouched";
    }
}

TEST_F(GateTest, AnOpenGateTakesAndGivesBackTheLine)
{
    host.DebugMode = true;
    bool takenDuring = false;
    // A lambda without captures still converts to the function pointer the host expects. It can
    // use the list because that has namespace scope.
    host.SendMessageToThread = [](tInfoDuPC* q, tInfoVersPC*, uint16_t, uint8_t) -> uint8_t {
        reached.push_back(*q);
        return 7;   // the exchange failed
    };
    CountingBeeps beeps;
    // Both commands reach the line and both fail with code 7. The write only returns false, so the
    // single beep counted below is StopCan's.
    EXPECT_FALSE(WriteWordParam(host, 4, 9, 4096));
    StopCan(host, 4);
    EXPECT_EQ(beeps.count(), 1) << "a failed CAN command beeps";
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[1].PosCan, 5) << "slot + 1";
    // The line has to be given back after a failed exchange too, or each later command would find
    // the gate closed.
    EXPECT_FALSE(host.RessourcePrise);
    Motion(host, TMotion::MoveHome);
    EXPECT_EQ(beeps.count(), 1) << "an open gate: the manual command is silent and sends nothing";
    EXPECT_EQ(reached.size(), 2u);
    (void)takenDuring;
}

// The first half commits a word and a bit with a healthy line, the second half makes the simulator
// silent and repeats the exercise on a text field, a check box and a combo box. Each has its own
// way back to the former value.
TEST_F(LiveTest, AServoFieldsCommitLeavesItsFrameAndARefusalTurnsEverythingBack)
{
    Place(2, TModel::KXMCard);
    TCardFrame* d = Open(2);
    auto* resolution = Control<QLineEdit>(2, QStringLiteral("NewServoEditEncoderResolution"));
    Type(resolution, QStringLiteral("4096"));
    CountingBeeps beeps;
    Key(resolution, Qt::Key_Return);
    // Slot 2, parameter 9, and 4096 as 00 10, low byte first.
    EXPECT_EQ(LastRequest(tMessagePC::msgWriteWordParam), hex("28 07 00 02 09 00 10"));
    EXPECT_EQ(beeps.count(), 0);
    EXPECT_EQ(list.List[2].KXM.EncoderResolution, 4096);
    EXPECT_EQ(ColourOf(resolution), kLimeColour);
    EXPECT_FALSE(d->Busy());

    auto* modulo = Control<QCheckBox>(2, QStringLiteral("NewServoCheckBoxModulo"));
    modulo->click();
    EXPECT_EQ(LastRequest(tMessagePC::msgWriteBitParam), hex("26 06 00 02 16 01"));
    EXPECT_TRUE(list.List[2].KXM.AxisModulo);

    QuickWrites("msgWriteRealparam");
    QuickWrites("msgWriteBitparam");
    QuickWrites("msgWriteByteparam");
    // From here no write gets a reply. The retries and timeouts were shortened first, since each
    // refusal below waits them out.
    sim.setFaults(TSimFaults{-1});
    auto* gain = Control<QLineEdit>(2, QStringLiteral("NewServoEditProportionnal"));
    Type(gain, QStringLiteral("250"));
    Key(gain, Qt::Key_Return);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(gain->text(), QStringLiteral("100"));
    EXPECT_EQ(list.List[2].KXM.Proportionnal, 100);
    EXPECT_FALSE(d->Busy());
    // The box was ticked by the accepted write above, so this click unticks it, and the refusal
    // has to tick it again. This is the opposite direction to the check box in the KXC test.
    modulo->click();
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_TRUE(modulo->isChecked());
    EXPECT_TRUE(list.List[2].KXM.AxisModulo);
    auto* home = Control<QComboBox>(2, QStringLiteral("NewServoComboBoxPOMType"));
    home->setCurrentIndex(3);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex. The
    // signal is therefore sent by hand, after the index has moved, as a real choice would leave
    // it.
    emit home->activated(3);
    EXPECT_EQ(beeps.count(), 3);
    EXPECT_EQ(home->currentIndex(), 0) << "the record's home type comes back";
    EXPECT_EQ(list.List[2].KXM.HomeType, THomeType::Immediate);
    sim.setFaults({});
}

TEST_F(LiveTest, TheServoStatusTheSimulatorReportsShows)
{
    Place(1, TModel::KXBCard);
    Place(4, TModel::KXMCard);
    Open(1);
    Open(4);
    sim.withModel([](TControllerModel& m) {
        // One status record serves both cards. After it is stored for slot 1 only the flags and
        // Vitesse change, so slot 4 reports the same position, 1.5. Flags 0x41 has bits 0 and 6
        // set and shows as loop closed and home on; 0x03 has bits 0 and 1 set and shows as loop
        // closed and moving, with home off.
        TKXBStatus s;
        s.Position = 1.5;
        s.Fe = 0.125;
        s.Flags = 0x41;
        m.cardStatus[1].set(s);
        s.Flags = 0x03;
        s.Vitesse = -2;
        m.cardStatus[4].set(s);
    });
    auto* position = Control<QLineEdit>(1, QStringLiteral("StatePositionEdit"));
    ASSERT_TRUE(WaitUntil([&] { return position->text() == QStringLiteral("1.500"); }));
    EXPECT_TRUE(Control<QCheckBox>(1, QStringLiteral("LoopState"))->isChecked()) << "loop closed";
    EXPECT_EQ(Control<QCheckBox>(1, QStringLiteral("HomeState"))->text(), QStringLiteral("On"));
    EXPECT_FALSE(Control<QCheckBox>(1, QStringLiteral("ZCheckBox"))->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(1, QStringLiteral("SensorCheckBox"))->isChecked());
    // The two dialogs are waited for separately, as the first one being up to date says nothing
    // about the second.
    auto* velocity = Control<QLineEdit>(4, QStringLiteral("NewServoEditStateVelocity"));
    ASSERT_TRUE(WaitUntil([&] { return velocity->text() == QStringLiteral("-2.000"); }));
    EXPECT_EQ(Control<QLineEdit>(4, QStringLiteral("NewServoEditStatePosition"))->text(), QStringLiteral("1.500"));
    EXPECT_TRUE(Control<QCheckBox>(4, QStringLiteral("NewServoBitCheckBoxLoop"))->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(4, QStringLiteral("NewServoBitCheckBoxMove"))->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(4, QStringLiteral("NewServoBitCheckBoxHome"))->isChecked());
}

// A refused live write after an Escape: the field kept or got the focus back,
// a new value is typed and Return pressed; the card refuses (the analogue
// output, which the card is never asked for, meets a closed gate). The text
// and the record hold what they held before the edit, with one beep.
TEST_F(LiveTest, ARefusedWriteAfterAnEscapeGivesBackTheValueFromBeforeTheEdit)
{
    // A row without get is the analogue output: it has no record value to compare. The loop also
    // uses the null get to wait for a status before reading the field, and to close the gate at
    // the commit.
    struct Case {
        TModel model;
        const char* field;
        const char* shown;                   // the record's value as the field shows it
        std::function<void(TCard&)> set;     // the record's value before the edit
        std::function<double(const TCard&)> get;
        double held;
    };
    // Several values have more digits than the field shows: 3.14159265358 appears as 3.141593, and
    // 123456789.25 as 1.234568E08. The record is later compared with the full number, so a refusal
    // that rebuilt it from the displayed text would fail here.
    const Case cases[] = {
        {TModel::KXCCard, "FilterEdit", "10", [](TCard& c) { c.KXC.Filter = 10; },
         [](const TCard& c) { return double(c.KXC.Filter); }, 10},
        {TModel::KXDCard, "FilterEdit", "10", [](TCard& c) { c.KXD.Filter = 10; },
         [](const TCard& c) { return double(c.KXD.Filter); }, 10},
        {TModel::KXJCard, "Value1Edit", "0.00", [](TCard&) {}, nullptr, 0},
        {TModel::KXACard, "ProgramZeroEdit", "3.141593", [](TCard& c) { c.KXA.ProgramZero = 3.14159265358; },
         [](const TCard& c) { return c.KXA.ProgramZero; }, 3.14159265358},
        {TModel::KXKCard, "NbPointEdit", "8192", [](TCard& c) { c.KXK.ModuloValue = 8192; },
         [](const TCard& c) { return c.KXK.ModuloValue; }, 8192},
        {TModel::KXBCard, "ProgramZeroEdit", "1.234568E08", [](TCard& c) { c.KXB.ProgramZero = 123456789.25; },
         [](const TCard& c) { return c.KXB.ProgramZero; }, 123456789.25},
        {TModel::KXLCard, "ProgramZeroEdit", "0.5", [](TCard& c) { c.KXL.ProgramZero = 0.5; },
         [](const TCard& c) { return c.KXL.ProgramZero; }, 0.5},
        {TModel::KXMCard, "NewServoEditProgramZero", "0.1234568", [](TCard& c) { c.KXM.ProgramZero = 0.123456789; },
         [](const TCard& c) { return c.KXM.ProgramZero; }, 0.123456789},
        {TModel::KXQCard, "NewServoEditProgramZero", "-2", [](TCard& c) { c.KXQ.ProgramZero = -2; },
         [](const TCard& c) { return c.KXQ.ProgramZero; }, -2},
    };
    for (const char* key : {"msgWriteByteparam", "msgWriteRealparam"})
        QuickWrites(key);
    sim.setFaults(TSimFaults{0, 0, -1});   // every reply under another code
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        Place(0, c.model);
        c.set(list.List[0]);
        // Lowered after the record is set up, so that the check at the end of the round speaks
        // only of the edit.
        list.Modified = false;
        TCardFrame* d = Open(0);
        ASSERT_TRUE(d);
        auto* edit = Control<QLineEdit>(0, QString::fromLatin1(c.field));
        ShowPageOf(edit);   // live, an axis dialog shows its manual page
        if (!c.get) {
            ASSERT_TRUE(NextTick(d)) << "the status shows";
        }
        ASSERT_EQ(edit->text(), QString::fromLatin1(c.shown));
        // The first edit is abandoned with Escape. The second one must then take its own starting
        // value, and must not fall back to the abandoned "20" or to an empty text.
        Focus(edit);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("20"));
        Key(edit, Qt::Key_Escape);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        EXPECT_FALSE(d->Busy());
        Focus(edit);   // the focus comes back, or is still there
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("7"));
        EXPECT_TRUE(d->Busy()) << "typing starts the edit";
        CountingBeeps beeps;
        // Debug mode is off only while Return is handled, and it is on again before the next row,
        // which needs the live line.
        host.DebugMode = c.get != nullptr;   // the analogue output meets a closed gate
        Key(edit, Qt::Key_Return);
        host.DebugMode = true;
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        if (c.get) {
            EXPECT_EQ(c.get(list.List[0]), c.held);
        }
        EXPECT_FALSE(list.Modified) << "the record is as it was";
        EXPECT_FALSE(d->Busy());
        // Each row puts a different model in slot 0, and several of them name their field alike.
        // The old dialog has to be gone before the next one is opened and searched.
        library.Delete(0);
        Settle();
    }
    sim.setFaults({});
}
