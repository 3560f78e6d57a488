#pragma once
// A scratch folder on another file system than a given folder (the tmpfs of
// /dev/shm): no hard link reaches it from there. Null where there is none, and
// the test that needs one is skipped.
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>

inline std::unique_ptr<QTemporaryDir> folderOnAnotherFileSystem(const QString& beside)
{
    struct stat here, there;
    if (::stat(QFile::encodeName(beside).constData(), &here) != 0 || ::stat("/dev/shm", &there) != 0
        || here.st_dev == there.st_dev)
        return nullptr;
    auto dir = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/quilder-test-XXXXXX"));
    return dir->isValid() ? std::move(dir) : nullptr;
}
