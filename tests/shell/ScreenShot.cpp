// Draws the main window with its Project menu dropped down into a picture, to
// look at the window under a real display server (xvfb-run).
// Usage: shell-screenshot PROGRAM_FOLDER OUTPUT.png [MENU | none]
#include "model/services/Language.h"
#include "platform/ProgramFolder.h"
#include "shell/MainForm.h"
#include "tests/shell/ScreenGrab.h"
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: shell-screenshot PROGRAM_FOLDER OUTPUT.png [MENU | none]\n");
        return 2;
    }
    const QString menu = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("MainMenuItemFichier");
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    SetLanguageRessource(QStringLiteral("Quilder.STR"));
    const QString output = QString::fromLocal8Bit(argv[2]);
    TMainForm form;
    // The commands as they stand while a project is open, so the tool
    // buttons show their pictures in colour.
    form.ShowSaveButton();
    form.ShowPrintButton();
    form.ShowLinkButton();
    form.ShowCompileButton();
    form.ShowAddButton();
    form.ShowModifyButton();
    form.ShowDeleteButton();
    form.ShowViewButton();
    form.SetNormalButtons();
    form.show();
    QTimer::singleShot(300, [&form, &menu] {
        auto* button = form.findChild<QToolButton*>(QStringLiteral("MainToolButtonProject"));
        if (QMenu* shown = form.Menu(menu))
            shown->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return GrabWhenDrawn(app, form, output);
}
