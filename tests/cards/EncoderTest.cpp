// The incremental encoder dialog of both series: each field's rule at its
// bounds (the resolution a whole number), the page switch, beep and selection
// of a refusal, activation and close on an invalid page, the boxes that check
// their page; live against the controller simulator, each commit's frame and
// the statuses it reports; the printed page against its line table.
#include "tests/cards/LiveSupport.h"
#include "tests/cards/PrintSupport.h"

#include "cards/EncoderDialog.h"
#include "model/services/Language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTabWidget>

using namespace cards;

namespace {

// The two models share one record type and one dialog, so the tests loop over both and name the
// series in their traces.
struct Series {
    const char* name;
    TModel model;
};
const Series kSeries[] = {{"first series", TModel::KXACard}, {"new series", TModel::KXPCard}};

// Both card members are a TKXA, so one reference serves either series. Any model other than
// KXPCard gets the KXA member.
TKXA& Rec(TCardList& list, int slot, TModel model)
{
    return model == TModel::KXPCard ? list.List[size_t(slot)].KXP : list.List[size_t(slot)].KXA;
}

class EncoderTest : public CardsTest {
protected:
    // The record is filled after Place, which sets the defaults, and before Open, which reads it.
    // With these values no field is invalid, so the dialog opens with nothing under edit.
    TCardFrame* OpenValid(int slot, TModel model)
    {
        Place(slot, model);
        TKXA& r = Rec(list, slot, model);
        r.ProgramZero = 1.5;
        r.EncoderResolution = 1000;
        r.UnitPerRevolution = 5;
        r.ModuloValue = 360;
        return Open(slot);
    }
    QTabWidget* Notebook(int slot) const { return Control<QTabWidget>(slot, QStringLiteral("TabbedNotebook")); }
};

} // namespace

TEST_F(EncoderTest, EachFieldAtItsBounds)
{
    // An accepted row is compared through the member pointer, or with the resolution when that
    // pointer is null. In a refused row the last two values are not used.
    struct Case {
        const char* control;
        int page;
        const char* text;
        bool accepted;
        double TKXA::*real;   // the record's field (null: the resolution)
        double stored;
    };
    // The rows run in order on one open dialog, so an accepted value stays for the next row: after
    // 65535 is stored, the refused 65536 must leave 65535 in the record. 1E3 is refused although
    // it equals 1000, and a fraction is refused for the resolution but accepted as 0.5 for the
    // other numbers.
    const Case cases[] = {
        {"EncoderResolutionEdit", 1, "65535", true, nullptr, 65535},
        {"EncoderResolutionEdit", 1, "65536", false, nullptr, 0},
        {"EncoderResolutionEdit", 1, "0", false, nullptr, 0},
        {"EncoderResolutionEdit", 1, "2.5", false, nullptr, 0},   // the card and the record would disagree
        {"EncoderResolutionEdit", 1, "1E3", false, nullptr, 0},
        {"EncoderResolutionEdit", 1, "1", true, nullptr, 1},
        {"StepPerRotationEdit", 1, "65535", true, &TKXA::UnitPerRevolution, 65535},
        {"StepPerRotationEdit", 1, "65536", false, nullptr, 0},
        {"StepPerRotationEdit", 1, "0", false, nullptr, 0},
        {"StepPerRotationEdit", 1, "0.5", true, &TKXA::UnitPerRevolution, 0.5},
        {"ModuloValueEdit", 1, "0", false, nullptr, 0},
        {"ModuloValueEdit", 1, "-5", false, nullptr, 0},
        {"ModuloValueEdit", 1, "0.5", true, &TKXA::ModuloValue, 0.5},
        {"ProgramZeroEdit", 0, "abc", false, nullptr, 0},
        {"ProgramZeroEdit", 0, "-12.5", true, &TKXA::ProgramZero, -12.5},
    };
    for (const Series& s : kSeries) {
        TCardFrame* d = OpenValid(0, s.model);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.name) + " " + c.control + " " + c.text);
            auto* edit = Control<QLineEdit>(0, QString::fromLatin1(c.control));
            // Turned before typing, because a field on a hidden page can't take the focus.
            Notebook(0)->setCurrentIndex(c.page);
            // A copy, not a reference, so it keeps the values from before the commit.
            const TKXA before = Rec(list, 0, s.model);
            Type(edit, QString::fromLatin1(c.text));
            // Created after the typing, so that only beeps of the Return are counted.
            CountingBeeps beeps;
            Key(edit, Qt::Key_Return);
            if (c.accepted) {
                EXPECT_EQ(beeps.count(), 0);
                EXPECT_FALSE(d->Busy());
                // An accepted Return leaves the field for the notebook; FocusName reports the tab
                // bar under the notebook's name.
                EXPECT_EQ(FocusName(), "TabbedNotebook");
                const TKXA& r = Rec(list, 0, s.model);
                // The resolution is a whole number in the record and is converted here, so that
                // both kinds compare as double.
                EXPECT_EQ(c.real ? r.*c.real : double(r.EncoderResolution), c.stored);
            } else {
                EXPECT_EQ(beeps.count(), 1);
                EXPECT_TRUE(d->Busy()) << "the field stays under edit";
                EXPECT_EQ(FocusName(), c.control);
                // The refused text is selected whole, so the next key typed replaces it.
                EXPECT_EQ(edit->selectedText(), edit->text());
                EXPECT_EQ(Rec(list, 0, s.model).EncoderResolution, before.EncoderResolution);
                // Drops the refused text and ends the edit; otherwise the next row would find this
                // field still holding the focus.
                Key(edit, Qt::Key_Escape);
                EXPECT_FALSE(d->Busy());
            }
        }
        // Frees the dialog before the slot receives the other model.
        library.Delete(0);
        Settle();
    }
}

TEST_F(EncoderTest, ARefusalShowsTheFieldsPage)
{
    TCardFrame* d = OpenValid(0, TModel::KXPCard);
    // A Return in the program zero checks the axis page only: the codeur page's
    // invalid text does not stop it, and the close shows the codeur page.
    Control<QLineEdit>(0, QStringLiteral("ModuloValueEdit"))->setText(QStringLiteral("0"));
    Notebook(0)->setCurrentIndex(0);
    auto* zero = Control<QLineEdit>(0, QStringLiteral("ProgramZeroEdit"));
    Type(zero, QStringLiteral("2"));
    Key(zero, Qt::Key_Return);
    EXPECT_FALSE(d->Busy());
    // Set back to the axis page, so that page 1 below can only be the work of the refused close.
    Notebook(0)->setCurrentIndex(0);
    CountingBeeps beeps;
    d->close();
    EXPECT_EQ(beeps.count(), 1);
    // The library notifies when a dialog has closed, so a count of 0 shows that the close never
    // got that far.
    EXPECT_EQ(notifications, 0) << "the close is refused";
    EXPECT_EQ(Notebook(0)->currentIndex(), 1);
    EXPECT_EQ(FocusName(), "ModuloValueEdit");
}

TEST_F(EncoderTest, ActivationLandsOnTheFirstInvalidFieldWithABeep)
{
    for (const Series& s : kSeries) {
        SCOPED_TRACE(s.name);
        Place(1, s.model);
        // Overwrites the defaults that Place has just given, leaving the resolution, the modulo
        // and the unit per revolution invalid together.
        Rec(list, 1, s.model) = TKXA{};
        CountingBeeps beeps;
        auto* d = static_cast<TEncoderDialog*>(Open(1));
        // A lower bound, as opening may check the page more than once; the direct Activate below
        // must beep exactly once.
        EXPECT_GE(beeps.count(), 1);
        EXPECT_EQ(Rec(list, 1, s.model).EncoderResolution, 1) << "a resolution 0 opens as 1";
        EXPECT_EQ(Control<QLineEdit>(1, QStringLiteral("EncoderResolutionEdit"))->text(), "1");
        // The resolution was raised to 1 and is valid by now, so the modulo value is the first
        // field that fails.
        EXPECT_EQ(Notebook(1)->currentIndex(), 1);
        EXPECT_EQ(FocusName(), "ModuloValueEdit");
        // Leaves the page with the invalid field, so that Activate has to bring it back.
        Notebook(1)->setCurrentIndex(0);
        CountingBeeps again;
        d->Activate();
        EXPECT_EQ(again.count(), 1);
        EXPECT_EQ(Notebook(1)->currentIndex(), 1);
        library.Delete(1);
        Settle();
    }
}

TEST_F(EncoderTest, TheModuloBoxSpringsBackOnAnInvalidPage)
{
    TCardFrame* d = OpenValid(2, TModel::KXACard);
    // Cleared after the open, so that a true value further down could only come from the click.
    list.Modified = false;
    auto* value = Control<QLineEdit>(2, QStringLiteral("ModuloValueEdit"));
    // Written without the focus, so no field is under edit and the box stays enabled, yet the page
    // holds an invalid value.
    value->setText(QStringLiteral("0"));
    auto* box = Control<QCheckBox>(2, QStringLiteral("ModuloCheckBox"));
    Notebook(2)->setCurrentIndex(1);
    CountingBeeps beeps;
    // The click ticks the box first; the check of the page then fails on the modulo 0, and the
    // tick is taken back before anything reaches the record.
    box->click();
    EXPECT_GE(beeps.count(), 1);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(list.List[2].KXA.AxisModulo);
    EXPECT_FALSE(list.Modified);
    EXPECT_EQ(Notebook(2)->currentIndex(), 1);
    EXPECT_EQ(value->selectedText(), "0") << "the modulo value is selected";
    EXPECT_FALSE(d->Busy());
    EXPECT_TRUE(box->isEnabled());
    value->setText(QStringLiteral("90"));
    // With 90 in the field the same click passes, and it stores the modulo value along with the
    // box, with no Return in the field.
    box->click();
    EXPECT_TRUE(list.List[2].KXA.AxisModulo);
    EXPECT_EQ(list.List[2].KXA.ModuloValue, 90);
}

TEST_F(EncoderTest, TheBoxesAreClosedWhileAFieldIsOpen)
{
    TCardFrame* d = OpenValid(0, TModel::KXPCard);
    Notebook(0)->setCurrentIndex(1);
    // Entering a field is enough to put it under edit; nothing has to be typed for the dialog to
    // be busy.
    Focus(Control<QLineEdit>(0, QStringLiteral("StepPerRotationEdit")));
    EXPECT_TRUE(d->Busy());
    EXPECT_FALSE(Control<QCheckBox>(0, QStringLiteral("ModuloCheckBox"))->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(0, QStringLiteral("EncoderInvertCheckBox"))->isEnabled());
    CountingBeeps beeps;
    Focus(Control<QComboBox>(0, QStringLiteral("AxisUnitComboBox")));
    EXPECT_EQ(beeps.count(), 1) << "the unit takes no focus while a field is open";
    // Escape ends the edit, and that alone enables the boxes again.
    Key(Control<QLineEdit>(0, QStringLiteral("StepPerRotationEdit")), Qt::Key_Escape);
    EXPECT_TRUE(Control<QCheckBox>(0, QStringLiteral("ModuloCheckBox"))->isEnabled());
}

TEST_F(EncoderTest, TheUnitLabelsFollowTheUnit)
{
    OpenValid(0, TModel::KXACard);
    auto* unit = Control<QComboBox>(0, QStringLiteral("AxisUnitComboBox"));
    // The labels change with the selection, but the record keeps its old unit until a field of the
    // page is committed: the Return in the program zero below stores Degrees together with the 3.
    unit->setCurrentIndex(2);
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("ProgramZeroUnitLabel"))->text(), ReadString(170));
    // This label is a ratio, the unit over string 157, so it has to be built again when the unit
    // changes.
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("StepPerRotationUnitLabel"))->text(), ReadString(170) + "/" + ReadString(157));
    EXPECT_EQ(list.List[0].KXA.AxisUnit, TUnit::Mms) << "the unit reaches the record with the page's store";
    auto* zero = Control<QLineEdit>(0, QStringLiteral("ProgramZeroEdit"));
    Type(zero, QStringLiteral("3"));
    Key(zero, Qt::Key_Return);
    EXPECT_EQ(list.List[0].KXA.AxisUnit, TUnit::Degrees);
}

TEST_F(EncoderTest, TheStatusShowsPositionAndSignals)
{
    struct Case {
        TModel model;
        uint8_t flags;
        std::vector<const char*> ticked, clear;
    };
    // The rows show which bits count. 0x08 ticks the Z box alone and 0x18 adds the sensor of the
    // first series; 0x38 ticks the three boxes of the new series, and 0x07, the three bits below
    // them, ticks none.
    const Case cases[] = {
        {TModel::KXPCard, 0x38, {"ZCheckBox", "Sensor1CheckBox", "Sensor2CheckBox"}, {}},
        {TModel::KXPCard, 0x07, {}, {"ZCheckBox", "Sensor1CheckBox", "Sensor2CheckBox"}},
        {TModel::KXACard, 0x18, {"ZCheckBox", "SensorCheckBox"}, {}},
        {TModel::KXACard, 0x08, {"ZCheckBox"}, {"SensorCheckBox"}},
    };
    host.DebugMode = true;
    // Live mode is switched on before the dialogs open, so each one starts its status ticks and
    // shows page 2 by itself.
    library.Manual();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.flags));
        TCardFrame* d = OpenValid(3, c.model);
        TCardStatus status;
        // The position 1.5 must appear with three decimals, as 1.500.
        status.set(TKXAStatus{1.5, c.flags});
        SetStatus(3, status);
        ASSERT_TRUE(NextTick(d));
        EXPECT_EQ(Control<QLineEdit>(3, QStringLiteral("PositionEdit"))->text(), "1.500");
        EXPECT_EQ(Notebook(3)->currentIndex(), 2);
        EXPECT_TRUE(Control<QWidget>(3, QStringLiteral("RazButton"))->isEnabled());
        for (const char* name : c.ticked)
            EXPECT_TRUE(Control<QCheckBox>(3, QString::fromLatin1(name))->isChecked()) << name;
        for (const char* name : c.clear)
            EXPECT_FALSE(Control<QCheckBox>(3, QString::fromLatin1(name))->isChecked()) << name;
        library.Delete(3);
        Settle();
    }
}

// ---------------------------------------------------------------------------
// Live, against the simulator.

TEST_F(LiveTest, EncoderCommitsLeaveTheirFrames)
{
    for (const Series& s : kSeries) {
        SCOPED_TRACE(s.name);
        Place(3, s.model);
        TKXA& r = Rec(list, 3, s.model);
        // The modulo and the unit per revolution must be valid before the open, or the page check
        // would refuse the commits that follow.
        r.ModuloValue = 360;
        r.UnitPerRevolution = 5;
        Open(3);
        // In these frames the second byte equals the frame's length and the fourth the slot. The
        // resolution 4096 is 0x1000 and ends its frame low byte first, as 00 10; the three fields
        // given 12.5 end in the same six bytes and differ in the byte before them.
        ExpectCommits(3, {
            {"EncoderResolutionEdit", "4096", tMessagePC::msgWriteWordParam, "28 07 00 03 09 00 10"},
            {"ProgramZeroEdit", "12.5", tMessagePC::msgWriteRealParam, "2A 0B 00 03 21 84 00 00 00 00 48"},
            {"ModuloValueEdit", "12.5", tMessagePC::msgWriteRealParam, "2A 0B 00 03 17 84 00 00 00 00 48"},
            {"StepPerRotationEdit", "12.5", tMessagePC::msgWriteRealParam, "2A 0B 00 03 1D 84 00 00 00 00 48"},
        });
        EXPECT_EQ(Rec(list, 3, s.model).EncoderResolution, 4096);
        EXPECT_EQ(Rec(list, 3, s.model).ProgramZero, 12.5);
        // A box sends its bit at the click, without a Return: the frame ends in 01 for a ticked
        // box, and the record follows.
        Control<QCheckBox>(3, QStringLiteral("EncoderInvertCheckBox"))->click();
        EXPECT_EQ(LastRequest(tMessagePC::msgWriteBitParam), hex("26 06 00 03 08 01"));
        Control<QCheckBox>(3, QStringLiteral("ModuloCheckBox"))->click();
        EXPECT_EQ(LastRequest(tMessagePC::msgWriteBitParam), hex("26 06 00 03 16 01"));
        EXPECT_TRUE(Rec(list, 3, s.model).EncoderInvert);
        EXPECT_TRUE(Rec(list, 3, s.model).AxisModulo);
        library.Delete(3);
        Settle();
    }
}

TEST_F(LiveTest, ASilentEncoderWriteTurnsTextBoxAndRecordBackWithOneBeep)
{
    QuickWrites("msgWriteWordparam");
    QuickWrites("msgWriteBitparam");
    Place(1, TModel::KXPCard);
    list.List[1].KXP.EncoderResolution = 500;
    list.List[1].KXP.ModuloValue = 360;
    list.List[1].KXP.UnitPerRevolution = 5;
    TCardFrame* d = Open(1);
    // Set after the open, so that the dialog comes up against a simulator that still answers and
    // only the writes below fail.
    sim.setFaults(TSimFaults{-1});
    auto* edit = Control<QLineEdit>(1, QStringLiteral("EncoderResolutionEdit"));
    Type(edit, QStringLiteral("4096"));
    {
        // Its own scope ends this counter before the box gets one, so each failed write is held to
        // a single beep.
        CountingBeeps beeps;
        Key(edit, Qt::Key_Return);
        EXPECT_EQ(beeps.count(), 1);
    }
    // The field goes back to the record's 500 and the edit ends. This differs from a value out of
    // range, which stays in the field under edit.
    EXPECT_EQ(edit->text(), "500");
    EXPECT_EQ(list.List[1].KXP.EncoderResolution, 500);
    EXPECT_FALSE(d->Busy());
    auto* box = Control<QCheckBox>(1, QStringLiteral("EncoderInvertCheckBox"));
    {
        CountingBeeps beeps;
        box->click();
        EXPECT_EQ(beeps.count(), 1);
    }
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(list.List[1].KXP.EncoderInvert);
    // The box must not stay locked after the failed exchange, or the user could not try again.
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(d->Busy());
}

TEST_F(LiveTest, TheNewEncoderStatusTheSimulatorReportsShows)
{
    Place(2, TModel::KXPCard);
    list.List[2].KXP.ModuloValue = 360;
    list.List[2].KXP.UnitPerRevolution = 5;
    Open(2);
    // Put into the simulator's model and not into the host, so the status has to come back over
    // the line before the dialog can show it.
    sim.withModel([](TControllerModel& m) { m.cardStatus[2].set(TKXAStatus{1.5, 0x38}); });
    auto* position = Control<QLineEdit>(2, QStringLiteral("PositionEdit"));
    ASSERT_TRUE(WaitUntil([&] { return position->text() == QStringLiteral("1.500"); }));
    // 0x38 sets the bits of the three boxes in one status, so once this box is ticked the other
    // two are checked without a wait.
    ASSERT_TRUE(WaitUntil([&] { return Control<QCheckBox>(2, QStringLiteral("Sensor2CheckBox"))->isChecked(); }));
    EXPECT_TRUE(Control<QCheckBox>(2, QStringLiteral("ZCheckBox"))->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(2, QStringLiteral("Sensor1CheckBox"))->isChecked());
}

// ---------------------------------------------------------------------------
// The printed page.

TEST_F(PrintTest, TheEncoderPageOfBothSeries)
{
    for (const Series& s : kSeries) {
        SCOPED_TRACE(s.name);
        MakeProjectFile();
        Place(5, s.model, QStringLiteral("ROLL"));
        TKXA& r = Rec(list, 5, s.model);
        // The printed values differ from one another, so that a value printed on the wrong line is
        // found out.
        r.AxisUnit = TUnit::Degrees;
        r.ProgramZero = 12.5;
        r.EncoderResolution = 4096;
        r.UnitPerRevolution = 360;
        r.AxisModulo = true;
        r.ModuloValue = 720;
        // The slot has no open dialog, so the page is made from the record, and no dialog may
        // remain in the slot afterwards.
        const Page page = PrintSlot(5);
        ExpectFrame(page, ReadString(67) + QStringLiteral(" - ROLL"), QStringLiteral("DEMO.PRJ"));
        const QString deg = ReadString(170);
        ExpectAt(page, ReadString(126), 0.1, 0.2);
        // Only the first word of the caption is searched for; the value on the same line is
        // checked by its height alone.
        ExpectAt(page, ReadString(28).split(u' ').first(), 0.2, 0.23);
        EXPECT_TRUE(Find(page, deg, 0.23)) << Around(page, 0.23).toStdString();
        ExpectAt(page, ReadString(29).split(u' ').first(), 0.2, 0.245);
        EXPECT_TRUE(Find(page, QStringLiteral("12.5"), 0.245)) << Around(page, 0.245).toStdString();
        ExpectAt(page, ReadString(127), 0.1, 0.275);
        ExpectAt(page, ReadString(52).split(u' ').first(), 0.2, 0.305);
        EXPECT_TRUE(Find(page, QStringLiteral("On"), 0.305));
        // The lines of this block lie 0.015 apart: modulo box 0.305, modulo value 0.32, resolution
        // 0.335, unit per revolution 0.35, inversion 0.365.
        EXPECT_TRUE(Find(page, QStringLiteral("720"), 0.32)) << Around(page, 0.32).toStdString();
        EXPECT_TRUE(Find(page, QStringLiteral("4096"), 0.335)) << Around(page, 0.335).toStdString();
        EXPECT_TRUE(Find(page, QStringLiteral("360"), 0.35)) << Around(page, 0.35).toStdString();
        ExpectAt(page, ReadString(50).split(u' ').first(), 0.2, 0.365);
        // The inversion is not set above, so Off comes from the defaults that Place gave the card.
        EXPECT_TRUE(Find(page, QStringLiteral("Off"), 0.365));
        EXPECT_EQ(library.Dialog(5), nullptr);
    }
}

TEST_F(LiveTest, RazSendsNothingAndIsOffOffline)
{
    Place(2, TModel::KXACard);
    list.List[2].KXA.ModuloValue = 360;
    list.List[2].KXA.UnitPerRevolution = 5;
    TCardFrame* d = Open(2);
    auto* raz = Control<QPushButton>(2, QStringLiteral("RazButton"));
    ASSERT_TRUE(raz->isEnabled());
    // The codes sent by themselves: the poll thread's and the dialog's own
    // status request, once its timer has sent one.
    QSet<uint8_t> polls;
    // Collects the codes anew from the whole record of frames and tells whether a card status
    // request is among them. The code is the second byte, hence the check of the size.
    const auto readPolls = [&] {
        polls.clear();
        for (const TSimFrame& f : FramesRead())
            if (f.fromProgram && f.bytes.size() > 1)
                polls.insert(uint8_t(f.bytes[1]));
        return polls.contains(uint8_t(tMessagePC::msgGetCardStatus));
    };
    // Waits for the dialog's own status request. Clicking earlier could let its first one arrive
    // after the click and pass for something that the button sent.
    QTRY_VERIFY_WITH_TIMEOUT(readPolls(), 10000);
    const qsizetype before = FramesRead().size();
    CountingBeeps beeps;
    raz->click();
    EXPECT_EQ(beeps.count(), 0);
    const auto frames = FramesRead();
    // The polling goes on during the click, so new frames are allowed as long as their code was
    // already seen before it.
    for (qsizetype i = before; i < frames.size(); ++i) {
        if (frames[i].fromProgram && frames[i].bytes.size() > 1) {
            EXPECT_TRUE(polls.contains(uint8_t(frames[i].bytes[1]))) << "Raz sends nothing";
        }
    }
    EXPECT_FALSE(host.RessourcePrise);
    // Leaving live mode must reach the dialog that is already open: the button goes off, the
    // position turns silver and the notebook returns to its first page.
    library.Normal();
    EXPECT_FALSE(raz->isEnabled());
    EXPECT_EQ(ColourOf(Control<QLineEdit>(2, QStringLiteral("PositionEdit"))), kSilverColour);
    EXPECT_EQ(d->findChild<QTabWidget*>(QStringLiteral("TabbedNotebook"))->currentIndex(), 0);
}

TEST_F(PrintTest, AnOpenEncoderDialogPrintsWhatItShows)
{
    MakeProjectFile();
    Place(7, TModel::KXPCard, QStringLiteral("FEED"));
    list.List[7].KXP.ModuloValue = 360;
    list.List[7].KXP.UnitPerRevolution = 5;
    Open(7);
    auto* resolution = Control<QLineEdit>(7, QStringLiteral("EncoderResolutionEdit"));
    Type(resolution, QStringLiteral("2048"));
    // The Return commits the 2048 before the printing, so no edit is open when the page is made.
    Key(resolution, Qt::Key_Return);
    const Page page = PrintSlot(7);
    ExpectFrame(page, ReadString(67) + QStringLiteral(" - FEED"), QStringLiteral("DEMO.PRJ"));
    EXPECT_TRUE(Find(page, QStringLiteral("2048"), 0.335)) << Around(page, 0.335).toStdString();
    EXPECT_TRUE(Find(page, QStringLiteral("Off"), 0.305)) << "the modulo box";
}

// A record whose modulo and unit per revolution are both 0 (zeroed or
// damaged): the fields can be corrected in turn, a check failing on the
// other field moving the edit and the keys there with the selection; or the
// dialog can be left without correcting them, the two named once, the record
// unchanged.
TEST_F(EncoderTest, TwoInvalidFieldsCanBeCorrectedInTurnOrLeftAsTheyAre)
{
    for (const Series& s : kSeries) {
        SCOPED_TRACE(s.name);
        // Used twice, because the first half corrects the record and the second half needs it
        // damaged again. Modified is cleared so that the last check sees only what the dialog did.
        const auto place = [&] {
            Place(1, s.model);
            TKXA& r = Rec(list, 1, s.model);
            r.EncoderResolution = 4000;
            r.ModuloValue = 0;
            r.UnitPerRevolution = 0;
            list.Modified = false;
        };
        place();
        TCardFrame* d = Open(1);
        auto* modulo = Control<QLineEdit>(1, QStringLiteral("ModuloValueEdit"));
        auto* perRev = Control<QLineEdit>(1, QStringLiteral("StepPerRotationEdit"));
        ASSERT_EQ(QApplication::focusWidget(), modulo);
        // The opening selected the field's 0, so these keys replace it.
        QTest::keyClicks(modulo, QStringLiteral("500"));
        // The 500 is valid, but the check of the page then fails on the unit per revolution, still
        // 0, so nothing is stored yet and the edit moves there.
        Key(modulo, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), perRev) << "the edit follows the check to the other field";
        EXPECT_EQ(perRev->selectedText(), perRev->text());
        EXPECT_EQ(d->EditedControl(), perRev);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("360"));
        EXPECT_EQ(perRev->text(), "360");
        EXPECT_EQ(modulo->text(), "500") << "the first field keeps its text";
        // Both fields are valid now, so this one Return stores the 500 as well as the 360.
        Key(perRev, Qt::Key_Return);
        EXPECT_FALSE(d->Busy());
        EXPECT_EQ(Rec(list, 1, s.model).ModuloValue, 500);
        EXPECT_EQ(Rec(list, 1, s.model).UnitPerRevolution, 360);
        d->close();
        Settle();
        EXPECT_EQ(library.Dialog(1), nullptr) << "corrected, it closes";

        place();
        const QByteArray before = cardBytes(list.List[1]);
        d = Open(1);
        // Ends the edit that the opening began; a close with a field under edit would be refused
        // for that reason instead.
        Key(QApplication::focusWidget(), Qt::Key_Escape);
        // Drops what the opening may have recorded, so that the single message below belongs to
        // the close.
        messages.clear();
        d->close();
        Settle();
        ASSERT_EQ(library.Dialog(1), d) << "the first close names the fields";
        ASSERT_EQ(messages.shown().size(), 1u);
        const QString named = messages.shown()[0].text;
        for (const char* label : {"ModuloValueLabel", "StepPerRotationLabel"}) {
            QString caption = Control<QLabel>(1, QLatin1String(label))->text().trimmed();
            // Removes the colon that ends a caption, so that a label such as "Name :" is searched
            // for as "Name" in the message.
            caption.chop(caption.endsWith(u':') ? 1 : 0);
            EXPECT_TRUE(named.contains(caption.trimmed())) << named.toStdString();
        }
        // Nothing was changed since the first close, so this one goes through and leaves the zeros
        // in the record.
        d->close();
        Settle();
        EXPECT_EQ(library.Dialog(1), nullptr) << "the second close leaves them as they are";
        // Compared as hex, so that a failure prints readable bytes.
        EXPECT_EQ(cardBytes(list.List[1]).toHex(), before.toHex());
        EXPECT_FALSE(list.Modified);
    }
}

// The project's take-back follows the dialog's own rule: an open dialog of a
// zeroed record, untouched, hands back nothing and refuses nothing (the
// project saves, closes, compiles and goes live).
TEST_F(EncoderTest, AnUntouchedDamagedRecordDoesNotBlockTheProjectsTakeBack)
{
    for (const Series& s : kSeries) {
        SCOPED_TRACE(s.name);
        Place(1, s.model);
        TKXA& r = Rec(list, 1, s.model);
        r.EncoderResolution = 4000;
        r.ModuloValue = 0;
        r.UnitPerRevolution = 0;
        list.Modified = false;
        // Taken before the open, so a change made by the opening itself would show up too.
        const QByteArray before = cardBytes(list.List[1]);
        TCardFrame* d = Open(1);
        messages.clear();
        // True means that the take-back is not refused. The edit begun by the opening is still
        // there, but no text was changed, so it does not count against the dialog.
        EXPECT_TRUE(library.HandBack(1));
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(cardBytes(list.List[1]).toHex(), before.toHex());
        EXPECT_FALSE(list.Modified);
        EXPECT_EQ(library.Dialog(1), d) << "the dialog stays open";

        library.Delete(1);
        Settle();
    }
}

// A value typed and refused stays where it was typed, even when a field
// before it on the page holds an invalid value of the record's: the field
// the user typed in stays under edit, selected and named by its beep, the
// next key goes into it, a click elsewhere and a close are refused and give
// the focus back to it. Encoders of both series and the SSI servo axis.
TEST_F(EncoderTest, ARefusedValueKeepsTheFieldItWasTypedIn)
{
    const struct {
        TModel model;
        // Runs between Place and Open, so that the defaults don't overwrite the bad value and the
        // dialog reads it.
        std::function<void(TCard&)> spoil;   // an invalid value before the typed field
        const char* spoiled;
        const char* typed;
        int page;
    } cases[] = {
        {TModel::KXACard, [](TCard& c) { c.KXA.ModuloValue = 0; }, "ModuloValueEdit", "EncoderResolutionEdit", 1},
        {TModel::KXPCard, [](TCard& c) { c.KXP.ModuloValue = 0; }, "ModuloValueEdit", "EncoderResolutionEdit", 1},
        {TModel::KXLCard, [](TCard& c) { c.KXL.ModuloValue = 0; }, "NbPointEdit", "EncoderResolutionEdit", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.model));
        Place(1, c.model);
        c.spoil(list.List[1]);
        TCardFrame* d = Open(1);
        ASSERT_EQ(FocusName(), QString::fromLatin1(c.spoiled)) << "the open lands on the record's invalid value";
        // Releases the field that the opening landed on. While it is under edit, the focus could
        // not move to the field to be typed in.
        Key(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_FALSE(d->Busy());
        auto* typed = Control<QLineEdit>(1, QString::fromLatin1(c.typed));
        auto* spoiled = Control<QLineEdit>(1, QString::fromLatin1(c.spoiled));
        const QString spoiledText = spoiled->text();
        // 0 is below the resolution's lowest value of 1, so the Return has to refuse it.
        Type(typed, QStringLiteral("0"));
        CountingBeeps beeps;
        Key(typed, Qt::Key_Return);
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_TRUE(d->Busy());
        // The record's own invalid value comes first on the page, yet the refusal must not move
        // the edit there as it does when the typed value is valid.
        EXPECT_EQ(d->EditedControl(), typed) << "the typed field stays under edit";
        EXPECT_EQ(FocusName(), QString::fromLatin1(c.typed));
        EXPECT_EQ(Control<QTabWidget>(1, QStringLiteral("TabbedNotebook"))->currentIndex(), c.page);
        EXPECT_EQ(typed->selectedText(), "0");
        // A click on the other field is refused and gives the focus back.
        spoiled->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(FocusName(), QString::fromLatin1(c.typed));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        // The 7 is added after the refused 0: coming back by the refused click, the field no
        // longer has its text selected.
        EXPECT_EQ(typed->text(), "07") << "the key goes into the field under edit";
        EXPECT_EQ(spoiled->text(), spoiledText) << "no key lands in the other field";
        d->close();
        Settle();
        EXPECT_EQ(library.Dialog(1), d) << "a close while it is under edit is refused";
        EXPECT_EQ(FocusName(), QString::fromLatin1(c.typed));
        // Gives up the typed text, so that the dialog is no longer busy when the slot is freed for
        // the next model.
        Key(typed, Qt::Key_Escape);
        EXPECT_FALSE(d->Busy());
        library.Delete(1);
        Settle();
    }
}
