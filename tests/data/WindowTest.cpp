// The editor windows behind the entry points, offscreen by objectName: the
// table of ten, the typed grid's layout and texts, row insertion and
// deletion, the close test and the values handed back to the host.
#include "tests/data/DataTestSupport.h"
#include "data/DataTexts.h"
#include "model/codec/Real48.h"
#include "model/services/Language.h"
#include "platform/Beep.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>

namespace {

// Adds nothing to DataTest but the suite's name. A test builds a TVar, opens it at an index with
// Open, edits the cells through the form or by simulated keys, then closes the window. The outcome
// is read from notifications, from handedBack, which gains one block for each close that answers,
// and from the variable that answered points to. Rows and columns of Cell, SetCell and Select
// count from 1 for values, 0 being the titles.
class WindowTest : public DataTest {};

TEST_F(WindowTest, AByteCellOutOfRangeKeepsTheWindowOpenWithTheCellSelected)
{
    // One value above a byte, one below it and one that is no number; each has to be refused in
    // the same way.
    for (const char* bad : {"256", "-1", "x"}) {
        TVar v = Bytes({1, 2, 3});
        TVarFormMain* form = Open(7, v);
        // The QPointer turns null if the window is destroyed, so it tells a window that stayed
        // open from a pointer left dangling.
        QPointer<TVarFormMain> alive(form);
        auto* grid = form->findChild<TStringGrid*>(QStringLiteral("VarStringGrid"));
        ASSERT_TRUE(grid);
        // The model takes (row, column) and has no title row, so index(1, 1) is column 1 of grid
        // row 2, the cell that line Selected later reports as (1, 2).
        grid->Model()->setData(grid->Model()->index(1, 1), QString::fromLatin1(bad), Qt::EditRole);
        // The selection is put on a valid cell first. Finding it on (1, 2) afterwards then proves
        // that the refused close moved it there.
        grid->Select(1, 1);
        const CountingBeeps beeps;
        form->close();
        Settle();
        EXPECT_TRUE(alive) << bad;
        EXPECT_TRUE(notifications.isEmpty()) << bad;
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(Selected(form), std::make_pair(1, 2)) << bad;
        // The refused window still occupies index 7, and an open index keeps its window and edits,
        // so it has to go before the next value is tried.
        DataTable().DeleteData(7);
        Settle();
    }
}

TEST_F(WindowTest, ValidCellsCloseTheWindowAndHandBackExactlyCountElements)
{
    TVar v = Bytes({1, 2, 3, 4, 5});
    answered = &v;
    TVarFormMain* form = Open(4, v);
    QPointer<TVarFormMain> alive(form);
    // Both spellings of 255 are accepted, hexadecimal with a dollar sign and decimal, and both
    // come back as the byte ff.
    form->SetCell(1, 2, QStringLiteral("$FF"));
    form->SetCell(1, 5, QStringLiteral("255"));
    form->close();
    // Checked before Settle runs any events: the notification and the values arrive during close()
    // itself.
    ASSERT_EQ(notifications, (QList<std::pair<int32_t, int32_t>>{{kNotifyDataClosed, 4}}));
    ASSERT_EQ(handedBack.size(), 1);
    EXPECT_EQ(handedBack[0], QByteArray::fromHex("01ff0304ff") + QByteArray(5, kUnwritten))
        << "five elements written, the spare bytes untouched";
    EXPECT_EQ(v.Count(), 5);
    EXPECT_FALSE(DataTable().Form(4)) << "the slot is free";
    // The slot is released at once but the form is deleted later, since its own close handler is
    // still on the stack while it closes. Settle lets that deletion happen.
    Settle();
    EXPECT_FALSE(alive) << "freed once its close handler returned";
}

// Real cells at the edges of the 6-byte real: a value it cannot hold (not 0
// but below its smallest) keeps the window open on the cell, as one beyond
// its largest does; a value it holds is handed back exactly as the cell reads.
TEST_F(WindowTest, ARealCellIsHandedBackExactlyOrRefusedAtTheEdgesOfTheType)
{
    // 1e-400 is below even a double and converts to 0, while 0.000e-50 really is 0. The converted
    // value alone can't tell them apart, yet the first is to be refused and the second stored.
    // 2.9387359E-0039 is the smallest real rounded up to eight digits, so it still lies within the
    // type.
    const struct {
        const char* text;
        bool refused;
    } cells[] = {
        {"1e-45", true}, {"2.9e-39", true}, {"-1e-40", true}, {"1e-400", true}, {"1e39", true},
        {"2.9387358770557188e-39", false},   // the smallest real, 2^-128
        {"-2.9387358770557188E-0039", false}, {"2.9387359E-0039", false}, {"0", false}, {"0.000e-50", false},
        {"1.5", false},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.text);
        // Two elements, with the text typed in the second, so that a mistake in the element's
        // offset would show.
        TVar v = MakeVar(VarReal, 2);
        answered = &v;
        handedBack.clear();
        TVarFormMain* form = Open(5, v);
        form->SetCell(1, 2, QLatin1String(c.text));
        // GetData is tried on a copy, which leaves v as it was for the close that follows.
        TVar scratch = v;
        const CountingBeeps beeps;
        if (c.refused) {
            // The refusal is checked twice, first by asking the table directly and then through
            // close(), because the host can take the values by either way.
            EXPECT_FALSE(DataTable().GetData(5, &scratch)) << "the take-back refuses it";
            form->close();
            Settle();
            EXPECT_TRUE(handedBack.isEmpty());
            EXPECT_EQ(DataTable().Form(5), form) << "the window stays";
            EXPECT_EQ(Selected(form), std::make_pair(1, 2));
            EXPECT_EQ(form->Cell(1, 2), QLatin1String(c.text)) << "the text as typed";
            // The window is still open with its refused text. Deleting it frees index 5 for the
            // next case.
            DataTable().DeleteData(5);
        } else {
            form->close();
            ASSERT_EQ(handedBack.size(), 1);
            // Elements are 6 bytes long, so offset 6 skips row 1 and reads the real of row 2.
            const double stored = decodeReal48(reinterpret_cast<const uint8_t*>(handedBack[0].constData() + 6));
            EXPECT_EQ(stored, *ReadGridReal(QLatin1String(c.text))) << "what the cell reads";
        }
        Settle();
    }
    // Ties the decimal text of the table above to the codec's own limit: reading it must give
    // exactly the same double.
    EXPECT_EQ(*ReadGridReal(QStringLiteral("2.9387358770557188e-39")), real48MinNormal()) << "the smallest real";
}

// The bytes of 6-byte reals, one after the other.
QByteArray RealBytes(std::initializer_list<double> values)
{
    QByteArray bytes;
    for (double value : values) {
        const Real48 r = encodeReal48(value);
        // Real48 holds the six stored bytes in order, so they are copied as they are, without any
        // conversion of byte order.
        bytes.append(reinterpret_cast<const char*>(r.data()), 6);
    }
    return bytes;
}

// Types into cell (column, row) as the user does: the first key on the grid
// opens the cell's editor, the others go to it, Return commits. No text opens
// the editor with F2 and commits it untouched.
void TypeInCell(TVarFormMain* form, int column, int row, const QString& text)
{
    // The grid has to be given the cell first, because the key that opens the editor acts on the
    // current cell.
    TStringGrid* grid = form->Grid();
    grid->Select(column, row);
    if (text.isEmpty())
        QTest::keyClick(grid, Qt::Key_F2);
    else
        QTest::keyClick(grid, text.at(0).toLatin1());
    // The editor is looked up after the first key, since that key is what creates it as a child of
    // the viewport.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    // A failed ASSERT leaves this helper only; the calling test carries on and reports its own
    // mismatches.
    ASSERT_TRUE(editor) << "the cell's editor is open";
    // The first character is already in the editor, put there by the key that opened it; sending
    // the whole text would double it.
    if (text.size() > 1)
        QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the delegate commits by a queued call
}

// A stored element with more than the grid shows (a real of more than 8
// digits, the smallest real, a zero whose fraction bytes are not 0, a bit
// byte that is neither 0 nor 1) goes back byte for byte when its cell was not
// typed in; a cell typed in is stored as typed, even retyped as it shows, and
// only its element's bytes change.
TEST_F(WindowTest, AnUntouchedCellKeepsItsStoredBytesAndATypedOneIsStoredAsTyped)
{
    // Each value has something the cell's text loses. 1.23456789 reads as 1.2345679, for instance,
    // so a window that rebuilt untouched elements from their texts would change the bytes.
    const QByteArray reals = RealBytes({1.23456789, real48MinNormal(), -9.87654321e-20, real48Max()}) +
                             QByteArray::fromHex("001122334455");   // exponent 0: a zero
    // Ten reals make five cam points of 12 bytes, master first and slave second in each.
    const QByteArray cam = RealBytes({7.123456789, 0.1, 1.23456789, 9.87654321, 2.000000001, 2.9e-38, 3.3333333333,
                                      -4.44444444, 4.5, 5.5});
    const struct TCase {
        const char* name;
        TVarType type;
        QByteArray elements;
        int column, row;   // the cell typed in
        const char* typed;   // "" opens the cell's editor and commits it untouched
        QByteArray cellBytes;   // its share of the element afterwards
    } cases[] = {
        {"a real retyped as shown", VarReal, reals, 1, 1, "1.2345679", RealBytes({1.2345679})},
        {"the smallest real retyped as shown", VarReal, reals, 1, 2, "2.9387359E-0039", RealBytes({2.9387359e-39})},
        {"a real's editor left untouched", VarReal, reals, 1, 3, "", RealBytes({-9.87654321e-20})},
        {"a real typed", VarReal, reals, 1, 5, "0.25", RealBytes({0.25})},
        {"a bit typed", VarBit, QByteArray::fromHex("00070201"), 1, 2, "0", QByteArray::fromHex("00")},
        {"a bit retyped as shown", VarBit, QByteArray::fromHex("00070201"), 1, 3, "1", QByteArray::fromHex("01")},
        {"a word typed", VarInteger, QByteArray::fromHex("ffff0100"), 1, 1, "$10", QByteArray::fromHex("1000")},
        {"a long typed", VarLong, QByteArray::fromHex("feffffff00000080"), 1, 2, "-1", QByteArray::fromHex("ffffffff")},
        {"a cam master retyped as shown", VarCam, cam, 1, 2, "1.2345679", RealBytes({1.2345679})},
        {"a cam slave typed", VarCam, cam, 2, 4, "-4.5", RealBytes({-4.5})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TElementKind* kind = ElementKind(c.type);
        ASSERT_TRUE(kind);
        // The count comes from the bytes: 30 bytes of reals give 5 elements of 6, and 60 bytes of
        // cam give 5 points of 12.
        const int count = int(c.elements.size() / kind->elementBytes);
        TVar v = MakeVar(c.type, count, c.elements);
        // Only the bytes of the elements are compared, as the variable's block may be longer than
        // they are. The check that follows makes sure the variable starts with exactly the bytes
        // of the case.
        const QByteArray before = v.Data.left(c.elements.size());
        ASSERT_EQ(before, c.elements);
        answered = &v;
        handedBack.clear();
        // First round: open and close with nothing typed. As the bytes come back equal, the second
        // round starts from the same stored values.
        Open(3, v)->close();
        ASSERT_EQ(handedBack.size(), 1);
        EXPECT_EQ(handedBack[0].left(before.size()).toHex(), before.toHex()) << "closed untouched: the same bytes";
        Settle();

        TVarFormMain* form = Open(3, v);
        // Kept for the cases with an empty text, where the editor is opened and committed
        // untouched and the cell must still read as before.
        const QString shown = form->Cell(c.column, c.row);
        TypeInCell(form, c.column, c.row, QLatin1String(c.typed));
        EXPECT_EQ(form->Cell(c.column, c.row), *c.typed ? QLatin1String(c.typed) : shown);
        form->close();
        // One block from the untouched round and one from this one; a refused cell would have left
        // the count at 1.
        ASSERT_EQ(handedBack.size(), 2) << "the window closed";
        QByteArray expected = before;
        const int cellBytes = kind->elementBytes / kind->columns;
        // The cell's place in the block is its row's element plus its column's share. For the cam
        // slave at column 2, row 4, that is 3 * 12 + 1 * 6 = 42, with 6 bytes replaced, which
        // turns -4.44444444 into -4.5.
        expected.replace((c.row - 1) * kind->elementBytes + (c.column - 1) * cellBytes, cellBytes, c.cellBytes);
        EXPECT_EQ(handedBack[1].left(before.size()).toHex(), expected.toHex()) << "only the typed cell's bytes change";
        Settle();
    }
}

// A value typed in a cell whose editor is still open when the window closes
// (or when the project takes the window back) is the cell's: it is stored as
// typed, or refused with the cell named, never dropped.
TEST_F(WindowTest, AValueStillInItsCellsEditorIsTakenWhenTheWindowCloses)
{
    const QByteArray reals = RealBytes({1.5, 2.5, 3.5});
    // One text the real can hold and one below its smallest value, so both outcomes of a close
    // with an open editor are covered.
    const struct {
        const char* name;
        const char* typed;
        bool stored;
    } cases[] = {{"a value", "7.25", true}, {"a refused value", "1e-45", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVar v = MakeVar(VarReal, 3, reals);
        answered = &v;
        handedBack.clear();
        TVarFormMain* form = Open(3, v);
        TStringGrid* grid = form->Grid();
        grid->Select(1, 2);
        QTest::keyClick(grid, c.typed[0]);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor) << "the cell's editor is open";
        // The rest of the text goes to the editor and no Return follows, so the value is still
        // uncommitted when close() is called.
        QTest::keyClicks(editor, QString::fromLatin1(c.typed + 1));
        form->close();
        if (c.stored) {
            ASSERT_EQ(handedBack.size(), 1) << "the window closed";
            EXPECT_EQ(handedBack[0].left(reals.size()).toHex(), RealBytes({1.5, 7.25, 3.5}).toHex());
        } else {
            EXPECT_TRUE(handedBack.isEmpty()) << "the window stays open with the refused cell";
            // The cell holds the refused text itself. The pending edit was committed to the grid
            // before the check turned it down, so the user can correct it.
            EXPECT_EQ(form->Cell(1, 2), QLatin1String(c.typed));
            // A valid value lets the window close by the normal way, so nothing stays open at
            // index 3.
            form->SetCell(1, 2, QStringLiteral("2.5"));
            form->close();
        }
        Settle();
    }
}

// A click on the cell already selected opens its editor a moment later (a
// double click may still come); keys typed at once, before that moment, open
// the editor with them and are what the cell holds, in every kind of cell.
TEST_F(WindowTest, KeysTypedAtOnceAfterAClickOnTheSelectedCellAreWhatTheCellHolds)
{
    // Eight reals, thus four cam points. The slave of row 3 lies at byte 2 * 12 + 6 = 30, where
    // 6.5 gives way to 9.75.
    const QByteArray cam = RealBytes({1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5});
    const struct TCase {
        const char* name;
        TVarType type;
        QByteArray elements;
        int column, row;   // the cell clicked and typed in
        const char* typed;
        QByteArray cellBytes;   // its share of the element afterwards
    } cases[] = {
        {"a real", VarReal, RealBytes({1.5, 2.5, 3.5}), 1, 1, "7.2521", RealBytes({7.2521})},
        {"a real of another row", VarReal, RealBytes({1.5, 2.5, 3.5}), 1, 3, "-0.125", RealBytes({-0.125})},
        {"a bit", VarBit, QByteArray::fromHex("000100"), 1, 2, "0", QByteArray::fromHex("00")},
        {"a byte", VarByte, QByteArray::fromHex("010203"), 1, 1, "200", QByteArray::fromHex("c8")},
        {"a word", VarInteger, QByteArray::fromHex("01000200"), 1, 2, "$1234", QByteArray::fromHex("3412")},
        {"a long", VarLong, QByteArray::fromHex("0100000002000000"), 1, 1, "-2", QByteArray::fromHex("feffffff")},
        {"a cam master", VarCam, cam, 1, 1, "0.3121", RealBytes({0.3121})},
        {"a cam slave", VarCam, cam, 2, 3, "9.75", RealBytes({9.75})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TElementKind* kind = ElementKind(c.type);
        ASSERT_TRUE(kind);
        TVar v = MakeVar(c.type, int(c.elements.size() / kind->elementBytes), c.elements);
        answered = &v;
        handedBack.clear();
        TVarFormMain* form = Open(3, v);
        TStringGrid* grid = form->Grid();
        // The cell is selected before the click, because only a click on the cell that is already
        // current starts the delayed opening of the editor.
        grid->Select(c.column, c.row);
        // Keyboard focus in Qt belongs to the active window, so the form is activated before the
        // grid takes the focus.
        QApplication::setActiveWindow(form);
        grid->setFocus();
        // The model counts rows from 0 without the title row, hence the row less one; the column
        // is the same in both.
        const QPoint at = grid->visualRect(grid->Model()->index(c.row - 1, c.column)).center();
        // No events are waited for after the click. The keys below must arrive before the delayed
        // opening, which is the moment under test.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        for (const QChar key : QString::fromLatin1(c.typed)) {
            // the keys go where the focus is: the grid, then the editor the first one opened
            auto* open = grid->viewport()->findChild<QLineEdit*>();
            // Looked up again for each key, since the first one changes the target. An editor that
            // exists but is hidden doesn't count as open, and the key then goes to the grid.
            QWidget* to = open && open->isVisible() ? static_cast<QWidget*>(open) : grid;
            QTest::keyClick(to, key.toLatin1());
        }
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor && editor->isVisible()) << "the keys opened the cell's editor";
        // Checked before the commit: if the delayed opening started the editor afresh, the keys
        // typed earlier would be missing here.
        EXPECT_EQ(editor->text(), QLatin1String(c.typed)) << "every key is in it";
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Cell(c.column, c.row), QLatin1String(c.typed));
        form->close();
        ASSERT_EQ(handedBack.size(), 1) << "the window closed";
        QByteArray expected = c.elements;
        const int cellBytes = kind->elementBytes / kind->columns;
        expected.replace((c.row - 1) * kind->elementBytes + (c.column - 1) * cellBytes, cellBytes, c.cellBytes);
        EXPECT_EQ(handedBack[0].left(expected.size()).toHex(), expected.toHex()) << "only the typed cell's bytes change";
        Settle();
    }
}

// Rows inserted and deleted move the stored bytes with their cells; a row
// inserted holds 0. "Calcul" stores the points it computes as they read and
// gives a slave it copies the very value of the cell it copies.
TEST_F(WindowTest, InsertedDeletedAndCalculatedRowsKeepTheStoredBytesOfTheCellsTheyMove)
{
    // Three values that their eight-digit texts can't restore, so a row moved by copying texts
    // would show up in the bytes.
    const double a = 1.23456789, b = real48MinNormal(), c = -9.87654321e-20;
    TVar reals = MakeVar(VarReal, 3, RealBytes({a, b, c}));
    answered = &reals;
    TVarFormMain* form = Open(1, reals);
    form->Grid()->Select(1, 2);
    // Inserting at row 2 gives a, 0, b, c. Deleting row 4 then removes c and leaves a, 0, b, that
    // is 18 bytes.
    form->AddMenuClick();
    form->Grid()->Select(1, 4);
    form->DelMenuClick();
    form->close();
    ASSERT_EQ(handedBack.size(), 1);
    EXPECT_EQ(handedBack[0].left(18).toHex(), RealBytes({a, 0, b}).toHex());
    Settle();

    // Points 1 to 4 of the cam proper between an entry and an exit point.
    const double masters[] = {7.123456789, 1.000000001, 2.000000002, 3.333333333, 4.444444444, 8.87654321};
    const double slaves[] = {0.1, 1.23456789, 2.9e-38, 3.000000003, 4.000000004, 0.2};
    QList<std::pair<double, double>> points;
    for (int i = 0; i < 6; ++i)
        points.append({masters[i], slaves[i]});
    TVar cam = Cam(points);
    answered = &cam;
    form = Open(2, cam);
    form->LoopCheckBox->setChecked(true);
    form->MonoCheckBox->setChecked(false);
    form->CalculBitBtnClick();
    // The computed texts are read while the window is open; after close() the form may be freed.
    const QString entry = form->Cell(1, 1), exit = form->Cell(1, 6);
    form->close();
    ASSERT_EQ(handedBack.size(), 2);
    const QByteArray back = handedBack[1];
    // Each row is a 12-byte point, so row 3 begins at byte 24, with its master there and its slave
    // at byte 30.
    auto master = [&](int row) { return back.mid((row - 1) * 12, 6).toHex(); };
    auto slave = [&](int row) { return back.mid((row - 1) * 12 + 6, 6).toHex(); };
    EXPECT_EQ(master(1), RealBytes({*ReadGridReal(entry)}).toHex()) << "the computed entry point as it reads";
    EXPECT_EQ(master(6), RealBytes({*ReadGridReal(exit)}).toHex()) << "the computed exit point as it reads";
    for (int row = 2; row <= 5; ++row)
        EXPECT_EQ(master(row), RealBytes({masters[row - 1]}).toHex()) << "master " << row << " untouched";
    // With the loop box checked, row 5 takes the slave of row 2, which closes the cycle. The entry
    // then copies row 4, the point before the end of the cycle, and the exit copies row 3, the
    // point after its start. Rows 2 to 4 keep their own. The expected bytes are those of the full
    // values, not of their eight-digit texts.
    const struct {
        int row;
        double value;
    } slaveRows[] = {{1, slaves[3]}, {2, slaves[1]}, {3, slaves[2]}, {4, slaves[3]}, {5, slaves[1]}, {6, slaves[2]}};
    for (const auto& s : slaveRows)
        EXPECT_EQ(slave(s.row), RealBytes({s.value}).toHex()) << "slave " << s.row;
}

// A window of the most elements fits the screen's available area, frame
// included, on screens of every usual height, and the status line that
// refuses one more element is read whole.
TEST_F(WindowTest, AWindowOfTheMostElementsFitsTheScreenAndItsStatusLineIsWhole)
{
    // The frame allowance is taken off the screen's height before the rows are counted, and added
    // back when the result is compared with the screen.
    const int rowHeight = 24, frame = TVarFormMain::kFrameAllowance;
    for (const int screenHeight : {480, 600, 768, 1024, 1080, 1200}) {
        // The one added to the count is the title row, which takes up height like the others.
        const int rows = TVarFormMain::FittingRows(TVarFormMain::kMaxCount + 1, screenHeight - frame, rowHeight);
        // A row costs its height plus 2, here 26 pixels, and the window is at least 180 high
        // however few rows it has.
        EXPECT_LE(std::max(rows * (rowHeight + 2) + TVarFormMain::kAroundGrid, 180) + frame, screenHeight) << screenHeight;
        EXPECT_GT((rows + 1) * (rowHeight + 2) + TVarFormMain::kAroundGrid + frame, screenHeight)
            << screenHeight << ": no row more would fit";
    }
    // Where there is height to spare, the rows asked for are returned, not the larger number that
    // would fit.
    EXPECT_EQ(TVarFormMain::FittingRows(4, 1000, rowHeight), 4);

    TVar v = MakeVar(VarByte, TVarFormMain::kMaxCount);
    TVarFormMain* form = Open(0, v);
    const QRect area = form->screen()->availableGeometry();
    EXPECT_LE(form->frameGeometry().height(), area.height());
    form->Grid()->Select(1, 2);
    const CountingBeeps beeps;
    // The window already holds the most elements, so this insertion is refused with one beep and
    // the count stays.
    form->AddMenuClick();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(form->Count, TVarFormMain::kMaxCount);
    for (const int language : {0, 1}) {
        // The language is set before the refused insertion, because that insertion writes the
        // status text. The two texts wrap differently, so the label has to be high enough for
        // each.
        WriteLanguage(uint8_t(language));
        form->AddMenuClick();
        const QLabel* status = form->StatusLabel;
        EXPECT_EQ(status->text(), ReadString(DataText::CountLimit));
        EXPECT_TRUE(form->rect().contains(status->geometry())) << "inside the window";
        EXPECT_GE(status->height(), status->heightForWidth(status->width())) << "every line of it";
        // Measures the wrapped text with the font itself, in a box 1000 pixels high, so the check
        // doesn't rest on the label's own idea of its size.
        const QRect needed = status->fontMetrics().boundingRect(QRect(0, 0, status->width(), 1000),
                                                                 Qt::TextWordWrap, status->text());
        EXPECT_LE(needed.width(), status->width());
        EXPECT_LE(needed.height(), status->height());
        EXPECT_FALSE(status->geometry().intersects(form->Grid()->geometry()));
    }
}

TEST_F(WindowTest, InsertingAtRowThreeOfFiveShiftsTheRowsDown)
{
    TVar v = Bytes({10, 20, 30, 40, 50});
    answered = &v;
    TVarFormMain* form = Open(1, v);
    form->Grid()->Select(1, 3);
    // Triggers the menu's action instead of calling AddMenuClick, which also proves that the
    // action is connected.
    form->findChild<QAction*>(QStringLiteral("AddMenu"))->trigger();
    EXPECT_EQ(Column(form, 1), QStringList({"10", "20", "0", "30", "40", "50"}));
    // The row titles are numbered again from 1, so the inserted row doesn't leave a gap or a
    // repeated number.
    EXPECT_EQ(Column(form, 0), QStringList({"1", "2", "3", "4", "5", "6"}));
    // The length follows the open window's rows at once; the variable itself gets its new count
    // when the window closes.
    EXPECT_EQ(DataTable().GetDataLen(1), 6);
    // Inserting on the last row puts the 0 before 50, not after it: 10, 20, 0, 30, 40, 0, 50.
    form->Grid()->Select(1, 6);
    form->AddMenuClick();
    EXPECT_EQ(DataTable().GetDataLen(1), 7);
    form->close();
    ASSERT_EQ(handedBack.size(), 1);
    EXPECT_EQ(handedBack[0].left(7), QByteArray::fromHex("0a14001e280032"));
    EXPECT_EQ(v.Count(), 7);
}

TEST_F(WindowTest, DeletingKeepsOneRowAndFourInACamTable)
{
    TVar v = Bytes({1, 2, 3});
    TVarFormMain* form = Open(2, v);
    form->Grid()->Select(1, 1);
    form->findChild<QAction*>(QStringLiteral("DelMenu"))->trigger();
    EXPECT_EQ(Column(form, 1), QStringList({"2", "3"}));
    EXPECT_EQ(DataTable().GetDataLen(2), 2);
    // Row 1 is still selected after the first deletion, so this one removes 2 and leaves the
    // single value 3.
    form->DelMenuClick();
    // Counting starts after the two deletions that succeed, so the one beep belongs to the refusal
    // to delete the last row.
    const CountingBeeps beeps;
    form->DelMenuClick();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(Column(form, 1), QStringList({"3"}));

    // Four points are the fewest a cam table keeps. The same counter goes on, hence two beeps in
    // all.
    TVar cam = Cam({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    TVarFormMain* camForm = Open(3, cam);
    camForm->Grid()->Select(1, 2);
    camForm->DelMenuClick();
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_EQ(DataTable().GetDataLen(3), 4);
}

TEST_F(WindowTest, TheEleventhVariableGetsNoWindow)
{
    QList<TVar> vars;
    for (int i = 0; i < 11; ++i)
        vars.append(Bytes({uint8_t(i)}));
    // The addresses are taken once the list is complete, since a list that grows may move its
    // elements.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(DataTable().SetData(i, &vars[i])) << i;
    // Indexes 0 to 9 are taken. Index 10 is refused, and the calls after it must do nothing or
    // answer empty, without touching memory past the table.
    EXPECT_FALSE(DataTable().SetData(10, &vars[10]));
    EXPECT_FALSE(DataTable().Form(10));
    DataTable().Show(10);
    EXPECT_EQ(DataTable().GetDataLen(10), 0);
    TVar scratch = Bytes({0});
    EXPECT_FALSE(DataTable().GetData(10, &scratch));
}

TEST_F(WindowTest, OpeningAnOpenVariableBringsItsWindowForwardWithItsEdits)
{
    TVar v = Bytes({1, 2});
    TVarFormMain* first = Open(5, v);
    first->SetCell(1, 1, QStringLiteral("99"));
    QPointer<TVarFormMain> old(first);
    // An open index refuses new data. Were it accepted, the stored 1 would overwrite the 99 the
    // user has typed.
    EXPECT_FALSE(DataTable().SetData(5, &v));
    DataTable().Show(5);
    Settle();
    ASSERT_TRUE(old) << "the open window is kept";
    EXPECT_EQ(DataTable().Form(5), first);
    EXPECT_EQ(Column(first, 1), QStringList({"99", "2"})) << "with its edits";
    first->close();
    EXPECT_EQ(notifications, (QList<std::pair<int32_t, int32_t>>{{kNotifyDataClosed, 5}}));
}

TEST_F(WindowTest, EachTypeShowsItsValuesAndTitles)
{
    TVar reals = MakeVar(VarReal, 3);
    TVarFormMain* form = Open(0, reals);
    form->SetCell(1, 1, QStringLiteral("1234567890"));
    // Overwrites the old values but keeps the block's size, so what is read afterwards can only
    // have come from GetData.
    reals.Data.fill(kUnwritten);
    ASSERT_TRUE(DataTable().GetData(0, &reals));
    DataTable().DeleteData(0);
    // A typed cell shows its text as typed. Only a window opened again from the stored bytes shows
    // the grid's own format, with eight digits and a four-digit exponent.
    form = Open(0, reals);
    EXPECT_EQ(form->Cell(1, 1), QLatin1String("1.2345679E+0009"));
    EXPECT_EQ(form->Cell(1, 0), ReadString(DataText::ValueTitle));
    EXPECT_EQ(form->Cell(0, 0), ReadString(DataText::RowTitle));
    EXPECT_EQ(form->windowTitle(), ReadString(DataText::Caption));

    // A bit shows 1 for a stored byte that isn't 0, here 07. Below it, a word reads ffff as 65535,
    // without sign, while a long reads feffffff as -2.
    TVar bits = MakeVar(VarBit, 2, QByteArray::fromHex("0007"));
    EXPECT_EQ(Column(Open(1, bits), 1), QStringList({"0", "1"}));
    TVar words = MakeVar(VarInteger, 1, QByteArray::fromHex("ffff"));
    EXPECT_EQ(Column(Open(2, words), 1), QStringList({"65535"}));
    TVar longs = MakeVar(VarLong, 1, QByteArray::fromHex("feffffff"));
    EXPECT_EQ(Column(Open(3, longs), 1), QStringList({"-2"}));
    TVar cam = Cam({{-5, 1}, {10, 2}, {20, 3}, {55, 4}});
    TVarFormMain* camForm = Open(4, cam);
    // The first and last rows of a cam are named as entry and exit points, and the numbering of
    // those between starts again at 1.
    EXPECT_EQ(Column(camForm, 0), QStringList({ReadString(DataText::EntryPoint), "1", "2", ReadString(DataText::ExitPoint)}));
    EXPECT_EQ(Column(camForm, 1), QStringList({"-5", "10", "20", "55"}));
    EXPECT_TRUE(camForm->findChild<QWidget*>(QStringLiteral("GraphicBtn"))->isVisible());
    EXPECT_FALSE(Open(3, longs)->findChild<QWidget*>(QStringLiteral("MasterGroupBox"))->isVisible());
}

TEST_F(WindowTest, AStringArrayHandsItsBlockBackUnchanged)
{
    QByteArray strings;
    // Three strings of 20 bytes filled with running letters, so that a shifted or truncated block
    // would not compare equal.
    for (int i = 0; i < 3 * 20; ++i)
        strings.append(char('A' + i % 26));
    TVar v = MakeVar(VarString, 3, strings);
    const QByteArray before = v.Data;
    answered = &v;
    TVarFormMain* form = Open(6, v);
    form->Grid()->Select(1, 1);
    const CountingBeeps beeps;
    form->AddMenuClick();
    form->DelMenuClick();
    EXPECT_EQ(beeps.count(), 2) << "rows of a string array are neither inserted nor deleted";
    QTest::keyClick(form->Grid(), Qt::Key_A);
    EXPECT_EQ(beeps.count(), 3) << "nor typed in";
    // The grid shows nothing for a string; its bytes travel around the cells and come back from
    // the block that was handed in.
    EXPECT_EQ(form->Cell(1, 1), QString());
    form->close();
    ASSERT_EQ(handedBack.size(), 1);
    EXPECT_EQ(handedBack[0].left(60), before.left(60));
    EXPECT_EQ(v.Count(), 3);
}

TEST_F(WindowTest, TypingInTheTitleColumnOnlyBeeps)
{
    TVar v = Bytes({1, 2});
    TVarFormMain* form = Open(0, v);
    form->Grid()->Select(0, 1);
    const CountingBeeps beeps;
    QTest::keyClick(form->Grid(), Qt::Key_5);
    EXPECT_EQ(beeps.count(), 1);
    // The title still reads as row number 1, so the key was dropped and didn't reach the cell.
    EXPECT_EQ(form->Cell(0, 1), QLatin1String("1"));
}

TEST_F(WindowTest, FifteenElementsMakeTheGridRoomForItsScrollBar)
{
    TVar fourteen = MakeVar(VarByte, 14), fifteen = MakeVar(VarByte, 15);
    const int narrow = Open(0, fourteen)->Grid()->width();
    const int wide = Open(1, fifteen)->Grid()->width();
    // Fourteen rows are shown without scrolling; the fifteenth adds 16 pixels of width, so the bar
    // doesn't cover the value column.
    EXPECT_EQ(wide - narrow, 16);
    EXPECT_EQ(narrow, 2 + (50 + 2) + (60 + 2));
}

TEST_F(WindowTest, TheRightButtonOnAValueCellSelectsItAndOpensTheMenu)
{
    TVar v = Bytes({1, 2, 3});
    TVarFormMain* form = Open(0, v);
    TStringGrid* grid = form->Grid();
    auto* menu = form->findChild<QMenu*>(QStringLiteral("PopupMenu"));
    ASSERT_TRUE(menu);
    // Model row 1, column 0 is the row number of grid row 2, thus a title although it lies beside
    // a value.
    const QRect titleCell = grid->visualRect(grid->Model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, titleCell.center());
    EXPECT_FALSE(menu->isVisible()) << "a title cell opens nothing";
    const QRect cell = grid->visualRect(grid->Model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell.center());
    EXPECT_TRUE(menu->isVisible());
    // Model row 2 is grid row 3. The click has to move the selection, because the menu's commands
    // act on the selected row.
    EXPECT_EQ(Selected(form), std::make_pair(1, 3));
    menu->hide();
}

TEST_F(WindowTest, ABlockTooSmallForTheValuesIsLeftAsItIs)
{
    TVar v = Bytes({1, 2, 3});
    TVarFormMain* form = Open(0, v);
    form->Grid()->Select(1, 3);
    form->AddMenuClick();
    TVar small = Bytes({7, 7, 7});
    // Replaces the block by one of exactly three bytes, filled with the marker that shows whether
    // anything was written.
    small.Data = QByteArray(3, kUnwritten);
    EXPECT_FALSE(DataTable().GetData(0, &small)) << "four values do not fit in three bytes";
    // The size is checked before the first byte is written, so a refused block isn't left half
    // filled.
    EXPECT_EQ(small.Data, QByteArray(3, kUnwritten));
}

TEST_F(WindowTest, TheWindowIsLaidOutAroundItsGrid)
{
    struct TCase {
        // The expected grid width is 2 plus each column's width plus 2. Twenty reals add 16 for
        // the scroll bar: 2 + 52 + 122 + 16 = 192, which gives a form 362 wide and a print button
        // at 242.
        TVarType type;
        int count;
        int gridWidth;
        int minimumHeight;
    };
    const TCase cases[] = {
        {VarBit, 3, 2 + 52 + 52, 180},
        {VarInteger, 3, 2 + 52 + 82, 180},
        {VarReal, 20, 2 + 52 + 122 + 16, 180},
        {VarString, 2, 2 + 52 + (9 * 20 + 2), 180},
        {VarCam, 6, 2 + 52 + 82 + 82, 440},
    };
    for (const TCase& c : cases) {
        TVar v = MakeVar(c.type, c.count);
        TVarFormMain* form = Open(0, v);
        const QWidget* grid = form->Grid();
        EXPECT_EQ(grid->geometry().topLeft(), QPoint(20, 20));
        EXPECT_EQ(grid->width(), c.gridWidth) << int(c.type);
        EXPECT_EQ(form->width(), c.gridWidth + 170) << int(c.type);
        // The height follows the grid until it falls below the type's minimum, which is larger for
        // a cam.
        EXPECT_EQ(form->height(), std::max(grid->height() + 80, c.minimumHeight)) << int(c.type);
        EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("PrintBitBtn"))->x(), c.gridWidth + 50);
        DataTable().DeleteData(0);   // the next case's variable gets a window of its own
        Settle();
    }
}

} // namespace

namespace {

// The program's own answer: its variable list takes the values back through
// the entry points (TVarList::ReadFromEditor), then the window is freed.
class ProgramAnswerTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The library table is global, so it is saved before its entries are replaced and put back
        // in TearDown for the tests that follow.
        saved_ = Libraries().Data;
        TDataLibrary& l = Libraries().Data;
        l.SetData = [](int32_t id, TVar* v) { return DataTable().SetData(id, v); };
        l.GetData = [](int32_t id, TVar* v) { return DataTable().GetData(id, v); };
        l.GetDataLen = [](int32_t id) { return DataTable().GetDataLen(id); };
        l.DeleteData = [](int32_t id) { DataTable().DeleteData(id); };
        l.Show = [](int32_t id) { DataTable().Show(id); };
        host.VarList = &list_;
        // Set after DataTest::SetUp, so that this is the handler in force when a window closes.
        host.Notify = [](THostContext* h, int32_t code, int32_t argument) {
            if (code != kNotifyDataClosed)
                return;
            // The values are read before DeleteData, which frees the window they are read from.
            h->VarList->ReadFromEditor(argument, nullptr);
            Libraries().Data.DeleteData(argument);
        };
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, the table first and then the base fixture.
        Libraries().Data = saved_;
        DataTest::TearDown();
    }
    TVarList list_;
    TDataLibrary saved_;
};

TEST_F(ProgramAnswerTest, TheVariableTakesTheEditedValuesAndCountBack)
{
    // A first variable puts the one under test at index 1, so an index mixed up with 0 would be
    // noticed.
    list_.TTypedLinkList<TVar>::Add(new TVar(Bytes({5})));
    list_.TTypedLinkList<TVar>::Add(new TVar(MakeVar(VarInteger, 300)));
    list_.Show(1);
    TVarFormMain* form = DataTable().Form(1);
    ASSERT_TRUE(form && form->isVisible());
    // Inserting at row 300 pushes the last word to row 301 and leaves a 0 at row 300, which the
    // next call sets to $1234.
    form->Grid()->Select(1, 300);
    form->AddMenuClick();
    form->SetCell(1, 300, QStringLiteral("$1234"));
    form->close();
    const TVar* v = list_.At(1);
    EXPECT_EQ(v->Count(), 301);
    EXPECT_EQ(v->Number, 0) << "a count above 255 is kept in NewNumber";
    // Row 300 begins at byte 299 * 2 = 598. It holds 1234 with the low byte first, and row 301
    // after it is still 0.
    EXPECT_EQ(v->Data.mid(598, 4), QByteArray::fromHex("34120000"));
    EXPECT_TRUE(list_.Modified);
    EXPECT_FALSE(DataTable().Form(1));
    list_.CloseAll();
}

} // namespace
