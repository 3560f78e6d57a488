#pragma once
// The oscilloscope library's own state behind its three entry points: the
// addresses Open keeps, the one window and the opened flag.
#include "model/host/Libraries.h"

class TScopeDialog;

void ScopeOpen(THostRef mainForm, TCardList** cardList);
// Focuses the open window, or creates and shows it.
void ScopeShow();
// Frees the window at once, without its close handlers (nothing saved,
// ScopeOpened kept).
void ScopeHide();
// The window while it exists (null otherwise), and the opened flag.
TScopeDialog* ScopeWindow();
bool ScopeIsOpened();
// The window's close tells the library that it is gone.
void ScopeClosed(TScopeDialog* window);
