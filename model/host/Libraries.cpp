/*
 * Keeps the shared library tables and host pointer.
 */
#include "model/host/Libraries.h"

TLibraries& Libraries()
{
    static TLibraries tables;
    return tables;
}

static THostContext* theHost = nullptr;

THostContext* Host() { return theHost; }
void SetHost(THostContext* host) { theHost = host; }
// Holders see a later SetHost through it.
THostRef HostAddress() { return &theHost; }
