// The program download as the send command runs it: a project compiled by
// qcompile, grown to about 200 KiB of page files, goes to the controller
// simulator through DownloadUserProgram and KRDCOM (loaded as the program
// loads it), the simulator moving bytes at the line's real rate in both
// directions (38400 baud, 10 bits a byte). Prints the time and the share of the
// line's byte rate used, counted as LinkBench.h says (every frame byte both
// ways, over the whole download: its checks, the erase and the blocks); the
// goal is at least 95 %. Checks the flash against the files afterwards.
//
// The compiler does not yet turn statements into code, so the compiled page 0
// is small: pages 1 to 3 are filled with 64 KiB each and page 4 with the rest
// of the 200 KiB, as the compiler lays out pages, before the download.
//
//   bench-link-download [--unpaced]
#include "bench/LinkBench.h"
#include "link/Download.h"
#include "model/host/HostContext.h"
#include "model/project/CardList.h"
#include "model/project/ProjectPaths.h"
#include "model/protocol/Frame.h"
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
    const TSimOptions options = linkbench::simOptions(argc, argv);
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
    cards.List[2].Name = QStringLiteral("Serial3");
    changeModel(cards.List[2], TModel::KXNCard);

    QElapsedTimer clock;
    clock.start();
    const bool done = DownloadUserProgram(1, prj, cards);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    SetHost(nullptr);

    qint64 fileBytes = QFile(ProjectFolderFile(prj, QStringLiteral("BENCH"), QStringLiteral(".BIN"))).size();
    for (int page = 0; page < 8; ++page)
        fileBytes += QFile(ProjectFolderFile(prj, QStringLiteral("BENCH"), QStringLiteral(".B0") + QString::number(page))).size();
    int blocks = 0;
    for (const TSimFrame& f : sim.frames())
        blocks += f.fromProgram && f.bytes.size() > 200;
    std::printf("%s: %lld bytes of program in %d blocks\n", done ? "downloaded" : "FAILED",
                static_cast<long long>(fileBytes), blocks);
    linkbench::printLineShare(sim, options, seconds);
    std::printf("payload: %.0f bytes/s\n", double(fileBytes) / seconds);
    // Block by block, from the simulator's frame log: the time from one block's
    // request to the next.
    std::vector<qint64> starts;
    for (const TSimFrame& f : sim.frames())
        if (f.fromProgram && f.bytes.size() > 200)
            starts.push_back(f.microseconds);
    std::vector<qint64> gaps;
    for (size_t i = 1; i < starts.size(); ++i)
        gaps.push_back(1000 * (starts[i] - starts[i - 1]));
    linkbench::printBlockTimes(gaps, tInfoDuPC::kSize + kFrameOverhead, tInfoVersPC::kHeaderSize + 2 + kFrameOverhead);
    linkbench::printTurnaround(sim, options);
    const bool same = flashMatches(sim, prj);
    std::printf("flash contents %s\n", same ? "match" : "DIFFER");
    return done && same ? 0 : 1;
}
