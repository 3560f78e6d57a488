// Draws the main window with a new project's window on its first page (the
// controller picture, its cards and labels) into a picture, to look at it
// under a real display server (xvfb-run).
// Usage: shell-project-screenshot PROGRAM_FOLDER OUTPUT.png [640 | 80 [PAGE]]
#include "model/services/Language.h"
#include "model/services/ModalDialog.h"
#include "platform/ProgramFolder.h"
#include "shell/MainForm.h"
#include "tests/shell/ScreenGrab.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectForm.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: shell-project-screenshot PROGRAM_FOLDER OUTPUT.png [640 | 80 [PAGE]]\n");
        return 2;
    }
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    SetLanguageRessource(QStringLiteral("Quilder.STR"));
    const QString output = QString::fromLocal8Bit(argv[2]);
    const bool vesk640 = argc < 4 || QByteArray(argv[3]) != "80";
    TMainForm form;
    form.resize(760, 560);
    form.show();
    {
        ScriptedDialogs dialogs;
        dialogs.then([vesk640](QDialog& d) {
            if (vesk640)
                d.findChild<QAbstractButton*>(QStringLiteral("TvkSelectRadioButtonVesk640"))->click();
            d.findChild<QAbstractButton*>(QStringLiteral("TvkSelectToolButtonOk"))->click();
        });
        form.findChild<TProjectCommands*>()->New();
    }
    if (auto* project = qobject_cast<TProjectForm*>(form.ProjectWindow())) {
        // The window keeps its default size. Rows as each list shows them.
        if (argc == 5) {
            const int page = QByteArray(argv[4]).toInt();
            const QStringList rows[] = {
                {},
                {QStringLiteral("MAXSPEED\tInteger(s)\t1500"), QStringLiteral("RATIO\tReal(s)\t2.5")},
                {QStringLiteral("COUNT\tInteger(s)\t1\t0\t0"), QStringLiteral("TABLE\tReal(s)\t100\t120\t1.25")},
                {QStringLiteral("MAIN\t12/12/2026 23:10:04\tAutomatic\t\tthe main cycle"),
                 QStringLiteral("ALARM\t----/----/-------- ----:----:----\tEvent\t\talarms")}};
            QListWidget* lists[] = {nullptr, project->ListBoxConst(), project->ListBoxVar(), project->ListBoxTask()};
            if (page > 0 && page < 4)
                lists[page]->addItems(rows[page]);
            project->ShowPage(page);
        }
    }
    return GrabWhenDrawn(app, form, output);
}
