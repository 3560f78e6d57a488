// The terminal with the debug-mode poll thread running against quilder-sim:
// watch entries of every kind show the simulator's values, the task grid its
// task states and loads, the grid's pop-up sends its task command, and a soak
// adds and deletes watch entries while the thread fetches the list.
//
// The soak runs 3 seconds in the test suite; QUILDER_SOAK_SECONDS sets a
// longer run by hand (under ThreadSanitizer: see tests/terminal/README).
#include "model/services/Language.h"
#include "shell/DebugLink.h"
#include "terminal/NamePicker.h"
#include "terminal/TaskGrid.h"
#include "terminal/TermMainForm.h"
#include "terminal/TermValues.h"
#include "terminal/WatchList.h"
#include "tests/terminal/SimLink.h"
#include "tests/terminal/TermTestSupport.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QMenu>
#include <QRandomGenerator>
#include <QTimer>

namespace {

class SimPollTest : public TermTest {
protected:
    void SetUp() override
    {
        TermTest::SetUp();
        FixtureRack();
        AddTask(QStringLiteral("A"));
        AddTask(QStringLiteral("MAIN"));
        AddTask(QStringLiteral("C"));
        AddVar(QStringLiteral("COUNT"), 2, 5, true, 7);
        AddVar(QStringLiteral("GAIN"), 4, 1);
        AddVar(QStringLiteral("LEVEL"), 2, 1);
        WriteMap(QStringLiteral("DEMO.MAP"), "\nVariable Mapping\n\nGAIN\t2000:0100\nLEVEL\t2000:0106\n\n");
        ASSERT_TRUE(link.Start(host, path("sim.log"))) << link.Error().toStdString();
        debugLink = std::make_unique<TDebugLink>(host);
        window = new TTermMainForm(context);
        // Small enough that Qt draws it on this thread alone (it hands large
        // pictures to threads of its own, which the race checker cannot follow).
        window->resize(250, 250);
        window->ShowWithPlacement();
        ASSERT_TRUE(debugLink->StartCommThread(1));
        debugLink->PublishView();
    }
    void TearDown() override
    {
        delete window;
        debugLink->StopCommThread();
        TermTest::TearDown();
    }
    QStringList Items() const
    {
        auto* box = window->findChild<QListWidget*>(QStringLiteral("TermTabListBox"));
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->item(i)->text());
        return items;
    }
    TDataRequest Resolved(const QString& name)
    {
        TDataRequest r;
        r.DataType = TDataType::AdressStatusType;
        TTermReferences(context).ResolveWatchAddress(name, r.Adress, r.AdressSize);
        return r;
    }

    SimLink link;
    std::unique_ptr<TDebugLink> debugLink;
    TTermMainForm* window = nullptr;
};

} // namespace

TEST_F(SimPollTest, WatchEntriesOfEveryKindShowTheSimulatorsValues)
{
    link.Sim().withModel([](TControllerModel& m) {
        tTypeBase gain;
        gain.setR(2.5);
        std::copy(gain.bytes.begin(), gain.bytes.end(), m.memory.begin() + 0x20100);
        m.memory[0x20106] = 0xFF;
        m.memory[0x20107] = 0xFF;
        tTypeBase count;
        count.setW(1234);
        m.saveTable[409] = count;
        tTypeBase vel;
        vel.setR(1000);
        m.saveTable[113] = vel;
        m.cardStatus[0].bytes[20] = 0x81;   // what the simulator answers for item 20 of slot A
    });
    TTermWatchList& watch = window->WatchList();
    ASSERT_TRUE(watch.Add(QStringLiteral("GAIN"), Resolved("GAIN")));
    ASSERT_TRUE(watch.Add(QStringLiteral("LEVEL"), Resolved("LEVEL")));
    ASSERT_TRUE(watch.Add(QStringLiteral("COUNT[3]"), WatchSaved(409, 2)));
    ASSERT_TRUE(watch.Add(QStringLiteral("VEL_P(AXE1)"), WatchSaved(113, 4)));
    ASSERT_TRUE(watch.Add(QStringLiteral("INPB(BLOCB)"), WatchCard(20, 0)));
    const QStringList expected{"GAIN\t2.500", "LEVEL\t65535", "COUNT[3]\t1234", "VEL_P(AXE1)\t1000.000",
                               "INPB(BLOCB)\t129"};
    EXPECT_TRUE(WaitUntil([&] { return Items() == expected; })) << Items().join(" | ").toStdString();
}

TEST_F(SimPollTest, TheTaskGridShowsTheSimulatorsStatesAndLoadsAndItsHaltSendsTheTaskNumber)
{
    link.Sim().withModel([](TControllerModel& m) {
        m.tasks[3].status = TStatus::Running;
        m.tasks[3].load = 125;
        m.tasks[1].status = TStatus::Suspended;
        m.tasks[1].trace = 17;
    });
    TTermTaskGrid* grid = window->Grid();
    auto* bit = window->findChild<QCheckBox*>(QStringLiteral("TermBitCheckBox"));
    ASSERT_TRUE(WaitUntil([&] { return grid->item(3, 3)->text() == "12.5"; })) << grid->item(3, 3)->text().toStdString();
    EXPECT_EQ(grid->item(3, 0)->text(), "C");
    EXPECT_EQ(window->TaskTable().Tasks[3].Status, TStatus::Running);
    EXPECT_EQ(window->TaskTable().Tasks[1].Status, TStatus::Suspended);
    EXPECT_EQ(grid->item(1, 2)->text(), "17");
    EXPECT_TRUE(bit->isChecked());
    EXPECT_TRUE(grid->item(0, 0)->text().isEmpty());   // no event task: number 0 stays empty
    EXPECT_EQ(grid->item(1, 0)->text(), "A");
    EXPECT_TRUE(grid->item(4, 0)->text().isEmpty());   // no task number 4

    // Halt from the pop-up on row 4 (task number 3).
    link.Sim().clearFrames();
    grid->SelectRow(4);
    QAction* halt = grid->PopupMenu()->findChild<QAction*>(QStringLiteral("TermMenuItemHalt"));
    ASSERT_NE(halt, nullptr);
    halt->trigger();
    bool sent = false;
    for (const QByteArray& r : link.SentRecords())
        sent = sent || Hex(r) == "22 04 00 03";
    EXPECT_TRUE(sent);
    link.Sim().withModel([](TControllerModel& m) {
        m.tasks[1].status = TStatus::Halted;
    });
    EXPECT_TRUE(WaitUntil([&] { return !bit->isChecked(); }));
}

// The poll thread fetches 40 entries while the window adds and deletes
// entries; under ThreadSanitizer this shows the table is handed over whole.
TEST_F(SimPollTest, WatchListSoak)
{
    // By hand (QUILDER_SOAK_SECONDS) the soak lasts that long and holds the
    // poll thread to its rate; in the suite it lasts 30 cycles of the poll
    // thread, however long a loaded machine takes over them.
    const bool byHand = qEnvironmentVariableIsSet("QUILDER_SOAK_SECONDS");
    const int seconds = byHand ? qEnvironmentVariableIntValue("QUILDER_SOAK_SECONDS") : 3;
    TTermWatchList& watch = window->WatchList();
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(watch.Add(QStringLiteral("LEVEL"), Resolved("LEVEL")));
    auto* box = window->findChild<QListWidget*>(QStringLiteral("TermTabListBox"));
    QElapsedTimer t;
    t.start();
    uint64_t cycles = debugLink->Thread()->Cycles();
    int changes = 0;
    const auto going = [&] {
        return byHand ? t.elapsed() < seconds * 1000LL : debugLink->Thread()->Cycles() < cycles + uint64_t(seconds * 10);
    };
    while (going()) {
        if (!byHand && t.elapsed() > kWaitLimit.count()) {
            ADD_FAILURE() << "the poll thread stalled: " << debugLink->Thread()->Cycles() - cycles << " cycles";
            break;
        }
        box->setCurrentRow(int(QRandomGenerator::global()->bounded(box->count())));
        watch.DeleteSelected();
        watch.Add(QStringLiteral("GAIN"), Resolved("GAIN"));
        ++changes;
        QEventLoop loop;
        QTimer::singleShot(int(QRandomGenerator::global()->bounded(30)), &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (byHand) {
        EXPECT_GT(debugLink->Thread()->Cycles(), cycles + uint64_t(seconds * 5));
    }
    EXPECT_GT(changes, seconds);   // every change saves the whole list
    EXPECT_EQ(watch.Count(), 40);
    std::printf("soak: %d s, %d changes, %llu poll cycles\n", seconds, changes,
                static_cast<unsigned long long>(debugLink->Thread()->Cycles() - cycles));
}
