#pragma once
// What a running compile tells the compile window and asks of it. The window
// implements it; without a window (tests, qcompile) the defaults do nothing.
#include <QString>

class TCompileMonitor {
public:
    virtual ~TCompileMonitor() = default;
    // True once the user has asked to stop; the lexer tests it at every token.
    virtual bool AbortRequested() const { return false; }
    virtual void SetFileLabel(const QString&) {}   // CompLabelFile
    virtual void SetAnalysisStep(const QString&) {}   // CompPanelAnalysis
    virtual void SetFileProgress(int /*percent*/) {}   // CompProgressBar3DFile
    virtual void SetProjectProgress(int /*percent*/) {}   // CompProgressBar3DProject
    // Lets the window run its pending messages (the abort button among them).
    virtual void ProcessMessages() {}
};
