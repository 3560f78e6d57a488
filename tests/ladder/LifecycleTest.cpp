// The ladder editor's life offscreen, with a host context that records its
// notifications: Show, the caption, the guarded close (save, generation, the
// error's place and question), Hide at the program's end.
#include "ladder/LadderForm.h"
#include "ladder/LadderLibrary.h"
#include "ladder/LadderTexts.h"
#include "model/codec/ByteIO.h"
#include "model/host/HostContext.h"
#include "model/project/CardList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "tests/ladder/LadderTestSupport.h"
#include "tests/ladder/LadderWindowTest.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <sys/stat.h>

namespace {

struct Notification {
    int code, argument;
    bool textThere;   // the task text file existed when the main window was told
};
std::vector<Notification>& notifications()
{
    static std::vector<Notification> n;
    return n;
}
QString& taskTextToWatch()
{
    static QString path;
    return path;
}

class LadderLifecycleTest : public LadderWindowTest {
protected:
    void SetUp() override
    {
        LadderWindowTest::SetUp();
        host.Notify = [](THostContext*, int32_t code, int32_t argument) {
            notifications().push_back({code, argument, QFileInfo::exists(taskTextToWatch())});
        };
        notifications().clear();
        taskTextToWatch() = file("LADDER.tsk");
        openLadder();
    }

    QString task(const QString& name = QStringLiteral("LADDER")) const { return path("LINE.REP") + "\\" + name; }
    QString file(const QString& name) const { return path("LINE.REP/" + name); }

    TPLCMAIN* show(const QString& name = QStringLiteral("LADDER"))
    {
        LadderShow(task(name));
        QCoreApplication::processEvents();
        return LadderWindow();
    }
    // A contact on an input feeding a coil on an output in network 1.
    static void drawSealess(TPLCMAIN* w)
    {
        TCellRecord& a = w->Table.row(1)->Colonne[1];
        a.CellType = TCellType::Contact;
        a.ContactNom = "A";
        for (int col = 2; col <= 10; ++col)
            w->Table.row(1)->Colonne[size_t(col)].CellType = TCellType::Lien;
        TCellRecord& q = w->Table.row(1)->Colonne[11];
        q.CellType = TCellType::Bobine;
        q.BobineNom = "Q";
        q.sourceB = Tsource::SORTIE;
    }
    void storeDiagram(Diagram& d)
    {
        writeFile(file("LADDER.Lad"), ladBytes(d.table(), d.locals));
    }
};

TEST_F(LadderLifecycleTest, ANewTaskOpensOnOneCurrentNetworkWithTheDefaultNames)
{
    TPLCMAIN* w = show();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(LadderState().LadderOpened);
    EXPECT_EQ(host.LadderTaskPath, task());
    EXPECT_EQ(w->Table.rowCount(), 6);
    EXPECT_EQ(w->GridModel->rowCount(), 6);
    EXPECT_EQ(w->GridModel->columnCount(), 12);
    EXPECT_EQ(LadderState().ReseauCourant, 1);
    EXPECT_EQ(w->Table.FirstRow->Colonne[1].CellBrush, kBlue);
    EXPECT_EQ(w->Table.FirstRow->Colonne[0].CellType, TCellType::Aucun);
    EXPECT_EQ(LadderState().ListeVarLocale, defaultLocalNames(ReadString(ladtext::LocalPrefix)));
    EXPECT_EQ(w->windowTitle(), "Langage LADDER - LADDER");
    EXPECT_EQ(w->StatusPanels[0]->text(), ReadString(ladtext::Ready));
    EXPECT_EQ(w->StatusPanels[0]->width(), 200);
    EXPECT_TRUE(w->StatusPanels[1]->text().isEmpty());
    ASSERT_TRUE(w->findChild<QTreeWidget*>("LadderPLCTreeviewName"));
    EXPECT_FALSE(w->LadderPLCTreeviewName->isVisible());
    EXPECT_FALSE(w->LadderPLCTreeviewName->isEnabled());
    for (const char* name : {"LadderPLCDgridplantravail", "LadderPLCToolbarFonctions", "LadderPLCToolbarLien",
                             "LadderPLCToolbarContact", "LadderPLCToolbarBobine", "LadderPLCToolbarBloc",
                             "LadderPLCToolbarExtra", "LadderPLCStatusbarEtat", "LadderPLCCoolbarOutil",
                             "LadderPLCCoolbarFonction", "LadderPLCPopMenuplantravail", "LadderPLCPopMenutreeview"})
        EXPECT_TRUE(w->findChild<QObject*>(name)) << name;
    const QAction* quit = w->findChild<QAction*>("LadderPLCtoolbtnQuit");
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->text(), ReadString(18));
    EXPECT_EQ(w->findChild<QAction*>("Quitter1")->text(), ReadString(36));
    EXPECT_EQ(w->findChild<QAction*>("CouperRseau1")->shortcut(), QKeySequence("Ctrl+S"));
}

TEST_F(LadderLifecycleTest, TheCaptionIsTranslated)
{
    writeFile(home() + "/QLN.INI", "[Setup]\r\nLanguage=1\r\n");
    TPLCMAIN* w = show("PRESS");
    EXPECT_EQ(w->windowTitle(), "LADDER language - PRESS");
    EXPECT_EQ(w->findChild<QAction*>("LadderPLCtoolbtnQuit")->toolTip(), "Quit");
}

// The task renamed while its editor is open (the task list gives the host
// the new path): the caption names it by its new name, before and after the
// save that stores the diagram under it.
TEST_F(LadderLifecycleTest, TheCaptionFollowsTheTaskRenamed)
{
    TPLCMAIN* w = show();
    ASSERT_EQ(w->windowTitle(), "Langage LADDER - LADDER");
    host.LadderTaskPath = task("LAD2");
    EXPECT_TRUE(WaitUntil([w] { return w->windowTitle() == "Langage LADDER - LAD2"; })) << w->windowTitle().toStdString();
    ASSERT_TRUE(LadderStore());
    EXPECT_TRUE(QFileInfo::exists(file("LAD2.La_")));
    EXPECT_TRUE(WaitUntil([w] { return w->windowTitle() == "Langage LADDER - LAD2"; })) << w->windowTitle().toStdString();
}

TEST_F(LadderLifecycleTest, ANewTaskClosesIntoItsStoredFileSizeEntryTaskTextAndOneNotification)
{
    TPLCMAIN* w = show();
    drawSealess(w);
    w->close();   // the close box: the close runs once the window system is done with the request
    ASSERT_TRUE(WaitUntil([] { return LadderWindow() == nullptr; }));
    EXPECT_FALSE(LadderState().LadderOpened);
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_EQ(notifications()[0].code, kNotifyLadderWritten);
    EXPECT_EQ(notifications()[0].argument, 0);
    EXPECT_TRUE(notifications()[0].textThere);
    EXPECT_TRUE(host.LadderTaskPath.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(file("LADDER.La_")));
    EXPECT_FALSE(QFileInfo::exists(file("LADDER.Lad")));
    EXPECT_EQ(IniFile(path("LINE.PRJ")).readInteger("Ladder", "LADDER.Lad", 0), 94504);
    const QByteArray text = readFile(file("LADDER.tsk"));
    EXPECT_TRUE(text.startsWith("Prog\r\n"));
    EXPECT_TRUE(text.contains("  QOCrt~=AICrt~\r\n"));
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(beeps->count(), 0);
    // Opened again, the diagram is the one stored.
    TPLCMAIN* again = show();
    EXPECT_EQ(again->Table.row(1)->Colonne[11].BobineNom, "Q");
}

TEST_F(LadderLifecycleTest, ShowForAnotherTaskOnlyFocusesTheOpenEditor)
{
    TPLCMAIN* w = show();
    EXPECT_EQ(show("OTHER"), w);
    EXPECT_EQ(LadderState().TaskPath, task());
    EXPECT_EQ(host.LadderTaskPath, task());
    EXPECT_FALSE(QDir(path("LINE.REP")).exists("OTHER.La_"));
}

TEST_F(LadderLifecycleTest, ASecondCloseWhileTheSaveRunsBeepsAndTheFirstGoesOn)
{
    TPLCMAIN* w = show();
    drawSealess(w);
    // Asked for while the save's wait window lets window messages through.
    QTimer::singleShot(0, w, [w] { w->close(); });
    EXPECT_TRUE(w->FormCloseQuery());
    QCoreApplication::processEvents();
    EXPECT_EQ(beeps->count(), 1);
    EXPECT_EQ(notifications().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(file("LADDER.tsk")));
}

TEST_F(LadderLifecycleTest, AGenerationErrorShowsItsNetworkAndAsks)
{
    const QByteArray previous = "Prog\r\n  'the last good text\r\nEnd Prog\r\n";
    writeFile(file("LADDER.tsk"), previous);
    Diagram d(2);
    d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
    d.contact(8, 1, "B").links(8, 2, 4).coil(8, "R");   // open at (8, 4)
    storeDiagram(d);
    TPLCMAIN* w = show();
    messages->answer(MessageResult::No);
    EXPECT_FALSE(w->FormCloseQuery());
    EXPECT_EQ(LadderWindow(), w);
    EXPECT_TRUE(w->LadderPLCtoolbtnQuit->isEnabled());
    ASSERT_EQ(messages->shown().size(), 1u);
    // The reason, the place (network 2, the link in its row 2, column 4), the question.
    EXPECT_EQ(messages->shown()[0].text, ReadString(134) + "\r\n" +
                                             ReadString(ladtext::RefusedElement).arg(2).arg(ReadString(5)).arg(2).arg(4) +
                                             "\r\n" + ReadString(148));
    EXPECT_EQ(messages->shown()[0].style,
              MessageStyle::YesNo | MessageStyle::IconWarning | MessageStyle::DefaultSecond);
    EXPECT_EQ(beeps->count(), 1);
    EXPECT_EQ(LadderState().ReseauCourant, 2);
    EXPECT_EQ(LadderState().ReseauPrecedent, 1);
    EXPECT_EQ(w->Table.row(6)->Colonne[1].CellBrush, kBlue);
    EXPECT_EQ(w->Table.row(0)->Colonne[1].CellBrush, kYellow);
    EXPECT_EQ(w->CaseFocalRow, 8);
    EXPECT_EQ(w->CaseFocalCol, 4);
    EXPECT_TRUE(w->Table.row(8)->Colonne[4].isSelected());
    EXPECT_EQ(readFile(file("LADDER.tsk")), previous) << "a refused generation writes nothing";
    EXPECT_TRUE(notifications().empty());
    // Yes closes anyway: the task text goes, and the main window is told.
    messages->answer(MessageResult::Yes);
    EXPECT_TRUE(w->FormCloseQuery());
    EXPECT_FALSE(QFileInfo::exists(file("LADDER.tsk")));
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_FALSE(notifications()[0].textThere);
}

TEST_F(LadderLifecycleTest, ACellWithoutANameKeepsTheEarlierTextUntilTheUserClosesAnyway)
{
    writeFile(file("LADDER.TSK"), "OLD");
    taskTextToWatch() = file("LADDER.TSK");
    Diagram d;
    d.contact(1, 1, "A").links(1, 2, 10).coil(1, "");
    storeDiagram(d);
    TPLCMAIN* w = show();
    messages->answer(MessageResult::No);
    EXPECT_FALSE(w->FormCloseQuery());
    EXPECT_EQ(messages->shown()[0].text, ReadString(136) + "\r\n" +
                                             ReadString(ladtext::RefusedElement).arg(1).arg(ReadString(12)).arg(1).arg(11) +
                                             "\r\n" + ReadString(148));
    EXPECT_EQ(w->CaseFocalRow, 1);
    EXPECT_EQ(w->CaseFocalCol, 11);
    EXPECT_EQ(readFile(file("LADDER.TSK")), "OLD");
    messages->answer(MessageResult::Yes);
    EXPECT_TRUE(w->FormCloseQuery());
    EXPECT_FALSE(QFileInfo::exists(file("LADDER.TSK")));
    EXPECT_EQ(notifications().size(), 1u);
}

// A diagram made outside the editor (its dialogs refuse such a text) with an
// action whose line cannot fit: the close names the network, the element and
// the line, and the task text stays as it was unless the user closes anyway.
TEST_F(LadderLifecycleTest, ALineTooLongIsNamedAndTheTaskTextKeptUntilTheUserEmptiesIt)
{
    const QByteArray previous = "Prog\r\n  'the last good text\r\nEnd Prog\r\n";
    writeFile(file("LADDER.TSK"), previous);
    taskTextToWatch() = file("LADDER.TSK");
    const QString action(252, QLatin1Char('x'));
    Diagram d(2);
    d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
    d.contact(7, 1, "B").links(7, 2, 10).action(7, action);
    storeDiagram(d);
    TPLCMAIN* w = show();
    messages->answer(MessageResult::No);
    EXPECT_FALSE(w->FormCloseQuery());
    ASSERT_EQ(messages->shown().size(), 1u);
    const QString line = "    " + action;
    EXPECT_EQ(messages->shown()[0].text,
              ReadString(135) + "\r\n" + ReadString(ladtext::RefusedElement).arg(2).arg(ReadString(140)).arg(1).arg(11) +
                  "\r\n" + ReadString(ladtext::LineTooLong).arg(256) + "\r\n" + line.trimmed().left(100) + "..." + "\r\n" +
                  ReadString(148));
    EXPECT_EQ(LadderState().ReseauCourant, 2);
    EXPECT_EQ(readFile(file("LADDER.TSK")), previous);
    EXPECT_TRUE(notifications().empty());
    messages->answer(MessageResult::Yes);
    EXPECT_TRUE(w->FormCloseQuery());
    EXPECT_FALSE(QFileInfo::exists(file("LADDER.TSK")));
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_FALSE(notifications()[0].textThere);
}

// A diagram of 50 networks whose text is exactly `bytes` long, or as close
// as it comes: the first networks hold three timers each (a contact, three
// timers in a row, a coil), the others a contact and a coil, and the comments
// make up the rest (each character of a comment is one byte of the text).
Diagram diagramOfTextSize(qsizetype bytes)
{
    auto build = [](int timerNetworks) {
        Diagram d(kMaxNetworks);
        for (int n = 1; n <= kMaxNetworks; ++n) {
            const int r = 6 * (n - 1) + 1;
            const QString k = QString::number(n);
            if (n <= timerNetworks)
                d.contact(r, 1, "X").timer(r, 2, "Timer" + k + "_a", 1, "s").timer(r, 5, "Timer" + k + "_b", 2, "s")
                    .timer(r, 8, "Timer" + k + "_c", 3, "s").coil(r, "Q");
            else
                d.contact(r, 1, "X").links(r, 2, 10).coil(r, "Q");
        }
        return d;
    };
    int timerNetworks = 0;
    for (; timerNetworks < kMaxNetworks; ++timerNetworks) {
        Diagram more = build(timerNetworks + 1);
        if (generate(more).bytes.size() > bytes)
            break;
    }
    Diagram d = build(timerNetworks);
    qsizetype missing = bytes - generate(d).bytes.size();
    for (int n = 1; n <= kMaxNetworks && missing > 0; ++n) {
        const qsizetype length = std::min<qsizetype>(missing, 250);
        d.comment(n, QString(length, QLatin1Char('c')));
        missing -= length;
    }
    return d;
}

// The text's size is checked before it is written: a text the task list
// would refuse is refused at the close, with its size and the limit, and the
// task's text file stays as it was.
TEST_F(LadderLifecycleTest, ADiagramWhoseTextATaskCannotHoldIsRefusedWithItsSizeAndTheTextFileKept)
{
    const QByteArray previous = "Prog\r\n  'the last good text\r\nEnd Prog\r\n";
    struct Case { qsizetype bytes; bool closes; };
    for (const Case c : {Case{65535, true}, Case{65536, false}}) {
        SCOPED_TRACE(c.bytes);
        Diagram d = diagramOfTextSize(c.bytes);
        ASSERT_EQ(generate(d).bytes.size(), c.bytes);
        writeFile(file("LADDER.TSK"), previous);
        taskTextToWatch() = file("LADDER.TSK");
        QFile::remove(file("LADDER.La_"));
        storeDiagram(d);
        messages->clear();
        notifications().clear();
        TPLCMAIN* w = show();
        if (!c.closes)
            messages->answer(MessageResult::No);
        EXPECT_EQ(w->FormCloseQuery(), c.closes)
            << (messages->shown().empty() ? std::string() : messages->shown()[0].text.toStdString());
        if (c.closes) {
            EXPECT_TRUE(messages->shown().empty());
            EXPECT_EQ(readFile(file("LADDER.TSK")).size(), c.bytes);
            ASSERT_EQ(notifications().size(), 1u);
            continue;
        }
        ASSERT_EQ(messages->shown().size(), 1u);
        const QString text = messages->shown()[0].text;
        EXPECT_TRUE(text.contains("65536") && text.contains("65535")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(ReadString(148)));
        EXPECT_EQ(readFile(file("LADDER.TSK")), previous);
        EXPECT_TRUE(notifications().empty());
        messages->answer(MessageResult::Yes);
        EXPECT_TRUE(w->FormCloseQuery());
    }
}

// A stored diagram may hold a name the dialogs now refuse: the close refuses
// it, naming the block and the reason, and keeps the task's text.
TEST_F(LadderLifecycleTest, AStoredBlockNameThatWouldNotCompileIsRefusedAtTheCloseNamingTheBlock)
{
    const QByteArray previous = "Prog\r\n  'the last good text\r\nEnd Prog\r\n";
    writeFile(file("LADDER.TSK"), previous);
    taskTextToWatch() = file("LADDER.TSK");
    Diagram d(2);
    d.contact(1, 1, "A").links(1, 2, 10).coil(1, "Q");
    d.contact(7, 1, "B").timer(7, 2, "Timer 1", 3, "s").links(7, 5, 10).coil(7, "R");
    storeDiagram(d);
    TPLCMAIN* w = show();
    messages->answer(MessageResult::No);
    EXPECT_FALSE(w->FormCloseQuery());
    ASSERT_EQ(messages->shown().size(), 1u);
    const QString text = messages->shown()[0].text;
    EXPECT_TRUE(text.startsWith(ReadString(ladtext::NameRefused) + "\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Timer 1\"")) << text.toStdString();
    EXPECT_TRUE(text.contains(ReadString(ladtext::NameCharacter).arg(" "))) << text.toStdString();
    EXPECT_EQ(LadderState().ReseauCourant, 2);
    EXPECT_EQ(readFile(file("LADDER.TSK")), previous);
    EXPECT_TRUE(notifications().empty());
}

TEST_F(LadderLifecycleTest, TheTextGoesToTheTasksExistingTextFileWhateverItsCase)
{
    writeFile(file("LADDER.TSK"), "OLD");
    TPLCMAIN* w = show();
    drawSealess(w);
    EXPECT_TRUE(w->FormCloseQuery());
    EXPECT_TRUE(readFile(file("LADDER.TSK")).startsWith("Prog\r\n"));
    const QStringList files = QDir(path("LINE.REP")).entryList({"LADDER.*"}, QDir::Files);
    EXPECT_EQ(files, QStringList({"LADDER.La_", "LADDER.TSK"}));
}

// The editor follows its project: saved under a new name while the editor is
// open, the diagram, its size entry and its text go into the project that is
// open, and the former project's file gets nothing.
TEST_F(LadderLifecycleTest, TheSizeEntryGoesToTheProjectThatIsOpen)
{
    TPLCMAIN* w = show();
    drawSealess(w);
    const QByteArray former = readFile(path("LINE.PRJ"));
    writeFile(path("OTHER.PRJ"), "[Config]\r\nNbTask=2\r\n[Task0]\r\nName=LADDER\r\nKind=1\r\n[Task1]\r\nName=A\r\nKind=1\r\n");
    QDir().mkpath(path("OTHER.REP"));
    host.ProjectFile = path("OTHER.PRJ");   // the project saved under a new name
    EXPECT_TRUE(w->FormCloseQuery());
    EXPECT_EQ(IniFile(path("OTHER.PRJ")).readInteger("Ladder", "LADDER.Lad", 0), 94504);
    EXPECT_TRUE(QFileInfo::exists(path("OTHER.REP/LADDER.La_")));
    EXPECT_EQ(readFile(path("LINE.PRJ")), former);
}

TEST_F(LadderLifecycleTest, ATaskTextThatCannotBeWrittenIsReportedLikeAGenerationError)
{
    QDir().mkpath(file("LADDER.tsk"));   // a folder where the text goes
    TPLCMAIN* w = show();
    drawSealess(w);
    messages->answer(MessageResult::No);
    EXPECT_FALSE(w->FormCloseQuery());
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->shown()[0].text.startsWith(ReadString(ladtext::TextNotWritten)));
    EXPECT_TRUE(messages->shown()[0].text.endsWith(ReadString(148)));
    EXPECT_TRUE(notifications().empty());
    messages->answer(MessageResult::Yes);
    EXPECT_TRUE(w->FormCloseQuery());
    EXPECT_EQ(notifications().size(), 1u);
}

TEST_F(LadderLifecycleTest, ASaveThatFailsKeepsTheEditorOpen)
{
    TPLCMAIN* w = show();
    drawSealess(w);
    QDir().mkpath(file("LADDER.Lad"));
    EXPECT_FALSE(w->FormCloseQuery());
    EXPECT_EQ(LadderWindow(), w);
    EXPECT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(notifications().empty());
    EXPECT_FALSE(QFileInfo::exists(file("LADDER.tsk")));
}

TEST_F(LadderLifecycleTest, AnUnreadableDiagramIsKeptAsideBeforeTheNewOneIsSaved)
{
    writeFile(file("LADDER.La_"), "not a ladder file");
    TPLCMAIN* w = show();
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->shown()[0].text.contains(ReadString(ladtext::ZipReason + 3)));
    EXPECT_EQ(w->Table.rowCount(), 6) << "a new diagram";
    drawSealess(w);
    EXPECT_TRUE(w->FormCloseQuery());
    EXPECT_EQ(readFile(file("LADDER.~La")), "not a ladder file");
    EXPECT_NE(readFile(file("LADDER.La_")), "not a ladder file");
}

TEST_F(LadderLifecycleTest, HideAtTheProgramsEndSavesTheDiagramWithoutGenerating)
{
    TPLCMAIN* w = show();
    drawSealess(w);
    LadderHide();
    EXPECT_EQ(LadderWindow(), nullptr);
    EXPECT_FALSE(LadderState().LadderOpened);
    EXPECT_TRUE(QFileInfo::exists(file("LADDER.La_")));
    EXPECT_FALSE(QFileInfo::exists(file("LADDER.tsk")));
    EXPECT_TRUE(notifications().empty());
    // A later Show opens a new editor on the saved diagram.
    TPLCMAIN* again = show();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Table.row(1)->Colonne[1].ContactNom, "A");
}

// A diagram is its task's source: changed, it is a change of the project
// even where the text handed back is not (past a refused generation the task
// keeps its earlier text), so that the project's close asks and only a save
// stores it. An untouched diagram marks nothing, and the user who goes on
// past a refusal is asked once for that diagram.
TEST_F(LadderLifecycleTest, AChangedDiagramMarksTheProjectChangedWhateverTextItHandsBack)
{
    TTaskList tasks;
    host.TaskList = &tasks;
    const struct {
        const char* name;
        std::function<void(TPLCMAIN*)> change;
        bool changed, refused;
    } cases[] = {
        {"untouched", [](TPLCMAIN*) {}, false, false},
        {"a network without a coil added",
         [](TPLCMAIN* w) {
             appendNetwork(w->Table, 2, false, true);
             w->RefreshGrid();
         },
         true, true},
        {"a network's comment written",
         [](TPLCMAIN* w) {
             for (TCellRecord& c : w->Table.FirstRow->Colonne)
                 c.Texte = "Pump";
         },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TPLCMAIN* w = show();
            drawSealess(w);
            ASSERT_TRUE(w->FormCloseQuery());
        }
        const QByteArray stored = readFile(file("LADDER.La_"));
        const QByteArray text = readFile(file("LADDER.tsk"));
        const QByteArray project = readFile(path("LINE.PRJ"));
        TPLCMAIN* w = show();
        c.change(w);
        tasks.Modify = false;
        messages->clear();
        messages->answer(MessageResult::Yes);   // go on past a refusal
        QByteArray handed;
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(LadderHandBack(&handed));
            EXPECT_EQ(handed.isEmpty(), c.refused);
        }
        EXPECT_EQ(tasks.Modify, c.changed);
        EXPECT_EQ(messages->shown().size(), c.refused ? 1u : 0u) << "one question for one diagram";
        EXPECT_EQ(readFile(file("LADDER.La_")), stored) << "a hand-back writes nothing";
        EXPECT_EQ(readFile(file("LADDER.tsk")), text);
        EXPECT_EQ(readFile(path("LINE.PRJ")), project);
        EXPECT_FALSE(QFileInfo::exists(file("LADDER.Lad")));

        // The save stores it; stored, it is no change any more.
        ASSERT_TRUE(LadderStore());
        EXPECT_EQ(readFile(file("LADDER.La_")) != stored, c.changed);
        tasks.Modify = false;
        ASSERT_TRUE(LadderHandBack(&handed));
        EXPECT_FALSE(tasks.Modify) << "the stored diagram is no change";
        EXPECT_EQ(messages->shown().size(), c.refused ? 1u : 0u);
        LadderDrop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(file("LADDER.La_"));
    }
    host.TaskList = nullptr;
}

// A close writes only what changed: a text equal to the task's file on disk
// is not written again (nor asked about when the file could not be), and an
// untouched diagram leaves its stored file and the project file alone.
TEST_F(LadderLifecycleTest, AnUntouchedCloseRewritesNoFile)
{
    const auto inode = [](const QString& name) {
        struct stat st {};
        return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    {
        TPLCMAIN* w = show();
        drawSealess(w);
        ASSERT_TRUE(w->FormCloseQuery());
    }
    const QByteArray generated = readFile(file("LADDER.tsk"));
    const struct {
        const char* name;
        QByteArray onDisk;
        bool rewritten;
    } cases[] = {
        {"the text on disk is the generated one", generated, false},
        {"the text on disk is another", "PROG\r\nEND PROG\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file("LADDER.tsk"), c.onDisk);
        const QStringList files = {file("LADDER.tsk"), file("LADDER.La_"), path("LINE.PRJ")};
        std::vector<ino_t> before;
        for (const QString& f : files)
            before.push_back(inode(f));
        const QByteArray stored = readFile(file("LADDER.La_"));
        const QByteArray project = readFile(path("LINE.PRJ"));
        messages->clear();
        TPLCMAIN* w = show();
        ASSERT_TRUE(w->FormCloseQuery());
        EXPECT_TRUE(messages->shown().empty());
        EXPECT_EQ(readFile(file("LADDER.tsk")), generated);
        EXPECT_EQ(inode(files[0]) != before[0], c.rewritten) << "the text file is written only when it differs";
        EXPECT_EQ(inode(files[1]), before[1]) << "the stored diagram is left";
        EXPECT_EQ(inode(files[2]), before[2]) << "and so is the project file";
        EXPECT_EQ(readFile(file("LADDER.La_")), stored);
        EXPECT_EQ(readFile(path("LINE.PRJ")), project);
    }
}

TEST_F(LadderLifecycleTest, PresetListsOfferByteIntegerLongAndRealVariables)
{
    struct V {
        const char* name;
        uint8_t type;
        int count;
    };
    QByteArray bytes;
    ByteWriter out(bytes);
    for (const V& v : {V{"FLAG", 0, 1}, V{"B", 1, 1}, V{"I", 2, 3}, V{"L", 3, 1}, V{"R", 4, 2}, V{"S", 5, 1}}) {
        TVar var;
        var.Name = v.name;
        var.Size = v.type;
        var.Len = uint8_t(v.type == 5 ? 10 : ElementLength(v.type));
        var.SetCount(v.count);
        var.Data = var.NewBlock(v.count);
        var.writeEntry(out);
    }
    writeFile(file("LINE.VAR"), bytes);
    ASSERT_TRUE(vars.ReadFromFile(path("LINE.PRJ"), nullptr));
    show();
    EXPECT_EQ(LadderState().ListeVarCompteur, QStringList({"B", "I[1]", "I[2]", "I[3]", "L"}));
    EXPECT_EQ(LadderState().ListeVarTempo, QStringList({"B", "I[1]", "I[2]", "I[3]", "L", "R[1]", "R[2]"}));
}

} // namespace

namespace {

TEST_F(LadderLifecycleTest, SystemBitsAreKnownByTheirNameInEveryLanguage)
{
    const TSystemBitNames names = LadderSystemBitNames();
    EXPECT_EQ(names.names[kInitBit], QStringList({"BitInit", "InitBit"}));
    EXPECT_EQ(names.names[kHalfSecond], QStringList({"Horloge500ms", "Clock500ms"}));
    EXPECT_EQ(names.names[kOneSecond], QStringList({"Horloge1s", "Clock1s"}));
    writeFile(home() + "/QLN.INI", "[Setup]\r\nLanguage=1\r\n");
    EXPECT_EQ(LadderSystemBitNames().names[kHalfSecond].value(0), "Clock500ms") << "the current language's first";
    EXPECT_EQ(names.find("Clock1s"), kOneSecond);
    EXPECT_EQ(names.find("Clock2s"), -1);
}

} // namespace
