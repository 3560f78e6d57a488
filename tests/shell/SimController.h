#pragma once
// The controller simulator as a test's controller: build/tools/quilder-sim
// started in a process of its own with the given switches, its
// pseudo-terminal mapped to a COM port in the test's QLN.INI, and stopped
// with the test.
//
// The process is started with posix_spawn, not QProcess: QProcess's child
// shares the parent's memory until it runs the program, which corrupts a
// race checker's view of the parent's threads.
#include <QString>
#include <QStringList>
#include <sys/types.h>

class SimController {
public:
    ~SimController() { Stop(); }
    // Starts the simulator and maps COM<port> to its pseudo-terminal; false
    // (with the reason in Error()) when it does not start.
    bool Start(const QStringList& switches, int port = 1);
    void Stop();
    QString Pty() const { return pty_; }
    QString Error() const { return error_; }

private:
    QString ReadFirstLine(int fd);

    pid_t pid_ = -1;
    QString pty_;
    QString error_;
};
