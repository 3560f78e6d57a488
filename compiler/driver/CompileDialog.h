#pragma once
// TCompileDialog: the small modal window "Compile" shown while a compile runs:
// the analysis step, the progress within the file being read and over the
// project's tasks, and an abort button. Its one-shot timer starts the compile
// once the window is on screen; the window closes itself when it has ended.
// The close of a window it blocks (the main window's close box) stops the
// compile as the button does, and the close follows (BlockedClose.h).
#include "compiler/driver/DriverStage.h"
#include "compiler/base/CompileMonitor.h"
#include "model/host/HostContext.h"
#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QTimer;
class QToolButton;
class TSyntaxicAnalyzer;

class TCompileDialog : public QDialog, public TCompileMonitor {
    Q_OBJECT
public:
    // The compile of the project in projectFolder, or of the one task named.
    TCompileDialog(const QString& projectFolder, TCardList* cardList, TConstList* constList, TVarList* varList,
                   TTaskList* taskList, const TCompilerOptions& options, const QString& taskName,
                   QWidget* parent = nullptr);
    ~TCompileDialog() override;

    // TCompileMonitor
    bool AbortRequested() const override;
    void SetFileLabel(const QString& name) override;
    void SetAnalysisStep(const QString& step) override;
    void SetFileProgress(int percent) override;
    void SetProjectProgress(int percent) override;
    void ProcessMessages() override;

    // Called once the compile is running, from inside the timer event (tests
    // press the abort button from here).
    std::function<void(TCompileDialog&)> OnCompileStarted;

    QToolButton* AbortButton() const { return abortButton_; }

public slots:
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;   // FormShow
    void hideEvent(QHideEvent* event) override;   // FormHide

private:
    void CompTimerRefreshTimer();
    void CompToolButtonClick();
    void build();

    QString projectFolder_;
    TCardList* cardList_;
    TConstList* constList_;
    TVarList* varList_;
    TTaskList* taskList_;
    TCompilerOptions options_;
    QString taskName_;
    std::unique_ptr<TSyntaxicAnalyzer> driver_;
    bool compiling_ = false;

    QLabel* panelAnalysis_ = nullptr;
    QLabel* labelFile_ = nullptr;
    QProgressBar* barFile_ = nullptr;
    QProgressBar* barProject_ = nullptr;
    QToolButton* abortButton_ = nullptr;
    QTimer* timer_ = nullptr;
    QElapsedTimer sinceMessages_;   // since the window last ran its messages
};
