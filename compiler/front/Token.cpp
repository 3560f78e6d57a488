/*
 * Holds the display names of the token kinds in one table and hands them out by kind number, with
 * a range check in front.
 */
#include "compiler/front/Token.h"

namespace {
// Entries stand in the order of TTokenKind, since the kind is the index: 46 gives "Key word", 78
// "End of line". A kind added to the enum needs its name at the same place here; one name too few
// still compiles, shifts the names after the gap and leaves a null last entry.
const char* const kKindNames[kTokenKindCount] = {
    "Void",
    "KXB", "KXA", "KXL", "KXK", "KXM", "KXP", "KXQ", "KXN",
    "32 inputs bloc", "16 inputs bloc", "8 inputs bloc", "Input",
    "16 outputs bloc", "8 outputs bloc", "Output",
    "Analog input", "Analog output",
    "Global bit constant", "Global byte constant", "Global integer constant", "Global long constant",
    "Global real constant", "Global string constant", "Global cam constant", "Global cambox constant",
    "Global bit variable", "Global byte variable", "Global integer variable", "Global long variable",
    "Global real variable", "Global string variable", "Global cam variable", "Global cambox variable",
    "Local bit constant", "Local byte constant", "Local integer constant", "Local long constant",
    "Local real constant", "Local string constant",
    "Local bit variable", "Local byte variable", "Local integer variable", "Local long variable",
    "Local real variable", "Local string variable",
    "Key word", "Reserved word", "Parameter", "Value", "State", "Label",
    "Prog", "Sub", "Event", "Error", "Undefined identifier", "Number",
    "Plus", "Minus", "Multiply", "Divide", "Point", "Power",
    "Greater", "Right shift", "Greater or equal", "Lower", "Left shift", "Different", "Lower or equal",
    "Equal", "Left bracket", "Right bracket", "Left", "Right", "Commat", "Semicolon",
    "End of line",
};
}  // namespace

QString TokenKindName(int kind) {
    if (kind < 0 || kind >= kTokenKindCount) return QString();
    return QString::fromLatin1(kKindNames[kind]);
}
