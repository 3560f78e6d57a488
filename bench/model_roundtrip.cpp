// Loads and saves a project of 32 tasks, 2000 variables and 500 constants
// through the task, variable and constant lists, with their list boxes, and
// prints the times. Goal: a round trip under 20 ms.
//
//   bench-model-roundtrip [rounds] [folder]
//
// The project is made in a temporary folder inside `folder` (default: the
// system's temporary folder). Every file rewrite is flushed to disk before it
// replaces the old file, and every backup (a hard link to the old file) before
// the rewrite, so on a disk the times include the flushes of each file written
// and of its folder; a folder on tmpfs (/dev/shm) shows the lists' own work.
#include "model/codec/ByteIO.h"
#include "model/project/ConstList.h"
#include "model/host/HostContext.h"
#include "model/project/TaskList.h"
#include "model/project/VarList.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The project: tasks of about 4 KB of text each, variables of every type
// (arrays, cams, strings, saved ones), constants of every type.
void makeProject(const QString& prj, const QString& folder)
{
    QDir().mkpath(folder);
    QByteArray ini = "[Config]\r\nNbTask=32\r\n";
    for (int i = 0; i < 32; ++i) {
        const QByteArray name = "TASK" + QByteArray::number(i);
        ini += "[Task" + QByteArray::number(i) + "]\r\nName=" + name + "\r\nPriority=0\r\nKind=0\r\nActivation="
               + QByteArray(i == 0 ? "0" : "1") + "\r\nInfo=task number " + QByteArray::number(i) + "\r\n";
        QByteArray text = "PROG\r\n";
        while (text.size() < 4000)
            text += "  A" + QByteArray::number(text.size()) + " = A" + QByteArray::number(i) + " + 1\r\n";
        write(folder + "/" + name + ".TSK", text + "END PROG\r\n");
    }
    write(prj, ini);

    QByteArray vars;
    ByteWriter vw(vars);
    for (int i = 0; i < 2000; ++i) {
        TVar v;
        v.Name = QStringLiteral("VAR%1").arg(i);
        v.Size = uint8_t(i % kVarTypeCount);
        v.Len = uint8_t(v.Size == VarString ? 16 : ElementLength(v.Size));
        v.SetCount(v.Size == VarCam ? 12 : (i % 10 == 0 ? 300 : 1));
        v.Saved = i % 3 == 0 && v.Size != VarString;
        v.Adress = v.Saved ? uint16_t(i + 1) : 0;
        v.Data = v.NewBlock(v.Count());
        v.writeEntry(vw);
    }
    write(folder + "/LINE.VAR", vars);

    QByteArray consts;
    ByteWriter cw(consts);
    for (int i = 0; i < 500; ++i) {
        TConst c;
        c.Name = QStringLiteral("CONST%1").arg(i);
        c.Size = uint8_t(i % kConstTypeCount);
        c.Len = uint8_t(c.Size == VarString ? 10 : ElementLength(c.Size));
        c.Data = QByteArray(c.Len + 1, '\0');
        c.writeEntry(cw);
    }
    write(folder + "/LINE.CST", consts);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/quilder-bench-XXXXXX" : QString());
    qputenv("QUILDER_HOME", dir.path().toLocal8Bit());
    const QString prj = dir.path() + "/LINE.PRJ";
    makeProject(prj, dir.path() + "/LINE.REP");
    THostContext host;
    host.ProjectFile = prj;
    SetHost(&host);

    TTaskList tasks;
    TVarList vars;
    TConstList consts;
    QListWidget taskBox, varBox, constBox;
    QMenu debugMenu;
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    qint64 loadNs = 0, saveNs = 0, saveTextsNs = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        const bool loaded = consts.ReadFromFile(prj, &constBox) && vars.ReadFromFile(prj, &varBox)
                            && tasks.ReadFromFile(prj, &taskBox, &debugMenu);
        loadNs += t.nsecsElapsed();
        t.restart();
        const bool saved = consts.WriteToFile(prj, &constBox) && vars.WriteToFile(prj, &varBox)
                           && tasks.WriteToFile(prj, &taskBox);
        saveNs += t.nsecsElapsed();
        // The same save with every task text changed.
        for (int i = 0; i < tasks.Count(); ++i)
            tasks.At(i)->Modified = true;
        t.restart();
        const bool texts = tasks.WriteToFile(prj, &taskBox);
        saveTextsNs += t.nsecsElapsed();
        if (!loaded || !saved || !texts || vars.Count() != 2000 || consts.Count() != 500 || tasks.Count() != 32) {
            std::fprintf(stderr, "round %d failed\n", r);
            return 1;
        }
    }
    auto ms = [rounds](qint64 ns) { return double(ns) / rounds / 1e6; };
    std::printf("model round trip (32 tasks, 2000 variables, 500 constants) in %s, mean of %d rounds:\n",
                qPrintable(dir.path()), rounds);
    std::printf("  load                      %8.2f ms\n", ms(loadNs));
    std::printf("  save                      %8.2f ms\n", ms(saveNs));
    std::printf("  round trip                %8.2f ms (goal: under 20 ms)\n", ms(loadNs + saveNs));
    std::printf("  save with 32 changed texts %7.2f ms\n", ms(saveTextsNs));
    SetHost(nullptr);
    return 0;
}
