#pragma once
// The ladder library's own state behind its four entry points: the addresses
// Open keeps, the one editor window and the opened flag (LadderState).
#include "model/host/Libraries.h"

class TPLCMAIN;

void LadderOpen(THostRef mainForm, TCardList** cardList, TVarList** varList);
// Focuses the open editor (the path is then ignored: the editor stays on its
// own task), or creates and shows one for the task path.
void LadderShow(const QString& path);
// Frees the editor at once, without generating; the diagram is saved first,
// since the program calls this only when it ends.
void LadderHide();
// Closes the open editor through its own close, as its quit button does:
// the diagram stored, the task text generated and read back by the main
// window, the question on a refusal. True when no editor is left open (none
// was, or it closed); false when the user kept it open.
bool LadderClose();
// Hands the open editor's text back without closing it or writing anything
// (TPLCMAIN::HandBack): into *text, empty when there is none. True when no
// editor is open or the command may go on.
bool LadderHandBack(QByteArray* text);
// Stores the open editor's diagram in the open project (TPLCMAIN::Store);
// true when none is open or it was stored.
bool LadderStore();
// Frees the open editor without storing or generating anything.
void LadderDrop();
// The editor while it exists (null otherwise).
TPLCMAIN* LadderWindow();
// The editor tells the library that it has closed, or that it is freed.
void LadderWindowClosed(TPLCMAIN* window);
void LadderWindowFreed(TPLCMAIN* window);
