// Draws the program's help window at a context into a picture (run under
// xvfb-run by hand, no desktop browser needed).
// Usage: help-screenshot PROGRAM_FOLDER OUTPUT.png CONTEXT [CONTEXT...]
// (each further context is opened after the first, so Back is enabled).
#include "model/services/Language.h"
#include "model/services/HelpService.h"
#include "platform/ProgramFolder.h"
#include "tests/shell/ScreenGrab.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    SetLanguageRessource(QStringLiteral("Quilder.STR"));
    for (int i = 3; i < argc; ++i)
        showHelp(QStringLiteral("Quilder.hlp"), QString::fromLocal8Bit(argv[i]).toInt());
    QWidget* window = openHelpWindow();
    if (!window)
        return 1;
    return GrabWhenDrawn(app, *window, QString::fromLocal8Bit(argv[2]));
}
