/*
 * Asks shown top-level windows, picked by object name, to close through their own close(), and
 * beeps when a request still holds the host.
 */
#include "shell/DebugWindows.h"
#include "model/host/HostContext.h"
#include "platform/Beep.h"

#include <QApplication>
#include <QWidget>

namespace {
// The windows' own names, which their libraries give them.
constexpr std::initializer_list<const char*> kDebugWindows = {"TermMainForm", "ScopeDialog"};
} // namespace

bool CloseWindowsNamed(std::initializer_list<const char*> names)
{
    bool closed = true;
    // close() stands left of &&, so a window is still asked after an earlier one refused.
    for (const char* name : names)
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String(name) && window->isVisible())
                closed = window->close() && closed;
    return closed;
}

bool CloseDebugWindows()
{
    return CloseWindowsNamed(kDebugWindows);
}

bool RefusedWhileAWindowRequestRuns(const THostContext& host)
{
    if (!host.RessourcePrise)
        return false;
    beep();
    return true;
}
