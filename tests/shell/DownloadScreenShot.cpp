// Captures the communication window during a program download of 196 KiB to
// the controller simulator paced at 38400 baud, to look at it under a real
// display server (xvfb-run): the screen 5 s into the download
// (OUTPUT_PREFIX-5s.png) and 2 s later (OUTPUT_PREFIX-7s.png). Between the
// two, a click on the main window's first menu must open nothing (the
// communication window is modal). Prints the step text and the bar's value at
// each capture, whether a menu opened, and whether the download succeeded.
// Usage: shell-download-screenshot PROGRAM_FOLDER OUTPUT_PREFIX
#include "comm/sim/Simulator.h"
#include "link/Download.h"
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramFolder.h"
#include "shell/LibraryBinder.h"
#include "shell/MainForm.h"
#include "shell/TransferFrame.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstdio>

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A project of three 64 KiB pages and a 4 KiB image: 196 KiB.
QString makeProject(const QString& folder)
{
    const QString prj = folder + QStringLiteral("/SHOT.PRJ");
    QByteArray blocks = "[Blocks]\r\n";
    bool ok = true;
    for (int page = 0; page < 3; ++page) {
        QByteArray bytes(64 * 1024, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 31 + page * 7 + i / 256) & 0xFF);
        ok = ok && write(folder + QStringLiteral("/SHOT.REP/SHOT.B0") + QString::number(page), bytes);
        blocks += "Block" + QByteArray::number(page) + "=1\r\n";
    }
    ok = ok && write(folder + QStringLiteral("/SHOT.REP/SHOT.BIN"), QByteArray(4096, '\x5A')) && write(prj, blocks);
    return ok ? prj : QString();
}

void grab(QWidget& window, const QString& path, const char* moment)
{
    QWidget* comm = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("CommForm") && w->isVisible())
            comm = w;
    const QString step = comm ? comm->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text() : QStringLiteral("-");
    const int value = comm ? comm->findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->value() : -1;
    const bool saved = window.screen()->grabWindow(0).save(path);
    std::printf("%s: window %s, step \"%s\", bar %d %%, %s\n", moment, comm ? "shown" : "NOT SHOWN", qPrintable(step),
                value, saved ? qPrintable(path) : "NOT SAVED");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: shell-download-screenshot PROGRAM_FOLDER OUTPUT_PREFIX\n");
        return 2;
    }
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    SetLanguageRessource(QStringLiteral("Quilder.STR"));
    const QString output = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir home;
    qputenv("QUILDER_HOME", home.path().toLocal8Bit());
    setMessageHandler([](const QString& text, const QString& caption, int) {
        std::printf("box: %s (%s)\n", qPrintable(text), qPrintable(caption));
        return 1;
    });
    const QString prj = makeProject(home.path() + QStringLiteral("/project"));
    TSimOptions options;
    options.paced = true;
    TSimulator sim(options);
    QString error;
    if (prj.isEmpty() || !sim.start(&error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    IniFile(home.path() + QStringLiteral("/QLN.INI")).writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), sim.ptyPath());

    TMainForm form;
    form.SetNormalButtons();
    form.show();
    if (!form.Binder().LoadCommLibrary()) {
        std::fprintf(stderr, "KRDCOM does not load\n");
        return 1;
    }
    TCardList cards;
    changeModel(cards.List[0], TModel::KXDCard);
    changeModel(cards.List[1], TModel::KXFCard);
    changeModel(cards.List[2], TModel::KXNCard);

    bool done = false;
    QTimer::singleShot(500, &form, [&] {
        RunTransferFrame(form, [&] { done = DownloadUserProgram(1, prj, cards); });
        std::printf("download %s\n", done ? "succeeded" : "FAILED");
        app.quit();
    });
    QTimer::singleShot(5500, &form, [&] { grab(form, output + QStringLiteral("-5s.png"), "5 s"); });
    QTimer::singleShot(6500, &form, [&] {
        auto* bar = form.findChild<QToolBar*>(QStringLiteral("MainToolBarMenu"));
        QToolButton* first = nullptr;
        for (QToolButton* b : bar ? bar->findChildren<QToolButton*>() : QList<QToolButton*>())
            if (!first && b->isVisible() && !b->text().isEmpty())
                first = b;
        if (first)   // as the window system hands a click on: through the main window
            QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                              first->mapTo(&form, first->rect().center()));
        QTimer::singleShot(200, &form, [first] {
            std::printf("click on the menu %s: %s\n", first ? qPrintable(first->text()) : "(none)",
                        QApplication::activePopupWidget() ? "a MENU OPENED" : "nothing opened");
        });
    });
    QTimer::singleShot(7500, &form, [&] { grab(form, output + QStringLiteral("-7s.png"), "7 s"); });
    app.exec();
    return done ? 0 : 1;
}
