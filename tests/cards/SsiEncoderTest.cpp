// The SSI encoder dialog: each field's rule at its bounds, the clock divider
// along its series (a record 0 shows 312 kHz and stores 16; the ends stay;
// a refused page or write turns it back), activation on an all-zero record;
// live against the controller simulator, each commit's frame, a silent
// divider write and the sensor status; the printed page.
#include "tests/cards/LiveSupport.h"
#include "tests/cards/PrintSupport.h"

#include "cards/SsiEncoderDialog.h"
#include "model/services/Language.h"
#include "platform/NumberFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

using namespace cards;

namespace {

// Gives the fields that the pages check values they accept; a zero in the bits, the points or the
// units per revolution would be refused. The divider and the axis unit are left as they are, so
// tests that need certain values set them after this call.
void FillValid(TKXK& r)
{
    r.ProgramZero = 0;
    r.ModuloValue = 4096;
    r.EncoderResolution = 4096;
    r.UnitPerRevolution = 10;
    r.EncoderBits = 12;
}

class SsiEncoderTest : public CardsTest {
protected:
    // The record is filled before Open, because activation checks the pages and would otherwise
    // land in an invalid field. The cast relies on Place having put a KXK card in the slot.
    TSsiEncoderDialog* OpenValid(int slot)
    {
        Place(slot, TModel::KXKCard);
        FillValid(list.List[size_t(slot)].KXK);
        return static_cast<TSsiEncoderDialog*>(Open(slot));
    }
    QTabWidget* Notebook(int slot) const { return Control<QTabWidget>(slot, QStringLiteral("TabbedNotebook")); }
    // Down means a slower clock and so a larger divider: from 16 it goes to 25, and the field from
    // 312 to 200.
    void Spin(int slot, bool down) const
    {
        Control<QToolButton>(slot, down ? QStringLiteral("FreqSpinButtonDown") : QStringLiteral("FreqSpinButtonUp"))->click();
    }
    QString Freq(int slot) const { return Control<QLineEdit>(slot, QStringLiteral("FreqEdit"))->text(); }
};

} // namespace

// The series is 5, 7, 10, 12, 16, 25, 50. A step moves to the neighbour and the two ends stay
// where they are. A divider outside the series, such as 0 or 3, goes to 16 in either direction
// instead of to its nearest neighbour.
TEST(ClockDivider, StepsAlongItsSeries)
{
    struct Case {
        int divider;
        bool down;
        int stepped;
    } cases[] = {{5, true, 7},   {7, true, 10},  {10, true, 12}, {12, true, 16}, {16, true, 25}, {25, true, 50},
                 {50, true, 50}, {50, false, 25}, {7, false, 5},  {5, false, 5},  {0, true, 16},  {3, false, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(StepClockDivider(c.divider, c.down), c.stepped) << c.divider << (c.down ? " down" : " up");
    // The frequencies equal 5000 divided by the divider with the fraction cut off, not rounded:
    // 5000 / 12 is 416.67 and shows as 416, 5000 / 16 is 312.5 and shows as 312.
    const int kHz[][2] = {{5, 1000}, {7, 714}, {10, 500}, {12, 416}, {16, 312}, {25, 200}, {50, 100}};
    for (const auto& k : kHz)
        EXPECT_EQ(ClockKHz(k[0]), k[1]);
    // A zero is replaced on loading, and a divider of the series passes through unchanged.
    EXPECT_EQ(LoadedClockDivider(0), 16);
    EXPECT_EQ(LoadedClockDivider(25), 25);
}

// All rows share one dialog, so accepted values stay and refused ones must leave no trace. The
// record at the end therefore holds the last accepted value of each field, for instance 25 bits
// although 26, 0 and 12.5 were typed after it.
TEST_F(SsiEncoderTest, EachFieldAtItsBounds)
{
    struct Case {
        const char* control;
        int page;
        const char* text;
        bool accepted;
    } cases[] = {
        {"NbBitEdit", 1, "25", true},          {"NbBitEdit", 1, "26", false},    {"NbBitEdit", 1, "0", false},
        {"NbBitEdit", 1, "12.5", false},       {"EncoderResolutionEdit", 1, "65535", true},
        {"EncoderResolutionEdit", 1, "65536", false}, {"EncoderResolutionEdit", 1, "2.5", false},
        {"NbPointEdit", 1, "0", false},        {"NbPointEdit", 1, "4096", true}, {"StepPerRotationEdit", 1, "0", false},
        {"StepPerRotationEdit", 1, "65536", true},    {"ProgramZeroEdit", 0, "1,5", false},
        {"ProgramZeroEdit", 0, "-3", true},
    };
    TSsiEncoderDialog* d = OpenValid(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.text);
        auto* edit = Control<QLineEdit>(0, QString::fromLatin1(c.control));
        // The page is brought to the front first, since a field on a hidden page cannot take the
        // focus.
        Notebook(0)->setCurrentIndex(c.page);
        Type(edit, QString::fromLatin1(c.text));
        CountingBeeps beeps;
        Key(edit, Qt::Key_Return);
        EXPECT_EQ(beeps.count(), c.accepted ? 0 : 1);
        EXPECT_EQ(d->Busy(), !c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(FocusName(), c.control);
            EXPECT_EQ(edit->selectedText(), edit->text());
            // The edit is given up here, so the next row starts with no field open.
            Key(edit, Qt::Key_Escape);
        }
    }
    EXPECT_EQ(list.List[0].KXK.EncoderBits, 25);
    EXPECT_EQ(list.List[0].KXK.EncoderResolution, 65535);
    EXPECT_EQ(list.List[0].KXK.UnitPerRevolution, 65536);
    EXPECT_EQ(list.List[0].KXK.ProgramZero, -3);
}

// With every value zero, three things happen in one opening: the resolution is raised to 1 in
// field and record, the divider is shown as 16, which is 312 kHz, and the remaining zeros are
// refused.
TEST_F(SsiEncoderTest, AnAllZeroRecordOpensOnTheNumberOfPoints)
{
    Place(1, TModel::KXKCard);
    list.List[1].KXK = TKXK{};
    // Cleared after the card is placed and changed, so that a mark found later can only come from
    // the opening.
    list.Modified = false;
    CountingBeeps beeps;
    Open(1);
    EXPECT_GE(beeps.count(), 1);
    EXPECT_EQ(Freq(1), "312");
    EXPECT_EQ(Control<QLineEdit>(1, QStringLiteral("EncoderResolutionEdit"))->text(), "1");
    EXPECT_EQ(list.List[1].KXK.EncoderResolution, 1);
    EXPECT_FALSE(list.Modified) << "the resolution's 1 is not a change of the user";
    EXPECT_EQ(Control<QLineEdit>(1, QStringLiteral("NbBitEdit"))->text(), "0");
    EXPECT_EQ(Control<QLineEdit>(1, QStringLiteral("NbPointEdit"))->text(), "0");
    EXPECT_EQ(Notebook(1)->currentIndex(), 1);
    // The bits are 0 and invalid as well, so the focus here also shows that the points are checked
    // before the bits.
    EXPECT_EQ(FocusName(), "NbPointEdit");
}

// Showing a divider and storing it are kept apart: a record 0 is displayed as 312 kHz but survives
// both load and close, and only a step by the user writes the record. The second half then steps
// at the slow end of the series and on an invalid page.
TEST_F(SsiEncoderTest, TheDividerStoresWhatItShowsOnceStepped)
{
    TSsiEncoderDialog* d = OpenValid(2);
    list.List[2].KXK.EncoderDivisor = 0;
    // The record was changed after the dialog had opened, so it has to be loaded again to be
    // shown.
    d->LoadFromCard();
    EXPECT_EQ(Freq(2), "312");
    EXPECT_EQ(list.List[2].KXK.EncoderDivisor, 0) << "the load leaves the record";
    d->close();
    Settle();
    EXPECT_EQ(list.List[2].KXK.EncoderDivisor, 0) << "so does a close: the user did not step it";

    d = OpenValid(2);
    list.List[2].KXK.EncoderDivisor = 50;
    d->LoadFromCard();
    Spin(2, true);
    EXPECT_EQ(Freq(2), "100") << "the slowest clock stays";
    Spin(2, false);
    EXPECT_EQ(Freq(2), "200");
    EXPECT_EQ(list.List[2].KXK.EncoderDivisor, 25);
    EXPECT_FALSE(d->Busy());
    // An invalid page turns the divider back.
    Control<QLineEdit>(2, QStringLiteral("NbBitEdit"))->setText(QStringLiteral("30"));
    CountingBeeps beeps;
    // On a valid page this step would go from 25 to 16 and show 312; the refusal brings back 200
    // and the divider 25.
    Spin(2, false);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(Freq(2), "200");
    EXPECT_EQ(d->ClockDivider(), 25);
    EXPECT_EQ(list.List[2].KXK.EncoderDivisor, 25);
    EXPECT_EQ(FocusName(), "NbBitEdit");
}

TEST_F(SsiEncoderTest, AUnitChosenWhileAFieldIsOpenBeepsAndLeavesTheLabels)
{
    OpenValid(0);
    const QString before = Control<QLabel>(0, QStringLiteral("ProgramZeroUnitLabel"))->text();
    // The focus opens the field for editing, and while it is open a new unit is refused.
    Focus(Control<QLineEdit>(0, QStringLiteral("ProgramZeroEdit")));
    CountingBeeps beeps;
    Control<QComboBox>(0, QStringLiteral("AxisUnitComboBox"))->setCurrentIndex(3);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("ProgramZeroUnitLabel"))->text(), before);
}

TEST_F(LiveTest, SsiEncoderCommitsLeaveTheirFrames)
{
    Place(4, TModel::KXKCard);
    FillValid(list.List[4].KXK);
    // Set explicitly because FillValid leaves it alone; the step further down relies on starting
    // from 16.
    list.List[4].KXK.EncoderDivisor = 16;
    Open(4);
    // Each row gives a field, the text to commit, the kind of message and the frame expected for
    // it. The kind follows the type of the field: a byte for the bits, a word for the resolution,
    // a real for the rest. The typed 12 ends its frame as 0C, and 4096 ends its own as 00 10, low
    // byte first.
    ExpectCommits(4, {
        {"NbBitEdit", "12", tMessagePC::msgWriteByteParam, "27 06 00 04 16 0C"},
        {"EncoderResolutionEdit", "4096", tMessagePC::msgWriteWordParam, "28 07 00 04 09 00 10"},
        {"NbPointEdit", "12.5", tMessagePC::msgWriteRealParam, "2A 0B 00 04 17 84 00 00 00 00 48"},
        {"StepPerRotationEdit", "12.5", tMessagePC::msgWriteRealParam, "2A 0B 00 04 1D 84 00 00 00 00 48"},
        {"ProgramZeroEdit", "12.5", tMessagePC::msgWriteRealParam, "2A 0B 00 04 21 84 00 00 00 00 48"},
    });
    EXPECT_EQ(list.List[4].KXK.EncoderBits, 12);
    Control<QToolButton>(4, QStringLiteral("FreqSpinButtonDown"))->click();
    // The last byte 19 is hexadecimal for 25, the divider that follows 16, and the record must
    // hold the same number.
    EXPECT_EQ(LastRequest(tMessagePC::msgWriteByteParam), hex("27 06 00 04 08 19"));
    EXPECT_EQ(list.List[4].KXK.EncoderDivisor, 25);
    EXPECT_EQ(ColourOf(Control<QLineEdit>(4, QStringLiteral("FreqEdit"))), kLimeColour);
}

TEST_F(LiveTest, ASilentDividerWriteTurnsTheFrequencyBackWithOneBeep)
{
    QuickWrites("msgWriteByteparam");
    Place(4, TModel::KXKCard);
    FillValid(list.List[4].KXK);
    list.List[4].KXK.EncoderDivisor = 50;
    TCardFrame* d = Open(4);
    // The fault is set after Open, so that it meets the divider's write and not the opening of the
    // dialog.
    sim.setFaults(TSimFaults{-1});
    CountingBeeps beeps;
    Control<QToolButton>(4, QStringLiteral("FreqSpinButtonDown"))->click();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(Control<QLineEdit>(4, QStringLiteral("FreqEdit"))->text(), "100");
    EXPECT_EQ(list.List[4].KXK.EncoderDivisor, 50);
    EXPECT_FALSE(d->Busy());
    // The spin button must be usable after the failure, so that the user can try again.
    EXPECT_TRUE(Control<QWidget>(4, QStringLiteral("FreqSpinButton"))->isEnabled());
}

TEST_F(LiveTest, TheSsiEncoderStatusTheSimulatorReportsShows)
{
    Place(5, TModel::KXKCard);
    FillValid(list.List[5].KXK);
    Open(5);
    // The status changes while the dialog is already open and reaches it some time later, so the
    // checks wait for the text and the box instead of reading them once.
    sim.withModel([](TControllerModel& m) { m.cardStatus[5].set(TKXAStatus{-2.25, 0x10}); });
    auto* position = Control<QLineEdit>(5, QStringLiteral("PositionEdit"));
    ASSERT_TRUE(WaitUntil([&] { return position->text() == QStringLiteral("-2.250"); }));
    ASSERT_TRUE(WaitUntil([&] { return Control<QCheckBox>(5, QStringLiteral("SensorCheckBox"))->isChecked(); }));
}

// Texts are looked for by their height on the page. Within a block the lines are 0.015 apart, and
// the first line stands 0.03 below its heading, so a line added to the printout moves all the
// heights after it.
TEST_F(PrintTest, TheSsiEncoderPage)
{
    MakeProjectFile();
    Place(6, TModel::KXKCard, QStringLiteral("LIFT"));
    TKXK& r = list.List[6].KXK;
    FillValid(r);
    r.AxisUnit = TUnit::Meter;
    r.ProgramZero = 0.25;
    r.EncoderDivisor = 10;
    r.UnitPerRevolution = 2.5;
    const Page page = PrintSlot(6);
    ExpectFrame(page, ReadString(67) + QStringLiteral(" - LIFT"), QStringLiteral("DEMO.PRJ"));
    ExpectAt(page, ReadString(126), 0.1, 0.2);
    EXPECT_TRUE(Find(page, ReadString(174), 0.23)) << Around(page, 0.23).toStdString();
    EXPECT_TRUE(Find(page, QStringLiteral("0.25"), 0.245)) << Around(page, 0.245).toStdString();
    ExpectAt(page, ReadString(127), 0.1, 0.275);
    ExpectAt(page, ReadString(148).split(u' ').first(), 0.2, 0.305);
    EXPECT_TRUE(Find(page, QStringLiteral("4096"), 0.305)) << Around(page, 0.305).toStdString();
    EXPECT_TRUE(Find(page, QStringLiteral("12"), 0.32)) << Around(page, 0.32).toStdString();
    // The page prints the frequency and not the divider: 10 gives 500 kHz.
    EXPECT_TRUE(Find(page, QStringLiteral("500"), 0.335)) << Around(page, 0.335).toStdString();
    EXPECT_TRUE(Find(page, QStringLiteral("KHz"), 0.335));
    ExpectAt(page, ReadString(48).split(u' ').first(), 0.2, 0.35);
    // The resolution and the number of points are both 4096 here; the height tells the two apart.
    EXPECT_TRUE(Find(page, QStringLiteral("4096"), 0.35));
    ExpectAt(page, ReadString(49).split(u' ').first(), 0.2, 0.365);
    EXPECT_TRUE(Find(page, QStringLiteral("2.5"), 0.365)) << Around(page, 0.365).toStdString();
}

// The SSI dialogs' general formats: 7 digits with two exponent digits for
// lengths, 10 digits for the number of points, 3 digits with one for the
// sinus value; a field shows its record value through its own.
TEST(SsiFormats, TheGeneralFormatsOfTheSsiPages)
{
    struct Case {
        double value;
        // The second number is the least count of exponent digits: 2 pads the exponent to E07, 1
        // gives E3, and 0 adds no padding.
        int precision, digits;
        const char* text;
    } cases[] = {
        {12.5, 7, 2, "12.5"},          {1234567, 7, 2, "1234567"},   {12345678, 7, 2, "1.234568E07"},
        {0.000001, 7, 2, "1E-06"},     {0.00001, 7, 2, "0.00001"},   {-0.25, 7, 2, "-0.25"},
        {8192, 10, 0, "8192"},         {1234567890, 10, 0, "1234567890"},
        {12345678901, 10, 0, "1.23456789E10"}, {0, 10, 0, "0"},
        {10, 3, 1, "10"},              {0.5, 3, 1, "0.5"},           {1234, 3, 1, "1.23E3"},
        {9.99, 3, 1, "9.99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatGeneral(c.value, generalFormat(c.precision, c.digits)), QString::fromLatin1(c.text))
            << c.value << " " << c.precision << "/" << c.digits;
}

// Each value is chosen to pass the precision or the small end of its field's format, so a field
// wired to the wrong format shows another text. For example, 12345678901 has eleven digits;
// rounded to ten and without the closing zero it reads 1.23456789E10, while seven digits would
// give 1.234568E10.
TEST_F(SsiEncoderTest, EachFieldShowsItsRecordInItsFormat)
{
    Place(0, TModel::KXKCard);
    TKXK& r = list.List[0].KXK;
    FillValid(r);
    r.ModuloValue = 12345678901;
    r.ProgramZero = 12345678;
    r.UnitPerRevolution = 0.000001;
    Open(0);
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("NbPointEdit"))->text(), "1.23456789E10");
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("ProgramZeroEdit"))->text(), "1.234568E07");
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("StepPerRotationEdit"))->text(), "1E-06");
}
