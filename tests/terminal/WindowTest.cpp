// The terminal library and its window: the entry points as the program binds
// them (LIB/KRDTER.so), the task table, the grid's columns, the panel handles,
// closing (refused during an exchange; TerminalOpened and the watch count
// cleared), the window's position in [Terminal], EXIT, and the picker shown
// from the watch panel's add button.
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "terminal/NamePicker.h"
#include "terminal/TaskGrid.h"
#include "terminal/TermConsole.h"
#include "terminal/TermMainForm.h"
#include "terminal/TermTexts.h"
#include "terminal/WatchList.h"
#include "tests/terminal/TermTestSupport.h"
#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <dlfcn.h>

namespace {

class WindowTest : public TermTest {
protected:
    void SetUp() override
    {
        TermTest::SetUp();
        FixtureRack();
        AddTask(QStringLiteral("A"));
        AddTask(QStringLiteral("EVT"), TActivation::Event);
        AddTask(QStringLiteral("B"));
    }
    TTermMainForm* NewWindow()
    {
        auto* w = new TTermMainForm(context);
        w->ShowWithPlacement();
        return w;
    }
    QStringList ConsoleLines(TTermMainForm* w) { return w->Console()->Lines(); }
};

// The library's window (its class is the library's own copy: found by name).
QWidget* TopTerminal()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TermMainForm") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

TEST_F(WindowTest, TheTaskTableNumbersTheEventTaskZero)
{
    std::unique_ptr<TTermMainForm> w(NewWindow());
    const TTermTaskTable& t = w->TaskTable();
    EXPECT_EQ(t.FirstTaskNumber, 0);
    EXPECT_EQ(t.LastTaskNumber, 2);
    EXPECT_EQ(t.Tasks[0].Name, "EVT");
    EXPECT_EQ(t.Tasks[1].Name, "A");
    EXPECT_EQ(t.Tasks[2].Name, "B");
    EXPECT_EQ(w->Grid()->columnCount(), 4);
    EXPECT_EQ(w->Grid()->item(0, 0)->text(), "EVT");
    EXPECT_TRUE(host.TerminalOpened);
    EXPECT_EQ(ConsoleLines(w.get()), QStringList{">"});
    for (const char* name : {"TermPanelTask", "TermPanelTaskTitle", "TermPanelTvkBack", "TermPanelTvkTitle",
                             "TermBitCheckBox", "TermDrawGridTask", "TermSplitterTask", "TermImageTaskSplitter",
                             "TermPanel", "TermPanelMemo", "TermPanelMemoTitle", "TermColorMemo", "TermCoolBar",
                             "TermToolBarMain", "TermMainToolButtonWatch", "TermToolButtonTask", "TermToolButtonWatch",
                             "TermSplitterWatch", "TermImageWatchSplitter", "TermPanelWatch", "TermPanelWatchTitle",
                             "TermTabListBox", "TermCoolBarWatch", "TermToolBarWatch", "TermToolButtonAddWatch",
                             "TermToolButtonDeleteWatch", "TermStatusBar", "TermTimer"})
        EXPECT_NE(w->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(w->windowTitle(), ReadString(termtext::Caption));
}

TEST_F(WindowTest, WithoutAnEventTaskNumberZeroStaysEmptyAndWithoutTraceTheGridHasTwoColumns)
{
    TTaskList plain;
    auto* t = new TTask;
    t->Name = "ONLY";
    plain.TTypedLinkList<TTask>::Add(t);
    tasks = &plain;
    host.CompilerOptions.Debug = TDebug::PasDeDebug;
    std::unique_ptr<TTermMainForm> w(NewWindow());
    EXPECT_EQ(w->TaskTable().FirstTaskNumber, 1);
    EXPECT_TRUE(w->TaskTable().Tasks[0].Name.isEmpty());
    EXPECT_EQ(w->Grid()->columnCount(), 2);
    EXPECT_EQ(w->Grid()->item(1, 0)->text(), "ONLY");
    tasks = &taskList;
}

// Every heading of the task grid is read whole, in either language: a fixed
// column is at least as wide as its heading.
TEST_F(WindowTest, EveryHeadingOfTheTaskGridIsShownWholeInEitherLanguage)
{
    const uint8_t before = ReadLanguage();
    for (uint8_t language : {uint8_t(0), uint8_t(1)}) {
        WriteLanguage(language);
        std::unique_ptr<TTermMainForm> w(NewWindow());
        QHeaderView* header = w->Grid()->horizontalHeader();
        for (int c = 1; c < w->Grid()->columnCount(); ++c)
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                << int(language) << " " << w->Grid()->horizontalHeaderItem(c)->text().toStdString();
    }
    WriteLanguage(before);
}

// At the window's default size the task panel opens wide enough for every
// column of its grid, and the names column shows its heading and an
// 8-character name whole, in either language: the cell holds the text within
// the style's margins, and no column lies beyond the grid's visible width.
TEST_F(WindowTest, TheNamesColumnShowsItsHeadingAndAnEightCharacterNameWhole)
{
    AddTask(QStringLiteral("WMWMWMWM"));
    const uint8_t before = ReadLanguage();
    for (uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(language));
        WriteLanguage(language);
        std::unique_ptr<TTermMainForm> w(NewWindow());
        QTableWidget* grid = w->Grid();
        QHeaderView* header = grid->horizontalHeader();
        ASSERT_TRUE(WaitUntil([&] { return grid->isVisible() && grid->viewport()->width() > 0; }));
        QTableWidgetItem* item = grid->item(3, 0);
        ASSERT_EQ(item->text(), "WMWMWMWM");
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        EXPECT_GE(grid->visualItemRect(item).width() - 2 * margin, grid->fontMetrics().horizontalAdvance(item->text()));
        EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0)) << grid->horizontalHeaderItem(0)->text().toStdString();
        int columns = 0;
        for (int c = 0; c < grid->columnCount(); ++c)
            columns += header->sectionSize(c);
        EXPECT_LE(columns, grid->viewport()->width());
    }
    WriteLanguage(before);
}

TEST_F(WindowTest, TheHandlesCloseAndReopenTheirPanels)
{
    std::unique_ptr<TTermMainForm> w(NewWindow());
    auto* split = w->findChild<QSplitter*>("TermSplitterTask");
    auto* handle = w->findChild<QWidget*>("TermImageTaskSplitter");
    const int open = split->sizes()[0];
    EXPECT_GT(open, 100);
    EXPECT_TRUE(w->TaskPanelShown());
    QTest::mouseClick(handle, Qt::LeftButton);
    EXPECT_FALSE(w->TaskPanelShown());
    EXPECT_LE(split->sizes()[0], 2);
    QTest::mouseClick(handle, Qt::LeftButton);
    EXPECT_TRUE(w->TaskPanelShown());
    EXPECT_EQ(split->sizes()[0], open);
    auto* watchButton = w->findChild<QAbstractButton*>("TermToolButtonWatch");
    EXPECT_TRUE(watchButton->isChecked());
    watchButton->click();
    EXPECT_FALSE(w->WatchPanelShown());
    EXPECT_FALSE(watchButton->isChecked());
}

TEST_F(WindowTest, ClosingStopsTheWatchFetchAndKeepsThePosition)
{
    TTermMainForm* w = NewWindow();
    TDataRequest pos;
    pos.DataType = TDataType::CardStatusType;
    pos.CardInfoType = 18;
    pos.CardNumber = 2;
    ASSERT_TRUE(w->WatchList().Add("POS_S(AXE1)", pos));
    w->move(123, 87);
    QPointer<TTermMainForm> alive(w);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(host.TerminalOpened);
    EXPECT_EQ(host.withTvkData([](TTvkData& d) { return int(d.Request.NumberOfRequest); }), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    IniFile ini(Prj());
    EXPECT_EQ(ini.readInteger("Terminal", "Number", -1), 1);
    std::unique_ptr<TTermMainForm> again(NewWindow());
    EXPECT_EQ(again->pos(), QPoint(123, 87));
    EXPECT_EQ(again->WatchList().Count(), 1);   // loaded again from the project file
}

namespace {
TTermMainForm* closing = nullptr;
bool closeAccepted = true;
uint8_t CloseDuringExchange(tInfoDuPC* q, tInfoVersPC* a, uint16_t t, uint8_t r)
{
    closeAccepted = closing->close();
    return FakeSend(q, a, t, r);
}
} // namespace

// A close that comes while an exchange of the window is in flight waits
// for that exchange alone: the exchange ends as it would, and the window then
// closes, without a beep.
TEST_F(WindowTest, ClosingDuringTheWindowsOwnExchangeClosesItAsTheExchangeEnds)
{
    QPointer<TTermMainForm> w(NewWindow());
    closing = w.data();
    host.SendMessageToThread = &CloseDuringExchange;
    CountingBeeps beeps;
    Fake().Requests.clear();
    w->Commands().ExecuteCommand("RUN A");
    EXPECT_FALSE(closeAccepted);
    EXPECT_EQ(Fake().Requests.size(), 1u);
    EXPECT_FALSE(host.RessourcePrise);
    EXPECT_TRUE(WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }));
    EXPECT_EQ(beeps.count(), 0);
    EXPECT_FALSE(host.TerminalOpened);
    host.SendMessageToThread = &FakeSend;
}

// Typed keys go to the command line: when the window opens, and after the
// picker closes, whether it picked a name or not.
TEST_F(WindowTest, TheConsoleHasTheFocusWhenShownAndAfterAPick)
{
    std::unique_ptr<TTermMainForm> w(NewWindow());
    EXPECT_EQ(w->focusWidget(), w->Console());
    for (const char* button : {"TermMainToolButtonWatch", "TermToolButtonAddWatch"}) {
        SCOPED_TRACE(button);
        w->findChild<QWidget*>("TermDrawGridTask")->setFocus();
        QTimer::singleShot(50, [&] {
            if (TTermPropertyForm* picker = w->Picker(); picker && picker->isVisible())
                picker->reject();
        });
        w->findChild<QAbstractButton*>(button)->click();
        EXPECT_EQ(w->focusWidget(), w->Console());
    }
}

TEST_F(WindowTest, ExitClosesTheWindow)
{
    TTermMainForm* w = NewWindow();
    QPointer<TTermMainForm> alive(w);
    QTest::keyClicks(w->Console(), "exit");
    QTest::keyClick(w->Console(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return alive.isNull();
    }));
    EXPECT_FALSE(host.TerminalOpened);
}

// The window's place survives a watch edit and its close: whether the user
// moved the window or left it where the file placed it, an entry added and
// another deleted leave the place in [Terminal], the close writes the place
// the window has, and the next showing opens it there.
TEST_F(WindowTest, ThePlaceSurvivesAWatchEditAndTheClose)
{
    const struct {
        const char* what;
        QPoint stored;   // the place in the file before the window opens
        QPoint moved;    // where the user moves it (none: left as placed)
    } cases[] = {
        // Places wholly on the screen, which a window keeps exactly.
        {"left where it was placed", {20, 30}, {}},
        {"moved by the user", {20, 30}, {12, 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(Prj(), QStringLiteral("[Terminal]\r\nLeft=%1\r\nTop=%2\r\nNumber=0\r\n")
                             .arg(c.stored.x()).arg(c.stored.y()).toLatin1());
        QPointer<TTermMainForm> w(NewWindow());
        EXPECT_EQ(w->pos(), c.stored);
        if (!c.moved.isNull())
            w->move(c.moved);
        const QPoint place = c.moved.isNull() ? c.stored : c.moved;
        ASSERT_TRUE(w->WatchList().Add(QStringLiteral("POS_S(AXE1)"), WatchCard(18, 2)));
        ASSERT_TRUE(w->WatchList().Add(QStringLiteral("VEL_P(AXE1)"), WatchSaved(113, 4)));
        ASSERT_TRUE(w->WatchList().Delete(0));
        IniFile ini(Prj());
        EXPECT_EQ(ini.readInteger("Terminal", "Left", -1), c.stored.x());
        EXPECT_EQ(ini.readInteger("Terminal", "Top", -1), c.stored.y());
        EXPECT_TRUE(w->close());
        ASSERT_TRUE(WaitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return w.isNull();
        }));
        EXPECT_EQ(ini.readInteger("Terminal", "Left", -1), place.x());
        EXPECT_EQ(ini.readInteger("Terminal", "Top", -1), place.y());
        EXPECT_EQ(ini.readString("Terminal", "Request1"), "VEL_P(AXE1)");
        std::unique_ptr<TTermMainForm> again(NewWindow());
        EXPECT_EQ(again->pos(), place);
        EXPECT_EQ(again->WatchList().Count(), 1);
    }
}

TEST_F(WindowTest, TheAddButtonAddsWhatThePickerPicks)
{
    std::unique_ptr<TTermMainForm> w(NewWindow());
    QTimer::singleShot(50, [&] {
        TTermPropertyForm* picker = w->Picker();
        ASSERT_TRUE(picker && picker->isVisible());
        QTreeWidget* tree = picker->Tree();
        auto click = [&](QTreeWidgetItem* node) {
            tree->setCurrentItem(node);
            picker->TermPropertyTreeViewDblClick();
        };
        QTreeWidgetItem* root = tree->topLevelItem(0);
        click(root);
        QTreeWidgetItem* axis = root->child(2);   // AXE1
        click(axis);
        QTreeWidgetItem* states = axis->child(1);
        click(states);
        for (int i = 0; i < states->childCount(); ++i)
            if (states->child(i)->text(0).endsWith(" POS_S"))
                click(states->child(i));
    });
    w->findChild<QAbstractButton*>("TermToolButtonAddWatch")->click();
    auto* box = w->findChild<QListWidget*>("TermTabListBox");
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->item(0)->text(), "POS_S(AXE1)\t0");
    EXPECT_EQ(IniFile(Prj()).readString("Terminal", "Request1"), "POS_S(AXE1)");
}

TEST_F(WindowTest, TheLibraryShowsOneWindowAndHideFreesItWithoutItsCloseSteps)
{
    void* lib = dlopen(binaryPath("bin/LIB/KRDTER.so").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto open = reinterpret_cast<decltype(TTerminalLibrary::Open)>(dlsym(lib, "Open"));
    auto show = reinterpret_cast<decltype(TTerminalLibrary::Show)>(dlsym(lib, "Show"));
    auto hide = reinterpret_cast<decltype(TTerminalLibrary::Hide)>(dlsym(lib, "Hide"));
    ASSERT_TRUE(open && show && hide);
    hide();   // no window: nothing
    open(&hostVar, &cards, &vars, &tasks);
    show();
    QWidget* first = TopTerminal();
    ASSERT_NE(first, nullptr);
    show();
    EXPECT_EQ(TopTerminal(), first);
    EXPECT_TRUE(host.TerminalOpened);
    hide();
    EXPECT_EQ(TopTerminal(), nullptr);
    EXPECT_TRUE(host.TerminalOpened);   // Hide leaves it for the program to show the window again
    show();
    ASSERT_NE(TopTerminal(), nullptr);
    // A window the user moved keeps its place when the program frees it
    // (before a transfer, when debug mode ends), as its close keeps it.
    const QPoint moved = TopTerminal()->pos() + QPoint(40, 30);
    TopTerminal()->move(moved);
    hide();
    EXPECT_EQ(IniFile(Prj()).readInteger("Terminal", "Left", -1), moved.x());
    EXPECT_EQ(IniFile(Prj()).readInteger("Terminal", "Top", -1), moved.y());
}

// Closing the project ends debug mode and clears ProjectOpened under the
// window: its next refresh closes it as the user would (TerminalOpened and
// the watch count cleared), rather than leaving the last task states shown.
TEST_F(WindowTest, TheWindowClosesOnceItsProjectHasClosed)
{
    struct Case {
        const char* name;
        bool debugMode, projectOpened;   // after the change
        bool closes;
    };
    const Case cases[] = {
        {"nothing changed", true, true, false},
        {"the project closed", false, false, true},
        {"debug mode ended", false, true, true},
    };
    for (const Case& c : cases) {
        host.DebugMode = true;
        host.ProjectOpened = true;
        QPointer<TTermMainForm> w(NewWindow());
        host.withTvkData([](TTvkData& d) {
            d.ProgramStatus[1].Status = TStatus::Running;
            d.Request.NumberOfRequest = 1;   // a watch the poll thread fetches
        });
        w->TermTimerTimer();
        ASSERT_FALSE(w.isNull()) << c.name;
        host.DebugMode = c.debugMode;
        host.ProjectOpened = c.projectOpened;
        w->TermTimerTimer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.isNull(), c.closes) << c.name;
        EXPECT_EQ(host.TerminalOpened, !c.closes) << c.name;
        EXPECT_EQ(host.withTvkData([](TTvkData& d) { return int(d.Request.NumberOfRequest); }), c.closes ? 0 : 1)
            << c.name;
        delete w.data();
    }
    host.DebugMode = false;
    host.ProjectOpened = false;
}
