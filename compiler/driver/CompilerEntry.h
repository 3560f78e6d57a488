#pragma once
// The compiler's entry: compiles a project, or checks one task, and gives back
// the error text (empty on success), the task in which the compile stopped and
// the position of the error in that task's text. The library's Open export
// calls it.
#include "compiler/driver/DriverStage.h"
#include "model/host/HostContext.h"
#include <QString>
#include <cstdint>
#include <functional>

struct TCompileResult {
    QString ErrorText;   // empty on success; at most 255 characters
    QString TaskName;   // the task being compiled when the compile ended
    uint16_t ErrorPosition = 0;
};

// Runs the compile inside the modal compile window, or without a window when
// there is no widget application or QUILDER_COMPILE_NO_WINDOW is set, or no
// window was offered.
TCompileResult RunCompiler(const QString& projectFile, TCardList* cardList, TConstList* constList, TVarList* varList,
                           TTaskList* taskList, const QString& taskName, const TCompilerOptions& options);

// The error text as one line of plain text: a control character (a line
// feed, a NUL, an escape ... of the token that failed) is shown as \x0A, \x00,
// \x1B, so it can neither break the line nor reach a terminal.
QString ReadableErrorText(const QString& text);

// Runs work and returns the message of the exception that ended it, "" when
// it ran to its end.
QString CompileErrorText(const std::function<void()>& work);

// The compile of an existing driver to its end: its error text ("" on success).
class TSyntaxicAnalyzer;
QString CompileToEnd(TSyntaxicAnalyzer& driver);

// The compile window: builds the driver with itself as the compile's monitor,
// runs the compile to its end and leaves any error text in the compile state.
// The compile's logic links Qt Core only (qcompile loads nothing more); the
// library that holds the window (KRDCOP) offers it when it is loaded.
using TCompileWindow = void (*)(const QString& projectFolder, TCardList* cardList, TConstList* constList,
                                TVarList* varList, TTaskList* taskList, const TCompilerOptions& options,
                                const QString& taskName);
void SetCompileWindow(TCompileWindow window);
