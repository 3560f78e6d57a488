// qcompile PROJECT.PRJ [TASK]: compiles a project (or checks one task) from the
// command line, the way the main window does: the project is loaded with the
// project model, the compiler's Open is bound by name and called with the
// compiler options of the project file. The Open bound is that of
// libquilder-compiler.so, the compiler library without its window, so the
// tool loads Qt Core only. Prints nothing and exits 0 on
// success; prints "TASK:POSITION: TEXT" and exits 1 on a compile error; exits 2,
// writing nothing, when the project cannot be loaded, the task named is not
// one of its tasks or the compiler cannot be bound. It refuses what the
// program's Open refuses (ProjectChecks.h, the lists' checks) and a project
// another program has open, whose lock it holds while it compiles. Memory that
// runs out ends it with a message and exit 1.
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/ProjectChecks.h"
#include "model/project/ProjectNames.h"
#include "model/project/ProjectLock.h"
#include "model/host/HostContext.h"
#include "model/host/Libraries.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "platform/FileResolver.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramFolder.h"
#include <QDir>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <new>
#include <malloc.h>
#include <sys/mman.h>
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

// The options as the main window reads them from the project file, from one
// read of it: each value as IniFile::readInteger gives it.
TCompilerOptions readOptions(const QString& projectFile)
{
    const auto sections = IniFile(projectFile).readSectionsValues({"Vesk", "Compile", "Multitasking"});
    auto integer = [&](int section, const char* key, int def) {
        for (const auto& [name, value] : sections[section]) {
            if (name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) {
                bool ok = false;
                const int v = value.toInt(&ok, 10);
                return ok ? v : def;
            }
        }
        return def;
    };
    TCompilerOptions o;
    o.Vesk = TVesk(integer(0, "Modele", 1));
    o.Debug = TDebug(integer(1, "Debug", 0));
    o.Parenthese = integer(1, "Parenthese", 0) != 0;
    o.TempsMaxTache = integer(2, "MaxTime", 66000);
    o.TempsMaxModeNormal = integer(2, "NormalPriority", 660000);
    return o;
}

// libquilder-compiler.so of the installed tree beside this tool (tools/ and
// bin/), or the file named by QUILDER_KRDCOP (KRDCOP.so itself, for one).
OpenFn bindCompiler()
{
    QString path = qEnvironmentVariable("QUILDER_KRDCOP");
    if (path.isEmpty())
        path = programFolder() + "/../bin/libquilder-compiler.so";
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

    bool load(const QString& projectFile)
    {
        // A missing card file is an empty rack; one that is there must load.
        // The task texts stay on the disk: the compiler reads each task file
        // itself, and says so when one cannot be read or is too long.
        bool cardsOk = cards.ReadFromFile(projectFile) || !fileExists(TCardList::CardFile(projectFile));
        return cardsOk && consts.ReadFromFile(projectFile, nullptr) && vars.ReadFromFile(projectFile, nullptr) &&
            tasks.ReadFromFile(projectFile, nullptr, nullptr, TTaskList::Texts::LeftOnDisk) &&
            CheckProjectNames(projectFile, &cards, &consts, &vars, &tasks);
    }
};

[[noreturn]] void outOfMemory()
{
    static const char message[] = "qcompile: out of memory\n";
    (void)!::write(STDERR_FILENO, message, sizeof message - 1);
    std::_Exit(1);
}

int run(int argc, char** argv);

}   // namespace

int main(int argc, char** argv)
{
    continueHeapOnHugePages();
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
        static const char message[] = "qcompile: internal error\n";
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
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: qcompile PROJECT.PRJ [TASK]\n");
        return 2;
    }
    // Boxes of the project model (a damaged file) are answered, not shown;
    // their texts explain an exit code 2.
    QStringList boxes;
    setMessageHandler([&boxes](const QString& text, const QString&, int) {
        boxes << text;
        return int(MessageResult::Ok);
    });
    auto cannotLoad = [&boxes](const QString& why) {
        for (const QString& text : boxes)
            std::fprintf(stderr, "qcompile: %s\n", text.toLocal8Bit().constData());
        std::fprintf(stderr, "qcompile: %s\n", why.toLocal8Bit().constData());
        return 2;
    };

    FolderListingScope listings;   // the project's folders listed once for the load and the compile
    QString projectFile = resolvePath(QFileInfo(args[1]).absoluteFilePath());
    THostContext host;
    SetHost(&host);
    auto project = std::make_unique<Project>();
    // A project another program has open is not written to: its lock is held
    // for the whole compile.
    TProjectLock lock;
    if (!fileExists(projectFile) || !CheckProjectToOpen(projectFile) || !lock.Take(projectFile) ||
        !project->load(projectFile))
        return cannotLoad("the project " + args[1] + " cannot be loaded");
    // The compiler checks the last task when it is given a name that no task
    // has; from the command line that is a mistyped name, refused before any
    // file is touched.
    if (args.size() == 3 && project->tasks.IndexOf(args[2]) < 0) {
        std::fprintf(stderr, "qcompile: the project %s has no task named %s\n", args[1].toLocal8Bit().constData(),
                     args[2].toLocal8Bit().constData());
        return 2;
    }
    boxes.clear();   // what the load said of files it did without (no card file) explains nothing now
    OpenFn open = bindCompiler();
    if (!open) {
        // The loader's words say whether memory ran out.
        const char* why = dlerror();
        if (why && (std::strstr(why, "memory") || std::strstr(why, "map")))
            outOfMemory();
        return cannotLoad("the compiler library KRDCOP cannot be bound");
    }

    host.CardList = &project->cards;
    host.ConstList = &project->consts;
    host.VarList = &project->vars;
    host.TaskList = &project->tasks;
    host.CompilerOptions = readOptions(projectFile);
    uint16_t errPos = 0;
    QString taskName = args.size() == 3 ? args[2] : QString();
    QString errText;
    open(&projectFile, &host.CardList, &host.ConstList, &host.VarList, &host.TaskList, &errPos, &taskName, &errText,
         &host.CompilerOptions);
    SetHost(nullptr);
    if (errText.isEmpty())
        return 0;
    std::printf("%s:%u: %s\n", taskName.toLocal8Bit().constData(), unsigned(errPos), errText.toLocal8Bit().constData());
    return 1;
}

}   // namespace
