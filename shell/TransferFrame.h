#pragma once
// The frame every exchange with the controller started from a menu runs in.
// In debug mode the terminal and oscilloscope windows are hidden (or, with
// the assistant on, the command is refused while one of them is open) and
// the poll thread is stopped first; CommInProgress is set exactly while the
// transfer runs, so a second command that arrives while the first one
// processes window messages does nothing; afterwards the poll thread starts
// again and the hidden windows come back.
#include <functional>

class TMainForm;

// The question asked before the transfer (inside the frame, only when no
// transfer runs): false ends the command without a transfer.
using TTransferQuestion = std::function<bool()>;

// With the assistant on, an open terminal or oscilloscope refuses a transfer
// or the end of debug mode: a box asks the user to close it first (true:
// refused).
bool RefusedByOpenWindows(TMainForm& main);

// Runs transfer inside the frame; returns true when the transfer ran.
bool RunTransferFrame(TMainForm& main, const std::function<void()>& transfer, const TTransferQuestion& question = {});
