// The largest projects the eight flash pages hold against a C compiler on the
// same statements, two of them: the mixed project (32 tasks of mixed
// assignments and expressions, control statements, SUB calls and CASE tables,
// string functions, PRINT and the terminal, task and event statements and the
// channels) and the arithmetic project (32 tasks of integer and long
// assignments with nested brackets and nothing else, the kind of task that
// dominates machine programs). For each:
//
//   (a) our compile in-process, through the compiler library's Open, listings off;
//   (b) qcompile on it as a whole process (with its peak memory);
//   (c) tcc -c on one C file holding the same statements, as a whole process.
//
//   (b") qcompile again, each round after one task was edited (one number
//        of its text changed, untimed), as after a change made in the editor:
//        the outputs that tell of that task are replaced.
//   (b') qcompile again, each round after every output was made to differ
//        from what the compile makes (each cut by its last byte, untimed):
//        no output is left as it was, every one is written, synced and
//        renamed, and the old ones are removed. The cuts are not synced
//        first (a sync slows the processes after it on some virtual
//        machines): the compile's own sync writes them too.
//
// Goals: (a) compiles at least as many source lines per second as (c); (b)
// takes at most 1.5 times (c) on a disk and 1.2 times on a file system in
// memory (/dev/shm); (b) peaks under 32 MB. (b") and (b') are shown beside
// them: a compile after an edit, and one that replaces every output.
//
//   bench-compile-tcc [rounds] [folder]
//
// QUILDER_BENCH_WINDOW=1 shows the compile window during (a).
#include "model/host/HostContext.h"
#include "model/host/Libraries.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include "platform/MessageService.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <spawn.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/statfs.h>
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

// A group of lines in both languages: a statement of the control, string,
// terminal, task and channel kinds, some of them blocks over several lines.
struct Lines {
    QByteArray task, c;
    int count = 0;   // lines of the task text

    void add(const QByteArray& taskLine, const QByteArray& cLine)
    {
        task += taskLine + "\r\n";
        c += cLine + "\n";
        ++count;
    }
};

// The statements of the control, string, terminal, task and channel kinds,
// cycled over the same locals; `i` numbers the group in its task (its labels),
// `t` is the task (its SUB, the tasks and events it names).
Lines group(int i, int t)
{
    const QByteArray a = QByteArray::number(i % 7), b = QByteArray::number((i + 3) % 7);
    const QByteArray k = QByteArray::number(i % 97 + 2), n = QByteArray::number(i);
    const QByteArray sub = "W" + QByteArray::number(t), csub = "w" + QByteArray::number(t);
    const QByteArray other = QByteArray::number((t + 1) % 32), event = QByteArray::number(t % 16),
                     awaited = QByteArray::number((t + 1) % 16);
    Lines g;
    switch (i % 11) {
    case 0:
        g.add("  IF I" + a + "% > " + k + " THEN", "  if (I" + a + " > " + k + ") {");
        g.add("    I" + b + "% = I" + a + "% - 1", "    I" + b + " = I" + a + " - 1;");
        g.add("  ELSE", "  } else {");
        g.add("    I" + b + "% = I" + a + "% + 1", "    I" + b + " = I" + a + " + 1;");
        g.add("  END IF", "  }");
        break;
    case 1:
        g.add("  IF B" + a + "# = " + k + " THEN I" + a + "% = 1 ELSE I" + a + "% = 2",
              "  if (B" + a + " == " + k + ") I" + a + " = 1; else I" + a + " = 2;");
        g.add("  WAIT I" + b + "% = 0", "  while (!(I" + b + " == 0)) q_yield();");
        g.add("  DELAY " + k, "  q_delay(" + k + ");");
        break;
    case 2:
        g.add("  WHILE I" + a + "% < " + k + " DO", "  while (I" + a + " < " + k + ") {");
        g.add("    I" + a + "% = I" + a + "% + 3", "    I" + a + " = I" + a + " + 3;");
        g.add("  END WHILE", "  }");
        break;
    case 3:
        g.add("  REPEAT", "  do {");
        g.add("    B" + a + "# = B" + a + "# + 1", "    B" + a + " = B" + a + " + 1;");
        g.add("  UNTIL B" + a + "# > " + k, "  } while (!(B" + a + " > " + k + "));");
        break;
    case 4:
        g.add("  FOR K" + a + "% = 1 TO " + k, "  for (K" + a + " = 1; K" + a + " <= " + k + "; K" + a + "++) {");
        g.add("    FOR J" + b + "% = K" + a + "% TO 30 STEP 2",
              "    for (J" + b + " = K" + a + "; J" + b + " <= 30; J" + b + " += 2) {");
        g.add("      L" + a + "& = L" + a + "& + J" + b + "% * K" + a + "%",
              "      L" + a + " = L" + a + " + J" + b + " * K" + a + ";");
        g.add("    NEXT J" + b + "%", "    }");
        g.add("  NEXT K" + a + "%", "  }");
        break;
    case 5:
        g.add("  CASE B" + a + "# GOTO LA" + n + ", LB" + n,
              "  switch (B" + a + ") { case 1: goto LA" + n + "; case 2: goto LB" + n + "; }");
        g.add("  I" + a + "% = 0", "  I" + a + " = 0;");
        g.add("  JUMP LE" + n, "  goto LE" + n + ";");
        g.add("LA" + n + ":", "LA" + n + ":");
        g.add("  I" + a + "% = 1", "  I" + a + " = 1;");
        g.add("  GOTO LE" + n, "  goto LE" + n + ";");
        g.add("LB" + n + ":", "LB" + n + ":");
        g.add("  I" + a + "% = 2", "  I" + a + " = 2;");
        g.add("LE" + n + ":", "LE" + n + ": ;");
        break;
    case 6:
        g.add("  CALL " + sub, "  " + csub + "(&I0);");
        g.add("  CASE B" + b + "# CALL " + sub + ", " + sub,
              "  switch (B" + b + ") { case 1: " + csub + "(&I0); break; case 2: " + csub + "(&I0); break; }");
        break;
    case 7:
        g.add("  S0$ = LEFT$(S1$, 3) + MID$(\"quilder\", 2, " + QByteArray::number(i % 5 + 1) + ") + CHR$(65)",
              "  q_set(S0, q_cat(q_cat(q_left(S1, 3), q_mid(\"quilder\", 2, " + QByteArray::number(i % 5 + 1) +
                  ")), q_chr(65)));");
        g.add("  I" + a + "% = LEN(S0$) + INSTR(S0$, \"il\")", "  I" + a + " = q_len(S0) + q_instr(S0, \"il\");");
        g.add("  S1$ = UCASE$(RIGHT$(S0$, 2)) + STR$(R" + a + "!)",
              "  q_set(S1, q_cat(q_ucase(q_right(S0, 2)), q_str(R" + a + ")));");
        break;
    case 8:
        g.add("  OPEN \"SCREEN:\" AS #1", "  q_open(1, \"SCREEN:\");");
        g.add("  LOCATE 2, " + QByteArray::number(i % 20 + 1), "  q_locate(2, " + QByteArray::number(i % 20 + 1) + ");");
        g.add("  PRINT #1, \"I=\"; I" + a + "%; \" R=\"; R" + a + "!",
              "  q_print_s(1, \"I=\"); q_print_i(1, I" + a + "); q_print_s(1, \" R=\"); q_print_r(1, R" + a +
                  "); q_print_nl(1);");
        g.add("  PRINT S0$, B" + b + "#", "  q_print_s(0, S0); q_print_tab(0); q_print_i(0, B" + b + "); q_print_nl(0);");
        break;
    case 9:
        g.add("  SIGNAL EV" + event, "  q_signal(" + event + ");");
        g.add("  RUN TASK" + other, "  q_run(" + other + ");");
        g.add("  WAIT EVENT EV" + awaited, "  q_wait_event(" + awaited + ");");
        g.add("  SUSPEND TASK" + other, "  q_suspend(" + other + ");");
        g.add("  CONTINUE TASK" + other, "  q_continue(" + other + ");");
        break;
    default:
        g.add("  OPEN \"SERIAL1:19200,8,E,1\" AS #3", "  q_open(3, \"SERIAL1:19200,8,E,1\");");
        g.add("  PRINT #3, S1$; L" + a + "&", "  q_print_s(3, S1); q_print_i(3, L" + a + "); q_print_nl(3);");
        g.add("  CLEARIN #3", "  q_clear_in(3);");
        g.add("  CLOSE #3", "  q_close(3);");
        break;
    }
    return g;
}

// An assignment of integer or long arithmetic with brackets nested up to
// three deep, cycling over a handful of locals per type.
Line arithmetic(int i)
{
    const QByteArray a = QByteArray::number(i % 7), b = QByteArray::number((i + 3) % 7),
                     c = QByteArray::number((i + 5) % 7);
    const QByteArray k = QByteArray::number(i % 97 + 2), m = QByteArray::number(i % 13 + 1);
    switch (i % 6) {
    case 0:
        return {"  I" + a + "% = (I" + b + "% + " + k + ") * (I" + c + "% - " + m + ")",
                "  I" + a + " = (I" + b + " + " + k + ") * (I" + c + " - " + m + ");"};
    case 1:
        return {"  I" + a + "% = ((I" + b + "% - " + k + ") * 3 + (I" + c + "% + " + m + ") / 2) - I" + a + "%",
                "  I" + a + " = ((I" + b + " - " + k + ") * 3 + (I" + c + " + " + m + ") / 2) - I" + a + ";"};
    case 2:
        return {"  L" + a + "& = (L" + b + "& * " + k + " - (L" + c + "& + " + m + ")) / 7",
                "  L" + a + " = (L" + b + " * " + k + " - (L" + c + " + " + m + ")) / 7;"};
    case 3:
        return {"  L" + a + "& = ((L" + b + "& + L" + c + "&) * (L" + a + "& - " + k + ")) + (L" + c + "& * " + m + ")",
                "  L" + a + " = ((L" + b + " + L" + c + ") * (L" + a + " - " + k + ")) + (L" + c + " * " + m + ");"};
    case 4:
        return {"  I" + a + "% = (I" + b + "% * (I" + c + "% + (I" + a + "% - " + k + "))) / " + m,
                "  I" + a + " = (I" + b + " * (I" + c + " + (I" + a + " - " + k + "))) / " + m + ";"};
    default:
        return {"  L" + a + "& = (L" + b + "& - (L" + c + "& * (L" + a + "& + " + k + ") - " + m + ")) * 2",
                "  L" + a + " = (L" + b + " - (L" + c + " * (L" + a + " + " + k + ") - " + m + ")) * 2;"};
    }
}

enum class Kind { Mixed, Arithmetic };

// Every other group of the mixed project is an assignment; the rest cycle over
// the other kinds. Every line of the arithmetic project is an assignment.
Lines unit(Kind kind, int i, int t)
{
    if (kind == Kind::Arithmetic) {
        const Line l = arithmetic(i + t);
        Lines g;
        g.add(l.task, l.c);
        return g;
    }
    if (i % 2 == 0) {
        const Line l = statement(i / 2 + t);
        Lines g;
        g.add(l.task, l.c);
        return g;
    }
    return group(i / 2, t);
}

// What the C statements call in place of the controller's runtime.
const char kCRuntime[] = "extern void q_yield(void); extern void q_delay(int);\n"
                         "extern const char* q_left(const char*, int); extern const char* q_right(const char*, int);\n"
                         "extern const char* q_mid(const char*, int, int); extern const char* q_chr(int);\n"
                         "extern const char* q_ucase(const char*); extern const char* q_str(double);\n"
                         "extern const char* q_cat(const char*, const char*); extern void q_set(char*, const char*);\n"
                         "extern int q_len(const char*); extern int q_instr(const char*, const char*);\n"
                         "extern void q_open(int, const char*); extern void q_close(int); extern void q_clear_in(int);\n"
                         "extern void q_locate(int, int); extern void q_print_s(int, const char*);\n"
                         "extern void q_print_i(int, long); extern void q_print_r(int, double);\n"
                         "extern void q_print_tab(int); extern void q_print_nl(int);\n"
                         "extern void q_signal(int); extern void q_wait_event(int); extern void q_run(int);\n"
                         "extern void q_suspend(int); extern void q_continue(int);\n";

// The C declarations of the locals of one task.
QByteArray cLocals()
{
    QByteArray d;
    for (int v = 0; v < 7; ++v) {
        const QByteArray n = QByteArray::number(v);
        d += "static unsigned short I" + n + "; static unsigned char B" + n + "; static long L" + n +
             "; static double R" + n + "; static unsigned char F" + n + "; static unsigned short K" + n +
             "; static unsigned short J" + n + ";\n";
    }
    d += "static char S0[256]; static char S1[256];\n";
    return d;
}

struct Project {
    int lines = 0;
};

// 32 tasks of `perTask` groups (a SUB and a PROG each in the mixed project, a
// PROG alone in the arithmetic one), and the C file of the same statements.
Project makeProject(Kind kind, const QString& prj, const QString& folder, const QString& cFile, int perTask)
{
    QDir().mkpath(folder);
    Project p;
    QByteArray ini = "[Config]\r\nNbTask=32\r\n[Compile]\r\nDebug=0\r\n";
    QByteArray c = QByteArray("/* the statements of the task-language benchmark */\n") + kCRuntime;
    for (int t = 0; t < kTasks; ++t) {
        const QByteArray name = "TASK" + QByteArray::number(t);
        ini += "[Task" + QByteArray::number(t) + "]\r\nName=" + name +
            "\r\nPriority=0\r\nKind=0\r\nActivation=0\r\nInfo=\r\n";
        // The task's SUB, called by the CALL and CASE ... CALL groups.
        const QByteArray sub = QByteArray::number(t);
        QByteArray text = "PROG\r\n";
        if (kind == Kind::Mixed) {
            text = "SUB W" + sub + "\r\n  I0% = I0% + 1\r\nEND SUB\r\n" + text;
            c += "\nstatic void w" + sub + "(unsigned short* i0)\n{\n  *i0 = *i0 + 1;\n}\n";
            p.lines += 3;
        }
        c += "\nvoid task" + sub + "(void)\n{\n" + cLocals();
        p.lines += 2;
        for (int i = 0; i < perTask; ++i) {
            const Lines l = unit(kind, i, t);
            text += l.task;
            c += l.c;
            p.lines += l.count;
        }
        text += "END PROG\r\n";
        c += "}\n";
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
    double cpuMs = -1;   // user and system time: less moved by a busy machine than the wall time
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
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    r.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    r.peakKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Every output of the compile in the project folder made to differ from what
// the next compile makes: its last byte cut.
void alterOutputs(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList({"*.MAP", "*.UTI", "*.BIN", "*.B0?"}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.size() > 0)
            f.resize(f.size() - 1);
    }
}

// Changes one number of a task's text (its first digit that starts a
// number, to another digit), as an edit would.
void editTask(const QString& folder, int task)
{
    const QString path = folder + "/TASK" + QString::number(task) + ".TSK";
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray text = f.readAll();
    f.close();
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char prev = text[i - 1];
        if (text[i] >= '1' && text[i] <= '9' && !std::isalnum(static_cast<unsigned char>(prev))) {
            text[i] = text[i] == '9' ? '1' : char(text[i] + 1);
            break;
        }
    }
    write(path, text);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Whether the folder lives in memory (tmpfs, ramfs): no disk to wait for.
bool inMemory(const QString& folder)
{
    struct statfs fs;
    return ::statfs(QFile::encodeName(folder).constData(), &fs) == 0 &&
        (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC);
}

// Grows the project of one kind to the most the eight pages hold, then times
// the three compiles over `rounds` rounds and prints their medians. Returns
// the exit code.
int benchProject(Kind kind, OpenFn open, const QString& root, int rounds)
{
    const char* kindName = kind == Kind::Mixed ? "mixed" : "arithmetic";
    const QString dir = root + "/" + kindName;
    QDir().mkpath(dir);
    const QString prj = dir + "/BENCH.PRJ", folder = dir + "/BENCH.REP", cFile = dir + "/bench.c";

    // The most statements per task that the eight pages still hold: grown
    // until the compile says the program is too big.
    int perTask = 100;
    Project project;
    for (;;) {
        Project next = makeProject(kind, prj, folder, cFile, perTask + 10);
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
    project = makeProject(kind, prj, folder, cFile, perTask);
    qint64 flash = 0;
    for (const QString& page : QDir(folder).entryList({"BENCH.B0?"}, QDir::Files))
        flash += QFileInfo(folder + "/" + page).size();
    std::printf("%s project: %d tasks, %d lines (%d statement groups per task), %lld bytes in the flash pages\n",
                kindName, kTasks, project.lines, perTask, static_cast<long long>(flash));

    std::vector<double> a, b, c, bCpu, cCpu, edited, replaced;
    long peak = 0;
    // Each kind of run in a batch of its own, tcc's first: a sync (which
    // qcompile makes on a disk) slows the process after it on some virtual
    // machines, and tcc is not to run in its wake.
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        const QString error = openCompile(open, prj);
        a.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "compile failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    for (int r = 0; r < rounds; ++r) {
        const ProcessRun t =
            runProcess({"/usr/bin/tcc", "-c", cFile.toStdString(), "-o", (dir + "/bench.o").toStdString()});
        if (t.status != 0) {
            std::fprintf(stderr, "tcc failed\n");
            return 1;
        }
        c.push_back(t.ms);
        cCpu.push_back(t.cpuMs);
    }
    for (int r = 0; r < rounds; ++r) {
        const ProcessRun q = runProcess({QUILDER_TOOLS "/qcompile", prj.toStdString()});
        if (q.status != 0) {
            std::fprintf(stderr, "qcompile failed\n");
            return 1;
        }
        b.push_back(q.ms);
        bCpu.push_back(q.cpuMs);
        peak = std::max(peak, q.peakKb);
    }
    for (int r = 0; r < rounds; ++r) {
        editTask(folder, r % kTasks);
        const ProcessRun one = runProcess({QUILDER_TOOLS "/qcompile", prj.toStdString()});
        if (one.status != 0) {
            std::fprintf(stderr, "qcompile failed\n");
            return 1;
        }
        edited.push_back(one.ms);
    }
    for (int r = 0; r < rounds; ++r) {
        alterOutputs(folder);
        const ProcessRun all = runProcess({QUILDER_TOOLS "/qcompile", prj.toStdString()});
        if (all.status != 0) {
            std::fprintf(stderr, "qcompile failed\n");
            return 1;
        }
        replaced.push_back(all.ms);
    }
    const double ma = median(a), mb = median(b), mc = median(c);
    const double lines = project.lines;
    const double goal = inMemory(folder) ? 1.2 : 1.5;
    std::printf("(a) Open in-process, listings off: %8.1f ms  %9.0f lines/s\n", ma, lines / ma * 1000);
    std::printf("(b) qcompile, whole process:       %8.1f ms  %9.0f lines/s  peak %ld KB  cpu %.1f ms\n", mb,
                lines / mb * 1000, peak, median(bCpu));
    std::printf("(b\") qcompile, one task edited:      %6.1f ms  %9.0f lines/s\n", median(edited),
                lines / median(edited) * 1000);
    std::printf("(b') qcompile, every output replaced: %6.1f ms  %9.0f lines/s\n", median(replaced),
                lines / median(replaced) * 1000);
    std::printf("(c) tcc -c, whole process:          %8.1f ms  %9.0f lines/s  cpu %.1f ms\n", mc, lines / mc * 1000,
                median(cCpu));
    std::printf("ratios: (a)/(c) lines per second %.2f (goal >= 1); (b)/(c) time %.2f (goal <= %.1f, %s); "
                "(b\")/(c) %.2f; (b')/(c) %.2f; (b) peak %.1f MB (goal < 32)\n",
                (lines / ma) / (lines / mc), mb / mc, goal, goal < 1.5 ? "in memory" : "on a disk",
                median(edited) / mc, median(replaced) / mc, peak / 1024.0);
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    // QUILDER_BENCH_WINDOW=1 times (a) with the compile window on screen, as
    // the main window compiles (a display is needed: xvfb-run or offscreen).
    const bool window = qEnvironmentVariableIntValue("QUILDER_BENCH_WINDOW") == 1;
    if (!window)
        qputenv("QUILDER_COMPILE_NO_WINDOW", "1");
    const std::unique_ptr<QCoreApplication> app =
        window ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir(QString(argc > 2 ? argv[2] : QDir::tempPath()) + "/bench-compile-tcc-XXXXXX");
    // QUILDER_BENCH_KEEP=1 keeps the generated project for profiling.
    if (qEnvironmentVariableIntValue("QUILDER_BENCH_KEEP") == 1) {
        dir.setAutoRemove(false);
        std::printf("kept in %s\n", qPrintable(dir.path()));
    }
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
    for (Kind kind : {Kind::Mixed, Kind::Arithmetic}) {
        const int code = benchProject(kind, open, dir.path(), rounds);
        if (code != 0)
            return code;
    }
    SetHost(nullptr);
    return 0;
}
