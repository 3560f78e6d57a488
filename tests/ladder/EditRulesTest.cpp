// The editing rules as operations of the model: each tool on each kind of
// target in each column, with the cell it leaves, the text of status panel 1
// and the beep; block names; focus and deletion; the networks; names from the
// tree; the clipboards; block properties.
#include "ladder/EditRules.h"
#include "ladder/GeneCodePseudoBasic.h"
#include "ladder/NamesTree.h"
#include "ladder/PresetInput.h"
#include "model/project/CardList.h"
#include "model/project/NameRule.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The editor's source of texts in these tests, so that they need no language file. The two
// prefixes begin the names of new blocks; other numbers read as "T" and the number, so 52 gives
// "T52".
QString texts(int n)
{
    switch (n) {
    case ladtext::TimerPrefix: return QStringLiteral("Tempo");
    case ladtext::CounterPrefix: return QStringLiteral("Compteur");
    default: return QStringLiteral("T%1").arg(n);
    }
}

// A diagram of n networks (network 1 current) and an editor on it.
struct Fixture {
    TTable table;
    TLadderState state;
    TINTERFACE tool_;
    int32_t focalRow = 0, focalCol = 0;
    TCellRecord eltClip;
    TNetworkClipboard netClip;
    // Built from the members above it. Members are initialised in the order of their declaration,
    // so the editor has to stay below the table, the state and the clipboards it is given.
    TLadderEditor ed{table, state, {tool_, focalRow, focalCol, eltClip, netClip}, texts};
    int drawn = 0;
    explicit Fixture(int networks = 1)
    {
        // A network takes six rows, a header and five element rows, so network n has its header at
        // row 6(n-1): rows 0, 6 and 12 for three networks. Network 1 is appended as the current
        // one, matching the state set below.
        for (int n = 1; n <= networks; ++n)
            appendNetwork(table, n, n == 1, n > 1);
        state.ReseauCourant = state.ReseauPrecedent = 1;
        state.ListeVarLocale = defaultLocalNames(QStringLiteral("Bit"));
        // The callback holds a pointer to this fixture, so a Fixture must not be copied or moved.
        ed.drawCell = [this](int, int) { ++drawn; };
    }
    // Mind the order: the row comes first here, while the editor's own operations take the column
    // first. at(2, 3) is the cell that InsertionContact(3, 2, ...) works on.
    TCellRecord& at(int row, int col) { return table.row(row)->Colonne[col]; }
    void tool(TCellType type, uint8_t kind = 0) { ed.setTool(outilOf(type, kind), 4); }
    // Writes a cell directly, past the editor's rules, so a test can set up any target without a
    // beep or a panel text. It fills one cell and therefore does not make a block, which needs
    // six.
    void put(int row, int col, TCellType type, uint8_t kind = 0)
    {
        TCellRecord& c = at(row, col);
        c.CellType = type;
        // The same number goes into the three kind fields; the cell's type decides which of them
        // counts.
        c.ContactType = TContactType(kind);
        c.BobineType = TBobineType(kind);
        c.ExtraType = TExtraType(kind);
        // A recognisable name, so that a test can tell a cell whose name survived from one that
        // was made anew.
        c.ContactNom = c.BobineNom = QStringLiteral("kept");
    }
};

enum class Tool { Contact, Coil, Series, Condition, Action };

// One row of the table below: a tool used on a target in a column, and what must follow. Where the
// tool is refused, the result is the target's own type.
struct PlaceCase {
    Tool tool;
    TCellType target;
    // Elements go into columns 1 to 10 and coils into column 11, which is why 10 and 11 recur as
    // the edge cases.
    int col;
    TCellType result;     // the cell's kind afterwards
    int text;             // panel 1's text number, 0 when none
    bool beeps;
};

// tool x target x column
const PlaceCase kPlaceCases[] = {
    {Tool::Contact, TCellType::Aucun, 1, TCellType::Contact, 0, false},
    {Tool::Contact, TCellType::Lien, 4, TCellType::Contact, 0, false},
    {Tool::Contact, TCellType::Contact, 10, TCellType::Contact, 0, false},
    {Tool::Contact, TCellType::Aucun, 11, TCellType::Aucun, ladtext::ContactNotInCoilColumn, true},
    {Tool::Contact, TCellType::Extra, 3, TCellType::Extra, ladtext::ContactNotHere, true},
    {Tool::Coil, TCellType::Aucun, 11, TCellType::Bobine, 0, false},
    {Tool::Coil, TCellType::Bobine, 11, TCellType::Bobine, 0, false},
    {Tool::Coil, TCellType::Aucun, 5, TCellType::Aucun, ladtext::CoilNotHere, true},
    {Tool::Coil, TCellType::Contact, 5, TCellType::Contact, ladtext::CoilNotOnElement, true},
    {Tool::Coil, TCellType::Extra, 11, TCellType::Extra, ladtext::CoilNotOnElement, true},
    {Tool::Series, TCellType::Aucun, 10, TCellType::Lien, 0, false},
    {Tool::Series, TCellType::Aucun, 11, TCellType::Aucun, ladtext::LinkNotInCoilColumn, true},
    {Tool::Series, TCellType::Contact, 4, TCellType::Contact, ladtext::LinkNotEmpty, true},
    {Tool::Series, TCellType::Bobine, 11, TCellType::Bobine, ladtext::LinkNotEmpty, true},
    {Tool::Condition, TCellType::Aucun, 2, TCellType::Extra, 0, false},
    {Tool::Condition, TCellType::Lien, 2, TCellType::Extra, 0, false},
    {Tool::Condition, TCellType::Contact, 2, TCellType::Contact, ladtext::ConditionNotHere, true},
    {Tool::Condition, TCellType::Aucun, 11, TCellType::Aucun, ladtext::ConditionNotInCoilColumn, true},
    {Tool::Action, TCellType::Aucun, 11, TCellType::Extra, 0, false},
    {Tool::Action, TCellType::Bobine, 11, TCellType::Bobine, ladtext::ActionNotHere, true},
    {Tool::Action, TCellType::Aucun, 6, TCellType::Aucun, ladtext::ActionOnlyInCoilColumn, true},
};

TEST(LadderEditRules, EachToolOnEachTargetInEachColumnGivesItsCellTextAndBeep)
{
    for (const PlaceCase& k : kPlaceCases) {
        // A new fixture per row, so that the panel number and the cell come from this one
        // operation.
        Fixture f;
        // Row 2 lies inside network 1, away from its header and its last row, so the column and
        // the target alone decide the outcome.
        const int row = 2;
        // An empty target needs no set-up, since the cells of a new network start out as Aucun.
        if (k.target != TCellType::Aucun)
            f.put(row, k.col, k.target, k.target == TCellType::Extra && k.col == 11 ? 1 : 0);
        CountingBeeps beeps;
        // The insertion operations are called directly, without a click, and so leave the reason
        // for a refusal in panel 1, where it is read below.
        switch (k.tool) {
        case Tool::Contact: f.ed.InsertionContact(k.col, row, TContactType::NF); break;
        case Tool::Coil: f.ed.InsertionBobine(k.col, row, TBobineType::ACTION_SET); break;
        case Tool::Series: f.ed.InsertionLienSerie(k.col, row); break;
        case Tool::Condition: f.ed.InsertionExtra(k.col, row, TExtraType::Condition); break;
        case Tool::Action: f.ed.InsertionExtra(k.col, row, TExtraType::Actionneur); break;
        }
        SCOPED_TRACE(testing::Message() << "tool " << int(k.tool) << " target " << int(k.target) << " col " << k.col);
        // Checks the cell's type alone; what happens to its name and source is the subject of the
        // next test.
        EXPECT_EQ(f.at(row, k.col).CellType, k.result);
        EXPECT_EQ(f.ed.panelNumber(1), k.text);
        EXPECT_EQ(beeps.count(), k.beeps ? 1 : 0);
    }
}

TEST(LadderEditRules, AContactOnAContactChangesItsKindAndKeepsItsNameAndSource)
{
    Fixture f;
    f.put(2, 3, TCellType::Contact);
    // Name and source belong together: a name with the source VAR_LOC is an index into the local
    // names, with SORTIE a plain name. Keeping one and losing the other would change what the
    // contact refers to.
    f.at(2, 3).sourceC = Tsource::SORTIE;
    f.ed.InsertionContact(3, 2, TContactType::FN);
    EXPECT_EQ(f.at(2, 3).ContactType, TContactType::FN);
    EXPECT_EQ(f.at(2, 3).ContactNom, "kept");
    EXPECT_EQ(f.at(2, 3).sourceC, Tsource::SORTIE);
}

TEST(LadderEditRules, ACoilClickInColumn5BeepsAndLeavesBothPanelsEmpty)
{
    Fixture f;
    f.tool(TCellType::Bobine);
    CountingBeeps beeps;
    // Panel 2 is filled beforehand, so that finding it empty afterwards shows the click cleared
    // it.
    f.ed.setPanel(2, QStringLiteral("999ms"));
    // The same placement through InsertionBobine leaves CoilNotHere in panel 1, as the table above
    // has it. After the whole click the panel is empty, and the beep is what remains of the
    // refusal.
    f.ed.LadderPLCDgridplantravailClick(5, 2);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(f.ed.panelText(1), "");
    EXPECT_EQ(f.ed.panelText(2), "");
    EXPECT_EQ(f.at(2, 5).CellType, TCellType::Aucun);
}

TEST(LadderEditRules, AClickOnAHeaderOrInColumn0PlacesNothingAndMakesThatNetworkCurrent)
{
    Fixture f(3);
    f.tool(TCellType::Contact);
    // The arguments are column 4, row 12. Row 12 is the header of network 3, two networks of six
    // rows coming before it.
    f.ed.LadderPLCDgridplantravailClick(4, 12);   // header of network 3
    EXPECT_EQ(f.at(12, 4).CellType, TCellType::Commentaire);
    EXPECT_EQ(f.state.ReseauCourant, 3);
    EXPECT_EQ(f.at(12, 1).CellBrush, kCurrentHeaderBrush);
    // The header that was current must go back to the ordinary brush, or two networks would look
    // current.
    EXPECT_EQ(f.at(0, 1).CellBrush, kHeaderBrush);
    // Row 8 lies in network 2, rows 6 to 11, so even a click that can place nothing moves the
    // current network there.
    f.ed.LadderPLCDgridplantravailClick(0, 8);
    EXPECT_EQ(f.at(8, 0).CellType, TCellType::Aucun);
    EXPECT_EQ(f.state.ReseauCourant, 2);
}

TEST(LadderEditRules, TheParallelLinkTogglesAndIsRefusedInColumn1AndOnTheLastElementRow)
{
    Fixture f(2);
    // The link joins row 2 to row 3 and is stored in both cells, as the upper one's bas and the
    // lower one's haut. The two halves must be set and cleared together.
    f.ed.InsertionLienParallele(4, 2);
    EXPECT_TRUE(f.at(2, 4).Lienparallelebas);
    EXPECT_TRUE(f.at(3, 4).Lienparallelehaut);
    EXPECT_EQ(f.ed.panelText(1), QStringLiteral("Ajout d'un Lien parallèle"));
    f.ed.InsertionLienParallele(4, 2);
    EXPECT_FALSE(f.at(2, 4).Lienparallelebas);
    EXPECT_FALSE(f.at(3, 4).Lienparallelehaut);
    // Column 1 is refused, and so is the last row of either network. From row 5 the link would run
    // into the header at row 6, and from row 11 past the end of the table.
    for (auto [col, row] : {std::pair{1, 2}, {4, 5}, {4, 11}}) {
        CountingBeeps beeps;
        f.ed.InsertionLienParallele(col, row);
        EXPECT_EQ(f.ed.panelNumber(1), ladtext::ParallelNotHere) << col << "," << row;
        EXPECT_EQ(beeps.count(), 1);
    }
    // The block covers columns 3 to 5 in rows 2 and 3, so the cell (4, 3) used next is its lower
    // middle one.
    f.ed.InsertionBloc(3, 2, TBlocType::TIMER);
    f.ed.InsertionLienParallele(4, 3);   // the lower middle cell of a block
    EXPECT_EQ(f.ed.panelNumber(1), ladtext::ParallelNotOnBlock);
}

TEST(LadderEditRules, TheSeriesSegmentRunsRightUntilTheFirstElement)
{
    Fixture f;
    // The contact in column 6 is the obstacle: the segment started in column 3 fills 3, 4 and 5
    // and must not touch it or go on behind it.
    f.put(2, 6, TCellType::Contact);
    f.ed.InsertionTronconSerie(3, 2);
    for (int col = 3; col <= 5; ++col)
        EXPECT_EQ(f.at(2, col).CellType, TCellType::Lien) << col;
    EXPECT_EQ(f.at(2, 6).CellType, TCellType::Contact);
    EXPECT_EQ(f.at(2, 7).CellType, TCellType::Aucun);
    // Row 3 has no element to stop at, so the segment ends at column 10 and leaves the coil column
    // empty.
    f.ed.InsertionTronconSerie(3, 3);
    for (int col = 3; col <= 10; ++col)
        EXPECT_EQ(f.at(3, col).CellType, TCellType::Lien) << col;
    EXPECT_EQ(f.at(3, 11).CellType, TCellType::Aucun);
}

TEST(LadderEditRules, BlocksAreNamedWithTheFirstFreeNameAndRefusedWhereTheyDoNotFit)
{
    Fixture f;
    // A click with this tool places a block of two rows by three columns whose upper left cell is
    // the one clicked. The three clicks below keep clear of one another: columns 1 to 3 and 4 to 6
    // in rows 1 and 2, then columns 1 to 3 in rows 3 and 4.
    f.tool(TCellType::Bloc, uint8_t(TBlocType::TIMER));
    f.ed.LadderPLCDgridplantravailClick(1, 1);
    f.ed.LadderPLCDgridplantravailClick(4, 1);
    f.ed.LadderPLCDgridplantravailClick(1, 3);
    // The bare prefix is tried first and the numbers follow from 0, so the second timer is
    // "Tempo0" and the third "Tempo1".
    EXPECT_EQ(f.at(1, 1).BlocTypeRecord.TimerName, "Tempo");
    EXPECT_EQ(f.at(1, 4).BlocTypeRecord.TimerName, "Tempo0");
    EXPECT_EQ(f.at(3, 1).BlocTypeRecord.TimerName, "Tempo1");
    // Row 4, column 3 is the lower right cell of the third block. It carries the preset as well,
    // because the data of a block is repeated in its six cells.
    EXPECT_EQ(f.at(4, 3).BlocTypeRecord.EltTimer, TElt::LR);
    EXPECT_EQ(f.at(4, 3).BlocTypeRecord.TimerValue, 999);
    EXPECT_EQ(f.at(4, 3).BlocTypeRecord.TimerUnit, "ms");
    // Delete the first: the next takes the bare name again.
    f.tool(TCellType::Aucun);
    f.ed.LadderPLCDgridplantravailClick(2, 2);   // its lower middle cell focuses the block
    // The focus goes to the block's upper left cell, (1, 1), although (2, 2) was clicked, and the
    // whole block is painted as selected.
    EXPECT_EQ(f.ed.CaseFocalCol, 1);
    EXPECT_EQ(f.ed.CaseFocalRow, 1);
    EXPECT_EQ(f.at(2, 3).CellBrush, kSelectedBrush);
    // Deletion works on the focus, so the click above is what makes it take the first block, all
    // six cells of it.
    f.ed.destructionelement();
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(f.at(r, c).CellType, TCellType::Aucun);
    f.tool(TCellType::Bloc, uint8_t(TBlocType::TIMER));
    // "Tempo" was freed by the deletion and is the first name tried, so the new block gets it
    // although "Tempo0" and "Tempo1" are still in use.
    f.ed.LadderPLCDgridplantravailClick(7, 3);
    EXPECT_EQ(f.at(3, 7).BlocTypeRecord.TimerName, "Tempo");
    // A counter has names of its own.
    f.tool(TCellType::Bloc, uint8_t(TBlocType::COUNTER));
    // Columns 4 to 6 are just free between the timers at columns 1 and 7. The bare prefix is given
    // although three timers exist, since the names of the timers do not count for it.
    f.ed.LadderPLCDgridplantravailClick(4, 3);
    EXPECT_EQ(f.at(3, 4).BlocTypeRecord.CounterName, "Compteur");
    // Column 9, and the last element row of a network: text 52.
    for (auto [col, row] : {std::pair{9, 1}, {1, 5}}) {
        // From column 9 the block would need columns 9 to 11 and reach the coil column; from row 5
        // it would need row 6, outside the network.
        CountingBeeps beeps;
        f.ed.LadderPLCDgridplantravailClick(col, row);
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(f.at(row, col).CellType, TCellType::Aucun);
    }
}

TEST(LadderEditRules, ABlockPlacedOverAParallelLinkCutsItOnlyInItsMiddleAndRightColumns)
{
    Fixture f;
    f.ed.InsertionLienParallele(3, 1);   // rows 1-2 at column 3: reaches HM of a block at (2, 2)
    f.ed.InsertionLienParallele(2, 1);   // column 2: stays with HL
    // The block covers columns 2 to 4 in rows 2 and 3. Both links come down from row 1 onto its
    // upper edge, one at its left column and one at its middle column.
    f.ed.InsertionBloc(2, 2, TBlocType::COUNTER);
    // The cut link loses both halves, the one in row 1 too, though that cell is not part of the
    // block. A half left there would be a link to nothing.
    EXPECT_FALSE(f.at(1, 3).Lienparallelebas);
    EXPECT_FALSE(f.at(2, 3).Lienparallelehaut);
    EXPECT_TRUE(f.at(1, 2).Lienparallelebas);
    EXPECT_TRUE(f.at(2, 2).Lienparallelehaut);
}

TEST(LadderEditRules, DeletingAContactKeepsItsParallelLinkAndAHeaderIsNeverDeleted)
{
    Fixture f;
    f.put(2, 4, TCellType::Contact);
    f.ed.InsertionLienParallele(4, 2);
    // destructionelement has no argument and deletes what has the focus, so the focus must be set
    // on the cell first.
    f.ed.ConstructFocalisation(4, 2);
    f.ed.destructionelement();
    EXPECT_EQ(f.at(2, 4).CellType, TCellType::Aucun);
    EXPECT_TRUE(f.at(2, 4).Lienparallelebas);
    // The new contact shares the cell with the link that stayed, but the name of the deleted
    // contact must not come back with it.
    f.ed.InsertionContact(4, 2, TContactType::NO);
    EXPECT_EQ(f.at(2, 4).ContactNom, "");   // placed on an emptied cell: no name
    // Row 0 is the header of network 1; with the focus there the deletion must leave the cell as
    // it is.
    f.ed.ConstructFocalisation(5, 0);
    f.ed.destructionelement();
    EXPECT_EQ(f.at(0, 5).CellType, TCellType::Commentaire);
}

TEST(LadderEditRules, TheStatusShowsNamesPresetsAndLocalNamesByIndex)
{
    Fixture f;
    f.put(2, 3, TCellType::Contact);
    // For a local name the cell holds the index as text. The panel looks up "5" in the state's
    // list and shows "Bit5".
    f.at(2, 3).ContactNom = QStringLiteral("5");
    f.at(2, 3).sourceC = Tsource::VAR_LOC;
    f.ed.LadderPLCDgridplantravailselectCell(3, 2);
    EXPECT_EQ(f.ed.panelText(1), "Bit5");
    f.ed.InsertionBloc(5, 3, TBlocType::TIMER);
    // The block covers columns 5 to 7 in rows 3 and 4. Its lower middle cell is chosen to show
    // that name and preset are found from a cell other than the corner.
    f.ed.LadderPLCDgridplantravailselectCell(6, 4);
    EXPECT_EQ(f.ed.panelText(1), "Tempo");
    EXPECT_EQ(f.ed.panelText(2), "999ms");
}

// A block renamed through its dialog shows its new name and preset at once,
// a timer's and a counter's alike, and so does a free text given anew.
TEST(LadderEditRules, TheStatusFollowsABlocksNewNameAndAFreeTextsNewText)
{
    Fixture f;
    f.ed.InsertionBloc(5, 3, TBlocType::TIMER);
    f.ed.LadderPLCDgridplantravailselectCell(6, 4);
    // The cell is not selected again afterwards, so the new texts must be put in the panels by
    // SaisieTimer itself.
    f.ed.SaisieTimer(6, 4, QStringLiteral("Delay"), 3, QStringLiteral("s"), {});
    EXPECT_EQ(f.ed.panelText(1), "Delay");
    EXPECT_EQ(f.ed.panelText(2), "3s");
    f.ed.InsertionBloc(1, 1, TBlocType::COUNTER);
    f.ed.LadderPLCDgridplantravailselectCell(1, 1);
    // A counter's preset has no unit, so panel 2 shows the bare number where a timer shows "3s".
    f.ed.SaisieCounter(1, 1, QStringLiteral("Parts"), 12, TCount::Compteur, {});
    EXPECT_EQ(f.ed.panelText(1), "Parts");
    EXPECT_EQ(f.ed.panelText(2), "12");
    f.ed.InsertionExtra(8, 1, TExtraType::Condition);
    f.ed.LadderPLCDgridplantravailselectCell(8, 1);
    // The text holds a percent sign, which must reach the panel unchanged.
    f.ed.setExtraText(8, 1, QStringLiteral("A%>2"));
    EXPECT_EQ(f.ed.panelText(1), "A%>2");
}

// ---------------------------------------------------------------- networks

std::vector<int> headerNumbers(const TTable& t)
{
    // The numbers of the networks from top to bottom. The rows are walked through their links, so
    // a row that an insertion or deletion failed to join to the chain is missed here and shows up
    // as a missing number.
    std::vector<int> numbers;
    for (TLigne* r = t.FirstRow; r; r = r->LigneSuivante)
        if (r->isHeader())
            numbers.push_back(r->Colonne[1].NumeroReseau);
    return numbers;
}

TEST(LadderNetworks, NewAddsAtTheEndAndMakesItCurrent)
{
    Fixture f(3);
    ASSERT_TRUE(f.ed.newNetwork());
    // Three networks of six rows and the new one make 24 rows, with the new header at row 18.
    EXPECT_EQ(f.table.rowCount(), 24);
    EXPECT_EQ(f.at(18, 0).NumeroReseau, 4);
    EXPECT_EQ(f.at(18, 1).CellBrush, kCurrentHeaderBrush);
    EXPECT_EQ(f.state.ReseauCourant, 4);
    // The focus goes along to the new header; left behind, it would have a later command work in
    // the old network.
    EXPECT_EQ(f.ed.CaseFocalRow, 18);
}

TEST(LadderNetworks, InsertRenumbersTheFollowingNetworksAndKeepsTheirContents)
{
    Fixture f(3);
    // The header text and the contact mark network 2, so that its contents can be followed to
    // their new rows.
    f.at(6, 1).Texte = QStringLiteral("second");
    f.put(8, 2, TCellType::Contact);
    f.state.ReseauCourant = 2;
    // The new network goes in before the current one. The old network 2 becomes network 3 and its
    // rows move down by six: the header from 6 to 12, the contact from row 8 to 14.
    ASSERT_TRUE(f.ed.insertNetwork());
    EXPECT_EQ(headerNumbers(f.table), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(f.at(6, 1).Texte, "");
    EXPECT_EQ(f.at(12, 1).Texte, "second");
    EXPECT_EQ(f.at(14, 2).CellType, TCellType::Contact);
    EXPECT_EQ(f.at(6, 1).CellBrush, kCurrentHeaderBrush);
    EXPECT_EQ(f.at(12, 1).CellBrush, kHeaderBrush);
    // The number stays 2 but now means the new, empty network, as the brush on row 6 confirms.
    EXPECT_EQ(f.state.ReseauCourant, 2);
}

TEST(LadderNetworks, TheFiftyFirstNetworkIsRefusedByNewAndInsert)
{
    // One short of the limit, so the first newNetwork brings the table to 50 and must still
    // succeed.
    Fixture f(49);
    EXPECT_TRUE(f.ed.newNetwork());
    // Counting starts after the network that is allowed, so the two beeps belong to the two
    // refusals.
    CountingBeeps beeps;
    EXPECT_FALSE(f.ed.newNetwork());
    EXPECT_FALSE(f.ed.insertNetwork());
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_EQ(f.table.NbReseau(), 50);
}

TEST(LadderNetworks, DeleteRenumbersMovesTheFocusUpAndTheOnlyNetworkComesBackEmpty)
{
    Fixture f(5);
    // deleteNetwork asks this callback before it changes anything; here the answer is yes.
    f.ed.confirmDeleteNetwork = [] { return true; };
    f.state.ReseauCourant = 3;
    // Row 14 lies in network 3, rows 12 to 17, the one about to be deleted.
    f.ed.ConstructFocalisation(4, 14);
    ASSERT_TRUE(f.ed.deleteNetwork());
    EXPECT_EQ(headerNumbers(f.table), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(f.state.ReseauCourant, 2);
    // The focus follows the removal of six rows: 14 becomes 8, the same place in network 2, which
    // is now the current one.
    EXPECT_EQ(f.ed.CaseFocalRow, 8);

    // A diagram always keeps one network. Deleting the last one leaves six empty rows with number
    // 1, not an empty table.
    Fixture one;
    one.put(2, 3, TCellType::Contact);
    one.ed.confirmDeleteNetwork = [] { return true; };
    ASSERT_TRUE(one.ed.deleteNetwork());
    EXPECT_EQ(one.table.rowCount(), 6);
    EXPECT_EQ(one.at(2, 3).CellType, TCellType::Aucun);
    EXPECT_EQ(one.at(0, 1).NumeroReseau, 1);
    EXPECT_EQ(one.state.ReseauCourant, 1);

    Fixture no(2);
    // With the answer no, deleteNetwork returns false and both networks, 12 rows, remain.
    no.ed.confirmDeleteNetwork = [] { return false; };
    EXPECT_FALSE(no.ed.deleteNetwork());
    EXPECT_EQ(no.table.rowCount(), 12);
}

TEST(LadderNetworks, ADeleteAfterAGoToBringsTheFocusBackIntoTheTable)
{
    Fixture f(3);
    f.ed.confirmDeleteNetwork = [] { return true; };
    f.ed.ConstructFocalisation(3, 16);   // focus in network 3
    int top = -1;
    // Going to a network makes it current and gives its header row, but leaves the focus where it
    // was. The focus can therefore lie in another network than the one deleted next, which is the
    // situation this test is about.
    ASSERT_TRUE(f.ed.gotoNetwork(3, &top));
    EXPECT_EQ(top, 12);
    ASSERT_TRUE(f.ed.deleteNetwork());   // the focus was at 16, then 10: inside
    // Row 11 is the last of the two networks left. Deleting network 1 leaves rows 0 to 5, so the
    // focus has to be brought back below 6.
    f.ed.ConstructFocalisation(3, 11);
    ASSERT_TRUE(f.ed.gotoNetwork(1, &top));
    ASSERT_TRUE(f.ed.deleteNetwork());   // network 1: the focus row stays at 11, past the 6 rows left
    EXPECT_EQ(f.table.rowCount(), 6);
    EXPECT_LT(f.ed.CaseFocalRow, 6);
    f.ed.destructionelement();           // reads inside the table
}

TEST(LadderNetworks, GoToANetworkThatDoesNotExistBeeps)
{
    Fixture f(5);
    CountingBeeps beeps;
    // Networks count from 1, so for five networks both 0 and 7 lie outside.
    int top = -1;
    EXPECT_FALSE(f.ed.gotoNetwork(7, &top));
    EXPECT_FALSE(f.ed.gotoNetwork(0, &top));
    EXPECT_EQ(beeps.count(), 2);
    // The dialog's reading of the number, checked apart from the editor. Positions count from 0,
    // so the "a" of "1a" is at 1.
    EXPECT_EQ(readInteger32(QStringLiteral("1a")).badPos, 1);
    EXPECT_FALSE(readInteger32(QStringLiteral("1a")).ok);
}

// ---------------------------------------------------------------- names

TEST(LadderNames, TheTreeListsCardInputsInSlotOrderOutputsLocalsSystemBitsAndSingleGlobalBits)
{
    // The cards are set up in the order 1, 0, 2, so a list that followed the order of creation,
    // not the slots, would be found out.
    TCardList cards;
    changeModel(cards.List[1], TModel::KXDCard);
    changeModel(cards.List[0], TModel::KXCCard);
    changeModel(cards.List[2], TModel::KXFCard);
    for (int i = 0; i < 8; ++i) {
        cards.List[0].KXC.InputName[i] = QStringLiteral("A%1").arg(i + 1);
        cards.List[1].KXD.Bloc1InputName[i] = QStringLiteral("B%1").arg(i + 1);
        // The second block goes on from the first: it gets B9 to B16. With the eight inputs of the
        // card in slot 0 that makes 24 names, the B names starting at index 8 and ending at 23.
        cards.List[1].KXD.Bloc2InputName[i] = QStringLiteral("B%1").arg(i + 9);
    }
    TVarList vars;
    auto addVar = [&](const char* name, uint8_t type, int count) {
        auto* v = new TVar;
        v->Name = QString::fromLatin1(name);
        v->Size = type;
        v->SetCount(count);
        // The cast reaches the Add of the underlying list type.
        static_cast<TTypedLinkList<TVar>&>(vars).Add(v);
    };
    addVar("Motor", 0, 1);
    addVar("Bits", 0, 8);     // an array of bits: left out
    // A single variable but not a bit, so it is left out as the array is; of the three, "Motor"
    // alone is listed.
    addVar("Speed", 3, 1);
    const NamesTreeContent t = buildNamesContent(&cards, &vars, defaultLocalNames(QStringLiteral("Bit")),
                                                 {"In", "Out", "Loc", "Sys", "Glob"}, {"S0", "S1", "S2"});
    const QStringList& inputs = t.names[int(NameRoot::Inputs)];
    ASSERT_EQ(inputs.size(), 24);
    EXPECT_EQ(inputs[0], "A1");
    EXPECT_EQ(inputs[8], "B1");
    EXPECT_EQ(inputs[23], "B16");
    EXPECT_EQ(t.names[int(NameRoot::Outputs)].size(), 8);
    EXPECT_EQ(t.names[int(NameRoot::Local)].size(), 64);
    EXPECT_EQ(t.names[int(NameRoot::Global)], QStringList{"Motor"});
    // Roots with equal labels are still told apart by node.
    QTreeWidget widget;
    LadderNamesTree tree(&widget);
    NamesTreeContent same = t;
    // With five equal labels the text of a root says nothing, so nodeOf has to recognise the node
    // itself.
    same.rootLabels = {"X", "X", "X", "X", "X"};
    tree.fill(same);
    NameRoot root;
    int index;
    ASSERT_TRUE(tree.nodeOf(tree.rootItem(NameRoot::System)->child(1), &root, &index));
    EXPECT_EQ(root, NameRoot::System);
    EXPECT_EQ(index, 1);
    // A root is a heading and not a name, so nodeOf must answer false for it and the caller has
    // nothing to assign.
    EXPECT_FALSE(tree.nodeOf(tree.rootItem(NameRoot::Inputs), &root, &index));
}

TEST(LadderNames, ANameIsGivenBySourceAndACoilRefusesInputsAndSystemBits)
{
    Fixture f;
    f.put(2, 3, TCellType::Contact);
    f.put(2, 11, TCellType::Bobine);
    // The root a name is taken from decides the source stored with it: Outputs gives SORTIE,
    // System gives VAR_SYS. A second assignment replaces both name and source.
    EXPECT_TRUE(f.ed.assignName(3, 2, NameRoot::Outputs, 2, QStringLiteral("Lamp")));
    EXPECT_EQ(f.at(2, 3).ContactNom, "Lamp");
    EXPECT_EQ(f.at(2, 3).sourceC, Tsource::SORTIE);
    EXPECT_TRUE(f.ed.assignName(3, 2, NameRoot::System, 1, QStringLiteral("Clock")));
    EXPECT_EQ(f.at(2, 3).sourceC, Tsource::VAR_SYS);
    CountingBeeps beeps;
    EXPECT_FALSE(f.ed.assignName(11, 2, NameRoot::Inputs, 0, QStringLiteral("A1")));
    EXPECT_EQ(f.ed.panelNumber(1), ladtext::CoilNotInput);
    EXPECT_FALSE(f.ed.assignName(11, 2, NameRoot::System, 0, QStringLiteral("S0")));
    EXPECT_EQ(f.ed.panelNumber(1), ladtext::CoilNotSystemBit);
    EXPECT_EQ(beeps.count(), 2);
    // For a local name the cell stores the index, "5", and not the text "Bit5" that was passed in.
    EXPECT_TRUE(f.ed.assignName(11, 2, NameRoot::Local, 5, QStringLiteral("Bit5")));
    EXPECT_EQ(f.at(2, 11).BobineNom, "5");
    EXPECT_EQ(f.at(2, 11).sourceB, Tsource::VAR_LOC);
    // Because the cell holds the index, renaming the local name changes the label of the elements
    // that use it without touching their cells.
    f.ed.renameLocal(5, QStringLiteral("Pump"));
    EXPECT_EQ(f.ed.elementLabel(f.at(2, 11)), "Pump");
}

// A name whose lines could not fit the task text (an edge image holds it
// three times) is refused where it is chosen, with the cell unchanged.
TEST(LadderNames, ANameTooLongForItsLinesIsRefusedInTheTree)
{
    Fixture f;
    f.put(2, 3, TCellType::Contact);
    f.put(2, 11, TCellType::Bobine);
    const int room = TGeneCode::NameRoom(Tsource::ENTREE);
    // An edge image holds the name three times, so a character more in the name costs three in the
    // line; 75 characters make 225.
    EXPECT_EQ(room, 75);
    CountingBeeps beeps;
    for (const auto& [root, col] : {std::pair{NameRoot::Inputs, 3}, std::pair{NameRoot::Outputs, 11},
                                    std::pair{NameRoot::Global, 3}}) {
        // A copy of the whole cell, so that a refusal that had already written part of the name
        // would show in the comparison below.
        const TCellRecord before = f.at(2, col);
        // One length far past the room and one just past it, 76; the room itself, 75, is accepted
        // after the loop.
        for (const int length : {118, room + 1}) {
            EXPECT_FALSE(f.ed.assignName(col, 2, root, 0, QString(length, QLatin1Char('N'))));
            EXPECT_EQ(f.ed.panelNumber(1), ladtext::NameTooLong);
            EXPECT_EQ(f.at(2, col).ContactNom, before.ContactNom);
            EXPECT_EQ(f.at(2, col).BobineNom, before.BobineNom);
        }
        EXPECT_TRUE(f.ed.assignName(col, 2, root, 0, QString(room, QLatin1Char('N'))));
    }
    // Three roots with two refused lengths each; the three accepted names add no beep.
    EXPECT_EQ(beeps.count(), 6);
    EXPECT_EQ(f.at(2, 3).ContactNom, QString(room, QLatin1Char('N')));
}

// A name from the rack or the project's variables that the task text could
// not carry as an identifier is refused where it is chosen, with the reason
// in the status bar and the cell unchanged.
class LadderTreeNames : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        SetLanguageRessource(QStringLiteral("KRDLAD.STR"));   // the reasons' texts
    }
};

TEST_F(LadderTreeNames, ANameThatBreaksTheNameRuleIsRefusedInTheTreeWithTheReason)
{
    Fixture f;
    f.put(2, 3, TCellType::Contact);
    f.put(2, 11, TCellType::Bobine);
    CountingBeeps beeps;
    for (const auto& [root, col] : {std::pair{NameRoot::Inputs, 3}, std::pair{NameRoot::Outputs, 11},
                                    std::pair{NameRoot::Global, 3}}) {
        const TCellRecord before = f.at(2, col);
        EXPECT_FALSE(f.ed.assignName(col, 2, root, 0, QStringLiteral("Start-1")));
        // The panel must show the very reason the shared name rule gives.
        EXPECT_EQ(f.ed.panelText(1), checkIdentifierName(QStringLiteral("Start-1")).reason);
        // Without its text the reason would be empty on both sides and the comparison above would
        // pass for nothing.
        EXPECT_FALSE(f.ed.panelText(1).isEmpty());
        EXPECT_EQ(f.at(2, col).ContactNom, before.ContactNom);
        EXPECT_EQ(f.at(2, col).BobineNom, before.BobineNom);
        // An underscore is allowed where the dash was not, so the dash is what the refusal was
        // about.
        EXPECT_TRUE(f.ed.assignName(col, 2, root, 0, QStringLiteral("Start_1")));
    }
    EXPECT_EQ(beeps.count(), 3);
}

// A name typed for the local name at index, and the characters to be selected if it is refused.
// The selection counts from 0 and is compared in refused rows alone.
struct LocalNameCase {
    const char* name;
    int index;          // the name being edited
    int selStart, selLength;
    bool ok;
};
// A first digit is refused and so is a dash, each selected alone. "Bit10" is taken when typed for
// number 3 but is its own name for number 10, and an empty name is allowed.
const LocalNameCase kLocalNames[] = {
    {"1a", 0, 0, 1, false},   {"ab-c", 0, 2, 1, false}, {"_a1", 0, 0, 0, true},
    {"Bit10", 3, 0, 5, false}, {"Bit10", 10, 0, 0, true}, {"", 0, 0, 0, true},
};

TEST(LadderNames, LocalNamesFollowTheCharacterRuleAndAreUnique)
{
    const QStringList names = defaultLocalNames(QStringLiteral("Bit"));
    for (const LocalNameCase& k : kLocalNames) {
        const Verdict v = checkLocalName(QString::fromLatin1(k.name), names, k.index);
        EXPECT_EQ(v.ok(), k.ok) << k.name;
        if (!k.ok) {
            EXPECT_EQ(v.selStart, k.selStart) << k.name;
            EXPECT_EQ(v.selLength, k.selLength) << k.name;
        }
    }
}

// ---------------------------------------------------------------- block dialogs' checks

struct PresetCase {
    bool timer;
    const char* value;
    int unit;
    PresetField field;
    int selStart, selLength;
    int32_t stored;      // the stored preset when accepted
};
// A timer's preset may be written as a real but must be a whole number of its unit: "1.5e1" is 15
// and passes, "1.25e1" is 12.5 and does not. A counter takes integers alone, so there "12.5" fails
// at its point. A character that cannot be read is selected by itself, a number that reads but is
// not allowed as a whole.
const PresetCase kPresets[] = {
    {true, "2.5", 1, PresetField::Value, 0, 3, 0},      // a fraction of the unit
    {true, "0.4", 0, PresetField::Value, 0, 3, 0},
    {true, "1999.9", 1, PresetField::Value, 0, 6, 0},
    {true, "3.0", 1, PresetField::None, 0, 0, 3},
    {true, "1999", 1, PresetField::None, 0, 0, 1999},
    {true, "2000", 1, PresetField::Value, 0, 4, 0},
    {true, "33.4", 2, PresetField::Value, 0, 4, 0},
    {true, "2,5", 1, PresetField::Value, 1, 1, 0},
    {true, "-3000000000", 0, PresetField::Value, 0, 11, 0},   // beyond 32 bits
    {true, "-5", 0, PresetField::None, 0, 0, -5},
    {false, "1999999", 0, PresetField::None, 0, 0, 1999999},
    {false, "2000000", 0, PresetField::Value, 0, 7, 0},
    {false, "12.5", 0, PresetField::Value, 2, 1, 0},
    {false, "-2147483649", 0, PresetField::Value, 0, 11, 0},  // beyond 32 bits: the whole number
    {false, "2147483648", 0, PresetField::Value, 0, 10, 0},
    {false, "99999999999999999999", 0, PresetField::Value, 0, 20, 0},
    {false, "21474836x8", 0, PresetField::Value, 8, 1, 0},    // a wrong character still named where it is
    {true, "-2147483649", 0, PresetField::Value, 0, 11, 0},
    {true, "1e400", 0, PresetField::Value, 0, 5, 0},          // past a real: too large, selected whole
    {true, "-1e400", 1, PresetField::Value, 0, 6, 0},
    {true, "1e-400", 1, PresetField::Value, 0, 6, 0},         // next to 0: a fraction of any unit
    {true, "32.99999999999999999", 2, PresetField::Value, 0, 20, 0},   // reads as 33, names a fraction
    {true, "0.99999999999999999999", 0, PresetField::Value, 0, 22, 0},
    {true, "1.5e1", 1, PresetField::None, 0, 0, 15},
    {true, "150e-1", 1, PresetField::None, 0, 0, 15},
    {true, "1.25e1", 1, PresetField::Value, 0, 6, 0},
    {true, "0.0", 1, PresetField::None, 0, 0, 0},
    {true, "2000", 1, PresetField::Value, 0, 4, 0},
    {true, "2000.0000000000000001", 1, PresetField::Value, 0, 21, 0},
    {false, "-7", 0, PresetField::None, 0, 0, -7},
};

TEST(LadderDialogs, PresetsAreReadAndCheckedAsTheDialogDoes)
{
    for (const PresetCase& k : kPresets) {
        BlockInput in;
        // The name equals the initial one, so it passes and the preset alone decides the verdict.
        in.name = in.initialName = QStringLiteral("T");
        in.value = QString::fromLatin1(k.value);
        in.unit = k.unit;
        const Verdict v = k.timer ? checkTimerInput(in, {}) : checkCounterInput(in, {});
        EXPECT_EQ(v.field, k.field) << k.value;
        EXPECT_EQ(v.selStart, k.selStart) << k.value;
        EXPECT_EQ(v.selLength, k.selLength) << k.value;
        // The stored value is compared for accepted rows alone, since a refused text gives no
        // preset to store.
        if (v.ok()) {
            EXPECT_EQ(k.timer ? timerPreset(in.value) : int32_t(readInteger32(in.value).value), k.stored) << k.value;
        }
    }
}

TEST(LadderDialogs, NamesMustBeGivenAndFreeAndAVariablePresetMustBeChosen)
{
    // Answers with the name as the other block spells it, or with an empty string when the name is
    // free. The caller needs that spelling to name the other block in its reason.
    auto taken = [](const QString& n) { return SameNameIgnoringCase(n, "Other") ? QStringLiteral("Other") : QString(); };
    BlockInput in;
    in.initialName = QStringLiteral("Mine");
    in.value = QStringLiteral("10");
    EXPECT_EQ(checkTimerInput(in, taken).field, PresetField::Name);          // empty
    in.name = QStringLiteral("Other");
    EXPECT_EQ(checkTimerInput(in, taken).field, PresetField::Name);          // another block's
    in.name = QStringLiteral("Mine");
    // A block may keep the name it came with.
    EXPECT_TRUE(checkTimerInput(in, taken).ok());
    // The preset is now to come from a variable and none has been chosen, so the fault moves from
    // the value to the variable field, even though the value is still "10".
    in.kind = PresetKind::Variable;
    EXPECT_EQ(checkCounterInput(in, taken).field, PresetField::Variable);
}

// A block name that another block has in other letters is refused naming
// both, as the close does: the user sees which block to rename.
TEST_F(LadderTreeNames, ABlockNameThatAnotherHasInOtherLettersIsRefusedNamingBoth)
{
    auto taken = [](const QString& n) { return SameNameIgnoringCase(n, "Other") ? QStringLiteral("Other") : QString(); };
    BlockInput in;
    in.initialName = QStringLiteral("Mine");
    in.value = QStringLiteral("10");
    in.name = QStringLiteral("OTHER");
    const Verdict twin = checkTimerInput(in, taken);
    EXPECT_EQ(twin.field, PresetField::Name);
    // QString::contains minds the case unless told otherwise, so both spellings really have to be
    // in the reason.
    EXPECT_TRUE(twin.reason.contains("OTHER") && twin.reason.contains("Other")) << twin.reason.toStdString();
    // With the same letters there is one spelling to show, and the counter's check must refuse it
    // as the timer's does.
    in.name = QStringLiteral("Other");
    EXPECT_TRUE(checkCounterInput(in, taken).reason.contains("Other"));
}

TEST(LadderDialogs, ABlocksPropertiesGoIntoAllSixCellsFromAnyOfThem)
{
    Fixture f;
    f.ed.InsertionBloc(2, 1, TBlocType::TIMER);
    // The block covers columns 2 to 4 in rows 1 and 2, and this call names its lower right cell.
    // The upper left one has to be found from there before all six can be written.
    f.ed.SaisieTimer(4, 2, QStringLiteral("Delay"), 3, QStringLiteral("s"), {});
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 4; ++c) {
            EXPECT_EQ(f.at(r, c).BlocTypeRecord.TimerName, "Delay");
            EXPECT_EQ(f.at(r, c).BlocTypeRecord.TimerValue, 3);
            EXPECT_EQ(f.at(r, c).BlocTypeRecord.TimerUnit, "s");
        }
    // A network's comment is repeated in the header cells from column 1 on, so whoever changes it
    // has to write them all.
    f.ed.setComment(0, QStringLiteral("Start"));
    for (int c = 1; c < kColumns; ++c)
        EXPECT_EQ(f.at(0, c).Texte, "Start");
}

// ---------------------------------------------------------------- clipboards

TEST(LadderClipboard, AnElementPasteIsCheckedAgainstItsTarget)
{
    Fixture f;
    f.put(2, 3, TCellType::Contact);
    f.ed.ConstructFocalisation(3, 2);
    f.ed.copyElement();
    // Targets for a copied contact. An empty cell in column 5 takes it; a link refuses it,
    // although the contact tool may replace a link, and so does the coil column.
    struct {
        int col;
        TCellType target;
        int text;
    } cases[] = {{5, TCellType::Aucun, 0},
                 {6, TCellType::Lien, ladtext::ContactNotHere},
                 {11, TCellType::Aucun, ladtext::ContactNotHere}};
    for (auto k : cases) {
        if (k.target != TCellType::Aucun)
            f.put(3, k.col, k.target);
        f.ed.ConstructFocalisation(k.col, 3);
        CountingBeeps beeps;
        f.ed.pasteElement();
        EXPECT_EQ(f.ed.panelNumber(1), k.text) << k.col;
        // A refused paste gives its reason in the panel without a beep, unlike a refused tool.
        EXPECT_EQ(beeps.count(), 0);
        // An accepted paste leaves the panel as it is, so the old number must be cleared before
        // the next case reads it.
        f.ed.setPanel(1, {});
    }
    EXPECT_EQ(f.at(3, 5).CellType, TCellType::Contact);

    // The same check for a free text: a link refuses it, but another Extra lets itself be
    // replaced, as the second half shows.
    f.put(4, 2, TCellType::Extra);
    f.ed.ConstructFocalisation(2, 4);
    f.ed.copyElement();
    f.put(4, 6, TCellType::Lien);
    f.ed.ConstructFocalisation(6, 4);
    f.ed.pasteElement();
    EXPECT_EQ(f.ed.panelNumber(1), ladtext::ConditionNotHere);
    f.put(4, 7, TCellType::Extra);
    f.ed.setPanel(1, {});
    f.ed.ConstructFocalisation(7, 4);
    f.ed.pasteElement();
    EXPECT_EQ(f.ed.panelNumber(1), 0);
}

TEST(LadderClipboard, APasteRemovesTheTargetsParallelLinkWhole)
{
    Fixture f;
    f.put(1, 5, TCellType::Contact);
    f.ed.InsertionLienParallele(5, 1);
    f.ed.ConstructFocalisation(5, 1);
    f.ed.copyElement();
    // The link joins the copied cell to its neighbour below, which is not copied, so the clipboard
    // must not keep its half.
    EXPECT_FALSE(f.ed.EltPressePapiers.Lienparallelebas);
    f.ed.InsertionLienParallele(4, 2);   // rows 2-3 at column 4, pasted onto (4, 3)
    f.ed.ConstructFocalisation(4, 3);
    // The target is the lower end of the link, so its other half sits in row 2, outside the cell
    // being pasted. Both halves have to go.
    f.ed.pasteElement();
    EXPECT_EQ(f.at(3, 4).CellType, TCellType::Contact);
    EXPECT_FALSE(f.at(3, 4).Lienparallelehaut);
    EXPECT_FALSE(f.at(2, 4).Lienparallelebas);   // the partner's half goes too
}

TEST(LadderClipboard, APastedBlockTakesTheNextFreeNameAndIsRefusedInColumns0And9)
{
    Fixture f;
    f.ed.InsertionBloc(1, 1, TBlocType::TIMER);
    f.ed.SaisieTimer(1, 1, QStringLiteral("Tempo"), 5, QStringLiteral("s"), {});
    f.ed.ConstructFocalisation(3, 2);   // any of its cells
    // Copied from its lower right cell, the block still goes to the clipboard as a whole, as the
    // pastes below show.
    f.ed.copyElement();
    f.ed.DestructFocalisation();
    // Column 0 takes no element, and from column 9 the block would reach into the coil column.
    for (int col : {9, 0}) {
        f.ed.ConstructFocalisation(col, 3);
        f.ed.pasteElement();
        EXPECT_EQ(f.ed.panelNumber(1), ladtext::NoRoomForBlock) << col;
        EXPECT_EQ(f.at(3, col).CellType, TCellType::Aucun);
        f.ed.DestructFocalisation();
    }
    f.ed.setPanel(1, {});
    // Column 8 is the last that fits: the block takes columns 8 to 10.
    f.ed.ConstructFocalisation(8, 3);
    f.ed.pasteElement();
    EXPECT_EQ(f.ed.panelNumber(1), 0);
    // "Tempo" is still used by the block that was copied, so the copy takes the next free name
    // while keeping the preset of 5 s.
    EXPECT_EQ(f.at(3, 8).BlocTypeRecord.TimerName, "Tempo0");
    EXPECT_EQ(f.at(4, 10).BlocTypeRecord.TimerName, "Tempo0");
    EXPECT_EQ(f.at(4, 10).BlocTypeRecord.EltTimer, TElt::LR);
    EXPECT_EQ(f.at(4, 9).BlocTypeRecord.TimerValue, 5);
    EXPECT_EQ(f.at(4, 9).BlocTypeRecord.TimerUnit, "s");
    // Cut then paste moves a block under its own name.
    f.ed.ConstructFocalisation(8, 3);
    // Cutting clears the six cells and so frees the name "Tempo0" before the paste asks for it.
    f.ed.cutElement();
    EXPECT_EQ(f.at(3, 9).CellType, TCellType::Aucun);
    f.ed.ConstructFocalisation(5, 3);
    f.ed.pasteElement();
    EXPECT_EQ(f.at(3, 5).BlocTypeRecord.TimerName, "Tempo0");
}

TEST(LadderClipboard, TwoNetworkPastesGiveTwoCopiesWithTheirOwnBlockNames)
{
    Fixture f(2);
    f.at(0, 1).Texte = QStringLiteral("first");
    // The header text is written into the columns from 1 on, as setComment would leave it.
    for (int c = 1; c < kColumns; ++c)
        f.at(0, c).Texte = QStringLiteral("first");
    f.put(2, 3, TCellType::Contact);
    f.ed.InsertionBloc(5, 1, TBlocType::COUNTER);
    f.ed.copyNetwork();
    // Network 1 has been copied; the pastes go in before the current network, now number 2.
    f.state.ReseauCourant = 2;
    ASSERT_TRUE(f.ed.pasteNetwork());
    // The first copy became network 2 and stayed current, so the second one goes in before it and
    // pushes it to number 3. The original network 2 ends up as number 4.
    ASSERT_TRUE(f.ed.pasteNetwork());
    EXPECT_EQ(headerNumbers(f.table), (std::vector<int>{1, 2, 3, 4}));
    for (int n : {2, 3}) {
        // The copies have their headers at rows 6 and 12. The contact was two rows below its
        // header and must be so again.
        const int h = headerRowOf(n);
        EXPECT_EQ(f.at(h, 1).Texte, "first") << n;
        EXPECT_EQ(f.at(h, 1).NumeroReseau, n);
        EXPECT_EQ(f.at(h + 2, 3).ContactNom, "kept");
    }
    // Network 2 is the second paste (inserted before the first one).
    EXPECT_EQ(f.at(1, 5).BlocTypeRecord.CounterName, "Compteur");
    // Names are given in the order of pasting, not of position: the first copy, now network 3, got
    // "Compteur0" and the second, network 2, "Compteur1".
    EXPECT_EQ(f.at(13, 5).BlocTypeRecord.CounterName, "Compteur0");
    EXPECT_EQ(f.at(7, 5).BlocTypeRecord.CounterName, "Compteur1");
    // Row 8, column 7 is the lower right cell of that block, so the new name has reached the far
    // corner too.
    EXPECT_EQ(f.at(8, 7).BlocTypeRecord.CounterName, "Compteur1");
}

} // namespace
