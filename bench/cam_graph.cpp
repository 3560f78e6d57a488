// Cam table benchmark, run by hand: a cam table of 20001 rows opened in its
// editor window (SetData and Show), validated and graphed by the graph
// button (every row tested, the table converted, the segments fitted and
// sampled, the window shown and painted once), then freed. Goal: under 200 ms
// for the whole.
// Usage: bench-cam-graph [RUNS]   (default 5)
#include "data/DataTable.h"
#include "data/GraphicDialog.h"
#include "data/VarFormMain.h"
#include "model/codec/Real48.h"
#include "model/project/CardList.h"
#include "model/project/VarList.h"
#include "model/services/Language.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Each row is 12 bytes, x then y, both Real48 of 6 bytes. The block is allocated before the loop
// because the copies write straight into it.
TVar CamTable(int rows)
{
    TVar v;
    v.Name = QStringLiteral("PROFILE");
    v.Size = VarCam;
    v.Len = TCam::kSize;
    v.Saved = true;
    v.SetCount(rows);
    v.Data = v.NewBlock(rows);
    for (int i = 0; i < rows; ++i) {
        // x climbs by 0.5 a row, from -1 at row 0 to 9999 at row 20000, so no x repeats or goes
        // back.
        const Real48 x = encodeReal48(i * 0.5 - 1);
        const Real48 y = encodeReal48(100 * std::sin(i / 500.0));
        // Row 3, for example, has its x at byte 36 and its y at byte 42.
        std::copy(x.begin(), x.end(), v.Data.data() + i * 12);
        std::copy(y.begin(), y.end(), v.Data.data() + i * 12 + 6);
    }
    return v;
}

#ifndef QUILDER_BIN
#define QUILDER_BIN "build/bin"
#endif

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("QUILDER_HOME", home.path().toLocal8Bit());
    // Must come before QApplication, which picks its platform plugin when constructed; a value
    // already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setProgramFolder(QStringLiteral(QUILDER_BIN));
    SetLanguageRessource(QStringLiteral("KRDDAT.STR"));
    // Text that is not a number gives 0 from atoi and is raised to 1, so the median always has a
    // time to read.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    THostContext host;
    THostContext* hostVariable = &host;
    TCardList cards;
    TCardList* cardsVariable = &cards;
    TDataTable& table = DataTable();
    // The table gets the addresses of these local pointers, so it is opened again with nulls
    // before main returns.
    table.Open(&hostVariable, &cardsVariable);
    TVar v = CamTable(20001);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        table.SetData(1, &v);
        table.Show(1);
        TVarFormMain* form = table.Form(1);
        const qint64 opened = clock.nsecsElapsed();
        form->GraphicBtnClick();
        TGraphicDialog* graph = table.GraphicDialog();
        if (!graph || !form->GraphShown) {
            std::printf("the graph did not open\n");
            return 1;
        }
        // repaint() paints at once, where update() would only queue it, so the painting falls
        // inside the time read next.
        graph->repaint();
        const qint64 graphed = clock.nsecsElapsed();
        table.DeleteData(1);
        // No event loop runs here, so deferred deletions are delivered by hand, after the last
        // clock reading.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double ms = graphed / 1e6;
        times.push_back(ms);
        std::printf("run %d: opened %.1f ms, validated and graphed %.1f ms, total %.1f ms\n", run + 1, opened / 1e6,
                    (graphed - opened) / 1e6, ms);
    }
    std::sort(times.begin(), times.end());
    // With an even number of runs this is the upper middle one: index 2 of 4.
    const double median = times[times.size() / 2];
    std::printf("median %.1f ms (goal: under 200 ms) %s\n", median, median < 200 ? "PASS" : "FAIL");
    table.Open(nullptr, nullptr);
    return 0;
}
