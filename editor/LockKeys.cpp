/*
 * Reads the lock states by asking the X server for named keyboard indicators through Xlib and XKB.
 */
#include "editor/LockKeys.h"
#include <QGuiApplication>
#include <X11/XKBlib.h>

namespace {

bool Indicator(Display* display, const char* name)
{
    // With True, XInternAtom creates nothing: a name the server does not know gives None, read as
    // off.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return false;
    Bool on = False;
    return XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}

} // namespace

TLockKeys ReadLockKeys()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return {};
    return {Indicator(display, "Num Lock"), Indicator(display, "Caps Lock"), Indicator(display, "Scroll Lock")};
}
