// Draws the ladder editor with a diagram holding every element into a picture
// (run under xvfb-run by hand): contacts of the four kinds, coils of the four
// kinds, series and parallel links, a timer, a counter, a free condition and
// action, three networks with comments, the current one in blue.
// Usage: ladder-screenshot PROGRAM_FOLDER OUTPUT.png [WIDTH HEIGHT [tree | timer | none [en]]]
// (900 x 700 by default; "tree" opens the names tree on the first contact,
// "timer" draws the timer's dialog instead of the window; "en" in English).
#include "ladder/ElementDialogs.h"
#include "ladder/LadderForm.h"
#include "ladder/LadderLibrary.h"
#include "model/host/HostContext.h"
#include "model/services/Language.h"
#include "platform/MessageService.h"
#include "platform/ProgramFolder.h"
#include "tests/ladder/LadderTestSupport.h"
#include "tests/shell/ScreenGrab.h"

#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    qputenv("QUILDER_HOME", dir.path().toLocal8Bit());
    THostContext host;
    THostContext* hostPtr = &host;
    host.ProjectFile = dir.path() + QStringLiteral("/LINE.PRJ");
    host.Notify = [](THostContext*, int32_t, int32_t) {};
    RecordingMessages boxes;   // no box stops the drawing
    if (argc > 6 && QByteArray(argv[6]) == "en")
        WriteLanguage(1);
    LadderOpen(&hostPtr, nullptr, nullptr);
    LadderShow(dir.path() + QStringLiteral("\\LADDER"));
    TPLCMAIN* w = LadderWindow();
    if (!w)
        return 1;
    Diagram d(3);
    d.comment(1, "Seal-in and edges").comment(2, "Timer and counter").comment(3, "Free texts");
    d.contact(1, 1, "Start").contact(2, 1, "Motor", TContactType::NO, Tsource::SORTIE).parallel(1, 1 + 1);
    d.contact(1, 2, "Stop", TContactType::NF).contact(1, 3, "Up", TContactType::FP);
    d.contact(1, 4, "Down", TContactType::FN).links(1, 5, 10).coil(1, "Motor");
    d.coil(2, "Lamp", TBobineType::SORTIE_INV).coil(3, "Alarm", TBobineType::ACTION_SET);
    d.coil(4, "Alarm", TBobineType::ACTION_RESET);
    d.contact(7, 1, "Motor", TContactType::NO, Tsource::SORTIE).timer(7, 2, "Delay", 2, "s").links(7, 5, 10);
    d.coil(7, "Fan").counter(9, 2, "Parts", 100, TCount::Compteur).contact(9, 1, "Sensor").links(9, 5, 10);
    d.coil(9, "Full");
    d.condition(13, 1, "Speed > 100").links(13, 2, 10).action(13, "Count = Count + 1");
    for (TLigne* src = d.table().FirstRow, *dst = w->Table.FirstRow; src; src = src->LigneSuivante) {
        if (!dst) {
            w->Table.CreateRow();
            dst = w->Table.lastRow();
        }
        dst->Colonne = src->Colonne;
        dst = dst->LigneSuivante;
    }
    w->RefreshGrid();
    w->resize(argc > 4 ? QString::fromLocal8Bit(argv[3]).toInt() : 900, argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 700);
    w->LadderPLCDgridplantravailClick(2, 7);
    if (argc > 5 && QByteArray(argv[5]) == "tree") {
        w->LadderPLCDgridplantravailClick(1, 1);
        w->LadderPLCDgridplantravailDblClick(1, 1);
    }
    if (argc > 5 && QByteArray(argv[5]) == "timer") {
        TPLCInfo timer(TPLCInfo::Kind::Timer, w->Table.row(7)->Colonne[2].BlocTypeRecord, {}, [](const QString&) {
            return QString();
        });
        timer.show();
        return GrabWhenDrawn(app, timer, QString::fromLocal8Bit(argv[2]));
    }
    const int code = GrabWhenDrawn(app, *w, QString::fromLocal8Bit(argv[2]));
    for (const auto& box : boxes.shown())
        qWarning("box: %s", qPrintable(box.text));
    return code;
}
