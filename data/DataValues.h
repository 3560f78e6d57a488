#pragma once
// The values of an array variable as the data editor's grid holds them: cell
// texts, and beside each the element bytes it was loaded from. One row of
// kElementKinds per element type turns the elements of a value block into
// texts (FillCells), the texts back into elements (ReadCells) and tells a
// faulty text (CellInvalid); cam rows have their own test (CamRowInvalid),
// which also checks that masters increase. StoredCells and WriteCells keep,
// for every kind alike, the bytes of a cell nobody wrote: the text shows a
// real to 8 digits and a bit byte as 0 or 1, but a window only looked at
// hands back the very bytes it was given.
//
// Guarantees: nothing is read or written past the block's bytes; a cell that
// was not written goes back as the bytes it was loaded from; a written text
// that CellInvalid passes is stored exactly as read; a real the 6-byte real
// cannot hold (beyond its largest, or not 0 but below its smallest, which it
// would hold as 0) is an invalid text, never an error.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The cell texts of the value columns, one list per column (column 1 first),
// each with one text per element row (row 1 first).
using TValueColumns = std::vector<QStringList>;

// A cell's share of its element (the whole element, or a cam point's master
// or slave) as the block held it; nothing once the cell has been written.
using TStoredCell = std::optional<std::array<uint8_t, 6>>;
// Those of the value columns, laid out as TValueColumns.
using TStoredColumns = std::vector<std::vector<TStoredCell>>;

// An integer as the grid reads it: optional leading blanks, an optional sign,
// then decimal digits, or 1 to 8 hexadecimal digits after "$", "x", "X", "0x"
// or "0X" taken as a 32-bit pattern ("$FFFFFFFF" is -1). Empty for any other
// text and for a decimal number beyond the signed 32-bit range.
std::optional<int64_t> ReadGridInteger(const QString& text);

// A real as the grid reads it (leading blanks, sign, digits, fraction,
// exponent); empty for any other text and for a value the 6-byte real cannot
// hold (typedReal48).
std::optional<double> ReadGridReal(const QString& text);

// The general real format of the grid: at most 8 significant digits,
// scientific beyond 8 digits before the point or below 0.00001 in magnitude,
// with at least 4 exponent digits ("1.2345679E+0009").
QString FormatGridReal(double value);

// The format "Calcul" writes its points in: 7 significant digits, at least 3
// exponent digits.
QString FormatCalculReal(double value);

// One element type's operations. Column numbers in results count from 1.
struct TElementKind {
    int size;            // the variable's Size code
    int elementBytes;    // bytes per element in the block
    int columns;         // value columns in the grid
    // Writes the texts of the first `count` elements of the block.
    TValueColumns (*FillCells)(const QByteArray& block, int count);
    // Writes the values of the texts into the block's first elements.
    void (*ReadCells)(const TValueColumns& cells, QByteArray& block);
    // 0 for a valid row, else the faulty column.
    int (*CellInvalid)(const TValueColumns& cells, int row);
};

// The kind of a Size code; null for the string type (5) and unknown codes.
const TElementKind* ElementKind(int size);

// The stored bytes of the cells FillCells writes for the first `count`
// elements of the block.
TStoredColumns StoredCells(const TElementKind& kind, const QByteArray& block, int count);

// The cells into the block's first elements: a cell that holds its stored
// bytes gives them back as they were, any other is read from its text
// (ReadCells).
void WriteCells(const TElementKind& kind, const TValueColumns& cells, const TStoredColumns& stored, QByteArray& block);

// The test of cam row `row` (1 = the entry point): 1 when its master is not a
// real, 2 when its slave is not, and with testIncreasing 1 when its master is
// not above the previous row's master plus minStep. 0 when it passes.
int CamRowInvalid(const TValueColumns& cells, int row, bool testIncreasing, double minStep);
