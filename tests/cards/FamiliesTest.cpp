// The family tables of the digital input and output dialogs: captions, focus
// after Escape, the 24-input card's bloc 2 name field, name capacity, the
// status display, the inversion mask and the forcing of an output, each
// against a line that records the requests it is given.
#include "tests/cards/CardsTestSupport.h"

#include "cards/DigitalDialogs.h"
#include "model/services/Language.h"
#include "platform/Beep.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <vector>

using namespace cards;

namespace {

// The recorder is a free function with no object to keep state in, so the requests and the answer
// it gives live at file level. SetUp resets both, or one test would see the requests of another.
std::vector<tInfoDuPC> sent;
uint8_t sendResult = 0;
// Each request is copied, so a test can inspect it after the sender has returned. An answer of 0
// accepts the request; the refusal test sets 1.
uint8_t recordingSend(tInfoDuPC* request, tInfoVersPC*, uint16_t, uint8_t)
{
    sent.push_back(*request);
    return sendResult;
}

class FamiliesTest : public CardsTest {
protected:
    // The base set-up runs first, so that nothing it does to the host can replace the recorder
    // installed here.
    void SetUp() override
    {
        CardsTest::SetUp();
        sent.clear();
        sendResult = 0;
        host.SendMessageToThread = &recordingSend;
    }
    // Going live takes both steps: debug mode opens the gate for requests, and Manual switches the
    // dialogs to live operation. Tests of offline behaviour leave this call out.
    void Live()
    {
        host.DebugMode = true;
        library.Manual();
    }
};

} // namespace

// A text number of 0 means that the caption is the card name alone. Otherwise the language string
// comes first: KXC gives string 68 followed by " - PRESSES". The slot is also needed while its
// dialog is open and no longer once it is deleted.
TEST_F(FamiliesTest, CaptionsFollowTheFamilyTable)
{
    struct Case {
        TModel model;
        int text;   // 0: the card name alone
    } cases[] = {
        {TModel::KXCCard, 68}, {TModel::KXDCard, 0}, {TModel::KXECard, 137}, {TModel::KXFCard, 0}, {TModel::KXGCard, 71},
        {TModel::KXHCard, 73}, {TModel::KXJCard, 75},
    };
    for (const Case& c : cases) {
        Place(1, c.model, QStringLiteral("PRESSES"));
        TCardFrame* d = Open(1);
        const QString expected = c.text ? ReadString(uint16_t(c.text)) + QStringLiteral(" - PRESSES") : QStringLiteral("PRESSES");
        EXPECT_EQ(d->windowTitle(), expected) << int(c.model);
        EXPECT_TRUE(Needed(1));
        library.Delete(1);
        // The deletion has to be worked off before the slot is checked and taken by the next
        // model.
        Settle();
        EXPECT_FALSE(Needed(1));
    }
}

// Escape in the same filter field leaves the focus in the field on the KXC card but hands it to
// the notebook on the KXD and KXE cards.
TEST_F(FamiliesTest, FocusAfterEscapeFollowsTheFamilyTable)
{
    struct Case {
        TModel model;
        const char* focus;
    } cases[] = {{TModel::KXCCard, "FilterEdit"}, {TModel::KXDCard, "TabbedNotebook"}, {TModel::KXECard, "TabbedNotebook"}};
    for (const Case& c : cases) {
        Place(0, c.model);
        Open(0);
        auto* filter = Control<QLineEdit>(0, QStringLiteral("FilterEdit"));
        Type(filter, QStringLiteral("9"));
        Key(filter, Qt::Key_Escape);
        EXPECT_EQ(FocusName(), QString::fromLatin1(c.focus)) << int(c.model);
        library.Delete(0);
        Settle();
    }
}

// With the filter under edit, the two cards guard the bloc 2 name at different moments. KXD beeps
// as soon as the field is entered. KXE lets the focus in without a sound, then beeps at the first
// key and returns the focus to the filter.
TEST_F(FamiliesTest, TheBloc2NameOfThe24InputCardRefusesChangesNotItsEntry)
{
    for (TModel model : {TModel::KXDCard, TModel::KXECard}) {
        Place(0, model);
        Open(0);
        auto* filter = Control<QLineEdit>(0, QStringLiteral("FilterEdit"));
        auto* bloc2 = Control<QLineEdit>(0, QStringLiteral("Bloc2NameEdit"));
        Type(filter, QStringLiteral("9"));
        CountingBeeps beeps;
        Focus(bloc2);
        const bool onEntry = model == TModel::KXDCard;
        EXPECT_EQ(beeps.count(), onEntry ? 1 : 0) << int(model);
        if (!onEntry) {
            QTest::keyClick(bloc2, Qt::Key_A);
            EXPECT_EQ(beeps.count(), 1);
            EXPECT_EQ(QApplication::focusWidget(), filter);
        }
        // Escape ends the filter edit, so that the dialog is no longer Busy when it is deleted.
        Key(filter, Qt::Key_Escape);
        library.Delete(0);
        Settle();
    }
}

// A name of 30 characters comes back whole, and one of 120 is cut to its first 100. Control names
// count from 1 and the record from 0, so Bloc3Input8Edit lands in Bloc3InputName[7].
TEST_F(FamiliesTest, The24InputCardKeepsAHundredCharactersOfAName)
{
    Place(0, TModel::KXECard);
    TCardFrame* d = Open(0);
    Control<QLineEdit>(0, QStringLiteral("Bloc1Input1Edit"))->setText(QString(30, u'a'));
    Control<QLineEdit>(0, QStringLiteral("Bloc3Input8Edit"))->setText(QString(120, u'b'));
    d->StoreToCard();
    EXPECT_EQ(list.List[0].KXE.Bloc1InputName[0], QString(30, u'a'));
    EXPECT_EQ(list.List[0].KXE.Bloc3InputName[7], QString(100, u'b'));
}

// Status byte 0x05 has bits 0 and 2 set, which are inputs 1 and 3. The byte carries the logical
// state; the physical state is that value turned over when the input is inverted. Without
// inversion the two agree.
TEST_F(FamiliesTest, TheStatusShowsLogicalAndPhysicalStates)
{
    Place(0, TModel::KXCCard);
    TCardFrame* d = Open(0);
    Live();
    TCardStatus s;
    s.bytes[0] = 0x05;
    SetStatus(0, s);
    ASSERT_TRUE(NextTick(d));
    for (int n = 1; n <= 8; ++n) {
        const bool on = n == 1 || n == 3;
        EXPECT_EQ(Control<QLabel>(0, QStringLiteral("Input%1LogicState").arg(n))->text(), on ? "True" : "False") << n;
        EXPECT_EQ(Control<QCheckBox>(0, QStringLiteral("Input%1HardState").arg(n))->isChecked(), on) << n;
    }
    // The flag is written straight to the record, so the dialog must reload before the next tick
    // can use it. Input 1 then stays logically True, while its hardware box clears.
    list.List[0].KXC.InputInvert[0] = true;
    d->LoadFromCard();
    ASSERT_TRUE(NextTick(d));
    EXPECT_EQ(Control<QLabel>(0, QStringLiteral("Input1LogicState"))->text(), "True");
    EXPECT_FALSE(Control<QCheckBox>(0, QStringLiteral("Input1HardState"))->isChecked());
}

// Status 0x80 has only bit 7 set, which is output 8; output 7 is checked as the neighbour that
// must stay off. The second member of the status drives the fault box.
TEST_F(FamiliesTest, OutputStatusAndFault)
{
    Place(1, TModel::KXFCard);
    TCardFrame* d = Open(1);
    Live();
    TCardStatus s;
    s.set(TKXFStatus{0x80, true});
    SetStatus(1, s);
    ASSERT_TRUE(NextTick(d));
    EXPECT_EQ(Control<QLabel>(1, QStringLiteral("Output8LogicState"))->text(), "True");
    EXPECT_TRUE(Control<QCheckBox>(1, QStringLiteral("Output8HardState"))->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(1, QStringLiteral("Output7HardState"))->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(1, QStringLiteral("FaultBitCheckBox"))->isChecked());
}

// The request carries the inversion flags of all inputs as one number, eight bits to a bloc. Bloc
// 2 input 3 is bit 8 + 2 = 10, and with no other input inverted the mask is 1 << 10 = 1024.
TEST_F(FamiliesTest, AnInversionClickSendsTheWholeMask)
{
    Place(0, TModel::KXECard);
    Open(0);
    Live();
    // Cleared here so that only the click can account for the flag being set afterwards.
    list.Modified = false;
    Control<QCheckBox>(0, QStringLiteral("Bloc2Input3CheckBox"))->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].typeMessage, tMessagePC::msgWriteLongParam);
    EXPECT_EQ(sent[0].PosCardParam, 0);
    EXPECT_EQ(sent[0].ParamType, tParameterType::_ACC_PARAM);
    EXPECT_EQ(sent[0].LongParam, 1 << 10);
    EXPECT_TRUE(list.List[0].KXE.Bloc2InputInvert[2]);
    EXPECT_TRUE(list.Modified);
}

// The filter accepts 0 to 255, so 999 blocks the handler before it stores or sends. The box has
// already toggled by then, because Qt changes the state before it reports the click, and it is
// left that way.
TEST_F(FamiliesTest, AnInversionClickWithAnInvalidFilterTouchesNothing)
{
    Place(0, TModel::KXCCard);
    Open(0);
    Live();
    Control<QLineEdit>(0, QStringLiteral("FilterEdit"))->setText(QStringLiteral("999"));
    Control<QCheckBox>(0, QStringLiteral("Input2CheckBox"))->click();
    EXPECT_TRUE(Control<QCheckBox>(0, QStringLiteral("Input2CheckBox"))->isChecked()) << "the box shows its new state";
    EXPECT_FALSE(list.List[0].KXC.InputInvert[1]);
    EXPECT_TRUE(sent.empty());
}

// The write goes out once and is answered with 1. The dialog then beeps and puts box and record
// back from code, which must not count as another click, or the revert would send a second
// request.
TEST_F(FamiliesTest, ARefusedInversionWriteTurnsTheBoxAndTheRecordBack)
{
    Place(0, TModel::KXCCard);
    Open(0);
    Live();
    sendResult = 1;
    CountingBeeps beeps;
    Control<QCheckBox>(0, QStringLiteral("Input2CheckBox"))->click();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_FALSE(Control<QCheckBox>(0, QStringLiteral("Input2CheckBox"))->isChecked());
    EXPECT_FALSE(list.List[0].KXC.InputInvert[1]);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(sent.size(), 1u) << "the revert sends nothing";
}

// The boxes show the physical state, but the request carries the logical one, so the value is
// turned over for an inverted output. Switching on output 3 (bit 2, 0x0004) sends value 0x0004
// normally and 0x0000 when inverted; bitsToChange names the bit in both cases. Bloc 2 output 4 is
// bit 8 + 3 = 11, hence 0x0800.
TEST_F(FamiliesTest, ForcingSendsTheLogicalValueThatGivesTheClickedState)
{
    struct Case {
        TModel model;
        int slot;
        const char* box;
        bool inverted;         // the output's inversion flag
        // The card's place among the output cards, counted from 1 in slot order, not its slot
        // number.
        uint8_t ordinal;
        uint16_t value, bits;
    } cases[] = {
        {TModel::KXFCard, 1, "Output3HardState", true, 1, 0x0000, 0x0004},
        {TModel::KXFCard, 1, "Output3HardState", false, 1, 0x0004, 0x0004},
        {TModel::KXGCard, 1, "Bloc2Output4HardState", false, 1, 0x0800, 0x0800},
        {TModel::KXGCard, 5, "Bloc1Output1HardState", false, 2, 0x0001, 0x0001},
    };
    // This card stays for all the rounds. It comes after slot 1, which is therefore ordinal 1, and
    // before slot 5, which becomes ordinal 2.
    Place(2, TModel::KXFCard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Deleting a dialog leaves the card in the list, and a card still in slot 1 would make
        // slot 5 the third output card.
        if (c.slot == 5)
            list.List[1] = TCard{};   // output cards in slots 2 and 5 only
        Place(c.slot, c.model);
        if (c.model == TModel::KXFCard)
            list.List[size_t(c.slot)].KXF.OutputInvert[2] = c.inverted;
        Open(c.slot);
        Live();
        // Drops the requests of earlier rounds, so that the click's own request is sent[0].
        sent.clear();
        Control<QCheckBox>(c.slot, QString::fromLatin1(c.box))->click();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].typeMessage, tMessagePC::msgSetSTOR);
        EXPECT_EQ(sent[0].numOrdreSTOR, c.ordinal);
        EXPECT_EQ(sent[0].valeurSTOR, c.value);
        EXPECT_EQ(sent[0].bitsToChange, c.bits);
        library.Delete(uint8_t(c.slot));
        Settle();
    }
}

// Forcing makes sense only on a live line, so the box is turned back with a beep. An inversion is
// part of the record and can be edited offline: it is stored silently, the beep count stays at 1
// and no request goes out.
TEST_F(FamiliesTest, OfflineAForcingIsRefusedAndAnInversionOnlyChangesTheRecord)
{
    Place(1, TModel::KXFCard);
    Open(1);
    CountingBeeps beeps;
    auto* hard = Control<QCheckBox>(1, QStringLiteral("Output5HardState"));
    hard->click();
    EXPECT_FALSE(hard->isChecked());
    EXPECT_EQ(beeps.count(), 1);
    Control<QCheckBox>(1, QStringLiteral("Output5CheckBox"))->click();
    EXPECT_TRUE(list.List[1].KXF.OutputInvert[4]);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_TRUE(sent.empty());
}

// Both dialogs get the same four reals, so any difference in the text comes from the field
// formats. 32000000 reads 3.2E07 on the input card, with two exponent digits, and 32000000.00 on
// the output card, which always writes two decimals.
TEST_F(FamiliesTest, TheAnalogueInputsShowGeneralAndTheOutputsFixedVolts)
{
    Place(0, TModel::KXHCard);
    Place(1, TModel::KXJCard);
    TCardFrame* in = Open(0);
    TCardFrame* out = Open(1);
    Live();
    TCardStatus s;
    const double volts[] = {2.5, 32000000.0, -0.001, 10};
    s.setReals(volts, 4);
    SetStatus(0, s);
    SetStatus(1, s);
    ASSERT_TRUE(NextTick(in));
    ASSERT_TRUE(NextTick(out));
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("Value1Edit"))->text(), "2.5");
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("Value2Edit"))->text(), "3.2E07");
    EXPECT_EQ(Control<QLineEdit>(0, QStringLiteral("Value3Edit"))->text(), "-0.001");
    EXPECT_EQ(Control<QLineEdit>(1, QStringLiteral("Value1Edit"))->text(), "2.50");
    EXPECT_EQ(Control<QLineEdit>(1, QStringLiteral("Value2Edit"))->text(), "32000000.00");
    EXPECT_EQ(ColourOf(Control<QLineEdit>(0, QStringLiteral("Value1Edit"))), kLimeColour);
}

// Deleting the dialog through the library drops what was typed; closing it as a user does stores
// the names first and then releases the slot.
TEST_F(FamiliesTest, TheAnalogueInputStoresItsNamesOnlyWhenTheUserCloses)
{
    Place(0, TModel::KXHCard);
    const QString before = list.List[0].KXH.InputName[1];
    Open(0);
    Control<QLineEdit>(0, QStringLiteral("Input2Edit"))->setText(QStringLiteral("PRESSURE"));
    library.Delete(0);
    Settle();
    EXPECT_EQ(list.List[0].KXH.InputName[1], before);
    TCardFrame* d = Open(0);
    Control<QLineEdit>(0, QStringLiteral("Input2Edit"))->setText(QStringLiteral("PRESSURE"));
    d->close();
    Settle();
    EXPECT_EQ(list.List[0].KXH.InputName[1], QStringLiteral("PRESSURE"));
    EXPECT_EQ(library.Dialog(0), nullptr);
}

// RessourcePrise marks the line as taken by another request. The commit of 30 must then give up
// without sending, show the record's 10 again and leave the flag set, since clearing it would
// release a line this dialog does not hold.
TEST_F(FamiliesTest, ALiveCommitWhileAnotherRequestRunsRestoresTheValueWithABeep)
{
    Place(0, TModel::KXCCard);
    // Stored before Open, so that the field shows 10 and the restored text can be told from the
    // typed 30.
    list.List[0].KXC.Filter = 10;
    Open(0);
    Live();
    host.RessourcePrise = true;
    auto* filter = Control<QLineEdit>(0, QStringLiteral("FilterEdit"));
    Type(filter, QStringLiteral("30"));
    CountingBeeps beeps;
    Key(filter, Qt::Key_Return);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(filter->text(), QStringLiteral("10"));
    EXPECT_EQ(list.List[0].KXC.Filter, 10);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(host.RessourcePrise) << "the other request keeps the line";
}
