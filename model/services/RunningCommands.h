#pragma once
// Commands that run for long in a window of their own (a terminal command of
// a large count, a long paste) and the commands of the program that must end
// them first: a project's Close and the program's Quit stop every running
// command before they ask anything, so that a question answered Cancel
// leaves nothing running that the user meant to end.
#include <functional>

// A window's way of stopping what it runs, known to the program while the
// window exists. The function is called with nothing running too: it then
// does nothing.
class TRunningCommands {
public:
    explicit TRunningCommands(std::function<void()> stop);
    ~TRunningCommands();
    TRunningCommands(const TRunningCommands&) = delete;
    TRunningCommands& operator=(const TRunningCommands&) = delete;

private:
    std::function<void()> stop_;
};

// Stops what every window runs: each ends after its exchange in flight and
// says that it was stopped.
void StopRunningCommands();
