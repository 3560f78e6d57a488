#pragma once
// TSyntaxicAnalyzer: the compile driver. One per call of Open. Its creation
// reads the switches, lays out the global variables and writes the project
// map's first section; CompileProject then compiles the tasks one after another
// (or the one task named), each into its object code and task outputs, and
// finally places the tasks and writes the project's outputs. Every failure is
// one of the compiler's exceptions (CompileErrors.h).
#include "compiler/driver/DriverStage.h"
#include "compiler/parse/CompileState.h"
#include "compiler/base/DebugIni.h"
#include <QString>
#include <memory>

class TCompileMonitor;

class TSyntaxicAnalyzer {
public:
    // projectFolder is the <project>.REP folder; taskName the task to check
    // alone, empty for the whole project. monitor may be null.
    TSyntaxicAnalyzer(const QString& projectFolder, TCardList* cardList, TConstList* constList, TVarList* varList,
                      TTaskList* taskList, const TCompilerOptions& options, const QString& taskName,
                      TCompileMonitor* monitor);
    // Closes whatever the compile left open; what it staged and did not
    // commit is removed.
    ~TSyntaxicAnalyzer();
    TSyntaxicAnalyzer(const TSyntaxicAnalyzer&) = delete;
    TSyntaxicAnalyzer& operator=(const TSyntaxicAnalyzer&) = delete;

    void CompileProject();

    TCompileState& State() { return s_; }

private:
    void compileTask(const TTask& task);
    void readBlocks(const TTask& task);
    void endOfTask(const TTask& task);
    void recordTask(const TTask& task, uint16_t codeOffset, uint16_t codeSize);
    void checkPendingReferences();
    void projectProgress(int done, int count);

    QString taskName_;
    QString projectFile_;   // where a single-task check keeps its commit's record
    TDebugIni debug_;
    TCompileState s_;
};
