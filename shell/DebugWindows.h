#pragma once
// The terminal and the oscilloscope hold settings of the project they were
// shown for (the watch list, the channels, the trigger, their places in
// [Terminal] and [Scope]). They belong to that project: its close closes them
// as their user closes them, so each saves into its own project's file, and
// no window of one project is left to write into the next. The close comes
// before the project's poll thread stops, since their requests need it.
//
// A window refuses while a request or a drawing of its own runs (it beeps);
// the project then stays open, and the window's work ends as it began.
#include <initializer_list>

// Closes the terminal and oscilloscope windows that are open; false when one
// of them refused.
bool CloseDebugWindows();

// Closes the shown top-level windows of these names (the names their
// libraries give them) through their own close; false when one refused.
bool CloseWindowsNamed(std::initializer_list<const char*> names);

struct THostContext;
// A window's request runs (the oscilloscope reading its record out, which
// the clear of the record ends): the poll thread it waits on does not stop
// under it, for the end of debug mode or for a transfer. Beeps and returns
// true then.
bool RefusedWhileAWindowRequestRuns(const THostContext& host);
