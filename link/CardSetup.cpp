/*
 * Moves card settings between the project's card list and the controller, as one parameter table
 * per rack slot. Rows built once per card model pair a parameter with a getter and a setter;
 * ParamsOfCard runs the getters before a send, CopyParamsToCard the setters after a receive, so
 * both directions follow the same list. ReceiveSetup checks a slot's rack identifier, then the
 * signature in the table it reads, and only then overwrites the card; SendSetup checks the
 * identifier, then writes. Both open the line before their first request and close it at the end.
 * The rack identifiers are one shared table, which an override object can replace for a while.
 */
#include "link/CardSetup.h"

#include "link/LinkSupport.h"
#include "model/project/CardList.h"

#include <cmath>
#include <map>

namespace {

using P = tParameterType;

// The one table behind RackCardIds() and TRackCardIdsOverride. The reference is mutable so that
// the override can replace the contents; callers of RackCardIds() see it as const.
TRackCardIds& rackIds()
{
    // A 16-input card in A, an 8-output card in B, a CANopen card in C, D to J empty.
    static TRackCardIds ids = {0x84, 0xA3, 0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x8B, 0xC0};
    return ids;
}

// A gain received as a real goes into a Word field: truncated toward zero and
// held within the Word's range (a negative gain or one above 65535 would wrap).
uint16_t truncatedWord(double value)
{
    // The clamp must come before the cast, since converting a double outside the Word's range is
    // undefined in C++. 12.9 gives 12, -3.2 gives 0 and 70000.5 gives 65535.
    const double t = std::trunc(value);
    return uint16_t(std::clamp(t, 0.0, 65535.0));
}

// Invert flags as bits from `first` on, and back.
uint32_t bitsOf(const TInvertFlags8& flags, int first)
{
    // Flags 0 and 3 set, with first = 8, give 0x100 | 0x800 = 0x900. Callers OR the results of
    // several blocks, so each block needs its own range of eight bits.
    uint32_t bits = 0;
    for (int i = 0; i < 8; ++i)
        if (flags[size_t(i)])
            bits |= 1u << (first + i);
    return bits;
}

// Rewrites all eight flags, so a clear bit clears its flag. Bits outside first to first + 7 are
// ignored, which lets callers pass the whole word for each block.
void setBits(TInvertFlags8& flags, uint32_t bits, int first)
{
    for (int i = 0; i < 8; ++i)
        flags[size_t(i)] = (bits >> (first + i)) & 1u;
}

// The input names of an input card, input 0 first; empty for other models.
std::vector<const QString*> inputNames(const TCard& card)
{
    // Pointers into the card, not copies: they hold only while the card and its names stay in
    // place. Unnamed inputs are listed too, so that an index in this list is the input's number on
    // the card, the blocks following one another.
    std::vector<const QString*> names;
    auto add = [&](const TChannelNames8& block) {
        for (const QString& n : block)
            names.push_back(&n);
    };
    switch (card.Model) {
    case TModel::KXCCard: add(card.KXC.InputName); break;
    case TModel::KXDCard: add(card.KXD.Bloc1InputName); add(card.KXD.Bloc2InputName); break;
    case TModel::KXECard:
        add(card.KXE.Bloc1InputName);
        add(card.KXE.Bloc2InputName);
        add(card.KXE.Bloc3InputName);
        break;
    default: break;
    }
    return names;
}

// The rack's input cards in slot order (slots 0 to 9).
std::vector<const TCard*> inputCards(const TCardArray& rack)
{
    // A position in this list counts input cards, not slots: with input cards in slots 0 and 2
    // only, slot 2 is at index 1. HomeInputValue and InputNameOf both number cards this way, so
    // they must keep using the same list.
    std::vector<const TCard*> cards;
    for (int slot = 0; slot < kRackSlotCount; ++slot)
        if (!inputNames(rack[size_t(slot)]).empty())
            cards.push_back(&rack[size_t(slot)]);
    return cards;
}

// Row makers: each names the parameter, the card's variant member and field.
#define REAL(p, M, F)                                                                          \
    TParamRow{P::p, [](const TCard& c, const TCardArray&, tTypeBase& v) { v.setR(c.M.F); },    \
              [](const tTypeBase& v, TCard& c, const TCardArray&) { c.M.F = v.R(); }}
// Not symmetrical: the Word goes out as a real, but a real that comes in loses its fraction and is
// clamped. A gain received as 2.7 is stored as 2 and would be sent back as 2.0.
#define TRUNCATED(p, M, F)                                                                     \
    TParamRow{P::p, [](const TCard& c, const TCardArray&, tTypeBase& v) { v.setR(c.M.F); },    \
              [](const tTypeBase& v, TCard& c, const TCardArray&) { c.M.F = truncatedWord(v.R()); }}
// The setter must read the same type as the getter writes, here W both ways. M and F are pasted in
// as c.M.F, so a field that the card's variant lacks stops the build.
#define WORD(p, M, F)                                                                          \
    TParamRow{P::p, [](const TCard& c, const TCardArray&, tTypeBase& v) { v.setW(c.M.F); },    \
              [](const tTypeBase& v, TCard& c, const TCardArray&) { c.M.F = v.W(); }}
#define BYTE(p, M, F)                                                                          \
    TParamRow{P::p, [](const TCard& c, const TCardArray&, tTypeBase& v) { v.setB(c.M.F); },    \
              [](const tTypeBase& v, TCard& c, const TCardArray&) { c.M.F = v.B(); }}
#define BOOLEAN(p, M, F)                                                                       \
    TParamRow{P::p, [](const TCard& c, const TCardArray&, tTypeBase& v) { v.setBO(c.M.F); },   \
              [](const tTypeBase& v, TCard& c, const TCardArray&) { c.M.F = v.BO(); }}
// The home type travels as its enumerator's number, so renumbering THomeType changes both what is
// sent and how a received byte is understood.
#define HOME_TYPE(M)                                                                                        \
    TParamRow{P::_HOME_PARAM, [](const TCard& c, const TCardArray&, tTypeBase& v) { v.setB(uint8_t(c.M.HomeType)); }, \
              [](const tTypeBase& v, TCard& c, const TCardArray&) { c.M.HomeType = THomeType(v.B()); }}
// Two fields share one Word: 0 means the card's own input, and then HomeInput takes the card's
// name; another value is looked up among the rack's input cards. This is the row that needs the
// rack argument of the getters and setters.
#define HOME_INPUT(M)                                                                          \
    TParamRow{P::_INPHOME_PARAM,                                                               \
              [](const TCard& c, const TCardArray& rack, tTypeBase& v) {                       \
                  v.setW(HomeInputValue(c.M.HomeCardInput, c.M.HomeInput, rack));              \
              },                                                                               \
              [](const tTypeBase& v, TCard& c, const TCardArray& rack) {                       \
                  c.M.HomeCardInput = v.W() == 0;                                              \
                  c.M.HomeInput = v.W() == 0 ? c.Name : InputNameOf(v.W(), rack);              \
              }}

// The encoder cards of the first and new series share their fields.
#define ENCODER_ROWS(M)                                                                        \
    BOOLEAN(_ENCINV_PARAM, M, EncoderInvert), WORD(_ENCODER_PARAM, M, EncoderResolution),      \
        BOOLEAN(_MODULO_PARAM, M, AxisModulo), REAL(_MODVAL_PARAM, M, ModuloValue),            \
        REAL(_UNITREV_PARAM, M, UnitPerRevolution), REAL(_ZERO_PARAM, M, ProgramZero)

// What every axis card carries of its moves and thrusts.
#define AXIS_ROWS(M)                                                                           \
    REAL(_ACC_PARAM, M, DefaultAcceleration), REAL(_DEC_PARAM, M, DefaultDeceleration),        \
        WORD(_ENCODER_PARAM, M, EncoderResolution), REAL(_LIMMAX_PARAM, M, MaximalThrust),     \
        REAL(_LIMMIN_PARAM, M, MinimalThrust), BOOLEAN(_LIM_PARAM, M, ThrustsActivation),      \
        REAL(_MODVAL_PARAM, M, ModuloValue), REAL(_SINVAL_PARAM, M, SinusValue),               \
        BOOLEAN(_SIN_PARAM, M, Sinus), REAL(_UNITREV_PARAM, M, UnitPerRevolution),             \
        REAL(_VEL_PARAM, M, DefaultVelocity), REAL(_ZERO_PARAM, M, ProgramZero)

// The servo cards' loop settings other than the gains.
#define SERVO_ROWS(M)                                                                          \
    BOOLEAN(_CONSINV_PARAM, M, VoltageCommandInvert), REAL(_FEMAX_PARAM, M, MaximalFollowingError), \
        REAL(_POSMIN_PARAM, M, MinimalPositionError)

// The first-series servo cards keep their gains as Words.
#define TRUNCATED_GAINS(M)                                                                      \
    TRUNCATED(_GDER_PARAM, M, Derived), TRUNCATED(_GINT_PARAM, M, Integral),                    \
        TRUNCATED(_GPROP_PARAM, M, Proportionnal), TRUNCATED(_OUTVEL_PARAM, M, OutputVelocity), \
        TRUNCATED(_VELFF_PARAM, M, VelocityFeedForward)

// Kept apart from AXIS_ROWS because KXL is an axis card without these rows; KXB, KXM and KXQ have
// them.
#define HOMING_ROWS(M)                                                                         \
    REAL(_DISHOME_PARAM, M, HomeShift), HOME_TYPE(M), HOME_INPUT(M), REAL(_VELHOME_PARAM, M, HomeVelocity)

// A parameter's meaning and type depend on the model: _BANDWIDTH_PARAM is a real on KXM, a Word on
// KXQ and KXF, and a byte on KXC. A parameter table can therefore be read only with the rows of
// the card it belongs to. A model without an entry here exchanges no settings; KXH and KXJ, for
// instance, carry a signature alone.
std::map<TModel, std::vector<TParamRow>> buildRows()
{
    std::map<TModel, std::vector<TParamRow>> rows;
    rows[TModel::KXACard] = {ENCODER_ROWS(KXA)};
    rows[TModel::KXPCard] = {ENCODER_ROWS(KXP)};
    // KXK, like KXL below, uses _ENCINV_PARAM and _MODULO_PARAM for bytes, the encoder's divisor
    // and bits, where the other encoder and axis cards hold booleans. That is why ENCODER_ROWS
    // does not serve here.
    rows[TModel::KXKCard] = {BYTE(_ENCINV_PARAM, KXK, EncoderDivisor), WORD(_ENCODER_PARAM, KXK, EncoderResolution),
                             BYTE(_MODULO_PARAM, KXK, EncoderBits), REAL(_MODVAL_PARAM, KXK, ModuloValue),
                             REAL(_UNITREV_PARAM, KXK, UnitPerRevolution), REAL(_ZERO_PARAM, KXK, ProgramZero)};
    rows[TModel::KXBCard] = {AXIS_ROWS(KXB),
                             SERVO_ROWS(KXB),
                             HOMING_ROWS(KXB),
                             BOOLEAN(_ENCINV_PARAM, KXB, EncoderInvert),
                             BOOLEAN(_MODULO_PARAM, KXB, AxisModulo),
                             TRUNCATED_GAINS(KXB)};
    rows[TModel::KXLCard] = {AXIS_ROWS(KXL),
                             SERVO_ROWS(KXL),
                             BYTE(_ENCINV_PARAM, KXL, EncoderDivisor),
                             BYTE(_MODULO_PARAM, KXL, EncoderBits),
                             TRUNCATED_GAINS(KXL)};
    // The gains use REAL rows instead of TRUNCATED_GAINS, so their fractions survive a receive,
    // unlike those of KXB and KXL.
    rows[TModel::KXMCard] = {AXIS_ROWS(KXM),
                             SERVO_ROWS(KXM),
                             HOMING_ROWS(KXM),
                             BOOLEAN(_ENCINV_PARAM, KXM, EncoderInvert),
                             BOOLEAN(_MODULO_PARAM, KXM, AxisModulo),
                             REAL(_GDER_PARAM, KXM, Derived),
                             REAL(_GINT_PARAM, KXM, Integral),
                             REAL(_GPROP_PARAM, KXM, Proportionnal),
                             REAL(_OUTVEL_PARAM, KXM, OutputVelocity),
                             REAL(_VELFF_PARAM, KXM, VelocityFeedForward),
                             REAL(_BANDWIDTH_PARAM, KXM, BandWidth),
                             REAL(_BREAKING_PARAM, KXM, Gain),
                             REAL(_CONSMAX_PARAM, KXM, VoltageCommandMax),
                             BOOLEAN(_FILTER_PARAM, KXM, FilterActivated),
                             REAL(_FREQ_PARAM, KXM, CentralFrequency),
                             REAL(_GTORQUE_PARAM, KXM, TorqueForward),
                             REAL(_OFFSET_PARAM, KXM, VoltageCommandOffset)};
    // KXQ has no SERVO_ROWS, and several parameters that carry loop settings on KXM carry pulse
    // timings and invert flags here: _FREQ_PARAM is the central frequency there and ILimitInvert
    // here.
    rows[TModel::KXQCard] = {AXIS_ROWS(KXQ),
                             HOMING_ROWS(KXQ),
                             WORD(_BANDWIDTH_PARAM, KXQ, THigh),
                             WORD(_BREAKING_PARAM, KXQ, TSetupHold),
                             BOOLEAN(_CONSINV_PARAM, KXQ, PulseInvert),
                             BOOLEAN(_ENCINV_PARAM, KXQ, MotorInvert),
                             BOOLEAN(_FILTER_PARAM, KXQ, EnableInvert),
                             BOOLEAN(_FREQ_PARAM, KXQ, ILimitInvert),
                             BOOLEAN(_MODULO_PARAM, KXQ, AxisModulo)};
    // Input and output cards: the invert bits in _ACC_PARAM, the filter or
    // the back-light in _BANDWIDTH_PARAM.
    rows[TModel::KXCCard] = {
        {P::_ACC_PARAM, [](const TCard& c, const TCardArray&, tTypeBase& v) { v.setI(int16_t(bitsOf(c.KXC.InputInvert, 0))); },
         [](const tTypeBase& v, TCard& c, const TCardArray&) { setBits(c.KXC.InputInvert, v.W(), 0); }},
        BYTE(_BANDWIDTH_PARAM, KXC, Filter)};
    rows[TModel::KXDCard] = {
        {P::_ACC_PARAM,
         [](const TCard& c, const TCardArray&, tTypeBase& v) {
             // Block 1 fills bits 0 to 7 and block 2 bits 8 to 15: the first input of each block
             // inverted gives 0x0001 | 0x0100 = 0x0101. The setter below must use the same two
             // offsets.
             v.setI(int16_t(bitsOf(c.KXD.Bloc1InputInvert, 0) | bitsOf(c.KXD.Bloc2InputInvert, 8)));
         },
         [](const tTypeBase& v, TCard& c, const TCardArray&) {
             setBits(c.KXD.Bloc1InputInvert, v.W(), 0);
             setBits(c.KXD.Bloc2InputInvert, v.W(), 8);
         }},
        BYTE(_BANDWIDTH_PARAM, KXD, Filter)};
    rows[TModel::KXECard] = {
        {P::_ACC_PARAM,
         [](const TCard& c, const TCardArray&, tTypeBase& v) {
             // Three blocks need 24 bits, hence the 32-bit LI: the first input of block 3 is bit
             // 16, or 65536, which a 16-bit value cannot hold.
             v.setLI(int32_t(bitsOf(c.KXE.Bloc1InputInvert, 0) | bitsOf(c.KXE.Bloc2InputInvert, 8)
                             | bitsOf(c.KXE.Bloc3InputInvert, 16)));
         },
         [](const tTypeBase& v, TCard& c, const TCardArray&) {
             // Made unsigned before the shifts in setBits, so that they work on plain bits and not
             // on a signed number.
             const uint32_t bits = uint32_t(v.LI());
             setBits(c.KXE.Bloc1InputInvert, bits, 0);
             setBits(c.KXE.Bloc2InputInvert, bits, 8);
             setBits(c.KXE.Bloc3InputInvert, bits, 16);
         }},
        BYTE(_BANDWIDTH_PARAM, KXE, Filter)};
    rows[TModel::KXFCard] = {
        {P::_ACC_PARAM, [](const TCard& c, const TCardArray&, tTypeBase& v) { v.setI(int16_t(bitsOf(c.KXF.OutputInvert, 0))); },
         [](const tTypeBase& v, TCard& c, const TCardArray&) { setBits(c.KXF.OutputInvert, v.W(), 0); }},
        WORD(_BANDWIDTH_PARAM, KXF, BackLight)};
    rows[TModel::KXGCard] = {
        {P::_ACC_PARAM,
         [](const TCard& c, const TCardArray&, tTypeBase& v) {
             v.setI(int16_t(bitsOf(c.KXG.Bloc1OutputInvert, 0) | bitsOf(c.KXG.Bloc2OutputInvert, 8)));
         },
         [](const tTypeBase& v, TCard& c, const TCardArray&) {
             setBits(c.KXG.Bloc1OutputInvert, v.W(), 0);
             setBits(c.KXG.Bloc2OutputInvert, v.W(), 8);
         }}};
    return rows;
}

#undef REAL
#undef TRUNCATED
#undef WORD
#undef BYTE
#undef BOOLEAN
#undef HOME_TYPE
#undef HOME_INPUT
#undef ENCODER_ROWS
#undef AXIS_ROWS
#undef SERVO_ROWS
#undef HOMING_ROWS
#undef TRUNCATED_GAINS


// Throws ESignature when the slot's identifier does not suit the project's card. Both transfers
// call it before they touch the slot's parameters. An empty slot is checked as well: TModel::None
// needs 0xFF, so a card sitting where the project has none is refused.
void checkSlotId(const TCard& card, int slot)
{
    if (!CardAcceptsId(card.Model, RackCardIds()[size_t(slot)]))
        throw ESignature(slot);
}

} // namespace

const TRackCardIds& RackCardIds() { return rackIds(); }

// The table is saved before it is replaced, and the destructor puts it back. Overrides must
// therefore end in the reverse order of their creation, as objects in nested scopes do; otherwise
// an older table would come back over a newer one.
TRackCardIdsOverride::TRackCardIdsOverride(const TRackCardIds& ids) : saved_(rackIds()) { rackIds() = ids; }
TRackCardIdsOverride::~TRackCardIdsOverride() { rackIds() = saved_; }

bool CardAcceptsId(TModel model, uint8_t id)
{
    // The mask 0x87 keeps bit 7 and the three low bits and leaves bits 3 to 6 free: 0x03, 0x0B and
    // 0x7B all suit KXA and KXB, while 0x83, the identifier of KXC, fails on bit 7. Some models
    // share an identifier, KXM and KXP both taking 0x7C, so a match here does not settle the
    // model; the signature does.
    switch (model) {
    case TModel::None:
    case TModel::Comm1Card:
    case TModel::Comm2Card: return id == 0xFF;
    case TModel::KXACard:
    case TModel::KXBCard: return (id & 0x87) == 0x03;
    case TModel::KXKCard:
    case TModel::KXLCard: return (id & 0x87) == 0x02;
    case TModel::KXCCard: return id == 0x83;
    case TModel::KXDCard: return id == 0x84;
    case TModel::KXECard: return id == 0x85;
    case TModel::KXFCard: return id == 0xA3;
    case TModel::KXGCard: return id == 0xA4;
    case TModel::KXHCard: return id == 0xC4;
    case TModel::KXJCard: return id == 0xE1;
    case TModel::KXMCard:
    case TModel::KXPCard: return id == 0x7C;
    case TModel::KXNCard: return id == 0x88;
    case TModel::KXQCard: return id == 0x7D;
    }
    return false;
}

// The number expected in _SIGNATURE of a card's parameter table. It tells apart the models that
// CardAcceptsId cannot, such as KXM (5) and KXP (6). A result of -1 means that ReceiveSetup reads
// no parameters for the model; as 0 to 255 are possible bytes, the result has to stay an int.
int CardSignature(TModel model)
{
    switch (model) {
    case TModel::KXACard: return 1;
    case TModel::KXBCard: return 2;
    case TModel::KXKCard: return 3;
    case TModel::KXLCard: return 4;
    case TModel::KXMCard: return 5;
    case TModel::KXPCard: return 6;
    case TModel::KXQCard: return 7;
    case TModel::KXCCard: return 0x83;
    case TModel::KXDCard: return 0x84;
    case TModel::KXECard: return 0x85;
    case TModel::KXFCard: return 0xA3;
    case TModel::KXGCard: return 0xA4;
    case TModel::KXHCard: return 0xC4;
    case TModel::KXJCard: return 0xE1;
    default: return -1;
    }
}

const std::vector<TParamRow>& ParamRows(TModel model)
{
    // Built at the first call and kept until the program ends, so the returned references stay
    // valid. A lookup with find leaves the map unchanged; a model without rows gets the shared
    // empty list, and callers can loop without a test.
    static const std::map<TModel, std::vector<TParamRow>> rows = buildRows();
    static const std::vector<TParamRow> none;
    const auto it = rows.find(model);
    return it == rows.end() ? none : it->second;
}

tParams ParamsOfCard(const TCard& card, const TCardArray& rack)
{
    tParams params;
    // KXN gets its signature here and not from CardSignature, whose -1 keeps ReceiveSetup from
    // reading that card. Adding it there would make a receive read and check it too.
    const int signature = card.Model == TModel::KXNCard ? 0x88 : CardSignature(card.Model);
    if (signature >= 0)
        params[P::_SIGNATURE].setB(uint8_t(signature));
    for (const TParamRow& row : ParamRows(card.Model))
        row.toParam(card, rack, params[row.param]);
    return params;
}

// Does not look at the signature: the caller must have checked that the table belongs to this
// model, or the values would be read as other settings. Card fields without a row keep their
// project values.
void CopyParamsToCard(const tParams& params, TCard& card, const TCardArray& rack)
{
    for (const TParamRow& row : ParamRows(card.Model))
        row.fromParam(params[row.param], card, rack);
}

// The high byte is the input card's rank from 1, the low byte the input from 0: 0x0203 is the
// fourth input of the second input card. An empty string comes back for rank 0, for a rank beyond
// the rack's input cards and for an input the card does not have.
QString InputNameOf(uint16_t value, const TCardArray& rack)
{
    const int h = value >> 8;
    const int n = value & 0xFF;
    const std::vector<const TCard*> cards = inputCards(rack);
    if (h < 1 || h > 10 || h > int(cards.size()))
        return QString();
    const std::vector<const QString*> names = inputNames(*cards[size_t(h - 1)]);
    return n < int(names.size()) ? *names[size_t(n)] : QString();
}

// The inverse of InputNameOf: input 3 of the second input card gives 2 << 8 | 3 = 0x0203. Ranks
// start at 1 so that no real input encodes to 0, the value of the card's own input; an empty or
// unknown name gives 0 too. When two inputs have the same name, the first in slot order is taken.
uint16_t HomeInputValue(bool homeCardInput, const QString& homeInput, const TCardArray& rack)
{
    if (homeCardInput)
        return 0;
    const std::vector<const TCard*> cards = inputCards(rack);
    for (size_t h = 0; h < cards.size() && h < 10; ++h) {
        const std::vector<const QString*> names = inputNames(*cards[h]);
        for (size_t n = 0; n < names.size(); ++n)
            if (!homeInput.isEmpty() && *names[n] == homeInput)
                return uint16_t((h + 1) << 8 | n);
    }
    return 0;
}

void ReadCardParams(uint8_t slot, tParams& params)
{
    tInfoDuPC q = MakeRequest(tMessagePC::msgReadParams);
    q.PosCardRead = slot;
    tInfoVersPC a;
    Request(q, a, "msgReadParams", 10, 5);
    // Assigned only after the request returns, so if Request throws, the caller's table is
    // unchanged.
    params = a.Params;
}

void WriteCardParams(uint8_t slot, const tParams& params)
{
    tInfoDuPC q = MakeRequest(tMessagePC::msgWriteParams);
    q.PosCardWrite = slot;
    q.Params = params;
    q.longueur = 208;
    tInfoVersPC a;
    Request(q, a, "msgWriteParams", 10, 5);
}

// The state comes from the answer's savedVarOk; the request itself needs no fields beyond what
// MakeRequest sets.
bool ReadSavedVarState()
{
    tInfoDuPC q = MakeRequest(tMessagePC::msgSavedVarState);
    tInfoVersPC a;
    Request(q, a, "msgSavedVarSet", 10, 5);
    return a.savedVarOk;
}

void ClearSaveTableFault()
{
    tInfoDuPC q = MakeRequest(tMessagePC::msgRAZdefautSaveTable);
    tInfoVersPC a;
    Request(q, a, "msgRAZdefautSaveTable", 10, 5);
}

void ReceiveSetup(uint8_t port, TCardList& cardList)
{
    if (!OpenOrTell(port)) {
        line::Close();
        return;
    }
    line::Show();
    try {
        CheckSavedDataOrAsk(LinkText(294) + u'\r' + LinkText(295), LinkText(296));
        // Set after the question and before the first card: if the check above throws, the list is
        // not marked, while a failure in the middle of the rack leaves it marked, since the cards
        // already received keep their new values.
        cardList.Modified = true;
        for (int slot = 0; slot < kRackSlotCount; ++slot) {
            TCard& card = cardList.List[size_t(slot)];
            line::Status(QStringLiteral("Slot : ") + SlotLetter(slot));
            line::Progress((slot + 1) * 10);
            checkSlotId(card, slot);
            const int signature = CardSignature(card.Model);
            // Skips the empty slots, the communication cards and KXN once their identifiers are
            // checked; they have no parameters to receive.
            if (signature < 0)
                continue;
            tParams params;
            ReadCardParams(uint8_t(slot), params);
            // Must come before the copy: KXA and KXB accept the same identifiers, and only the
            // signatures 1 and 2 show whose parameters these are.
            if (params[P::_SIGNATURE].B() != signature)
                throw EParam(slot);
            // A home input is turned into a name with the project's input names. The receive
            // changes only the inverts and filters of input cards, so the order of the slots does
            // not affect the result.
            CopyParamsToCard(params, card, cardList.List);
        }
        line::Hide();
    } catch (const EDeclined&) {
    } catch (const ELinkError& e) {
        ShowFailureOf(e);
    }
    line::Close();
}

// Writes only to the first three slots, and only cards whose model is in the list below; other
// models there are passed over without a check. There is no undoing: slots written before a
// failure keep what they were sent.
void SendSetup(uint8_t port, TCardList& cardList)
{
    struct TSent {
        TModel model;
        const char* status;
    };
    static constexpr TSent sent[] = {
        {TModel::KXDCard, "Inputs"}, {TModel::KXFCard, "Outputs"}, {TModel::KXNCard, "CANopen"}};
    if (!OpenOrTell(port)) {
        line::Close();
        return;
    }
    line::Show();
    try {
        for (int slot = 0; slot < 3; ++slot) {
            const TCard& card = cardList.List[size_t(slot)];
            line::Progress((slot + 1) * 33);
            for (const TSent& s : sent) {
                if (card.Model != s.model)
                    continue;
                line::Status(QString::fromLatin1(s.status));
                // Checked before the write, so that a slot whose identifier does not match is
                // never sent this card's parameters.
                checkSlotId(card, slot);
                WriteCardParams(uint8_t(slot), ParamsOfCard(card, cardList.List));
            }
        }
        // Reached only when no check or write has thrown, so after a failed send this request is
        // not made.
        ClearSaveTableFault();
        line::Hide();
    } catch (const ELinkError& e) {
        ShowFailureOf(e);
    }
    line::Close();
}
