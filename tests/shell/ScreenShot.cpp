// Draws the main window with its Project menu dropped down into a picture, to
// look at the window under a real display server (xvfb-run).
// Usage: shell-screenshot PROGRAM_FOLDER OUTPUT.png
#include "model/Language.h"
#include "platform/ProgramFolder.h"
#include "shell/MainForm.h"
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: shell-screenshot PROGRAM_FOLDER OUTPUT.png\n");
        return 2;
    }
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    SetLanguageRessource(QStringLiteral("Quilder.STR"));
    const QString output = QString::fromLocal8Bit(argv[2]);
    TMainForm form;
    form.Command(QStringLiteral("MainMenuItemWizard"))->setChecked(true);
    form.show();
    QTimer::singleShot(300, [&form] {
        auto* button = form.findChild<QToolButton*>(QStringLiteral("MainToolButtonProject"));
        form.Menu(QStringLiteral("MainMenuItemFichier"))->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    int code = 1;
    QTimer::singleShot(1200, [&] {
        const QRect area = form.frameGeometry().adjusted(-4, -4, 4, 4);
        code = form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(output) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return code;
}
