#pragma once
// The dialer library's state behind its one entry point: the window, made by
// Open when none is open and gone when the user closes it.
#include "model/host/Libraries.h"

#include <QString>
#include <optional>

class TDialForm;

// Creates and shows the dialer window, unless one is open.
void DialerOpen(THostRef mainForm);
// The window while it is open (null otherwise).
TDialForm* DialWindow();
bool DialWindowOpen();
// The window's close tells the library that it is gone.
void DialerClosed(TDialForm* window);

// The modem call a dial set up, until a hang-up takes it down: its number
// and port. The line outlives the window (the link uses it); the program's
// Quit names it and offers to hang up first (Yes hangs up as the button
// does, No leaves the line up, Cancel keeps the program open).
struct TDialerCall {
    QString Number;
    int Port = 0;
};
void DialerCallUp(const TDialerCall& call);
void DialerCallDown();
std::optional<TDialerCall> DialerCall();
