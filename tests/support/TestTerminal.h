#pragma once
// A pseudo-terminal for tests that give a program a terminal where it expects
// a file (a log shown live): its path, and what was written to it read back
// at its other end. The terminal is raw, so the bytes come back as written;
// its own side stays open while the object lives, so that it never hangs up.
// Also the Qt warnings printed while a WarningCatcher lives.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

class TestTerminal {
public:
    TestTerminal()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        char name[128] = {};
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0)
            return;
        side_ = ::open(name, O_RDWR | O_NOCTTY);
        if (side_ < 0)
            return;
        termios raw{};
        tcgetattr(side_, &raw);
        cfmakeraw(&raw);
        tcsetattr(side_, TCSANOW, &raw);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        path_ = QString::fromLocal8Bit(name);
    }
    ~TestTerminal()
    {
        if (side_ >= 0)
            ::close(side_);
        if (master_ >= 0)
            ::close(master_);
    }
    TestTerminal(const TestTerminal&) = delete;
    TestTerminal& operator=(const TestTerminal&) = delete;

    // Empty when no terminal could be made.
    QString path() const { return path_; }
    // Everything written to the terminal so far.
    QByteArray received()
    {
        char chunk[4096];
        for (ssize_t n; master_ >= 0 && (n = ::read(master_, chunk, sizeof chunk)) > 0;)
            received_.append(chunk, n);
        return received_;
    }

private:
    int master_ = -1;
    int side_ = -1;
    QString path_;
    QByteArray received_;
};

// Keeps the warnings Qt prints while it lives (one catcher at a time).
class WarningCatcher {
public:
    WarningCatcher() { previous_ = qInstallMessageHandler(&WarningCatcher::take); seen().clear(); }
    ~WarningCatcher() { qInstallMessageHandler(previous_); }
    QStringList warnings() const { return seen(); }

private:
    static QStringList& seen()
    {
        static QStringList lines;
        return lines;
    }
    static void take(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            seen() << text;
    }
    QtMessageHandler previous_;
};
