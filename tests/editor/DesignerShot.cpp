// Draws the graphic terminal's screen designer with one object of each kind
// and every font into a picture, for a look by eye at the preview:
// designer-screenshot PROGRAM_FOLDER OUTPUT.png (run under xvfb-run); the
// display alone, three times larger, goes to OUTPUT-display.png, the text
// terminal's designer to OUTPUT-text.png.
#include "editor/MenuVesk640.h"
#include "editor/MenuVesk80.h"
#include "model/services/Language.h"
#include "platform/ProgramFolder.h"
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: designer-screenshot PROGRAM_FOLDER OUTPUT.png\n");
        return 2;
    }
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    SetLanguageRessource(QStringLiteral("KRDTAS.STR"));
    QPlainTextEdit memo;
    memo.setPlainText(QString::fromUtf8(" Cls B\n"
                                        " Font=1\n Locate 1,2\n Print \"Vitesse: 1234.5 mm/s  àéèç\"\n"
                                        " Locate 2,2\n Print \"ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789\"\n"
                                        " Locate 3,2\n Print \"abcdefghijklmnopqrstuvwxyz !?#%&*()[]\"\n"
                                        " Font=2\n Locate 3,1\n Print \"Courier 10\"\n"
                                        " Font=3\n Locate 3,11\n Print \"OK\"\n"
                                        " HLine(1,60,240,1)\n VLine(120,62,128,1)\n"
                                        " Box(130,70,230,120,1,1)\n"
                                        " Font=6\n Locate 7,18\n Print \"Pos.\"\n"
                                        " Font=4\n Locate 4,2\n Print \"42\"\n"));
    QTextCursor all(memo.document());
    all.select(QTextCursor::Document);
    memo.setTextCursor(all);
    TMenuVesk640 menu(&memo);
    TMenuVesk80 text(&memo);
    TTextScreen screen;
    screen.Lines = {QStringLiteral("Vitesse  1234 mm/s"), QStringLiteral("   Position"), QString(), QStringLiteral("F1 Menu      F4 Fin")};
    text.SetScreen(screen);
    text.show();
    menu.show();
    menu.ReadBitBtnClick();
    menu.findChild<QListWidget*>(QStringLiteral("ObjetListBox"))->setCurrentRow(6);
    menu.ObjetListBoxClick();
    QTimer::singleShot(300, [&] {
        // The window, and beside it the display alone at three times its size.
        const QString out = QString::fromLocal8Bit(argv[2]);
        QWidget* display = menu.findChild<QWidget*>(QStringLiteral("PaintBox"));
        const QImage preview = display->grab().toImage().scaled(display->size() * 3);
        QString zoomed = out;
        zoomed.replace(QStringLiteral(".png"), QStringLiteral("-display.png"));
        QString textShot = out;
        textShot.replace(QStringLiteral(".png"), QStringLiteral("-text.png"));
        const bool ok = menu.grab().save(out) && preview.save(zoomed) && text.grab().save(textShot);
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
