#include "ladder/LadderLibrary.h"
#include "ladder/LadderFile.h"
#include "ladder/LadderForm.h"
#include "ladder/LadderModel.h"
#include "model/host/HostContext.h"
#include "model/services/Language.h"

#include <QPointer>

namespace {
QPointer<TPLCMAIN>& window()
{
    static QPointer<TPLCMAIN> w;
    return w;
}

THostContext* host()
{
    THostContext** address = LadderState().MainForm;
    return address ? *address : nullptr;
}
} // namespace

void LadderOpen(THostRef mainForm, TCardList** cardList, TVarList** varList)
{
    SetLanguageRessource(QStringLiteral("KRDLAD.STR"));
    TLadderState& s = LadderState();
    s.MainForm = mainForm;
    s.CardList = cardList;
    s.VarList = varList;
    s.LadderOpened = false;
}

void LadderShow(const QString& path)
{
    TLadderState& s = LadderState();
    if (!s.MainForm)
        return;   // Open comes first
    if (s.LadderOpened && window()) {
        window()->raise();
        window()->activateWindow();
        return;
    }
    s.TaskPath = path;
    if (THostContext* h = host())
        h->LadderTaskPath = path;
    window() = new TPLCMAIN(host() ? host()->MainWindow : nullptr);
    if (window()->Held()) {
        // The load has said why: the editor does not open, and nothing is
        // ever stored over the diagram it could not read.
        delete window().data();
        window() = nullptr;
        if (THostContext* h = host())
            h->LadderTaskPath.clear();
        return;
    }
    window()->setWindowFlag(Qt::Window, true);
    window()->show();
    s.LadderOpened = true;
}

void LadderHide()
{
    TLadderState& s = LadderState();
    if (!s.LadderOpened)
        return;
    s.LadderOpened = false;
    if (TPLCMAIN* w = window()) {
        w->SaveAtExit();
        delete w;
    }
    window() = nullptr;
}

bool LadderClose()
{
    TPLCMAIN* w = window();
    if (!LadderState().LadderOpened || !w)
        return true;
    if (w->FormCloseQuery())
        return true;
    w->raise();
    w->activateWindow();
    return false;
}

bool LadderStore()
{
    TPLCMAIN* w = window();
    const bool stored = !LadderState().LadderOpened || !w || w->Store();
    // Diagrams stored before their task was saved (a new or renamed task
    // closed before the save) get their [Ladder] entry now that the project
    // file names them.
    if (THostContext* h = host())
        RecordStoredSizes(h->ProjectFile);
    return stored;
}

void LadderDrop()
{
    TLadderState& s = LadderState();
    if (!s.LadderOpened)
        return;
    s.LadderOpened = false;
    TPLCMAIN* w = window();
    LadderWindowClosed(w);
    delete w;
}

bool LadderHandBack(QByteArray* text)
{
    TPLCMAIN* w = window();
    if (text)
        text->clear();
    if (!LadderState().LadderOpened || !w)
        return true;
    if (w->HandBack(text))
        return true;
    w->raise();
    w->activateWindow();
    return false;
}

TPLCMAIN* LadderWindow() { return window().data(); }

void LadderWindowClosed(TPLCMAIN* w)
{
    if (window() == w) {
        window() = nullptr;
        if (THostContext* h = host())
            h->LadderTaskPath.clear();
    }
}

void LadderWindowFreed(TPLCMAIN* w)
{
    if (window() == w) {
        window() = nullptr;
        LadderState().LadderOpened = false;
    }
}
