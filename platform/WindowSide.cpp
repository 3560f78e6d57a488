/*
 * Holds one process-wide table of function pointers; the cursor calls do nothing while theirs are
 * null.
 */
#include "platform/WindowSide.h"
#include <QtGlobal>

WindowSide& windowSide()
{
    static WindowSide side;
    return side;
}

const WindowSide& windowSideFor(const void* control)
{
    const WindowSide& side = windowSide();
    // rowCount stands for the whole table here; a null control passes unchecked.
    if (control && !side.rowCount)
        qFatal("A list box or menu was handed to the project model, but the window side of the core library "
               "(libquilder-core) is not loaded");
    return side;
}

void pushBusyCursor()
{
    if (windowSide().pushBusyCursor)
        windowSide().pushBusyCursor();
}

void popBusyCursor()
{
    if (windowSide().popBusyCursor)
        windowSide().popBusyCursor();
}
