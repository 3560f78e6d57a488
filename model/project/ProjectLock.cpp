#include "model/project/ProjectLock.h"
#include "model/project/ProjectPaths.h"
#include "model/project/ListSupport.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "platform/MessageService.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <csignal>

namespace {
constexpr uint16_t kTextProjectInUse = 3013;   // the project is open in another program
constexpr uint16_t kTextLockCaption = 3400;
constexpr uint16_t kTextNotReplaced = 3417;    // Save As or Copy onto a project open elsewhere
constexpr uint16_t kTextHolder = 3406;         // %1 the lock file names the holder: %2 process, %3 program, %4 host
// The holder named by the lock file was a process of this machine that
// no longer runs.
bool holderIsGone(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host, program;
    if (!lock.getLockInfo(&pid, &host, &program) || pid <= 0)
        return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}
} // namespace

TProjectLock::TProjectLock() = default;
TProjectLock::~TProjectLock() = default;

QString TProjectLock::LockFile(const QString& projectFile)
{
    return QFileInfo(projectFile).absoluteDir().filePath(ProjectName(projectFile) + QStringLiteral(".LCK"));
}

bool TProjectLock::Take(const QString& projectFile, Purpose purpose)
{
    if (lock_ && QDir::cleanPath(LockFile(projectFile)) == QDir::cleanPath(LockFile(held_)))
        return true;
    auto lock = std::make_unique<QLockFile>(LockFile(projectFile));
    // Only a lock whose process is gone is stale, however old it is.
    lock->setStaleLockTime(0);
    // A lock left by a program that is gone, on a file system without file
    // locks (where the lock file cannot take over a stale lock itself), is
    // removed by hand, and taken.
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError && holderIsGone(*lock)) {
        QFile::remove(LockFile(projectFile));
        lock->tryLock(0);
    }
    if (!lock->isLocked()) {
        if (lock->error() != QLockFile::LockFailedError) {
            // No lock file can be made here: the folder cannot be written.
            Release();
            held_ = projectFile;
            return true;
        }
        qint64 pid = 0;
        QString host, program;
        lock->getLockInfo(&pid, &host, &program);
        const QString refused = purpose == Purpose::Open
                                    ? ReadString(kTextProjectInUse)
                                    : ProgramText(kTextNotReplaced, "This project is open in another program: it "
                                                                    "was not replaced.");
        ShowMessageBox(refused + QLatin1Char('\n') + projectFile + QLatin1Char('\n') +
                           ProgramText(kTextHolder, "%1 names the program that holds it: process %2 (%3) on %4.")
                               .arg(QFileInfo(LockFile(projectFile)).fileName())
                               .arg(pid)
                               .arg(program, host),
                       ProgramText(kTextLockCaption, "Project open in another program"), MessageStyle::IconWarning);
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
