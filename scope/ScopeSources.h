#pragma once
// The lists of selectable signal sources: the rack's logic cards (input and
// output cards) or axis cards, and the signals of one card (the whole card,
// its blocks of eight, its single inputs or outputs, or an axis card's
// signals). Each card entry carries its slot, so a card is always taken by
// the slot it was listed from, even when two cards share a name.
#include "model/project/Card.h"

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class TCardList;

using TLogicOrdinals = std::array<uint8_t, 10>;

bool isInputCard(TModel model);     // 8, 16 and 24 inputs
bool isOutputCard(TModel model);    // 8 and 16 outputs
bool isLogicCard(TModel model);

// Empty both lists and fill `cards` with the rack's logic cards in slot order;
// `ordinals` gets, per entry, the card's rank among the input cards or among
// the output cards (counted apart, from 0). The label gets text 31.
void FillLogicCardList(const TCardList& rack, QComboBox* cards, QComboBox* values, QLabel* label,
                       TLogicOrdinals& ordinals);
// The same with the axis cards; the label gets text 35.
void FillAxisCardList(const TCardList& rack, QComboBox* cards, QComboBox* values, QLabel* label);
// Empty `values` and fill it with the signals of the card.
void FillValueList(const TCard& card, QComboBox* values);

// The card of the list's selected entry, by the slot it was listed from; null
// when nothing is selected, or the slot no longer holds a card of that name.
const TCard* selectedCard(const TCardList& rack, const QComboBox* cards);
