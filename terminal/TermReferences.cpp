/*
 * Resolves the names a user types into what the controller is asked for. ResolveReference rewrites
 * a variable name as address text with the help of the map files and the variable list;
 * WatchRequestOf turns that text into a data request. Other lookups recognise axis parameters and
 * INP( and OUT( forms, and find a card's slot or a named channel by walking the card slots.
 * Failure is told by null, false or an empty optional.
 */
#include "terminal/TermReferences.h"
#include "model/project/Card.h"
#include "model/project/VarList.h"
#include "terminal/MapFiles.h"
#include "terminal/TermValues.h"

// Down the left half of the table, then down the right half.
const std::array<TAxisParameter, 33> kAxisParameters = {{
    {"ACC_P", 1, 4},       {"BANDWIDTH_P", 2, 4}, {"CONSINV_P", 4, 0},  {"CONSMAX_P", 5, 4},  {"DEC_P", 6, 4},
    {"DISHOME_P", 7, 4},   {"ENCINV_P", 8, 0},    {"ENCODER_P", 9, 2},  {"FEMAX_P", 10, 4},   {"FILTER_P", 11, 0},
    {"FREQ_P", 12, 4},     {"GDER_P", 13, 4},     {"GFILTER_P", 3, 4},  {"GINT_P", 14, 4},    {"GPROP_P", 15, 4},
    {"GTORQUE_P", 16, 4},  {"HOME_P", 17, 1},     {"INPHOME_P", 18, 2}, {"LIMMAX_P", 19, 4},  {"LIMMIN_P", 20, 4},
    {"LIM_P", 21, 0},      {"MODULO_P", 22, 0},   {"MODVAL_P", 23, 4},  {"OFFSET_P", 24, 4},  {"OUTVEL_P", 25, 4},
    {"POSMIN_P", 26, 4},   {"SINACC_P", 28, 0},   {"SINVAL_P", 27, 4},  {"UNITREV_P", 29, 4}, {"VELFF_P", 30, 4},
    {"VELHOME_P", 31, 4},  {"VEL_P", 32, 4},      {"ZERO_P", 33, 4},
}};

// The match is exact, case included. The pointer leads into the constant table, so it stays valid
// and must not be freed.
const TAxisParameter* FindAxisParameter(const QString& name)
{
    for (const TAxisParameter& p : kAxisParameters)
        if (name == QLatin1String(p.Name))
            return &p;
    return nullptr;
}

// Without the character the whole text comes back, so callers can pass a name with or without an
// index: both SPEED[3] and SPEED give SPEED.
QString Before(const QString& text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    return at < 0 ? text : text.left(at);
}

// Uses the first of each character: for T[12] they stand at 1 and 4, which gives 12. A missing or
// reversed pair gives an empty string.
QString Between(const QString& text, QChar open, QChar close)
{
    const qsizetype from = text.indexOf(open);
    const qsizetype to = text.indexOf(close);
    if (from < 0 || to < 0 || to <= from)
        return QString();
    return text.mid(from + 1, to - from - 1);
}

namespace {

// Input names of a card in input order; empty for a card that has none.
QList<QString> InputNames(const TCard& card)
{
    // The blocs are joined in order because FindChannel takes a name's position in this list as
    // its channel number; another order would renumber the inputs.
    switch (card.Model) {
    case TModel::KXCCard: return NameList(card.KXC.InputName);
    case TModel::KXDCard: return NameList(card.KXD.Bloc1InputName) + NameList(card.KXD.Bloc2InputName);
    case TModel::KXECard:
        return NameList(card.KXE.Bloc1InputName) + NameList(card.KXE.Bloc2InputName) + NameList(card.KXE.Bloc3InputName);
    default: return {};
    }
}

QList<QString> OutputNames(const TCard& card)
{
    switch (card.Model) {
    case TModel::KXFCard: return NameList(card.KXF.OutputName);
    case TModel::KXGCard: return NameList(card.KXG.Bloc1OutputName) + NameList(card.KXG.Bloc2OutputName);
    default: return {};
    }
}

bool IsInputCard(const TCard& c)
{
    return c.Model == TModel::KXCCard || c.Model == TModel::KXDCard || c.Model == TModel::KXECard;
}
bool IsOutputCard(const TCard& c) { return c.Model == TModel::KXFCard || c.Model == TModel::KXGCard; }

} // namespace

// Find and GetVar belong together: GetVar takes no name and is called only after Find has
// succeeded.
TVar* TTermReferences::FindVar(const QString& name) const
{
    TVarList* vars = context_.vars();
    if (!vars || name.isEmpty() || !vars->Find(name))
        return nullptr;
    return vars->GetVar();
}

bool TTermReferences::IsSavedVar(const QString& text) const
{
    const TVar* v = FindVar(Before(text, QLatin1Char('[')));
    return v && v->Saved;
}

// Rewrites text in place. A name containing a colon is taken as an address already; one with a dot
// is a task's local, looked up in that task's map; any other is looked up in the project's map. An
// unknown name is left as it is and fails the last test. badIndex is set only for an index out of
// range, and text is then unchanged.
bool TTermReferences::ResolveReference(QString& text, bool* badIndex) const
{
    if (badIndex)
        *badIndex = false;
    QString name = text;
    int64_t index = 0;
    const bool bracketed = text.contains(QLatin1Char('[')) && text.contains(QLatin1Char(']'));
    if (bracketed) {
        // Not a number counts as 0, which no array has.
        index = ParseWhole(Between(text, QLatin1Char('['), QLatin1Char(']'))).value_or(0);
        name = Before(text, QLatin1Char('['));
    }
    const auto refuse = [badIndex] {
        if (badIndex)
            *badIndex = true;
        return false;
    };
    if (!name.contains(QLatin1Char(':'))) {
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            const QString task = name.left(dot);
            const QString local = name.mid(dot + 1);
            const std::optional<QString> at = FindMapAddress(TaskMapFile(context_.projectFile(), task), local);
            if (at) {
                // A local counts as a single element, so [1] is the only index it accepts.
                if (bracketed && index != 1)
                    return refuse();
                text = *at;
                // The type character is the last one of the local's name, except for TRACE, which
                // has none of its own and gets %.
                text += local.toUpper() == QLatin1String("TRACE") ? QStringLiteral("%") : local.right(1);
            }
        } else if (const std::optional<QString> at = FindMapAddress(ProjectMapFile(context_.projectFile()), name)) {
            if (const TVar* v = FindVar(name)) {
                const int count = v->Count();
                if (bracketed && (index < 1 || index > count))
                    return refuse();
                // Indexes count from 1 but offsets from 0: if an element takes 4 bytes, [3] adds 2
                // * 4 = 8. The sum is cut to 16 bits and the rest of the address stays the same.
                const int64_t element = bracketed ? index - 1 : 0;
                TFarAddress a = HexToAddress(*at);
                a.offset = uint16_t(a.offset + element * ElementPlace(v->Size, v->Len));
                text = AddressText(a);
                const QChar typeChar = TypeChar(v->Size);
                if (!typeChar.isNull())
                    text += typeChar;
                // Without an index the whole variable is meant, so its element count follows the
                // type character.
                if (!bracketed)
                    text += QString::number(count);
            } else {
                text = *at;
            }
        }
    }
    return HasAddressForm(text);
}

bool TTermReferences::IsParameter(const QString& text) const
{
    // Needs both the parenthesis and a known name: VEL_P(1) passes, VEL_P alone does not.
    return text.contains(QLatin1Char('(')) && FindAxisParameter(Before(text, QLatin1Char('('))) != nullptr;
}

bool TTermReferences::IsInput(const QString& text) const
{
    return text.contains(QLatin1Char('(')) && Before(text, QLatin1Char('(')) == QLatin1String("INP");
}

bool TTermReferences::IsOutput(const QString& text) const
{
    return text.contains(QLatin1Char('(')) && Before(text, QLatin1Char('(')) == QLatin1String("OUT");
}

std::optional<int> TTermReferences::FindCardSlot(const QString& name) const
{
    // The card's name is put in upper case but the name sought is not, so callers must pass it in
    // upper case. Empty slots are skipped and the first match wins.
    for (int s = 0; s < kCardSlots; ++s)
        if (const TCard* c = context_.card(s); c && c->Name.toUpper() == name)
            return s;
    return std::nullopt;
}

namespace {

template <typename IsKind, typename Names>
std::optional<TTermReferences::TChannel> FindChannel(const TTermContext& context, const QString& name, IsKind isKind,
                                                     Names names)
{
    uint8_t ordinal = 0;
    for (int s = 0; s < kCardSlots; ++s) {
        const TCard* c = context.card(s);
        if (!c || !isKind(*c))
            continue;
        // Counts only cards of the wanted kind, matching or not. With an output card in slot 0 and
        // input cards in slots 1 and 3, the third input name of the last one gives card 2, channel
        // 3. The name must be in upper case here too.
        ++ordinal;
        const QList<QString> list = names(*c);
        for (int k = 0; k < list.size(); ++k)
            if (list[k].toUpper() == name)
                return TTermReferences::TChannel{ordinal, k + 1};
    }
    return std::nullopt;
}

} // namespace

std::optional<TTermReferences::TChannel> TTermReferences::FindInput(const QString& name) const
{
    return FindChannel(context_, name, IsInputCard, InputNames);
}

std::optional<TTermReferences::TChannel> TTermReferences::FindOutput(const QString& name) const
{
    return FindChannel(context_, name, IsOutputCard, OutputNames);
}

std::optional<TDataRequest> WatchRequestAt(const TFarAddress& adress, int type)
{
    if (!IsWatchedType(type))
        return std::nullopt;
    TDataRequest r;
    r.DataType = TDataType::AdressStatusType;
    r.Adress = adress;
    // The size field carries the type code, not a number of bytes.
    r.AdressSize = uint8_t(type);
    return r;
}

// The counterpart of WatchRequestAt for a saved variable, which is asked for by number instead of
// by address.
std::optional<TDataRequest> SavedWatchRequest(uint16_t number, int type)
{
    if (!IsWatchedType(type))
        return std::nullopt;
    TDataRequest r;
    r.DataType = TDataType::VariableStatusType;
    r.Number = number;
    r.VariableSize = uint8_t(type);
    return r;
}

std::optional<TDataRequest> TTermReferences::WatchRequestOf(const QString& text) const
{
    QString copy = text;
    if (!ResolveReference(copy))
        return std::nullopt;
    // The address fills positions 0 to 8, so the type character that ResolveReference appended
    // stands at 9.
    return WatchRequestAt(HexToAddress(copy), TypeOfChar(copy[9]));
}

void TTermReferences::ResolveWatchAddress(const QString& text, TFarAddress& adress, uint8_t& adressSize) const
{
    const std::optional<TDataRequest> r = WatchRequestOf(text);
    // A text that does not resolve gives a default address and size 0.
    adress = r ? r->Adress : TFarAddress{};
    adressSize = r ? r->AdressSize : 0;
}
