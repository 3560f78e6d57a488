#pragma once
// The default settings and channel names a card receives when it is placed in
// a slot (a card added in the project window, the cards of a new project).
#include "model/project/Card.h"

// Writes the defaults of the card's model into its variant: only the fields
// that have a default; Name, Info, Reserved, Model and every other field keep
// what they hold. Slot 0 to 9 gives the letter A to J of the default names.
// Nothing is written for an empty slot, the serial ports and the CANopen card.
void InitCard(TCard& card, int slot);
