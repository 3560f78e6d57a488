#include "scope/ScopeLibrary.h"
#include "model/services/Language.h"
#include "scope/ScopeDialog.h"

#include <QPointer>

namespace {

struct TScopeLibraryState {
    THostRef mainForm = nullptr;
    TCardList** cardList = nullptr;
    QPointer<TScopeDialog> window;
    bool opened = false;
};

TScopeLibraryState& state()
{
    static TScopeLibraryState s;
    return s;
}

} // namespace

void ScopeOpen(THostRef mainForm, TCardList** cardList)
{
    SetLanguageRessource(QStringLiteral("KRDSCO.STR"));
    state().mainForm = mainForm;
    state().cardList = cardList;
    state().opened = false;
}

void ScopeShow()
{
    TScopeLibraryState& s = state();
    if (!s.mainForm || !s.cardList)
        return;
    if (s.opened && s.window) {
        s.window->raise();
        s.window->activateWindow();
        return;
    }
    s.window = new TScopeDialog(s.mainForm, s.cardList, (*s.mainForm)->MainWindow);
    s.window->show();
    s.opened = true;
}

void ScopeHide()
{
    TScopeLibraryState& s = state();
    if (!s.opened)
        return;
    s.opened = false;
    if (!s.window)
        return;
    // What the user changed in the window (its settings, its place) is kept
    // as its own close keeps it: the program hides it before a transfer and
    // when debug mode ends.
    s.window->SaveScopeSettings();
    // A window whose handler is running (a readout or a drawing lets window
    // messages through) is hidden now and freed once that handler is over.
    if (s.window->Busy()) {
        s.window->FreeWhenIdle();
    } else {
        delete s.window.data();
    }
    s.window = nullptr;
}

TScopeDialog* ScopeWindow() { return state().window.data(); }
bool ScopeIsOpened() { return state().opened; }

void ScopeClosed(TScopeDialog* window)
{
    if (state().window == window) {
        state().opened = false;
        state().window = nullptr;
    }
}
