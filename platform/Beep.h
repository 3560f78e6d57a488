#pragma once
// The one beep of the system (a refused input, a busy link). Tests count them.
#include <functional>

void beep();
void setBeepHook(std::function<void()> hook);   // empty: the real beep

class CountingBeeps {
public:
    CountingBeeps();
    ~CountingBeeps();
    int count() const { return count_; }
private:
    int count_ = 0;
};
