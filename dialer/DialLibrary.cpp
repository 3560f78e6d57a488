#include "dialer/DialLibrary.h"

#include "dialer/DialForm.h"
#include "dialer/DialTexts.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/RunningCommands.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

namespace {

bool AskAtQuit();

// The window lives in the library's code: when the program releases the
// library while the window is still open, the window goes first.
struct TDialLibraryState {
    QPointer<TDialForm> window;
    bool open = false;
    THostRef host = nullptr;   // the program's, from the last Open
    std::optional<TDialerCall> call;
    TQuitQuestion quit{AskAtQuit};
    ~TDialLibraryState()
    {
        if (window && QCoreApplication::instance())
            delete window.data();
    }
};

TDialLibraryState& state()
{
    static TDialLibraryState s;
    return s;
}

} // namespace

void DialerOpen(THostRef mainForm)
{
    TDialLibraryState& s = state();
    if (s.open && s.window) {
        // Asked for again while it is open: the one window comes forward.
        s.window->raise();
        s.window->activateWindow();
        return;
    }
    if (s.open || !mainForm || !*mainForm)
        return;
    s.host = mainForm;
    s.open = true;
    s.window = new TDialForm(mainForm, (*mainForm)->MainWindow);
    s.window->show();
}

TDialForm* DialWindow() { return state().window.data(); }
bool DialWindowOpen() { return state().open; }

void DialerClosed(TDialForm* window)
{
    if (state().window == window) {
        state().open = false;
        state().window = nullptr;
    }
}

void DialerCallUp(const TDialerCall& call) { state().call = call; }
void DialerCallDown() { state().call.reset(); }
std::optional<TDialerCall> DialerCall() { return state().call; }

namespace {

// At Quit: a hang-up under way ends first (it may take the call down); a call
// still up is named, and Yes hangs it up as the button does, in the window
// (opened again when the user had closed it), before the program goes on.
bool AskAtQuit()
{
    TDialLibraryState& s = state();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialer = qobject_cast<TDialForm*>(window))
            dialer->WaitForSequence();
    if (!s.call)
        return true;
    const int answer = ShowMessageBox(ReadString(dialtext::CallUpAtQuit).arg(s.call->Number).arg(s.call->Port),
                                      ReadString(dialtext::Caption),
                                      MessageStyle::YesNoCancel | MessageStyle::IconQuestion);
    if (answer == MessageResult::Cancel)
        return false;
    if (answer != MessageResult::Yes)
        return true;
    if (!s.window)
        DialerOpen(s.host);
    if (s.window) {
        s.window->DialButtonHangupClick();
        s.window->WaitForSequence();
    }
    return true;
}

} // namespace
