// Cam tables: "Calcul", the graph button's row test, the axis lists from the
// rack, axes that cannot be converted, the options in the project file, and
// the graph's life beside its editor (no modal loop, freed before its editor).
#include "tests/data/DataTestSupport.h"
#include "data/DataTexts.h"
#include "data/GraphicDialog.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class CamTest : public DataTest {
protected:
    // The table is first stored in vars_, and the window is opened on that stored element rather
    // than on a temporary.
    TVarFormMain* OpenCam(int id, const QList<std::pair<double, double>>& points)
    {
        vars_.append(Cam(points));
        return Open(id, vars_.last());
    }
    static QCheckBox* Check(TVarFormMain* f, const char* name) { return f->findChild<QCheckBox*>(QLatin1String(name)); }
    QList<TVar> vars_;
};

// Rows are counted from 1 in the grid. Rows 2 to 5 hold the real points; the zeros in rows 1 and 6
// are places for the entry and exit points that Calcul fills in.
const QList<std::pair<double, double>> kSixRows = {{0, 0}, {10, 0}, {20, 5}, {30, 15}, {45, 20}, {0, 0}};

// The table is continued as if it repeated. The entry master is 10 - (45 - 30) = -5, using the
// last interval, and the exit master is 45 + (20 - 10) = 55, using the first. Without options the
// entry slave is row 4's 15 and the exit slave row 3's 5. Loop also changes row 5's slave from 20
// to row 2's 0, and Mono on top of Loop exchanges the two outer slaves, giving 5 and 15.
TEST_F(CamTest, CalculPutsTheEntryAndExitPointsOneStepOutside)
{
    struct TCase {
        bool loop, mono;
        QStringList slaves;
    };
    const TCase cases[] = {
        {false, false, {"15", "0", "5", "15", "20", "5"}},
        {true, false, {"15", "0", "5", "15", "0", "5"}},
        {true, true, {"5", "0", "5", "15", "0", "15"}},
    };
    for (const TCase& c : cases) {
        TVarFormMain* form = OpenCam(1, kSixRows);
        // Both boxes are set in each case, so the result does not depend on the state in which the
        // window opened.
        Check(form, "LoopCheckBox")->setChecked(c.loop);
        Check(form, "MonoCheckBox")->setChecked(c.mono);
        form->findChild<QPushButton*>(QStringLiteral("CalculBitBtn"))->click();
        EXPECT_EQ(Column(form, 1), QStringList({"-5", "10", "20", "30", "45", "55"}));
        EXPECT_EQ(Column(form, 2), c.slaves) << c.loop << c.mono;
    }
}

// The bad master is in row 3, yet row 1 must still read 0 and not a computed value: the masters
// have to be checked before the first cell is written. The refused cell is left selected for the
// user.
TEST_F(CamTest, CalculRefusesAMasterThatIsNoNumber)
{
    TVarFormMain* form = OpenCam(1, kSixRows);
    form->SetCell(1, 3, QStringLiteral("abc"));
    const CountingBeeps beeps;
    form->CalculBitBtnClick();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(Selected(form), std::make_pair(1, 3));
    EXPECT_EQ(form->Cell(1, 1), QLatin1String("0")) << "nothing written";
}

// The smallest master step allowed grows with the speed. The steps here are 15, 10, 10, 15 and 10:
// at 3000 all pass, while at 30000 row 2 passes with 15 and row 3, only 10 after its neighbour, is
// the first refused. A speed that is no number counts as 1 and does not stop the graph, but a
// slave that is no number does.
TEST_F(CamTest, TheGraphButtonTestsEveryRowWithTheMinimumStep)
{
    const QList<std::pair<double, double>> table = {{-5, 15}, {10, 0}, {20, 5}, {30, 15}, {45, 20}, {55, 5}};
    struct TCase {
        const char* speed;
        int slaveRow;   // a slave of letters there (0: none)
        // Column and row of the cell expected to be selected, column 1 being the master and column
        // 2 the slave.
        std::pair<int, int> refused;   // (0, 0): the graph opens
    };
    const TCase cases[] = {
        {"3000", 0, {0, 0}},
        {"30000", 0, {1, 3}},
        {"abc", 0, {0, 0}},
        {"", 4, {2, 4}},
    };
    for (const TCase& c : cases) {
        TVarFormMain* form = OpenCam(2, table);
        form->findChild<QLineEdit*>(QStringLiteral("MasterSpeedEdit"))->setText(QLatin1String(c.speed));
        if (c.slaveRow)
            form->SetCell(2, c.slaveRow, QStringLiteral("abc"));
        // Created just before the click so that it counts the beeps of this click alone.
        const CountingBeeps beeps;
        form->findChild<QPushButton*>(QStringLiteral("GraphicBtn"))->click();
        if (c.refused.first == 0) {
            EXPECT_TRUE(form->GraphShown) << c.speed;
            ASSERT_TRUE(DataTable().GraphicDialog());
            EXPECT_EQ(DataTable().GraphicDialog()->MasterSpeed, ReadGridReal(QLatin1String(c.speed)).value_or(1));
            EXPECT_EQ(beeps.count(), 0);
        } else {
            EXPECT_FALSE(form->GraphShown) << c.speed;
            EXPECT_EQ(beeps.count(), 1);
            EXPECT_EQ(Selected(form), c.refused) << c.speed;
        }
        // DeleteData is used because an editor refuses to close by itself while its graph is
        // shown. It also leaves no graph behind for the next case.
        DataTable().DeleteData(2);
        Settle();
        EXPECT_FALSE(DataTable().GraphicDialog()) << "the graph goes with its editor";
    }
}

// Follows one editor and its graph through opening, cursor moves, refresh and closing. The order
// matters at the end: the editor ignores close until the graph has been hidden, and only the
// second close sends a notification.
TEST_F(CamTest, TheGraphStaysBesideItsEditorWithoutAModalLoop)
{
    TVarFormMain* form = OpenCam(3, {{-5, 15}, {10, 0}, {20, 5}, {30, 15}, {45, 20}, {55, 5}});
    QPointer<TVarFormMain> editor(form);
    form->GraphicBtnClick();   // returns at once: the graph is shown, not run
    QPointer<TGraphicDialog> graph(DataTable().GraphicDialog());
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->EditorForm(), form);
    EXPECT_EQ(graph->Curve().PointCount(), 6);

    form->Grid()->Select(1, 4);
    // Selecting a cell from code is not a mouse click, so the signal is sent by hand. Row 4 holds
    // master 30, which the graph's cursor must take.
    emit form->Grid()->clicked(form->Grid()->currentIndex());
    EXPECT_EQ(graph->MasterCursor, 30) << "the cursor follows the grid";
    form->Grid()->Select(1, 5);
    QTest::keyClick(form->Grid(), Qt::Key_7);
    EXPECT_EQ(graph->MasterCursor, 45) << "and the keys typed in it, before they change the cell";

    form->SetCell(2, 3, QStringLiteral("6"));
    form->GraphicBtnClick();
    EXPECT_EQ(DataTable().GraphicDialog(), graph.data()) << "the open graph is refreshed";
    // Points count from 0 and grid rows from 1, so the slave typed in row 3 is found in Points[2].
    EXPECT_EQ(graph->Curve().Points[2].Y, 6);

    form->close();
    EXPECT_TRUE(notifications.isEmpty()) << "no close while the graph is shown";
    graph->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    Settle();
    EXPECT_FALSE(graph) << "freed once hidden";
    EXPECT_FALSE(form->GraphShown);
    form->close();
    EXPECT_EQ(notifications.size(), 1);
    Settle();
    EXPECT_FALSE(editor);
}

// One graph is shared by all editors. The table itself would pass the row test, so the beep comes
// from the graph already open, which must remain the same object.
TEST_F(CamTest, ASecondEditorsGraphButtonOnlyBeepsWhileAGraphIsShown)
{
    const QList<std::pair<double, double>> table = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    TVarFormMain* first = OpenCam(1, table);
    TVarFormMain* second = OpenCam(2, table);
    first->GraphicBtnClick();
    TGraphicDialog* graph = DataTable().GraphicDialog();
    const CountingBeeps beeps;
    second->GraphicBtnClick();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_FALSE(second->GraphShown);
    EXPECT_EQ(DataTable().GraphicDialog(), graph);
}

// The master list takes all ten cards and the slave list seven, so positions in the two lists
// differ: slot 9 is entry 9 for the master but entry 6 for the slave. The resolution and scale
// arrays follow the list position, hence 1009 at both places.
TEST_F(CamTest, TheAxisListsHoldEveryQualifyingCard)
{
    const TModel models[] = {TModel::KXACard, TModel::KXBCard, TModel::KXKCard, TModel::KXLCard, TModel::KXMCard,
                             TModel::KXPCard, TModel::KXQCard, TModel::KXBCard, TModel::KXMCard, TModel::KXQCard};
    // Each slot gets its own values, such as resolution 1009 and scale 19 for slot 9, so a
    // mixed-up card shows in the checks. Units start again at 0 from slot 8.
    for (int slot = 0; slot < 10; ++slot)
        PlaceAxis(slot, models[slot], QStringLiteral("AXE%1").arg(slot), TUnit(slot % 8), uint16_t(1000 + slot),
                  10.0 + slot);
    TVarFormMain* form = OpenCam(1, kSixRows);
    auto* master = form->findChild<QComboBox*>(QStringLiteral("MasterComboBox"));
    auto* slave = form->findChild<QComboBox*>(QStringLiteral("SlaveComboBox"));
    ASSERT_EQ(master->count(), 10);
    ASSERT_EQ(slave->count(), 7);
    EXPECT_EQ(master->itemText(9), QLatin1String("AXE9"));
    EXPECT_EQ(form->MasterResolution[9], 1009);
    EXPECT_EQ(form->MasterScale[9], 19.0);
    EXPECT_EQ(slave->itemText(6), QLatin1String("AXE9"));
    EXPECT_EQ(form->SlaveResolution[6], 1009);
    EXPECT_EQ(slave->itemText(0), QLatin1String("AXE1"));

    // The unit of a revolution axis is its own text, not the print button's.
    const std::pair<int, uint16_t> units[] = {{0, DataText::FirstUnit}, {4, DataText::FirstUnit + 4},
                                              {5, DataText::RevUnit}, {7, DataText::UnitsUnit}};
    for (const auto& [slot, text] : units) {
        master->setCurrentIndex(slot);
        form->MasterComboBoxChange();
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("MasterUnitLabel"))->text(), ReadString(text).left(10));
    }
    // If these two texts were equal, the check on unit 5 could not tell the right one from the
    // wrong one.
    EXPECT_NE(ReadString(DataText::RevUnit), ReadString(DataText::Print));
}

TEST_F(CamTest, AnAxisWithoutResolutionOrScaleIsRefusedAtTheGraphButton)
{
    PlaceAxis(0, TModel::KXBCard, QStringLiteral("GOOD"), TUnit::Mms, 4000, 5);
    PlaceAxis(1, TModel::KXBCard, QStringLiteral("NORES"), TUnit::Mms, 0, 5);
    PlaceAxis(2, TModel::KXQCard, QStringLiteral("NOSCALE"), TUnit::Mms, 200, 0);
    struct TCase {
        int master, slave;
        const char* focused;
    };
    // In the last case both axes are bad, and the focus must go to the master: it is tested before
    // the slave.
    const TCase cases[] = {{1, 0, "MasterComboBox"}, {0, 2, "SlaveComboBox"}, {2, 1, "MasterComboBox"}};
    for (const TCase& c : cases) {
        TVarFormMain* form = OpenCam(1, {{-5, 15}, {10, 0}, {20, 5}, {30, 15}, {45, 20}, {55, 5}});
        // Qt reports a focus widget only for the active window, so without this the focus checks
        // below would have nothing to look at.
        QApplication::setActiveWindow(form);
        form->findChild<QComboBox*>(QStringLiteral("MasterComboBox"))->setCurrentIndex(c.master);
        form->findChild<QComboBox*>(QStringLiteral("SlaveComboBox"))->setCurrentIndex(c.slave);
        const CountingBeeps beeps;
        form->GraphicBtnClick();
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_FALSE(form->GraphShown);
        EXPECT_FALSE(DataTable().GraphicDialog());
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focused));
    }
}

// Each window writes its whole set of options when deleted, so the second replaces what the first
// wrote: Mono, ticked only in the first, ends as 0. Master was never chosen and is stored as -1,
// the index of an empty selection.
TEST_F(CamTest, TheOptionsOfTheWindowClosedLastAreThoseFoundNext)
{
    writeFile(ProjectFile(), "[Project]\r\nName=DEMO\r\n");
    host.ProjectFile = ProjectFile();
    PlaceAxis(0, TModel::KXBCard, QStringLiteral("X"), TUnit::Mms, 4000, 5);
    PlaceAxis(1, TModel::KXBCard, QStringLiteral("Y"), TUnit::Mms, 4000, 5);
    TVarFormMain* first = OpenCam(1, kSixRows);
    TVarFormMain* second = OpenCam(2, kSixRows);
    Check(first, "MonoCheckBox")->setChecked(true);
    Check(second, "LoopCheckBox")->setChecked(false);
    second->findChild<QComboBox*>(QStringLiteral("SlaveComboBox"))->setCurrentIndex(1);
    second->findChild<QLineEdit*>(QStringLiteral("MasterSpeedEdit"))->setText(QStringLiteral("3000"));
    DataTable().DeleteData(1);
    DataTable().DeleteData(2);
    const IniFile ini(ProjectFile());
    const QString section = ReadString(DataText::Caption);
    EXPECT_EQ(ini.readString(section, QStringLiteral("Loop")), QLatin1String("0"));
    EXPECT_EQ(ini.readString(section, QStringLiteral("Mono")), QLatin1String("0"));
    EXPECT_EQ(ini.readString(section, QStringLiteral("Master")), QLatin1String("-1"));
    EXPECT_EQ(ini.readString(section, QStringLiteral("Speed")), QLatin1String("3000"));
    EXPECT_EQ(ini.readString(section, QStringLiteral("Slave")), QLatin1String("1"));
    TVarFormMain* next = OpenCam(3, kSixRows);
    EXPECT_FALSE(Check(next, "LoopCheckBox")->isChecked());
    EXPECT_EQ(next->findChild<QComboBox*>(QStringLiteral("SlaveComboBox"))->currentIndex(), 1);
    EXPECT_EQ(next->findChild<QLineEdit*>(QStringLiteral("MasterSpeedEdit"))->text(), QLatin1String("3000"));
}

// The master speed is kept as typed, as the project file gives it back: a
// speed with blanks at its ends, or one the file cannot hold whole, is not
// lost with the former speed kept in its place.
TEST_F(CamTest, TheMasterSpeedIsWrittenAsTheProjectFileGivesItBack)
{
    writeFile(ProjectFile(), "[Project]\r\nName=DEMO\r\n");
    host.ProjectFile = ProjectFile();
    PlaceAxis(0, TModel::KXBCard, QStringLiteral("X"), TUnit::Mms, 4000, 5);
    PlaceAxis(1, TModel::KXBCard, QStringLiteral("Y"), TUnit::Mms, 4000, 5);
    const struct {
        const char* what;
        QString typed;
        QString stored;
    } cases[] = {
        {"a number", "2500", "2500"},
        {"blanks at both ends", "  3000 ", "3000"},
        {"a tab at the end", "1500\t", "1500"},
        {"256 digits: the first 255", QString(256, u'9'), QString(255, u'9')},
        {"a character outside Windows-1252", QString::fromUtf8("5\xe4\xb8\xad"), "5?"},
    };
    const QString section = ReadString(DataText::Caption);
    int cam = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every window takes a fresh number: cam is captured by reference and moves on once the
        // window is deleted, which is the moment the speed is written.
        const auto typeAndClose = [&](const QString& speed) {
            OpenCam(cam, kSixRows)->findChild<QLineEdit*>(QStringLiteral("MasterSpeedEdit"))->setText(speed);
            DataTable().DeleteData(cam++);
        };
        // A known speed is stored first. Should the next one fail to be written, 1 would be read
        // back and the comparison would fail.
        typeAndClose(QStringLiteral("1"));
        typeAndClose(c.typed);
        // The default tells an absent key from one stored with an empty value.
        EXPECT_EQ(IniFile(ProjectFile()).readString(section, QStringLiteral("Speed"), "missing"), c.stored);
        EXPECT_EQ(OpenCam(cam, kSixRows)->findChild<QLineEdit*>(QStringLiteral("MasterSpeedEdit"))->text(), c.stored);
        DataTable().DeleteData(cam++);
    }
}

// A cam window shown and closed untouched leaves every byte of the project
// file, whatever options it holds: none, its own, or ones the window shows
// otherwise (a master beyond the cards, a speed with blanks).
TEST_F(CamTest, AnUntouchedWindowLeavesTheProjectFileAsItWas)
{
    PlaceAxis(0, TModel::KXBCard, QStringLiteral("X"), TUnit::Mms, 4000, 5);
    const QString section = ReadString(DataText::Caption);
    // With a single card placed, 0 is the only valid axis index. The third text therefore holds a
    // master and a slave that no list entry matches, and it lacks the Mono key, which must not be
    // added.
    const QByteArray cases[] = {
        "[Config]\r\nNbTask=0\r\n[Vesk]\r\nModele=0\r\n",
        "[Config]\r\nNbTask=0\r\n[" + section.toLatin1() +
            "]\r\nLoop=1\r\nMono=1\r\nMaster=0\r\nSpeed=2500\r\nSlave=0\r\n",
        "[" + section.toLatin1() + "]\r\nLoop=0\r\nMaster=7\r\nSpeed= 300 \r\nSlave=-4\r\n",
    };
    host.ProjectFile = ProjectFile();
    int cam = 1;
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        writeFile(ProjectFile(), bytes);
        OpenCam(cam, kSixRows);
        DataTable().DeleteData(cam++);
        EXPECT_EQ(readFile(ProjectFile()), bytes);
    }
}

// SetData is called directly because OpenCam would also show the window. The options section must
// not appear in the file even though the data is deleted in the usual way.
TEST_F(CamTest, AWindowNeverShownWritesNoOptions)
{
    writeFile(ProjectFile(), "[Project]\r\nName=DEMO\r\n");
    host.ProjectFile = ProjectFile();
    vars_.append(Cam(kSixRows));
    DataTable().SetData(1, &vars_.last());
    DataTable().DeleteData(1);
    EXPECT_EQ(readFile(ProjectFile()), QByteArray("[Project]\r\nName=DEMO\r\n"));
}

} // namespace
