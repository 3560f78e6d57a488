// The ladder grid repainted while scrolling: a diagram of 50 networks holding
// every kind of element, a window whose grid is 800 x 600 pixels (cells of
// 64 x 42), every cell of the visible rows painted through the cell painter's
// dispatch routine as the grid paints it, one frame per row scrolled from the
// top to the bottom and back. Prints the median and the slowest frame. Goal:
// under 10 ms a frame.
//
//   bench-ladder-repaint [passes]
#include "ladder/CellPainter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

TCellRecord& at(TTable& t, int row, int col) { return t.row(row)->Colonne[size_t(col)]; }

// Each network: a comment, contacts of the four kinds, a parallel link, a
// timer, a counter, a condition, an action and coils of the four kinds.
void fill(TTable& t, int n)
{
    const int h = (n - 1) * kRowsPerNetwork;
    at(t, h, 1).Texte = QStringLiteral("Network comment %1").arg(n);
    for (int col = 1; col <= 4; ++col) {
        TCellRecord& c = at(t, h + 1, col);
        c.CellType = TCellType::Contact;
        c.ContactType = TContactType(col - 1);
        c.ContactNom = QStringLiteral("Input%1").arg(col);
    }
    for (int col = 5; col <= 10; ++col)
        at(t, h + 1, col).CellType = TCellType::Lien;
    at(t, h + 1, 2).Lienparallelebas = at(t, h + 2, 2).Lienparallelehaut = true;
    for (int k = 0; k < 6; ++k) {
        for (auto [col, type] : {std::pair{1, TBlocType::TIMER}, {5, TBlocType::COUNTER}}) {
            TCellRecord& c = at(t, h + 2 + k / 3, col + k % 3);
            c.CellType = TCellType::Bloc;
            c.BlocTypeRecord.BlocType = type;
            c.BlocTypeRecord.TimerName = c.BlocTypeRecord.CounterName = QStringLiteral("Block%1").arg(n);
            c.BlocTypeRecord.TimerValue = 999;
            c.BlocTypeRecord.TimerUnit = QStringLiteral("ms");
            c.BlocTypeRecord.setElt(TElt(k));
        }
    }
    at(t, h + 4, 1).CellType = TCellType::Extra;
    at(t, h + 4, 1).TextExtra = QStringLiteral("Speed > 100");
    at(t, h + 4, 11).CellType = TCellType::Extra;
    at(t, h + 4, 11).ExtraType = TExtraType::Actionneur;
    at(t, h + 4, 11).TextExtra = QStringLiteral("Count = Count + 1");
    for (int k = 0; k < 4; ++k) {
        TCellRecord& c = at(t, h + 1 + k, 11);
        if (k == 3)
            continue;
        c.CellType = TCellType::Bobine;
        c.BobineType = TBobineType(k);
        c.BobineNom = QStringLiteral("Output%1").arg(k);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int passes = argc > 1 ? std::max(1, atoi(argv[1])) : 2;
    TTable table;
    for (int n = 1; n <= kMaxNetworks; ++n) {
        appendNetwork(table, n, n == 1, n > 1);
        fill(table, n);
    }
    const QStringList locals = defaultLocalNames(QStringLiteral("Bit"));
    const int gridWidth = 800, gridHeight = 600;
    const int cw = (gridWidth - 30) / kColumns, rh = 2 * cw / 3;
    const int visible = gridHeight / rh + 1;
    QImage frame(gridWidth, gridHeight, QImage::Format_RGB32);
    std::vector<double> times;
    const int rows = table.rowCount();
    for (int pass = 0; pass < passes; ++pass)
        for (int step = 0; step < 2 * (rows - visible); ++step) {
            const int top = step < rows - visible ? step : 2 * (rows - visible) - step;
            QElapsedTimer clock;
            clock.start();
            QPainter p(&frame);
            LadderPaint paint{p, table, locals, QStringLiteral("Network")};
            for (int r = 0; r < visible && top + r < rows; ++r)
                for (int c = 0; c < kColumns; ++c)
                    paint.LadderPLCDgridplantravailDrawCell(c, top + r, QRect(c * cw, r * rh, cw, rh));
            p.end();
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
    std::sort(times.begin(), times.end());
    // The first frame loads the fonts; the 99th percentile shows the steady state.
    std::printf("frames %zu, %d rows of %d x %d cells: median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms"
                " (goal: under 10 ms)\n",
                times.size(), visible, cw, rh, times[times.size() / 2], times[times.size() * 99 / 100], times.back());
    return 0;
}
