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
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr uint16_t kTextProjectInUse = 3013;   // the project is open in another program
constexpr uint16_t kTextLockCaption = 3400;
constexpr uint16_t kTextNotReplaced = 3417;    // Save As or Copy onto a project open elsewhere
constexpr uint16_t kTextHolder = 3406;         // %1 the lock file names the holder: %2 process, %3 program, %4 host
constexpr uint16_t kTextOtherHost = 3820;      // %1 the lock file, %2 process, %3 program, %4 host; take it over?

// Who the lock file names, and whether that program can still hold it.
struct Holder {
    enum class State { Running, Gone, OtherHost } state = State::Running;
    qint64 pid = 0;
    QString program, host;
};

// A program that holds a lock keeps its lock file locked (flock) for as long
// as it runs: a lock file nobody has locked is left over.
bool lockedByAProgram(const QString& lockFile)
{
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

// A lock file that names no process (empty or cut short by a crash or a full
// disk) is left over unless a program holds it at this moment. One naming a
// process of this machine is left over once that process has ended; one of
// another machine cannot be checked from here. One naming this very program
// that none of its locks holds is its own left-over (a Close that could not
// remove it): it is taken back.
Holder holderOf(const QLockFile& lock, const QString& lockFile)
{
    Holder holder;
    if (!lock.getLockInfo(&holder.pid, &holder.host, &holder.program) || holder.pid <= 0) {
        if (!lockedByAProgram(lockFile))
            holder.state = Holder::State::Gone;
        return holder;
    }
    if (!holder.host.isEmpty() && holder.host != QSysInfo::machineHostName())
        holder.state = Holder::State::OtherHost;
    else if (holder.pid == qint64(::getpid()))
        holder.state = lockedByAProgram(lockFile) ? Holder::State::Running : Holder::State::Gone;
    else if (::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH)
        holder.state = Holder::State::Gone;
    return holder;
}

// The holder as the boxes name it.
QString holderText(uint16_t number, const char* withoutLanguageFile, const QString& lockFile, const Holder& holder)
{
    return ProgramText(number, withoutLanguageFile)
        .arg(QFileInfo(lockFile).fileName())
        .arg(holder.pid)
        .arg(holder.program, holder.host);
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
    const QString lockFile = LockFile(projectFile);
    auto lock = std::make_unique<QLockFile>(lockFile);
    // Only a lock whose program is gone is stale, however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) {
        const Holder holder = holderOf(*lock, lockFile);
        // A program on another machine may still have the project open: the
        // user, who can look, says whether it is gone.
        const bool takeOver =
            holder.state == Holder::State::Gone ||
            (holder.state == Holder::State::OtherHost &&
             ShowMessageBox(projectFile + QLatin1Char('\n') +
                                holderText(kTextOtherHost,
                                           "%1 names process %2 (%3) on another machine, %4, which may still have "
                                           "this project open. Is that program gone? Yes takes the project over.",
                                           lockFile, holder),
                            ProgramText(kTextLockCaption, "Project open in another program"),
                            MessageStyle::YesNo | MessageStyle::IconQuestion | MessageStyle::DefaultSecond) ==
                 MessageResult::Yes);
        if (holder.state == Holder::State::OtherHost && !takeOver)
            return false;
        // The left-over lock file goes, and the lock is taken.
        if (takeOver) {
            if (!QFile::remove(lockFile) && QFileInfo::exists(lockFile)) {
                // The folder cannot be written: the project is used without
                // a lock, as where no lock file can be made.
                Release();
                held_ = projectFile;
                return true;
            }
            lock->tryLock(0);
        }
    }
    if (!lock->isLocked()) {
        if (lock->error() != QLockFile::LockFailedError) {
            // No lock file can be made here: the folder cannot be written.
            Release();
            held_ = projectFile;
            return true;
        }
        Holder holder;
        lock->getLockInfo(&holder.pid, &holder.host, &holder.program);
        const QString refused = purpose == Purpose::Open
                                    ? ReadString(kTextProjectInUse)
                                    : ProgramText(kTextNotReplaced, "This project is open in another program: it "
                                                                    "was not replaced.");
        ShowMessageBox(refused + QLatin1Char('\n') + projectFile + QLatin1Char('\n') +
                           holderText(kTextHolder, "%1 names the program that holds it: process %2 (%3) on %4.",
                                      lockFile, holder),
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
