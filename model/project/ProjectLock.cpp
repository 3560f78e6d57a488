#include "model/project/ProjectLock.h"
#include "model/project/ProjectPaths.h"
#include "model/project/ListSupport.h"
#include "model/project/NameRule.h"
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "platform/FileResolver.h"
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
constexpr uint16_t kTextOtherHostRemove = 4204;   // the same, to a tool that cannot ask: remove %1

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

// The user's answer about a lock of another machine: true when its program
// is gone and the project may be taken over.
bool otherHostGone(TProjectLock::Purpose purpose, const QString& projectFile, const QString& lockFile,
                   const Holder& holder)
{
    // A tool of the command line has nobody to ask: it says what to do.
    if (purpose == TProjectLock::Purpose::Compile) {
        ShowMessageBox(ReadString(kTextProjectInUse) + QLatin1Char('\n') + projectFile + QLatin1Char('\n') +
                           holderText(kTextOtherHostRemove,
                                      "%1 names process %2 (%3) on another machine, %4, which may still have this "
                                      "project open. If that program is gone, remove %1 and compile again.",
                                      lockFile, holder),
                       ProgramText(kTextLockCaption, "Project open in another program"), MessageStyle::IconWarning);
        return false;
    }
    return ShowMessageBox(projectFile + QLatin1Char('\n') +
                              holderText(kTextOtherHost,
                                         "%1 names process %2 (%3) on another machine, %4, which may still have "
                                         "this project open. Is that program gone? Yes takes the project over.",
                                         lockFile, holder),
                          ProgramText(kTextLockCaption, "Project open in another program"),
                          MessageStyle::YesNo | MessageStyle::IconQuestion | MessageStyle::DefaultSecond) ==
           MessageResult::Yes;
}

// The box of a project another running program holds.
void refuseHeld(TProjectLock::Purpose purpose, const QString& projectFile, const QString& lockFile,
                const Holder& holder)
{
    const QString refused = purpose != TProjectLock::Purpose::Replace
                                ? ReadString(kTextProjectInUse)
                                : ProgramText(kTextNotReplaced, "This project is open in another program: it "
                                                                "was not replaced.");
    ShowMessageBox(refused + QLatin1Char('\n') + projectFile + QLatin1Char('\n') +
                       holderText(kTextHolder, "%1 names the program that holds it: process %2 (%3) on %4.",
                                  lockFile, holder),
                   ProgramText(kTextLockCaption, "Project open in another program"), MessageStyle::IconWarning);
}

// The lock files of the folder that name this project in other letters than
// `lockFile` (a program that named the project so made them): the project is
// one whatever letters name it, and so is its lock.
QStringList otherLetters(const QString& lockFile)
{
    QStringList others;
    const QFileInfo info(lockFile);
    const QString name = info.fileName();
    for (const QString& entry : info.absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry != name && SameNameIgnoringCase(entry, name))
            others << info.absoluteDir().filePath(entry);
    return others;
}
} // namespace

TProjectLock::TProjectLock() = default;
TProjectLock::~TProjectLock() = default;

QString TProjectLock::LockFile(const QString& projectFile)
{
    const QString file = ResolveProjectFile(projectFile);
    return resolvePath(QFileInfo(file).absoluteDir().filePath(ProjectName(file) + QStringLiteral(".LCK")));
}

bool TProjectLock::Take(const QString& typed, Purpose purpose)
{
    const QString projectFile = ResolveProjectFile(typed);
    const QString lockFile = LockFile(projectFile);
    if (lock_ && QDir::cleanPath(lockFile) == QDir::cleanPath(LockFile(held_)))
        return true;
    // A lock of this project in other letters is answered as its own lock
    // would be: refused while its program runs, taken over (removed) once it
    // is gone.
    for (const QString& other : otherLetters(lockFile)) {
        QLockFile probe(other);
        const Holder holder = holderOf(probe, other);
        if (holder.state == Holder::State::Running) {
            refuseHeld(purpose, projectFile, other, holder);
            return false;
        }
        if (holder.state == Holder::State::OtherHost && !otherHostGone(purpose, projectFile, other, holder))
            return false;
        QFile::remove(other);
    }
    auto lock = std::make_unique<QLockFile>(lockFile);
    // Only a lock whose program is gone is stale, however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) {
        const Holder holder = holderOf(*lock, lockFile);
        // A program on another machine may still have the project open: the
        // user, who can look, says whether it is gone.
        const bool takeOver = holder.state == Holder::State::Gone ||
                              (holder.state == Holder::State::OtherHost && otherHostGone(purpose, projectFile, lockFile, holder));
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
        refuseHeld(purpose, projectFile, lockFile, holder);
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
