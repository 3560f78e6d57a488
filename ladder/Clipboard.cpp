// The editor's two private clipboards: one element (a cell, or a whole block
// through its upper-left cell) and one network. A paste writes the copied
// cells byte for byte, except that a link of the target goes whole, and a
// pasted block whose name another block of its kind already has (as the
// compiler reads names, the case of a to z not counting) takes the next free
// name, so two blocks never share one set of variables.
#include "ladder/EditRules.h"
#include "model/project/NameRule.h"

namespace {
bool isEmpty(const TCellRecord& c) { return c.CellType == TCellType::Aucun; }
bool is(const TCellRecord& c, TCellType t) { return c.CellType == t; }

// How many upper-left cells of blocks of this kind carry this name.
int blocksNamed(const TTable& table, TBlocType kind, const QString& name)
{
    int count = 0;
    for (TLigne* row = table.FirstRow; row; row = row->LigneSuivante)
        for (const TCellRecord& c : row->Colonne)
            count += is(c, TCellType::Bloc) && c.BlocTypeRecord.BlocType == kind
                  && c.BlocTypeRecord.elt() == TElt::HL && SameNameIgnoringCase(c.BlocTypeRecord.name(), name);
    return count;
}
} // namespace

void TLadderEditor::copyElement()
{
    keepFocusInTable();
    EltPressePapiers = read(CaseFocalCol, CaseFocalRow);
    EltPressePapiers.Lienparallelehaut = false;
    EltPressePapiers.Lienparallelebas = false;
}

void TLadderEditor::cutElement()
{
    copyElement();
    destructionelement();
}

void TLadderEditor::pasteElement()
{
    keepFocusInTable();
    const int col = CaseFocalCol, row = CaseFocalRow;
    const TCellRecord target = read(col, row);
    if (!Table.cellAt(row, col) || target.isHeader())
        return;
    const TCellRecord& clip = EltPressePapiers;
    const bool inner = col != 0 && col != 11;
    auto refusePaste = [&](int number) { refuse(number, true, false); };
    switch (clip.CellType) {
    case TCellType::Contact:
        if (!inner || !(isEmpty(target) || is(target, TCellType::Contact)))
            return refusePaste(ladtext::ContactNotHere);
        break;
    case TCellType::Bobine:
        if (col != 11 || !(isEmpty(target) || is(target, TCellType::Bobine)))
            return refusePaste(ladtext::CoilNotHere);
        break;
    case TCellType::Lien:
        if (!inner || !isEmpty(target))
            return refusePaste(ladtext::LinkNotEmpty);
        break;
    case TCellType::Bloc: {
        // Column 0 is the rail: a block there would stand in the rail column.
        if (col < 1 || !AjoutBloc(col, row))
            return refusePaste(ladtext::NoRoomForBlock);
        TBlocTypeRecord b = clip.BlocTypeRecord;
        if (RechercheNomBloc(b.BlocType, b.name()))
            (b.BlocType == TBlocType::TIMER ? b.TimerName : b.CounterName) = freeBlockName(b.BlocType);
        writeBlock(col, row, b, false);
        return;
    }
    case TCellType::Extra:
        if (clip.ExtraType == TExtraType::Condition) {
            if (!inner || !(isEmpty(target) || is(target, TCellType::Extra)))
                return refusePaste(ladtext::ConditionNotHere);
        } else if (col != 11 || !(isEmpty(target) || is(target, TCellType::Extra))) {
            return refusePaste(ladtext::ActionOnlyInCoilColumn);
        }
        break;
    default: return;
    }
    // The pasted cell has no link: the target's links go with both halves.
    if (target.Lienparallelehaut)
        dropPartner(col, row - 1, &TCellRecord::Lienparallelebas, false);
    if (target.Lienparallelebas)
        dropPartner(col, row + 1, &TCellRecord::Lienparallelehaut, false);
    write(col, row, clip);
}

void TLadderEditor::copyNetwork()
{
    const int header = headerIndex(State.ReseauCourant);
    if (header < 0)
        return;
    for (int r = 0; r < kRowsPerNetwork; ++r)
        for (int c = 0; c < kColumns; ++c)
            ReseauPressePapiers[r][c] = read(c, header + r);
}

void TLadderEditor::cutNetwork()
{
    copyNetwork();
    deleteNetwork();
}

bool TLadderEditor::pasteNetwork()
{
    if (!insertNetwork())
        return false;
    const int header = headerIndex(State.ReseauCourant);
    TLigne* row = Table.row(header);
    for (int c = 0; c < kColumns; ++c)
        row->Colonne[c].Texte = ReseauPressePapiers[0][c].Texte;
    for (int r = 1; r < kRowsPerNetwork && (row = row->LigneSuivante); ++r)
        row->Colonne = ReseauPressePapiers[r];
    renameBlocksOfNetwork(header);
    if (repaintAll)
        repaintAll();
    return true;
}

// Every block of the pasted network whose name another block of its kind
// carries takes the next free name, in all six of its cells.
void TLadderEditor::renameBlocksOfNetwork(int headerRow)
{
    for (int r = headerRow + 1; r < headerRow + kRowsPerNetwork; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const TCellRecord cell = read(c, r);
            if (!is(cell, TCellType::Bloc) || cell.BlocTypeRecord.elt() != TElt::HL)
                continue;
            const TBlocTypeRecord& b = cell.BlocTypeRecord;
            if (blocksNamed(Table, b.BlocType, b.name()) < 2)
                continue;
            const QString name = freeBlockName(b.BlocType);
            if (b.BlocType == TBlocType::TIMER)
                SaisieTimer(c, r, name, b.TimerValue, b.TimerUnit, b.TimerVar);
            else
                SaisieCounter(c, r, name, b.CountValue, b.TypeCount, b.CounterVar);
        }
}
