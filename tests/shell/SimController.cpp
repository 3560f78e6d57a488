/*
 * Runs the simulator as a child process, learns its pseudo-terminal from the first line it prints
 * and enters that name under [Ports] in QLN.INI. Start needs QUILDER_HOME to be set, because the
 * path of the ini file is built from it. The child's id stays in pid_ even when a later step of
 * Start fails, so Stop can still end and reap the process.
 */
#include "tests/shell/SimController.h"
#include "platform/IniFile.h"
#include "tests/support/TestSupport.h"
#include <QFile>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

bool SimController::Start(const QStringList& switches, int port)
{
    const QByteArray program = QFile::encodeName(binaryPath(QStringLiteral("tools/quilder-sim")));
    std::vector<QByteArray> args{program};
    for (const QString& s : switches)
        args.push_back(s.toLocal8Bit());
    std::vector<char*> argv;
    // The pointers lead into buffers owned by args, so args must be complete before they are taken
    // and must outlive the spawn.
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        error_ = QStringLiteral("no pipe");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const int spawned = posix_spawn(&pid_, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, read reports end of file if the child exits without
    // printing a line.
    close(out[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(out[0]);
        error_ = QStringLiteral("quilder-sim could not be started");
        return false;
    }
    pty_ = ReadFirstLine(out[0]);
    close(out[0]);
    if (pty_.isEmpty()) {
        error_ = QStringLiteral("quilder-sim printed no pseudo-terminal");
        return false;
    }
    IniFile ini(qEnvironmentVariable("QUILDER_HOME") + QStringLiteral("/QLN.INI"));
    if (!ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port), pty_)) {
        error_ = QStringLiteral("QLN.INI could not be written");
        return false;
    }
    return true;
}

// The first line of the simulator's output, waited for up to 10 s.
QString SimController::ReadFirstLine(int fd)
{
    QByteArray line;
    pollfd p{fd, POLLIN, 0};
    while (!line.contains('\n') && poll(&p, 1, 10000) > 0) {
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, n);
    }
    // Without a line feed indexOf gives -1 and left(-1) an empty string, which Start reports as a
    // missing pseudo-terminal.
    return QString::fromLocal8Bit(line.left(line.indexOf('\n'))).trimmed();
}

void SimController::Stop()
{
    // Makes a second call, such as the destructor's, do nothing; kill with -1 would signal every
    // process the user may signal.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    // waitpid gives 0 while the child still runs. 500 rounds of 10 ms make the 5 s before SIGKILL,
    // and the loop then goes on until the child is reaped.
    for (int round = 0; waitpid(pid_, &status, WNOHANG) == 0; ++round) {
        if (round == 500)   // 5 s: it does not end by itself
            kill(pid_, SIGKILL);
        usleep(10000);
    }
    pid_ = -1;
}
