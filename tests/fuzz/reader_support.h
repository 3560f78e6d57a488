#pragma once
// What the file-reader fuzz targets share: a project in a folder of its own
// under the temporary directory, its files written and read back whole, and
// message boxes answered silently (a damaged file is announced with a box,
// which is expected and no finding).
#include "platform/MessageService.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

inline void check(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
}

inline const QString& projectFolder()
{
    static const QString folder = QDir::tempPath() + QStringLiteral("/quilder-fuzz-%1").arg(getpid());
    return folder;
}

// The project file FUZZ.PRJ in a folder of this process, removed when the run
// ends; its files go in FUZZ.REP.
inline const QString& projectFile()
{
    static const QString prj = [] {
        const QString folder = projectFolder();
        QDir().mkpath(folder + QStringLiteral("/FUZZ.REP"));
        std::atexit([] { QDir(projectFolder()).removeRecursively(); });
        setMessageHandler([](const QString&, const QString&, int) { return int(MessageResult::Ok); });
        return folder + QStringLiteral("/FUZZ.PRJ");
    }();
    return prj;
}

inline QString projectPath(const char* name)
{
    return QFileInfo(projectFile()).path() + QStringLiteral("/FUZZ.REP/") + QLatin1String(name);
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), "the fixture file");
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace fuzz
