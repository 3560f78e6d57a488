#pragma once
// The saved-variable transfer: the values of the variables declared as saved
// go to the controller's save table and come back into the variables' data
// blocks. The controller numbers saved values from 400: element h (from 1) of
// a variable at address Adress is number 400 + Adress + h - 1; a cam point
// takes two numbers, X then Y. Elements are counted as the variable list
// stores them (Number, or NewNumber when Number is 0; a cam table's stored
// count). Strings never travel.
//
// Guarantees:
// - each transfer opens and closes the link itself; a failed request ends it
//   with one information box (elements already moved stay moved), and so
//   does a port that does not open, the box naming the device and the
//   system's reason;
// - a received value lands in its element's bytes only, exactly as it came;
// - sending leaves the list's modified mark as it was (it writes no file);
//   receiving sets it.
#include "model/protocol/Values.h"

#include <cstdint>

class TVarList;
struct TVar;
class QListWidget;

// Size code of one element of the type (Boolean and byte 1, integer 2, long 4,
// real and cam half 6); 0 for a string.
uint8_t SavedElementSize(uint8_t type);
// The saved numbers of element h (from 1); a cam point's X and Y are
// SavedNumber(v, h, 0) and SavedNumber(v, h, 1).
uint16_t SavedNumber(const TVar& v, int h, int half = 0);

// One saved value each; EComm when no valid reply comes. The transfers pass
// the time-out and retry they read once for all their values.
struct TRequestSettings;
void WriteSavedVar(uint16_t number, const tTypeBase& value, uint8_t size);
void WriteSavedVar(uint16_t number, const tTypeBase& value, uint8_t size, const TRequestSettings& settings);
void ReadSavedVar(uint16_t number, tTypeBase& value, uint8_t size);
void ReadSavedVar(uint16_t number, tTypeBase& value, uint8_t size, const TRequestSettings& settings);

void SendVariables(uint8_t port, TVarList& varList);
void ReceiveVariables(uint8_t port, TVarList& varList, QListWidget* listBox);
