// The debug view against the controller simulator: quilder-sim's engine on a
// pseudo-terminal, reached through the communication library's link, the
// program's request routine (SendMessageToThread) and its poll thread, which
// fills the status mailbox the view reads.
#include "comm/CommLink.h"
#include "comm/sim/Simulator.h"
#include "editor/TaskRequests.h"
#include "model/protocol/Frame.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "shell/DebugLink.h"
#include "shell/RequestRoutine.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/LineWait.h"
#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

namespace {

using M = tMessagePC;

// The host takes plain function pointers, so the shared link's methods are wrapped in free
// functions.
bool OpenLink(uint8_t port) { return commLink().open(port); }
void CloseLink() { commLink().close(); }
// The host's interface passes pointers and the link takes references, so neither pointer may be
// null here.
uint8_t SendToLink(tInfoDuPC* request, tInfoVersPC* reply, uint16_t timeOut, uint8_t retry)
{
    return commLink().sendMessage(*request, *reply, timeOut, retry);
}

// Two kinds of check are used. The effect of a button can be read from the simulator right after
// the click. A change made in the simulator reaches the view only through the poll thread and the
// view's timer, so a test has to wait for it.
class DebugSimTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        QString error;
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        // Maps COM1 to the simulator's pseudo-terminal. It has to be written before the thread is
        // started on port 1 below.
        ASSERT_TRUE(IniFile(home() + "/QLN.INI").writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), sim.ptyPath()));
        // All four functions are set before the link is created and its thread started, as both
        // work through this host.
        host.OpenCommDialog = &OpenLink;
        host.CloseCommDialog = &CloseLink;
        host.SendMessageToTvk = &SendToLink;
        host.SendMessageToThread = &SendMessageToThread;
        // The event task at index 1: controller numbers 1, 0, 2, 3.
        AddTasks({TActivation::Automatic, TActivation::Event, TActivation::Automatic, TActivation::Automatic});
        link = std::make_unique<TDebugLink>(host);
        ASSERT_TRUE(link->StartCommThread(1));
        // Every test starts with an established connection, so a test that fails later did not
        // fail for want of a link.
        ASSERT_TRUE(WaitFor([&] { return link->Thread()->Connected(); }, 30000));
    }
    void TearDown() override
    {
        // The teardown goes from the user to the used: the forms first, then the link with its
        // thread, and the simulator only when nothing polls it any more.
        for (int i = 0; i < TEditorTable::kEntries; ++i)
            EditorTable().DeleteText(i);
        link.reset();
        sim.stop();
        EditorTest::TearDown();
    }
    // Polls a condition until it holds or the time is up. The condition is tried before the clock
    // is read, so it is tested at least once. qWait runs the event loop between tries, which lets
    // the view's timers fire while the test waits.
    template <class F>
    static bool WaitFor(F done, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QTest::qWait(5);
        }
        return true;
    }
    // Task index 2 (controller task 2) in debug view, shown.
    TTaskFormMain* DebugView(TDebug debug = TDebug::CodeDeDebug)
    {
        // The option is set before Manual(), which decides by it whether to read the breakpoint
        // word.
        host.CompilerOptions.Debug = debug;
        QByteArray text = "PROG";
        for (int i = 2; i <= 11; ++i)
            text += "\r\nLINE" + QByteArray::number(i);
        TTaskFormMain* form = Open(kIndex, text);
        EditorTable().Manual(kIndex);
        EditorTable().Show(kIndex, 0);
        link->PublishView();
        return form;
    }
    // The requests the program sent with these codes, from the simulator's log.
    QList<tInfoDuPC> Requests(std::initializer_list<M> codes)
    {
        QList<tInfoDuPC> found;
        waitLineRead(sim);
        for (const TSimFrame& f : sim.frames()) {
            if (!f.fromProgram || f.bytes.size() < 6)
                continue;
            tInfoDuPC r;
            // Takes off the first byte and the last three before decoding. The length check above
            // ensures that at least two bytes are left. A frame that can't be decoded is skipped.
            if (readRequest(f.bytes.mid(1, f.bytes.size() - 4), r) && std::find(codes.begin(), codes.end(), r.typeMessage) != codes.end())
                found << r;
        }
        return found;
    }
    uint16_t BreakpointWord()
    {
        return sim.withModel([](TControllerModel& m) {
            // Far address 2000h:FFC4h as a flat one: 2000h times 16 plus FFC4h is 2FFC4h. The low
            // byte comes first.
            const uint32_t at = 0x20000 + kWordOffset;
            return uint16_t(m.memory[at] | m.memory[at + 1] << 8);
        });
    }
    void SetBreakpointWord(uint16_t value)
    {
        sim.withModel([&](TControllerModel& m) {
            m.memory[0x20000 + kWordOffset] = uint8_t(value);
            m.memory[0x20000 + kWordOffset + 1] = uint8_t(value >> 8);
        });
    }
    // Changes the controller's side only. The mailbox and the view still hold the old state until
    // the next poll.
    void SetTask(TStatus status, uint16_t trace)
    {
        sim.withModel([&](TControllerModel& m) {
            m.tasks[kController].status = status;
            m.tasks[kController].trace = trace;
        });
    }
    // The state in the simulator itself, so it needs no wait for the poll thread.
    TStatus TaskStatus()
    {
        return sim.withModel([](TControllerModel& m) { return m.tasks[kController].status; });
    }
    // Returns a copy taken inside withTvkData(), the same access by which the other tests write
    // the mailbox.
    TTaskStatus Mailbox()
    {
        return host.withTvkData([](TTvkData& d) { return d.ProgramStatus[kController]; });
    }
    QToolButton* Button(TTaskFormMain* form, const char* name) { return form->findChild<QToolButton*>(QLatin1String(name)); }

    static constexpr uint8_t kIndex = 2;
    // Equal to kIndex only because of the event task at index 1, which takes number 0 and leaves 1
    // to index 0 and 2 to index 2. Without an event task index 2 would be number 3. Use kIndex for
    // the editor table and this one for the simulator and the mailbox.
    static constexpr uint8_t kController = 2;
    // One word of two bytes for each controller task: FFC0h plus 4 gives FFC4h for task 2.
    static constexpr uint32_t kWordOffset = 0xFFC0 + 2 * kController;
    // Declared before the link, so that the link is destroyed first even if TearDown() did not get
    // that far.
    TSimulator sim;
    std::unique_ptr<TDebugLink> link;
};

TEST_F(DebugSimTest, ManualReadsTheBreakpointWordAndFfffShowsNoBreakpoint)
{
    // Set before the view is opened, since the word is read while switching to the debug view.
    SetBreakpointWord(0xFFFF);
    sim.clearFrames();
    TTaskFormMain* form = DebugView();
    EXPECT_EQ(form->TaskRealNum, kController);
    const QList<tInfoDuPC> reads = Requests({M::msgGetVar});
    ASSERT_EQ(reads.size(), 1);
    EXPECT_EQ(reads[0].adrVarGet, (TFarAddress{0xFFC4, 0x2000}));
    EXPECT_EQ(reads[0].nbByteGetVar, 2);
    EXPECT_EQ(form->PanelText(5), QStringLiteral("No breakpoint"));
}

// With the event task at index 1 the controller numbers are 1, 0, 2, 3: each
// view reads the breakpoint word of its own number.
TEST_F(DebugSimTest, EachTaskReadsTheBreakpointWordOfItsControllerNumber)
{
    host.CompilerOptions.Debug = TDebug::CodeDeDebug;
    // FFC0h plus twice the controller number, listed by index: index 0 is number 1 and gives
    // FFC2h, index 1 is the event task and gives FFC0h.
    const uint16_t offsets[] = {0xFFC2, 0xFFC0, 0xFFC4, 0xFFC6};
    for (uint8_t index = 0; index < 4; ++index) {
        // Cleared in each round so that the reads of the earlier tasks don't count.
        sim.clearFrames();
        Open(index, "PROG");
        EditorTable().Manual(index);
        const QList<tInfoDuPC> reads = Requests({M::msgGetVar});
        ASSERT_EQ(reads.size(), 1) << int(index);
        EXPECT_EQ(reads[0].adrVarGet, (TFarAddress{offsets[index], 0x2000})) << int(index);
        EXPECT_EQ(reads[0].nbByteGetVar, 2);
        EXPECT_EQ(reads[0].longueur, 8);
    }
}

// The poll thread brings the controller's line into the mailbox; the view
// selects it at one of its next two ticks.
TEST_F(DebugSimTest, TheSimulatorsTraceLineIsSelectedWithinTwoTicks)
{
    TTaskFormMain* form = DebugView();
    SetTask(TStatus::Suspended, 7);
    // Waiting for the mailbox first separates the delay of the poll thread from that of the view,
    // so the two ticks below measure the view alone.
    ASSERT_TRUE(WaitFor([&] { return Mailbox().Trace == 7; }, 30000));
    ASSERT_TRUE(WaitTicks(form, 2));
    EXPECT_EQ(SelectionOf(*form), (TSelection{6, 0, 5}));
    EXPECT_TRUE(Button(form, "TaskToolButtonStep")->isEnabled());
}

TEST_F(DebugSimTest, AddAClickOnLineSevenAndAddWriteSeven)
{
    TTaskFormMain* form = DebugView();
    QToolButton* add = Button(form, "TaskToolButtonAddBreakpoint");
    // The first click enters pick mode: it enables the text so that a line can be clicked. The
    // second click leaves the mode and sends the chosen line.
    add->click();
    ASSERT_TRUE(form->Memo()->isEnabled());
    EXPECT_EQ(add->property("image").toInt(), 1);
    const QTextBlock line = form->Memo()->document()->findBlockByNumber(6);
    // cursorRect() is given in viewport coordinates, so the event has to go to the viewport and
    // not to the text widget.
    QTest::mouseClick(form->Memo()->viewport(), Qt::LeftButton, {}, form->Memo()->cursorRect(QTextCursor(line)).center());
    EXPECT_EQ(form->BreakPoint, 7);
    EXPECT_EQ(form->PanelText(5), QStringLiteral("Breakpoint : 7"));
    EXPECT_NE(BreakpointWord(), 7) << "only leaving pick mode writes the word";
    add->click();
    EXPECT_FALSE(form->Memo()->isEnabled());
    EXPECT_EQ(BreakpointWord(), 7);
    const QList<tInfoDuPC> writes = Requests({M::msgSetVar});
    // A single write in all: clicking the line sent nothing.
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].adrVarSet, (TFarAddress{0xFFC4, 0x2000}));
    EXPECT_EQ(writes[0].nbByteSetVar, 2);
    EXPECT_EQ(writes[0].longueur, 14);
}

TEST_F(DebugSimTest, StepWritesFfffThenResumes)
{
    TTaskFormMain* form = DebugView();
    SetTask(TStatus::Suspended, 3);
    QToolButton* step = Button(form, "TaskToolButtonStep");
    // The button becomes usable only when the suspended state has come through the mailbox.
    // Clicking a disabled button would do nothing.
    ASSERT_TRUE(WaitFor([&] { return step->isEnabled(); }, 30000));
    sim.clearFrames();
    step->click();
    EXPECT_EQ(BreakpointWord(), 0xFFFF);
    EXPECT_EQ(TaskStatus(), TStatus::Running);
    const QList<tInfoDuPC> sent = Requests({M::msgSetVar, M::msgResume});
    ASSERT_EQ(sent.size(), 2);
    // The word has to be written before the task resumes, and the order of the log proves it.
    EXPECT_EQ(sent[0].typeMessage, M::msgSetVar);
    EXPECT_EQ(sent[1].typeMessage, M::msgResume);
    EXPECT_EQ(sent[1].numTask, kController);
}

TEST_F(DebugSimTest, RunOnARunningTaskPausesIt)
{
    TTaskFormMain* form = DebugView();
    SetTask(TStatus::Running, 1);
    QToolButton* run = Button(form, "TaskToolButtonRun");
    // Image 1 shows that the view knows the task is running. Clicked earlier, the button would
    // still act on the state known before.
    ASSERT_TRUE(WaitFor([&] { return run->property("image").toInt() == 1; }, 30000));
    sim.clearFrames();
    run->click();
    // The start and write codes are asked for as well, so that the count of one also proves that
    // neither was sent.
    const QList<tInfoDuPC> sent = Requests({M::msgstop, M::msgstart, M::msgSetVar});
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].typeMessage, M::msgstop);
    EXPECT_EQ(sent[0].numTask, kController);
    EXPECT_EQ(TaskStatus(), TStatus::Suspended);
}

TEST_F(DebugSimTest, RunOnAHaltedTaskWritesTheBreakpointAndStartsIt)
{
    TTaskFormMain* form = DebugView();
    // Set directly on the form, without pick mode, so nothing is written until Run is clicked.
    form->BreakPoint = 5;
    sim.clearFrames();
    Button(form, "TaskToolButtonRun")->click();
    EXPECT_EQ(BreakpointWord(), 5);
    EXPECT_EQ(TaskStatus(), TStatus::Running);
    const QList<tInfoDuPC> sent = Requests({M::msgstart, M::msgSetVar});
    ASSERT_EQ(sent.size(), 2);
    // Checking the second is enough: the word now holds 5, so the other of the two requests must
    // be the write.
    EXPECT_EQ(sent[1].typeMessage, M::msgstart);
}

TEST_F(DebugSimTest, WithRessourcePriseHeldNothingReachesTheSimulator)
{
    TTaskFormMain* form = DebugView();
    // Held only once the view is open, because opening it sends a read of its own.
    host.RessourcePrise = true;
    sim.clearFrames();
    CountingBeeps beeps;
    Button(form, "TaskToolButtonRun")->click();
    // Run makes two requests here, the breakpoint write and the start, and each refusal beeps
    // twice. Removing the breakpoint is one more request, hence 6 below.
    EXPECT_EQ(beeps.count(), 4);
    form->BreakPoint = 3;
    Button(form, "TaskToolButtonRemoveBreakpoint")->click();
    EXPECT_EQ(beeps.count(), 6);
    EXPECT_TRUE(Requests({M::msgGetVar, M::msgSetVar, M::msgstart, M::msgstop, M::msgResume}).isEmpty());
    host.RessourcePrise = false;
}

TEST_F(DebugSimTest, WithTheTraceCodeOnlyRunIsUsable)
{
    // Cleared before the view opens, so that a read made while opening would be seen.
    sim.clearFrames();
    TTaskFormMain* form = DebugView(TDebug::CodeDeTrace);
    EXPECT_TRUE(Requests({M::msgGetVar}).isEmpty());
    EXPECT_TRUE(Button(form, "TaskToolButtonRun")->isEnabled());
    for (const char* name : {"TaskToolButtonStep", "TaskToolButtonAddBreakpoint", "TaskToolButtonRemoveBreakpoint"})
        EXPECT_FALSE(Button(form, name)->isEnabled()) << name;
    Button(form, "TaskToolButtonRun")->click();
    EXPECT_EQ(TaskStatus(), TStatus::Running);
}

} // namespace
