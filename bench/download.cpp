// Transfer speed of the link: a 200 KiB program image goes out in 256-byte
// msgUserRomProg blocks through KRDCOM (loaded as the program loads it) to a
// simulator on a pseudo-terminal that paces both directions at 38400 baud,
// 10 bits a byte. Prints the time and the share of the line's byte rate used,
// counted as LinkBench.h says (every frame byte both ways); the goal is at
// least 95 %. Checks every block's sum and the flash contents afterwards.
//
//   bench-download [--unpaced]
#include "bench/LinkBench.h"
#include "model/host/HostContext.h"
#include "model/protocol/Frame.h"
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
    constexpr int kImageSize = 200 * 1024;
    constexpr int kBlock = 256;
    constexpr int kReplyFrame = tInfoVersPC::kHeaderSize + 2 + kFrameOverhead;   // the block's sum

    QTemporaryDir home;
    qputenv("QUILDER_HOME", home.path().toLocal8Bit());
    const TSimOptions options = linkbench::simOptions(argc, argv);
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
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    close();

    const bool same = sim.withModel([&](TControllerModel& m) {
        return std::equal(image.begin(), image.end(), m.userFlash.begin(),
                          [](char x, uint8_t y) { return uint8_t(x) == y; });
    });
    std::printf("%d bytes in %d blocks of %d\n", kImageSize, kImageSize / kBlock, kBlock);
    linkbench::printLineShare(sim, options, seconds);
    std::printf("payload: %.0f bytes/s\n", kImageSize / seconds);
    std::printf("flash contents %s\n", same ? "match" : "DIFFER");
    // Block by block: the time of one SendMessage.
    linkbench::printBlockTimes(blockNs, tInfoDuPC::kSize + kFrameOverhead, kReplyFrame);
    linkbench::printTurnaround(sim, options);
    return same ? 0 : 1;
}
