// Compiles a project of 32 tasks with qcompile, the way a user's compile runs
// (the DEBUG.INI progress trace written at every step), and prints the times.
// Goal: well under a second for the whole project.
//
//   bench-compile [rounds] [folder]
//
// The project is made in a temporary folder inside `folder` (default: the
// system's temporary folder); QUILDER_HOME points into it, so DEBUG.INI is
// written there too.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// 32 tasks of about 4 KB of text each.
bool makeProject(const QString& prj, const QString& folder)
{
    QDir().mkpath(folder);
    QByteArray ini = "[Config]\r\nNbTask=32\r\n";
    for (int i = 0; i < 32; ++i) {
        const QByteArray name = "TASK" + QByteArray::number(i);
        ini += "[Task" + QByteArray::number(i) + "]\r\nName=" + name
               + "\r\nPriority=0\r\nKind=0\r\nActivation=0\r\nInfo=\r\n";
        QByteArray text = "PROG\r\n";
        while (text.size() < 4000)
            text += "  A" + QByteArray::number(text.size()) + "% = A" + QByteArray::number(i) + "% + 1\r\n";
        if (!write(folder + "/" + name + ".TSK", text + "END PROG\r\n"))
            return false;
    }
    return write(prj, ini);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QTemporaryDir dir(QString(argc > 2 ? argv[2] : QDir::tempPath()) + "/bench-compile-XXXXXX");
    const QString prj = dir.filePath("BENCH.PRJ");
    if (!dir.isValid() || !makeProject(prj, dir.filePath("BENCH.REP"))) {
        std::fprintf(stderr, "cannot make the project\n");
        return 2;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILDER_HOME", dir.path());
    std::vector<qint64> times;
    for (int r = 0; r < rounds; ++r) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        p.start(QStringLiteral(QUILDER_TOOLS "/qcompile"), {prj});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "qcompile failed: %s\n", p.readAllStandardOutput().constData());
            return 1;
        }
        times.push_back(timer.elapsed());
    }
    std::sort(times.begin(), times.end());
    std::printf("32 tasks, %d rounds: median %lld ms, best %lld ms, worst %lld ms (qcompile start-up included)\n",
                rounds, static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.front()),
                static_cast<long long>(times.back()));
    return 0;
}
