/*
 * Turns the window's choices into the controller's record and the tables that decode its samples.
 * buildScopeConfig runs the trigger variable, trigger level and channel list steps in turn and
 * returns the first refusal; an empty TConfigRefusal tests false and means success. The steps
 * write straight into the caller's objects, so a refused build leaves them partly updated. The
 * mask functions turn a list entry into bits, and configImage extracts the record from a complete
 * request.
 */
#include "scope/ScopeConfig.h"
#include "platform/NumberFormat.h"
#include "scope/ScopeSources.h"

namespace {

using Fault = TConfigFault;

// A source is valid when its card is found and a signal is selected.
TConfigRefusal checkSource(const TSourceChoice& s, Fault cardFault, Fault valueFault, int channel)
{
    // The card is tested first, so a source with neither card nor signal is reported as a card
    // fault.
    if (!s.card)
        return {cardFault, channel};
    if (s.valueEntry < 0)
        return {valueFault, channel};
    return {};
}

TConfigRefusal buildTriggerVariable(const TScopeChoices& c, tConfigScope& config)
{
    // Cleared before the check, so a refused trigger leaves code 0 and not the code of an earlier
    // build.
    config.varDeclenchement = 0;
    if (c.condition != tConditionDeclenchement::aucune)
        if (TConfigRefusal r = checkSource(c.trigger, Fault::TriggerCard, Fault::TriggerValue, 0))
            return r;
    config.typeVarDeclenchement = tTypeVarDeclenchement::ESlogique;
    // Without a condition the source was not checked and the card may be null. A card that is
    // selected still gets its code written.
    if (c.trigger.card)
        config.varDeclenchement = logicSignalCode(c.trigger.card->Model, c.trigger.ordinal);
    return {};
}

TConfigRefusal buildTriggerLevel(const TScopeChoices& c, tConfigScope& config)
{
    // Without a condition the level text is not parsed and seuilDeclenchement keeps what it held.
    if (c.condition == tConditionDeclenchement::aucune)
        return {};
    uint16_t mask = 0;
    uint8_t shift = 0;
    // checkSource only proved that the entry is not negative; a list length other than 9 or 19 is
    // refused here.
    if (!triggerBits(c.trigger.valueCount, c.trigger.valueEntry, mask, shift))
        return {Fault::TriggerValue, 0};
    const std::optional<long long> level = parseInteger(c.level);
    if (!level)
        return {Fault::TriggerLevel, 0};
    config.seuilDeclenchement.setAW(1, mask);
    // The level moves to the bits the mask selects: level 1 on entry 5 of a 9-entry list has shift
    // 4 and is stored as 16. The unsigned cast comes before the shift, so a negative level shifts
    // as a bit pattern, and the result keeps its low 16 bits.
    config.seuilDeclenchement.setAW(2, uint16_t(uint64_t(*level) << shift));
    return {};
}

TConfigRefusal buildChannelList(const TScopeChoices& c, tConfigScope& config, TVariableDecode& decode)
{
    int n = 0;
    for (int ch = 1; ch <= kScopeChannels; ++ch) {
        const size_t i = size_t(ch - 1);
        if (!c.recorded[i])
            continue;
        const TSourceChoice& s = c.channels[i];
        if (TConfigRefusal r = checkSource(s, Fault::ChannelCard, Fault::ChannelValue, ch))
            return r;
        uint32_t mask = 0;
        uint8_t shift = 0;
        uint16_t code = 0;
        if (c.tor[i]) {
            if (!logicSignalBits(s.card->Model, s.valueEntry, mask, shift))
                return {Fault::ChannelValue, ch};
            code = logicSignalCode(s.card->Model, s.ordinal);
        }
        // Variables are packed without gaps: with only channels 2 and 5 recorded, they take
        // indexes 0 and 1, and decode.channel keeps 2 and 5 to lead back to the channel.
        const size_t v = size_t(n++);
        config.numVariable[v] = code;
        decode.mask[v] = mask;
        decode.shift[v] = shift;
        decode.channel[v] = uint8_t(ch);
    }
    if (n == 0)
        return {Fault::NoChannel, 0};
    // Table entries from n upwards are not cleared, so this count bounds the valid ones.
    config.nbVariable = uint8_t(n);
    return {};
}

} // namespace

uint16_t logicSignalCode(TModel model, uint8_t ordinal)
{
    if (isInputCard(model))
        return uint16_t(kFirstInputCardCode + ordinal);
    if (isOutputCard(model))
        return uint16_t(kFirstOutputCardCode + ordinal);
    return 0;
}

bool logicSignalBits(TModel model, int entry, uint32_t& mask, uint8_t& shift)
{
    mask = 0;
    shift = 0;
    // Maps the entries first to last onto bits 0 upwards: with first = 3, entry 5 gives shift 2
    // and mask 4.
    auto single = [&](int first, int last) {
        if (entry < first || entry > last)
            return false;
        shift = uint8_t(entry - first);
        mask = 1u << shift;
        return true;
    };
    switch (model) {
    case TModel::KXCCard:
    case TModel::KXFCard:
        if (entry == 0)
            return mask = 0xFF, true;
        return single(1, 8);
    case TModel::KXDCard:
    case TModel::KXGCard:
        if (entry == 0)
            return mask = 0xFFFF, true;
        // Each of these entries is one byte. The mask stays in place and the shift brings it down
        // to bit 0: entry 2 gives mask 0xFF00 and shift 8.
        if (entry == 1 || entry == 2)
            return mask = 0xFFu << (8 * (entry - 1)), shift = uint8_t(8 * (entry - 1)), true;
        return single(3, 18);
    case TModel::KXECard:
        if (entry == 0)
            return mask = 0xFFFFFF, true;
        if (entry >= 1 && entry <= 3)
            return mask = 0xFFu << (8 * (entry - 1)), shift = uint8_t(8 * (entry - 1)), true;
        return single(4, 18);   // inputs 1 to 15; the controller records no more single inputs
    default: return false;
    }
}

bool triggerBits(int valueCount, int entry, uint16_t& mask, uint8_t& shift)
{
    shift = 0;
    // The list length alone tells the layout: 9 is the whole byte and 8 bits, 19 is the whole
    // word, its two bytes and 16 bits.
    if (valueCount == 9) {
        if (entry == 0)
            return mask = 0x00FF, true;
        if (entry < 1 || entry > 8)
            return false;
        shift = uint8_t(entry - 1);
    } else if (valueCount == 19) {
        if (entry == 0)
            return mask = 0xFFFF, true;
        if (entry == 1)
            return mask = 0x00FF, true;
        if (entry == 2)
            return mask = 0xFF00, shift = 8, true;
        if (entry < 3 || entry > 18)
            return false;
        shift = uint8_t(entry - 3);
    } else {
        return false;
    }
    // Only single-bit entries get here: entry 18 of 19 gives shift 15 and mask 0x8000.
    mask = uint16_t(1u << shift);
    return true;
}

TConfigRefusal buildScopeConfig(const TScopeChoices& c, tConfigScope& config, TVariableDecode& decode)
{
    config.typeDeclenchement = tTypeDeclenchement::debut;
    if (TConfigRefusal r = buildTriggerVariable(c, config))
        return r;
    config.periodeAcq = c.period;
    config.conditionDeclenchement = c.condition;
    if (TConfigRefusal r = buildTriggerLevel(c, config))
        return r;
    config.nbPoints = c.points;
    return buildChannelList(c, config, decode);
}

QByteArray configImage(const tConfigScope& config)
{
    tInfoDuPC request;
    request.typeMessage = tMessagePC::msgConfigScope;
    request.longueur = tInfoDuPC::kHeaderSize + tConfigScope::kSize;
    request.configScope = config;
    // longueur counts header and record; skipping the header leaves only the record's bytes.
    return requestImage(request).mid(tInfoDuPC::kHeaderSize, tConfigScope::kSize);
}
