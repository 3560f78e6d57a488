// The network commands: add at the end, insert before the current network,
// delete the current one, go to a network by number. Networks stay numbered 1
// to N without gaps, at most 50; the current network's header carries the
// current colours.
#include "ladder/EditRules.h"
#include "platform/Beep.h"

int TLadderEditor::headerIndex(int32_t network) const
{
    int index = 0;
    for (TLigne* row = Table.FirstRow; row; row = row->LigneSuivante, ++index)
        if (row->isHeader() && row->Colonne[1].NumeroReseau == network)
            return index;
    return -1;
}

// A header row written by the network commands: all 12 columns, the colours
// of a network that is not current (the update gives the current ones).
void TLadderEditor::writeHeaderRow(TLigne* row, int32_t n)
{
    for (int col = 0; col < kColumns; ++col)
        row->Colonne[col] = headerCell(n, col, false);
}

void TLadderEditor::renumberHeadersFrom(TLigne* row, int delta)
{
    for (; row; row = row->LigneSuivante)
        if (row->isHeader())
            for (TCellRecord& c : row->Colonne)
                if (c.isHeader())
                    c.NumeroReseau += delta;
}

bool TLadderEditor::newNetwork()
{
    if (showTreeview)
        showTreeview(false);
    DestructFocalisation();
    const int32_t n = Table.NbReseau();
    if (n >= kMaxNetworks) {
        beep();
        ConstructFocalisation(CaseFocalCol, CaseFocalRow);
        return false;
    }
    appendNetwork(Table, n + 1, false, true);
    if (rowsChanged)
        rowsChanged();
    State.ReseauPrecedent = State.ReseauCourant;
    State.ReseauCourant = n + 1;
    MiseAJourReseauCourant();
    CaseFocalRow = Table.rowCount() - kRowsPerNetwork + CaseFocalRow % kRowsPerNetwork;
    ConstructFocalisation(CaseFocalCol, CaseFocalRow);
    if (repaintAll)
        repaintAll();
    return true;
}

bool TLadderEditor::insertNetwork()
{
    if (showTreeview)
        showTreeview(false);
    DestructFocalisation();
    const int header = headerIndex(State.ReseauCourant);
    if (Table.NbReseau() >= kMaxNetworks || header < 0) {
        beep();
        ConstructFocalisation(CaseFocalCol, CaseFocalRow);
        return false;
    }
    TLigne* old = Table.row(header);
    Table.MoveCurrentRow(old);
    for (int i = 0; i < kRowsPerNetwork; ++i)
        Table.InsertRow();
    renumberHeadersFrom(old, +1);
    writeHeaderRow(Table.row(header), State.ReseauCourant);
    if (rowsChanged)
        rowsChanged();
    State.ReseauPrecedent = State.ReseauCourant + 1;
    MiseAJourReseauCourant();
    if (repaintAll)
        repaintAll();
    ConstructFocalisation(CaseFocalCol, CaseFocalRow);
    return true;
}

bool TLadderEditor::deleteNetwork()
{
    if (confirmDeleteNetwork && !confirmDeleteNetwork())
        return false;
    if (showTreeview)
        showTreeview(false);
    DestructFocalisation();
    const int header = headerIndex(State.ReseauCourant);
    if (Table.estvide() || header < 0)
        return false;
    int last = header;
    while (last + 1 < Table.rowCount() && !Table.row(last + 1)->isHeader())
        ++last;
    Table.RechercheLigne(last);
    for (int r = last; r >= header; --r)
        Table.DeleteRow();
    if (State.ReseauCourant > 1) {
        State.ReseauPrecedent = State.ReseauCourant;
        State.ReseauCourant -= 1;
        CaseFocalRow -= kRowsPerNetwork;
    }
    if (Table.estvide()) {
        appendNetwork(Table, 1, false, true);
    } else {
        renumberHeadersFrom(Table.row(header), -1);
    }
    if (rowsChanged)
        rowsChanged();
    MiseAJourReseauCourant();
    // After a go-to the focus may lie in a network below the deleted one, or
    // above the table once moved up: it is brought back into the table.
    keepFocusInTable();
    ConstructFocalisation(CaseFocalCol, CaseFocalRow);
    if (repaintAll)
        repaintAll();
    return true;
}

bool TLadderEditor::gotoNetwork(int32_t number, int* topRow)
{
    const int header = number > 0 ? headerIndex(number) : -1;
    if (header < 0) {
        beep();
        return false;
    }
    if (topRow)
        *topRow = header;
    State.ReseauPrecedent = State.ReseauCourant;
    State.ReseauCourant = number;
    MiseAJourReseauCourant();
    return true;
}
