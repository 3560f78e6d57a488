#pragma once
// A pseudo-terminal for a peer that stands where a serial device would: the
// master side (non-blocking) for the peer, the slave side opened raw and kept
// open by the peer so that the line never hangs up between the clients that
// open it by its path.
#include <QString>

struct TPty {
    int master = -1;
    int slave = -1;
    QString path;   // the slave's device, which clients open

    // Opens both sides; false (with the failing call and the system's reason)
    // on failure, with whatever was opened closed again.
    bool open(QString* error = nullptr);
    void close();
};
