#pragma once
// The numbers of the data library's texts in Str/KRDDAT.STR.
#include <cstdint>

namespace DataText {
enum : uint16_t {
    Ok = 1,
    Help = 3,
    BitTitle = 4,
    ValueTitle = 5,
    StringTitle = 6,
    MasterTitle = 7,
    SlaveTitle = 8,
    RowTitle = 12,
    Caption = 14,
    Loop = 15,
    EntryPoint = 16,
    ExitPoint = 17,
    GraphMaster = 18,
    GraphPosition = 19,
    GraphSpeed = 20,
    GraphAcceleration = 21,
    FirstUnit = 23,         // Mms to Inches: 23 to 27
    Print = 28,
    MasterGroup = 29,
    SlaveGroup = 30,
    AddRow = 31,
    DeleteRow = 32,
    Mono = 33,
    EntryExit = 34,
    Calcul = 35,
    // The units Rev, Meter and Units: 28 to 30 already name the print button
    // and the two axis boxes, so these three units have numbers of their own.
    RevUnit = 36,
    MeterUnit = 37,
    UnitsUnit = 38,
    PrinterFailed = 39,
    CellRefused = 40,       // the variable, the row and the text of a refused cell
    CountLimit = 41,        // the status line of an insertion refused at the most elements
    VariableCaption = 42,
};
} // namespace DataText
