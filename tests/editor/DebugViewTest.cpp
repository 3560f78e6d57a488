// The debug view against a host double whose SendMessageToThread records the
// requests and answers them from a small table.
#include "editor/TaskHighlighter.h"
#include "editor/TaskRequests.h"
#include "platform/Beep.h"
#include "tests/editor/EditorTestSupport.h"
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

namespace {

struct Recorder {
    QList<tInfoDuPC> requests;
    uint16_t breakpointWord = 0;   // what a read answers
    // What the send returns: 0 for success, anything else for a failure.
    uint8_t result = 0;
};
// The host takes a plain function pointer, which can't carry an object, so the recorder is reached
// through this global. It is set only between SetUp() and TearDown(), and RecordingSend() must not
// be called outside that span.
Recorder* recorder = nullptr;

// Answers at once and within the call, so a test can look at the requests right after a click. The
// word is filled in even when the result reports a failure, which lets a test show that the view
// then ignores it.
uint8_t RecordingSend(tInfoDuPC* request, tInfoVersPC* reply, uint16_t, uint8_t)
{
    recorder->requests.append(*request);
    reply->typeMessage = request->typeMessage;
    if (request->typeMessage == tMessagePC::msgGetVar)
        reply->valeurGetVar.setW(recorder->breakpointWord);
    return recorder->result;
}

// No thread and no controller stand behind this fixture: a test writes the mailbox itself with
// SetStatus() and lets the view's timer tick to have it read.
class DebugViewTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        recorder = &sent;
        host.SendMessageToThread = &RecordingSend;
    }
    void TearDown() override
    {
        recorder = nullptr;
        EditorTest::TearDown();
    }
    // Task `index` of a project of `count` automatic tasks, in debug view.
    TTaskFormMain* DebugView(int index, int count, TDebug debug = TDebug::CodeDeDebug)
    {
        // With automatic tasks only, number 0 stays free for an event task and the controller
        // number is the index plus one. The tasks are added to those already in the list, so a
        // second call in one test needs the list emptied first.
        AddTasks(QList<TActivation>(count, TActivation::Automatic));
        host.CompilerOptions.Debug = debug;
        TTaskFormMain* form = Open(index, "PROG\r\nA = 1\r\nB = 2\r\nEND PROG");
        EditorTable().Manual(uint8_t(index));
        EditorTable().Show(uint8_t(index), 0);
        return form;
    }
    // Takes the controller number, not the index in the project: for the task at index 0 of
    // DebugView() it is 1. The trace is replaced too, by 0 when none is given.
    void SetStatus(uint8_t task, TStatus status, uint16_t trace = 0)
    {
        host.withTvkData([&](TTvkData& d) { d.ProgramStatus[task] = {status, trace}; });
    }
    QToolButton* Button(TTaskFormMain* form, const char* name)
    {
        return form->findChild<QToolButton*>(QLatin1String(name));
    }
    QList<tMessagePC> Codes() const
    {
        QList<tMessagePC> codes;
        for (const tInfoDuPC& r : sent.requests)
            codes << r.typeMessage;
        return codes;
    }
    Recorder sent;
};

using M = tMessagePC;

TEST_F(DebugViewTest, TheEventTaskIsControllerTaskZeroAndTheOthersFollowInListOrder)
{
    const QList<TActivation> list = {TActivation::Automatic, TActivation::Event, TActivation::Manual,
                                     TActivation::Automatic};
    const int expected[] = {1, 0, 2, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ControllerTaskNumber(i, list), expected[i]) << i;
    // Without an event task the numbers still start at 1, so index 2 is number 3.
    EXPECT_EQ(ControllerTaskNumber(2, QList<TActivation>(4, TActivation::Automatic)), 3);
    AddTasks(list);
    for (int i = 0; i < 4; ++i) {
        Open(i, "PROG");
        EditorTable().Manual(uint8_t(i));
        // Manual() is what gives the form its controller number.
        EXPECT_EQ(EditorTable().Form(i)->TaskRealNum, expected[i]) << i;
    }
}

// Only controller tasks 0 to 31 have a breakpoint word: task 32's would wrap
// to 2000h:0000h.
TEST_F(DebugViewTest, BreakpointWordsStayInsideTheirWindow)
{
    EXPECT_EQ(BreakpointAddress(0), (TFarAddress{0xFFC0, 0x2000}));
    EXPECT_EQ(BreakpointAddress(5), (TFarAddress{0xFFCA, 0x2000}));
    // The last word that fits: FFC0h plus 62 is FFFEh. For task 32 the sum would be 10000h, which
    // no longer fits in a 16-bit offset.
    EXPECT_EQ(BreakpointAddress(31), (TFarAddress{0xFFFE, 0x2000}));
    EXPECT_FALSE(BreakpointAddress(32).has_value());
    EXPECT_FALSE(BreakpointAddress(255).has_value());
}

TEST_F(DebugViewTest, ATaskNumberedBeyondTheWindowSendsNoBreakpointRequest)
{
    // Index 31 among automatic tasks is controller number 32, the first without a breakpoint word.
    TTaskFormMain* form = DebugView(31, 32);
    ASSERT_EQ(form->TaskRealNum, 32);
    EXPECT_TRUE(sent.requests.isEmpty()) << "no read of the breakpoint word";
    EXPECT_EQ(form->PanelText(5), QStringLiteral("No breakpoint"));
    EXPECT_FALSE(Button(form, "TaskToolButtonAddBreakpoint")->isEnabled());
    EXPECT_FALSE(Button(form, "TaskToolButtonRemoveBreakpoint")->isEnabled());
    Button(form, "TaskToolButtonRun")->click();
    SetStatus(32, TStatus::Suspended);
    ASSERT_TRUE(WaitTicks(form, 2));
    ASSERT_TRUE(Button(form, "TaskToolButtonStep")->isEnabled());
    Button(form, "TaskToolButtonStep")->click();
    // The exact list shows that Run and Step still work on such a task, but leave out the
    // breakpoint write that would otherwise go before the start or the resume.
    EXPECT_EQ(Codes(), (QList<M>{M::msgstart, M::msgResume}));
    for (const tInfoDuPC& r : sent.requests)
        EXPECT_EQ(r.numTask, 32);
}

TEST_F(DebugViewTest, WithTheDebugCodeTheBreakpointWordIsReadAndFfffShowsNoBreakpoint)
{
    // FFFFh and 0 both mean that no breakpoint is set. In the last case the answer holds 9 but the
    // send reports 3, and the 9 must not be taken over.
    const struct {
        uint16_t word;
        uint8_t result;
        uint16_t breakpoint;
        const char* panel;
    } cases[] = {
        {7, 0, 7, "Breakpoint : 7"},
        {0xFFFF, 0, 0, "No breakpoint"},
        {0, 0, 0, "No breakpoint"},
        {9, 3, 0, "No breakpoint"},   // the read failed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        sent.breakpointWord = c.word;
        sent.result = c.result;
        sent.requests.clear();
        TTaskFormMain* form = DebugView(2, 4);
        ASSERT_EQ(sent.requests.size(), 1);
        const tInfoDuPC& r = sent.requests[0];
        EXPECT_EQ(r.typeMessage, M::msgGetVar);
        EXPECT_EQ(r.longueur, 8);
        // Index 2 of four automatic tasks is number 3: FFC0h plus 6 is FFC6h.
        EXPECT_EQ(r.adrVarGet, (TFarAddress{0xFFC6, 0x2000}));
        EXPECT_EQ(r.nbByteGetVar, 2);
        EXPECT_EQ(form->BreakPoint, c.breakpoint);
        EXPECT_EQ(form->PanelText(5), QString::fromLatin1(c.panel));
        // The next round opens the same index again and adds its four tasks anew. The form has to
        // be really gone and the task list empty, or the numbers would no longer start from a
        // fresh project.
        EditorTable().DeleteText(2);
        FlushDeletes();
        while (tasks.Count() > 0) {
            tasks.First();
            tasks.Remove();
        }
    }
}

TEST_F(DebugViewTest, WithTheTraceCodeOnlyRunIsUsable)
{
    TTaskFormMain* form = DebugView(0, 2, TDebug::CodeDeTrace);
    EXPECT_TRUE(sent.requests.isEmpty());
    EXPECT_TRUE(Button(form, "TaskToolButtonRun")->isEnabled());
    for (const char* name : {"TaskToolButtonStep", "TaskToolButtonAddBreakpoint", "TaskToolButtonRemoveBreakpoint"})
        EXPECT_FALSE(Button(form, name)->isEnabled()) << name;
    // A change of state makes the timer update the buttons. This checks that it does not enable
    // the breakpoint buttons by doing so.
    SetStatus(1, TStatus::Running, 2);
    ASSERT_TRUE(WaitTicks(form, 2));
    EXPECT_FALSE(Button(form, "TaskToolButtonAddBreakpoint")->isEnabled());
    EXPECT_FALSE(Button(form, "TaskToolButtonRemoveBreakpoint")->isEnabled());
}

// Code without debugging has no breakpoint word either: like the trace code
// it leaves the breakpoint buttons disabled and reads nothing.
TEST_F(DebugViewTest, WithoutDebugCodeTheBreakpointButtonsAreDisabled)
{
    TTaskFormMain* form = DebugView(0, 2, TDebug::PasDeDebug);
    EXPECT_TRUE(sent.requests.isEmpty());
    EXPECT_TRUE(Button(form, "TaskToolButtonRun")->isEnabled());
    EXPECT_FALSE(Button(form, "TaskToolButtonAddBreakpoint")->isEnabled());
    EXPECT_FALSE(Button(form, "TaskToolButtonRemoveBreakpoint")->isEnabled());
}

// Each refused request beeps twice (the routine's and the caller's) and
// sends nothing: Run on a task that is not running beeps four times.
TEST_F(DebugViewTest, WhileRessourcePriseIsHeldEachRefusedRequestBeepsTwice)
{
    TTaskFormMain* form = DebugView(0, 2);
    // Opening the view has already read the breakpoint word, and that request is not part of the
    // count.
    sent.requests.clear();
    host.RessourcePrise = true;
    CountingBeeps beeps;
    Button(form, "TaskToolButtonRun")->click();
    EXPECT_EQ(beeps.count(), 4);
    // click() does nothing on a disabled button, so it is enabled by hand to be sure that the
    // request is tried.
    Button(form, "TaskToolButtonRemoveBreakpoint")->setEnabled(true);
    Button(form, "TaskToolButtonRemoveBreakpoint")->click();
    EXPECT_EQ(beeps.count(), 6);
    EXPECT_TRUE(sent.requests.isEmpty());
    EXPECT_TRUE(host.RessourcePrise) << "the other window's flag is left alone";
}

TEST_F(DebugViewTest, TheTimerFollowsTheTraceLineAndTheRunAndStepButtons)
{
    TTaskFormMain* form = DebugView(0, 2);
    SetStatus(1, TStatus::Running, 3);
    ASSERT_TRUE(WaitTicks(form, 2));
    EXPECT_EQ(SelectionOf(*form), (TSelection{2, 0, 5}));
    EXPECT_EQ(Button(form, "TaskToolButtonRun")->property("image").toInt(), 1);
    EXPECT_FALSE(Button(form, "TaskToolButtonStep")->isEnabled());
    SetStatus(1, TStatus::Suspended, 0);   // a trace of 0 leaves the caret
    ASSERT_TRUE(WaitTicks(form, 2));
    EXPECT_EQ(SelectionOf(*form), (TSelection{2, 0, 5}));
    EXPECT_EQ(Button(form, "TaskToolButtonRun")->property("image").toInt(), 0);
    EXPECT_TRUE(Button(form, "TaskToolButtonStep")->isEnabled());
    // The text has only four lines.
    SetStatus(1, TStatus::Suspended, 99);  // beyond the text: the caret stays
    ASSERT_TRUE(WaitTicks(form, 2));
    EXPECT_EQ(SelectionOf(*form), (TSelection{2, 0, 5}));
}

TEST_F(DebugViewTest, NormalGivesTheTextBackForEditing)
{
    TTaskFormMain* form = DebugView(0, 1);
    EXPECT_FALSE(form->Memo()->isEnabled());
    EXPECT_TRUE(form->Memo()->isReadOnly());
    // The debug view detaches the highlighter from the text, and Normal() has to attach it to the
    // same document again.
    EXPECT_EQ(form->Highlighter()->document(), nullptr);
    EditorTable().Normal(0);
    EXPECT_TRUE(form->Memo()->isEnabled());
    EXPECT_FALSE(form->Memo()->isReadOnly());
    EXPECT_EQ(form->Highlighter()->document(), form->Memo()->document());
    EXPECT_FALSE(form->Modified()) << "switching views changes nothing of the text";
    QByteArray dest;
    EXPECT_FALSE(EditorTable().GetText(0, &dest));
    // isVisible() is true only if the window itself is shown, which DebugView() has done. Each
    // view shows its own bar and hides the other's.
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("TaskDebugCoolBar"))->isVisible());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("TaskMainCoolBar"))->isVisible());
}

} // namespace
