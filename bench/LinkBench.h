#pragma once
// What the link benchmarks share: the simulator's options from the command
// line, and the line figures, counted one way for all of them.
//
// The line's byte rate is the baud rate over 10 bits a byte (8N1): 3840 bytes/s
// at 38400 baud. The bytes counted are every byte of every frame in both
// directions (start byte, record, CRC, end byte), the requests as the
// simulator read them and its replies as it wrote them, over the wall-clock
// time of the whole transfer. The simulator never hands a byte on before it
// would have crossed the line, so the share cannot pass 100 %.
//
// Every thread runs at normal priority. The time the machine is not running
// the benchmark at all (other work, a virtual machine's host) counts against
// it: on a shared or virtual machine run it a few times and read the median.
//
//   --unpaced   no pacing: the cost of the code itself
#include "comm/sim/Simulator.h"

#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace linkbench {

constexpr int kBaud = 38400;
constexpr double kLineBytesPerSecond = kBaud / 10.0;

inline bool hasOption(int argc, char** argv, const char* option)
{
    return std::any_of(argv + 1, argv + argc, [&](const char* a) { return QByteArray(a) == option; });
}

inline TSimOptions simOptions(int argc, char** argv)
{
    TSimOptions options;
    options.paced = !hasOption(argc, argv, "--unpaced");
    options.baud = kBaud;
    return options;
}

// How the run was made and the share of the line's byte rate it used.
inline void printLineShare(const TSimulator& sim, const TSimOptions& options, double seconds)
{
    qint64 toController = 0;
    qint64 fromController = 0;
    for (const TSimFrame& f : sim.frames())
        (f.fromProgram ? toController : fromController) += f.bytes.size();
    const double rate = double(toController + fromController) / seconds;
    std::printf("%s\n", options.paced ? "paced at 38400 baud, 8N1 (3840 bytes/s)" : "unpaced");
    std::printf("counted: every frame byte both ways (start, record, CRC, end): %lld out, %lld back in %.2f s\n",
                static_cast<long long>(toController), static_cast<long long>(fromController), seconds);
    std::printf("line: %.0f bytes/s = %.1f %% of the line's %.0f bytes/s (goal 95 %%)\n", rate,
                100 * rate / kLineBytesPerSecond, kLineBytesPerSecond);
}

// Block times (nanoseconds) against the line time of one block's request and
// reply frames.
inline void printBlockTimes(std::vector<qint64> ns, int requestFrame, int replyFrame)
{
    if (ns.empty())
        return;
    std::sort(ns.begin(), ns.end());
    const double lineMs = 1000.0 * (requestFrame + replyFrame) / kLineBytesPerSecond;
    auto ms = [&](double share) { return double(ns[size_t(share * double(ns.size() - 1))]) / 1e6; };
    double beyondMs = 0;
    for (qint64 n : ns)
        beyondMs += std::max(0.0, double(n) / 1e6 - lineMs);
    std::printf("per block (line time %.2f ms): median %.2f ms = %.1f %% of the line, 90th percentile %.2f ms, "
                "slowest %.2f ms; %.2f s in all beyond the line time\n",
                lineMs, ms(0.5), 100 * lineMs / ms(0.5), ms(0.9), ms(1.0), beyondMs / 1000);
}

// Where the rest goes, from the simulator's log: the time from the moment a
// reply's last byte crossed the line to the moment the next request was read
// whole (the program's turnaround, the pty's and the simulator's wake-up).
// Unpaced, replies take no line time and there is nothing to print.
inline void printTurnaround(const TSimulator& sim, const TSimOptions& options)
{
    if (!options.paced)
        return;
    const QList<TSimFrame> frames = sim.frames();
    std::vector<qint64> us;
    for (qsizetype i = 0; i + 1 < frames.size(); ++i)
        if (!frames[i].fromProgram && frames[i + 1].fromProgram)
            us.push_back(frames[i + 1].microseconds - frames[i].microseconds
                         - qint64(1e6 * double(frames[i].bytes.size()) / kLineBytesPerSecond));
    if (us.empty())
        return;
    qint64 total = 0;
    for (qint64 t : us)
        total += t;
    std::sort(us.begin(), us.end());
    std::printf("turnaround (a reply's last byte to the next request read): median %.2f ms, mean %.2f ms, "
                "slowest %.2f ms\n", double(us[us.size() / 2]) / 1000, double(total) / double(us.size()) / 1000,
                double(us.back()) / 1000);
}

} // namespace linkbench
