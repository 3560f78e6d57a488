#pragma once
// The dialer library's state behind its one entry point: the window, made by
// Open when none is open and gone when the user closes it.
#include "model/host/Libraries.h"

class TDialForm;

// Creates and shows the dialer window, unless one is open.
void DialerOpen(THostRef mainForm);
// The window while it is open (null otherwise).
TDialForm* DialWindow();
bool DialWindowOpen();
// The window's close tells the library that it is gone.
void DialerClosed(TDialForm* window);
