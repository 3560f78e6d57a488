#pragma once
// The compiler's exceptions. Each carries only its message; the compile window
// returns the message of the one that ended the compile as the error text.
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>
#include <exception>

class ECompilerError : public std::exception {
public:
    explicit ECompilerError(QString message) : message_(std::move(message)) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return "compiler error"; }

private:
    QString message_;
};

// Syntax, limit and file errors.
class ESyntaxic : public ECompilerError {
    using ECompilerError::ECompilerError;
};
// An element that is not allowed where it stands ("Point expected" and the like).
class EContext : public ECompilerError {
    using ECompilerError::ECompilerError;
};
// Scanner errors.
class ELexical : public ECompilerError {
    using ECompilerError::ECompilerError;
};
// The user pressed the abort button: "Compilation aborted by user".
class EAbort : public ECompilerError {
    using ECompilerError::ECompilerError;
};
// The current token is not the one expected; reported as a syntax error.
class EFind : public ECompilerError {
    using ECompilerError::ECompilerError;
};
// END reached: leaves a block's statement loop.
class EInstruction : public ECompilerError {
    using ECompilerError::ECompilerError;
};
// The task text is exhausted; the normal end of a task.
class EEndOfFile : public ECompilerError {
    using ECompilerError::ECompilerError;
};
// The code generator's count of the evaluation stack disagrees with what a
// routine or statement should leave: a fault of the compiler itself, reported
// as an error rather than compiled into a task that corrupts the stack.
class EStack : public ECompilerError {
    using ECompilerError::ECompilerError;
};

// The words that mark a file's failure in an error text.
inline constexpr char kCannotOpenMark[] = "Can't open ";
inline constexpr char kCannotCreateMark[] = " could not be created (";

// The refusal of a file the compile could not create: its name, the system's
// reason (the error number the failed call left; a folder standing under the
// file's name says so itself), its folder and what to do.
inline ESyntaxic CannotCreate(const QString& path, int errorNumber)
{
    const QFileInfo info(path);
    if (info.isDir())
        errorNumber = EISDIR;
    const QString reason =
        errorNumber != 0 ? QString::fromLocal8Bit(std::strerror(errorNumber)) : QStringLiteral("no reason given");
    return ESyntaxic(info.fileName() + QLatin1String(kCannotCreateMark) + reason + ") in the folder " +
                     QDir::toNativeSeparators(info.absolutePath()) +
                     "; make sure the folder is there and can be written, and compile again.");
}

// The text a ladder task's diagram writes when its editor closes, missing:
// no task editor can show that fault (a text editor opened on the task would
// offer an empty text to save in the diagram's place), so it is a file's.
inline constexpr char kDiagramTextMissingMark[] = " has no text written from its diagram";

// Whether an error text the compile handed back is the failure of a file
// (one it could not read, or create: CannotCreate) rather than the fault of a
// task's text: the program shows such a text in a box, not in a task editor.
inline bool IsFileFailure(const QString& errorText)
{
    return errorText.startsWith(QLatin1String(kCannotOpenMark)) || errorText.contains(QLatin1String(kCannotCreateMark)) ||
           errorText.contains(QLatin1String(kDiagramTextMissingMark));
}
