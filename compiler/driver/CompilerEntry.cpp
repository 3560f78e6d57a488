#include "compiler/driver/CompilerEntry.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/driver/SyntaxicAnalyzer.h"
#include "model/project/ProjectPaths.h"
#include "model/services/SystemReason.h"
#include "platform/CommitRecord.h"
#include "platform/FileResolver.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr int kMaxText = 255;
constexpr uint16_t kTextCompiledElsewhere = 3413;   // %1 the project's name
constexpr uint16_t kTextOutOfMemory = 3861;

// Memory ran out in the compile that runs: its error belongs to no task.
bool outOfMemory = false;

TCompileWindow& offeredWindow()
{
    static TCompileWindow window = nullptr;
    return window;
}

// A widget application is recognised by its class name: this code links no
// Qt Widgets.
bool windowWanted()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!offeredWindow() || !app || !app->inherits("QApplication"))
        return false;
    QByteArray noWindow = qgetenv("QUILDER_COMPILE_NO_WINDOW");
    return noWindow.isEmpty() || noWindow == "0";
}

// One compile of a project at a time, whatever the program: a compile holds
// its project folder locked. Two at once would write the same staged outputs,
// the second emptying what the first was about to put in place. A folder that
// cannot be opened is left to the compile, which says what it misses; a file
// system that keeps no locks compiles unguarded.
class TProjectCompileLock {
public:
    explicit TProjectCompileLock(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
            busy_ = errno == EWOULDBLOCK;
    }
    ~TProjectCompileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TProjectCompileLock(const TProjectCompileLock&) = delete;
    TProjectCompileLock& operator=(const TProjectCompileLock&) = delete;
    // Another program compiles the project.
    bool Busy() const { return busy_; }

private:
    int fd_;
    bool busy_ = false;
};
}   // namespace

QString ReadableErrorText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

void SetCompileWindow(TCompileWindow window) { offeredWindow() = window; }

QString CompileErrorText(const std::function<void()>& work)
{
    try {
        work();
        return QString();
    } catch (const ECompilerError& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        // No fault of the task being compiled: the compile's state is gone
        // with the unwinding, and the text says so in no task.
        outOfMemory = true;
        return ProgramText(kTextOutOfMemory, "Out of memory: the compile was stopped, and nothing of it was kept.");
    } catch (const std::exception& e) {
        return "Compilation failed: " + QString::fromLocal8Bit(e.what());
    }
}

QString CompileToEnd(TSyntaxicAnalyzer& driver)
{
    return CompileErrorText([&] { driver.CompileProject(); });
}

TCompileResult RunCompiler(const QString& projectFile, TCardList* cardList, TConstList* constList, TVarList* varList,
                           TTaskList* taskList, const QString& taskName, const TCompilerOptions& options)
{
    TCompilerGlobals& g = CompilerGlobals();
    g.AbortRequest = false;
    g.ErrorText.clear();
    g.TaskName.clear();   // an error that belongs to no task names none
    outOfMemory = false;
    g.Token = TToken{};
    const QString folder = ProjectFolder(projectFile);
    TProjectCompileLock lock(resolvePath(folder));
    if (lock.Busy())
        return TCompileResult{
            ProgramText(kTextCompiledElsewhere, "Project %1 is being compiled by another program.")
                .arg(QFileInfo(folder).completeBaseName())
                .left(kMaxText),
            QString(), 0};
    // A compile cut short between two renames of its outputs is finished
    // first: this one starts from the whole set it made.
    FinishCommit(ProjectCommitRecord(projectFile));
    // The project folder is listed once for the whole compile, which looks up
    // hundreds of names in it.
    FolderListingScope listings;
    if (windowWanted()) {
        offeredWindow()(folder, cardList, constList, varList, taskList, options, taskName);
    } else {
        g.ErrorText = CompileErrorText([&] {
            TSyntaxicAnalyzer driver(folder, cardList, constList, varList, taskList, options, taskName, nullptr);
            driver.CompileProject();
        });
    }
    if (outOfMemory)
        return TCompileResult{g.ErrorText, QString(), 0};
    return TCompileResult{ReadableErrorText(g.ErrorText).left(kMaxText), g.TaskName, g.Token.Position};
}
