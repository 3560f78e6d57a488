// Start-up benchmark: runs the program until its main window has been shown
// with every library bound, without the splash's delay, and reports the time.
// Usage: bench-startup [PROGRAM [RUNS]]   (default: build/bin/Quilder, 10 runs)
// "to main window" is measured inside the program from the start of main to
// the end of the main window's first showing; "whole run" from outside, from
// the process's start to its end (it closes at once after the showing).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#ifndef QUILDER_BIN
#define QUILDER_BIN "build/bin"
#endif

namespace {

struct Sample {
    double shown = -1;
    double whole = -1;
};

Sample RunOnce(const QString& program, const QTemporaryDir& dir, QString* failure)
{
    const QString log = dir.filePath("startup.log");
    QFile::remove(log);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILDER_HOME", dir.path());
    env.insert("QUILDER_SPLASH_MS", "0");
    env.insert("QUILDER_QUIT_WHEN_SHOWN", "1");
    env.insert("QUILDER_STARTUP_LOG", log);
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    process.waitForFinished(60000);
    Sample sample;
    sample.whole = double(clock.nsecsElapsed()) / 1e6;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = "no start-up log";
        return sample;
    }
    QString last;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("shown "))
            sample.shown = line.mid(6).toDouble();
        if (line.startsWith("status "))
            last = QString::fromUtf8(line.mid(7));
    }
    if (sample.shown < 0)
        *failure = "the main window was not shown: " + last;
    return sample;
}

void Report(const char* what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%-16s min %7.1f ms   median %7.1f ms   max %7.1f ms\n", what, values.front(),
                values[values.size() / 2], values.back());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QUILDER_BIN "/Quilder");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    QTemporaryDir dir;
    std::vector<double> shown, whole;
    QString ignored;
    RunOnce(program, dir, &ignored);   // warms the file cache
    for (int i = 0; i < runs; ++i) {
        QString failure;
        const Sample s = RunOnce(program, dir, &failure);
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(failure));
            return 1;
        }
        shown.push_back(s.shown);
        whole.push_back(s.whole);
    }
    std::printf("%s, %d runs (goal: main window under 300 ms)\n", qPrintable(program), runs);
    Report("to main window", shown);
    Report("whole run", whole);
    return 0;
}
