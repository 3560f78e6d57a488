#pragma once
// The default settings and channel names a card receives when it is placed in
// a slot (a card added in the project window, the cards of a new project).
#include "model/project/Card.h"

// Writes the defaults of the card's model into its variant: only the fields
// that have a default; Name, Info, Reserved, Model and every other field keep
// what they hold. Slot 0 to 9 gives the letter A to J of the default names.
// Nothing is written for an empty slot, the serial ports and the CANopen card.
void InitCard(TCard& card, int slot);

// InitCard for the card in `slot` of the rack (kRackSlotCount cards), then
// every default block or channel name that another card of the rack already
// has, as the compiler compares names, takes the slot letter in front of it
// ("CI1" for the input I1 of a second 16-input card placed in slot C), then
// "_2", "_3"... after that until no other card has it: two things of the rack
// under one name are two that a task cannot tell apart. A card whose default
// names are free gets them as they are.
void InitCardInRack(TCard* rack, int slot);
