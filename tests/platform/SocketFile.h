#pragma once
// A file that exists but that nobody, not even root, can open: a socket.
#include <QString>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

inline QString makeSocketFile(const QString& path)
{
    const QByteArray name = path.toLocal8Bit();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, name.constData(), sizeof addr.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    ::close(fd);
    return path;
}
