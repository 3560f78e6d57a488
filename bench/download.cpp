// Transfer speed of the link: a 200 KiB program image goes out in 256-byte
// msgUserRomProg blocks through KRDCOM (loaded as the program loads it) to a
// simulator on a pseudo-terminal that paces both directions at 38400 baud,
// 10 bits a byte. Prints the time, the payload rate and the share of the
// line's byte rate that the request frames use, and checks every block's sum
// and the flash contents afterwards.
#include "comm/sim/Simulator.h"
#include "model/host/HostContext.h"
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <dlfcn.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kBaud = 38400;
    constexpr double kLineBytesPerSecond = kBaud / 10.0;
    constexpr int kImageSize = 200 * 1024;
    constexpr int kBlock = 256;

    QTemporaryDir home;
    qputenv("QUILDER_HOME", home.path().toLocal8Bit());
    TSimOptions options;
    // --unpaced: the same without the line's pacing, to see the cost of the
    // code itself.
    options.paced = !(argc > 1 && QByteArray(argv[1]) == "--unpaced");
    options.baud = kBaud;
    TSimulator sim(options);
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return 1;
    }
    IniFile(home.path() + QStringLiteral("/QLN.INI")).writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), sim.ptyPath());

    void* library = dlopen(QUILDER_LIB "/KRDCOM.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto open = reinterpret_cast<FnOpenCommDialog>(dlsym(library, "OpenCommDialog"));
    auto close = reinterpret_cast<FnVoid>(dlsym(library, "CloseCommDialog"));
    auto send = reinterpret_cast<FnSendMessage>(dlsym(library, "SendMessage"));
    if (!open || !close || !send || !open(1)) {
        std::fprintf(stderr, "KRDCOM does not open the simulator's pty\n");
        return 1;
    }

    QByteArray image(kImageSize, '\0');
    for (int i = 0; i < kImageSize; ++i)
        image[i] = char((i * 31 + i / 256) & 0xFF);

    QElapsedTimer clock;
    clock.start();
    qint64 lineBytes = 0;
    std::vector<qint64> blockNs;
    for (int b = 0; b < kImageSize / kBlock; ++b) {
        tInfoDuPC q;
        q.typeMessage = tMessagePC::msgUserRomProg;
        q.longueur = tInfoDuPC::kSize;
        q.segRom = uint16_t(0x1000 * (b / 256) + 0x10 * (b % 256));   // 64 KiB pages
        q.nbByteCodeRom = kBlock;
        uint16_t sum = 0;
        for (int i = 0; i < kBlock; ++i) {
            q.codeRom[size_t(i)] = uint8_t(image[b * kBlock + i]);
            sum = uint16_t(sum + q.codeRom[size_t(i)]);
        }
        tInfoVersPC a;
        const qint64 before = clock.nsecsElapsed();
        const uint8_t r = send(&q, &a, 10, 5);
        blockNs.push_back(clock.nsecsElapsed() - before);
        if (r != 0 || a.userCrc != sum) {
            std::fprintf(stderr, "block %d: result %d, sum %04X instead of %04X\n", b, r, a.userCrc, sum);
            return 1;
        }
        lineBytes += q.longueur + 4;
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    close();

    const bool same = sim.withModel([&](TControllerModel& m) {
        return std::equal(image.begin(), image.end(), m.userFlash.begin(),
                          [](char x, uint8_t y) { return uint8_t(x) == y; });
    });
    const double payloadRate = kImageSize / seconds;
    const double frameRate = double(lineBytes) / seconds;
    std::printf("%d bytes in %d blocks: %.2f s\n", kImageSize, kImageSize / kBlock, seconds);
    std::printf("payload: %.0f bytes/s = %.1f %% of the line's %.0f bytes/s\n", payloadRate,
                100 * payloadRate / kLineBytesPerSecond, kLineBytesPerSecond);
    std::printf("request frames: %.0f bytes/s = %.1f %% of the line\n", frameRate, 100 * frameRate / kLineBytesPerSecond);
    std::printf("flash contents %s\n", same ? "match" : "DIFFER");

    // The line's own ceiling for this exchange: a block's request frame and
    // its reply frame cross one after the other.
    const int replyFrame = tInfoVersPC::kHeaderSize + 2 + 4;
    const double ceiling = double(tInfoDuPC::kSize + 4) / (tInfoDuPC::kSize + 4 + replyFrame);
    std::sort(blockNs.begin(), blockNs.end());
    const double median = double(blockNs[blockNs.size() / 2]) / 1e9;
    const double medianShare = (tInfoDuPC::kSize + 4) / median / kLineBytesPerSecond;
    std::printf("ceiling of a request-then-reply line: %.1f %%; median block %.2f ms = %.1f %% of the line, "
                "slowest %.2f ms\n", 100 * ceiling, 1000 * median, 100 * medianShare, double(blockNs.back()) / 1e6);

    // Where the time goes: the simulator's frame log has the time each request
    // was read whole and each reply started out.
    const QList<TSimFrame> frames = sim.frames();
    qint64 inToOut = 0, outToIn = 0;
    int n = 0;
    for (int i = 0; i + 2 < frames.size(); i += 2, ++n) {
        inToOut += frames[i + 1].microseconds - frames[i].microseconds;
        outToIn += frames[i + 2].microseconds - frames[i + 1].microseconds;
    }
    if (n > 0)
        std::printf("per block: request read to reply out %.2f ms, reply out to next request read %.2f ms\n",
                    double(inToOut) / n / 1000, double(outToIn) / n / 1000);
    return same ? 0 : 1;
}
