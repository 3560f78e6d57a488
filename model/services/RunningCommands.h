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

// What a window leaves behind it past its own close that the program's Quit
// must not leave without a word (a modem call still up). Each is asked at
// Quit, before the project's questions: its function may ask the user and
// finish what it asked for; false keeps the program open (Cancel).
class TQuitQuestion {
public:
    explicit TQuitQuestion(std::function<bool()> ask);
    ~TQuitQuestion();
    TQuitQuestion(const TQuitQuestion&) = delete;
    TQuitQuestion& operator=(const TQuitQuestion&) = delete;

private:
    std::function<bool()> ask_;
};

// Asks every quit question in turn; false at the first one answered Cancel.
bool AskQuitQuestions();
