#pragma once
// The acquisition configuration: the settings of the window, gathered into
// plain choices, built into the controller's tConfigScope record (sent as its
// 28-byte image) together with each recorded variable's signal code, mask,
// shift and channel.
//
// The build runs in a fixed order (trigger kind, trigger variable, period,
// condition, level, number of points, channel list); a step that finds a
// setting it cannot use stops there and names it, and the later fields keep
// what they held. Every logic signal the window offers gets a mask the
// controller's samples can show; a source that would record nothing (inputs
// 16 to 24 of a 24-input card, or such a card as a trigger) is refused like
// any other invalid setting.
#include "model/project/Card.h"
#include "model/protocol/Messages.h"
#include "scope/ScopeTables.h"

#include <QString>
#include <array>
#include <cstdint>

// One source as the window's lists hold it.
struct TSourceChoice {
    const TCard* card = nullptr;   // the card of the selected entry, by its slot; null: none
    uint8_t ordinal = 0;           // its rank among the input or output cards
    int valueEntry = -1;           // the selected signal entry, -1 for none
    int valueCount = 0;            // entries of the signal list
};

struct TScopeChoices {
    uint16_t period = 100;
    uint16_t points = 100;
    tConditionDeclenchement condition = tConditionDeclenchement::aucune;
    TSourceChoice trigger;
    QString level;
    std::array<bool, kScopeChannels> recorded{};   // "Aucune" not selected
    std::array<bool, kScopeChannels> tor{};        // the logic radio button selected
    std::array<TSourceChoice, kScopeChannels> channels;
};

// Per recorded variable (index 0 is variable 1).
struct TVariableDecode {
    std::array<uint32_t, kScopeChannels> mask{};
    std::array<uint8_t, kScopeChannels> shift{};
    std::array<uint8_t, kScopeChannels> channel{};   // 1..6
};

// What a refused build names: the control to show.
enum class TConfigFault {
    None, TriggerCard, TriggerValue, TriggerLevel, ChannelCard, ChannelValue, NoChannel,
};
struct TConfigRefusal {
    TConfigFault fault = TConfigFault::None;
    int channel = 0;   // 1..6 for the channel faults
    explicit operator bool() const { return fault != TConfigFault::None; }
};

// The signal code of a logic card: 10241 + rank for an input card, 10251 +
// rank for an output card, 0 for any other card.
uint16_t logicSignalCode(TModel model, uint8_t ordinal);

// Mask and shift of a signal entry of a logic card; false when the entry
// names nothing the card can record.
bool logicSignalBits(TModel model, int entry, uint32_t& mask, uint8_t& shift);

// Trigger mask and shift for a signal list of 9 or 19 entries; false for any
// other list (a 24-input card's bits do not fit the 16-bit mask).
bool triggerBits(int valueCount, int entry, uint16_t& mask, uint8_t& shift);

// Builds `config` and `decode` from the choices, in the fixed order. On a
// refusal the steps after the refused one are left as they were.
TConfigRefusal buildScopeConfig(const TScopeChoices& choices, tConfigScope& config, TVariableDecode& decode);

// The record's 28-byte image, as msgConfigScope carries it.
QByteArray configImage(const tConfigScope& config);
