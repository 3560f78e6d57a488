#pragma once
// Why a serial device could not be opened, found by looking at the device
// itself. The serial port class words a device locked by another program and
// a device the user may not open alike (a "permission error"), and in
// English; every opener of a serial port (the controller link, the memory
// clear through it, the dialer) asks here instead, and says the cause in the
// program's language.
#include <QString>

enum class TPortCause {
    Missing,     // no such device, or none mapped to the port
    InUse,       // another program holds it open (or its lock file)
    Denied,      // the user may not open it
    NotSerial,   // the device is not a terminal
    Settings,    // the port's settings cannot be applied
    Other,       // the system refuses it for another reason
};

// The cause of a failed opening of this device (a path; empty when no device
// is mapped). Looks at the device and its lock files (a program that holds a
// serial device locks it: a lock file, or the terminal's exclusive mode),
// and opens the device for a moment when nothing else tells.
TPortCause portOpenCause(const QString& device);
