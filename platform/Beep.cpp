#include "platform/Beep.h"
#include "platform/WindowSide.h"

namespace {
std::function<void()>& hook()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void beep()
{
    if (hook()) {
        hook()();
        return;
    }
    // The sound is the window side's; a program without windows makes none.
    if (windowSide().beep)
        windowSide().beep();
}

void setBeepHook(std::function<void()> h)
{
    hook() = std::move(h);
}

CountingBeeps::CountingBeeps()
{
    setBeepHook([this] { ++count_; });
}

CountingBeeps::~CountingBeeps()
{
    setBeepHook({});
}
