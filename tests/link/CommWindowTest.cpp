// The communication window during every transfer (the download, the system
// update, the card set-up read and send, the saved variables' send, the
// memory clear's check, and the stop and the flash check, which wait for
// their one reply as a transfer does): in the middle of it the window's button is off, a
// click on it, Space and Return on it, the window system's close (Alt+F4) and
// its minimising leave it shown; a click on another window raises no box that
// would hold the transfer up, and a shortcut typed meanwhile never runs,
// during the transfer or after it. The window says why, with the beep. The frames go on without a gap longer than
// a time-out.
#include "link/CardSetup.h"
#include "link/LinkSupport.h"
#include "link/Download.h"
#include "link/MemoryClear.h"
#include "link/OsUpdate.h"
#include "link/SavedVariables.h"
#include "model/project/ProjectPaths.h"
#include "model/project/VarList.h"
#include "model/services/CommonServices.h"
#include "platform/Beep.h"
#include "platform/ProgramFolder.h"
#include "tests/link/LinkTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

namespace {

enum class Transfer { Download, OsUpdate, ReceiveSetup, SendSetup, SendVariables, EraseCheck, Stop, FlashCheck };

struct WindowCase {
    Transfer transfer;
    const char* name;
    const char* busyStep;   // the step text during which the user acts
    int delayMs;            // the simulator's delay before each reply
    int endBoxes = 0;       // the boxes that give the transfer's answer at its end
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

std::string caseName(const testing::TestParamInfo<WindowCase>& info) { return info.param.name; }

QWidget* commWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("CommForm"))
            return w;
    return nullptr;
}

QWidget* clearWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TClearForm*>(w) && w->isVisible())
            return w;
    return nullptr;
}

// What a box does to the program while the user reads it: its own event
// loop runs for this long (only when the test fails otherwise).
constexpr int kReadingMs = 8000;
// The longest gap allowed between two frames of the transfer: shorter than a
// box's reading time, so that a box raised meanwhile would show, while a try
// sent again after a late acknowledgement on a machine running three times as
// many jobs as it has cores does not.
constexpr qint64 kLongestGapUs = qint64(kReadingMs) * 1000;

// A saved variable of 60 long values: 60 requests.
void addSavedLongs(TVarList& vars)
{
    auto* v = new TVar;
    v->Name = QStringLiteral("TABLE");
    v->Size = VarLong;
    v->Len = 4;
    v->SetCount(60);
    v->Saved = true;
    v->Adress = 10;
    v->Data = v->NewBlock(60);
    static_cast<TTypedLinkList<TVar>&>(vars).Add(v);
}

} // namespace

class CommWindowTest : public LinkTest, public testing::WithParamInterface<WindowCase> {
protected:
    // Prepares the transfer's files and returns the call that runs it; true
    // when it ran to its end.
    std::function<bool()> prepare(const WindowCase& c)
    {
        switch (c.transfer) {
        case Transfer::Download: {
            const QString prj = compiledProject(work());
            QByteArray page(6000, '\0');   // 24 blocks
            for (int i = 0; i < page.size(); ++i)
                page[i] = char(i * 13 + i / 256);
            writeFile(ProjectFolderFile(prj, ProjectName(prj), QStringLiteral(".B02")), page);
            return [this, prj] { return DownloadUserProgram(1, prj, cards); };
        }
        case Transfer::OsUpdate:
            host.CompilerOptions.Vesk = TVesk::Vesk640;
            writeFile(programFolder() + QStringLiteral("/OS/OSTRE640.BIN"), QByteArray(60 * 256, '\x5A'));
            return [] { return UpdateOperatingSystem(1) == kOsUpdated; };
        case Transfer::ReceiveSetup:
            return [this] {
                ReceiveSetup(1, cards);
                return onlyBox().isEmpty();
            };
        case Transfer::SendSetup:
            return [this] {
                SendSetup(1, cards);
                return onlyBox().isEmpty();
            };
        case Transfer::SendVariables:
            addSavedLongs(vars);
            return [this] {
                SendVariables(1, vars);
                return onlyBox().isEmpty();
            };
        case Transfer::EraseCheck:
            // The user presses the erase window's OK once it shows: the check
            // follows.
            pressOk.setInterval(20);
            QObject::connect(&pressOk, &QTimer::timeout, &context, [this] {
                if (QWidget* w = clearWindow()) {
                    pressOk.stop();
                    w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
                }
            });
            pressOk.start();
            return [] { return EraseAndConfirm(1, true, {}) != TEraseOutcome::NoPort; };
        case Transfer::Stop:
            setTimeOuts(30);   // longer than the slow reply
            return [] {
                StopTvk(1);
                return true;
            };
        case Transfer::FlashCheck:
            setTimeOuts(30);
            return [] {
                CheckFlash(1);
                return true;
            };
        }
        return {};
    }
    // Whether a frame the program sent belongs to the transfer's stream.
    static bool ofTransfer(const WindowCase& c, const TSimFrame& f)
    {
        switch (c.transfer) {
        case Transfer::Download:
            return f.bytes.size() > 4 && uint8_t(f.bytes[1]) == uint8_t(tMessagePC::msgUserRomProg);
        case Transfer::OsUpdate: return f.note == QLatin1String("os");
        default: return true;
        }
    }
    TVarList vars;
    QObject context;   // the timers die with the test
    QTimer pressOk;
};

TEST_P(CommWindowTest, MidTransferTheWindowHoldsAndWhatTheUserDoesIsDroppedNeverRunLater)
{
    const WindowCase c = GetParam();
    const std::function<bool()> transfer = prepare(c);
    TSimFaults slow;
    slow.delayMs = c.delayMs;
    sim->setFaults(slow);
    int boxes = 0;
    setMessageHandler([&](const QString&, const QString&, int style) {
        ++boxes;
        QEventLoop reading;
        QTimer::singleShot(kReadingMs, &reading, &QEventLoop::quit);
        reading.exec();
        return defaultMessageAnswer(style);
    });
    // Another window of the program: its button raises a box, and its
    // shortcut (Ctrl+T, as the main window's compile and send) counts its runs.
    QPushButton other(QStringLiteral("Close the project"));
    other.show();
    QObject::connect(&other, &QPushButton::clicked, [] {
        ShowMessageBox(QStringLiteral("A transfer is in progress"), QStringLiteral("Project"), MessageStyle::Ok);
    });
    int runs = 0;
    QAction send(&other);
    send.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    send.setShortcutContext(Qt::ApplicationShortcut);
    other.addAction(&send);
    QObject::connect(&send, &QAction::triggered, [&runs] { ++runs; });

    int step = 0;
    bool buttonOff = false;
    QString told;   // the window's words after the user acted
    CountingBeeps beeps;
    QList<bool> shown;   // the window's state at each tick after the user acted
    QList<bool> restored;   // not minimised, from the second tick on
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* form = commWindow();
        if (!form)
            return;
        if (step == 0) {
            auto* status = form->findChild<QLabel*>(QStringLiteral("StatusLabel"));
            auto* bar = form->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
            if (!form->isVisible() || !status->text().startsWith(QLatin1String(c.busyStep))
                || (c.transfer == Transfer::Download && bar->value() < 5))
                return;
            auto* button = form->findChild<QPushButton*>(QStringLiteral("OkButton"));
            buttonOff = !button->isEnabled();
            // As the window system hands them on: a click on the button,
            // Space and Return to the window, its close.
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                              button->mapTo(form, button->rect().center()));
            QTest::keyClick(form->windowHandle(), Qt::Key_Space);
            QTest::keyClick(form->windowHandle(), Qt::Key_Return);
            QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
            QCoreApplication::postEvent(form->windowHandle(), new QCloseEvent);
            // And the window system's minimising, as its title bar asks it.
            form->setWindowState(form->windowState() | Qt::WindowMinimized);
            ++step;
            return;
        }
        if (step > 6)
            return;
        shown.append(form->isVisible());
        if (step == 1) {
            auto* notice = form->findChild<QLabel*>(QStringLiteral("NoticeLabel"));
            told = notice && notice->isVisibleTo(form) ? notice->text() : QString();
        }
        if (step >= 2)
            restored.append(!form->isMinimized());
        if (step == 2)   // a click on the other window, then its shortcut
            QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, other.rect().center());
        if (step == 3)
            QTest::keyClick(other.windowHandle(), Qt::Key_T, Qt::ControlModifier);
        ++step;
    });
    watch.start(15);
    sim->clearFrames();
    const bool done = transfer();
    watch.stop();
    // Whatever could still be waiting to run after the transfer runs now.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    setMessageHandler({});

    EXPECT_TRUE(done);
    EXPECT_EQ(step, 7) << "the user acted mid-transfer and the window was watched after it";
    EXPECT_TRUE(buttonOff) << "the window's button is off while the transfer runs";
    EXPECT_EQ(shown, QList<bool>(6, true)) << "the window stays shown";
    EXPECT_EQ(restored, QList<bool>(5, true)) << "a minimised window comes back at once";
    EXPECT_EQ(boxes, c.endBoxes) << "the other window took no click while the transfer ran";
    EXPECT_EQ(runs, 0) << "the shortcut typed during the transfer never runs";
    EXPECT_EQ(told, LinkText(3658)) << "the window says the transfer cannot be interrupted";
    EXPECT_GE(beeps.count(), 1);
    qint64 previous = -1, widest = 0;
    for (const TSimFrame& f : framesRead()) {
        if (!f.fromProgram || !ofTransfer(c, f))
            continue;
        if (previous >= 0)
            widest = std::max(widest, f.microseconds - previous);
        previous = f.microseconds;
    }
    EXPECT_LT(widest, kLongestGapUs) << "the widest gap between two frames, in microseconds";
}

INSTANTIATE_TEST_SUITE_P(Transfers, CommWindowTest,
                         testing::Values(WindowCase{Transfer::Download, "Download", "Bloc 2", 20},
                                         WindowCase{Transfer::OsUpdate, "OsUpdate", "Programming ...", 0},
                                         WindowCase{Transfer::ReceiveSetup, "ReceiveSetup", "Slot : ", 250},
                                         WindowCase{Transfer::SendSetup, "SendSetup", "Inputs", 250},
                                         WindowCase{Transfer::SendVariables, "SendVariables", "Data :", 40},
                                         WindowCase{Transfer::EraseCheck, "EraseCheck", "Check", 700},
                                         WindowCase{Transfer::Stop, "Stop", "", 700, 1},
                                         WindowCase{Transfer::FlashCheck, "FlashCheck", "", 700, 1}),
                         caseName);
