// The acquisition against the controller simulator on a pseudo-terminal, in
// debug mode, through the communication library the program binds
// (LIB/KRDCOM.so), the program's request routine and its poll thread, which
// reports the controller's scope state: the configuration frame byte for byte
// against Python's struct.pack, the number of readout requests, where the
// recorded samples land, Stop during a readout, Auto, and each fault provoked
// through the simulator's switches.
#include "comm/sim/Simulator.h"
#include "platform/IniFile.h"
#include "scope/ScopeLibrary.h"
#include "shell/DebugLink.h"
#include "shell/LibraryBinder.h"
#include "shell/RequestRoutine.h"
#include "tests/scope/ScopeTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

namespace {

using M = tMessagePC;

void CopyInto(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
}

// Python's packing of the record, as hex.
QByteArray PythonPack(const QString& expression)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"), QStringLiteral("import struct,sys; sys.stdout.write((%1).hex())").arg(expression)});
    p.waitForFinished(20000);
    return QByteArray::fromHex(p.readAllStandardOutput());
}

class ScopeSim : public ScopeTest {
protected:
    void SetUp() override
    {
        ScopeTest::SetUp();
        CopyInto(binaryPath("bin/LIB/KRDCOM.so"), program() + "/LIB/KRDCOM.so");
        CopyInto(binaryPath("bin/libquilder-core.so"), program() + "/libquilder-core.so");
        QString error;
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        ASSERT_TRUE(IniFile(home() + "/QLN.INI").writeString("Ports", "COM1", sim.ptyPath()));
        ASSERT_TRUE(binder.LoadCommLibrary());
        link.ClearCommState();
        ASSERT_TRUE(link.StartCommThread(1));
        host.DebugMode = true;
        ASSERT_TRUE(WaitUntil([&] { return link.Thread() && link.Thread()->Connected(); }));
    }
    void TearDown() override
    {
        ScopeHide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        link.StopCommThread();
        host.DebugMode = false;
        binder.FreeAll();
        sim.stop();
        ScopeTest::TearDown();
    }
    TScopeDialog* Open()
    {
        TScopeDialog* w = ShowWindow();
        link.PublishView();
        return w;
    }
    // Requests of the program with this code, in order.
    QList<QByteArray> Requests(M code) const
    {
        QList<QByteArray> out;
        for (const TSimFrame& f : sim.frames())
            if (f.fromProgram && f.bytes.size() > 4 && uint8_t(f.bytes[1]) == uint8_t(code))
                out.append(f.bytes);
        return out;
    }
    int Count(M code) const { return int(Requests(code).size()); }
    int Readouts() const { return Count(M::msgFirstScopeAcq) + Count(M::msgNextScopeAcq); }
    bool WaitForClears(int n) { return WaitUntil([&] { return Count(M::msgClearScope) >= n; }); }
    // Lets the poll thread go round n more cycles, the window's events running
    // meanwhile: the time in which something that should not happen would.
    bool RunCycles(uint64_t n)
    {
        const uint64_t target = link.Thread()->Cycles() + n;
        return WaitUntil([&] { return link.Thread()->Cycles() >= target; });
    }
    // Index of the first frame of the program with this code after `from`.
    int FrameIndex(M code, int nth) const
    {
        const QList<TSimFrame> frames = sim.frames();
        int seen = 0;
        for (int i = 0; i < frames.size(); ++i)
            if (frames[i].fromProgram && frames[i].bytes.size() > 4 && uint8_t(frames[i].bytes[1]) == uint8_t(code) &&
                ++seen == nth)
                return i;
        return -1;
    }
    void SetFailing(M code, int count)
    {
        sim.withModel([&](TControllerModel& m) { m.faults.failing[code] = count; });
    }
    // Channel 1 records the whole 16-input card; 100 points, period 1 ms.
    TScopeDialog* OpenWithOneChannel(int points = 100)
    {
        TScopeDialog* w = Open();
        ChooseChannel(w, 1, 0, 0);
        w->PointsSpinEdit->setValue(points);
        w->PeriodeSpinEdit->setValue(1);
        return w;
    }

    TSimulator sim;
    TLibraries tables;
    Tvkdyna binder{host, tables, &SendMessageToThread};
    TDebugLink link{host};
};

} // namespace

TEST_F(ScopeSim, TheConfigurationFrameIsTheRecordPackedByPython)
{
    if (QStandardPaths::findExecutable("python3").isEmpty())
        GTEST_SKIP() << "python3 missing";
    TScopeDialog* w = OpenWithOneChannel();
    ChooseTrigger(w, 2, 5, "TriggerEqualRadioButton", "1");   // input 5 of the 8-input card, "=" 1
    w->StartSpeedButtonClick();
    ChooseTrigger(w, 3, 2, "TriggerGreaterRadioButton", "3"); // block 2 of the 16-output card, ">" 3
    ChooseChannel(w, 4, 1, 3);                                // and output 3 of the 8-output card
    w->PointsSpinEdit->setValue(400);
    w->PeriodeSpinEdit->setValue(250);
    w->StartSpeedButtonClick();
    EXPECT_EQ(beeps->count(), 0);
    const QList<QByteArray> frames = Requests(M::msgConfigScope);
    ASSERT_EQ(frames.size(), 2);
    const QByteArray first = PythonPack(
        "struct.pack('<BHBHB6sHB6H', 0, 10242, 3, 1, 2, struct.pack('<HH2x', 0x0010, 0x0010), 100, 1, 10241, 0, 0, 0, 0, 0)");
    const QByteArray second = PythonPack(
        "struct.pack('<BHBHB6sHB6H', 0, 10252, 3, 250, 1, struct.pack('<HH2x', 0xFF00, 0x0300), 400, 2, 10241, 10251, 0, 0, 0, 0)");
    ASSERT_EQ(first.size(), 28);
    const QByteArray header = QByteArray::fromHex("0a101f00");   // start byte, code 16, length 31
    EXPECT_EQ(frames[0].left(4), header);
    EXPECT_EQ(firstDifference(first, frames[0].mid(4, 28)), "");
    EXPECT_EQ(firstDifference(second, frames[1].mid(4, 28)), "");
    EXPECT_EQ(Count(M::msgStartScope), 2);
    EXPECT_FALSE(host.RessourcePrise);
}

TEST_F(ScopeSim, HundredPointsOfOneVariableTakeTwentyRequestsAndLandInTheirBlock)
{
    TScopeDialog* w = OpenWithOneChannel();
    QStringList progress;   // the state texts seen during the readout
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        const QString text = w->StateLabel->text();
        if (w->ReadingOut && text.startsWith(ReadString(ScopeText::StateReading)) &&
            (progress.isEmpty() || progress.back() != text))
            progress << text;
    });
    watcher.start(0);
    w->StartSpeedButtonClick();
    ASSERT_TRUE(WaitForClears(1));
    watcher.stop();
    QStringList expected;
    for (int p = 10; p <= 100; p += 10)
        expected << ReadString(ScopeText::StateReading) + QString::number(p) + " %";
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(w->StateLabel->text(), ReadString(ScopeText::StateReading) + "100 %");
    EXPECT_EQ(Count(M::msgFirstScopeAcq), 1);
    EXPECT_EQ(Count(M::msgNextScopeAcq), 19);
    EXPECT_GT(FrameIndex(M::msgClearScope, 1), FrameIndex(M::msgNextScopeAcq, 19));
    ASSERT_TRUE(WaitUntil([&] { return !w->ReadingOut && !w->Painting; }));
    EXPECT_EQ(w->ShownPoints, 100);
    EXPECT_EQ(w->ShownVariables, 1);
    for (int s = 0; s < 100; ++s) {
        const tTypeBase& v = w->Samples.values[size_t(s)];
        EXPECT_EQ(v.AB(4), 1) << s;
        EXPECT_EQ(v.AW(3), s) << s;
        EXPECT_EQ(v.LI() & 0xFFFFFF, (s / 5) % 2 ? 0xFFFFFF : 0) << s;
    }
    EXPECT_FALSE(host.RessourcePrise);
    EXPECT_EQ(w->StartSpeedButton->text(), QStringLiteral("Stop"));   // until a tick finds the record empty
    ASSERT_TRUE(WaitUntil([&] { return w->StartSpeedButton->text() == QStringLiteral("Start"); }));
}

// After the readout of the simulator's square wave the grabbed screen shows
// it: one variable, 100 points, period 1 ms, time base 10 ms (dx = 4), a
// single input (the low bit) at 0.5 per division: high on row 80, low on 160.
TEST_F(ScopeSim, TheReadSquareWaveIsDrawnWhereTheFormulasPutIt)
{
    TScopeDialog* w = Open();
    ChooseChannel(w, 1, 0, 3);   // input 1 of the 16-input card
    w->PeriodeSpinEdit->setValue(1);
    w->TimeBaseLabelClick(1);
    w->LevelLabelClick(1, 3);
    w->StartSpeedButtonClick();
    ASSERT_TRUE(WaitForClears(1));
    ASSERT_TRUE(WaitUntil([&] { return !w->ReadingOut && !w->Painting; }));
    // Period 1 ms over 1 ms per division: 40 pixels a point; points 2 to 10 fit.
    const QImage image = w->ScreenImage->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(image.pixel(20, 160), white);    // points 2 and 3 (low)
    EXPECT_EQ(image.pixel(220, 80), white);    // points 6 and 7 (high)
    EXPECT_NE(image.pixel(220, 160), white);
    EXPECT_EQ(image.pixel(340, 80), white);    // points 9 and 10 (high)
    EXPECT_NE(image.pixel(380, 80), white);    // point 11 lies beyond the screen
    EXPECT_EQ(w->ScreenScrollBar->maximum(), 40 * 100 - 400);
}

TEST_F(ScopeSim, FourThousandPointsOfSixVariablesTake133Requests)
{
    TScopeDialog* w = Open();
    for (int c = 1; c <= 6; ++c)
        ChooseChannel(w, c, c % 5, 0);
    w->PointsSpinEdit->setValue(4000);
    w->PeriodeSpinEdit->setValue(1);
    w->StartSpeedButtonClick();
    ASSERT_TRUE(WaitForClears(1));
    EXPECT_EQ(Readouts(), 133);
    ASSERT_TRUE(WaitUntil([&] { return !w->ReadingOut; }));
    for (int v = 1; v <= 6; ++v)
        for (int s : {0, 1, 331, 664}) {
            const tTypeBase& value = w->Samples.values[size_t((v - 1) * 666 + s)];
            EXPECT_EQ(value.AB(4), v) << v << "/" << s;
            EXPECT_EQ(value.AW(3), s) << v << "/" << s;
        }
}

TEST_F(ScopeSim, StopDuringAReadoutEndsItAtTheNextEvenRequestThenClearsAndDraws)
{
    TScopeDialog* w = OpenWithOneChannel();
    QTimer stopper;
    bool clicked = false;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (!clicked && w->ReadingOut && w->StartBoundToStop() &&
            w->StateLabel->text().startsWith(ReadString(ScopeText::StateReading))) {
            clicked = true;
            w->StartSpeedButton->click();
        }
    });
    stopper.start(0);
    w->StartSpeedButtonClick();
    ASSERT_TRUE(WaitForClears(1));
    stopper.stop();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(Readouts(), 2);
    EXPECT_EQ(Count(M::msgStopScope), 0);
    ASSERT_TRUE(WaitUntil([&] { return !w->ReadingOut && !w->Painting; }));
    EXPECT_FALSE(host.RessourcePrise);
    EXPECT_EQ(w->Samples.values[9].AW(3), 9);   // the two requests' samples are kept
}

TEST_F(ScopeSim, AutoRearmsAfterEachReadout)
{
    TScopeDialog* w = OpenWithOneChannel();
    w->AutoBitCheckBox->click();
    ASSERT_TRUE(WaitForClears(2));
    ASSERT_TRUE(WaitUntil([&] { return Count(M::msgStartScope) >= 3; }));
    w->AutoBitCheckBox->click();
    EXPECT_FALSE(w->AutoBitCheckBox->isChecked());
    EXPECT_TRUE(w->PointsSpinEdit->isEnabled());
}

// A configuration the controller did not take is a failed start: a beep and
// no start, so the controller never records with its old configuration.
TEST_F(ScopeSim, AFailedConfigurationStartsNothing)
{
    TScopeDialog* w = OpenWithOneChannel();
    SetFailing(M::msgConfigScope, -1);
    w->StartSpeedButtonClick();
    EXPECT_EQ(beeps->count(), 1);
    EXPECT_EQ(Count(M::msgConfigScope), 2);   // its two tries
    EXPECT_EQ(Count(M::msgStartScope), 0);
    EXPECT_FALSE(host.RessourcePrise);
    EXPECT_TRUE(w->StartSpeedButton->isEnabled());
    EXPECT_EQ(sim.withModel([](TControllerModel& m) { return m.scopeState; }), tEtatScope::vide);
}

// A failed readout request is told once: Auto is unticked, the record is
// cleared as after a readout, the state text says the readout failed and
// Start is offered again; no tick reads again, even while the controller,
// which could neither give nor clear its record, still reports it full.
TEST_F(ScopeSim, AFailedReadoutIsToldOnceAndNotReadAgain)
{
    struct Case {
        const char* name;
        std::map<M, int> failing;   // requests the controller refuses (-1: all)
        int firsts, nexts;          // read requests sent, the tries included
        tEtatScope afterwards;      // the controller's record
    };
    const Case cases[] = {
        {"the second read refused", {{M::msgNextScopeAcq, 5}}, 1, 5, tEtatScope::vide},
        {"every read and the clear refused", {{M::msgFirstScopeAcq, -1}, {M::msgClearScope, -1}}, 5, 0,
         tEtatScope::plein},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScopeDialog* w = OpenWithOneChannel();
        sim.clearFrames();
        messages->clear();
        sim.withModel([&](TControllerModel& m) { m.faults.failing = c.failing; });
        w->AutoBitCheckBox->click();
        ASSERT_TRUE(WaitUntil([&] { return !messages->shown().empty() && !w->ReadingOut && !w->Painting; }));
        // The controller's refusal comes back as a reply of another code.
        EXPECT_EQ(messages->shown()[0].text,
                  ReadString(ScopeText::ReadoutFailed) + "\n" + ReadString(ScopeText::ReasonBadReply));
        EXPECT_FALSE(w->AutoBitCheckBox->isChecked());
        EXPECT_EQ(Count(M::msgClearScope), c.afterwards == tEtatScope::vide ? 1 : 5);
        EXPECT_GT(FrameIndex(M::msgClearScope, 1), FrameIndex(c.nexts ? M::msgNextScopeAcq : M::msgFirstScopeAcq,
                                                               c.nexts ? c.nexts : c.firsts));
        // The poll thread reports the controller's record again, and ticks follow.
        ASSERT_TRUE(WaitUntil([&] { return host.withTvkData([](TTvkData& d) { return d.ScopeStatus; }) == c.afterwards; }));
        ASSERT_TRUE(RunCycles(5));
        EXPECT_EQ(messages->shown().size(), 1u);
        EXPECT_EQ(Count(M::msgFirstScopeAcq), c.firsts);
        EXPECT_EQ(Count(M::msgNextScopeAcq), c.nexts);
        // Auto was unticked: no re-arming after the failure.
        EXPECT_LT(FrameIndex(M::msgStartScope, Count(M::msgStartScope)), FrameIndex(M::msgFirstScopeAcq, 1));
        EXPECT_EQ(sim.withModel([](TControllerModel& m) { return m.scopeState; }), c.afterwards);
        EXPECT_TRUE(w->StartSpeedButton->isEnabled());
        EXPECT_EQ(w->StartSpeedButton->text(), QStringLiteral("Start"));
        EXPECT_FALSE(w->StartBoundToStop());
        EXPECT_FALSE(w->StateText.contains(QStringLiteral("100 %")));
        EXPECT_FALSE(host.RessourcePrise);
        // Cleared or not, the state says the readout failed until the next start.
        EXPECT_EQ(w->StateText, ReadString(ScopeText::ReadoutFailed));
        sim.withModel([](TControllerModel& m) {
            m.faults.failing.clear();
            m.scopeState = tEtatScope::vide;
        });
        ScopeHide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The readout reads the points of the configuration the controller took,
// not those the spin box shows now.
TEST_F(ScopeSim, TheReadoutUsesThePointsOfTheConfigurationSent)
{
    TScopeDialog* w = OpenWithOneChannel(100);
    w->StartSpeedButtonClick();
    w->PointsSpinEdit->setValue(4000);
    ASSERT_TRUE(WaitForClears(1));
    EXPECT_EQ(Readouts(), 20);
    ASSERT_TRUE(WaitUntil([&] { return !w->ReadingOut; }));
    EXPECT_EQ(w->ShownPoints, 100);
}

// A full record while the configuration holds no variable: the record is
// only released.
TEST_F(ScopeSim, AReadoutWithoutVariablesOnlyClearsTheRecord)
{
    TScopeDialog* w = Open();
    ASSERT_EQ(w->SentConfig.nbVariable, 0);
    sim.withModel([](TControllerModel& m) { m.scopeState = tEtatScope::plein; });
    ASSERT_TRUE(WaitForClears(1));
    EXPECT_EQ(Readouts(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !w->ReadingOut; }));
    EXPECT_FALSE(host.RessourcePrise);
}

// A readout whose drawing fails gives back every flag: the window's, the
// button, the timer and the host's request flag.
TEST_F(ScopeSim, ADrawingErrorAfterAReadoutGivesBackEveryFlag)
{
    TScopeDialog* w = OpenWithOneChannel();
    ASSERT_TRUE(QFile::remove(program() + "/GFX/Screen.bmp"));
    w->StartSpeedButtonClick();
    ASSERT_TRUE(WaitForClears(1));
    ASSERT_TRUE(WaitUntil([&] { return !messages->shown().empty() && !w->ReadingOut; }));
    EXPECT_FALSE(w->Painting);
    EXPECT_FALSE(host.RessourcePrise);
    EXPECT_TRUE(w->StartSpeedButton->isEnabled());
    EXPECT_TRUE(w->ManualTimer->isActive());
    EXPECT_TRUE(w->close());
}

TEST_F(ScopeSim, StartWhileAnotherRequestHoldsTheLineBeepsAndSendsNothing)
{
    TScopeDialog* w = OpenWithOneChannel();
    host.RessourcePrise = true;
    w->StartSpeedButtonClick();
    EXPECT_EQ(beeps->count(), 1);
    host.RessourcePrise = false;
    EXPECT_EQ(Count(M::msgConfigScope), 0);
}

// The tick shows the controller's state: waiting for the trigger, then for
// the record to be full; Stop outside a readout asks the controller to stop.
TEST_F(ScopeSim, TheStateTextFollowsTheControllerAndStopStopsIt)
{
    TScopeDialog* w = OpenWithOneChannel(4000);
    w->PeriodeSpinEdit->setValue(100);
    ChooseTrigger(w, 2, 5, "TriggerEqualRadioButton", "1");
    // The recording stays in each state long enough to be seen on a busy
    // machine, and Stop comes before it is full.
    sim.withModel([](TControllerModel& m) {
        m.scopeTriggerMs = 3000;
        m.scopeFillMaxMs = 60000;
    });
    w->StartSpeedButtonClick();
    ASSERT_TRUE(WaitUntil([&] { return w->StateText == ReadString(ScopeText::StateWaitTrigger); }));
    ASSERT_TRUE(WaitUntil([&] { return w->StateText == ReadString(ScopeText::StateWaitFull); }));
    w->StopSpeedButtonClick();
    EXPECT_EQ(Count(M::msgStopScope), 1);
    EXPECT_FALSE(host.RessourcePrise);
    ASSERT_TRUE(WaitUntil([&] { return w->StateText == ReadString(ScopeText::StateEmpty); }));
    EXPECT_EQ(Readouts(), 0);
}

// The program hides the window (before a transfer) while a readout lets
// window messages through: the window goes at once and is freed when the
// readout is over, which still releases the controller's record and the
// host's request flag.
TEST_F(ScopeSim, HideDuringAReadoutFreesTheWindowWhenTheReadoutIsOver)
{
    QPointer<TScopeDialog> w = OpenWithOneChannel(1000);
    QTimer hider;
    bool hidden = false;
    QObject::connect(&hider, &QTimer::timeout, [&] {
        if (!hidden && w && w->ReadingOut && w->StartBoundToStop()) {
            hidden = true;
            ScopeHide();
        }
    });
    hider.start(0);
    w->StartSpeedButtonClick();
    ASSERT_TRUE(WaitUntil([&] { return hidden; }));
    EXPECT_EQ(ScopeWindow(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return w.isNull(); }));
    hider.stop();
    EXPECT_EQ(Count(M::msgClearScope), 1);
    EXPECT_EQ(Readouts(), 200);
    EXPECT_FALSE(host.RessourcePrise);
    EXPECT_TRUE(host.ScopeOpened);   // Hide keeps it: the program shows the window again
    EXPECT_NE(ShowWindow(), nullptr);
}

// A readout that loses the link, before its first reply or half way through,
// draws nothing new: the screen, the samples, the points and the variables
// stay as the last good readout (of one variable) left them, never a mix of
// them with the new readout's two variables; the box says the link timed
// out, and the state keeps "Reading failed" at every tick until the next
// Start, although the clear request went unanswered.
TEST_F(ScopeSim, AReadoutThatLosesTheLinkKeepsThePictureItHadAndSaysWhy)
{
    IniFile ini(home() + "/QLN.INI");
    for (const char* key : {"msgFirstScopeAcq", "msgNextScopeAcq"}) {
        ini.writeInteger("Communication", QString::fromLatin1(key) + "TimeOut", 2);
        ini.writeInteger("Communication", QString::fromLatin1(key) + "Retry", 1);
    }
    const struct {
        const char* name;
        int readsBeforeDrop;   // 0: the link drops when the record is full
    } cases[] = {{"at 0 %", 0}, {"at 50 %", 5}};   // two variables: ten reads
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScopeDialog* w = OpenWithOneChannel();
        // The frames of the case before hold its unanswered clear requests.
        sim.clearFrames();
        w->StartSpeedButtonClick();
        ASSERT_TRUE(WaitForClears(1));
        ASSERT_TRUE(WaitUntil([&] {
            return !w->ReadingOut && !w->Painting && w->ShownPoints == 100 &&
                   w->StateText == ReadString(ScopeText::StateEmpty);
        }));
        // A second channel: the new readout's samples would lie otherwise.
        ChooseChannel(w, 2, 1, 0);
        ASSERT_TRUE(WaitUntil([&] { return !w->Painting; }));
        const auto samples = std::make_unique<TScopeSamples>(w->Samples);
        const QImage picture = w->ScreenImage->picture();
        const int variables = w->ShownVariables;
        ASSERT_EQ(variables, 1);
        sim.clearFrames();
        messages->clear();
        TSimFaults slow;
        slow.delayMs = 20;
        sim.setFaults(slow);
        bool dropped = false;
        QTimer dropper;
        QObject::connect(&dropper, &QTimer::timeout, [&] {
            const bool now = c.readsBeforeDrop == 0
                ? sim.withModel([](TControllerModel& m) { return m.scopeState == tEtatScope::plein; })
                : Readouts() >= c.readsBeforeDrop;
            if (!dropped && now) {
                dropped = true;
                TSimFaults drop;
                drop.dropAfter = 0;
                sim.setFaults(drop);
            }
        });
        dropper.start(0);
        w->StartSpeedButtonClick();
        ASSERT_TRUE(WaitUntil([&] { return !messages->shown().empty() && !w->ReadingOut && !w->Painting; }));
        dropper.stop();
        EXPECT_TRUE(dropped);
        EXPECT_EQ(messages->shown().size(), 1u);
        EXPECT_EQ(messages->shown()[0].text,
                  ReadString(ScopeText::ReadoutFailed) + "\n" + ReadString(ScopeText::ReasonTimeOut));
        EXPECT_EQ(messages->shown()[0].style & 0xF0, MessageStyle::IconError);
        EXPECT_EQ(w->ShownVariables, variables);
        EXPECT_EQ(w->ShownPoints, 100);
        EXPECT_TRUE(w->Samples.values == samples->values);
        EXPECT_TRUE(w->ScreenImage->picture() == picture);
        // Ticks follow: the state still says the readout failed.
        ASSERT_TRUE(RunCycles(4));
        EXPECT_EQ(w->StateText, ReadString(ScopeText::ReadoutFailed));
        EXPECT_FALSE(host.RessourcePrise);
        EXPECT_EQ(w->StartSpeedButton->text(), QStringLiteral("Start"));

        sim.setFaults({});
        sim.withModel([](TControllerModel& m) { m.scopeState = tEtatScope::vide; });
        ASSERT_TRUE(WaitUntil([&] { return link.Thread() && link.Thread()->Connected(); }));
        ScopeHide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
