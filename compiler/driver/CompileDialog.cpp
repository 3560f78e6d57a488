#include "compiler/driver/CompileDialog.h"
#include "compiler/parse/CompileState.h"
#include "compiler/driver/CompilerEntry.h"
#include "compiler/driver/SyntaxicAnalyzer.h"
#include "model/services/BlockedClose.h"
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setFont(QFont(QStringLiteral("MS Sans Serif"), 11));
    if (w > 0)
        l->setGeometry(x, y, w, h);
    else
        l->move(x, y);
    return l;
}

QFrame* bevel(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameStyle(QFrame::Box | QFrame::Sunken);
    f->setGeometry(x, y, w, h);
    return f;
}

// A progress bar in the bar colour 16762250 (red 138, green 198, blue 255).
QProgressBar* bar(QWidget* parent, const char* name, int x, int y)
{
    auto* b = new QProgressBar(parent);
    b->setObjectName(name);
    b->setGeometry(x, y, 250, 22);
    b->setRange(0, 100);
    b->setValue(0);
    b->setTextVisible(false);
    b->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: rgb(138, 198, 255); }"));
    return b;
}

}   // namespace

TCompileDialog::TCompileDialog(const QString& projectFolder, TCardList* cardList, TConstList* constList,
                               TVarList* varList, TTaskList* taskList, const TCompilerOptions& options,
                               const QString& taskName, QWidget* parent)
    : QDialog(parent), projectFolder_(projectFolder), cardList_(cardList), constList_(constList), varList_(varList),
      taskList_(taskList), options_(options), taskName_(taskName)
{
    build();
}

TCompileDialog::~TCompileDialog() = default;

void TCompileDialog::build()
{
    setObjectName(QStringLiteral("CompileDialog"));
    setWindowTitle(QStringLiteral("Compile"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFont(QFont(QStringLiteral("System"), 13));
    setModal(true);

    panelAnalysis_ = label(this, "CompPanelAnalysis", QStringLiteral("Analysis :"), 12, 15, 193, 15);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("CompToolBar"));
    toolBar->setGeometry(240, 10, 23, 23);
    abortButton_ = new QToolButton(toolBar);
    abortButton_->setObjectName(QStringLiteral("CompToolButton"));
    abortButton_->setAutoRaise(true);
    abortButton_->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    abortButton_->setToolTip(QStringLiteral("Abort"));
    toolBar->addWidget(abortButton_);
    connect(abortButton_, &QToolButton::clicked, this, [this] { CompToolButtonClick(); });

    bevel(this, "CompBevelFile", 12, 42, 252, 24);
    barFile_ = bar(this, "CompProgressBar3DFile", 13, 43);
    label(this, "CompPanelFile", QStringLiteral("File :"), 13, 72, 41, 15);
    labelFile_ = label(this, "CompLabelFile", QString(), 58, 75, 0, 0);
    bevel(this, "CompBevelProject", 12, 94, 252, 24);
    barProject_ = bar(this, "CompProgressBar3DProject", 13, 95);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("CompTimerRefresh"));
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, [this] { CompTimerRefreshTimer(); });

    // A single-task check shows no project bar.
    setFixedSize(273, taskName_.isEmpty() ? 130 : 92);
}

namespace {

// The compile inside the window, offered to the compiler's entry when the
// library that holds the window is loaded.
void RunInCompileDialog(const QString& projectFolder, TCardList* cardList, TConstList* constList,
                        TVarList* varList, TTaskList* taskList, const TCompilerOptions& options,
                        const QString& taskName)
{
    TCompileDialog dialog(projectFolder, cardList, constList, varList, taskList, options, taskName);
    dialog.exec();
}

[[maybe_unused]] const bool kOffered = (SetCompileWindow(RunInCompileDialog), true);

}   // namespace

void TCompileDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (driver_ || compiling_)
        return;
    QString error = CompileErrorText([this] {
        driver_ = std::make_unique<TSyntaxicAnalyzer>(projectFolder_, cardList_, constList_, varList_, taskList_,
                                                      options_, taskName_, this);
    });
    if (!error.isEmpty()) {
        CompilerGlobals().ErrorText = error;
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
        return;
    }
    timer_->start();
}

void TCompileDialog::hideEvent(QHideEvent* event)
{
    if (!compiling_)
        driver_.reset();
    QDialog::hideEvent(event);
}

void TCompileDialog::CompTimerRefreshTimer()
{
    timer_->stop();
    if (!driver_)
        return;
    compiling_ = true;
    if (OnCompileStarted)
        OnCompileStarted(*this);
    QString error = CompileToEnd(*driver_);
    compiling_ = false;
    if (!error.isEmpty())
        CompilerGlobals().ErrorText = error;
    accept();
}

// While the compile runs or waits to start the window cannot be closed
// (Escape or a close asks to abort, as the button does): the compile's state
// lives as long as the window, and a window closed before the compile ran
// would return no error, as a successful compile does.
void TCompileDialog::reject()
{
    if (compiling_ || timer_->isActive())
        CompToolButtonClick();
    else
        QDialog::reject();
}

// The user closing the window this one blocks wants the compile to end: it
// stops as by the button, and the close goes on once the window has gone.
bool TCompileDialog::event(QEvent* event)
{
    if (event->type() != TBlockedCloseEvent::Kind())
        return QDialog::event(event);
    if (compiling_ || timer_->isActive())
        CompToolButtonClick();
    event->accept();
    return true;
}

void TCompileDialog::CompToolButtonClick() { CompilerGlobals().AbortRequest = true; }

bool TCompileDialog::AbortRequested() const { return CompilerGlobals().AbortRequest; }

void TCompileDialog::SetFileLabel(const QString& name)
{
    labelFile_->setText(name);
    labelFile_->adjustSize();
}

void TCompileDialog::SetAnalysisStep(const QString& step) { panelAnalysis_->setText(step); }
void TCompileDialog::SetFileProgress(int percent) { barFile_->setValue(percent); }
void TCompileDialog::SetProjectProgress(int percent) { barProject_->setValue(percent); }
// The compile asks at every token, some hundred thousand times for a large
// project, and running the messages polls the window system each time. They
// run at the first ask and then at most every 10 ms, which keeps the abort
// button, Escape and the bars as live as a person can tell.
void TCompileDialog::ProcessMessages()
{
    if (sinceMessages_.isValid() && sinceMessages_.elapsed() < 10)
        return;
    QCoreApplication::processEvents();
    sinceMessages_.start();
}
