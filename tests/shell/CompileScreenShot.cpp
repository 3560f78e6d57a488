// Opens a project in the main window with every library of the program bound,
// runs the commands asked for (compile, verify syntax of a task) as a user
// would, and draws the screen into a picture each time a new window shows
// (the compile window, the message boxes, the task editor). Each message box
// is answered with its default button once drawn. What each window said goes
// to the standard output, with the project folder's files after each command.
// Usage (under xvfb-run):
//   shell-compile-screenshot PROGRAM_FOLDER PROJECT.PRJ OUTPUT_PREFIX
//       [save | close | wizard | wait | no | yes | compile | compile-escape | compile-abort:MS | verify:TASK
//        | edit:TASK:TEXT]...
// (compile-escape: Escape is pressed in the compile window once it is drawn;
// compile-abort:MS: its abort button is clicked MS ms after it shows, while
// the tasks are being compiled, and the window drawn just before;
// edit:TASK:TEXT: the task opened in its editor and TEXT typed at the cursor,
// not saved; no, yes: from then on a box with that button is answered with it)
#include "model/host/Libraries.h"
#include "model/project/ProjectPaths.h"
#include "model/services/Language.h"
#include "platform/ProgramFolder.h"
#include "shell/MainForm.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectForm.h"
#include "shell/ShellNames.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

QString prefix;
int shot = 0;
QList<QWidget*> seen;   // the windows visible at the last poll
bool escapeCompile = false;   // Escape pressed in the compile window once drawn
QMessageBox::StandardButton answer = QMessageBox::NoButton;   // boxes answered so where they have it
int abortAfter = -1;   // the compile window's abort button clicked this many ms after it shows

void Print(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

void Grab(const QString& what)
{
    const QString file = QStringLiteral("%1-%2-%3.png").arg(prefix).arg(++shot, 2, 10, QLatin1Char('0')).arg(what);
    QScreen* screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0).save(file);
    Print(QStringLiteral("  picture %1").arg(file));
}

void Describe(QWidget* w)
{
    Print(QStringLiteral("window %1 \"%2\"").arg(w->objectName(), w->windowTitle()));
    if (auto* box = qobject_cast<QMessageBox*>(w))
        Print(QStringLiteral("  text: %1").arg(box->text()));
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty() && l->isVisible())
            Print(QStringLiteral("  label %1: %2").arg(l->objectName(), l->text()));
}

// Every window newly shown drawn once; a message box then answered.
void Poll()
{
    QList<QWidget*> visible;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            visible << w;
    const QList<QWidget*> before = seen;
    seen = visible;
    for (QWidget* w : visible) {
        if (qobject_cast<TMainForm*>(w) || before.contains(w))
            continue;
        if (w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            continue;
        if (abortAfter >= 0 && w->objectName() == QLatin1String("CompileDialog")) {
            QTimer::singleShot(abortAfter, w, [w] {
                Print(QStringLiteral("  abort button at %1").arg(QTime::currentTime().toString("hh:mm:ss.zzz")));
                Describe(w);
                Grab(QStringLiteral("CompileDialog-abort"));
                if (auto* b = w->findChild<QAbstractButton*>(QStringLiteral("CompToolButton")))
                    b->click();
                else
                    Print(QStringLiteral("  no abort button"));
            });
        }
        // Drawn once the window system has painted it.
        QTimer::singleShot(250, w, [w] {
            Describe(w);
            Grab(w->objectName().isEmpty() ? QStringLiteral("window") : w->objectName());
            if (escapeCompile && w->objectName() == QLatin1String("CompileDialog")) {
                Print(QStringLiteral("  Escape"));
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(w, &press);
            }
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                QAbstractButton* b = answer != QMessageBox::NoButton ? box->button(answer) : nullptr;
                if (!b)
                    b = box->defaultButton();
                if (!b)
                    b = box->buttons().value(0);
                if (b) {
                    Print(QStringLiteral("  answered %1").arg(b->text()));
                    b->click();
                }
            }
        });
    }
}

void ListFolder(const QString& folder)
{
    const auto files = QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                                  QDir::Name);
    for (const QFileInfo& f : files) {
        QFile file(f.filePath());
        QString sum = QStringLiteral("folder");
        if (f.isFile() && file.open(QIODevice::ReadOnly))
            sum = QString::fromLatin1(
                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex().left(8));
        Print(QStringLiteral("  %1 %2 %3 %4")
                  .arg(f.fileName(), -14)
                  .arg(f.size(), 7)
                  .arg(f.lastModified().toString(QStringLiteral("hh:mm:ss.zzz")), sum));
    }
}

}   // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: shell-compile-screenshot PROGRAM_FOLDER PROJECT.PRJ OUTPUT_PREFIX "
                             "COMMAND...\n  COMMAND: save | close | wizard | wait | no | yes | compile | compile-escape "
                             "| compile-abort:MS | verify:TASK | edit:TASK:TEXT\n");
        return 2;
    }
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    SetLanguageRessource(QStringLiteral("Quilder.STR"));
    const QString project = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    prefix = QString::fromLocal8Bit(argv[3]);
    TMainForm form;
    form.resize(900, 700);
    form.show();
    for (int i = 0; i < kLibraryCount; ++i)
        if (!form.Binder().Load(i))
            Print(QStringLiteral("library %1 not loaded").arg(i));
    ProjectFileDialogs().Open = [project](QWidget*) { return project; };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &Poll);
    poll.start(50);
    int code = 0;
    QTimer::singleShot(300, [&] {
        form.Command(QLatin1String(Names::MainMenuItemOpen))->trigger();
        auto* projectForm = qobject_cast<TProjectForm*>(form.ProjectWindow());
        if (!projectForm) {
            Print(QStringLiteral("project not opened"));
            code = 1;
            app.quit();
            return;
        }
        const QString folder = ProjectFolder(project);
        Print(QStringLiteral("before:"));
        ListFolder(folder);
        for (int a = 4; a < argc; ++a) {
            const QString action = QString::fromLocal8Bit(argv[a]);
            Print(QStringLiteral("== %1 at %2").arg(action, QTime::currentTime().toString("hh:mm:ss.zzz")));
            if (action == QLatin1String("wizard")) {
                form.Command(QLatin1String(Names::MainMenuItemWizard))->setChecked(true);
                continue;
            }
            if (action == QLatin1String("no") || action == QLatin1String("yes")) {
                answer = action == QLatin1String("no") ? QMessageBox::No : QMessageBox::Yes;
                continue;
            }
            if (action.startsWith(QLatin1String("edit:"))) {
                projectForm->ShowPage(3);
                QListWidget* rows = projectForm->ListBoxTask();
                const QString task = action.section(QLatin1Char(':'), 1, 1);
                for (int r = 0; r < rows->count(); ++r)
                    if (rows->item(r)->text().section(QLatin1Char('\t'), 0, 0) == task)
                        rows->setCurrentRow(r);
                projectForm->ProjectMenuItemViewClick();
                QEventLoop wait;
                QTimer::singleShot(700, &wait, &QEventLoop::quit);
                wait.exec();
                QWidget* target = nullptr;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->objectName() == QLatin1String("TaskFormMain"))
                        target = w->findChild<QPlainTextEdit*>();
                if (target)
                    target->setFocus();
                Print(QStringLiteral("  typing into %1").arg(target ? target->metaObject()->className() : "nothing"));
                for (const QChar c : action.section(QLatin1Char(':'), 2)) {
                    const int key = c == QLatin1Char('|') ? int(Qt::Key_Return) : int(c.unicode());
                    const QString t = c == QLatin1Char('|') ? QStringLiteral("\r") : QString(c);
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
                    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
                    if (target) {
                        QApplication::sendEvent(target, &press);
                        QApplication::sendEvent(target, &release);
                    }
                }
                Grab(QStringLiteral("edited"));
                ListFolder(folder);
                continue;
            }
            if (action == QLatin1String("close")) {
                Print(QStringLiteral("  main window closed %1").arg(form.close()));
                continue;
            }
            if (action == QLatin1String("save")) {
                Print(QStringLiteral("  saved %1").arg(form.findChild<TProjectCommands*>()->Save()));
                continue;
            }
            escapeCompile = action == QLatin1String("compile-escape");
            abortAfter = action.startsWith(QLatin1String("compile-abort:")) ? action.mid(14).toInt() : -1;
            if (action == QLatin1String("compile") || escapeCompile || abortAfter >= 0) {
                form.Command(QLatin1String(Names::MainMenuItemCompile))->trigger();
            } else if (action.startsWith(QLatin1String("verify:"))) {
                projectForm->ShowPage(3);
                QListWidget* rows = projectForm->ListBoxTask();
                const QString task = action.mid(7);
                for (int r = 0; r < rows->count(); ++r)
                    if (rows->item(r)->text().section(QLatin1Char('\t'), 0, 0) == task)
                        rows->setCurrentRow(r);
                projectForm->ProjectMenuItemVerifySyntaxClick();
            } else if (action == QLatin1String("wait")) {
                QEventLoop loop;
                QTimer::singleShot(1100, &loop, &QEventLoop::quit);
                loop.exec();
                continue;
            }
            Print(QStringLiteral("  MustCompile %1").arg(form.HostContext().MustCompile));
            ListFolder(folder);
            QEventLoop loop;
            QTimer::singleShot(700, &loop, &QEventLoop::quit);
            loop.exec();
            Poll();
            Grab(QStringLiteral("after-") + action.section(QLatin1Char(':'), 0, 0));
        }
        app.quit();
    });
    app.exec();
    return code;
}
