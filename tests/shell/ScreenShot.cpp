// Draws the main window with its Project menu dropped down into a picture, to
// look at the window under a real display server (xvfb-run); with
// "printer-setup", the printer set-up dialog over it instead.
// Usage: shell-screenshot PROGRAM_FOLDER OUTPUT.png [MENU | none | printer-setup]
#include "model/services/Language.h"
#include "platform/ProgramFolder.h"
#include "shell/MainForm.h"
#include "tests/shell/ScreenGrab.h"
#include <QAction>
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
    if (menu == QLatin1String("printer-setup")) {
        int code = 1;
        QTimer::singleShot(300, [&form] {
            form.findChild<QAction*>(QStringLiteral("MainMenuItemConfigurationImpression"))->trigger();
        });
        QTimer::singleShot(1500, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                const QRect area = dialog->frameGeometry().adjusted(-4, -4, 4, 4);
                const QPixmap shot = dialog->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
                code = shot.save(output) ? 0 : 1;
                dialog->close();
            }
            QTimer::singleShot(0, &app, &QApplication::quit);
        });
        app.exec();
        return code;
    }
    QTimer::singleShot(300, [&form, &menu] {
        auto* button = form.findChild<QToolButton*>(QStringLiteral("MainToolButtonProject"));
        if (QMenu* shown = form.Menu(menu))
            shown->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return GrabWhenDrawn(app, form, output);
}
