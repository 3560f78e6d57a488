#pragma once
// The six forms of reference through which the terminal names a value in the
// controller, and their resolution:
//   NAME or NAME[i]            a saved project variable (the saved table)
//   NAME, NAME[i], TASK.NAME   a global or a task's local variable, located
//                              through the compiler's maps (the address form)
//   SSSS:OOOO<t>[count]        a raw address with its type character
//   PARAM_P(CARD)              a parameter of an axis card (the saved table)
//   INP(NAME), OUT(NAME)       an input or an output by its name
// Texts are taken as the command line gives them, in upper case.
#include "model/protocol/Status.h"
#include "terminal/TermContext.h"
#include <QList>
#include <QString>
#include <array>
#include <optional>

struct TVar;

// One row of the axis parameter table: its name, its parameter number and
// its type code.
struct TAxisParameter {
    const char* Name;
    uint8_t Parameter;
    uint8_t Type;
};
extern const std::array<TAxisParameter, 33> kAxisParameters;
const TAxisParameter* FindAxisParameter(const QString& name);

// Saved-table numbers: parameter p of the card in slot s, and element i
// (from 1) of a saved variable whose place in the table is `adress`.
inline uint16_t ParameterNumber(int slot, int parameter) { return uint16_t(slot * 40 + parameter + 1); }
inline uint16_t SavedElementNumber(int adress, int element) { return uint16_t(400 + adress + element - 1); }
// The one rule by which an element of a saved variable is named (PRINT, the
// assignments, the watch list): element `index` of a variable of `count`
// elements exists when it lies within 1 to count. No other number is read,
// written or polled: it would be another variable's.
inline bool SavedElementExists(int count, int64_t index) { return index >= 1 && index <= count; }

// The names of a card record's array of names, in order.
template <typename Names>
QList<QString> NameList(const Names& names)
{
    return QList<QString>(names.begin(), names.end());
}

// The part of a text before its first occurrence of c (the whole text
// without one), and the part between the first open and the first close.
QString Before(const QString& text, QChar c);
QString Between(const QString& text, QChar open, QChar close);

// The one rule by which a watch request is made: a value at an address, or
// a saved-table number, of a type the watch list shows (IsWatchedType).
// Nothing for any other type, so no entry is ever polled at an address it
// does not have.
std::optional<TDataRequest> WatchRequestAt(const TFarAddress& adress, int type);
std::optional<TDataRequest> SavedWatchRequest(uint16_t number, int type);

class TTermReferences {
public:
    explicit TTermReferences(const TTermContext& context) : context_(context) {}

    // The project variable of the name (case-insensitive); null when none.
    TVar* FindVar(const QString& name) const;
    bool IsSavedVar(const QString& text) const;
    // Turns a map reference into the address form in place; true when the
    // text then has the address form (a raw address is left as it is).
    // An index names an element of its array or nothing: a global's index
    // lies within 1 to the variable's count, and a task's local, one value,
    // takes [1] only. Any other index (0, negative, past the count, no
    // number) would reach a neighbouring variable: the text is left as it
    // is, the result is false and *badIndex (when given) is set, so that the
    // caller refuses the line instead of reading or writing anything.
    bool ResolveReference(QString& text, bool* badIndex = nullptr) const;
    bool IsParameter(const QString& text) const;
    bool IsInput(const QString& text) const;
    bool IsOutput(const QString& text) const;

    // The first rack slot whose card's name, in upper case, is the name.
    std::optional<int> FindCardSlot(const QString& name) const;

    // An input (or output) by name: the card's ordinal among the input (or
    // output) cards of the rack, from 1, and the input's number on its card.
    struct TChannel {
        uint8_t Ordinal;
        int Number;
    };
    std::optional<TChannel> FindInput(const QString& name) const;
    std::optional<TChannel> FindOutput(const QString& name) const;

    // The watch request of a map or address reference: its address and size
    // code (WatchRequestAt); nothing when it does not resolve (a global the
    // last compile did not place) or names no type the watch list shows.
    std::optional<TDataRequest> WatchRequestOf(const QString& text) const;
    // The same as an address and a size code, both 0 when there is no request.
    void ResolveWatchAddress(const QString& text, TFarAddress& adress, uint8_t& adressSize) const;

private:
    const TTermContext& context_;
};
