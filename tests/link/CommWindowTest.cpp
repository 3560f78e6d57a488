// The communication window during a transfer: a close sent to it (what the
// window system sends for Alt+F4) is ignored, so it stays shown and modal,
// and a click on another window cannot raise a box that would hold the
// transfer up; the frames go on without a gap longer than a time-out.
#include "link/Download.h"
#include "link/OsUpdate.h"
#include "model/project/ProjectPaths.h"
#include "model/services/CommonServices.h"
#include "platform/ProgramFolder.h"
#include "tests/link/LinkTestSupport.h"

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

enum class Transfer { Download, OsUpdate };

struct WindowCase {
    Transfer transfer;
    const char* busyStep;   // the step text during which the close comes
};

void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << (c.transfer == Transfer::Download ? "download" : "update");
}

std::string caseName(const testing::TestParamInfo<WindowCase>& info)
{
    return info.param.transfer == Transfer::Download ? "Download" : "OsUpdate";
}

QWidget* commWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("CommForm"))
            return w;
    return nullptr;
}

// What a box does to the program while the user reads it: its own event
// loop runs for this long.
constexpr int kReadingMs = 2500;
// The longest gap allowed between two frames of the transfer: a time-out.
constexpr qint64 kTimeOutUs = 1000000;

} // namespace

class CommWindowTest : public LinkTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(CommWindowTest, ACloseMidTransferIsIgnoredAndNoBoxHoldsTheFramesUp)
{
    const WindowCase c = GetParam();
    QString prj;
    if (c.transfer == Transfer::Download) {
        prj = compiledProject(work());
        QByteArray page(6000, '\0');   // 24 blocks
        for (int i = 0; i < page.size(); ++i)
            page[i] = char(i * 13 + i / 256);
        writeFile(ProjectFolderFile(prj, ProjectName(prj), QStringLiteral(".B02")), page);
        TSimFaults slow;
        slow.delayMs = 20;
        sim->setFaults(slow);
    } else {
        host.CompilerOptions.Vesk = TVesk::Vesk640;
        writeFile(programFolder() + QStringLiteral("/OS/OSTRE640.BIN"), QByteArray(60 * 256, '\x5A'));
    }
    int boxes = 0;
    setMessageHandler([&](const QString&, const QString&, int style) {
        ++boxes;
        QEventLoop reading;
        QTimer::singleShot(kReadingMs, &reading, &QEventLoop::quit);
        reading.exec();
        return defaultMessageAnswer(style);
    });
    // Another window of the program, whose button raises a box.
    QPushButton other(QStringLiteral("Close the project"));
    other.show();
    QObject::connect(&other, &QPushButton::clicked, [] {
        ShowMessageBox(QStringLiteral("A transfer is in progress"), QStringLiteral("Project"), MessageStyle::Ok);
    });

    int step = 0;
    QList<bool> shown;   // the window's state at each tick after the close
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* form = commWindow();
        if (!form)
            return;
        if (step == 0) {
            auto* status = form->findChild<QLabel*>(QStringLiteral("StatusLabel"));
            auto* bar = form->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
            if (!form->isVisible() || status->text() != QLatin1String(c.busyStep) || bar->value() < 5)
                return;
            QCoreApplication::postEvent(form->windowHandle(), new QCloseEvent);
            ++step;
            return;
        }
        if (step > 6)
            return;
        shown.append(form->isVisible());
        if (step++ == 2)   // as the window system hands a click on
            QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, other.rect().center());
    });
    watch.start(15);
    sim->clearFrames();
    const bool done = c.transfer == Transfer::Download ? DownloadUserProgram(1, prj, cards)
                                                       : UpdateOperatingSystem(1) == kOsUpdated;
    watch.stop();
    setMessageHandler({});

    EXPECT_TRUE(done);
    EXPECT_EQ(step, 7) << "the close was posted and the window watched after it";
    EXPECT_EQ(shown, QList<bool>(6, true)) << "the window stays shown after the close";
    EXPECT_EQ(boxes, 0) << "the other window took no click while the transfer ran";
    // No gap between two frames of the transfer longer than a time-out.
    qint64 previous = -1, widest = 0;
    for (const TSimFrame& f : sim->frames()) {
        if (!f.fromProgram)
            continue;
        const bool ofTransfer = c.transfer == Transfer::Download
                                    ? f.bytes.size() > 4 && uint8_t(f.bytes[1]) == uint8_t(tMessagePC::msgUserRomProg)
                                    : f.note == QLatin1String("os");
        if (!ofTransfer)
            continue;
        if (previous >= 0)
            widest = std::max(widest, f.microseconds - previous);
        previous = f.microseconds;
    }
    EXPECT_LT(widest, kTimeOutUs) << "the widest gap between two frames, in microseconds";
}

INSTANTIATE_TEST_SUITE_P(Transfers, CommWindowTest,
                         testing::Values(WindowCase{Transfer::Download, "Bloc 2"},
                                         WindowCase{Transfer::OsUpdate, "Programming ..."}),
                         caseName);
