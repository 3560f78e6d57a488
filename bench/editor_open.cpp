// Task editor benchmark: a task of 65,535 bytes from SetText to the whole
// text shown and coloured, and the colouring again after a keystroke inside a
// line. Goals: under 100 ms and under 2 ms.
// Usage: bench-editor-open [RUNS]   (default 10; the program folder's Str/
// with the keyword file is build/bin, the display is whatever QT_QPA_PLATFORM
// says)
#include "editor/EditorTable.h"
#include "editor/TaskFormMain.h"
#include "editor/TaskHighlighter.h"
#include "platform/ProgramFolder.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <vector>

#ifndef QUILDER_BIN
#define QUILDER_BIN "build/bin"
#endif

namespace {

// A task of exactly 65,535 bytes made of the lines a task holds: keywords,
// strings, comments and a block comment now and then.
QByteArray BigTask()
{
    const char* lines[] = {
        "  FOR i = 1 TO 100",
        "    PRINT \"Counter \"; i; \" of \"; n   ' shows the counter",
        "    IF INP(3) = 1 THEN OUT 4, 1 ELSE OUT 4, 0",
        "    a$ = LEFT$(b$, 4) + CHR$(13)",
        "  NEXT i",
        "  {{ the next block waits for the axis }}",
        "  WAIT TIMER > t + 500",
    };
    QByteArray text = "PROG\r\n";
    for (int i = 0; text.size() < 65535 - 10; ++i)
        text += QByteArray(lines[i % 7]) + "\r\n";
    text.truncate(65535 - 10);
    text += "\r\nEND PROG";
    text.resize(65535, ' ');
    return text;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setProgramFolder(QStringLiteral(QUILDER_BIN));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    static THostContext host;
    static THostContext* hostVariable = &host;
    static THighLight colours;
    EditorTable().Open(&hostVariable, nullptr, nullptr, nullptr, nullptr, &colours);
    const QByteArray text = BigTask();
    const QString name = QStringLiteral("BIG");
    std::vector<double> opens, keys;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        EditorTable().SetText(0, name, &text);
        TTaskFormMain* form = EditorTable().Form(0);
        EditorTable().Show(0, 0);
        form->Memo()->viewport()->repaint();
        QApplication::processEvents();
        opens.push_back(double(t.nsecsElapsed()) / 1e6);
        if (run == 0) {
            const QTextBlock last = form->Memo()->document()->lastBlock();
            std::printf("task: %d bytes, %d lines, last line coloured: %s\n", int(text.size()),
                        form->Memo()->document()->blockCount(), last.layout()->formats().isEmpty() ? "no" : "yes");
        }
        // A keystroke in the middle of a line in the middle of the text.
        for (int k = 0; k < 20; ++k) {
            QTextCursor c(form->Memo()->document()->findBlockByNumber(form->Memo()->document()->blockCount() / 2 + k));
            c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 8);
            QElapsedTimer key;
            key.start();
            c.insertText(QStringLiteral("x"));
            keys.push_back(double(key.nsecsElapsed()) / 1e6);
        }
        EditorTable().DeleteText(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("open 65,535 bytes to shown and coloured: median %.1f ms, worst %.1f ms (goal < 100 ms)\n",
                Median(opens), *std::max_element(opens.begin(), opens.end()));
    std::printf("colour again after a keystroke in a line: median %.3f ms, worst %.3f ms (goal < 2 ms)\n",
                Median(keys), *std::max_element(keys.begin(), keys.end()));
    return 0;
}
