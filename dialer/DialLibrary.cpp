#include "dialer/DialLibrary.h"

#include "dialer/DialForm.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The window lives in the library's code: when the program releases the
// library while the window is still open, the window goes first.
struct TDialLibraryState {
    QPointer<TDialForm> window;
    bool open = false;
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
