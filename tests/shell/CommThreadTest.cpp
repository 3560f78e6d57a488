// The debug-mode poll thread and its link, against a fake communication
// library: what each cycle asks for with which windows open, the link-up and
// link-down rules, what reaches the status mailbox (and what never does), the
// status bar's link panels and boxes, and starting and stopping.
#include "model/project/TaskList.h"
#include "model/services/Language.h"
#include "platform/MessageService.h"
#include "shell/DebugLink.h"
#include "shell/MainForm.h"
#include "shell/RequestRoutine.h"
#include "tests/shell/FakeController.h"
#include "tests/shell/ShellTestSupport.h"
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <chrono>
#include <thread>

namespace {

using M = tMessagePC;

template <typename Pred>
bool WaitUntil(Pred pred)
{
    return waitUntil(pred);
}

// Members are destroyed in reverse order: link goes first, then the host it was built on, and the
// fake last. Keep this order, since link uses both.
class CommThreadTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The fake must be bound before a test calls Start: a start with a null SendMessageToTvk
        // is refused.
        fake.Bind(host);
    }
    void TearDown() override
    {
        // Ends the poll thread before the members it works on are destroyed. Tests that never
        // started the thread, or stopped it themselves, come through here too, so a stop without a
        // running thread must do no harm.
        link.StopCommThread();
        ShellTest::TearDown();
    }
    void Start() { ASSERT_TRUE(link.StartCommThread(1)); }
    // Counts from the moment of the call: with Cycles() at 7, WaitCycles(3) waits for 10. The
    // cycle under way may be the first one counted, so after changing a setting a test waits for
    // two to be sure that a whole cycle ran with it. Needs a started link, as Thread() is
    // dereferenced.
    bool WaitCycles(uint64_t n)
    {
        const uint64_t target = link.Thread()->Cycles() + n;
        return WaitUntil([&] { return link.Thread()->Cycles() >= target; });
    }
    // Works on one copy of the fake's request list, taken while the poll thread may still be
    // adding to it. An index at or past its end gives an empty list.
    std::vector<M> CodesSince(size_t first) const
    {
        std::vector<M> codes;
        const std::vector<SeenRequest> seen = fake.Requests();
        for (size_t i = first; i < seen.size(); ++i)
            codes.push_back(seen[i].code);
        return codes;
    }
    // Returns a copy that doesn't follow later cycles, so a wait has to call it again in its
    // condition.
    TTvkData Mailbox() const { return host.snapshotTvkData(); }

    FakeController fake;
    THostContext host;
    TDebugLink link{host};
};

TEST_F(CommThreadTest, WithNoWindowOpenACycleAsksOnlyForTheVersion)
{
    Start();
    ASSERT_TRUE(WaitUntil([&] { return link.Thread()->Connected(); }));
    // Connected() can turn true before its cycle has sent the program request. One more cycle puts
    // that request before the index taken next; otherwise the loop below could meet a
    // msgGetTvkInfo.
    ASSERT_TRUE(WaitCycles(1));
    const size_t first = fake.Requests().size();
    ASSERT_TRUE(WaitCycles(3));
    for (M code : CodesSince(first))
        EXPECT_EQ(code, M::msgGetVersion);
    EXPECT_EQ(fake.Count(M::msgGetTvkInfo), 1);
    EXPECT_EQ(fake.Count(M::msgInitCards), 0);
    EXPECT_EQ(fake.Opened(), 1);
    EXPECT_EQ(Mailbox().TvkInfo.ProgramName.text(), QStringLiteral("DEMO"));
}

// Task editors are open, so every cycle with the link up asks for the task
// states after its version request: the four failures after a success leave
// the link up, the fifth takes it down; one success brings it back.
TEST_F(CommThreadTest, TheLinkGoesDownAfterFiveFailedVersionRequestsAndUpAfterOneSuccess)
{
    host.TaskOpened = 1;
    Start();
    ASSERT_TRUE(WaitUntil([&] { return fake.Count(M::msgGetProgramStatus) > 0; }));
    const size_t silence = fake.Requests().size();
    fake.SetSilent(true);
    ASSERT_TRUE(WaitUntil([&] { return !link.Thread()->Connected(); }));
    ASSERT_TRUE(WaitCycles(3));
    std::vector<SeenRequest> seen = fake.Requests();
    int failed = 0, statusWhileFailing = 0;
    // A request sent between the count and the silence may still be answered, so other requests
    // are counted only once a version request has failed. Failures one to four are each followed
    // by a status request, the fifth by none.
    for (size_t i = silence; i < seen.size(); ++i) {
        if (seen[i].code == M::msgGetVersion)
            failed += !seen[i].answered;
        else if (failed > 0)
            ++statusWhileFailing;
    }
    EXPECT_EQ(statusWhileFailing, 4);
    // Five failures take the link down and the three cycles waited afterwards add one each: 5 + 3
    // = 8. The version is therefore still asked for while the link is down.
    EXPECT_GE(failed, 8);
    EXPECT_EQ(fake.Count(M::msgGetTvkInfo), 1);

    fake.SetSilent(false);
    ASSERT_TRUE(WaitUntil([&] { return link.Thread()->Connected(); }));
    // Gives the reconnecting cycle time to send what follows its version request before the
    // requests are counted and their order is checked.
    ASSERT_TRUE(WaitCycles(1));
    EXPECT_EQ(fake.Count(M::msgGetTvkInfo), 2) << "the program is read again at each reconnection";
    seen = fake.Requests();
    size_t firstAnswered = silence;
    while (firstAnswered < seen.size() && !(seen[firstAnswered].code == M::msgGetVersion && seen[firstAnswered].answered))
        ++firstAnswered;
    ASSERT_LT(firstAnswered + 2, seen.size());
    // With the answered version request at index k, the program request must be at k + 1 and the
    // task states at k + 2: the program is read before the open windows are served.
    EXPECT_EQ(seen[firstAnswered + 1].code, M::msgGetTvkInfo);
    EXPECT_EQ(seen[firstAnswered + 2].code, M::msgGetProgramStatus);
}

TEST_F(CommThreadTest, ALinkLossEmptiesTheScopeState)
{
    host.ScopeOpened = true;
    Start();
    // An unfilled mailbox also reads vide, so the state must first be seen as plein; without this
    // wait the last check could pass with nothing having been emptied.
    ASSERT_TRUE(WaitUntil([&] { return Mailbox().ScopeStatus == tEtatScope::plein; }));
    fake.SetSilent(true);
    ASSERT_TRUE(WaitUntil([&] { return !link.Thread()->Connected(); }));
    // Checked without waiting for another cycle, so the state must already be empty when
    // Connected() turns false.
    EXPECT_EQ(Mailbox().ScopeStatus, tEtatScope::vide);
}

TEST_F(CommThreadTest, OnlyTheSlotsWhoseDialogIsOpenArePolled)
{
    host.withTvkData([](TTvkData& d) { d.CardStatusTab[3].NeededBySetup = true; });
    Start();
    ASSERT_TRUE(WaitUntil([&] { return fake.Count(M::msgGetCardStatus) >= 3; }));
    for (const SeenRequest& r : fake.Requests()) {
        if (r.code == M::msgGetCardStatus) {
            EXPECT_EQ(r.argument, 3);
        }
    }
    EXPECT_EQ(Mailbox().CardStatusTab[3].CardStatus, FakeController::CardStatusOf(3));
    EXPECT_EQ(Mailbox().CardStatusTab[2].CardStatus, TCardStatus{});

    host.withTvkData([](TTvkData& d) { d.CardStatusTab[3].NeededBySetup = false; });
    // The cycle under way may have seen the flag still set and may send one last request. The
    // count is taken only after it is over, then compared three cycles later.
    ASSERT_TRUE(WaitCycles(2));
    const int asked = fake.Count(M::msgGetCardStatus);
    ASSERT_TRUE(WaitCycles(3));
    EXPECT_EQ(fake.Count(M::msgGetCardStatus), asked);
    EXPECT_EQ(Mailbox().CardStatusTab[3].CardStatus, FakeController::CardStatusOf(3)) << "the last status stays";
}

TEST_F(CommThreadTest, TheWatchListIsAskedForWhileTheTerminalIsOpenAndListsSomething)
{
    host.TerminalOpened = true;
    link.ClearCommState();
    Start();
    // Two task state requests show that cycles have run with the link up and the terminal open,
    // which gives the zero count of msgGetData its meaning.
    ASSERT_TRUE(WaitUntil([&] { return fake.Count(M::msgGetProgramStatus) >= 2; }));
    EXPECT_EQ(fake.Count(M::msgGetData), 0) << "NumberOfRequest 0 asks for nothing";

    host.withTvkData([](TTvkData& d) {
        d.Request.NumberOfRequest = 2;
        d.Request.DataRequestTab[0].DataType = TDataType::VariableStatusType;
        d.Request.DataRequestTab[1].DataType = TDataType::VariableStatusType;
    });
    ASSERT_TRUE(WaitUntil([&] { return Mailbox().Answer.NumberOfAnswer == 2; }));
    // Looks at the second entry, to show that the entries themselves were stored and not just
    // their number.
    EXPECT_EQ(Mailbox().Answer.DataAnswerTab[1].LI(), 101);

    host.TerminalOpened = false;
    ASSERT_TRUE(WaitCycles(2));
    const int asked = fake.Count(M::msgGetData);
    ASSERT_TRUE(WaitCycles(3));
    EXPECT_EQ(fake.Count(M::msgGetData), asked);
}

// A project of 32 or more tasks asks for 2n + 3 entries, more than the
// mailbox's 65: the copy stops at the end of the table.
TEST_F(CommThreadTest, TheTaskStatesFillTheTableAndNeverMore)
{
    // filled is the smaller of 2n + 3 and 65: 3 tasks give 9, 31 give exactly 65, while 32 would
    // give 67 and 40 would give 83, both cut to 65. lastTask is n + 1, the argument that marks the
    // final request of a round.
    struct Case { int tasks; uint8_t lastTask; int filled; };
    for (const Case c : {Case{3, 4, 9}, Case{31, 32, 65}, Case{32, 33, 65}, Case{40, 41, 65}}) {
        SCOPED_TRACE(c.tasks);
        // Each case starts from an empty mailbox. Otherwise the 65 entries stored for 31 tasks
        // would let the cases of 32 and 40 pass without storing anything.
        host.storeTvkData(TTvkData{});
        host.TaskOpened = 1;
        TTaskList tasks;
        for (int i = 0; i < c.tasks; ++i)
            tasks.TTypedLinkList<TTask>::Add(new TTask{});
        host.TaskList = &tasks;
        Start();
        // The fake keeps the requests of the earlier cases, but lastTask differs in each case (4,
        // 32, 33, 41), so an old request can't end this wait.
        ASSERT_TRUE(WaitUntil([&] {
            for (const SeenRequest& r : fake.Requests())
                if (r.code == M::msgGetProgramStatus && r.argument == c.lastTask)
                    return true;
            return false;
        }));
        // The request can be seen before its reply has been copied into the mailbox; one more
        // cycle makes sure that the copy is done.
        ASSERT_TRUE(WaitCycles(1));
        // The thread must be stopped before TaskList is reset and the local list goes out of
        // scope, as it reads the list through that pointer.
        link.StopCommThread();
        host.TaskList = nullptr;
        const TTvkData d = Mailbox();
        for (int i = 0; i < kProgramStatusEntries; ++i)
            EXPECT_EQ(d.ProgramStatus[size_t(i)], i < c.filled ? FakeController::EntryOf(i) : TTaskStatus{}) << i;
        EXPECT_EQ(d.TvkStatus, TTvkStatus{});
    }
}

TEST_F(CommThreadTest, AReplyWithAnotherCodeOrTooShortIsNeverStored)
{
    host.OptionOpened = true;
    host.ScopeOpened = true;
    fake.SetWrongCode(M::msgGetTvkStatus);
    fake.SetShortReply(M::msgScopeState);
    Start();
    // Waits for several scope requests, so that the bad replies have had repeated chances to be
    // stored.
    ASSERT_TRUE(WaitUntil([&] { return fake.Count(M::msgScopeState) >= 3; }));
    EXPECT_EQ(Mailbox().TvkStatus, TTvkStatus{});
    EXPECT_EQ(Mailbox().ScopeStatus, tEtatScope::vide);
    // Version requests are still answered properly, and the link state follows those: a rejected
    // reply to another request doesn't take it down.
    EXPECT_TRUE(link.Thread()->Connected());
}

TEST_F(CommThreadTest, AControllerWithoutProgramGetsItsCardsInitialisedOncePerConnection)
{
    fake.SetBlankProgram(true);
    Start();
    ASSERT_TRUE(WaitUntil([&] { return link.Thread()->Connected(); }));
    // Extra cycles on the same connection, in which a repeated msgInitCards would show. The count
    // of 2 further down is the total over both connections.
    ASSERT_TRUE(WaitCycles(2));
    EXPECT_EQ(fake.Count(M::msgInitCards), 1);
    fake.SetSilent(true);
    ASSERT_TRUE(WaitUntil([&] { return !link.Thread()->Connected(); }));
    fake.SetSilent(false);
    ASSERT_TRUE(WaitUntil([&] { return link.Thread()->Connected(); }));
    ASSERT_TRUE(WaitCycles(2));
    EXPECT_EQ(fake.Count(M::msgInitCards), 2);
}

TEST_F(CommThreadTest, StartingIsRefusedWhileATransferRunsOrWithoutCommunicationLibrary)
{
    host.CommInProgress = true;
    EXPECT_FALSE(link.StartCommThread(1));
    // Cleared so that the second refusal can come only from the missing library function.
    host.CommInProgress = false;
    host.SendMessageToTvk = nullptr;
    EXPECT_FALSE(link.StartCommThread(1));
    EXPECT_FALSE(link.IsRunning());
    EXPECT_FALSE(RequestLine().IsOpen());
    EXPECT_EQ(fake.Opened(), 0);
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(CommThreadTest, StoppingJoinsTheThreadClosesTheLineAndEmptiesTheProgram)
{
    Start();
    EXPECT_TRUE(RequestLine().IsOpen());
    ASSERT_TRUE(WaitUntil([&] { return Mailbox().TvkInfo.ProgramName.text() == QStringLiteral("DEMO"); }));
    // Set by hand, so that finding it false afterwards shows that the stop itself releases it.
    host.RessourcePrise = true;
    link.StopCommThread();
    EXPECT_FALSE(link.IsRunning());
    EXPECT_FALSE(RequestLine().IsOpen());
    EXPECT_FALSE(host.RessourcePrise);
    EXPECT_EQ(fake.Closed(), 1);
    const TTvkData d = Mailbox();
    EXPECT_TRUE(d.TvkInfo.ProgramName.text().isEmpty());
    EXPECT_TRUE(d.TvkInfo.ProgramDate.text().isEmpty());
    EXPECT_TRUE(d.TvkInfo.ProgramTime.text().isEmpty());
    const size_t asked = fake.Requests().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(fake.Requests().size(), asked) << "nothing is sent after the stop";
    tInfoDuPC request;
    request.typeMessage = M::msgGetVersion;
    tInfoVersPC reply;
    // With the line closed, a request from a window gets kRequestRefused at once instead of
    // reaching the library.
    EXPECT_EQ(SendMessageToThread(&request, &reply, 10, 1), kRequestRefused);
}

TEST_F(CommThreadTest, WindowsRequestWhileThePollThreadRunsAndNeverShareTheLine)
{
    host.TaskOpened = 1;
    host.OptionOpened = true;
    host.withTvkData([](TTvkData& d) { d.CardStatusTab[0].NeededBySetup = true; });
    Start();
    int failures = 0;
    // The test thread plays the window: its 200 requests compete with a poll thread kept busy by
    // the task editors, the options and card slot 0.
    for (int i = 0; i < 200; ++i) {
        tInfoDuPC request;
        request.typeMessage = M::msgGetTvkStatus;
        tInfoVersPC reply;
        // A return of 0 isn't enough: the reply must also have WatchDog set, so an unfilled reply
        // counts as a failure.
        failures += SendMessageToThread(&request, &reply, 10, 1) != 0 || !reply.TvkStatus.WatchDog;
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(fake.Overlapped());
}

// ---------------------------------------------------------------- the status bar

class LinkPanelsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        form = NewMainForm();
        // The window has its own host context, so the fake is bound to that one, before any test
        // starts the link.
        fake.Bind(form->HostContext());
        form->Command(QStringLiteral("MainMenuItemWizard"))->setChecked(true);
    }
    void TearDown() override
    {
        // Destroys the window while the fake, the message recorder and the base fixture are still
        // in place.
        form.reset();
        ShellTest::TearDown();
    }
    QLabel* Panel(int i) const { return form->StatusPanel(i); }
    FakeController fake;
    RecordingMessages boxes;
    std::unique_ptr<TMainForm> form;
};

TEST_F(LinkPanelsTest, TheLinkPictureVersionAndProgramFollowTheLink)
{
    ASSERT_TRUE(form->DebugLink().StartCommThread(1));
    ASSERT_TRUE(WaitUntil([&] { return Panel(1)->toolTip() == QStringLiteral("Connecté"); }));
    EXPECT_EQ(Panel(2)->text(), QStringLiteral("OS Version 2.5"));
    EXPECT_EQ(Panel(3)->text(), QStringLiteral("DEMO"));
    EXPECT_EQ(Panel(4)->text(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(Panel(5)->text(), QStringLiteral(" 14:00:00"));
    EXPECT_GT(Panel(1)->width(), 0);
    EXPECT_FALSE(Panel(1)->pixmap().isNull());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, ReadString(366));

    fake.SetSilent(true);
    ASSERT_TRUE(WaitUntil([&] { return Panel(1)->toolTip() == QStringLiteral("Non connecté"); }));
    ASSERT_TRUE(WaitUntil([&] { return boxes.shown().size() == 2; }));
    EXPECT_EQ(boxes.shown()[1].text, ReadString(367));
    // Three more cycles of the silent link, their events collected.
    const uint64_t cycles = form->DebugLink().Thread()->Cycles() + 3;
    ASSERT_TRUE(WaitUntil([&] { return form->DebugLink().Thread()->Cycles() >= cycles; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown().size(), 2u) << "the loss is told once";

    form->DebugLink().StopCommThread();
    // No wait comes before these checks: the panels must be cleared by the time StopCommThread
    // returns.
    EXPECT_TRUE(Panel(1)->toolTip().isEmpty());
    EXPECT_EQ(Panel(1)->width(), 0);
    for (int i = 2; i <= 5; ++i)
        EXPECT_TRUE(Panel(i)->text().isEmpty()) << i;
}

TEST_F(LinkPanelsTest, ABlankProgramShowsQuestionMarksAndTheAssistantOffShowsNoBox)
{
    form->Command(QStringLiteral("MainMenuItemWizard"))->setChecked(false);
    fake.SetBlankProgram(true);
    ASSERT_TRUE(form->DebugLink().StartCommThread(1));
    ASSERT_TRUE(WaitUntil([&] { return Panel(1)->toolTip() == QStringLiteral("Connecté"); }));
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(Panel(i)->text(), QStringLiteral("?")) << i;
    // The link did come up, which with the assistant on would have shown text 366.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LinkPanelsTest, LeavingDebugModeStopsThePollThread)
{
    // DebugMode takes the result of the start, so it is true only if the poll thread was really
    // started.
    form->HostContext().DebugMode = form->DebugLink().StartCommThread(1);
    ASSERT_TRUE(form->HostContext().DebugMode);
    form->LeaveDebugMode();
    EXPECT_FALSE(form->DebugLink().IsRunning());
    EXPECT_FALSE(RequestLine().IsOpen());
}

} // namespace

namespace {

// A box for a link event runs an event loop while it is shown: a later event
// waits for it to close instead of opening a box inside it.
TEST_F(LinkPanelsTest, ALinkEventWaitsForTheBoxOfTheOneBefore)
{
    // Boxes shown one after the other take depth from 0 to 1 and back, so deepest stays 1; a box
    // opened inside another would make it 2.
    int depth = 0, deepest = 0;
    QStringList shown;
    setMessageHandler([&](const QString& text, const QString&, int) {
        ++depth;
        deepest = std::max(deepest, depth);
        shown << text;
        // While the first box is up, the link is made to fail and events are served for about 200
        // ms (20 times 10 ms). The link-down event thus arrives inside the box, where a nested box
        // could open.
        if (text == ReadString(366)) {
            fake.SetSilent(true);
            WaitUntil([&] { return !form->DebugLink().Thread()->Connected(); });
            for (int i = 0; i < 20; ++i) {   // the box stays up a while longer
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        --depth;
        return MessageResult::Ok;
    });
    ASSERT_TRUE(form->DebugLink().StartCommThread(1));
    ASSERT_TRUE(WaitUntil([&] { return shown.size() == 2; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(shown, (QStringList{ReadString(366), ReadString(367)}));
    EXPECT_EQ(Panel(1)->toolTip(), QStringLiteral("Non connecté"));
    form->DebugLink().StopCommThread();
    // The handler refers to locals of this test, so it is removed before they go, and only after
    // the link has stopped.
    setMessageHandler({});
}

// The user leaves debug mode while the box of a link event is shown.
TEST_F(LinkPanelsTest, TheLinkStopsWhileTheBoxOfALinkEventIsShown)
{
    // Stops the link from inside the box, so the code that showed the box resumes with the poll
    // thread already gone.
    setMessageHandler([&](const QString&, const QString&, int) {
        form->DebugLink().StopCommThread();
        return MessageResult::Ok;
    });
    ASSERT_TRUE(form->DebugLink().StartCommThread(1));
    ASSERT_TRUE(WaitUntil([&] { return !form->DebugLink().IsRunning(); }));
    // Delivers what the poll thread had queued before the stop: such a late event must not fill
    // the cleared panels again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(RequestLine().IsOpen());
    EXPECT_TRUE(Panel(1)->toolTip().isEmpty());
    EXPECT_TRUE(Panel(2)->text().isEmpty());
    EXPECT_EQ(fake.Closed(), 1);
    setMessageHandler({});
}

} // namespace
