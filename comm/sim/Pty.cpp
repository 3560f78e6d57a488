/*
 * Opens a raw pseudo-terminal pair whose non-blocking master makes a read of an empty line fail
 * with EAGAIN, which the reader counts.
 */
#include "comm/sim/Pty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

bool TPty::open(QString* error)
{
    // The message is built before close(), which may overwrite errno.
    auto fail = [&](const char* what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(errno)));
        close();
        return false;
    };
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return fail("posix_openpt");
    if (grantpt(master) != 0 || unlockpt(master) != 0)
        return fail("grantpt");
    char name[128] = {};
    if (ptsname_r(master, name, sizeof name) != 0)
        return fail("ptsname");
    path = QString::fromLocal8Bit(name);
    slave = ::open(name, O_RDWR | O_NOCTTY);
    if (slave < 0)
        return fail("open pty");
    // Without raw mode the terminal would echo the master's bytes back to it and translate CR.
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return true;
}

void TPty::close()
{
    if (slave >= 0)
        ::close(slave);
    if (master >= 0)
        ::close(master);
    // At -1 a repeated close() does nothing, even if the descriptor numbers were reused.
    slave = master = -1;
}

ssize_t TPtyReader::read(int fd, char* buffer, size_t size)
{
    const ssize_t n = ::read(fd, buffer, size);
    // Other errors and a zero return leave the count alone.
    if (n < 0 && errno == EAGAIN)
        ++emptyReads_;
    return n;
}
