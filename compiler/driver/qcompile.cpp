// qcompile PROJECT.PRJ [TASK]: compiles a project (or checks one task) from the
// command line, the way the main window does: the project is loaded with the
// project model, the compiler's Open is bound by name and called with the
// compiler options of the project file. The Open bound is that of
// libquilder-compiler.so, the compiler library without its window, so the
// tool loads Qt Core only. Prints nothing and exits 0 on
// success; prints "TASK:POSITION: TEXT" and exits 1 on a compile error in a
// task, "qcompile: TEXT" for one that belongs to no task (another program
// compiles the project, memory ran out); exits 2, writing nothing, when the
// project cannot be loaded, the task named is not one of its tasks or the
// compiler cannot be bound. It refuses what the program's Open refuses
// (ProjectChecks.h, the lists' checks, the compile options' ranges) and a
// project another program has open, whose lock it holds while it compiles.
// Every refusal is the program's box, line by line, each line after
// "qcompile: ", its first line the reason; the tool speaks English (the
// language of the compiler's own texts), from the program's language file.
// Memory that runs out anywhere ends it with one message and exit 1, its lock
// released and nothing it staged left behind.
#include "model/project/CardList.h"
#include "model/project/CompileOptionKeys.h"
#include "model/project/ConstList.h"
#include "model/project/ListSupport.h"
#include "model/project/NameRule.h"
#include "model/project/ProjectChecks.h"
#include "model/project/ProjectNames.h"
#include "model/project/ProjectLock.h"
#include "model/project/ProjectPaths.h"
#include "model/host/HostContext.h"
#include "model/host/Libraries.h"
#include "model/services/FixedLanguage.h"
#include "model/services/Language.h"
#include "model/services/SystemReason.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "platform/CommitRecord.h"
#include "platform/FileResolver.h"
#include "platform/FileSizeLimit.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <exception>
#include <functional>
#include <new>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using OpenFn = decltype(TCompilerLibrary::Open);

// Blocks held for the whole run; volatile, since no one reads them and the
// compiler would otherwise leave out allocations nothing uses.
void* volatile heldBlock;

// A whole compile touches about a megabyte of fresh heap (the task images it
// keeps, the page files it builds), and each first touch of a 4 KB page is a
// page fault: on a virtual machine some 10 us each, a tenth of the compile.
// So the heap goes on from a 2 MB boundary, in a stretch the kernel may back
// with transparent huge pages (offered "always" or on request): one fault
// for all of it. The heap below the boundary is held by one block that is
// never touched (address space, not memory), and memory freed stays in the
// heap until the exit, this tool's run being short. Where huge pages are not
// to be had, the heap only grows in larger steps.
void continueHeapOnHugePages()
{
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    constexpr size_t kProbe = 256 << 10, kChunkHeader = 2 * sizeof(size_t);
    mallopt(M_MMAP_THRESHOLD, 4 << 20);   // blocks up to 4 MB from the heap itself
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 6 << 20);   // the growth below reaches well past a boundary
    heldBlock = std::malloc(kProbe);   // more than the heap has free: it grows
    void* probe = heldBlock;
    if (!probe) {
        // No room for the step asked (a small data limit): the heap goes back
        // to its own settings, or every later allocation would ask as much.
        mallopt(M_TOP_PAD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        return;
    }
    const uintptr_t start = uintptr_t(probe) - kChunkHeader;
    std::free(probe);   // the heap's free end begins where the probe did
    mallopt(M_TOP_PAD, 128 << 10);
    // Past the probe's end, whose header the heap wrote.
    const uintptr_t boundary = (start + kProbe + 2 * kChunkHeader + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = uintptr_t(sbrk(0));
    // Nothing for a heap that did not grow by the break as asked (one in mapped memory).
    if (end < start || end - start > kProbe + (8 << 20) || boundary + kHugePage > end
        || madvise(reinterpret_cast<void*>(boundary), end - boundary, MADV_HUGEPAGE) != 0)
        return;
    heldBlock = std::malloc(boundary - start - kChunkHeader);
}

// The program's folder of the installed tree beside this tool (tools/ and
// bin/): the compiler library and the language files.
QString installedProgramFolder() { return QDir::cleanPath(programFolder() + "/../bin"); }

// libquilder-compiler.so of the installed tree (the program folder, once set
// to it), or the file named by QUILDER_KRDCOP (KRDCOP.so itself, for one).
OpenFn bindCompiler()
{
    QString path = qEnvironmentVariable("QUILDER_KRDCOP");
    if (path.isEmpty())
        path = programFolder() + "/libquilder-compiler.so";
    void* lib = dlopen(QDir::cleanPath(path).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return nullptr;
    return reinterpret_cast<OpenFn>(dlsym(lib, "Open"));
}

struct Project {
    TCardList cards;
    TConstList consts;
    TVarList vars;
    TTaskList tasks;
    TCompilerOptions options;

    bool load(const QString& projectFile)
    {
        // A missing card file is an empty rack, read as nothing (the
        // program's box about it would explain nothing here); one that is
        // there must load. The task texts stay on the disk: the compiler
        // reads each task file itself, and says so when one cannot be read
        // or is too long.
        // The compile options first, as the program's open reads them.
        if (!ReadCompilerOptions(projectFile, options))
            return false;
        const bool cardsOk = !fileExists(TCardList::CardFile(projectFile)) || cards.ReadFromFile(projectFile);
        return cardsOk && consts.ReadFromFile(projectFile, nullptr) && vars.ReadFromFile(projectFile, nullptr) &&
            tasks.ReadFromFile(projectFile, nullptr, nullptr, TTaskList::Texts::LeftOnDisk) &&
            CheckProjectNames(projectFile, &cards, &consts, &vars, &tasks);
    }
};

// What an end by memory that ran out where no handler is on the stack must
// still undo, without the heap: the lock file this run holds, and what the
// compile staged in the project folder (unless a commit's record is there:
// the next compile finishes that commit from the staged files). The paths are
// kept as bytes beforehand. Staged files there are this run's: the project's
// lock keeps every other program from compiling it.
struct LeftBehind {
    char lockFile[4096] = {};
    char folder[4096] = {};
    char commitRecord[4096] = {};
};
LeftBehind leftBehind;

void keepPath(char (&to)[4096], const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (size_t(bytes.size()) < sizeof to)
        std::memcpy(to, bytes.constData(), size_t(bytes.size()) + 1);
}

// The staged outputs in the project folder, when no commit's record is there.
void removeStaged() noexcept
{
    if (!leftBehind.folder[0] || ::access(leftBehind.commitRecord, F_OK) == 0)
        return;
    const int fd = ::open(leftBehind.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    static const char kStaged[] = ".staged";
    constexpr size_t kStagedLength = sizeof kStaged - 1;
    alignas(dirent64) char entries[8192];
    for (ssize_t n; (n = ::getdents64(fd, entries, sizeof entries)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            const size_t length = std::strlen(entry->d_name);
            if (entry->d_name[0] == '.' && length > kStagedLength &&
                std::memcmp(entry->d_name + length - kStagedLength, kStaged, kStagedLength) == 0)
                ::unlinkat(fd, entry->d_name, 0);
            at += entry->d_reclen;
        }
    }
    ::close(fd);
}

void removeWhatThisRunLeft() noexcept
{
    removeStaged();
    if (leftBehind.lockFile[0])
        ::unlink(leftBehind.lockFile);
}

// Heap held back for the end of a run whose memory ran out: the first
// allocation that fails gives it back before the failure unwinds, so that the
// destructors on the way (the staged outputs removed, the lock released) and
// the message find room.
void* volatile reserve;
constexpr size_t kReserve = 256 << 10;

void giveBackReserveAndFail()
{
    std::free(reserve);
    reserve = nullptr;
    throw std::bad_alloc();
}

// The same words as the compiler's text for memory that ran out, in English
// as every line of this tool: written without the heap.
[[noreturn]] void outOfMemory()
{
    removeWhatThisRunLeft();
    static const char message[] = "qcompile: Out of memory: the compile was stopped, and nothing of it was kept.\n";
    (void)!::write(STDERR_FILENO, message, sizeof message - 1);
    std::_Exit(1);
}

// Each line of a text after "qcompile: "; empty lines are left out.
void printLines(FILE* to, const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        std::fprintf(to, "qcompile: %s\n", line.toLocal8Bit().constData());
}

// Why a project file is not one to open, before it is read: it is not there,
// or is a folder or no regular file (a device, a pipe: read, it would never
// end or never start). Empty when it is a file.
QString notAFile(const QString& projectFile)
{
    const QFileInfo info(projectFile);
    const auto why = [&projectFile](uint16_t number, const char* words) {
        return ProgramText(number, words) + QLatin1Char('\n') + projectFile;
    };
    if (!info.exists())
        return why(3863, "This project file does not exist:");
    if (info.isDir())
        return why(3864, "This project file is a folder, not a file:");
    if (!info.isFile())
        return why(3865, "This project file is not a regular file:");
    return QString();
}

int run(int argc, char** argv);
// The compile of a project whose lock is taken: the load, the checks of the
// task named, the compile itself and what it says.
int compileLoaded(const QStringList& args, QString projectFile, THostContext& host, Project& project,
                  const std::function<int()>& cannotLoad);

}   // namespace

int main(int argc, char** argv)
{
    FailWritesPastTheFileSizeLimit();
    continueHeapOnHugePages();
    reserve = std::malloc(kReserve);
    std::set_new_handler([] {
        if (!reserve)
            throw std::bad_alloc();
        giveBackReserveAndFail();
    });
    // Memory that runs out anywhere, even where no handler is on the stack,
    // ends the run with a message and exit 1, not a signal.
    std::set_terminate([] {
        try {
            if (std::exception_ptr failure = std::current_exception())
                std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            outOfMemory();
        } catch (...) {
        }
        removeWhatThisRunLeft();
        static const char message[] = "qcompile: Internal error: the compile was stopped.\n";
        (void)!::write(STDERR_FILENO, message, sizeof message - 1);
        std::_Exit(1);
    });
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
}

namespace {

int run(int argc, char** argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});   // it prints nothing
    // No window is shown and no event is waited for, so no application
    // object is made at all: the compile needs none, and its start-up (the
    // locale, the event dispatcher) would cost a small compile a good part of
    // its time.
    qputenv("QUILDER_COMPILE_NO_WINDOW", "1");
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // --help asks for the usage (it is no file name); an empty project name
    // or a wrong count of arguments is answered with it.
    static const char usage[] = "usage: qcompile PROJECT.PRJ [TASK]\n";
    if (args.size() == 2 && args[1] == QLatin1String("--help")) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (args.size() < 2 || args.size() > 3 || args[1].isEmpty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    // The texts of the project model's boxes are the program's, in English:
    // a text is read from the language file only when one is said.
    setProgramFolder(installedProgramFolder());
    SetLanguageRessource(QStringLiteral("Quilder.STR"));
    FixLanguage(1);
    // Boxes of the project model (a damaged file) are answered, not shown;
    // their texts explain an exit code 2.
    QStringList boxes;
    setMessageHandler([&boxes](const QString& text, const QString&, int) {
        boxes << text;
        return int(MessageResult::Ok);
    });
    auto cannotLoad = [&boxes] {
        for (const QString& text : boxes)
            printLines(stderr, text);
        return 2;
    };

    FolderListingScope listings;   // the project's folders listed once for the load and the compile
    QString projectFile = ResolveProjectFile(args[1]);
    THostContext host;
    SetHost(&host);
    auto project = std::make_unique<Project>();
    // A project another program has open is not written to: its lock is held
    // for the whole compile.
    TProjectLock lock;
    if (const QString why = notAFile(projectFile); !why.isEmpty()) {
        boxes << why;
        return cannotLoad();
    }
    if (!CheckProjectToOpen(projectFile) || !lock.Take(projectFile, TProjectLock::Purpose::Compile))
        return cannotLoad();
    // A lock file there now is this run's (where none can be made, the
    // project is compiled without one).
    if (QFile::exists(TProjectLock::LockFile(projectFile)))
        keepPath(leftBehind.lockFile, TProjectLock::LockFile(projectFile));
    keepPath(leftBehind.folder, resolvePath(ProjectFolder(projectFile)));
    keepPath(leftBehind.commitRecord, ProjectCommitRecord(projectFile));
    // Once the lock is released another program may take it and compile:
    // from then on nothing of the folder is this run's to remove. Memory that
    // runs out while the lock is held sweeps what the compile staged first.
    const auto notOurs = qScopeGuard([] { leftBehind = {}; });
    try {
        return compileLoaded(args, projectFile, host, *project, cannotLoad);
    } catch (const std::bad_alloc&) {
        removeStaged();
        throw;
    }
}

int compileLoaded(const QStringList& args, QString projectFile, THostContext& host, Project& project,
                  const std::function<int()>& cannotLoad)
{
    if (!project.load(projectFile))
        return cannotLoad();
    // The compiler checks the last task when it is given a name that no task
    // has; from the command line that is a mistyped name, refused before any
    // file is touched. A task is named as the compiler reads its name (RUN t1
    // starts T1): the case of a to z does not count.
    QString taskName;
    if (args.size() == 3) {
        for (const TTask* t : AllItems(project.tasks))
            if (SameNameIgnoringCase(t->Name, args[2]))
                taskName = t->Name;
        if (taskName.isEmpty()) {
            printLines(stderr, ProgramText(3866, "No task is named %2 in the project %1.").arg(args[1], args[2]));
            return 2;
        }
    }
    OpenFn open = bindCompiler();
    if (!open) {
        // The loader's words say whether memory ran out.
        const char* bindFailure = dlerror();
        if (bindFailure && (std::strstr(bindFailure, "memory") || std::strstr(bindFailure, "map")))
            throw std::bad_alloc();
        printLines(stderr, ProgramText(3867, "The compiler library cannot be loaded: %1")
                               .arg(QString::fromLocal8Bit(bindFailure ? bindFailure : "")));
        return 2;
    }

    host.CardList = &project.cards;
    host.ConstList = &project.consts;
    host.VarList = &project.vars;
    host.TaskList = &project.tasks;
    host.CompilerOptions = project.options;
    uint16_t errPos = 0;
    QString errText;
    open(&projectFile, &host.CardList, &host.ConstList, &host.VarList, &host.TaskList, &errPos, &taskName, &errText,
         &host.CompilerOptions);
    SetHost(nullptr);
    if (errText.isEmpty())
        return 0;
    // A compile that failed has discarded what it staged; one cut short by
    // memory that ran out may not have had the room to.
    removeStaged();
    // An error of no task (another program compiles the project, memory ran
    // out) is the tool's own line.
    if (taskName.isEmpty())
        printLines(stderr, errText);
    else
        std::printf("%s:%u: %s\n", taskName.toLocal8Bit().constData(), unsigned(errPos),
                    errText.toLocal8Bit().constData());
    return 1;
}

}   // namespace
