// quilder-sim: a simulated controller on a pseudo-terminal. Prints the pty's
// path on the first line of its output, then answers the controller protocol
// on it until it gets SIGINT or SIGTERM.
//
//   quilder-sim [--paced] [--baud N] [--log FILE] [--version X.Y]
//               [--program NAME] [--silence N] [--bad-crc N] [--wrong-code N]
//               [--refuse N] [--stale N] [--delay MS] [--drop-after N] [--drop-for N]
//               [--false-ok] [--wrong-sum] [--bad-signature]
//
// Fault counts apply to the next N requests; -1 means every request. The link
// drops after N frames, 0 or more (without --drop-after it never drops), and
// comes back after --drop-for N frames (-1: never). A switch is given once;
// --baud goes with --paced and --drop-for with --drop-after; the log's first
// line, saying it begins, is written before the pty is opened, so a log that
// cannot be written is refused then (exit code 2), and one that fails later
// ends the simulator (exit code 2) at that write. A text the
// user gave is quoted in a message with its control bytes and the bytes that
// are no UTF-8 escaped, and a log named with such bytes is refused. While it
// runs, SIGUSR1 drops the link (no request is answered) and SIGUSR2 brings it
// back, for watching a program lose and find its controller.
#include "comm/sim/Simulator.h"
#include "model/services/SystemReason.h"
#include "platform/AppendFile.h"
#include "platform/Cp1252.h"
#include "platform/FileSizeLimit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// A number switch and the range it takes: a value outside it is refused, as
// a mistyped switch would leave a simulator that looks dead (a line at 0
// baud) or misbehaves (a negative delay).
struct IntOption {
    const char* name;
    const char* help;
    int* target;
    int lowest;
    int highest;
};

constexpr int kEvery = -1;   // a fault count of -1: every request
constexpr int kMost = 1000000000;

// A text the user gave, as a message quotes it: its control characters and
// the bytes that are no UTF-8 escaped (\xNN), so that a message never sends
// raw bytes to the terminal and says what was typed.
QByteArray quoted(const QString& text) { return ControlsEscaped(text).toLocal8Bit(); }

// The command line as typed: a byte that is no UTF-8 is kept (Utf8KeepingBytes)
// for the messages to quote, where the system's decoding would put a
// replacement character in its place.
QStringList typedArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << Utf8KeepingBytes(QByteArrayView(argv[i]));
    return arguments;
}

// True when the text holds a byte kept from the command line: a file name
// with one would be written under another name.
bool keepsBytes(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (KeptByte(text, i) >= 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    FailWritesPastTheFileSizeLimit();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quilder-sim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated controller on a pseudo-terminal"));
    parser.addHelpOption();

    TSimOptions options;
    TSimFaults& f = options.faults;
    const IntOption ints[] = {
        {"baud", "Line rate for --paced, 50 to 4000000 (default 38400).", &options.baud, 50, 4000000},
        {"silence", "Leave the next N requests unanswered (-1: every one).", &f.silence, kEvery, kMost},
        {"bad-crc", "Send the next N replies with a wrong CRC (-1: every one).", &f.badCrc, kEvery, kMost},
        {"wrong-code", "Send the next N replies under another message's code (-1: every one).", &f.wrongCode,
         kEvery, kMost},
        {"refuse", "Cut the next N replies to their header (-1: every one).", &f.refuse, kEvery, kMost},
        {"stale", "Send a reply of another code before each of the next N replies (-1: every one).", &f.stale,
         kEvery, kMost},
        {"delay", "Wait this many milliseconds before every reply, 0 to 600000.", &f.delayMs, 0, 600000},
        {"drop-after", "Drop the link after N frames, 0 or more.", &f.dropAfter, 0, kMost},
        {"drop-for", "Bring the link back after N dropped frames (-1: never).", &f.dropFor, kEvery, kMost},
    };
    for (const IntOption& o : ints)
        parser.addOption({QString::fromLatin1(o.name), QString::fromLatin1(o.help), QStringLiteral("N")});
    parser.addOption({QStringLiteral("paced"), QStringLiteral("Move bytes at the line's real rate.")});
    parser.addOption({QStringLiteral("log"), QStringLiteral("Append every frame to FILE."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("version"), QStringLiteral("Operating-system version (default 2.1)."), QStringLiteral("X.Y")});
    parser.addOption({QStringLiteral("program"), QStringLiteral("Name of the stored program."), QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("false-ok"), QStringLiteral("Answer False to every ok flag.")});
    parser.addOption({QStringLiteral("wrong-sum"), QStringLiteral("Acknowledge program blocks with a wrong sum.")});
    parser.addOption({QStringLiteral("bad-signature"), QStringLiteral("Report cards of another kind.")});
    // A switch that is unknown or lacks its value is a mistyped command line,
    // refused with exit code 2 as every other one.
    if (!parser.parse(typedArguments(argc, argv))) {
        std::fprintf(stderr, "quilder-sim: %s\n", quoted(parser.errorText()).constData());
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    // A switch given twice would leave one of its values unused, without a
    // word: which one counts is no guess the simulator makes.
    {
        QStringList seen;
        for (const QString& name : parser.optionNames()) {
            if (seen.contains(name)) {
                std::fprintf(stderr, "quilder-sim: --%s is given more than once\n", qPrintable(name));
                return 2;
            }
            seen << name;
        }
    }
    // A switch that only tunes another one does nothing alone: refused, so
    // that a run is never taken for what it does not do.
    if (parser.isSet(QStringLiteral("baud")) && !parser.isSet(QStringLiteral("paced"))) {
        std::fprintf(stderr, "quilder-sim: --baud sets the rate of --paced, which is not given\n");
        return 2;
    }
    if (parser.isSet(QStringLiteral("drop-for")) && !parser.isSet(QStringLiteral("drop-after"))) {
        std::fprintf(stderr, "quilder-sim: --drop-for counts from the drop of --drop-after, which is not given\n");
        return 2;
    }

    for (const IntOption& o : ints) {
        const QString name = QString::fromLatin1(o.name);
        if (!parser.isSet(name))
            continue;
        bool ok = false;
        const qlonglong value = parser.value(name).toLongLong(&ok);
        if (!ok) {
            std::fprintf(stderr, "quilder-sim: --%s wants a number\n", o.name);
            return 2;
        }
        if (value < o.lowest || value > o.highest) {
            std::fprintf(stderr, "quilder-sim: --%s takes %d to %d, not %s\n", o.name, o.lowest, o.highest,
                         quoted(parser.value(name)).constData());
            return 2;
        }
        *o.target = int(value);
    }
    // Every word of the command line belongs to a switch: a stray one is a
    // mistyped switch or a value given twice.
    if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty()) {
        std::fprintf(stderr, "quilder-sim: unexpected argument %s\n", quoted(stray.first()).constData());
        return 2;
    }
    // The version is what the controller reports: one digit, a point, one
    // digit, the only form the program reads (any other it takes for a
    // controller too old).
    if (parser.isSet(QStringLiteral("version"))
        && !QRegularExpression(QStringLiteral("^\\d\\.\\d$"))
                .match(parser.value(QStringLiteral("version")))
                .hasMatch()) {
        std::fprintf(stderr, "quilder-sim: --version wants X.Y, one digit each (0.0 to 9.9), not %s\n",
                     quoted(parser.value(QStringLiteral("version"))).constData());
        return 2;
    }
    // The controller keeps the stored program's name in 8 characters of
    // Windows-1252: a longer name would be cut, another character changed.
    if (parser.isSet(QStringLiteral("program"))) {
        const QString name = parser.value(QStringLiteral("program"));
        constexpr int kMostCharacters = decltype(TTvkInfo::ProgramName)::kCapacity;
        if (name.size() > kMostCharacters) {
            std::fprintf(stderr, "quilder-sim: --program takes at most %d characters, not %lld (%s)\n",
                         kMostCharacters, qlonglong(name.size()), quoted(name).constData());
            return 2;
        }
        if (!fitsIn1252(name)) {
            std::fprintf(stderr, "quilder-sim: --program takes Windows-1252 characters only, not %s\n",
                         quoted(name).constData());
            return 2;
        }
    }
    options.paced = parser.isSet(QStringLiteral("paced"));
    options.logPath = parser.value(QStringLiteral("log"));
    // A log that cannot be written would leave the simulator serving with
    // nothing kept, and no word of it: refused before the pty is opened.
    if (parser.isSet(QStringLiteral("log"))) {
        QString opened;
        if (options.logPath.isEmpty() || keepsBytes(options.logPath) || QFileInfo(options.logPath).isDir()
            || !appendToFile(options.logPath, {}, &opened)) {
            const QString why = options.logPath.isEmpty()             ? QStringLiteral("no file named")
                                : keepsBytes(options.logPath)         ? QStringLiteral("its name is not UTF-8")
                                : QFileInfo(options.logPath).isDir() ? QStringLiteral("it is a folder")
                                                                      : opened;
            std::fprintf(stderr, "quilder-sim: --log cannot append to %s: %s\n", quoted(options.logPath).constData(),
                         qPrintable(why));
            return 2;
        }
    }

    // A log target that takes the open but refuses the bytes (a full device)
    // is refused before the pty is announced: the log's first line is written
    // now, and where it is not taken the simulator ends with exit code 2 and
    // the reason, as for any switch it cannot honour, rather than announce a
    // line whose first frame would go unanswered. A write that fails later
    // (a disk that fills) ends it the same way at that write.
    if (!options.logPath.isEmpty()) {
        const QByteArray logName = quoted(options.logPath);
        const QByteArray header =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1()
            + " the log of quilder-sim begins\n";
        if (QString why; !appendToFile(options.logPath, header, &why)) {
            std::fprintf(stderr, "quilder-sim: --log cannot write to %s: %s\n", logName.constData(), qPrintable(why));
            return 2;
        }
        options.logFailed = [logName](const QString& why) {
            std::fprintf(stderr, "quilder-sim: --log cannot write to %s: %s\n", logName.constData(), qPrintable(why));
            std::fflush(stderr);
            std::_Exit(2);
        };
    }

    // The process ends on SIGINT or SIGTERM; all four signals are taken
    // synchronously below.
    sigset_t signalSet;
    sigemptyset(&signalSet);
    sigaddset(&signalSet, SIGINT);
    sigaddset(&signalSet, SIGTERM);
    sigaddset(&signalSet, SIGUSR1);
    sigaddset(&signalSet, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &signalSet, nullptr);

    TSimulator sim(options);
    sim.withModel([&](TControllerModel& m) {
        m.faults.falseOkFlags = parser.isSet(QStringLiteral("false-ok"));
        m.faults.wrongByteSum = parser.isSet(QStringLiteral("wrong-sum"));
        m.faults.badSignature = parser.isSet(QStringLiteral("bad-signature"));
        if (parser.isSet(QStringLiteral("version")))
            m.version = parser.value(QStringLiteral("version"));
        if (parser.isSet(QStringLiteral("program"))) {
            const QDateTime now = QDateTime::currentDateTime();
            TTvkInfo info;
            info.ProgramName.setText(parser.value(QStringLiteral("program")));
            info.ProgramDate.setText(now.toString(QStringLiteral("dd/MM/yyyy")));
            info.ProgramTime.setText(now.toString(QStringLiteral(" hh:mm:ss ")));
            m.setProgramInfo(info);
        }
    });
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "quilder-sim: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(sim.ptyPath()));
    std::fflush(stdout);
    for (;;) {
        int received = 0;
        sigwait(&signalSet, &received);
        if (received != SIGUSR1 && received != SIGUSR2)
            break;
        TSimFaults faults = sim.faults();
        faults.silence = received == SIGUSR1 ? -1 : 0;
        sim.setFaults(faults);
    }
    sim.stop();
    return 0;
}
