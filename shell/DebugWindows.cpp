#include "shell/DebugWindows.h"
#include "model/host/HostContext.h"
#include "platform/Beep.h"

#include <QApplication>
#include <QWidget>

namespace {
// The windows' own names, which their libraries give them.
constexpr const char* kDebugWindows[] = {"TermMainForm", "ScopeDialog"};
} // namespace

bool CloseDebugWindows()
{
    bool closed = true;
    for (const char* name : kDebugWindows)
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String(name) && window->isVisible())
                closed = window->close() && closed;
    return closed;
}

bool RefusedWhileAWindowRequestRuns(const THostContext& host)
{
    if (!host.RessourcePrise)
        return false;
    beep();
    return true;
}
