/*
 * Gives each QuilderTest its own temporary home, program and work folders, and holds helpers for
 * waiting, for reading, writing and comparing files, and for running a Pascal program as a
 * reference. SetUp points the program at the temporary folders, and TearDown undoes the program
 * folder before deleting them.
 */
#include "tests/support/TestSupport.h"
#include "platform/ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <thread>

#ifndef QUILDER_SOURCE_DIR
#define QUILDER_SOURCE_DIR "."
#endif
#ifndef QUILDER_BINARY_DIR
#define QUILDER_BINARY_DIR "."
#endif

// Recurses into subfolders, creating each target folder first. QFile::copy does not overwrite, so
// a file already at the target stays as it is.
static void copyTree(const QString& from, const QString& to)
{
    QDir src(from);
    QDir().mkpath(to);
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            copyTree(fi.filePath(), to + "/" + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + "/" + fi.fileName());
    }
}

bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        // Looks once more after the deadline, so a condition that came true at the last moment
        // still counts.
        if (std::chrono::steady_clock::now() > end)
            return pred();
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs a nested event loop where waitUntil polls and sleeps. A timer looks at the condition every
// 5 ms and quits the loop once it holds; a second one quits it at the limit. The condition is
// asked again at the end, so it must stay true once it has become true.
bool runMainLoopUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit)
{
    if (pred() || !QCoreApplication::instance())
        return pred();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (pred())
            loop.quit();
    });
    look.start(5);
    // Tied to the loop, so it is dropped if the condition ends the wait first.
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    return pred();
}

void QuilderTest::SetUp()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // A failed assertion leaves SetUp here, before the environment or the program folder is
    // changed.
    ASSERT_TRUE(dir_->isValid());
    QDir().mkpath(home());
    QDir().mkpath(program());
    QDir().mkpath(work());
    qputenv("QUILDER_HOME", home().toLocal8Bit());
    copyTree(sourcePath("assets/Str"), program() + "/Str");
    setProgramFolder(program());
}

void QuilderTest::TearDown()
{
    // Reset first, so the program folder never names a directory that is already deleted.
    setProgramFolder(QString());
    dir_.reset();
}

// These three paths exist only between SetUp and TearDown, while dir_ is set.
QString QuilderTest::home() const { return dir_->path() + "/home"; }
QString QuilderTest::program() const { return dir_->path() + "/program"; }
QString QuilderTest::work() const { return dir_->path() + "/work"; }

// Creates missing parent folders. A failed assertion returns from this function only; the calling
// test runs on, marked as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Empty means equal. Bytes are compared before sizes: 01 02 against 01 03 gives "byte 1: expected
// 0x02, got 0x03", while 01 02 against 01 gives "size: expected 2, got 1".
std::string firstDifference(const QByteArray& expected, const QByteArray& actual)
{
    const qsizetype n = std::min(expected.size(), actual.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (expected[i] != actual[i]) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "byte %lld: expected 0x%02X, got 0x%02X", static_cast<long long>(i),
                          static_cast<unsigned char>(expected[i]), static_cast<unsigned char>(actual[i]));
            return buf;
        }
    }
    if (expected.size() != actual.size())
        return "size: expected " + std::to_string(expected.size()) + ", got " + std::to_string(actual.size());
    return "";
}

QString sourcePath(const QString& relative) { return QString(QUILDER_SOURCE_DIR "/") + relative; }
QString binaryPath(const QString& relative) { return QString(QUILDER_BINARY_DIR "/") + relative; }

// Compiles a source below tests/ into a temporary directory, feeds the program the input and
// returns what it prints. The why pointer must not be null; it is set only when the compiler is
// missing or the build fails.
QByteArray runPascalOracle(const QString& source, const QByteArray& input, std::string* why)
{
    const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
    if (fpc.isEmpty()) {
        *why = "fpc is not installed";
        return {};
    }
    QTemporaryDir dir;
    QProcess build;
    build.start(fpc, {QStringLiteral("-v0"), QStringLiteral("-FE") + dir.path(), sourcePath(QStringLiteral("tests/") + source)});
    build.waitForFinished(-1);
    const QString exe = dir.path() + QLatin1Char('/') + QFileInfo(source).completeBaseName();
    if (build.exitCode() != 0 || !QFileInfo::exists(exe)) {
        *why = "fpc failed: " + build.readAllStandardOutput().toStdString();
        return {};
    }
    QProcess run;
    run.start(exe, {});
    run.write(input);
    // Ends the program's standard input. One that reads to the end of its input would otherwise
    // keep waiting, and the wait below has no time limit.
    run.closeWriteChannel();
    run.waitForFinished(-1);
    return run.readAllStandardOutput();
}
