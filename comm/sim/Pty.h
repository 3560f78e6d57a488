#pragma once
// A pseudo-terminal for a peer that stands where a serial device would: the
// master side (non-blocking) for the peer, the slave side opened raw and kept
// open by the peer so that the line never hangs up between the clients that
// open it by its path.
#include <QString>
#include <atomic>
#include <sys/types.h>

struct TPty {
    int master = -1;
    int slave = -1;
    QString path;   // the slave's device, which clients open

    // Opens both sides; false (with the failing call and the system's reason)
    // on failure, with whatever was opened closed again.
    bool open(QString* error = nullptr);
    void close();
};

// Reads a peer's master side (non-blocking) and counts the reads that found
// the line empty, so that whoever watches the peer can tell it has read the
// line to its end. A writer's bytes reach the master through the kernel's own
// worker, so a queue that looks empty at one glance proves nothing; a read
// that finds nothing does, since the kernel hands on what is pending before it
// answers so. lineReadSince(lineMark()) thus holds once every byte written
// before lineMark() has been read and, the peer handling each read before its
// next one, handled. The peer reads whenever it looks at the line, ready or
// not.
class TPtyReader {
public:
    ssize_t read(int fd, char* buffer, size_t size);
    quint64 lineMark() const { return emptyReads_.load(); }
    // Two empty reads after the mark: the second began after the mark.
    bool lineReadSince(quint64 mark) const { return emptyReads_.load() >= mark + 2; }

private:
    std::atomic<quint64> emptyReads_{0};
};
