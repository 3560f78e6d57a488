#include "platform/Beep.h"
#include <QApplication>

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
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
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
