#include "model/project/ProjectLock.h"
#include "model/project/ProjectPaths.h"
#include "model/project/ListSupport.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/MessageService.h"
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace {
constexpr uint16_t kTextProjectInUse = 3013;   // the project is open in another program
constexpr uint16_t kTextProjectCaption = 102;
} // namespace

TProjectLock::TProjectLock() = default;
TProjectLock::~TProjectLock() = default;

QString TProjectLock::LockFile(const QString& projectFile)
{
    return QFileInfo(projectFile).absoluteDir().filePath(ProjectName(projectFile) + QStringLiteral(".LCK"));
}

bool TProjectLock::Take(const QString& projectFile)
{
    if (lock_ && QDir::cleanPath(LockFile(projectFile)) == QDir::cleanPath(LockFile(held_)))
        return true;
    auto lock = std::make_unique<QLockFile>(LockFile(projectFile));
    // Only a lock whose process is gone is stale, however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError) {
            // No lock file can be made here: the folder cannot be written.
            Release();
            held_ = projectFile;
            return true;
        }
        qint64 pid = 0;
        QString host, program;
        lock->getLockInfo(&pid, &host, &program);
        ShowMessageBox(WithDetail(ReadString(kTextProjectInUse), projectFile,
                                  QStringLiteral("held by process %1 (%2) on %3").arg(pid).arg(program, host)),
                       ReadString(kTextProjectCaption), MessageStyle::IconWarning);
        return false;
    }
    Release();
    lock_ = std::move(lock);
    held_ = projectFile;
    return true;
}

void TProjectLock::Release()
{
    lock_.reset();   // unlocks: the file is removed
    held_.clear();
}
