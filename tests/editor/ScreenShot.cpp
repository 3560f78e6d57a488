// Draws a task editor window with coloured text into a picture, for a look
// by eye: editor-screenshot PROGRAM_FOLDER OUTPUT.png [debug | fresh | long]
// (run under xvfb-run); with debug, the debug view following line 5 of a
// running task; with fresh, the colours of a fresh settings file and a
// character a task text cannot hold typed on line 4; with long, a text grown
// past what a task text may hold.
#include "editor/EditorTable.h"
#include "editor/TaskFormMain.h"
#include "model/services/Language.h"
#include "shell/ProgramSettings.h"
#include "platform/ProgramFolder.h"
#include <QApplication>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: editor-screenshot PROGRAM_FOLDER OUTPUT.png [debug | fresh | long]\n");
        return 2;
    }
    const QString mode = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    SetLanguageRessource(QStringLiteral("KRDTAS.STR"));
    static THostContext host;
    static THostContext* hostVariable = &host;
    static THighLight colours;
    colours.KeyWordAspect = {0x800000, 4, 0xFFFFFF, 15};
    colours.StringAspect = {0x008000, 2, 0xF0F0F0, 14};
    colours.CommentAspect = {0x808080, 8, 0xE0FFFF, 13};
    if (mode == QLatin1String("fresh"))
        ReadHighLight(colours);   // QUILDER_HOME pointing at an empty folder
    EditorTable().Open(&hostVariable, nullptr, nullptr, nullptr, nullptr, &colours);
    const QByteArray text = "' Colours of the task editor\r\n"
                            "PROG\r\n"
                            "  FOR i = 1 TO 10\r\n"
                            "    PRINT \"Value \"; i   ' a line comment\r\n"
                            "    IF i MOD 2 = 0 THEN OUT 3, 1\r\n"
                            "  NEXT i\r\n"
                            "  {{ a block comment\r\n"
                            "     over two lines }} a$ = CHR$(65)\r\n"
                            "  XPRINT = 1 { a lone brace\r\n"
                            "END PROG\r\n";
    const QString name = QStringLiteral("DEMO");
    EditorTable().SetText(0, name, &text);
    TTaskFormMain* form = EditorTable().Form(0);
    form->resize(760, 360);
    const bool debug = mode == QLatin1String("debug");
    if (mode == QLatin1String("fresh")) {
        QTextCursor c(form->Memo()->document()->findBlockByNumber(3));
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(QString::fromUtf8(" \u2192 \u4E2D\u6587"));
    } else if (mode == QLatin1String("long")) {
        QTextCursor c(form->Memo()->document()->findBlockByNumber(9));
        c.insertText(QStringLiteral("  OUT 3, 1\n").repeated(6600));
    }
    if (debug) {
        host.CompilerOptions.Debug = TDebug::PasDeDebug;
        host.withTvkData([](TTvkData& d) { d.ProgramStatus[1] = {TStatus::Running, 5}; });
        EditorTable().Manual(0);
    }
    EditorTable().Show(0, 3);
    QTimer::singleShot(500, [&] {
        // A press on the word PRINT shows its hint under the text.
        QTextCursor c(form->Memo()->document()->findBlockByNumber(3));
        c.setPosition(c.position() + 6);
        const QPointF at = form->Memo()->cursorRect(c).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, form->Memo()->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        if (!debug)
            QApplication::sendEvent(form->Memo()->viewport(), &press);
        form->grab().save(QString::fromLocal8Bit(argv[2]));
        app.quit();
    });
    return app.exec();
}
