// The largest project the eight flash pages hold (32 tasks of mixed
// assignments and expressions) against a C compiler on the same statements:
//
//   (a) our compile in-process, through the compiler library's Open, listings off;
//   (b) qcompile on it as a whole process (with its peak memory);
//   (c) tcc -c on one C file holding the same statements, as a whole process.
//
// Goals: (a) compiles at least as many source lines per second as (c); (b)
// takes at most 1.5 times (c); (b) peaks under 64 MB.
//
//   bench-compile-tcc [rounds] [folder]
#include "model/host/HostContext.h"
#include "model/host/Libraries.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "platform/MessageService.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kTasks = 32;

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One statement in both languages: the task language and C.
struct Line {
    QByteArray task, c;
};

// The mix: integer, byte, long, real and bit assignments with precedence,
// brackets and comparisons, and short integer and byte ones, cycling over a
// handful of locals per type.
Line statement(int i)
{
    const QByteArray a = QByteArray::number(i % 7), b = QByteArray::number((i + 3) % 7);
    const QByteArray k = QByteArray::number(i % 97 + 2);
    switch (i % 10) {
    case 9: return {"  B" + a + "# = B" + b + "# + 1", "  B" + a + " = B" + b + " + 1;"};
    case 6: return {"  I" + a + "% = I" + b + "% + " + k, "  I" + a + " = I" + b + " + " + k + ";"};
    case 7: return {"  B" + a + "# = B" + b + "# AND " + k, "  B" + a + " = B" + b + " & " + k + ";"};
    case 8: return {"  I" + a + "% = I" + b + "% - B" + a + "#", "  I" + a + " = I" + b + " - B" + a + ";"};
    case 0:
        return {"  I" + a + "% = I" + b + "% + " + k + " * (I" + a + "% - 3)",
                "  I" + a + " = I" + b + " + " + k + " * (I" + a + " - 3);"};
    case 1:
        return {"  B" + a + "# = B" + b + "# * 3 / 4 + " + k, "  B" + a + " = B" + b + " * 3 / 4 + " + k + ";"};
    case 2:
        return {"  L" + a + "& = L" + b + "& * " + k + " - L" + a + "& / 7",
                "  L" + a + " = L" + b + " * " + k + " - L" + a + " / 7;"};
    case 3:
        return {"  R" + a + "! = R" + b + "! * 1.5 + " + k, "  R" + a + " = R" + b + " * 1.5 + " + k + ";"};
    case 4:
        return {"  F" + a + "~ = I" + a + "% > " + k + " AND 1", "  F" + a + " = I" + a + " > (" + k + " & 1);"};
    default:
        return {"  I" + a + "% = (I" + b + "% AND 255) OR B" + a + "# << 2",
                "  I" + a + " = (I" + b + " & 255) | B" + a + " << 2;"};
    }
}

// The C declarations of the locals of one task.
QByteArray cLocals(int task)
{
    QByteArray d;
    const QByteArray t = "t" + QByteArray::number(task) + "_";
    for (int v = 0; v < 7; ++v) {
        const QByteArray n = QByteArray::number(v);
        d += "static unsigned short I" + n + "; static unsigned char B" + n + "; static long L" + n +
             "; static double R" + n + "; static unsigned char F" + n + ";\n";
    }
    (void)t;
    return d;
}

struct Project {
    int lines = 0;
};

// 32 tasks of `perTask` statements, and the C file of the same statements.
Project makeProject(const QString& prj, const QString& folder, const QString& cFile, int perTask)
{
    QDir().mkpath(folder);
    Project p;
    QByteArray ini = "[Config]\r\nNbTask=32\r\n[Compile]\r\nDebug=0\r\n";
    QByteArray c = "/* the statements of the task-language benchmark */\n";
    for (int t = 0; t < kTasks; ++t) {
        const QByteArray name = "TASK" + QByteArray::number(t);
        ini += "[Task" + QByteArray::number(t) + "]\r\nName=" + name +
            "\r\nPriority=0\r\nKind=0\r\nActivation=0\r\nInfo=\r\n";
        QByteArray text = "PROG\r\n";
        c += "\nvoid task" + QByteArray::number(t) + "(void)\n{\n" + cLocals(t);
        for (int i = 0; i < perTask; ++i) {
            const Line l = statement(i + t);
            text += l.task + "\r\n";
            c += l.c + "\n";
        }
        text += "END PROG\r\n";
        c += "}\n";
        p.lines += perTask + 2;
        write(folder + "/" + name + ".TSK", text);
    }
    write(prj, ini);
    write(cFile, c);
    return p;
}

using OpenFn = decltype(TCompilerLibrary::Open);

// The compile through the library's Open, the project loaded by the model as
// the main window has it. Returns the error text ("" on success).
QString openCompile(OpenFn open, const QString& projectFile)
{
    TCardList cards;
    TConstList consts;
    TVarList vars;
    TTaskList tasks;
    cards.ReadFromFile(projectFile);
    consts.ReadFromFile(projectFile, nullptr);
    vars.ReadFromFile(projectFile, nullptr);
    tasks.ReadFromFile(projectFile, nullptr, nullptr);
    TCardList* c = &cards;
    TConstList* k = &consts;
    TVarList* v = &vars;
    TTaskList* t = &tasks;
    QString file = projectFile, taskName, errText;
    uint16_t errPos = 0;
    TCompilerOptions options;
    options.Debug = TDebug::PasDeDebug;
    open(&file, &c, &k, &v, &t, &errPos, &taskName, &errText, &options);
    return errText.isEmpty() ? QString() : taskName + ":" + QString::number(errPos) + ": " + errText;
}

// A whole process: its wall time in ms and its peak resident memory in KB.
struct ProcessRun {
    double ms = -1;
    long peakKb = 0;
    int status = -1;
};

ProcessRun runProcess(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    ProcessRun r;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return r;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.ms = double(timer.nsecsElapsed()) / 1e6;
    r.peakKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QUILDER_COMPILE_NO_WINDOW", "1");
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir(QString(argc > 2 ? argv[2] : QDir::tempPath()) + "/bench-compile-tcc-XXXXXX");
    qputenv("QUILDER_HOME", dir.path().toLocal8Bit());
    setMessageHandler([](const QString&, const QString&, int) { return int(MessageResult::Ok); });
    THostContext host;
    SetHost(&host);

    void* lib = dlopen(QUILDER_BIN "/LIB/KRDCOP.so", RTLD_NOW | RTLD_LOCAL);
    OpenFn open = lib ? reinterpret_cast<OpenFn>(dlsym(lib, "Open")) : nullptr;
    if (!open) {
        std::fprintf(stderr, "cannot bind KRDCOP.so\n");
        return 2;
    }
    const QString prj = dir.filePath("BENCH.PRJ"), folder = dir.filePath("BENCH.REP"), cFile = dir.filePath("bench.c");

    // The most statements per task that the eight pages still hold: grown
    // until the compile says the program is too big.
    int perTask = 300;
    Project project;
    for (;;) {
        Project next = makeProject(prj, folder, cFile, perTask + 10);
        const QString error = openCompile(open, prj);
        if (!error.isEmpty()) {
            if (!error.endsWith("Program is too big")) {
                std::fprintf(stderr, "compile failed: %s\n", qPrintable(error));
                return 1;
            }
            break;
        }
        perTask += 10;
        project = next;
    }
    project = makeProject(prj, folder, cFile, perTask);
    qint64 flash = 0;
    for (const QString& page : QDir(folder).entryList({"BENCH.B0?"}, QDir::Files))
        flash += QFileInfo(folder + "/" + page).size();
    std::printf("project: %d tasks, %d lines (%d statements per task), %lld bytes in the flash pages\n", kTasks,
                project.lines, perTask, static_cast<long long>(flash));

    std::vector<double> a, b, c;
    long peak = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        const QString error = openCompile(open, prj);
        a.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "compile failed: %s\n", qPrintable(error));
            return 1;
        }
        const ProcessRun q = runProcess({QUILDER_TOOLS "/qcompile", prj.toStdString()});
        if (q.status != 0) {
            std::fprintf(stderr, "qcompile failed\n");
            return 1;
        }
        b.push_back(q.ms);
        peak = std::max(peak, q.peakKb);
        const ProcessRun t = runProcess({"/usr/bin/tcc", "-c", cFile.toStdString(), "-o", dir.filePath("bench.o").toStdString()});
        if (t.status != 0) {
            std::fprintf(stderr, "tcc failed\n");
            return 1;
        }
        c.push_back(t.ms);
    }
    const double ma = median(a), mb = median(b), mc = median(c);
    const double lines = project.lines;
    std::printf("(a) Open in-process, listings off: %8.1f ms  %9.0f lines/s\n", ma, lines / ma * 1000);
    std::printf("(b) qcompile, whole process:       %8.1f ms  %9.0f lines/s  peak %ld KB\n", mb, lines / mb * 1000, peak);
    std::printf("(c) tcc -c, whole process:          %8.1f ms  %9.0f lines/s\n", mc, lines / mc * 1000);
    std::printf("ratios: (a)/(c) lines per second %.2f (goal >= 1); (b)/(c) time %.2f (goal <= 1.5); "
                "(b) peak %.1f MB (goal < 64)\n",
                (lines / ma) / (lines / mc), mb / mc, peak / 1024.0);
    SetHost(nullptr);
    return 0;
}
