// The editor window's grid driven like a user: clicks with a tool, arrow keys
// that act like clicks, a double click that first acts as a click, Del; the
// tool bars' exclusive buttons; the names tree opened by a double click and a
// name given by a double click in it; the print command to PDF.
#include "ladder/EditRules.h"
#include "ladder/ElementDialogs.h"
#include "ladder/LadderForm.h"
#include "model/services/Printing.h"
#include "ladder/LadderLibrary.h"
#include "ladder/LadderTexts.h"
#include "ladder/CellPainter.h"
#include "model/host/HostContext.h"
#include "model/project/CardList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "model/services/HelpService.h"
#include "platform/MessageService.h"
#include "tests/ladder/LadderWindowTest.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolBar>
#include <QTreeWidget>

namespace {

class LadderWindowEditTest : public LadderWindowTest {
protected:
    void SetUp() override
    {
        LadderWindowTest::SetUp();
        cards.List[0].Model = TModel::KXCCard;
        cards.List[0].KXC.InputName[0] = "Start";
        cards.List[1].Model = TModel::KXFCard;
        cards.List[1].KXF.OutputName[0] = "Motor";
        openLadder();
        LadderShow(path("LINE.REP") + "\\LADDER");
        QCoreApplication::processEvents();
        w = LadderWindow();
        ASSERT_TRUE(w);
        grid = w->LadderPLCDgridplantravail;
        grid->setFocus();
    }
    QPoint centre(int col, int row) const { return grid->visualRect(grid->model()->index(row, col)).center(); }
    void click(int col, int row) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(col, row)); }
    void doubleClick(int col, int row)
    {
        // A double click: press and release, then the second press as a double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(col, row));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre(col, row));
    }
    void tool(const char* name) { w->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
    const TCellRecord& at(int row, int col) const { return w->Table.row(row)->Colonne[size_t(col)]; }

    TPLCMAIN* w = nullptr;
    QTableView* grid = nullptr;
};

TEST_F(LadderWindowEditTest, ToolButtonsOfOneBarReleaseTheOthersAndAReleasedButtonLeavesTheCursor)
{
    QAction* cursor = w->findChild<QAction*>("LadderPLCToolBtnCurseur");
    QAction* cno = w->findChild<QAction*>("LadderPLCToolBtnCNO");
    QAction* bn = w->findChild<QAction*>("LadderPLCToolBtnBN");
    ASSERT_TRUE(cursor && cno && bn);
    EXPECT_TRUE(cursor->isChecked());
    EXPECT_FALSE(cno->icon().isNull());   // pictures of our own
    cno->trigger();
    EXPECT_TRUE(cno->isChecked());
    EXPECT_FALSE(cursor->isChecked());
    bn->trigger();
    EXPECT_FALSE(cno->isChecked());
    EXPECT_EQ(w->InterfaceOutil.Outil.CellType, TCellType::Bobine);
    bn->trigger();   // released
    EXPECT_TRUE(cursor->isChecked());
    EXPECT_EQ(w->InterfaceOutil.Outil.CellType, TCellType::Aucun);
    QAction* free = w->findChild<QAction*>("LadderPLCToolBtnCLibre");
    free->trigger();
    free->trigger();   // the extra bar's buttons stay down
    EXPECT_TRUE(free->isChecked());
}

TEST_F(LadderWindowEditTest, ClicksAndArrowKeysPlaceWithTheToolAndDelEmptiesTheFocusedCell)
{
    tool("LadderPLCToolBtnCNO");
    click(1, 1);
    EXPECT_EQ(at(1, 1).CellType, TCellType::Contact);
    EXPECT_EQ(at(1, 1).CellBrush, kSelectedBrush);   // focused
    QTest::keyClick(grid, Qt::Key_Right);             // an arrow acts like a click
    EXPECT_EQ(at(1, 2).CellType, TCellType::Contact);
    EXPECT_EQ(at(1, 1).CellBrush, kOrdinaryBrush);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(at(2, 2).CellType, TCellType::Contact);
    click(2, 2);                                      // a click on the selected cell acts again
    EXPECT_EQ(at(2, 2).CellType, TCellType::Contact);
    tool("LadderPLCToolBtnBN");
    const int before = beeps->count();
    click(5, 3);                                      // a coil in column 5
    EXPECT_EQ(beeps->count(), before + 1);
    EXPECT_EQ(w->StatusPanels[1]->text(), "");
    tool("LadderPLCToolBtnBS");
    click(11, 3);                                     // series link in column 11: text 97, then the status of the empty cell
    tool("LadderPLCToolBtnCurseur");
    click(2, 2);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(at(2, 2).CellType, TCellType::Aucun);
    click(3, 0);                                      // a header: nothing placed
    EXPECT_EQ(LadderState().ReseauCourant, 1);
}

TEST_F(LadderWindowEditTest, ADoubleClickFirstPlacesThenOpensTheTreeWhoseNameGoesIntoTheCell)
{
    tool("LadderPLCToolBtnCNF");
    doubleClick(1, 2);
    EXPECT_EQ(at(2, 1).CellType, TCellType::Contact);
    EXPECT_EQ(at(2, 1).ContactType, TContactType::NF);
    QTreeWidget* tree = w->findChild<QTreeWidget*>("LadderPLCTreeviewName");
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->isHidden());
    EXPECT_TRUE(w->findChild<QWidget*>("LadderPLCCoolbarOutil")->isHidden());
    QTreeWidgetItem* inputs = tree->topLevelItem(0);
    ASSERT_EQ(inputs->childCount(), 8);
    emit tree->itemDoubleClicked(inputs->child(0), 0);
    EXPECT_EQ(at(2, 1).ContactNom, "Start");
    EXPECT_EQ(at(2, 1).sourceC, Tsource::ENTREE);
    EXPECT_TRUE(tree->isHidden());
    // A coil refuses an input: text 54, and the tree stays.
    tool("LadderPLCToolBtnBN");
    doubleClick(11, 2);
    emit tree->itemDoubleClicked(inputs->child(0), 0);
    EXPECT_EQ(at(2, 11).BobineNom, "");
    EXPECT_EQ(w->StatusPanels[1]->text(), ReadString(ladtext::CoilNotInput));
    emit tree->itemDoubleClicked(tree->topLevelItem(1)->child(0), 0);
    EXPECT_EQ(at(2, 11).BobineNom, "Motor");
    EXPECT_EQ(at(2, 11).sourceB, Tsource::SORTIE);
}

TEST_F(LadderWindowEditTest, TheTimerDialogRefusesAFractionOfItsUnitAndStoresWholeSecondsIntoTheWholeBlock)
{
    tool("LadderPLCToolBtnBT");
    click(2, 1);
    tool("LadderPLCToolBtnCurseur");
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TPLCInfo*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->units[1]->setChecked(true);
        d->PLCInfoEditValue->setText("2.5");
        d->findChild<QPushButton*>("PLCInfoBitbtnOK")->click();   // refused: the field is selected
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->PLCInfoEditValue->selectedText(), "2.5");
        d->PLCInfoEditValue->setText("3");
        d->findChild<QPushButton*>("PLCInfoBitbtnOK")->click();
    });
    doubleClick(4, 2);   // its lower right cell
    EXPECT_EQ(at(1, 2).BlocTypeRecord.TimerValue, 3);
    EXPECT_EQ(at(2, 4).BlocTypeRecord.TimerUnit, "s");
}

TEST_F(LadderWindowEditTest, ThePrintCommandPrintsTheListedNetworks)
{
    w->findChild<QAction*>("LadderPLCtoolbtnNVReseau")->trigger();
    w->findChild<QAction*>("LadderPLCtoolbtnNVReseau")->trigger();
    EXPECT_EQ(w->Table.NbReseau(), 3);
    QPrinter& printer = ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("ladder.pdf"));
    printer.setPageOrientation(QPageLayout::Landscape);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TPLCFicheImpression*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->PLCPrintRbtnSelection->setChecked(true);
        d->PLCPrintEditSelection->setText("3-1");
        d->findChild<QPushButton*>("PLCPrintBitbtnOK")->click();   // refused: the 1 is selected
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->PLCPrintEditSelection->selectedText(), "1");
        d->PLCPrintEditSelection->setText("1-3");
        d->findChild<QPushButton*>("PLCPrintBitbtnOK")->click();
    });
    w->findChild<QAction*>("LadderPLCtoolbtnPrint")->trigger();
    EXPECT_TRUE(QFileInfo::exists(path("ladder.pdf")));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(LadderWindowEditTest, TheGoToDialogRefusesALetterAndAMissingNetworkAndGoesToOneThatIs)
{
    w->findChild<QAction*>("LadderPLCtoolbtnNVReseau")->trigger();
    ASSERT_EQ(w->Table.NbReseau(), 2);
    RecordingHelp help;
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TPLCFicheChercherReseau*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->PLCFicheEditNumRes->text(), "2");
        d->PLCFicheEditNumRes->setText("1a");
        d->findChild<QPushButton*>("PLCFicheRechResBitbtnOK")->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->PLCFicheEditNumRes->selectedText(), "a");
        d->findChild<QPushButton*>("PLCFicheRechResBitbtnAide")->click();
        d->PLCFicheEditNumRes->setText("7");
        d->findChild<QPushButton*>("PLCFicheRechResBitbtnOK")->click();   // refused: the diagram's networks said
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->PLCFicheEditNumRes->selectedText(), "7");
        EXPECT_EQ(d->findChild<QLabel*>("PLCRefusalReason")->text(), ReadString(ladtext::NetworksOneTo).arg(2));
        d->PLCFicheEditNumRes->setText("1");
        d->findChild<QPushButton*>("PLCFicheRechResBitbtnOK")->click();
    });
    const int before = beeps->count();
    w->AllerauRseau1Click();
    EXPECT_EQ(beeps->count(), before + 2);   // the letter, then the missing network
    EXPECT_EQ(LadderState().ReseauCourant, 1);
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].context, 1518);
    EXPECT_TRUE(help.requests()[0].file.endsWith(".hlp"));
}

TEST_F(LadderWindowEditTest, ACommentEnteredOnAnyHeaderCellGoesIntoTheWholeHeader)
{
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TPLCFicheCommentaire*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->PLCFicheCommentaireEditCommentaire->setText("Pumps");
        d->findChild<QPushButton*>("PLCFicheCommentaireBitbtnOK")->click();
    });
    doubleClick(7, 0);
    for (int col = 1; col < kColumns; ++col)
        EXPECT_EQ(at(0, col).Texte, "Pumps") << col;
    EXPECT_EQ(at(0, 1).CellBrush, kCurrentHeaderBrush);   // a header never shows as focused
}

TEST_F(LadderWindowEditTest, ALocalNameIsRenamedInItsEditorAndEveryUseShowsTheNewName)
{
    tool("LadderPLCToolBtnBN");
    doubleClick(11, 1);
    QTreeWidget* tree = w->findChild<QTreeWidget*>("LadderPLCTreeviewName");
    QTreeWidgetItem* local5 = tree->topLevelItem(2)->child(5);
    emit tree->itemDoubleClicked(local5, 0);
    EXPECT_EQ(at(1, 11).BobineNom, "5");
    QAction* rename = w->findChild<QAction*>("Renommer1");
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    EXPECT_FALSE(rename->isVisible());
    tree->setCurrentItem(local5);
    EXPECT_TRUE(rename->isVisible());
    const QString other = LadderState().ListeVarLocale[10];
    QTimer::singleShot(0, [other] {
        auto* d = qobject_cast<TPLCEditeurVarLocale*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->PLCFicheEditVarLocale->setText(other);   // another local name's
        d->findChild<QPushButton*>("PLCFicheEditeurBitbtnOK")->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->PLCFicheEditVarLocale->selectedText(), other);
        d->PLCFicheEditVarLocale->setText("Pump_1");
        d->findChild<QPushButton*>("PLCFicheEditeurBitbtnOK")->click();
    });
    rename->trigger();
    EXPECT_EQ(LadderState().ListeVarLocale[5], "Pump_1");
    EXPECT_EQ(local5->text(0), "Pump_1");
    EXPECT_EQ(w->Editor->elementLabel(at(1, 11)), "Pump_1");
}

// At the window's first size every tool of the palette shows (no tool is
// hidden behind a bar's extension button), and with the names tree open in
// its place the grid keeps cells wide enough for an ordinary name.
TEST_F(LadderWindowEditTest, AtItsFirstSizeEveryToolShowsAndTheTreeLeavesNamesRoom)
{
    w->resize(640, 510);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(640, 510));
    int tools = 0;
    for (QToolBar* bar : {w->LadderPLCToolbarLien, w->LadderPLCToolbarContact, w->LadderPLCToolbarBobine,
                          w->LadderPLCToolbarBloc, w->LadderPLCToolbarExtra}) {
        for (QAction* a : bar->actions()) {
            QWidget* button = bar->widgetForAction(a);
            ASSERT_TRUE(button) << a->objectName().toStdString();
            EXPECT_TRUE(button->isVisible()) << a->objectName().toStdString();
            EXPECT_TRUE(bar->rect().contains(button->geometry())) << a->objectName().toStdString();
            ++tools;
        }
        for (QToolButton* extension : bar->findChildren<QToolButton*>("qt_toolbar_ext_button"))
            EXPECT_FALSE(extension->isVisible()) << bar->objectName().toStdString();
    }
    EXPECT_EQ(tools, 16);
    const int withPalette = grid->columnWidth(1);
    // The tree opened on a contact: the columns stay about as wide as beside
    // the palette, and the names of the pictures (up to five letters) fit
    // their cells, so neighbouring labels keep apart.
    tool("LadderPLCToolBtnCNO");
    doubleClick(1, 1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->LadderPLCTreeviewName->isVisible());
    const int withTree = grid->columnWidth(1);
    EXPECT_GE(withTree, withPalette * 4 / 5) << withPalette << " " << withTree;
    // The label's font as the grid paints it for a column of that width.
    const QFontMetrics fm(ladderFont(courierNew(), ajustementPolice1(withTree)));
    for (const char* name : {"Start", "Motor", "Alarm"})
        EXPECT_LT(fm.horizontalAdvance(QLatin1String(name)), withTree) << name;
}

} // namespace
