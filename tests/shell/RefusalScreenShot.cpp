// Draws, in the program's language (QLN.INI of QUILDER_HOME), the boxes of a
// refused project and the task list of a sound one into pictures, to look at
// them under a real display server (xvfb-run): a variable file with two
// names alike (a list refusal), a project another program has open (the lock
// box; the other program is this one's second lock) and the task list.
// Usage: shell-refusal-screenshot PROGRAM_FOLDER WORK_FOLDER OUTPUT_PREFIX
// Writes OUTPUT_PREFIX-list.png, -lock.png and -tasks.png.
#include "model/project/CardList.h"
#include "model/project/ProjectLock.h"
#include "model/project/ProjectPaths.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/ProgramFolder.h"
#include "shell/MainForm.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectForm.h"
#include "tests/shell/VariableFiles.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Grabs every box shown, in turn, into the next of these pictures, then
// closes it.
void grabBoxes(const QStringList& outputs)
{
    static QStringList left;
    left = outputs;
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || left.isEmpty() || !box->isVisible())
            return;
        const QRect area = box->frameGeometry().adjusted(-4, -4, 4, 4);
        box->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(left.takeFirst());
        box->close();
    });
    timer->start(700);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: shell-refusal-screenshot PROGRAM_FOLDER WORK_FOLDER OUTPUT_PREFIX\n");
        return 2;
    }
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    SetLanguageRessource(QStringLiteral("Quilder.STR"));
    const QString work = QString::fromLocal8Bit(argv[2]);
    const QString prefix = QString::fromLocal8Bit(argv[3]);

    const QByteArray tasks = "[Config]\r\nNbTask=2\r\n[Task0]\r\nName=MAIN\r\nPriority=0\r\nKind=0\r\nActivation=0\r\n"
                             "Info=le cycle principal\r\n[Task1]\r\nName=ALARM\r\nPriority=0\r\nKind=0\r\n"
                             "Activation=2\r\nInfo=alarmes\r\n";
    write(work + "/TWINS.PRJ", "[Config]\r\nNbTask=0\r\n");
    QDir().mkpath(work + "/TWINS.REP");
    WriteByteVariables(work + "/TWINS.PRJ", {"FLAG", "flag"});
    for (const char* project : {"/TWINS.PRJ", "/HELD.PRJ", "/DEMO.PRJ"}) {
        QDir().mkpath(ProjectFolder(work + project));
        TCardList().WriteToFile(work + project);
    }
    write(work + "/HELD.PRJ", tasks);
    write(work + "/DEMO.PRJ", tasks);
    write(work + "/DEMO.REP/MAIN.TSK", "PROG\r\nEND PROG\r\n");
    write(work + "/DEMO.REP/ALARM.TSK", "EVENT\r\nEND EVENT\r\n");

    TMainForm form;
    form.resize(760, 560);
    form.show();
    TProjectCommands& commands = *form.findChild<TProjectCommands*>();
    TProjectLock other;   // the other program that has HELD open
    other.Take(work + "/HELD.PRJ");

    int code = 1;
    QTimer::singleShot(500, [&] {
        grabBoxes({prefix + "-list.png", prefix + "-lock.png"});
        commands.OpenRecent(work + "/TWINS.PRJ");
        commands.OpenRecent(work + "/HELD.PRJ");
        commands.OpenRecent(work + "/DEMO.PRJ");
        if (auto* project = qobject_cast<TProjectForm*>(form.ProjectWindow()))
            project->ShowPage(3);
        QTimer::singleShot(1200, [&] {
            const QRect area = form.frameGeometry().adjusted(-4, -4, 4, 4);
            code = form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                           .save(prefix + "-tasks.png") ? 0 : 1;
            app.quit();
        });
    });
    app.exec();
    return code;
}
