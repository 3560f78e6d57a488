#pragma once
// The card set-up transfer: the card records of the project's rack exchanged
// with the controller as card parameters. ReceiveSetup reads every configured
// card's parameters into its record, SendSetup writes those of the input,
// output and CANopen cards of slots A to C. Both first check that each slot
// holds the model the rack's identification bytes call for.
//
// Which parameter carries which field of which model is one table
// (ParamRows), used in both directions, so that what SendSetup writes
// ReceiveSetup reads back into the same fields.
//
// Guarantees:
// - each transfer opens and closes the link itself (also after a failure) and
//   ends a failure with one information box (none when the user declines to
//   go on after the saved-data check); a port that does not open ends it at
//   once, the box naming the device and the system's reason;
// - a slot whose identification byte or card signature does not fit its model
//   stops the transfer at that slot; slots read before keep their new values;
// - a gain received as a real into a Word field is truncated toward zero and
//   held within 0..65535.
#include "model/project/Card.h"
#include "model/protocol/Values.h"

#include <array>
#include <vector>

class TCardList;

// The rack's identification bytes, slot + 1 = entry (1..12); entries 11 and 12
// are never consulted. The table is the rack's own; tests may put another in
// place (TRackCardIdsOverride) to reach other card models.
using TRackCardIds = std::array<uint8_t, 12>;
const TRackCardIds& RackCardIds();

class TRackCardIdsOverride {
public:
    explicit TRackCardIdsOverride(const TRackCardIds& ids);
    ~TRackCardIdsOverride();
    TRackCardIdsOverride(const TRackCardIdsOverride&) = delete;
    TRackCardIdsOverride& operator=(const TRackCardIdsOverride&) = delete;

private:
    TRackCardIds saved_;
};

// True when the model accepts the identification byte.
bool CardAcceptsId(TModel model, uint8_t id);
// The _SIGNATURE value a card of the model answers with; -1 when its
// parameters are never read (empty slot, serial ports, CANopen card).
int CardSignature(TModel model);

// One parameter of one model: how the card's field goes into the parameter
// and comes back. rack is the whole card list (a home input names a card of
// the rack).
struct TParamRow {
    tParameterType param;
    void (*toParam)(const TCard& card, const TCardArray& rack, tTypeBase& value);
    void (*fromParam)(const tTypeBase& value, TCard& card, const TCardArray& rack);
};
// The rows of a model (none for a model whose parameters carry nothing).
const std::vector<TParamRow>& ParamRows(TModel model);

// The card's parameters as the table writes them; _SIGNATURE is the model's
// identification byte or signature, entries the table does not name are zero.
tParams ParamsOfCard(const TCard& card, const TCardArray& rack);
// Copies the parameters into the card as the table says.
void CopyParamsToCard(const tParams& params, TCard& card, const TCardArray& rack);

// The name of the input a home-input parameter designates: high byte h (1..10)
// the h-th input card of the rack from slot 0, low byte the input from 0.
// Empty when there is no such card or input.
QString InputNameOf(uint16_t value, const TCardArray& rack);
// The other way: 0 for the card's own input, else the value naming the input
// card and input whose name is the home input; 0 when no input has that name.
uint16_t HomeInputValue(bool homeCardInput, const QString& homeInput, const TCardArray& rack);

// The low-level requests (the link must be open). Each raises EComm when the
// request gets no valid reply.
void ReadCardParams(uint8_t slot, tParams& params);
void WriteCardParams(uint8_t slot, const tParams& params);
bool ReadSavedVarState();
void ClearSaveTableFault();

// The transfers.
void ReceiveSetup(uint8_t port, TCardList& cardList);
void SendSetup(uint8_t port, TCardList& cardList);
