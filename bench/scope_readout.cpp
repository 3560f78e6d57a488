// Oscilloscope benchmark, run by hand:
//  1. the readout of 4000 points of one variable from the controller
//     simulator paced at the line's byte rate (38400 baud), through KRDCOM as
//     the program binds it, with the poll thread running: how much of the
//     readout's time the line carries bytes (goal: at least 90 %), and how
//     many of its frames belong to the poll thread;
//  2. the drawing of six curves of 665 points (goal: under 10 ms).
// Usage: bench-scope-readout [DRAWINGS]   (default 100)
#include "comm/sim/Simulator.h"
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "scope/ScopeDialog.h"
#include "scope/ScopeLibrary.h"
#include "shell/DebugLink.h"
#include "shell/LibraryBinder.h"
#include "shell/RequestRoutine.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

#ifndef QUILDER_BIN
#define QUILDER_BIN "build/bin"
#endif

namespace {

using M = tMessagePC;
constexpr int kBaud = 38400;

// The predicate is tested before the clock, so a condition that already holds returns true at
// once. Qt events are processed between two tests, so timers and queued calls of this thread go on
// running during the wait.
bool WaitUntil(const std::function<bool()>& pred, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// The message code is the second byte of a frame; a frame of one byte or none gives 0xFF instead
// of a read past its end.
uint8_t CodeOf(const TSimFrame& f) { return f.bytes.size() > 1 ? uint8_t(f.bytes[1]) : 0xFF; }

// Divides the program's frames for the count in Readout: what fails this test there is put down to
// the poll thread.
bool IsReadout(uint8_t code)
{
    return code == uint8_t(M::msgFirstScopeAcq) || code == uint8_t(M::msgNextScopeAcq) ||
           code == uint8_t(M::msgClearScope);
}

// Returns 1 when the set-up or the readout fails, 3 when the line was busy for less than 90 % of
// the span, otherwise 0.
int Readout(THostContext& host)
{
    TSimOptions options;
    options.paced = true;
    options.baud = kBaud;
    TSimulator sim(options);
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return 1;
    }
    // COM1 has to lead to the simulator's terminal before the library is bound and the
    // communication thread opens the port.
    IniFile(qEnvironmentVariable("QUILDER_HOME") + "/QLN.INI").writeString("Ports", "COM1", sim.ptyPath());
    TLibraries tables;
    Tvkdyna binder(host, tables, &SendMessageToThread);
    TDebugLink link(host);
    if (!binder.LoadCommLibrary() || !link.StartCommThread(1)) {
        std::fprintf(stderr, "KRDCOM not bound from %s/LIB\n", qPrintable(programFolder()));
        return 1;
    }
    host.DebugMode = true;
    if (!WaitUntil([&] { return link.Thread()->Connected(); }, 20)) {
        std::fprintf(stderr, "the link did not come up\n");
        return 1;
    }
    ScopeShow();
    TScopeDialog* w = ScopeWindow();
    link.PublishView();
    w->Channel[1].tor->click();
    w->Channel[1].cards->setCurrentIndex(0);
    // The change handler is called by hand after the index is set, because Qt sends no signal when
    // the index was already 0.
    w->CardComboBoxChange(1);
    w->Channel[1].values->setCurrentIndex(0);
    w->PointsSpinEdit->setValue(4000);
    w->PeriodeSpinEdit->setValue(1);
    // Drops the frames of the link's start, so that the log searched below begins with this
    // readout.
    sim.clearFrames();
    w->StartSpeedButtonClick();
    // Turns true on the program's request, which is logged before the simulator's reply to it.
    auto cleared = [&] {
        for (const TSimFrame& f : sim.frames())
            if (f.fromProgram && CodeOf(f) == uint8_t(M::msgClearScope))
                return true;
        return false;
    };
    if (!WaitUntil(cleared, 300)) {
        std::fprintf(stderr, "the readout did not end\n");
        return 1;
    }
    // Gives the dialog time to take in that last reply before the frames are copied.
    WaitUntil([&] { return !w->ReadingOut; }, 10);
    // The readout runs from its first request to the reply to msgClearScope.
    const QList<TSimFrame> frames = sim.frames();
    // The first matching request is kept, while the last matching reply replaces the earlier ones.
    int first = -1, last = -1;
    for (int i = 0; i < frames.size(); ++i) {
        if (first < 0 && frames[i].fromProgram && CodeOf(frames[i]) == uint8_t(M::msgFirstScopeAcq))
            first = i;
        if (!frames[i].fromProgram && CodeOf(frames[i]) == uint8_t(M::msgClearScope))
            last = i;
    }
    // A byte takes ten bit times on the line, which is about 260.4 µs at 38400 baud.
    const double byteUs = 10.0 * 1e6 / kBaud;
    qint64 bytes = 0;
    int requests = 0, pollFrames = 0;
    for (int i = first; i <= last; ++i) {
        // Bytes of both directions count as line time, poll frames included; the two counters
        // below take the program's frames alone.
        bytes += frames[i].bytes.size();
        if (frames[i].fromProgram) {
            if (IsReadout(CodeOf(frames[i])))
                ++requests;
            else
                ++pollFrames;
        }
    }
    // A request's time stamp is taken when its last byte has crossed the line.
    const double spanUs = double(frames[last].microseconds - frames[first].microseconds) +
                          frames[first].bytes.size() * byteUs;
    // For example, 1000 bytes keep the line busy for about 260417 µs; over a span of 280000 µs
    // that is 93 %.
    const double busyUs = double(bytes) * byteUs;
    std::printf("readout of 4000 points, 1 variable, at %d baud: %d requests (with msgClearScope), %.2f s, "
                "line busy %.1f %% of the time (goal >= 90 %%), %d poll-thread requests in between\n",
                kBaud, requests, spanUs / 1e6, 100.0 * busyUs / spanUs, pollFrames);
    ScopeHide();
    // The poll thread ends before the library is unbound and the simulator stops, since it works
    // through both.
    link.StopCommThread();
    host.DebugMode = false;
    binder.FreeAll();
    sim.stop();
    return busyUs / spanUs >= 0.9 ? 0 : 3;
}

// Returns 4 when the median with all points on the screen reaches 10 ms; the other median is
// reported without being judged.
int Drawing(int runs)
{
    ScopeShow();
    TScopeDialog* w = ScopeWindow();
    w->ShownVariables = 6;
    w->ShownPoints = 6 * 665;
    for (int v = 1; v <= 6; ++v) {
        w->Decode.channel[size_t(v - 1)] = uint8_t(v);
        w->Decode.mask[size_t(v - 1)] = 0xFFFF;
        w->Decode.shift[size_t(v - 1)] = 0;
        w->LevelLabelClick(v, 1 + v);
        // The curves start 666 values apart although each gets 665, so curve 2 begins at index
        // 666. Curve 1 changes every 4 samples between small values and 0xFFFF, curve 6 every 9.
        for (int s = 0; s < 665; ++s)
            w->Samples.values[size_t((v - 1) * 666 + s)].setLI((s / (3 + v)) % 2 ? 0xFFFF : s % 7);
    }
    w->PeriodeSpinEdit->setValue(1);
    w->TimeBaseLabelClick(1);   // 40 pixels a point: most points lie beyond the screen
    std::vector<double> wide, dense;
    // The wide time base set above serves the first pass; the change to the dense one falls
    // outside the timed part.
    for (std::vector<double>* times : {&wide, &dense}) {
        if (times == &dense)
            w->TimeBaseLabelClick(12);   // 5 s per division: every point on the screen
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            w->PaintOnScreen();
            times->push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        // Once sorted, the median and percentile are read by index: 50 and 95 for 100 runs.
        std::sort(times->begin(), times->end());
    }
    std::printf("drawing six curves of 665 points, %d runs: all on the screen median %.2f ms, 95th "
                "percentile %.2f ms, max %.2f ms; mostly beyond it median %.2f ms (goal < 10 ms)\n",
                runs, dense[dense.size() / 2], dense[dense.size() * 95 / 100], dense.back(), wide[wide.size() / 2]);
    std::fflush(stdout);
    ScopeHide();
    return dense[dense.size() / 2] < 10.0 ? 0 : 4;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Readout writes its QLN.INI below this folder, which is removed with the QTemporaryDir at the
    // end.
    qputenv("QUILDER_HOME", home.path().toLocal8Bit());
    // Qt reads the platform when QApplication is built, so it is chosen before that; a value
    // already set wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setProgramFolder(QStringLiteral(QUILDER_BIN));
    // Text that is no number gives 0 and is raised to 1, so Drawing never indexes an empty list of
    // times.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    THostContext host;
    THostContext* hostPtr = &host;
    TCardList rack;
    TCardList* rackPtr = &rack;
    rack.List[0].Model = TModel::KXDCard;
    rack.List[0].Name = QStringLiteral("In16");
    ScopeOpen(&hostPtr, &rackPtr);
    const int drawing = Drawing(runs);
    const int readout = Readout(host);
    // Both benchmarks have run by now; a failure of the readout hides that of the drawing in the
    // exit code.
    return readout ? readout : drawing;
}
