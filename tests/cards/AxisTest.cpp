// The servo axis with an SSI encoder and the stepper axis, offscreen by
// objectName (their fields' bounds are in the servo tests' table): activation
// on the first invalid field, the clock divider, the stepper's refused home
// types, the boxes turned back by an invalid page, the group boxes, the
// status; live against the simulator; and the printed lines that depend on a
// box (their line tables are in the print tests' table).
#include "tests/cards/CardsTestSupport.h"
#include "tests/cards/LiveSupport.h"
#include "tests/cards/PrintSupport.h"

#include "cards/CardFrame.h"
#include "cards/ServoDialog.h"
#include "model/services/Language.h"
#include "platform/Beep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

using namespace cards;

namespace {

class AxisTest : public CardsTest {
protected:
    // Leaves a field the activation put under edit.
    void Calm(TCardFrame* d)
    {
        // Escape goes to whichever widget has the focus, so this works only while the field under
        // edit still holds it.
        if (d->Busy())
            Key(QApplication::focusWidget(), Qt::Key_Escape);
        // A failed ASSERT leaves only this helper; the calling test records the failure and runs
        // on.
        ASSERT_FALSE(d->Busy());
    }
};

} // namespace

// Each record is spoiled between Place and Open, so the dialog meets the bad value while it loads.
// The beep, the page and the focus are checked first, then the close is tried.
TEST_F(AxisTest, ActivationLandsOnTheFirstInvalidFieldAndCloseIsRefused)
{
    // Rows that spoil two values pin the order of the checks. With the speed and the proportional
    // gain both 0 the focus lands on page 3, not 2; with the speed and the integral both 0 it
    // lands on the speed, so a zero integral is not what stops the activation.
    struct Case {
        TModel model;
        std::function<void(TCard&)> spoil;
        const char* notebook;
        int page;
        const char* field;
    } cases[] = {
        {TModel::KXLCard, [](TCard& c) { c.KXL.DefaultVelocity = 0; c.KXL.Integral = 0; }, "TabbedNotebook", 2,
         "DefaultSpeedEdit"},
        {TModel::KXLCard, [](TCard& c) { c.KXL.DefaultVelocity = 0; c.KXL.Proportionnal = 0; }, "TabbedNotebook", 3,
         "ProportionnalEdit"},   // regulation is checked before the profile
        {TModel::KXQCard, [](TCard& c) { c.KXQ.THigh = 600; c.KXQ.HomeVelocity = 0; }, "NewServoTabbedNotebook", 3,
         "NewServoEditPOMSpeed"},   // homing is checked before the motor
        {TModel::KXQCard, [](TCard& c) { c.KXQ.THigh = 600; }, "NewServoTabbedNotebook", 1, "NewServoEditTHigh"},
        {TModel::KXQCard, [](TCard& c) { c.KXQ.HomeType = THomeType(1); }, "NewServoTabbedNotebook", 3,
         "NewServoComboBoxPOMType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Place(0, c.model);
        c.spoil(list.List[0]);
        // Created before Open, since the beep to be counted comes during the opening itself.
        CountingBeeps beeps;
        TCardFrame* d = Open(0);
        ASSERT_TRUE(d);
        EXPECT_GE(beeps.count(), 1);
        EXPECT_EQ(Control<QTabWidget>(0, QString::fromLatin1(c.notebook))->currentIndex(), c.page);
        EXPECT_EQ(FocusName(), QString::fromLatin1(c.field));
        // Ends the edit first, so that the close is refused for the invalid page and not for a
        // field still being edited.
        Calm(d);
        d->close();
        Settle();
        EXPECT_EQ(library.Dialog(0), d) << "an invalid page keeps the dialog open";
        // The refused close leaves the dialog standing, so it is removed through the library
        // before the next case places its card in the same slot.
        library.Delete(0);
        Settle();
    }
    // Checked once after the loop: over all the cases, neither opening a spoiled card nor refusing
    // its close may raise a notification.
    EXPECT_EQ(notifications, 0);
}

// A stepper's record holding a home type the card cannot run: the page
// check that refuses it is named in one box with the type's own text when
// the user's action meets it (Enter on a field of its page, the close), and
// the record keeps its type.
TEST_F(AxisTest, ARefusedHomeTypeHeldByTheRecordIsNamedWhenEnterOrTheCloseMeetsIt)
{
    enum class TAction { EnterOnTheSpeed, Close };
    // Each action gets a freshly placed card and a new dialog, so the message of one cannot be
    // counted for the other.
    for (TAction action : {TAction::EnterOnTheSpeed, TAction::Close}) {
        SCOPED_TRACE(int(action));
        Place(0, TModel::KXQCard);
        list.List[0].KXQ.HomeType = THomeType(1);
        TCardFrame* d = Open(0);
        Calm(d);
        // Read from the record rather than written as a number, so the test does not depend on the
        // speed a newly placed card holds.
        const double speedBefore = list.List[0].KXQ.HomeVelocity;
        // Drops whatever the opening may have shown; the count of one below then belongs to the
        // action alone.
        messages.clear();
        if (action == TAction::EnterOnTheSpeed) {
            auto* speed = Control<QLineEdit>(0, QStringLiteral("NewServoEditPOMSpeed"));
            ShowPageOf(speed);
            Type(speed, QStringLiteral("12"));
            Key(speed, Qt::Key_Return);
            // The typed 12 is not at fault: it is not stored because the home type on the same
            // page is refused, and a page is taken or refused as one.
            EXPECT_EQ(list.List[0].KXQ.HomeVelocity, speedBefore) << "the page is refused whole";
        } else {
            d->close();
            Settle();
        }
        EXPECT_EQ(library.Dialog(0), d);
        // An ASSERT, because the next line reads the first message and must not run on an empty
        // list.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, ReadString(244));
        EXPECT_EQ(list.List[0].KXQ.HomeType, THomeType(1));
        library.Delete(0);
        Settle();
    }
}

// The expected texts fit 5000 / divisor cut to a whole number: 50 gives 100, 25 gives 200. A
// stored 0 has no quotient and shows 312, which is what 16 would give (312.5).
TEST_F(AxisTest, TheClockDividerShowsAndStoresItsSeries)
{
    Place(0, TModel::KXLCard);
    list.List[0].KXL.EncoderDivisor = 0;
    TCardFrame* d = Open(0);
    auto* freq = Control<QLineEdit>(0, QStringLiteral("FreqEdit"));
    EXPECT_EQ(freq->text(), QStringLiteral("312"));
    EXPECT_EQ(list.List[0].KXL.EncoderDivisor, 0) << "loading leaves the record";
    d->close();
    Settle();
    EXPECT_EQ(list.List[0].KXL.EncoderDivisor, 0) << "a divider the user did not step stays the record's";

    // A second slot starts from a known divisor, the low end of the shown series: Down has to
    // leave 50 alone, and Up then steps to 25, which doubles the shown number.
    Place(1, TModel::KXLCard);
    list.List[1].KXL.EncoderDivisor = 50;
    Open(1);
    auto* down = Control<QToolButton>(1, QStringLiteral("FreqSpinButtonDown"));
    auto* up = Control<QToolButton>(1, QStringLiteral("FreqSpinButtonUp"));
    down->click();
    EXPECT_EQ(Control<QLineEdit>(1, QStringLiteral("FreqEdit"))->text(), QStringLiteral("100")) << "50 stays";
    up->click();
    EXPECT_EQ(Control<QLineEdit>(1, QStringLiteral("FreqEdit"))->text(), QStringLiteral("200"));
    EXPECT_EQ(list.List[1].KXL.EncoderDivisor, 25);
    // An invalid page keeps the divider.
    auto* points = Control<QLineEdit>(1, QStringLiteral("NbPointEdit"));
    // setText changes the text without Enter, so the bad 0 is still waiting in the field when the
    // spin button is clicked. The click has to check the page before it steps the divider.
    points->setText(QStringLiteral("0"));
    // Starts counting only now, so the single beep expected is that of the refused step and not of
    // the clicks before it.
    CountingBeeps beeps;
    up->click();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(list.List[1].KXL.EncoderDivisor, 25);
    // The refusal also takes the user to the field at fault, not back to the divider.
    EXPECT_EQ(FocusName(), QStringLiteral("NbPointEdit"));
}

TEST_F(AxisTest, AStepperHomeTypeWithoutAZeroPulseShowsItsTextAndLeavesTheRecord)
{
    Place(0, TModel::KXQCard);
    list.List[0].KXQ.HomeType = THomeType::SensorPositiveDirection;
    TCardFrame* d = Open(0);
    Calm(d);
    auto* home = Control<QComboBox>(0, QStringLiteral("NewServoComboBoxPOMType"));
    // Each refused index starts from the same record, as the previous refusal must have left it
    // unchanged; a type that slipped through would also fail the rounds after it.
    for (int refused : {1, 2, 7, 8, 9, 10}) {
        SCOPED_TRACE(refused);
        messages.clear();
        home->setCurrentIndex(refused);
        // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the test
        // sends it itself. Without it the dialog's handler for a pick would not run.
        emit home->activated(refused);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, ReadString(244));
        EXPECT_EQ(home->currentIndex(), 0) << "back to the first type";
        EXPECT_EQ(list.List[0].KXQ.HomeType, THomeType::SensorPositiveDirection);
        EXPECT_FALSE(d->Busy());
    }
    // The counterpart: an accepted index must show no text and must reach the record, which proves
    // that the loop above was not refused for some other reason.
    messages.clear();
    home->setCurrentIndex(5);
    emit home->activated(5);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(list.List[0].KXQ.HomeType, THomeType::FastSensorPositiveDirection);
}

// The boxes do not hold the invalid values themselves: a click on any of them has to check the
// page, find another field wrong, and undo the tick.
TEST_F(AxisTest, AnInvalidPageTurnsTheBoxBackTheSinusToo)
{
    struct Case {
        TModel model;
        const char* box;
    } cases[] = {
        {TModel::KXQCard, "NewServoCheckBoxSinus"},
        {TModel::KXQCard, "NewServoCheckBoxLimit"},
        {TModel::KXQCard, "NewServoCheckBoxEnableInvert"},
        {TModel::KXLCard, "SinusCheckBox"},
        {TModel::KXLCard, "LimitCheckBox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Place(0, c.model);
        TCard& r = list.List[0];
        // The KXQ and KXL members are both set whatever the case's card is, so one preparation
        // serves the two models.
        r.KXQ.SinusValue = r.KXL.SinusValue = 20;   // refused by the profile page
        // A minimum of 10 above a maximum of 5 makes the thrust limits contradict each other.
        r.KXQ.MinimalThrust = r.KXL.MinimalThrust = 10;
        r.KXQ.MaximalThrust = r.KXL.MaximalThrust = 5;
        r.KXQ.THigh = 0;                            // refused by the motor page
        TCardFrame* d = Open(0);
        // The spoiled values put a field under edit at opening; it is left first, so that the
        // click is the only action under test.
        Calm(d);
        auto* b = Control<QCheckBox>(0, QString::fromLatin1(c.box));
        const std::vector<uint8_t> before(r.Bytes.begin(), r.Bytes.end());
        // The click toggles the box, so the test relies on a newly placed card having these flags
        // off: unticked afterwards then means that the tick was undone.
        b->click();
        EXPECT_FALSE(b->isChecked()) << "turned back";
        // The flags of both models are read together, so a tick stored under the wrong member
        // would show as well.
        EXPECT_FALSE(r.KXQ.Sinus || r.KXL.Sinus || r.KXQ.ThrustsActivation || r.KXL.ThrustsActivation ||
                     r.KXQ.EnableInvert);
        EXPECT_FALSE(d->Busy());
        // The box must stay usable after the refusal, so that the user can try again once the page
        // is corrected.
        EXPECT_TRUE(b->isEnabled());
        library.Delete(0);
        Settle();
    }
}

TEST_F(AxisTest, EveryPageShowsItsGroupBoxesWithTheirCaptions)
{
    // The numbers are string table entries, read through ReadString at run time, so the comparison
    // follows the table and not one fixed wording.
    struct Case {
        TModel model;
        std::vector<std::pair<const char*, int>> groups;   // name, text
    } cases[] = {
        {TModel::KXLCard, {{"DiversGroupBox", 103}, {"ModuloGroupBox", 146}, {"EncoderGroupBox", 147},
                           {"PIDGroupBox", 37}, {"ErrorGroupBox", 43}, {"LimitGroupBox", 54}}},
        {TModel::KXQCard, {{"NewServoGroupBoxDivers", 103}, {"NewServoGroupBoxEncoder", 237},
                           {"NewServoGroupBoxModulo", 51}, {"NewServoGroupBoxAdvanced", 248},
                           {"NewServoGroupBoxLimit", 54}, {"NewServoGroupBoxState", 107}}},
        {TModel::KXBCard, {{"DiversGroupBox", 103}, {"EncoderGroupBox", 47}, {"ModuloGroupBox", 51},
                           {"PIDGroupBox", 37}, {"ErrorGroupBox", 43}, {"LimitGroupBox", 54}}},
        {TModel::KXMCard, {{"NewServoGroupBoxDivers", 103}, {"NewServoGroupBoxEncoder", 47},
                           {"NewServoGroupBoxModulo", 51}, {"NewServoGroupBoxPID", 37}, {"NewServoGroupBoxError", 43},
                           {"NewServoGroupBoxAnticipation", 184}, {"NewServoGroupBoxOutputVoltage", 143},
                           {"NewServoGroupBoxTorque", 185}, {"NewServoGroupBoxFilter", 189},
                           {"NewServoGroupBoxLimit", 54}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        Place(0, c.model);
        TCardFrame* d = Open(0);
        // Found by type and not by name, because the notebook is named differently from card to
        // card.
        auto* notebook = d->findChild<QTabWidget*>();
        for (const auto& [name, text] : c.groups) {
            auto* g = Control<QGroupBox>(0, QString::fromLatin1(name));
            ASSERT_TRUE(g) << name;
            EXPECT_EQ(g->title(), ReadString(uint16_t(text))) << name;
            QWidget* page = g;
            // Climbs from the group box to the ancestor that is itself a page of the notebook;
            // indexOf is negative for anything else. The parent check ends the climb at the top
            // window if no page is found.
            while (page->parentWidget() && notebook->indexOf(page) < 0)
                page = page->parentWidget();
            // Widgets on a tab that is not in front are not visible, so the page is raised and
            // events are run before visibility is tested.
            notebook->setCurrentWidget(page);
            QCoreApplication::processEvents();
            EXPECT_TRUE(g->isVisible()) << name;
            // Guards against an empty frame drawn beside its controls: they have to be its
            // children.
            EXPECT_FALSE(g->findChildren<QWidget*>().isEmpty()) << name << " frames its controls";
        }
        library.Delete(0);
        Settle();
    }
}

TEST_F(AxisTest, TheStatusShowsPositionAndFlags)
{
    // The SSI servo card is given a TKXBStatus, the stepper its own TKXQStatus. Both flag bytes
    // have two bits set, and each bit has to tick a box of its own.
    TKXBStatus ssi;
    ssi.Position = 1.5;
    ssi.Fe = -0.25;
    ssi.Flags = 0x11;
    TKXQStatus stepper;
    stepper.Position = 1.5;
    stepper.Vitesse = 12;
    stepper.Flags = 0x41;
    Place(0, TModel::KXLCard);
    Place(1, TModel::KXQCard);
    TCardStatus s0, s1;
    s0.set(ssi);
    s1.set(stepper);
    SetStatus(0, s0);
    SetStatus(1, s1);
    // Called before either dialog opens; the notebook is then expected to open on page 5 instead
    // of a page of settings.
    library.Manual();
    TCardFrame* a = Open(0);
    TCardFrame* b = Open(1);
    // The fields are read only after a tick of their dialog has shown the status; without one the
    // checks would see the state left by the opening.
    ASSERT_TRUE(NextTick(a));
    ASSERT_TRUE(NextTick(b));
    // Status values are shown with three decimals, trailing zeros kept, unlike the record fields,
    // which drop them.
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("StatePositionEdit"))->text(), QStringLiteral("1.500"));
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("StateErrorEdit"))->text(), QStringLiteral("-0.250"));
    EXPECT_TRUE(Control<QCheckBox>(0, QStringLiteral("LoopState"))->isChecked());
    EXPECT_EQ(Control<QCheckBox>(0, QStringLiteral("LoopState"))->text(), ReadString(112));
    EXPECT_TRUE(Control<QCheckBox>(0, QStringLiteral("SensorCheckBox"))->isChecked());
    EXPECT_EQ(Control<QTabWidget>(0, QStringLiteral("TabbedNotebook"))->currentIndex(), 5) << "live: the manual page";

    EXPECT_EQ(Control<QLineEdit>(1, QStringLiteral("NewServoEditStatePosition"))->text(), QStringLiteral("1.500"));
    EXPECT_EQ(Control<QLineEdit>(1, QStringLiteral("NewServoEditStateVelocity"))->text(), QStringLiteral("12.000"));
    // 0x41 ticks only the loop and the home.
    for (const char* box : {"NewServoBitCheckBoxLoop", "NewServoBitCheckBoxHome"})
        EXPECT_TRUE(Control<QCheckBox>(1, QString::fromLatin1(box))->isChecked()) << box;
    // The boxes that must stay off matter as much as the two that are on: a bit wired to two boxes
    // would be caught here.
    for (const char* box : {"NewServoBitCheckBoxMove", "NewServoBitCheckBoxEnable", "NewServoBitCheckBoxILimit",
                            "NewServoBitCheckBoxSensor1", "NewServoBitCheckBoxSensor2"})
        EXPECT_FALSE(Control<QCheckBox>(1, QString::fromLatin1(box))->isChecked()) << box;
    EXPECT_TRUE(Control<QCheckBox>(1, QStringLiteral("NewServoBitCheckBoxLoop"))->text().isEmpty());
    // 0x0C shares no bit with 0x41, so this tick must switch boxes off as well as on; a display
    // that only ever added ticks would fail on the loop box.
    stepper.Flags = 0x0C;
    s1.set(stepper);
    SetStatus(1, s1);
    ASSERT_TRUE(NextTick(b));
    EXPECT_TRUE(Control<QCheckBox>(1, QStringLiteral("NewServoBitCheckBoxEnable"))->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(1, QStringLiteral("NewServoBitCheckBoxILimit"))->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(1, QStringLiteral("NewServoBitCheckBoxLoop"))->isChecked());
}

TEST_F(AxisTest, EachFieldShowsItsRecordInItsSeriesFormat)
{
    // Each value sits at an edge of its format. 12345678901 to 10 digits is 1.234567890E10, and
    // the trailing zero is dropped. For the stepper 0.0001 is still fixed while 0.00001 turns to
    // 1E-5, and 32000000, with 8 integer digits, becomes 3.2E7.
    struct Case {
        TModel model;
        std::function<void(TCard&)> set;
        const char* field;
        const char* text;
    } cases[] = {
        // The SSI servo: 10 digits for the points, 7 with two exponent digits, 3 with one.
        {TModel::KXLCard, [](TCard& c) { c.KXL.ModuloValue = 12345678901; }, "NbPointEdit", "1.23456789E10"},
        {TModel::KXLCard, [](TCard& c) { c.KXL.ProgramZero = 12345678; }, "ProgramZeroEdit", "1.234568E07"},
        {TModel::KXLCard, [](TCard& c) { c.KXL.UnitPerRevolution = 0.000001; }, "StepPerRotationEdit", "1E-06"},
        {TModel::KXLCard, [](TCard& c) { c.KXL.SinusValue = 1234; }, "SinvalEdit", "1.23E3"},
        {TModel::KXLCard, [](TCard& c) { c.KXL.EncoderBits = 13; }, "NbBitEdit", "13"},
        {TModel::KXLCard, [](TCard& c) { c.KXL.Proportionnal = 65535; }, "ProportionnalEdit", "65535"},
        {TModel::KXLCard, [](TCard& c) { c.KXL.EncoderDivisor = 7; }, "FreqEdit", "714"},
        // The stepper: the shortest exponent, fixed from 0.0001 to 7 integer digits.
        {TModel::KXQCard, [](TCard& c) { c.KXQ.DefaultVelocity = 32000000; }, "NewServoEditDefaultSpeed", "3.2E7"},
        {TModel::KXQCard, [](TCard& c) { c.KXQ.ProgramZero = 0.00001; }, "NewServoEditProgramZero", "1E-5"},
        {TModel::KXQCard, [](TCard& c) { c.KXQ.HomeShift = 0.0001; }, "NewServoEditPOMStopDistance", "0.0001"},
        {TModel::KXQCard, [](TCard& c) { c.KXQ.THigh = 511; }, "NewServoEditTHigh", "511"},
        {TModel::KXQCard, [](TCard& c) { c.KXQ.SinusValue = 2.5; }, "NewServoEditSinval", "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Place(0, c.model);
        // The record is changed before Open because opening is what loads the fields; nothing is
        // typed, so the text is the pure display of the stored value.
        c.set(list.List[0]);
        Open(0);
        EXPECT_EQ(Control<QLineEdit>(0, QString::fromLatin1(c.field))->text(), QString::fromLatin1(c.text));
        library.Delete(0);
        Settle();
    }
}

// ---------------------------------------------------------------------------
// Live, against the simulator.

TEST_F(LiveTest, SsiServoAndStepperCommitsLeaveTheirFrames)
{
    Place(3, TModel::KXLCard);
    Open(3);
    // In a frame the second byte is the whole length, the fourth the slot, the fifth the
    // parameter; the value follows, low byte first, so 4096 is 00 10. A real has six bytes: for
    // 12.5, 84 is the exponent 3 plus 129 and 48 the fraction of 1.5625, as 12.5 = 8 x 1.5625.
    ExpectCommits(3, {
        {"NbBitEdit", "12", tMessagePC::msgWriteByteParam, "27 06 00 03 16 0C"},
        {"EncoderResolutionEdit", "4096", tMessagePC::msgWriteWordParam, "28 07 00 03 09 00 10"},
        {"NbPointEdit", "12.5", tMessagePC::msgWriteRealParam, "2A 0B 00 03 17 84 00 00 00 00 48"},
        {"ProportionnalEdit", "250", tMessagePC::msgWriteRealParam, "2A 0B 00 03 0F 88 00 00 00 00 7A"},
    });
    EXPECT_EQ(list.List[3].KXL.EncoderBits, 12);
    EXPECT_EQ(list.List[3].KXL.EncoderResolution, 4096);
    // A step is sent at once, without Enter: the last byte, 19, is the new divisor 25, the same
    // number the record then holds.
    Control<QToolButton>(3, QStringLiteral("FreqSpinButtonDown"))->click();
    EXPECT_EQ(LastRequest(tMessagePC::msgWriteByteParam), hex("27 06 00 03 08 19"));
    EXPECT_EQ(list.List[3].KXL.EncoderDivisor, 25);
    Control<QCheckBox>(3, QStringLiteral("RefInvertCheckBox"))->click();
    EXPECT_EQ(LastRequest(tMessagePC::msgWriteBitParam), hex("26 06 00 03 04 01"));
    EXPECT_TRUE(list.List[3].KXL.VoltageCommandInvert);

    Place(6, TModel::KXQCard);
    Open(6);
    // 511 goes out as FF 01, low byte first, and the slot byte is now 06. The two records checked
    // afterwards show that a commit is stored as well as sent.
    ExpectCommits(6, {
        {"NewServoEditTHigh", "100", tMessagePC::msgWriteWordParam, "28 07 00 06 02 64 00"},
        {"NewServoEditTSetupHold", "511", tMessagePC::msgWriteWordParam, "28 07 00 06 03 FF 01"},
        {"NewServoEditEncoderResolution", "4096", tMessagePC::msgWriteWordParam, "28 07 00 06 09 00 10"},
        {"NewServoEditPOMSpeed", "12.5", tMessagePC::msgWriteRealParam, "2A 0B 00 06 1F 84 00 00 00 00 48"},
    });
    EXPECT_EQ(list.List[6].KXQ.THigh, 100);
    EXPECT_EQ(list.List[6].KXQ.TSetupHold, 511);
    Control<QCheckBox>(6, QStringLiteral("NewServoCheckBoxEnableInvert"))->click();
    EXPECT_EQ(LastRequest(tMessagePC::msgWriteBitParam), hex("26 06 00 06 0B 01"));
    EXPECT_TRUE(list.List[6].KXQ.EnableInvert);
    auto* home = Control<QComboBox>(6, QStringLiteral("NewServoComboBoxPOMType"));
    // The index is sent as it stands: 4 in the box is 04 in the frame and type 4 in the record.
    home->setCurrentIndex(4);
    emit home->activated(4);
    EXPECT_EQ(LastRequest(tMessagePC::msgWriteByteParam), hex("27 06 00 06 11 04"));
    EXPECT_EQ(list.List[6].KXQ.HomeType, THomeType(4));
}

TEST_F(LiveTest, ARefusedStepperWriteTurnsTextBoxAndRecordBackWithOneBeep)
{
    Place(6, TModel::KXQCard);
    TCardFrame* d = Open(6);
    QuickWrites("msgWriteWordparam");
    QuickWrites("msgWriteBitparam");
    // The faults are switched on only after the dialog has opened, so that they meet the writes
    // under test and not the opening.
    sim.setFaults(TSimFaults{-1});
    CountingBeeps beeps;
    auto* high = Control<QLineEdit>(6, QStringLiteral("NewServoEditTHigh"));
    Type(high, QStringLiteral("200"));
    Key(high, Qt::Key_Return);
    EXPECT_EQ(beeps.count(), 1);
    // 8 is what the record held before the typing; a refused write must put the old value back in
    // the field and keep it in the record.
    EXPECT_EQ(high->text(), QStringLiteral("8"));
    EXPECT_EQ(list.List[6].KXQ.THigh, 8);
    EXPECT_FALSE(d->Busy());
    auto* invert = Control<QCheckBox>(6, QStringLiteral("NewServoCheckBoxPulseInvert"));
    invert->click();
    // The counter runs on from the first refusal, so 2 means exactly one more beep for the box.
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_FALSE(invert->isChecked());
    EXPECT_FALSE(list.List[6].KXQ.PulseInvert);
    // Takes the faults away again, so that whatever follows in the fixture meets a simulator that
    // answers normally.
    sim.setFaults({});
}

TEST_F(LiveTest, TheSsiServoAndStepperStatusTheSimulatorReportsShows)
{
    Place(1, TModel::KXLCard);
    Place(4, TModel::KXQCard);
    Open(1);
    Open(4);
    // The status is changed after both dialogs are open, so the new values must travel from the
    // simulator to the screen by the running poll. Slots 1 and 4 differ, so a status shown in the
    // wrong dialog would be noticed.
    sim.withModel([](TControllerModel& m) {
        TKXBStatus s;
        s.Position = 1.5;
        s.Fe = 0.125;
        s.Flags = 0x11;
        m.cardStatus[1].set(s);
        TKXQStatus q;
        q.Position = 1.5;
        q.Vitesse = -2;
        q.Flags = 0x41;
        m.cardStatus[4].set(q);
    });
    auto* position = Control<QLineEdit>(1, QStringLiteral("StatePositionEdit"));
    // The arrival time is not known, so the test waits for one field and then reads the flags of
    // the same status directly. If it does not arrive, the ASSERT stops here instead of reporting
    // each stale box.
    ASSERT_TRUE(WaitUntil([&] { return position->text() == QStringLiteral("1.500"); }));
    EXPECT_TRUE(Control<QCheckBox>(1, QStringLiteral("LoopState"))->isChecked()) << "loop closed";
    EXPECT_TRUE(Control<QCheckBox>(1, QStringLiteral("SensorCheckBox"))->isChecked());
    auto* velocity = Control<QLineEdit>(4, QStringLiteral("NewServoEditStateVelocity"));
    // The negative value also checks that the sign survives the way from the simulator to the
    // field.
    ASSERT_TRUE(WaitUntil([&] { return velocity->text() == QStringLiteral("-2.000"); }));
    EXPECT_EQ(Control<QLineEdit>(4, QStringLiteral("NewServoEditStatePosition"))->text(), QStringLiteral("1.500"));
    EXPECT_TRUE(Control<QCheckBox>(4, QStringLiteral("NewServoBitCheckBoxLoop"))->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(4, QStringLiteral("NewServoBitCheckBoxHome"))->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(4, QStringLiteral("NewServoBitCheckBoxMove"))->isChecked());
}

// ---------------------------------------------------------------------------
// The printed pages.

TEST_F(PrintTest, TheSinusValueAndTheCardInputPrintOnlyWhenTicked)
{
    Place(2, TModel::KXQCard, QStringLiteral("AXIS"));
    // The box and its value are both set in the record and the page is printed from there; the
    // dialog is not opened.
    list.List[2].KXQ.Sinus = true;
    list.List[2].KXQ.SinusValue = 2.5;
    list.List[2].KXQ.HomeCardInput = true;
    const Page page = PrintSlot(2);
    // The ticked state and its value are looked for at the same height, 0.275, as they share a
    // printed line. On failure the text around that height is shown.
    EXPECT_TRUE(Find(page, QStringLiteral("On"), 0.275)) << Around(page, 0.275).toStdString();
    EXPECT_TRUE(Find(page, QStringLiteral("2.5"), 0.275)) << Around(page, 0.275).toStdString();
    ExpectAt(page, QStringLiteral("Utiliser"), 0.2, 0.425);
    // The height is the one where Utiliser was just found: with the card input ticked, that line
    // must not carry the other word as well.
    EXPECT_FALSE(Find(page, QStringLiteral("Entrée"), 0.425)) << Around(page, 0.425).toStdString();
}
