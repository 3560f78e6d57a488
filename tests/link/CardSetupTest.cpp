// Card set-up both ways against the simulator: what SendSetup writes comes
// back unchanged through ReceiveSetup; a rack other than the fixed one stops at
// its first differing slot; the home input and the truncated gains; and, with
// the rack's identification table substituted, every axis model's parameters
// land in the fields the mapping names.
#include "link/CardSetup.h"
#include "link/Download.h"
#include "tests/link/LinkTestSupport.h"

#include <functional>

namespace {

using P = tParameterType;

// Every slot not listed holds 0xFF, so a test names just the slots it fills. Slots count from 0
// (A) and must lie inside the table, since the index is used as given; if a slot is listed twice,
// the last entry wins.
TRackCardIds rackWith(std::initializer_list<std::pair<int, uint8_t>> entries)
{
    TRackCardIds ids;
    ids.fill(0xFF);
    for (auto [slot, id] : entries)
        ids[size_t(slot)] = id;
    return ids;
}

} // namespace

// Adds direct access to the parameters the simulated controller holds for a slot, so a test can
// check what was sent without going through ReceiveSetup, or plant values without going through
// SendSetup.
class CardSetupTest : public LinkTest {
protected:
    // The lambda returns by value, so the caller gets a copy made inside withModel; later changes
    // in the simulator do not show in it.
    tParams simParams(int slot)
    {
        return sim->withModel([&](TControllerModel& m) { return m.params[size_t(slot)]; });
    }
    // Replaces the slot's whole parameter set. Parameters the test left unset in p overwrite what
    // the slot held before, so the signature has to be set in p each time.
    void setSimParams(int slot, const tParams& p)
    {
        sim->withModel([&](TControllerModel& m) { m.params[size_t(slot)] = p; });
    }
};

TEST_F(CardSetupTest, SendThenReceiveGivesTheCardRecordsBackUnchanged)
{
    // The inversion patterns are asymmetric and differ between the blocks, so a reversed bit order
    // or swapped blocks would change the expected words below.
    TCard& in = cards.List[0];
    in.KXD.Filter = 7;
    in.KXD.Bloc1InputInvert = {true, false, false, true, false, false, false, true};
    in.KXD.Bloc2InputInvert = {false, true, false, false, false, false, true, true};
    TCard& out = cards.List[1];
    out.KXF.OutputInvert = {false, false, true, false, true, false, false, true};
    out.KXF.BackLight = 300;
    // Keeps the card records as they were before sending. Only List is copied, because the fields
    // are cleared further down and the records read back are compared with this copy.
    const TCardList sent = [&] {
        TCardList copy;
        copy.List = cards.List;
        return copy;
    }();

    SendSetup(1, cards);
    EXPECT_EQ(onlyBox(), QString());
    // The parameters as the controller holds them, built here bit by bit.
    const tParams a = simParams(0), b = simParams(1), c = simParams(2);
    EXPECT_EQ(a[P::_SIGNATURE].B(), 0x84);
    // The two blocks share one word: block 1 gives bits 0 to 7 and block 2 bits 8 to 15. Block 1
    // inverts inputs 0, 3 and 7 (0x0001, 0x0008, 0x0080), block 2 inputs 1, 6 and 7 (0x0200,
    // 0x4000, 0x8000), together 0xC289.
    EXPECT_EQ(a[P::_ACC_PARAM].W(), 0x0001 | 0x0008 | 0x0080 | 0x0200 | 0x4000 | 0x8000);
    EXPECT_EQ(a[P::_BANDWIDTH_PARAM].B(), 7);
    EXPECT_EQ(b[P::_SIGNATURE].B(), 0xA3);
    // Outputs 2, 4 and 7 are inverted, which gives 0x04 + 0x10 + 0x80 = 0x94 with output 0 in the
    // lowest bit.
    EXPECT_EQ(b[P::_ACC_PARAM].W(), 0x04 | 0x10 | 0x80);
    EXPECT_EQ(b[P::_BANDWIDTH_PARAM].W(), 300);
    EXPECT_EQ(c[P::_SIGNATURE].B(), 0x88);
    EXPECT_EQ(requestsOf(tMessagePC::msgWriteParams), 3);   // slots D to J are never touched
    // Sent once for the whole set-up, not once for each of the three cards written.
    EXPECT_EQ(requestsOf(tMessagePC::msgRAZdefautSaveTable), 1);

    // Only what the parameters carry is cleared before reading back.
    in.KXD.Filter = 0;
    // Without this clearing the comparison would pass even if ReceiveSetup copied nothing, since
    // the sent values would still be in the records.
    in.KXD.Bloc1InputInvert = {};
    in.KXD.Bloc2InputInvert = {};
    out.KXF.OutputInvert = {};
    out.KXF.BackLight = 0;
    // Reset here so that the check after the receive proves ReceiveSetup itself set the flag.
    cards.Modified = false;
    ReceiveSetup(1, cards);
    EXPECT_EQ(onlyBox(), QString());
    EXPECT_TRUE(cards.Modified);
    // All slots are compared, not just the two that are read, so a receive that disturbed another
    // record would fail too. The slot number is printed on failure.
    for (int slot = 0; slot < kCardSlotCount; ++slot)
        EXPECT_EQ(describeVariant(cards.List[size_t(slot)]).join(u' ').toStdString(),
                  describeVariant(sent.List[size_t(slot)]).join(u' ').toStdString())
            << slot;
    EXPECT_EQ(requestsOf(tMessagePC::msgReadParams), 2);   // the CANopen card is not read
}

// Any rack other than the fixed one stops at its first differing slot.
TEST_F(CardSetupTest, AnotherRackStopsAtItsFirstDifferingSlot)
{
    // The letter is the slot counted from A: 0 is A, 3 is D, 9 is J. It is written out rather than
    // computed, so the test does not share a formula with the code it checks.
    struct Case {
        int slot;
        TModel model;
        QChar letter;
    };
    // The cases cover a different card, an empty slot (None in B) and cards placed in later slots
    // up to the last letter, J.
    const Case cases[] = {
        {0, TModel::KXCCard, u'A'}, {1, TModel::None, u'B'}, {2, TModel::KXFCard, u'C'}, {3, TModel::KXCCard, u'D'},
        {9, TModel::KXHCard, u'J'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Restores the fixed rack before each case, so exactly one slot is changed and the changes
        // do not pile up. The recorded frames and boxes are emptied as well, because the checks
        // below look at this round alone.
        presetRack(cards);
        placeCard(cards, c.slot, c.model, QStringLiteral("X"));
        sim->clearFrames();
        boxes.clear();
        ReceiveSetup(1, cards);
        EXPECT_EQ(onlyBox(), text(286) + c.letter + QStringLiteral(" | ") + text(287));
        // Slots before it were read, none after.
        for (const tInfoDuPC& q : requests())
            if (q.typeMessage == tMessagePC::msgReadParams) {
                // With the difference in slot 0 no slot number can pass, so that case demands that
                // no parameters are read at all.
                EXPECT_LT(q.PosCardRead, c.slot);
            }
        // The result is the differing slot plus one, which leaves 0 free to mean that the rack
        // matches: a difference in slot 9 gives 10.
        EXPECT_EQ(CheckCardIds(cards), c.slot + 1);
    }
    presetRack(cards);
    EXPECT_EQ(CheckCardIds(cards), 0);
}

TEST_F(CardSetupTest, AWrongCardSignatureStopsTheReceiveWithItsSlot)
{
    // The rack itself is still the fixed one, so the identification check passes and the receive
    // fails later, on the signature of the first card it reads, in slot A.
    sim->withModel([](TControllerModel& m) { m.faults.badSignature = true; });
    ReceiveSetup(1, cards);
    EXPECT_EQ(onlyBox(), text(371) + QStringLiteral(" A\n\r") + text(372) + QStringLiteral(" | ") + text(373));
}

TEST_F(CardSetupTest, DamagedSavedDataAskFirstAndNoEndsWithoutMessage)
{
    sim->withModel([](TControllerModel& m) { m.saveTableOk = false; });
    // The answer has to be queued before the call, because ReceiveSetup asks its question while it
    // runs.
    boxes.answer(MessageResult::No);
    cards.Modified = false;
    ReceiveSetup(1, cards);
    // ASSERT rather than EXPECT: the next lines index the first box, which must exist.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, text(296));
    EXPECT_EQ(boxes.shown()[0].text, text(294) + u'\r' + text(295));
    EXPECT_EQ(requestsOf(tMessagePC::msgReadParams), 0);
    // Answering No must leave the project as it was: nothing read and no change flagged.
    EXPECT_FALSE(cards.Modified);

    boxes.clear();
    boxes.answer(MessageResult::Yes);
    ReceiveSetup(1, cards);
    EXPECT_EQ(boxes.shown().size(), 1u);
    // The frames were not cleared since the first receive, but that one read nothing, so the two
    // reads counted here both belong to the run answered with Yes.
    EXPECT_EQ(requestsOf(tMessagePC::msgReadParams), 2);
}

// A servo card in C whose home input is 0203h: the second input card of the
// rack (B, 16 inputs), input 3 from 0 = the fourth name of its first block.
// Its gains are reals truncated into Words, held within 0..65535.
TEST_F(CardSetupTest, HomeInputAndTruncatedGains)
{
    // Held in a named variable so that it lives to the end of the test, across each ReceiveSetup
    // in the loop.
    TRackCardIdsOverride ids(rackWith({{0, 0x83}, {1, 0x84}, {2, 0x0B}}));
    cards.Clear();
    placeCard(cards, 0, TModel::KXCCard, QStringLiteral("In8"));
    placeCard(cards, 1, TModel::KXDCard, QStringLiteral("In16"));
    placeCard(cards, 2, TModel::KXBCard, QStringLiteral("Axis"));
    // Each name carries its block's letter and its index, so the name found in HomeInput shows
    // which card, block and input the number was resolved to.
    for (int i = 0; i < 8; ++i) {
        cards.List[0].KXC.InputName[size_t(i)] = QStringLiteral("a%1").arg(i);
        cards.List[1].KXD.Bloc1InputName[size_t(i)] = QStringLiteral("b%1").arg(i);
        cards.List[1].KXD.Bloc2InputName[size_t(i)] = QStringLiteral("c%1").arg(i);
    }
    struct Case {
        uint16_t home;
        bool cardInput;
        QString name;
        double gain;
        uint16_t word;
    };
    // The high byte of home is the input card counted from 1, the low byte the input counted from
    // 0. 0x020A is input 10 of the second card, which is 10 - 8 = 2 in its second block, hence c2.
    // 0x0000 selects the axis card's own input, and HomeInput then holds that card's name. The
    // gains show truncation (12.9 gives 12, not 13) and both limits (-12.9 gives 0, 70000.2 gives
    // 65535).
    const Case cases[] = {
        {0x0203, false, QStringLiteral("b3"), 12.9, 12},
        {0x020A, false, QStringLiteral("c2"), -12.9, 0},
        {0x0107, false, QStringLiteral("a7"), 65535.9, 65535},
        {0x0108, false, QString(), 70000.2, 65535},   // beyond the 8-input card
        {0x0300, false, QString(), -70000.0, 0},      // no third input card
        {0x0000, true, QStringLiteral("Axis"), 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        tParams p;
        p[P::_SIGNATURE].setB(2);
        p[P::_INPHOME_PARAM].setW(c.home);
        p[P::_GPROP_PARAM].setR(c.gain);
        p[P::_GDER_PARAM].setR(c.gain);
        setSimParams(2, p);
        // The input cards are read as well, so their parameters need the right signatures;
        // otherwise the receive would stop at slot A and never reach the axis card.
        setSimParams(0, [] { tParams s; s[P::_SIGNATURE].setB(0x83); return s; }());
        setSimParams(1, [] { tParams s; s[P::_SIGNATURE].setB(0x84); return s; }());
        boxes.clear();
        ReceiveSetup(1, cards);
        EXPECT_EQ(onlyBox(), QString());
        const TKXB& axis = cards.List[2].KXB;
        EXPECT_EQ(axis.HomeCardInput, c.cardInput);
        // The records are not cleared between cases. The empty names expected after a7 therefore
        // also prove that an unresolved home input wipes the name left by the case before.
        EXPECT_EQ(axis.HomeInput, c.name);
        EXPECT_EQ(axis.Proportionnal, c.word);
        EXPECT_EQ(axis.Derived, c.word);
    }
}

// Each axis model with the identification table substituted: every parameter
// the mapping names for the model reaches its field, in the field's type.
TEST_F(CardSetupTest, EveryAxisModelsParametersReachTheFieldsTheMappingNames)
{
    // The kind chooses both the setter used to plant a parameter and the test value expected back.
    enum Kind { R, W, B, BO, T };   // T: a real truncated into a Word
    // The getter turns the field into a double whatever its own type, so one comparison serves all
    // kinds.
    struct Field {
        P param;
        Kind kind;
        std::function<double(const TCard&)> get;
    };
    // The id goes into the substituted rack table, the signature into the card's parameters.
    // Models can share an id, as KXA and KXB do with 0x03, but each has its own signature.
    struct Model {
        TModel model;
        uint8_t id;
        uint8_t signature;
        std::vector<Field> fields;
    };
// The expression is evaluated inside the lambda, so the c in it is the lambda's own parameter.
// Nothing is captured, and the getters can be used on any card.
#define F(p, k, expr) Field{P::p, k, [](const TCard& c) { return double(expr); }}
    // The same parameter can mean different things by model: _ENCINV_PARAM is a flag for KXA but
    // the encoder divisor for KXK, and the gains are truncated for KXB and KXL but kept as reals
    // for KXM. A row must therefore be checked against its own model, not copied from a neighbour.
    const std::vector<Model> models = {
        {TModel::KXACard, 0x03, 1,
         {F(_ENCINV_PARAM, BO, c.KXA.EncoderInvert), F(_ENCODER_PARAM, W, c.KXA.EncoderResolution),
          F(_MODULO_PARAM, BO, c.KXA.AxisModulo), F(_MODVAL_PARAM, R, c.KXA.ModuloValue),
          F(_UNITREV_PARAM, R, c.KXA.UnitPerRevolution), F(_ZERO_PARAM, R, c.KXA.ProgramZero)}},
        {TModel::KXPCard, 0x7C, 6,
         {F(_ENCINV_PARAM, BO, c.KXP.EncoderInvert), F(_ENCODER_PARAM, W, c.KXP.EncoderResolution),
          F(_MODULO_PARAM, BO, c.KXP.AxisModulo), F(_MODVAL_PARAM, R, c.KXP.ModuloValue),
          F(_UNITREV_PARAM, R, c.KXP.UnitPerRevolution), F(_ZERO_PARAM, R, c.KXP.ProgramZero)}},
        {TModel::KXKCard, 0x02, 3,
         {F(_ENCINV_PARAM, B, c.KXK.EncoderDivisor), F(_ENCODER_PARAM, W, c.KXK.EncoderResolution),
          F(_MODULO_PARAM, B, c.KXK.EncoderBits), F(_MODVAL_PARAM, R, c.KXK.ModuloValue),
          F(_UNITREV_PARAM, R, c.KXK.UnitPerRevolution), F(_ZERO_PARAM, R, c.KXK.ProgramZero)}},
        {TModel::KXBCard, 0x03, 2,
         {F(_ACC_PARAM, R, c.KXB.DefaultAcceleration), F(_CONSINV_PARAM, BO, c.KXB.VoltageCommandInvert),
          F(_DEC_PARAM, R, c.KXB.DefaultDeceleration), F(_DISHOME_PARAM, R, c.KXB.HomeShift),
          F(_ENCINV_PARAM, BO, c.KXB.EncoderInvert), F(_ENCODER_PARAM, W, c.KXB.EncoderResolution),
          F(_FEMAX_PARAM, R, c.KXB.MaximalFollowingError), F(_GDER_PARAM, T, c.KXB.Derived),
          F(_GINT_PARAM, T, c.KXB.Integral), F(_GPROP_PARAM, T, c.KXB.Proportionnal),
          F(_HOME_PARAM, B, c.KXB.HomeType), F(_LIMMAX_PARAM, R, c.KXB.MaximalThrust),
          F(_LIMMIN_PARAM, R, c.KXB.MinimalThrust), F(_LIM_PARAM, BO, c.KXB.ThrustsActivation),
          F(_MODULO_PARAM, BO, c.KXB.AxisModulo), F(_MODVAL_PARAM, R, c.KXB.ModuloValue),
          F(_OUTVEL_PARAM, T, c.KXB.OutputVelocity), F(_POSMIN_PARAM, R, c.KXB.MinimalPositionError),
          F(_SINVAL_PARAM, R, c.KXB.SinusValue), F(_SIN_PARAM, BO, c.KXB.Sinus),
          F(_UNITREV_PARAM, R, c.KXB.UnitPerRevolution), F(_VELFF_PARAM, T, c.KXB.VelocityFeedForward),
          F(_VELHOME_PARAM, R, c.KXB.HomeVelocity), F(_VEL_PARAM, R, c.KXB.DefaultVelocity),
          F(_ZERO_PARAM, R, c.KXB.ProgramZero)}},
        {TModel::KXLCard, 0x02, 4,
         {F(_ACC_PARAM, R, c.KXL.DefaultAcceleration), F(_CONSINV_PARAM, BO, c.KXL.VoltageCommandInvert),
          F(_DEC_PARAM, R, c.KXL.DefaultDeceleration), F(_ENCINV_PARAM, B, c.KXL.EncoderDivisor),
          F(_ENCODER_PARAM, W, c.KXL.EncoderResolution), F(_FEMAX_PARAM, R, c.KXL.MaximalFollowingError),
          F(_GDER_PARAM, T, c.KXL.Derived), F(_GINT_PARAM, T, c.KXL.Integral),
          F(_GPROP_PARAM, T, c.KXL.Proportionnal), F(_LIMMAX_PARAM, R, c.KXL.MaximalThrust),
          F(_LIMMIN_PARAM, R, c.KXL.MinimalThrust), F(_LIM_PARAM, BO, c.KXL.ThrustsActivation),
          F(_MODULO_PARAM, B, c.KXL.EncoderBits), F(_MODVAL_PARAM, R, c.KXL.ModuloValue),
          F(_OUTVEL_PARAM, T, c.KXL.OutputVelocity), F(_POSMIN_PARAM, R, c.KXL.MinimalPositionError),
          F(_SINVAL_PARAM, R, c.KXL.SinusValue), F(_SIN_PARAM, BO, c.KXL.Sinus),
          F(_UNITREV_PARAM, R, c.KXL.UnitPerRevolution), F(_VELFF_PARAM, T, c.KXL.VelocityFeedForward),
          F(_VEL_PARAM, R, c.KXL.DefaultVelocity), F(_ZERO_PARAM, R, c.KXL.ProgramZero)}},
        {TModel::KXMCard, 0x7C, 5,
         {F(_ACC_PARAM, R, c.KXM.DefaultAcceleration), F(_BANDWIDTH_PARAM, R, c.KXM.BandWidth),
          F(_BREAKING_PARAM, R, c.KXM.Gain), F(_CONSINV_PARAM, BO, c.KXM.VoltageCommandInvert),
          F(_CONSMAX_PARAM, R, c.KXM.VoltageCommandMax), F(_DEC_PARAM, R, c.KXM.DefaultDeceleration),
          F(_DISHOME_PARAM, R, c.KXM.HomeShift), F(_ENCINV_PARAM, BO, c.KXM.EncoderInvert),
          F(_ENCODER_PARAM, W, c.KXM.EncoderResolution), F(_FEMAX_PARAM, R, c.KXM.MaximalFollowingError),
          F(_FILTER_PARAM, BO, c.KXM.FilterActivated), F(_FREQ_PARAM, R, c.KXM.CentralFrequency),
          F(_GDER_PARAM, R, c.KXM.Derived), F(_GINT_PARAM, R, c.KXM.Integral),
          F(_GPROP_PARAM, R, c.KXM.Proportionnal), F(_GTORQUE_PARAM, R, c.KXM.TorqueForward),
          F(_HOME_PARAM, B, c.KXM.HomeType), F(_LIMMAX_PARAM, R, c.KXM.MaximalThrust),
          F(_LIMMIN_PARAM, R, c.KXM.MinimalThrust), F(_LIM_PARAM, BO, c.KXM.ThrustsActivation),
          F(_MODULO_PARAM, BO, c.KXM.AxisModulo), F(_MODVAL_PARAM, R, c.KXM.ModuloValue),
          F(_OFFSET_PARAM, R, c.KXM.VoltageCommandOffset), F(_OUTVEL_PARAM, R, c.KXM.OutputVelocity),
          F(_POSMIN_PARAM, R, c.KXM.MinimalPositionError), F(_SINVAL_PARAM, R, c.KXM.SinusValue),
          F(_SIN_PARAM, BO, c.KXM.Sinus), F(_UNITREV_PARAM, R, c.KXM.UnitPerRevolution),
          F(_VELFF_PARAM, R, c.KXM.VelocityFeedForward), F(_VELHOME_PARAM, R, c.KXM.HomeVelocity),
          F(_VEL_PARAM, R, c.KXM.DefaultVelocity), F(_ZERO_PARAM, R, c.KXM.ProgramZero)}},
        {TModel::KXQCard, 0x7D, 7,
         {F(_ACC_PARAM, R, c.KXQ.DefaultAcceleration), F(_BANDWIDTH_PARAM, W, c.KXQ.THigh),
          F(_BREAKING_PARAM, W, c.KXQ.TSetupHold), F(_CONSINV_PARAM, BO, c.KXQ.PulseInvert),
          F(_DEC_PARAM, R, c.KXQ.DefaultDeceleration), F(_DISHOME_PARAM, R, c.KXQ.HomeShift),
          F(_ENCINV_PARAM, BO, c.KXQ.MotorInvert), F(_ENCODER_PARAM, W, c.KXQ.EncoderResolution),
          F(_FILTER_PARAM, BO, c.KXQ.EnableInvert), F(_FREQ_PARAM, BO, c.KXQ.ILimitInvert),
          F(_HOME_PARAM, B, c.KXQ.HomeType), F(_LIMMAX_PARAM, R, c.KXQ.MaximalThrust),
          F(_LIMMIN_PARAM, R, c.KXQ.MinimalThrust), F(_LIM_PARAM, BO, c.KXQ.ThrustsActivation),
          F(_MODULO_PARAM, BO, c.KXQ.AxisModulo), F(_MODVAL_PARAM, R, c.KXQ.ModuloValue),
          F(_SINVAL_PARAM, R, c.KXQ.SinusValue), F(_SIN_PARAM, BO, c.KXQ.Sinus),
          F(_UNITREV_PARAM, R, c.KXQ.UnitPerRevolution), F(_VELHOME_PARAM, R, c.KXQ.HomeVelocity),
          F(_VEL_PARAM, R, c.KXQ.DefaultVelocity), F(_ZERO_PARAM, R, c.KXQ.ProgramZero)}},
    };
#undef F
    for (const Model& m : models) {
        SCOPED_TRACE(int(m.model));
        // Rebuilt for each model, with the one card in slot A and the other slots at 0xFF.
        TRackCardIdsOverride ids(rackWith({{0, m.id}}));
        cards.Clear();
        placeCard(cards, 0, m.model, QStringLiteral("Axis"));
        tParams p;
        p[P::_SIGNATURE].setB(m.signature);
        // Most values depend on the parameter's number, so a value landing in the wrong field is
        // noticed. Parameter 5 would give 1005.25 as R, 1005 as T, 261 as W and 5 as B. The
        // quarters are exact in binary, so the checks need no tolerance. Each return must be a
        // double, because the lambda's return type is deduced from all of them.
        auto value = [](const Field& f) {
            const int n = int(f.param);
            switch (f.kind) {
            case R: return 1000.25 + n;
            case T: return 1000.0 + n;
            case W: return 0x100 + double(n);
            case B: return double(n % 11);
            case BO: return 1.0;
            }
            return 0.0;
        };
        for (const Field& f : m.fields) {
            tTypeBase& v = p[f.param];
            switch (f.kind) {
            case R: v.setR(value(f)); break;
            // Sends three quarters more than the value expected back: 1005.75 must arrive as 1005,
            // where rounding would give 1006.
            case T: v.setR(value(f) + 0.75); break;
            case W: v.setW(uint16_t(value(f))); break;
            case B: v.setB(uint8_t(value(f))); break;
            case BO: v.setBO(true); break;
            }
        }
        setSimParams(0, p);
        boxes.clear();
        ReceiveSetup(1, cards);
        // A failed receive would make every field check below meaningless, so the test ends here,
        // with the remaining models untried.
        ASSERT_EQ(onlyBox(), QString());
        for (const Field& f : m.fields)
            EXPECT_EQ(f.get(cards.List[0]), value(f)) << "parameter " << int(f.param);
        // The same table writes the parameters back as they came.
        const tParams back = ParamsOfCard(cards.List[0], cards.List);
        // Truncated gains are left out, because their fraction is lost on the way in: 1005.75 was
        // planted but the field holds only 1005.
        for (const Field& f : m.fields)
            if (f.kind != T) {
                EXPECT_EQ(back[f.param], p[f.param]) << "parameter " << int(f.param);
            }
        // Ties the list above to the mapping's size, so a row added to the mapping fails here
        // until the list has it too. KXA has 6 fields and 6 rows; KXB has 25 fields and 26 rows,
        // its home input _INPHOME_PARAM being tested separately above.
        EXPECT_EQ(ParamRows(m.model).size(), m.fields.size() + (m.model == TModel::KXBCard || m.model == TModel::KXMCard || m.model == TModel::KXQCard ? 1u : 0u));
    }
}

// The analogue cards are read and their signature checked, nothing is copied.
TEST_F(CardSetupTest, AnalogueCardsAreCheckedButNotChanged)
{
    TRackCardIdsOverride ids(rackWith({{0, 0xC4}, {1, 0xE1}}));
    cards.Clear();
    placeCard(cards, 0, TModel::KXHCard, QStringLiteral("AnIn"));
    placeCard(cards, 1, TModel::KXJCard, QStringLiteral("AnOut"));
    // Taken before the receive as text of both records, so a change in any field it describes
    // shows up.
    const QStringList before = describeVariant(cards.List[0]) + describeVariant(cards.List[1]);
    tParams h, j;
    h[P::_SIGNATURE].setB(0xC4);
    // A value with all bits set, in the parameter that carries the inversion bits on digital
    // cards; if anything were copied from it, the record would be likely to change.
    h[P::_ACC_PARAM].setW(0xFFFF);
    j[P::_SIGNATURE].setB(0xE1);
    setSimParams(0, h);
    setSimParams(1, j);
    ReceiveSetup(1, cards);
    EXPECT_EQ(onlyBox(), QString());
    // Both cards must really have been read; without this check, a receive that skipped them would
    // also leave the records unchanged.
    EXPECT_EQ(requestsOf(tMessagePC::msgReadParams), 2);
    EXPECT_EQ((describeVariant(cards.List[0]) + describeVariant(cards.List[1])).join(u' ').toStdString(),
              before.join(u' ').toStdString());
}
