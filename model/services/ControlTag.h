#pragma once
// A control's text number (its "tag") and its objectName, given in one call
// when a window is built. The tag is what the language lookup translates the
// control by; the objectName is what scripts and tests find it by.
//
// Kept apart from Language.h so that a library's own headers can name their
// controls without taking in the per-module language lookups.
#include <QString>

class QObject;

// The dynamic property that holds a control's text number.
inline constexpr const char* kTagProperty = "tag";
void setTag(QObject* object, int tag);
int tagOf(const QObject* object);

// named() lives in a namespace of its own that no Qt type belongs to, so that
// argument-dependent lookup never brings it in beside a library's own helper
// of the same name; each user takes it in with `using ui::named;`.
namespace ui {

// Names a control and, given a text number (above 0), tags it; returns the
// control so that it can be named where it is made.
template <class W>
W* named(W* control, const char* name, int tag = 0)
{
    control->setObjectName(QLatin1String(name));
    if (tag > 0)
        setTag(control, tag);
    return control;
}

} // namespace ui
