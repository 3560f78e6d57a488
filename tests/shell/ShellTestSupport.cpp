/*
 * Prepares what a shell test runs in: a program folder with the pictures and, on request, the
 * executable and its libraries, and a child process started from there. SetUp and TearDown both
 * reset the global library table and the current language file, so that neither leaks from one
 * test into the next. CopyProgramTree has to come before RunProgram, which starts the copied
 * executable and turns its log file and exit status into a ProgramRun.
 */
#include "tests/shell/ShellTestSupport.h"
#include "model/services/Language.h"
#include "model/host/Libraries.h"
#include "shell/MainForm.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

void CopyFile(const QString& from, const QString& to)
{
    // QFile::copy neither creates folders nor overwrites a file, so the folder is made and an old
    // copy removed first. A failed assertion leaves only this function; the caller goes on.
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString() << " -> " << to.toStdString();
    QFile::setPermissions(to, QFile::permissions(from));
}

} // namespace

QString FixturePath(const QString& relative) { return QString(SHELL_FIXTURES "/") + relative; }

QString Text(int number)
{
    // The caller may have another language file selected, so its choice is put back after the
    // read.
    const QString saved = LanguageRessource();
    SetLanguageRessource("Quilder.STR");
    const QString text = ReadString(uint16_t(number));
    SetLanguageRessource(saved);
    return text;
}

void ShellTest::SetUp()
{
    QuilderTest::SetUp();
    Libraries() = TLibraries{};
    SetLanguageRessource("Quilder.STR");
    for (const QFileInfo& picture : QDir(sourcePath("assets/GFX")).entryInfoList(QDir::Files))
        CopyFile(picture.filePath(), program() + "/GFX/" + picture.fileName());
}

void ShellTest::TearDown()
{
    Libraries() = TLibraries{};
    SetLanguageRessource(QString());
    QuilderTest::TearDown();
}

void ShellTest::CopyProgramTree()
{
    const QString bin = binaryPath("bin");
    CopyFile(bin + "/Quilder", program() + "/Quilder");
    for (const QFileInfo& library : QDir(bin).entryInfoList({"*.so"}, QDir::Files))
        CopyFile(library.filePath(), program() + "/" + library.fileName());
    for (const QFileInfo& library : QDir(bin + "/LIB").entryInfoList({"*.so"}, QDir::Files))
        CopyFile(library.filePath(), LibraryPath(library.fileName()));
    // Checked after the copy loop, so that a built KRDCOP.so takes precedence over the fixture.
    if (!QFile::exists(LibraryPath("KRDCOP.so")))
        CopyFile(FixturePath("compiler/KRDCOP.so"), LibraryPath("KRDCOP.so"));
}

ProgramRun ShellTest::RunProgram()
{
    const QString logPath = work() + "/startup.log";
    // Without this, the log of an earlier run in the same test could be taken for this run's.
    QFile::remove(logPath);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILDER_HOME", home());
    env.insert("QUILDER_SPLASH_MS", "0");
    env.insert("QUILDER_STARTUP_LOG", logPath);
    env.insert("QUILDER_QUIT_WHEN_SHOWN", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(work());   // the program must not depend on it
    process.start(program() + "/Quilder", {});
    ProgramRun run;
    run.finished = process.waitForFinished(120000);
    if (!run.finished)
        process.kill();
    // Qt's exit code is valid only after a normal exit, so a crash is given as -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.log = QString::fromUtf8(readFile(logPath)).split('\n', Qt::SkipEmptyParts);
    return run;
}

std::unique_ptr<TMainForm> ShellTest::NewMainForm() { return std::make_unique<TMainForm>(); }
