#pragma once
// The editing of a ladder diagram, without widgets: what a click with the
// active tool does to the cells, which texts the status bar shows, when the
// editor beeps; the focus, deletion, the networks, the names chosen from the
// names tree, the block properties and the two clipboards. The editor window
// owns one TLadderEditor and turns clicks, keys and menu commands into its
// operations; it repaints what the editor announces.
//
// Guarantees:
// - A refused edit changes no cell: it beeps (except a refused paste), and
//   writes its text into status panel 1 (`panelText(1)`, its number in
//   `panelNumber(1)`).
// - Every cell an operation changes is announced through `drawCell`, every
//   change of the whole grid through `repaintAll`; `rowsChanged` follows a
//   change of the row count.
// - The focus stays inside the table: an operation that would leave it past
//   the last row brings it back onto the last row.
// - Block names are unique per kind when a block is placed, whether by the
//   tool or by a paste (alone or inside a network).
#include "ladder/LadderModel.h"
#include "ladder/LadderTexts.h"

#include <QString>
#include <array>
#include <functional>


// The upper-left cell of the block that holds a Bloc cell at (col, row).
struct CellPos {
    int col = 0;
    int row = 0;
    bool operator==(const CellPos&) const = default;
};
CellPos blockOrigin(const TCellRecord& cell, int col, int row);

// The tool that places an element of this type and kind (the kind is the
// ordinal of the type's own enumeration).
TOutil outilOf(TCellType type, uint8_t kind = 0);

// The name a contact or coil shows: for a local name (source VAR_LOC) the
// local name whose index its name field holds, else the name field itself.
QString elementLabel(const TCellRecord& cell, const QStringList& locals);

// Which root of the names tree a name comes from.
enum class NameRoot : uint8_t { Inputs, Outputs, Local, System, Global };

using TNetworkClipboard = std::array<std::array<TCellRecord, kColumns>, kRowsPerNetwork>;

// What the editor shares with its window: the tool, the focus and the two
// clipboards (fields of the window, which the editor refers to).
struct TLadderEditFields {
    TINTERFACE& InterfaceOutil;
    int32_t& CaseFocalRow;
    int32_t& CaseFocalCol;
    TCellRecord& EltPressePapiers;
    TNetworkClipboard& ReseauPressePapiers;
};

class TLadderEditor {
public:
    // The editor works on the table, the library state and the window's
    // fields it is given; the texts are read through `text` (the language
    // file in the window, a table in tests).
    TLadderEditor(TTable& table, TLadderState& state, TLadderEditFields fields, std::function<QString(int)> text);

    TTable& Table;
    TLadderState& State;
    TINTERFACE& InterfaceOutil;
    int32_t& CaseFocalRow;
    int32_t& CaseFocalCol;
    TCellRecord& EltPressePapiers;
    TNetworkClipboard& ReseauPressePapiers;

    // What the window is told.
    std::function<void(int col, int row)> drawCell;
    std::function<void()> repaintAll;
    std::function<void()> rowsChanged;
    std::function<void(bool open)> showTreeview;   // OpenTreeview / CloseTreeview
    std::function<bool()> confirmDeleteNetwork;    // the Yes/No question, text 156
    std::function<void()> statusChanged;           // a panel's text changed

    // ---- status bar (panel 0 the tool, 1 messages and names, 2 presets)
    const QString& panelText(int panel) const { return panels_[panel]; }
    int panelNumber(int panel) const { return numbers_[panel]; }   // 0 when not a numbered text
    void setPanel(int panel, const QString& text);
    void setPanelNumber(int panel, int number);

    // ---- tools and the grid
    void setTool(const TOutil& tool, int statusText);   // the tool bars' choice
    void LadderPLCDgridplantravailClick(int col, int row);
    void LadderPLCDgridplantravailselectCell(int col, int row);
    void ConstructFocalisation(int col, int row);
    void DestructFocalisation();
    void destructionelement();
    void RechercheReseau(int row);
    void MiseAJourReseauCourant();

    // The placements, at (col, row) with the tool's kind.
    void InsertionContact(int col, int row, TContactType kind);
    void InsertionBobine(int col, int row, TBobineType kind);
    void InsertionLienSerie(int col, int row);
    void InsertionLienParallele(int col, int row);
    void InsertionTronconSerie(int col, int row);
    void InsertionExtra(int col, int row, TExtraType kind);
    bool AjoutBloc(int col, int row) const;
    void InsertionBloc(int col, int row, TBlocType kind);
    bool RechercheNomBloc(TBlocType kind, const QString& name) const;   // RechercheNomTimer/Counter
    // The name of the block of the kind that the compiler reads as this one
    // (the case of a to z not counting); empty when none.
    QString blockNamed(TBlocType kind, const QString& name) const;
    QString freeBlockName(TBlocType kind) const;

    // ---- networks
    bool newNetwork();                 // false when refused (50 networks)
    bool insertNetwork();
    bool deleteNetwork();              // false when not confirmed
    bool gotoNetwork(int32_t number, int* topRow);   // false (and a beep) when no such network

    // ---- names
    // Gives the cell being named (TextCol, TextRow) the name of a node: its
    // label, or for a local name its index. False when refused (a coil and an
    // input or a system bit).
    bool assignName(int col, int row, NameRoot root, int index, const QString& label);
    void renameLocal(int index, const QString& name);

    // ---- block, comment and free-text properties
    void SaisieTimer(int col, int row, const QString& name, int32_t value, const QString& unit,
                     const QString& var);
    void SaisieCounter(int col, int row, const QString& name, int32_t value, TCount kind, const QString& var);
    void setComment(int row, const QString& text);
    void setExtraText(int col, int row, const QString& text);

    // ---- clipboards
    void copyElement();
    void cutElement();
    void pasteElement();
    void copyNetwork();
    void cutNetwork();
    bool pasteNetwork();

    // The label a contact or coil shows (a local name by its index).
    QString elementLabel(const TCellRecord& cell) const;

private:
    TCellRecord read(int col, int row) const;
    void write(int col, int row, const TCellRecord& cell);
    void refuse(int number, bool clearPreset, bool withBeep = true);
    void writeBlock(int col, int row, const TBlocTypeRecord& b, bool placing);
    void dropPartner(int col, int row, bool TCellRecord::*half, bool withOrdinaryColours);
    void setBlockColours(int col, int row, uint32_t brush, uint32_t pen);
    void forEachBlockCell(int col, int row, const std::function<void(TBlocTypeRecord&)>& change);
    void renumberHeadersFrom(TLigne* row, int delta);
    void keepFocusInTable();
    int headerIndex(int32_t network) const;
    void writeHeaderRow(TLigne* row, int32_t n);
    void renameBlocksOfNetwork(int headerRow);

    std::function<QString(int)> text_;
    std::array<QString, 3> panels_;
    std::array<int, 3> numbers_{};
};
