#pragma once
// A read or write that the serial port started and that waits on its
// PendingStack for WaitLastOperation (or is dropped when the port closes).
// Nothing completes into a record behind the port's back: the device's own
// buffers hold the bytes, and a pending read gives them to the caller's
// string only inside WaitLastOperation.
#include <QByteArray>

struct TOperation {
    enum Kind : int { Read, Write };
    Kind kind = Read;
    int count = 0;                 // bytes asked
    qint64 writeEnd = 0;           // a write: the port's count of queued bytes once it is queued
    QByteArray* target = nullptr;  // a read: the caller's string
    bool completed = false;        // a read that completed at once
    int done = 0;                  // ... and its byte count
    int purgeMark = 0;             // the purges of its direction when it started
};
