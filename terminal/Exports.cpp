// The terminal library KRDTER: the entry points the program binds by name.
// Open keeps the addresses it is given; Show creates (or focuses) the
// window; Hide frees it without its close steps.
#include "model/host/HostContext.h"
#include "model/host/Libraries.h"
#include "model/services/Language.h"
#include "terminal/TermMainForm.h"
#include <QPointer>
#include <type_traits>

namespace {

struct TTermLibrary {
    TTermContext Context;
    QPointer<TTermMainForm> TermWindow;   // null once the window is gone
    bool TermWindowExists() const { return !TermWindow.isNull(); }
};

TTermLibrary& Library()
{
    static TTermLibrary library;
    return library;
}

// The library's language file, named once when it is loaded.
const bool kLanguageNamed = [] {
    SetLanguageRessource(QStringLiteral("KRDTER.STR"));
    return true;
}();

} // namespace

QUILDER_EXPORT void Open(THostRef host, TCardList** cardList, TVarList** varList, TTaskList** taskList)
{
    TTermLibrary& l = Library();
    l.Context = {host, cardList, varList, taskList};
    l.TermWindow.clear();
}

QUILDER_EXPORT void Show()
{
    TTermLibrary& l = Library();
    if (!l.Context.MainForm)
        return;
    if (l.TermWindowExists()) {
        l.TermWindow->activateWindow();
        l.TermWindow->raise();
        return;
    }
    l.TermWindow = new TTermMainForm(l.Context);
    l.TermWindow->ShowWithPlacement();
}

QUILDER_EXPORT void Hide()
{
    TTermLibrary& l = Library();
    if (l.TermWindowExists())
        l.TermWindow->HideAndFree();
    l.TermWindow.clear();
}

// Each entry point has exactly the type the program binds it with.
static_assert(std::is_same_v<decltype(&Open), decltype(TTerminalLibrary::Open)>);
static_assert(std::is_same_v<decltype(&Show), decltype(TTerminalLibrary::Show)>);
static_assert(std::is_same_v<decltype(&Hide), decltype(TTerminalLibrary::Hide)>);
