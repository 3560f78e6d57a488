// The configuration build: signal codes, masks and shifts of every kind of
// logic source, the trigger's mask and level, the order of the steps and the
// refusals, and the card lists the sources come from.
#include "model/project/CardList.h"
#include "scope/ScopeConfig.h"
#include "scope/ScopeSources.h"
#include "tests/scope/ScopeTestSupport.h"

#include <QComboBox>
#include <QLabel>

namespace {

// One expected answer of logicSignalBits. The shift is the position of the lowest bit in the mask,
// so that (value & mask) >> shift starts at bit 0. Entry 0 is the whole card; cards of 16 and 24
// signals list their blocks of eight next and the single signals after them. Input 15 of the
// 24-input card is therefore entry 1 + 3 + 14 = 18, with mask 0x4000. For a refused entry mask and
// shift are not compared.
struct BitsCase {
    TModel model;
    int entry;
    bool ok;
    uint32_t mask;
    uint8_t shift;
};

// The rows of the table of masks and shifts, and the entries that name nothing.
const BitsCase kBitsCases[] = {
    {TModel::KXCCard, 0, true, 0xFF, 0},     {TModel::KXCCard, 3, true, 0x4, 2},
    {TModel::KXCCard, 8, true, 0x80, 7},     {TModel::KXCCard, 9, false, 0, 0},
    {TModel::KXFCard, 0, true, 0xFF, 0},     {TModel::KXFCard, 1, true, 0x1, 0},
    {TModel::KXDCard, 0, true, 0xFFFF, 0},   {TModel::KXDCard, 1, true, 0xFF, 0},
    {TModel::KXDCard, 2, true, 0xFF00, 8},   {TModel::KXDCard, 3, true, 0x1, 0},
    {TModel::KXDCard, 18, true, 0x8000, 15}, {TModel::KXGCard, 2, true, 0xFF00, 8},
    {TModel::KXECard, 0, true, 0xFFFFFF, 0}, {TModel::KXECard, 3, true, 0xFF0000, 16},
    {TModel::KXECard, 4, true, 0x1, 0},      {TModel::KXECard, 18, true, 0x4000, 14},
    // Inputs 16 to 24 of the 24-input card record nothing: refused.
    {TModel::KXECard, 19, false, 0, 0},      {TModel::KXECard, 27, false, 0, 0},
    {TModel::KXBCard, 0, false, 0, 0},
};

} // namespace

TEST(ScopeConfig, MasksAndShiftsFollowTheEntryOfEachCardModel)
{
    for (const BitsCase& c : kBitsCases) {
        // 99 occurs in no row, so a call that returned true without filling both outputs would
        // fail the comparisons.
        uint32_t mask = 99;
        uint8_t shift = 99;
        EXPECT_EQ(logicSignalBits(c.model, c.entry, mask, shift), c.ok) << int(c.model) << " entry " << c.entry;
        if (c.ok) {
            EXPECT_EQ(mask, c.mask) << int(c.model) << " entry " << c.entry;
            EXPECT_EQ(shift, c.shift) << int(c.model) << " entry " << c.entry;
        }
    }
}

TEST(ScopeConfig, SignalCodesCountInputAndOutputCardsApart)
{
    // Inputs count from 10241 and outputs from 10251, each by the card's rank in its own group and
    // whatever its size. A card that is neither gets 0.
    EXPECT_EQ(logicSignalCode(TModel::KXCCard, 0), 10241);
    EXPECT_EQ(logicSignalCode(TModel::KXECard, 2), 10243);
    EXPECT_EQ(logicSignalCode(TModel::KXFCard, 0), 10251);
    EXPECT_EQ(logicSignalCode(TModel::KXGCard, 1), 10252);
    EXPECT_EQ(logicSignalCode(TModel::KXBCard, 0), 0);
}

TEST(ScopeConfig, TriggerMasksForCardsOfEightAndSixteenSignalsOnly)
{
    // The number of entries in the value list stands for the card's size: 9 is the card and 8
    // signals, 19 the card, 2 blocks and 16 signals, 28 the card, 3 blocks and 24 signals. Entry 5
    // of 9 is signal 5 with mask 0x0010, while entry 3 of 19 is already signal 1.
    struct Case { int count, entry; bool ok; uint16_t mask; uint8_t shift; };
    const Case cases[] = {{9, 0, true, 0x00FF, 0},  {9, 5, true, 0x0010, 4},   {9, 8, true, 0x0080, 7},
                          {19, 0, true, 0xFFFF, 0}, {19, 1, true, 0x00FF, 0},  {19, 2, true, 0xFF00, 8},
                          {19, 3, true, 0x0001, 0}, {19, 18, true, 0x8000, 15}, {28, 0, false, 0, 0},
                          {28, 5, false, 0, 0},     {9, -1, false, 0, 0}};
    for (const Case& c : cases) {
        uint16_t mask = 0;
        uint8_t shift = 0;
        EXPECT_EQ(triggerBits(c.count, c.entry, mask, shift), c.ok) << c.count << "/" << c.entry;
        if (c.ok) {
            EXPECT_EQ(mask, c.mask) << c.count << "/" << c.entry;
            EXPECT_EQ(shift, c.shift) << c.count << "/" << c.entry;
        }
    }
}

class ScopeBuild : public ::testing::Test {
protected:
    void SetUp() override { FillTestRack(rack); }
    // The choice points into this fixture's rack, so it must not outlive the test. The ordinal is
    // the card's rank among inputs or among outputs and has to agree with the slot: slots 0, 2 and
    // 4 hold inputs of rank 0, 1 and 2, slots 1 and 3 outputs of rank 0 and 1.
    TSourceChoice source(int slot, uint8_t ordinal, int entry, int count)
    {
        return {&rack.List[size_t(slot)], ordinal, entry, count};
    }
    TCardList rack;
    tConfigScope config;
    TVariableDecode decode;
};

// Channels 2 and 5: variables 1 and 2; input 3 of the second input card and
// the whole first output card.
TEST_F(ScopeBuild, RecordedChannelsBecomeVariablesInChannelOrder)
{
    TScopeChoices c;
    // The choices are indexed from 0, while the channel numbers in the decode table count from 1:
    // index 1 is channel 2 and index 4 is channel 5.
    c.recorded[1] = c.tor[1] = true;
    c.channels[1] = source(2, 1, 3, 9);
    c.recorded[4] = c.tor[4] = true;
    c.channels[4] = source(1, 0, 0, 9);
    // The returned refusal converts to true when something is wrong, so false means the
    // configuration was built.
    ASSERT_FALSE(buildScopeConfig(c, config, decode));
    EXPECT_EQ(config.nbVariable, 2);
    // Variables are packed without gaps. Channel 2 becomes variable 0 with code 10241 + 1, and
    // channel 5 becomes variable 1 with the first output code, 10251.
    EXPECT_EQ(config.numVariable[0], 10242);
    EXPECT_EQ(config.numVariable[1], 10251);
    EXPECT_EQ(decode.channel[0], 2);
    EXPECT_EQ(decode.channel[1], 5);
    EXPECT_EQ(decode.mask[0], 0x4u);
    EXPECT_EQ(decode.shift[0], 2);
    EXPECT_EQ(decode.mask[1], 0xFFu);
    // No condition was chosen here, and these are the trigger fields the build then fills in.
    EXPECT_EQ(config.typeVarDeclenchement, tTypeVarDeclenchement::ESlogique);
    EXPECT_EQ(config.typeDeclenchement, tTypeDeclenchement::debut);
}

TEST_F(ScopeBuild, TriggerOnInputFiveAndOnTheSecondBlockOfSixteenOutputs)
{
    TScopeChoices c;
    c.recorded[0] = c.tor[0] = true;
    c.channels[0] = source(0, 0, 0, 19);
    c.condition = tConditionDeclenchement::egal;
    c.trigger = source(2, 1, 5, 9);
    c.level = QStringLiteral("1");
    ASSERT_FALSE(buildScopeConfig(c, config, decode));
    EXPECT_EQ(config.varDeclenchement, 10242);
    // Word 1 is the trigger's mask and word 2 the level moved under that mask: level 1 on input 5
    // is 1 << 4 = 0x0010. Below, level 3 on the upper block is 3 << 8 = 0x0300 within 0xFF00.
    EXPECT_EQ(config.seuilDeclenchement.AW(1), 0x0010);
    EXPECT_EQ(config.seuilDeclenchement.AW(2), 0x0010);
    c.trigger = source(3, 1, 2, 19);
    c.level = QStringLiteral("3");
    ASSERT_FALSE(buildScopeConfig(c, config, decode));
    EXPECT_EQ(config.varDeclenchement, 10252);
    EXPECT_EQ(config.seuilDeclenchement.AW(1), 0xFF00);
    EXPECT_EQ(config.seuilDeclenchement.AW(2), 0x0300);
}

TEST_F(ScopeBuild, RefusalsNameTheControlAndLeaveTheLaterStepsAsTheyWere)
{
    // A valid set of choices; each case copies it and spoils one thing, so the fault reported can
    // have only that cause.
    TScopeChoices c;
    c.period = 7;
    c.points = 300;
    c.recorded[0] = c.tor[0] = true;
    c.channels[0] = source(0, 0, 0, 19);
    config.nbPoints = 1234;
    // Expected channels count from 1, and 0 stands for a fault that belongs to no channel, as with
    // the trigger or an empty selection.
    struct Case { std::function<void(TScopeChoices&)> spoil; TConfigFault fault; int channel; };
    const Case cases[] = {
        {[](TScopeChoices& x) { x.condition = tConditionDeclenchement::egal; x.trigger = {}; }, TConfigFault::TriggerCard, 0},
        {[&](TScopeChoices& x) { x.condition = tConditionDeclenchement::egal; x.trigger = source(2, 1, -1, 9); }, TConfigFault::TriggerValue, 0},
        {[&](TScopeChoices& x) { x.condition = tConditionDeclenchement::egal; x.trigger = source(2, 1, 1, 9); x.level = "abc"; }, TConfigFault::TriggerLevel, 0},
        // A 24-input card as trigger: its bits do not fit the 16-bit mask.
        {[&](TScopeChoices& x) { x.condition = tConditionDeclenchement::egal; x.trigger = source(4, 2, 5, 28); x.level = "1"; }, TConfigFault::TriggerValue, 0},
        {[](TScopeChoices& x) { x.channels[0].card = nullptr; }, TConfigFault::ChannelCard, 1},
        {[](TScopeChoices& x) { x.channels[0].valueEntry = -1; }, TConfigFault::ChannelValue, 1},
        // Input 16 of the 24-input card on channel 3.
        {[&](TScopeChoices& x) { x.recorded[2] = x.tor[2] = true; x.channels[2] = source(4, 2, 19, 28); }, TConfigFault::ChannelValue, 3},
        {[](TScopeChoices& x) { x.recorded[0] = false; }, TConfigFault::NoChannel, 0},
    };
    for (const Case& k : cases) {
        TScopeChoices x = c;
        k.spoil(x);
        tConfigScope built;
        // Values that no choice contains, so a field that still holds its own was not reached
        // before the refusal.
        built.nbPoints = 1234;
        built.periodeAcq = 999;
        const TConfigRefusal r = buildScopeConfig(x, built, decode);
        EXPECT_EQ(r.fault, k.fault);
        EXPECT_EQ(r.channel, k.channel);
        // A missing trigger card is refused before the period is written.
        if (k.fault == TConfigFault::TriggerCard) {
            EXPECT_EQ(built.periodeAcq, 999);
        }
        // The number of points is written after the trigger is accepted and before the channels
        // are examined. A channel fault therefore leaves the 300 from the choices, and a trigger
        // fault leaves 1234.
        const bool channelStep = k.fault == TConfigFault::ChannelCard || k.fault == TConfigFault::ChannelValue ||
                                 k.fault == TConfigFault::NoChannel;
        EXPECT_EQ(built.nbPoints, channelStep ? 300 : 1234);
    }
}

// --- Source lists.

class ScopeLists : public QuilderTest {
protected:
    // The override hides the base SetUp, so it is called explicitly and first. The text resource
    // is chosen before any list is filled, because the expected labels are read with ReadString.
    void SetUp() override
    {
        QuilderTest::SetUp();
        SetLanguageRessource(QStringLiteral("KRDSCO.STR"));
        FillTestRack(rack);
    }
    TCardList rack;
    QComboBox cards, values;
    QLabel label;
    TLogicOrdinals ordinals{};
};

TEST_F(ScopeLists, LogicCardsInSlotOrderWithTheirRanksAmongInputsAndOutputs)
{
    FillLogicCardList(rack, &cards, &values, &label, ordinals);
    // The rack also holds two axis cards, in slots 5 and 6, which must not appear in this list.
    ASSERT_EQ(cards.count(), 5);
    const char* names[] = {"In16", "Out8", "In8", "Out16", "In24"};
    // Inputs and outputs are ranked apart: In16, In8 and In24 get 0, 1 and 2, Out8 and Out16 get 0
    // and 1. These ranks are the ordinals that the signal codes are counted from.
    const uint8_t ranks[] = {0, 0, 1, 1, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cards.itemText(i), QString::fromLatin1(names[i]));
        EXPECT_EQ(ordinals[size_t(i)], ranks[i]);
    }
    EXPECT_EQ(label.text(), ReadString(ScopeText::Value));
}

TEST_F(ScopeLists, AxisCardsAndTheirSignals)
{
    FillAxisCardList(rack, &cards, &values, &label);
    ASSERT_EQ(cards.count(), 2);
    EXPECT_EQ(cards.itemText(0), QStringLiteral("Servo"));
    EXPECT_EQ(cards.itemText(1), QStringLiteral("Encoder"));
    FillValueList(rack.List[5], &values);
    EXPECT_EQ(values.count(), 12);
    EXPECT_EQ(values.itemText(0), ReadString(14));
    // Filling replaces the former entries: the count falls from 12 to 5 instead of growing to 17.
    FillValueList(rack.List[6], &values);
    EXPECT_EQ(values.count(), 5);
}

TEST_F(ScopeLists, ValueListsOfLogicCards)
{
    struct Case { int slot; int count; int entry; QString text; };
    const QString in = ReadString(ScopeText::In), out = ReadString(ScopeText::Out);
    // The entry leads to the signal number only after the card and its blocks are skipped: entry
    // 18 of 19 is output 18 - 2 = 16, and entry 27 of 28 is input 27 - 3 = 24. Entry 0 shows the
    // card's own name.
    const Case cases[] = {{2, 9, 5, in + "5 :Door"},       {0, 19, 3, in + "1 : "},
                          {3, 19, 2, "Bloc 2 : Valves"},   {3, 19, 18, out + "16 : "},
                          {4, 28, 27, in + "24 : "},       {1, 9, 0, "Out8"}};
    for (const Case& c : cases) {
        FillValueList(rack.List[size_t(c.slot)], &values);
        EXPECT_EQ(values.count(), c.count) << c.slot;
        EXPECT_EQ(values.itemText(c.entry), c.text) << c.slot;
    }
    // A default card has no signals, and filling from it must also clear what the last case left
    // in the list.
    TCard none;
    FillValueList(none, &values);
    EXPECT_EQ(values.count(), 0);
}

// Two cards of one name: the entry's card is the one of its slot.
TEST_F(ScopeLists, TwoCardsOfOneNameAreTakenByTheirSlots)
{
    // Slot 2 holds the first "In8", so a search by name alone would stop there and return the
    // 8-input card instead of the one chosen.
    rack.List[3].Name = QStringLiteral("In8");   // slot D (16 outputs) now shares C's name
    FillLogicCardList(rack, &cards, &values, &label, ordinals);
    cards.setCurrentIndex(3);
    const TCard* card = selectedCard(rack, &cards);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Model, TModel::KXGCard);
    EXPECT_EQ(card, &rack.List[3]);
    // The list is not refilled and its entry still reads "In8". With the name in the slot changed,
    // the selection must give null rather than a card the user did not pick.
    rack.List[3].Name = QStringLiteral("Renamed");   // the slot no longer holds that card
    EXPECT_EQ(selectedCard(rack, &cards), nullptr);
}
