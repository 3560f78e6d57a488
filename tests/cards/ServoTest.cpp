// The servo axis dialogs of both series, offscreen by objectName: each
// field's bounds through its page's check, whole-only gains and resolutions,
// activation on the first invalid field, a close refused on an invalid page,
// the option boxes turned back by an invalid page, the status, the general
// formats, and the printed page against its line table.
#include "tests/cards/CardsTestSupport.h"

#include "cards/CardFrame.h"
#include "cards/ServoDialog.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>

using namespace cards;

namespace {

// One row is one text typed into one field of a freshly placed card and confirmed with Return. The
// page is compared for refused rows only; in accepted rows it just tells where the field sits.
struct BoundCase {
    TModel model;
    const char* field;
    const char* text;
    int page;          // the page a refusal shows
    bool accepted;
};

// The two series name their controls differently: KXM and KXQ carry the NewServo prefix, the other
// models do not. A row with a new model needs its notebook name to come out right here, or the
// page check finds no notebook.
const char* notebookOf(TModel m)
{
    return m == TModel::KXMCard || m == TModel::KXQCard ? "NewServoTabbedNotebook" : "TabbedNotebook";
}

// Rows mostly come as neighbours around a limit, such as 65535 accepted and 65536 refused, so a
// limit moved by one shows up. For whole-only fields the notation counts as well as the value:
// 100.0 and 1E3 are whole numbers and are still refused. Rows do not build on each other, because
// the card is placed anew for each one.
const BoundCase kBounds[] = {
    {TModel::KXMCard, "NewServoEditEncoderResolution", "65535", 1, true},
    {TModel::KXMCard, "NewServoEditEncoderResolution", "65536", 1, false},
    {TModel::KXMCard, "NewServoEditEncoderResolution", "0", 1, false},
    {TModel::KXMCard, "NewServoEditEncoderResolution", "100.0", 1, false},   // integers only
    {TModel::KXMCard, "NewServoEditEncoderResolution", "1E3", 1, false},
    {TModel::KXMCard, "NewServoEditSinval", "10", 2, true},
    {TModel::KXMCard, "NewServoEditSinval", "10.01", 2, false},
    {TModel::KXMCard, "NewServoEditProportionnal", "0", 3, false},
    {TModel::KXMCard, "NewServoEditProportionnal", "320000", 3, true},
    {TModel::KXMCard, "NewServoEditProportionnal", "320000.5", 3, false},
    {TModel::KXMCard, "NewServoEditIntegral", "32000000", 3, true},
    {TModel::KXMCard, "NewServoEditControlVoltageOffset", "-10", 3, true},
    {TModel::KXMCard, "NewServoEditControlVoltageOffset", "10.5", 3, false},
    {TModel::KXMCard, "NewServoEditBreaking", "1", 4, true},
    {TModel::KXMCard, "NewServoEditBreaking", "1.01", 4, false},
    {TModel::KXMCard, "NewServoEditProgramZero", "abc", 0, false},
    {TModel::KXMCard, "NewServoEditPOMSpeed", "0", 5, false},
    {TModel::KXBCard, "ProportionnalEdit", "65535", 3, true},
    {TModel::KXBCard, "ProportionnalEdit", "65536", 3, false},
    {TModel::KXBCard, "ProportionnalEdit", "0", 3, false},
    {TModel::KXBCard, "IntegralEdit", "65536", 3, false},
    {TModel::KXBCard, "IntegralEdit", "12.5", 3, false},    // integers only
    {TModel::KXBCard, "DeriveEdit", "0", 3, true},
    {TModel::KXBCard, "EncoderResolutionEdit", "1000.7", 1, false},
    {TModel::KXBCard, "StepPerRotationEdit", "100000", 1, true},
    {TModel::KXBCard, "SinvalEdit", "-0.5", 2, false},
    {TModel::KXBCard, "SinvalEdit", "0", 2, true},
    // The servo axis with an SSI encoder.
    {TModel::KXLCard, "EncoderResolutionEdit", "65535", 1, true},
    {TModel::KXLCard, "EncoderResolutionEdit", "65536", 1, false},
    {TModel::KXLCard, "EncoderResolutionEdit", "4096.5", 1, false},   // integers only
    {TModel::KXLCard, "NbBitEdit", "25", 1, true},
    {TModel::KXLCard, "NbBitEdit", "26", 1, false},
    {TModel::KXLCard, "NbBitEdit", "0", 1, false},
    {TModel::KXLCard, "NbBitEdit", "12.0", 1, false},
    {TModel::KXLCard, "NbPointEdit", "0", 1, false},
    {TModel::KXLCard, "NbPointEdit", "8192", 1, true},
    {TModel::KXLCard, "SinvalEdit", "10", 2, true},
    {TModel::KXLCard, "SinvalEdit", "10.05", 2, false},
    {TModel::KXLCard, "SinvalEdit", "-0.1", 2, false},
    {TModel::KXLCard, "DefaultSpeedEdit", "0", 2, false},
    {TModel::KXLCard, "ProportionnalEdit", "0", 3, false},
    {TModel::KXLCard, "ProportionnalEdit", "65535", 3, true},
    {TModel::KXLCard, "IntegralEdit", "0", 3, true},
    {TModel::KXLCard, "IntegralEdit", "65536", 3, false},
    {TModel::KXLCard, "DeriveEdit", "65536", 3, false},
    {TModel::KXLCard, "OutputVelocityEdit", "65536", 3, false},
    {TModel::KXLCard, "VelocityFeedForwardEdit", "65536", 3, false},
    {TModel::KXLCard, "VelocityFeedForwardEdit", "2.5", 3, false},
    {TModel::KXLCard, "MinLimitEdit", "x", 4, false},
    // The stepper axis.
    {TModel::KXQCard, "NewServoEditEncoderResolution", "65535", 1, true},
    {TModel::KXQCard, "NewServoEditEncoderResolution", "65536", 1, false},
    {TModel::KXQCard, "NewServoEditEncoderResolution", "2.5", 1, false},   // integers only
    {TModel::KXQCard, "NewServoEditTHigh", "511", 1, true},
    {TModel::KXQCard, "NewServoEditTHigh", "512", 1, false},
    {TModel::KXQCard, "NewServoEditTHigh", "0", 1, false},
    {TModel::KXQCard, "NewServoEditTHigh", "10.5", 1, false},
    {TModel::KXQCard, "NewServoEditTSetupHold", "511", 1, true},
    {TModel::KXQCard, "NewServoEditTSetupHold", "512", 1, false},
    {TModel::KXQCard, "NewServoEditTSetupHold", "1E2", 1, false},
    {TModel::KXQCard, "NewServoEditModuloValue", "0", 1, false},
    {TModel::KXQCard, "NewServoEditSinval", "10", 2, true},
    {TModel::KXQCard, "NewServoEditSinval", "10.01", 2, false},
    {TModel::KXQCard, "NewServoEditDefaultAcc", "0", 2, false},
    {TModel::KXQCard, "NewServoEditPOMSpeed", "0", 3, false},
    {TModel::KXQCard, "NewServoEditPOMStopDistance", "-5", 3, true},
    {TModel::KXQCard, "NewServoEditMaxLimit", "?", 4, false},
};

class ServoTest : public CardsTest {};

} // namespace

// Every row runs the same path: place the card, open it, type, press Return, then compare either
// the accepted or the refused outcome. The refused branch has to leave the edit again before the
// dialog is deleted.
TEST_F(ServoTest, EachFieldKeepsItsBoundsThroughItsPageCheck)
{
    for (const BoundCase& c : kBounds) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // Placing the card again brings back its defaults, so the typed field is the one thing
        // that can make the page invalid.
        Place(0, c.model);
        TCardFrame* d = Open(0);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->Busy()) << "the defaults pass the activation checks";
        auto* edit = Control<QLineEdit>(0, QString::fromLatin1(c.field));
        ASSERT_TRUE(edit);
        const std::vector<uint8_t> before(list.List[0].Bytes.begin(), list.List[0].Bytes.end());
        // Counting starts after the dialog is open, so that the beeps belong to the typed text.
        CountingBeeps beeps;
        Type(edit, QString::fromLatin1(c.text));
        Key(edit, Qt::Key_Return);
        if (c.accepted) {
            EXPECT_FALSE(d->Busy());
            EXPECT_EQ(beeps.count(), 0);
            // Silver is the colour of a field at rest after an offline commit; a field still under
            // edit would differ.
            EXPECT_EQ(ColourOf(edit), kSilverColour);
        } else {
            EXPECT_TRUE(d->Busy()) << "the field stays under edit";
            EXPECT_EQ(Control<QTabWidget>(0, QString::fromLatin1(notebookOf(c.model)))->currentIndex(), c.page);
            EXPECT_EQ(beeps.count(), 1);
            // The refused text stays in the field, selected as a whole, so the user can type over
            // it at once.
            EXPECT_EQ(edit->selectedText(), QString::fromLatin1(c.text));
            // Escape gives up the edit, which must free the dialog even though the typed text was
            // refused.
            Key(edit, Qt::Key_Escape);
            EXPECT_FALSE(d->Busy());
        }
        // The dialog is removed so that the next row can open slot 0 with another model.
        library.Delete(0);
        Settle();
    }
}

// Two directions are covered: a typed value reaching the record, and a record value corrected
// while it is loaded. The second matters because a resolution of 0 lies below the lowest accepted
// value, and the correction must reach the record as well as the field.
TEST_F(ServoTest, TheRecordTakesWhatTheFieldShows)
{
    Place(0, TModel::KXBCard);
    Open(0);
    auto* p = Control<QLineEdit>(0, QStringLiteral("ProportionnalEdit"));
    Type(p, QStringLiteral("1234"));
    Key(p, Qt::Key_Return);
    EXPECT_EQ(list.List[0].KXB.Proportionnal, 1234);
    Place(1, TModel::KXMCard);
    // The zero is written between Place and Open, since the load done by Open is what replaces it.
    list.List[1].KXM.EncoderResolution = 0;
    Open(1);
    EXPECT_EQ(Control<QLineEdit>(1, QStringLiteral("NewServoEditEncoderResolution"))->text(), QStringLiteral("1"));
    EXPECT_EQ(list.List[1].KXM.EncoderResolution, 1) << "a zero resolution opens as 1, in the record too";
    auto* r = Control<QLineEdit>(1, QStringLiteral("NewServoEditEncoderResolution"));
    Type(r, QStringLiteral("4096"));
    Key(r, Qt::Key_Return);
    EXPECT_EQ(list.List[1].KXM.EncoderResolution, 4096);
}

// Two pages are made invalid at once to fix the order of the checks: the following error is on
// page 3 and homing on page 5, so the dialog has to stop at page 3. The record keeps both zeros
// throughout, which is why the later close is refused too.
TEST_F(ServoTest, ActivationLandsOnTheFirstInvalidFieldAndCloseIsRefused)
{
    Place(0, TModel::KXMCard);
    list.List[0].KXM.MaximalFollowingError = 0;
    list.List[0].KXM.HomeVelocity = 0;
    CountingBeeps beeps;
    TCardFrame* d = Open(0);
    // Only a lower limit is checked, so the test does not depend on how many beeps the activation
    // gives.
    EXPECT_GE(beeps.count(), 1);
    EXPECT_EQ(Control<QTabWidget>(0, QStringLiteral("NewServoTabbedNotebook"))->currentIndex(), 3)
        << "regulation is checked before homing";
    EXPECT_EQ(FocusName(), QStringLiteral("NewServoEditMaxFollowError"));
    EXPECT_TRUE(d->Busy());
    // Escape ends the edit but does not make the value valid. The close below therefore meets a
    // dialog that is not busy, and is refused by the page check itself.
    Key(Control<QLineEdit>(0, QStringLiteral("NewServoEditMaxFollowError")), Qt::Key_Escape);
    EXPECT_FALSE(d->Busy());
    d->close();
    Settle();
    EXPECT_EQ(library.Dialog(0), d) << "an invalid page keeps the dialog open";
    EXPECT_EQ(notifications, 0);
}

// A click on a box first changes it and then has the pages checked; a refusal must undo the click
// in the box and leave the record alone. The loop repeats this with a fresh card for each box, so
// one result cannot hide the other.
TEST_F(ServoTest, AnInvalidPageTurnsEveryBoxBackTheSinusToo)
{
    for (const char* box : {"NewServoCheckBoxSinus", "NewServoCheckBoxLimit"}) {
        SCOPED_TRACE(box);
        Place(0, TModel::KXMCard);
        // The field takes at most 10, so 20 makes the profile page invalid as soon as it is
        // checked.
        list.List[0].KXM.SinusValue = 20;          // refused by the profile page
        list.List[0].KXM.MinimalThrust = 10;       // max not above min
        list.List[0].KXM.MaximalThrust = 5;
        TCardFrame* d = Open(0);
        // Opening on invalid values lands in the first bad field, which then is under edit. Escape
        // leaves that field with the bad values still in place, so the click is judged by the page
        // check and not by an open edit.
        if (d->Busy())
            Key(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_FALSE(d->Busy());
        auto* b = Control<QCheckBox>(0, QString::fromLatin1(box));
        b->click();
        EXPECT_FALSE(b->isChecked()) << "turned back";
        // Both options are compared for either box, so a click on one that stored the other would
        // be noticed too.
        EXPECT_FALSE(list.List[0].KXM.Sinus);
        EXPECT_FALSE(list.List[0].KXM.ThrustsActivation);
        EXPECT_FALSE(d->Busy());
        library.Delete(0);
        Settle();
    }
}

// The status is in place before the live mode starts and the dialog opens, so one tick is enough
// to show it. Numbers appear with three decimals: 1.5 as 1.500 and -0.25 as -0.250.
TEST_F(ServoTest, TheStatusShowsPositionAndFlags)
{
    Place(0, TModel::KXBCard);
    TKXBStatus st;
    st.Position = 1.5;
    st.Fe = -0.25;
    // 0x41 sets bits 0 and 6 and leaves the others clear, so the checks below cover flags that are
    // on and one, Z, that is off.
    st.Flags = 0x41;
    TCardStatus status;
    status.set(st);
    SetStatus(0, status);
    library.Manual();
    TCardFrame* d = Open(0);
    ASSERT_TRUE(NextTick(d));
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("StatePositionEdit"))->text(), QStringLiteral("1.500"));
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("StateErrorEdit"))->text(), QStringLiteral("-0.250"));
    EXPECT_TRUE(Control<QCheckBox>(0, QStringLiteral("LoopState"))->isChecked());
    EXPECT_EQ(Control<QCheckBox>(0, QStringLiteral("HomeState"))->text(), QStringLiteral("On"));
    EXPECT_FALSE(Control<QCheckBox>(0, QStringLiteral("ZCheckBox"))->isChecked());
    EXPECT_EQ(Control<QTabWidget>(0, QStringLiteral("TabbedNotebook"))->currentIndex(), 6) << "live: the manual page";
}

// The two format makers differ in the exponent and in where plain notation ends. With 7 digits,
// 32000000 needs eight and becomes 3.2E7 from the range form but 3.2E07 from the form with two
// exponent digits. At the small end, 0.00001 is already 1E-5 in the first and still plain in the
// second. Digits past the precision are rounded: 12345678 gives 1.234568E7.
TEST(ServoFormats, TheGeneralFormatsOfBothSeries)
{
    struct Case {
        double value;
        GeneralFormat format;
        const char* text;
    } cases[] = {
        {32000000, generalFormatRange(7, -3, 7), "3.2E7"},
        {0.00001, generalFormatRange(7, -3, 7), "1E-5"},
        {0.0001, generalFormatRange(7, -3, 7), "0.0001"},
        {1234567, generalFormatRange(7, -3, 7), "1234567"},
        {12345678, generalFormatRange(7, -3, 7), "1.234568E7"},
        {0, generalFormatRange(7, -3, 7), "0"},
        {2.5, generalFormatRange(3, -3, 3), "2.5"},
        {1234, generalFormatRange(3, -3, 3), "1.23E3"},
        {32000000, generalFormat(7, 2), "3.2E07"},
        {0.00001, generalFormat(7, 2), "0.00001"},
        {0.000001, generalFormat(7, 2), "1E-06"},
        {1234, generalFormat(3, 1), "1.23E3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatGeneral(c.value, c.format), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(ServoTest, AMissingPictureShowsNothingAndTheDialogOpens)
{
    QDir().mkpath(path(QStringLiteral("bare")));
    // The program folder is a setting of the whole process, so it is put back at the end of the
    // test for those that follow.
    setProgramFolder(path(QStringLiteral("bare")));   // no GFX folder
    Place(0, TModel::KXMCard);
    list.List[0].KXM.Sinus = true;
    // This home type is the entry at index 3 of the list, which is what the dialog must show
    // below.
    list.List[0].KXM.HomeType = THomeType::SensorPositiveDirection;
    TCardFrame* d = Open(0);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    auto* motor = Control<QLabel>(0, QStringLiteral("NewServoImageMotor"));
    ASSERT_TRUE(motor);
    EXPECT_TRUE(motor->pixmap().isNull());
    EXPECT_EQ(Control<QComboBox>(0, QStringLiteral("NewServoComboBoxPOMType"))->currentIndex(), 3);
    auto* home = Control<QComboBox>(0, QStringLiteral("NewServoComboBoxPOMType"));
    home->setCurrentIndex(5);
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test
    // sends the signal itself to reach the code that stores the choice.
    emit home->activated(5);
    EXPECT_EQ(list.List[0].KXM.HomeType, THomeType::FastSensorPositiveDirection) << "offline: stored";
    EXPECT_TRUE(Control<QLabel>(0, QStringLiteral("NewServoImagePOM"))->pixmap().isNull());
    setProgramFolder(program());
}

// Expected labels are put together from the text table plus the suffix: the unit alone for
// lengths, with /s for speeds and /s² for accelerations. The label per rotation joins two table
// texts with a slash.
TEST_F(ServoTest, TheUnitLabelsFollowTheUnit)
{
    Place(0, TModel::KXBCard);
    list.List[0].KXB.AxisUnit = TUnit::Degrees;
    Open(0);
    const QString degrees = ReadString(170);
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("DefaultSpeedUnitLabel"))->text(), degrees + QStringLiteral("/s"));
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("DefaultAccUnitLabel"))->text(), degrees + QStringLiteral("/s²"));
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("StepPerRotationUnitLabel"))->text(),
              degrees + QStringLiteral("/") + ReadString(157));
    // Index -1 means that no unit is chosen; the labels then fall back to a general word, and the
    // suffixes still follow it.
    Control<QComboBox>(0, QStringLiteral("AxisUnitComboBox"))->setCurrentIndex(-1);
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("MinLimitUnitLabel"))->text(), QStringLiteral("unités"));
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("POMSpeedUnitLabel"))->text(), QStringLiteral("unités/s"));
    // The labels change at once while the record waits, so code that needs the chosen unit before
    // the page is stored must not read it from the record.
    EXPECT_EQ(list.List[0].KXB.AxisUnit, TUnit::Degrees) << "the unit reaches the record with its page's store";
}
