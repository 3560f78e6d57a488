// The program download as the send command runs it: a project compiled by
// qcompile, grown to about 200 KiB of page files, goes to the controller
// simulator through DownloadUserProgram and KRDCOM (loaded as the program
// loads it), the simulator moving bytes at the line's real rate in both
// directions (38400 baud, 10 bits a byte). Prints the time and the share of the
// line's byte rate used, counting the frames in both directions; the goal is
// at least 95 %. Checks the flash against the files afterwards.
//
// The compiler does not yet turn statements into code, so the compiled page 0
// is small: pages 1 to 3 are filled with 64 KiB each and page 4 with the rest
// of the 200 KiB, as the compiler lays out pages, before the download.
//
//   bench-link-download [--unpaced]
#include "comm/sim/Simulator.h"
#include "link/Download.h"
#include "model/host/HostContext.h"
#include "model/project/CardList.h"
#include "model/project/ProjectPaths.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <dlfcn.h>

namespace {

constexpr int kBaud = 38400;
constexpr double kLineBytesPerSecond = kBaud / 10.0;
constexpr qint64 kProjectBytes = 200 * 1024;

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

template <class F>
bool bind(void* library, const char* name, F& target)
{
    target = reinterpret_cast<F>(dlsym(library, name));
    if (!target)
        std::fprintf(stderr, "KRDCOM has no %s\n", name);
    return target != nullptr;
}

bool bindKrdcom(THostContext& h)
{
    void* library = dlopen(QUILDER_LIB "/KRDCOM.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return false;
    }
    return bind(library, "OpenCommDialog", h.OpenCommDialog) && bind(library, "ShowCommDialog", h.ShowCommDialog)
           && bind(library, "HideCommDialog", h.HideCommDialog) && bind(library, "CloseCommDialog", h.CloseCommDialog)
           && bind(library, "SendMessage", h.SendMessageToTvk) && bind(library, "SetProgressBar", h.SetProgressBar)
           && bind(library, "SetStatus", h.SetStatus) && bind(library, "SetButton", h.SetButton);
}

// A one-task project compiled by qcompile; its page files then grown to the
// benchmark's size. The project file's path, or empty.
QString makeProject(const QString& folder)
{
    const QString prj = folder + QStringLiteral("/BENCH.PRJ");
    QDir().mkpath(folder + QStringLiteral("/BENCH.REP"));
    if (!write(prj, "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=MAIN\r\nPriority=0\r\nKind=0\r\nActivation=0\r\nInfo=\r\n")
        || !write(folder + QStringLiteral("/BENCH.REP/MAIN.TSK"), "PROG\r\nEND PROG\r\n"))
        return QString();
    QProcess qcompile;
    qcompile.start(QStringLiteral(QUILDER_TOOLS "/qcompile"), {prj});
    if (!qcompile.waitForFinished(60000) || qcompile.exitCode() != 0) {
        std::fprintf(stderr, "qcompile failed: %s\n", qcompile.readAllStandardOutput().constData());
        return QString();
    }
    qint64 total = 0;
    for (const QString& ext : {QStringLiteral(".BIN"), QStringLiteral(".B00")})
        total += QFile(ProjectFolderFile(prj, QStringLiteral("BENCH"), ext)).size();
    IniFile project(prj);
    for (int page = 1; page < 8 && total < kProjectBytes; ++page) {
        const int size = int(std::min<qint64>(64 * 1024, kProjectBytes - total));
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 31 + page * 7 + i / 256) & 0xFF);
        if (!write(ProjectFolderFile(prj, QStringLiteral("BENCH"), QStringLiteral(".B0") + QString::number(page)), bytes))
            return QString();
        project.writeBool(QStringLiteral("Blocks"), QStringLiteral("Block") + QString::number(page), true);
        total += size;
    }
    return prj;
}

bool flashMatches(TSimulator& sim, const QString& prj)
{
    return sim.withModel([&](TControllerModel& m) {
        auto same = [&](const QString& ext, uint32_t at) {
            QFile f(ProjectFolderFile(prj, QStringLiteral("BENCH"), ext));
            if (!f.exists())
                return true;
            f.open(QIODevice::ReadOnly);
            const QByteArray bytes = f.readAll();
            return std::equal(bytes.begin(), bytes.end(), m.userFlash.begin() + at,
                              [](char x, uint8_t y) { return uint8_t(x) == y; });
        };
        bool ok = same(QStringLiteral(".BIN"), 0xFA000);
        for (int page = 0; page < 8; ++page)
            ok = ok && same(QStringLiteral(".B0") + QString::number(page), uint32_t(page) << 16);
        return ok;
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("QUILDER_HOME", home.path().toLocal8Bit());
    setMessageHandler([](const QString& text, const QString& caption, int) {
        std::fprintf(stderr, "box: %s (%s)\n", qPrintable(text), qPrintable(caption));
        return 1;
    });

    const QString prj = makeProject(home.path() + QStringLiteral("/project"));
    if (prj.isEmpty())
        return 2;
    TSimOptions options;
    options.paced = !(argc > 1 && QByteArray(argv[1]) == "--unpaced");
    options.baud = kBaud;
    TSimulator sim(options);
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return 1;
    }
    IniFile(home.path() + QStringLiteral("/QLN.INI")).writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), sim.ptyPath());
    THostContext host;
    if (!bindKrdcom(host))
        return 1;
    SetHost(&host);
    TCardList cards;
    cards.List[0].Name = QStringLiteral("Inputs");
    changeModel(cards.List[0], TModel::KXDCard);
    cards.List[1].Name = QStringLiteral("Outputs");
    changeModel(cards.List[1], TModel::KXFCard);
    cards.List[2].Name = QStringLiteral("Serial 3");
    changeModel(cards.List[2], TModel::KXNCard);

    QElapsedTimer clock;
    clock.start();
    const bool done = DownloadUserProgram(1, prj, cards);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    SetHost(nullptr);

    qint64 fileBytes = QFile(ProjectFolderFile(prj, QStringLiteral("BENCH"), QStringLiteral(".BIN"))).size();
    for (int page = 0; page < 8; ++page)
        fileBytes += QFile(ProjectFolderFile(prj, QStringLiteral("BENCH"), QStringLiteral(".B0") + QString::number(page))).size();
    qint64 toController = 0, fromController = 0;
    int blocks = 0;
    for (const TSimFrame& f : sim.frames()) {
        (f.fromProgram ? toController : fromController) += f.bytes.size();
        blocks += f.fromProgram && f.bytes.size() > 200;
    }
    const double lineRate = double(toController + fromController) / seconds;
    std::printf("%s: %lld bytes of program in %d blocks, %.2f s%s\n", done ? "downloaded" : "FAILED",
                static_cast<long long>(fileBytes), blocks, seconds, options.paced ? " (paced at 38400 baud)" : "");
    std::printf("line: %lld bytes out, %lld back = %.0f bytes/s = %.1f %% of the line's %.0f bytes/s (goal 95 %%)\n",
                static_cast<long long>(toController), static_cast<long long>(fromController), lineRate,
                100 * lineRate / kLineBytesPerSecond, kLineBytesPerSecond);
    std::printf("payload: %.0f bytes/s\n", double(fileBytes) / seconds);
    // Block by block, from the simulator's frame log: the time from one block's
    // request to the next, against the line time of its request and reply.
    std::vector<qint64> starts;
    for (const TSimFrame& f : sim.frames())
        if (f.fromProgram && f.bytes.size() > 200)
            starts.push_back(f.microseconds);
    std::vector<qint64> gaps;
    for (size_t i = 1; i < starts.size(); ++i)
        gaps.push_back(starts[i] - starts[i - 1]);
    if (!gaps.empty()) {
        std::sort(gaps.begin(), gaps.end());
        const double blockLine = 1e6 * (269 + 9) / kLineBytesPerSecond;   // microseconds of one exchange
        std::printf("per block: median %.2f ms = %.1f %% of the line, slowest %.2f ms (line time %.2f ms)\n",
                    double(gaps[gaps.size() / 2]) / 1000, 100 * blockLine / double(gaps[gaps.size() / 2]),
                    double(gaps.back()) / 1000, blockLine / 1000);
        qint64 late = 0;
        int lateBlocks = 0;
        for (qint64 g : gaps)
            if (g > 2 * qint64(blockLine)) {
                late += g - qint64(blockLine);
                ++lateBlocks;
            }
        std::printf("%d blocks took over twice their line time, %.2f s in all beyond it\n", lateBlocks, double(late) / 1e6);
    }
    const bool same = flashMatches(sim, prj);
    std::printf("flash contents %s\n", same ? "match" : "DIFFER");
    return done && same ? 0 : 1;
}
