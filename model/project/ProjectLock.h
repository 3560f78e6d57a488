#pragma once
// The lock a program holds on the project it has open, so that two programs
// never write over each other's saves: a lock file beside the project file
// (<name>.LCK in the folder of <name>.PRJ, so that copies of the project's
// .REP folder never carry it) that names the holding process (its number,
// program and host). A second program that opens the project finds the lock
// and is told who holds it; a lock whose process is gone (a program that was
// killed or crashed) is taken over, and so is a lock file that names no
// process (left empty or cut short by a crash or a full disk) when no running
// program holds it. A lock naming this very program that none of its locks
// holds is its own left-over (a Close that could not remove it) and is taken
// back. A lock of another machine cannot be checked from here:
// the user is asked, with its host and process named, whether to take the
// project over. A folder where no lock file can be made (read-only) is opened
// without one: nothing can be saved there either.
#include <QString>
#include <memory>

class QLockFile;

class TProjectLock {
public:
    TProjectLock();
    ~TProjectLock();
    TProjectLock(const TProjectLock&) = delete;
    TProjectLock& operator=(const TProjectLock&) = delete;

    // The lock file of a project, named after the project file as it is on
    // disk (ResolveProjectFile) and found whatever its own letters.
    static QString LockFile(const QString& projectFile);

    // Takes the lock of that project, however its path is typed (the lock
    // files of the project in other letters count as its lock). False
    // when another running program holds it: a box has said which (the lock
    // held before is kept then). A lock held before on another project is
    // released once the new one is taken.
    // The box's first line says what was refused: by default that the
    // project was not opened (Save As and Copy: not replaced). A compile
    // from the command line cannot ask whether a lock of another machine is
    // left over: it is refused with the lock file to remove.
    enum class Purpose { Open, Replace, Compile };
    bool Take(const QString& projectFile, Purpose purpose = Purpose::Open);
    void Release();
    // The project file whose lock is held, as on disk (empty: none).
    const QString& Held() const { return held_; }

private:
    std::unique_ptr<QLockFile> lock_;
    QString held_;
};
