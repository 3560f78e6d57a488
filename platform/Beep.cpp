#include "platform/Beep.h"
#include <QApplication>
#include <QThread>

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
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(app))
        return;
    if (QThread::currentThread() == app->thread())
        QApplication::beep();
    else
        QMetaObject::invokeMethod(app, [] { QApplication::beep(); }, Qt::QueuedConnection);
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
