// The editor window's debug view: the text follows the line the task runs in
// the controller (read from the status mailbox every 200 ms), Run starts or
// pauses the task, Step runs it to its next line, and one breakpoint line is
// picked in the text and written into the task's breakpoint word. Requests go
// through the window's request routine SendMessageToTvk.
#include "editor/EditorPictures.h"
#include "editor/EditorTable.h"
#include "editor/TaskFormMain.h"
#include "editor/TaskHighlighter.h"
#include "editor/TaskRequests.h"
#include "model/host/HostContext.h"
#include "platform/Beep.h"
#include <QCursor>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

THostContext* TTaskFormMain::Host() const { return table_.Host(); }

bool TTaskFormMain::HasBreakpointWord() const { return BreakpointAddress(TaskRealNum).has_value(); }

// Images: "image" is 0 or 1 (the Run button running, the Add button picking).
void TTaskFormMain::SetButtonImage(QToolButton* button, int image)
{
    button->setProperty("image", image);
    if (button == runButton_)
        button->setIcon(EditorPicture(image ? QStringLiteral("TASKRUN1") : QStringLiteral("TASKRUN0")));
    else if (button == addButton_)
        button->setIcon(EditorPicture(image ? QStringLiteral("TASKBRK1") : QStringLiteral("TASKBRK0")));
}

// Leaves the debug view for editing. Stopping the timer matters because a tick would otherwise go
// on moving the caret to the running line.
void TTaskFormMain::Normal()
{
    memo_->setEnabled(true);
    memo_->setReadOnly(false);
    timer_->stop();
    highlighter_->setDocument(memo_->document());
    mainCoolBar_->show();
    debugCoolBar_->hide();
}

void TTaskFormMain::Manual()
{
    const THostContext* host = Host();
    // Set before anything else because the breakpoint address, the status lookup and the requests
    // all go by this number.
    TaskRealNum = ControllerTaskNumber(TaskNumber, Activations(table_.TaskList()));
    FirstTime = true;
    timer_->start();
    memo_->setEnabled(false);
    // Read-only outlasts the disabling: picking a breakpoint enables the memo again, and the text
    // must not change then.
    memo_->setReadOnly(true);
    highlighter_->setDocument(nullptr);
    mainCoolBar_->hide();
    debugCoolBar_->show();
    const TDebug debug = host ? host->CompilerOptions.Debug : TDebug::PasDeDebug;
    const bool breakpoints = debug == TDebug::CodeDeDebug && HasBreakpointWord();
    stepButton_->setEnabled(debug != TDebug::CodeDeTrace);
    addButton_->setEnabled(breakpoints);
    removeButton_->setEnabled(breakpoints);
    if (debug == TDebug::CodeDeDebug)
        ReadBreakpoint();
}

void TTaskFormMain::ReadBreakpoint()
{
    // Stays 0, meaning none, when the task has no word or the read fails.
    BreakPoint = 0;
    if (const std::optional<TFarAddress> at = BreakpointAddress(TaskRealNum)) {
        TTaskRequest r = ReadBreakpointRequest(*at);
        tInfoVersPC reply;
        if (SendMessageToTvk(r.request, reply, r.timeOut, r.retry) == 0)
            BreakPoint = reply.valeurGetVar.W();
        // StepClicked leaves this marker in the same word; kept as a line, it would be written
        // back by the next Run.
        if (BreakPoint == kStepBreakpoint)
            BreakPoint = 0;
    }
    ShowBreakpoint();
}

void TTaskFormMain::ShowBreakpoint()
{
    SetPanel(5, BreakPoint == 0 ? QStringLiteral("No breakpoint") : QStringLiteral("Breakpoint : %1").arg(BreakPoint));
}

// The task's state and line in the status mailbox, read under its lock.
TTaskStatus TTaskFormMain::ControllerStatus() const
{
    THostContext* host = Host();
    if (!host)
        return {};
    return host->withTvkData(
        [this](TTvkData& d) { return TaskRealNum < d.ProgramStatus.size() ? d.ProgramStatus[TaskRealNum] : TTaskStatus{}; });
}

void TTaskFormMain::TaskTimerTimer()
{
    const THostContext* host = Host();
    if (!host)
        return;
    const TTaskStatus status = ControllerStatus();
    const int trace = status.Trace;
    // Trace counts lines from 1 and blocks count from 0, so Trace 5 selects block 4; Trace 0 moves
    // nothing.
    const QTextBlock line = memo_->document()->findBlockByNumber(trace - 1);
    // The caret moves only when the line has changed, or once when FirstTime is set, so the
    // selection is not remade at every tick.
    if (trace > 0 && line.isValid() && (FirstTime || memo_->textCursor().blockNumber() != trace - 1)) {
        FirstTime = false;
        QTextCursor c(line);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        memo_->setTextCursor(c);
        RefreshPosition();
    }
    SetButtonImage(runButton_, status.Status == TStatus::Running ? 1 : 0);
    const TDebug debug = host->CompilerOptions.Debug;
    // From the first tick on, this replaces the state Manual gave the button: a step is offered
    // only while the task is suspended.
    stepButton_->setEnabled(status.Status == TStatus::Suspended);
    removeButton_->setEnabled(BreakPoint > 0 && debug == TDebug::CodeDeDebug && HasBreakpointWord());
}

// ---------------------------------------------------------------- buttons

// Writes the breakpoint word; false (and a beep) when the write failed. A
// task without a word (numbered beyond the window) sends nothing.
bool TTaskFormMain::WriteBreakpoint(uint16_t line)
{
    const std::optional<TFarAddress> at = BreakpointAddress(TaskRealNum);
    if (!at)
        return true;
    TTaskRequest r = WriteBreakpointRequest(*at, line);
    tInfoVersPC reply;
    if (SendMessageToTvk(r.request, reply, r.timeOut, r.retry) == 0)
        return true;
    beep();
    return false;
}

bool TTaskFormMain::TaskRequest(tMessagePC code)
{
    TTaskRequest r = TaskCommandRequest(code, TaskRealNum);
    tInfoVersPC reply;
    if (SendMessageToTvk(r.request, reply, r.timeOut, r.retry) == 0)
        return true;
    beep();
    return false;
}

void TTaskFormMain::RunClicked()
{
    if (ControllerStatus().Status == TStatus::Running) {
        TaskRequest(tMessagePC::msgstop);
        return;
    }
    // Written before the start, since a step may have left its marker in the word; this puts back
    // the picked line, or 0 for none.
    WriteBreakpoint(BreakPoint);
    TaskRequest(tMessagePC::msgstart);
}

void TTaskFormMain::StepClicked()
{
    // The marker has to be in place before the task resumes, or it would run past the next line.
    // BreakPoint keeps the picked line for the next Run.
    WriteBreakpoint(kStepBreakpoint);
    TaskRequest(tMessagePC::msgResume);
}

void TTaskFormMain::AddBreakpointClicked()
{
    // The button works in two clicks, told apart by whether the memo is enabled. The first frees
    // the caret for picking by enabling the memo and stopping the timer; the second ends picking
    // and writes whatever BreakPoint holds by then.
    if (!memo_->isEnabled()) {
        memo_->setEnabled(true);
        timer_->stop();
        SetButtonImage(addButton_, 1);
        return;
    }
    memo_->setEnabled(false);
    timer_->start();
    SetButtonImage(addButton_, 0);
    if (!WriteBreakpoint(BreakPoint))
        BreakPoint = 0;
    // Picking may have moved the caret, so the next tick selects the running line afresh, even if
    // the caret is already on it.
    FirstTime = true;
}

void TTaskFormMain::RemoveBreakpointClicked()
{
    BreakPoint = 0;
    SetPanel(5, QStringLiteral("No Breakpoint"));
    if (!WriteBreakpoint(0))
        return;
    removeButton_->setEnabled(false);
    // Removing during picking also ends the picking, as a second click on Add would.
    if (memo_->isEnabled()) {
        memo_->setEnabled(false);
        timer_->start();
        SetButtonImage(addButton_, 0);
    }
}

uint8_t TTaskFormMain::SendMessageToTvk(tInfoDuPC request, tInfoVersPC& reply, uint16_t timeOut, uint8_t retry)
{
    THostContext* host = Host();
    // RessourcePrise marks a request under way; a second one is refused with 1, not queued. The
    // callers take 0 as success.
    if (!host || host->RessourcePrise) {
        beep();
        return 1;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    host->RessourcePrise = true;
    const uint8_t result = host->SendMessageToThread ? host->SendMessageToThread(&request, &reply, timeOut, retry) : 1;
    host->RessourcePrise = false;
    QGuiApplication::restoreOverrideCursor();
    return result;
}
