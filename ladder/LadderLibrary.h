#pragma once
// The ladder library's own state behind its three entry points: the addresses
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
// The editor while it exists (null otherwise).
TPLCMAIN* LadderWindow();
// The editor tells the library that it has closed, or that it is freed.
void LadderWindowClosed(TPLCMAIN* window);
void LadderWindowFreed(TPLCMAIN* window);
