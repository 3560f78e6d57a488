// The frame's field engine as a dialog of the axis kind declares it: a field
// bound to a real record field, shown in a general format, stored before or
// after its live write, a refused write restoring text and record alike.
#include "tests/cards/CardsTestSupport.h"

#include "platform/Beep.h"

using namespace cards;

namespace {

// The binding takes this getter and setter as a pair, so the probe field works on the ProgramZero
// of a real KXM record.
double programZero(const TCard& c) { return c.KXM.ProgramZero; }
void setProgramZero(TCard& c, double v) { c.KXM.ProgramZero = v; }

constexpr uint8_t kZeroParam = 33;

TFrameSpec probeSpec()
{
    TFrameSpec spec;
    spec.designCaption = "Probe";
    spec.placement = false;
    return spec;
}

// A one-field dialog declared as a table row.
class TProbeDialog : public TCardFrame {
public:
    // The line edit has to exist before BindField can tie it to its table row. Only the last entry
    // of the row varies between the cases: whether the record is stored after the live write or
    // before it.
    explicit TProbeDialog(bool storeAfterWrite) : TCardFrame(probeSpec())
    {
        setFocusPolicy(Qt::StrongFocus);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("ProgramZeroEdit"));
        BindField(edit, TEditField{"ProgramZeroEdit", -1e9, 1e9, false, TWrite::Real, kZeroParam, TStore::Record,
                                   TRefusal::BeepAndFocus, TFocus::Form, TFocus::Form, false,
                                   {&programZero, &setProgramZero}, {TFormat::General, 7, 0}, 0, storeAfterWrite});
    }
    void LoadFromCard() override { LoadFields(); }
    void StoreToCard() override
    {
        StoreFields();
        MarkModified();
    }
    QLineEdit* edit = nullptr;

protected:
    QList<TPrintLine> PrintLines() override { return {}; }
};

class EngineTest : public CardsTest {};

} // namespace

// Typing 32000000 over 1.5 covers the four pairs of store order and answer. With "before", the
// record already holds 3.2e7 while the write runs, so a refusal must put 1.5 back. With "after",
// it still holds 1.5 during the write and changes only on answer 0.
TEST_F(EngineTest, AFieldStoresBeforeOrAfterItsWriteAndARefusalRestoresBoth)
{
    struct Case {
        bool after;
        uint8_t result;          // the line's answer
        double duringWrite;      // the record while the write runs
        double afterwards;
        int beeps;
    } cases[] = {
        {false, 0, 3.2e7, 3.2e7, 0},
        {true, 0, 1.5, 3.2e7, 0},
        {false, 1, 3.2e7, 1.5, 1},
        {true, 1, 1.5, 1.5, 1},
    };
    // The write needs debug mode on and a line to send to; ProbeLine answers with Result and runs
    // During inside the request.
    host.DebugMode = true;
    host.SendMessageToThread = &ProbeLine::Send;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "after " << c.after << ", result " << int(c.result));
        changeModel(list.List[0], TModel::KXMCard);
        // Set before Bind, so that the dialog loads 1.5 and a refusal has a known value to return
        // to.
        list.List[0].KXM.ProgramZero = 1.5;
        TProbeDialog d(c.after);
        d.Bind(0, 1, &hostVariable, &listVariable, QString());
        d.show();
        EXPECT_EQ(d.edit->text(), QStringLiteral("1.5"));
        d.SwitchToManual();
        // Zero is none of the expected values, so a write that never ran fails the check on seen.
        double seen = 0;
        ProbeLine::During = [&] { seen = list.List[0].KXM.ProgramZero; };
        ProbeLine::Result = c.result;
        CountingBeeps beeps;
        Type(d.edit, QStringLiteral("32000000"));
        Key(d.edit, Qt::Key_Return);
        // During holds a reference to seen, which dies with the round, so it is cleared before the
        // round ends.
        ProbeLine::During = nullptr;
        ProbeLine::Result = 0;
        EXPECT_EQ(seen, c.duringWrite);
        EXPECT_EQ(list.List[0].KXM.ProgramZero, c.afterwards);
        EXPECT_EQ(beeps.count(), c.beeps);
        // A reload formats the record afresh, showing that text and record agree: 3.2e7 reads
        // 3.2E7.
        d.LoadFromCard();
        EXPECT_EQ(d.edit->text(), QString::fromLatin1(c.afterwards == 1.5 ? "1.5" : "3.2E7"));
        EXPECT_EQ(ColourOf(d.edit), kLimeColour);
        EXPECT_FALSE(d.Busy());
        d.hide();
    }
}

// In the General rows the last number is the least count of exponent digits: 0 gives 3.2E7, 2 pads
// 1E-6 to 1E-06. General drops trailing zeros, while Fixed keeps its three decimals, so 1.5 reads
// 1.500.
TEST_F(EngineTest, FormatsOfTheFieldTable)
{
    struct Case {
        double value;
        TFormat format;
        const char* expected;
    } cases[] = {
        {4096, {TFormat::Integer}, "4096"},
        {32000000, {TFormat::General, 7, 0}, "3.2E7"},
        {2.5, {TFormat::General, 7, 2}, "2.5"},
        {1e-6, {TFormat::General, 7, 2}, "1E-06"},
        {1.5, {TFormat::Fixed, 7, 3}, "1.500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value, c.format), QString::fromLatin1(c.expected));
}
