// The placement rules of the drawing tools, the focus, deletion and the status
// display of a cell. Each placement keeps the target cell's bytes and sets
// only its kind, the fields named by the rule and the ordinary colours, so a
// contact placed on a contact keeps its name and source.
#include "ladder/EditRules.h"
#include "model/project/NameRule.h"
#include "ladder/GeneCodePseudoBasic.h"
#include "ladder/PresetInput.h"
#include "platform/Beep.h"

namespace {

bool isEmpty(const TCellRecord& c) { return c.CellType == TCellType::Aucun; }
bool is(const TCellRecord& c, TCellType t) { return c.CellType == t; }

// Takes the selection colours off a cell. A placement may do this freely because the click selects
// the new element afterwards, through ConstructFocalisation.
void ordinary(TCellRecord& c)
{
    c.CellBrush = kOrdinaryBrush;
    c.CellPen = kOrdinaryPen;
}

// Emptying a cell zeroes the two bytes that start its variant part: the
// length of a name or comment, the kind of a link, extra or block, the
// length of an extra's text or a block's name. Names placed later on the
// cell therefore start empty.
void emptyCell(TCellRecord& c)
{
    // The two parallel-link flags and the colours are left as they are, so a link to the cell
    // above or below outlives the element that is deleted.
    c.CellType = TCellType::Aucun;
    c.ContactNom.clear();
    c.BobineNom.clear();
    c.Texte.clear();
    c.TextExtra.clear();
    c.LienType = TLienType::SERIE;
    c.ExtraType = TExtraType::Condition;
    c.BlocTypeRecord.BlocType = TBlocType::TIMER;
    c.BlocTypeRecord.TimerName.clear();
    c.BlocTypeRecord.CounterName.clear();
    c.Spare[0] = 0;
    c.Spare[1] = 0;
}

// A parallel link may attach to a block only in its left column, at HL or LL;
// InsertionLienParallele asks this of both cells it would join.
bool blockEdgePlace(const TCellRecord& c)
{
    const TElt e = c.BlocTypeRecord.elt();
    return e == TElt::HL || e == TElt::LL;
}

constexpr std::array<TElt, 6> kPlaces = {TElt::HL, TElt::HM, TElt::HR, TElt::LL, TElt::LM, TElt::LR};
// Depends on TElt numbering its places row by row from HL as 0: LM must be 4, which gives column 4
// % 3 = 1 and row 4 / 3 = 1. Reordering the enumeration would break every walk over kPlaces.
CellPos placeOffset(TElt e)
{
    const int i = static_cast<int>(e);
    return {i % 3, i / 3};
}

} // namespace

// Subtracts the cell's own place from its position: an LR cell at column 6, row 9 has offset (2,
// 1), so the origin is column 4, row 8. The result means something only for a Bloc cell, so check
// the type first.
CellPos blockOrigin(const TCellRecord& cell, int col, int row)
{
    const CellPos off = placeOffset(cell.BlocTypeRecord.elt());
    return {col - off.col, row - off.row};
}

// The table, the state and the window's fields are held by reference and must outlive the editor.
// Construction overwrites both clipboards with empty cells.
TLadderEditor::TLadderEditor(TTable& table, TLadderState& state, TLadderEditFields fields,
                             std::function<QString(int)> text)
    : Table(table), State(state), InterfaceOutil(fields.InterfaceOutil), CaseFocalRow(fields.CaseFocalRow),
      CaseFocalCol(fields.CaseFocalCol), EltPressePapiers(fields.EltPressePapiers),
      ReseauPressePapiers(fields.ReseauPressePapiers), text_(std::move(text))
{
    // Before any copy the network clipboard holds empty cells in the ordinary
    // colours, so a paste then gives an empty network that looks empty.
    for (auto& row : ReseauPressePapiers)
        row.fill(freshCell());
    EltPressePapiers = freshCell();
    setPanelNumber(0, ladtext::Ready);
}

// ---------------------------------------------------------------- cells and status

TCellRecord TLadderEditor::read(int col, int row) const
{
    // cellAt takes the row first, read takes the column first. A position outside the table yields
    // a fresh cell instead of an error, so a caller that must know whether the cell exists asks
    // cellAt itself.
    const TCellRecord* c = Table.cellAt(row, col);
    return c ? *c : freshCell();
}

void TLadderEditor::write(int col, int row, const TCellRecord& cell)
{
    // WriteEltofRow is given no row, so RechercheLigne has to select it just before. If either
    // step fails, nothing is drawn.
    if (!Table.RechercheLigne(row) || !Table.WriteEltofRow(col, cell))
        return;
    if (drawCell)
        drawCell(col, row);
}

void TLadderEditor::setPanel(int panel, const QString& text)
{
    panels_[panel] = text;
    // Zero marks free text, so panelNumber does not go on reporting the numbered text that stood
    // here before.
    numbers_[panel] = 0;
    if (statusChanged)
        statusChanged();
}

void TLadderEditor::setPanelNumber(int panel, int number)
{
    // Without a text source the panel is blank, but the number is still recorded and can be read
    // through panelNumber.
    panels_[panel] = text_ ? text_(number) : QString();
    numbers_[panel] = number;
    if (statusChanged)
        statusChanged();
}

void TLadderEditor::refuse(int number, bool clearPreset, bool withBeep)
{
    // Touches the status panels only; the caller must return before it writes any cell. Panel 2 is
    // emptied on request so that no preset of an earlier block stands beside the message.
    setPanelNumber(1, number);
    if (clearPreset)
        setPanel(2, {});
    if (withBeep)
        beep();
}

QString elementLabel(const TCellRecord& c, const QStringList& locals)
{
    const bool contact = c.CellType == TCellType::Contact;
    const QString& name = contact ? c.ContactNom : c.BobineNom;
    const Tsource source = contact ? c.sourceC : c.sourceB;
    // Outside the local names, the stored text is itself the label.
    if (source != Tsource::VAR_LOC || name.isEmpty())
        return name;
    // A local name is stored as its index in decimal: with three locals, "2" shows the third one,
    // while "3" or text that is no number shows an empty label.
    bool ok = false;
    const int index = name.toInt(&ok);
    return ok && index >= 0 && index < locals.size() ? locals[index] : QString();
}

QString TLadderEditor::elementLabel(const TCellRecord& c) const { return ::elementLabel(c, State.ListeVarLocale); }

TOutil outilOf(TCellType type, uint8_t kind)
{
    // The same ordinal goes into every kind field. Only the field that belongs to CellType counts,
    // because the grid click picks the kind after switching on that type.
    TOutil t;
    t.CellType = type;
    t.ContactType = TContactType(kind);
    t.BobineType = TBobineType(kind);
    t.LienType = TLienType(kind);
    t.BlocType = TBlocType(kind);
    t.ExtraType = TExtraType(kind);
    return t;
}

void TLadderEditor::setTool(const TOutil& tool, int statusText)
{
    InterfaceOutil.WriteOutilActif(tool);
    setPanelNumber(0, statusText);
}

// ---------------------------------------------------------------- the grid click

void TLadderEditor::LadderPLCDgridplantravailClick(int col, int row)
{
    if (row < 0 || row >= Table.rowCount() || col < 0 || col >= kColumns)
        return;
    if (showTreeview)
        showTreeview(false);
    // The old focus must lose its colours before the placement and before the focus fields move,
    // since they are the only record of which cells are highlighted.
    DestructFocalisation();
    RechercheReseau(row);
    TOutil tool;
    InterfaceOutil.ReadOutilActif(tool);
    // Column 1 tells whether the row is a network's header. On a header row or in the rail column
    // 0 the tool does nothing, but the click still moves the focus and the current network.
    if (!read(1, row).isHeader() && col != 0) {
        switch (tool.CellType) {
        case TCellType::Contact: InsertionContact(col, row, tool.ContactType); break;
        case TCellType::Bobine: InsertionBobine(col, row, tool.BobineType); break;
        case TCellType::Lien:
            if (tool.LienType == TLienType::SERIE)
                InsertionLienSerie(col, row);
            else if (tool.LienType == TLienType::PARALLELE)
                InsertionLienParallele(col, row);
            else
                InsertionTronconSerie(col, row);
            break;
        case TCellType::Bloc:
            // InsertionBloc does not test for room itself, so this check has to come first.
            if (AjoutBloc(col, row))
                InsertionBloc(col, row, tool.BlocType);
            else
                refuse(ladtext::NoRoomForBlock, true);
            break;
        case TCellType::Extra: InsertionExtra(col, row, tool.ExtraType); break;
        default: break;
        }
    }
    // Runs after the placement, so that the new element is highlighted, and a new block as a whole
    // with the focus on its upper-left cell.
    ConstructFocalisation(col, row);
    MiseAJourReseauCourant();
    LadderPLCDgridplantravailselectCell(col, row);
}

void TLadderEditor::RechercheReseau(int row)
{
    // The last header at or above the row wins: with header 1 at row 0 and header 2 at row 8, row
    // 9 belongs to network 2. With no header above, the current network stays.
    int32_t n = State.ReseauCourant;
    for (int r = 0; r <= row; ++r)
        if (const TCellRecord* c = Table.cellAt(r, 1); c && c->isHeader())
            n = c->NumeroReseau;
    // The old number is kept for MiseAJourReseauCourant, which needs both networks. A second call
    // before that one would overwrite it, even when the network stays the same.
    State.ReseauPrecedent = State.ReseauCourant;
    State.ReseauCourant = n;
}

void TLadderEditor::MiseAJourReseauCourant()
{
    ::MiseAJourReseauCourant(Table, State.ReseauPrecedent, State.ReseauCourant);
    // The free function receives only the table and the two numbers, so the redraw is announced
    // here, in column 11 of both header rows. A number that no longer has a header is skipped.
    if (!drawCell)
        return;
    for (int32_t n : {State.ReseauPrecedent, State.ReseauCourant})
        if (const int h = headerIndex(n); h >= 0)
            drawCell(11, h);
}

void TLadderEditor::LadderPLCDgridplantravailselectCell(int col, int row)
{
    const TCellRecord c = read(col, row);
    switch (c.CellType) {
    case TCellType::Aucun:
        setPanel(1, {});
        setPanel(2, {});
        break;
    case TCellType::Contact:
    case TCellType::Bobine:
        setPanel(1, elementLabel(c));
        setPanel(2, {});
        break;
    case TCellType::Extra:
        setPanel(1, c.TextExtra);
        setPanel(2, {});
        break;
    case TCellType::Bloc: {
        const TBlocTypeRecord& b = c.BlocTypeRecord;
        setPanel(1, b.name());
        // A freshly placed timer shows as "999ms", a counter as its bare count "99999".
        setPanel(2, b.BlocType == TBlocType::TIMER ? QString::number(b.TimerValue) + b.TimerUnit
                                                   : QString::number(b.CountValue));
        break;
    }
    // Other kinds, such as a link, leave both panels alone, so the message of InsertionLienSerie
    // is still there when the click ends.
    default: break;
    }
}

// ---------------------------------------------------------------- placements

void TLadderEditor::InsertionContact(int col, int row, TContactType kind)
{
    // The rule works on a copy of the target, which carries its parallel links along; a contact
    // put on a series link thus stays connected to its neighbours above and below.
    TCellRecord c = read(col, row);
    if (col == 11)
        return refuse(ladtext::ContactNotInCoilColumn, false);
    if (!isEmpty(c) && !is(c, TCellType::Contact) && !is(c, TCellType::Lien))
        return refuse(ladtext::ContactNotHere, true);
    c.CellType = TCellType::Contact;
    c.ContactType = kind;
    ordinary(c);
    write(col, row, c);
}

void TLadderEditor::InsertionBobine(int col, int row, TBobineType kind)
{
    TCellRecord c = read(col, row);
    // Occupancy is tested before the column: another element gives the "on element" text wherever
    // it stands, and an empty cell outside column 11 gives the "not here" text.
    if (!isEmpty(c) && !is(c, TCellType::Bobine))
        return refuse(ladtext::CoilNotOnElement, true);
    if (col != 11)
        return refuse(ladtext::CoilNotHere, true);
    c.CellType = TCellType::Bobine;
    c.BobineType = kind;
    ordinary(c);
    write(col, row, c);
}

void TLadderEditor::InsertionLienSerie(int col, int row)
{
    TCellRecord c = read(col, row);
    if (!isEmpty(c))
        return refuse(ladtext::LinkNotEmpty, true);
    // Column 11 is kept for coils and actions, so 10 is the last column a series link can take.
    if (col > 10)
        return refuse(ladtext::LinkNotInCoilColumn, true);
    c.CellType = TCellType::Lien;
    c.LienType = TLienType::SERIE;
    ordinary(c);
    write(col, row, c);
    setPanel(1, QStringLiteral("Insertion d'un lien Série"));
}

void TLadderEditor::InsertionLienParallele(int col, int row)
{
    // The link needs a row beneath it, and it cannot start in column 0 or 1.
    if (row >= Table.rowCount() - 1 || col <= 1)
        return refuse(ladtext::ParallelNotHere, false);
    // A header below means the network ends here; a link may not cross into the next one.
    TCellRecord below = read(col, row + 1);
    if (below.isHeader() || (is(below, TCellType::Bloc) && !blockEdgePlace(below)))
        return refuse(ladtext::ParallelNotHere, false);
    TCellRecord c = read(col, row);
    if (is(c, TCellType::Bloc) && !blockEdgePlace(c))
        return refuse(ladtext::ParallelNotOnBlock, false);
    // One link is two flags, the lower one of this cell and the upper one of the cell below. The
    // upper cell decides between adding and removing, and both halves get the same value, so a
    // second click on the cell takes the link away again.
    const bool add = !c.Lienparallelebas;
    c.Lienparallelebas = add;
    below.Lienparallelehaut = add;
    write(col, row, c);
    write(col, row + 1, below);
    setPanel(1, add ? QStringLiteral("Ajout d'un Lien parallèle") : QStringLiteral("Retrait d'un Lien parallèle"));
}

void TLadderEditor::InsertionTronconSerie(int col, int row)
{
    // Fills to the right up to column 10 and stops without a message at the first cell that is
    // neither empty nor a link: from column 3 with a contact in column 7, it writes columns 3 to
    // 6.
    for (; col <= 10; ++col) {
        TCellRecord c = read(col, row);
        if (!isEmpty(c) && !is(c, TCellType::Lien))
            return;
        c.CellType = TCellType::Lien;
        c.LienType = TLienType::SERIE;
        ordinary(c);
        write(col, row, c);
    }
}

void TLadderEditor::InsertionExtra(int col, int row, TExtraType kind)
{
    TCellRecord c = read(col, row);
    // A condition belongs among the contacts and may replace a link; the other kinds are actions,
    // which need an empty cell in column 11. An existing extra is refused in both cases, so its
    // text cannot be lost by a click.
    if (kind == TExtraType::Condition) {
        if (!isEmpty(c) && !is(c, TCellType::Lien))
            return refuse(ladtext::ConditionNotHere, true);
        if (col == 11)
            return refuse(ladtext::ConditionNotInCoilColumn, true);
    } else {
        if (!isEmpty(c))
            return refuse(ladtext::ActionNotHere, true);
        if (col != 11)
            return refuse(ladtext::ActionOnlyInCoilColumn, true);
    }
    c.CellType = TCellType::Extra;
    c.ExtraType = kind;
    // A new extra starts without text; setExtraText fills it in later.
    c.TextExtra.clear();
    ordinary(c);
    write(col, row, c);
}

bool TLadderEditor::AjoutBloc(int col, int row) const
{
    // A block is three columns by two rows. Column 8 is the last possible start, covering 8 to 10
    // and leaving the coil column free. These limits must be tested first, because read returns a
    // fresh cell outside the table. Column 0 is left to the callers to exclude.
    if (col > 8 || row >= Table.rowCount() - 1)
        return false;
    for (int r = row; r <= row + 1; ++r)
        for (int c = col; c < col + 3; ++c)
            if (!isEmpty(read(c, r)))
                return false;
    return true;
}

bool TLadderEditor::RechercheNomBloc(TBlocType kind, const QString& name) const
{
    // Relies on the stored name being returned, so a block whose name is empty counts as not
    // found.
    return !blockNamed(kind, name).isEmpty();
}

QString TLadderEditor::blockNamed(TBlocType kind, const QString& name) const
{
    // Only the HL cell is looked at, so each block is met once although all six cells carry its
    // name. The result is the block's own spelling, which may differ in case from the name asked
    // for.
    for (TLigne* row = Table.FirstRow; row; row = row->LigneSuivante)
        for (const TCellRecord& c : row->Colonne)
            if (is(c, TCellType::Bloc) && c.BlocTypeRecord.BlocType == kind && c.BlocTypeRecord.elt() == TElt::HL
                && SameNameIgnoringCase(c.BlocTypeRecord.name(), name))
                return c.BlocTypeRecord.name();
    return QString();
}

QString TLadderEditor::freeBlockName(TBlocType kind) const
{
    const QString prefix = text_ ? text_(kind == TBlocType::TIMER ? ladtext::TimerPrefix : ladtext::CounterPrefix)
                                 : QString();
    // The bare prefix is tried first, then the numbers from 0: with prefix "T" and blocks T and T0
    // present, the result is T1. Timers and counters are searched apart, so they do not take names
    // from each other.
    QString name = prefix;
    for (int i = 0; RechercheNomBloc(kind, name); ++i)
        name = prefix + QString::number(i);
    return name;
}

void TLadderEditor::InsertionBloc(int col, int row, TBlocType kind)
{
    // The name is chosen before any cell is written, so the search cannot meet the new block
    // itself. Timer and counter presets are both filled in, whatever the kind.
    TBlocTypeRecord b;
    b.BlocType = kind;
    (kind == TBlocType::TIMER ? b.TimerName : b.CounterName) = freeBlockName(kind);
    b.TimerValue = 999;
    b.TimerUnit = QStringLiteral("ms");
    b.CountValue = 99999;
    b.TypeCount = TCount::Compteur;
    writeBlock(col, row, b, true);
}

// Writes a block's six cells with the places HL to LR. A parallel link never
// reaches the middle or right column of a block: a placed block's middle and
// right cells lose both flags, and the partner cell above or below loses its
// half with them. A pasted block arrives without links in all six cells, so
// every link of the six targets goes whole.
void TLadderEditor::writeBlock(int col, int row, const TBlocTypeRecord& b, bool placing)
{
    for (TElt place : kPlaces) {
        const CellPos off = placeOffset(place);
        const int c = col + off.col, r = row + off.row;
        // Read afresh in each round, because dropping a partner may already have changed a later
        // cell of the same block.
        const TCellRecord target = read(c, r);
        const bool edge = off.col == 0;
        // When placing, only links that leave the block need a partner call: upwards from the top
        // row, downwards from the bottom row. A link between the block's own two rows has both
        // halves cleared below, as each cell is written. The left column keeps its links.
        const bool cutHaut = placing ? !edge && off.row == 0 : true;
        const bool cutBas = placing ? !edge && off.row == 1 : true;
        if (cutHaut && target.Lienparallelehaut)
            dropPartner(c, r - 1, &TCellRecord::Lienparallelebas, placing);
        if (cutBas && target.Lienparallelebas)
            dropPartner(c, r + 1, &TCellRecord::Lienparallelehaut, placing);
        // A placed block builds on the target's bytes, a pasted one on the copied cell, including
        // that cell's colours.
        TCellRecord cell = placing ? target : EltPressePapiers;
        if (placing) {
            if (!edge)
                cell.Lienparallelehaut = cell.Lienparallelebas = false;
            ordinary(cell);
        }
        cell.CellType = TCellType::Bloc;
        cell.BlocTypeRecord = b;
        // Must follow the assignment of b, which brings one and the same place for all six cells;
        // the place is the only thing that differs between their records.
        cell.BlocTypeRecord.setElt(place);
        write(c, r, cell);
    }
}

// The other half of a parallel link whose first half goes.
void TLadderEditor::dropPartner(int col, int row, bool TCellRecord::*half, bool withOrdinaryColours)
{
    // At the top or bottom of the table there may be no neighbour, and then there is no half to
    // clear.
    if (!Table.cellAt(row, col))
        return;
    TCellRecord partner = read(col, row);
    // The member pointer selects the flag facing the cell that loses its link; the partner's
    // element and its other link remain.
    partner.*half = false;
    if (withOrdinaryColours)
        ordinary(partner);
    write(col, row, partner);
}

// ---------------------------------------------------------------- focus and deletion

void TLadderEditor::setBlockColours(int col, int row, uint32_t brush, uint32_t pen)
{
    for (int r = row; r <= row + 1; ++r)
        for (int c = col; c < col + 3 && c < kColumns; ++c) {
            // Cells outside the table are passed over, so a block position at its border colours
            // just what exists.
            if (!Table.cellAt(r, c))
                continue;
            TCellRecord cell = read(c, r);
            cell.CellBrush = brush;
            cell.CellPen = pen;
            write(c, r, cell);
        }
}

void TLadderEditor::ConstructFocalisation(int col, int row)
{
    // The position is recorded before the cell is looked up, so the focus may briefly lie outside
    // the table; keepFocusInTable corrects its row before the next use.
    CaseFocalCol = col;
    CaseFocalRow = row;
    TCellRecord c = read(col, row);
    if (!Table.cellAt(row, col))
        return;
    if (is(c, TCellType::Bloc)) {
        // A click on any of the six cells moves the focus to the upper-left one.
        // DestructFocalisation relies on this: it takes the focus as the block's origin without
        // computing it again.
        const CellPos o = blockOrigin(c, col, row);
        CaseFocalCol = o.col;
        CaseFocalRow = o.row;
        setBlockColours(o.col, o.row, kSelectedBrush, kSelectedPen);
        return;
    }
    c.CellBrush = kSelectedBrush;
    c.CellPen = kSelectedPen;
    write(col, row, c);
}

void TLadderEditor::DestructFocalisation()
{
    keepFocusInTable();
    if (!Table.cellAt(CaseFocalRow, CaseFocalCol))
        return;
    TCellRecord c = read(CaseFocalCol, CaseFocalRow);
    if (c.isHeader())
        return;
    if (is(c, TCellType::Bloc))
        return setBlockColours(CaseFocalCol, CaseFocalRow, kOrdinaryBrush, kOrdinaryPen);
    ordinary(c);
    write(CaseFocalCol, CaseFocalRow, c);
}

void TLadderEditor::keepFocusInTable()
{
    const int rows = Table.rowCount();
    // The order matters for an empty table: the focus first becomes row -1, then 0. Row 0 does not
    // exist there either, so callers still check cellAt. The column is not adjusted.
    if (CaseFocalRow >= rows)
        CaseFocalRow = rows - 1;
    if (CaseFocalRow < 0)
        CaseFocalRow = 0;
}

void TLadderEditor::destructionelement()
{
    keepFocusInTable();
    TCellRecord c = read(CaseFocalCol, CaseFocalRow);
    if (!Table.cellAt(CaseFocalRow, CaseFocalCol) || c.isHeader())
        return;
    if (!is(c, TCellType::Bloc)) {
        // Colours stay untouched here because the focus remains on the emptied cell.
        emptyCell(c);
        return write(CaseFocalCol, CaseFocalRow, c);
    }
    const CellPos o = blockOrigin(c, CaseFocalCol, CaseFocalRow);
    for (TElt place : kPlaces) {
        const CellPos off = placeOffset(place);
        TCellRecord cell = read(o.col + off.col, o.row + off.row);
        emptyCell(cell);
        // The focus stays on the upper-left cell, which keeps its highlight. The other five must
        // get the ordinary colours now: once the block is gone, DestructFocalisation sees a single
        // cell and would leave them highlighted.
        if (place != TElt::HL)
            ordinary(cell);
        write(o.col + off.col, o.row + off.row, cell);
    }
}

// ---------------------------------------------------------------- block properties

// Writes into the six cells of the block that holds (col, row).
void TLadderEditor::forEachBlockCell(int col, int row, const std::function<void(TBlocTypeRecord&)>& change)
{
    // Each of the six cells holds a full copy of the block's record, so a property must change in
    // all of them or they disagree. The change must leave the place alone, since blockOrigin
    // depends on it.
    const TCellRecord c = read(col, row);
    if (!is(c, TCellType::Bloc))
        return;
    const CellPos o = blockOrigin(c, col, row);
    for (TElt place : kPlaces) {
        const CellPos off = placeOffset(place);
        TCellRecord cell = read(o.col + off.col, o.row + off.row);
        change(cell.BlocTypeRecord);
        write(o.col + off.col, o.row + off.row, cell);
    }
}

void TLadderEditor::SaisieTimer(int col, int row, const QString& name, int32_t value, const QString& unit,
                                const QString& var)
{
    // The name is written as given; a caller that needs a unique one settles it beforehand, as
    // renameBlocksOfNetwork does with freeBlockName.
    forEachBlockCell(col, row, [&](TBlocTypeRecord& b) {
        b.TimerName = name;
        b.TimerValue = value;
        b.TimerUnit = unit;
        b.TimerVar = var;
    });
    LadderPLCDgridplantravailselectCell(col, row);   // the status shows the new name
}

void TLadderEditor::SaisieCounter(int col, int row, const QString& name, int32_t value, TCount kind,
                                  const QString& var)
{
    // Only the counter fields change; the timer fields of the same record keep their values.
    forEachBlockCell(col, row, [&](TBlocTypeRecord& b) {
        b.CounterName = name;
        b.CountValue = value;
        b.TypeCount = kind;
        b.CounterVar = var;
    });
    LadderPLCDgridplantravailselectCell(col, row);   // the status shows the new name
}

void TLadderEditor::setComment(int row, const QString& text)
{
    // Every header cell of the row receives the same comment, cut to 255 characters. A row without
    // header cells is left unchanged.
    for (int col = 1; col < kColumns; ++col) {
        TCellRecord c = read(col, row);
        if (!c.isHeader())
            continue;
        c.Texte = text.left(255);
        write(col, row, c);
    }
}

void TLadderEditor::setExtraText(int col, int row, const QString& text)
{
    TCellRecord c = read(col, row);
    if (!is(c, TCellType::Extra))
        return;
    c.TextExtra = text.left(255);
    write(col, row, c);
    // Panel 1 shows the text of an extra, so it is refreshed after the change.
    LadderPLCDgridplantravailselectCell(col, row);
}

// ---------------------------------------------------------------- names

bool TLadderEditor::assignName(int col, int row, NameRoot root, int index, const QString& label)
{
    TCellRecord c = read(col, row);
    // For a local variable the cell stores its index, not its label, which lets renameLocal change
    // the name without touching a cell.
    const QString name = root == NameRoot::Local ? QString::number(index) : label.left(255);
    // Indexed by NameRoot, so the order must follow that enumeration: Global is 4 and gives
    // VAR_GLOB.
    static constexpr Tsource kSources[] = {Tsource::ENTREE, Tsource::SORTIE, Tsource::VAR_LOC, Tsource::VAR_SYS,
                                           Tsource::VAR_GLOB};
    const Tsource source = kSources[static_cast<int>(root)];
    if (is(c, TCellType::Bobine) && (root == NameRoot::Inputs || root == NameRoot::System)) {
        refuse(root == NameRoot::Inputs ? ladtext::CoilNotInput : ladtext::CoilNotSystemBit, true);
        return false;
    }
    // A name whose lines would not fit the task text is refused here, not at
    // the close (a local name is checked in its editor).
    if ((is(c, TCellType::Bobine) || is(c, TCellType::Contact)) && root != NameRoot::Local &&
        label.size() > TGeneCode::NameRoom(source)) {
        refuse(ladtext::NameTooLong, true);
        // The message may have a place for the permitted length. It is filled directly in the
        // panel, after refuse has set the text, because setPanel would reset the panel's number to
        // 0.
        if (panels_[1].contains(QLatin1String("%1"))) {
            panels_[1] = panels_[1].arg(TGeneCode::NameRoom(source));
            if (statusChanged)
                statusChanged();
        }
        return false;
    }
    // A name the task text could not carry as an identifier (a card's "Start-1")
    // is refused here too, with the name rule's reason; a system bit's
    // identifiers are fixed, and a local name is checked in its editor.
    if ((is(c, TCellType::Bobine) || is(c, TCellType::Contact)) && root != NameRoot::Local &&
        root != NameRoot::System) {
        if (const Verdict v = checkIdentifierName(label); !v.ok()) {
            setPanel(1, v.reason);
            beep();
            return false;
        }
    }
    if (is(c, TCellType::Bobine)) {
        c.BobineNom = name;
        // Inputs and system bits were turned away above, so the last case is a local name.
        c.sourceB = root == NameRoot::Outputs ? Tsource::SORTIE
                  : root == NameRoot::Global  ? Tsource::VAR_GLOB
                                              : Tsource::VAR_LOC;
    } else if (is(c, TCellType::Contact)) {
        c.ContactNom = name;
        c.sourceC = source;
    } else {
        return false;
    }
    // The names tree closes only once a name is accepted; after a refusal it is not told to close,
    // so another name can be chosen.
    if (showTreeview)
        showTreeview(false);
    write(col, row, c);
    return true;
}

void TLadderEditor::renameLocal(int index, const QString& name)
{
    // An index outside the list is ignored and nothing is repainted.
    if (index < 0 || index >= State.ListeVarLocale.size())
        return;
    State.ListeVarLocale[index] = name;
    // Any number of cells may refer to this index, and they show the new name only when drawn
    // again, hence the whole grid.
    if (repaintAll)
        repaintAll();
}
