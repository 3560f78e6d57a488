// A port that another program holds: the program that comes second is told
// that the port is in use (and that another program holds it), without the
// advice on the dialout group that a refused permission gets, in the
// program's language; and each other cause of a port that does not open is
// named for what it is.
#include "link/Download.h"
#include "link/LinkSupport.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "tests/link/LinkTestSupport.h"

#include <QProcess>
#include <QSerialPort>
#include <QThread>

namespace {

enum class Holder { SerialPortOfThisProgram, AnotherProcess };

struct InUseCase {
    Holder holder;
    uint8_t language;
};

void PrintTo(const InUseCase& c, std::ostream* os)
{
    *os << (c.holder == Holder::AnotherProcess ? "another process" : "a serial port") << ", language "
        << int(c.language);
}

std::string caseName(const testing::TestParamInfo<InUseCase>& info)
{
    return std::string(info.param.holder == Holder::AnotherProcess ? "AnotherProcess" : "SerialPort")
           + (info.param.language == 0 ? "_French" : "_English");
}

} // namespace

class PortInUseTest : public LinkTest, public testing::WithParamInterface<InUseCase> {};

TEST_P(PortInUseTest, TheSecondProgramOnAPortIsToldItIsInUse)
{
    const InUseCase c = GetParam();
    WriteLanguage(c.language);
    const QString device = sim->ptyPath();
    QSerialPort first;
    QProcess other;
    QString lockFile;
    if (c.holder == Holder::SerialPortOfThisProgram) {
        first.setPortName(device);
        ASSERT_TRUE(first.open(QIODevice::ReadWrite)) << first.errorString().toStdString();
    } else {
        // A serial program of its own: it locks the device as such programs
        // do (a lock file with its process number, name and host) and keeps
        // it open.
        lockFile = QStringLiteral("/run/lock/LCK..") + device.mid(5).replace(u'/', u'_');
        other.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("printf '%s\\nsleep\\n%s\\n' $$ \"$(hostname)\" > '%1'; exec 3<>'%2'; echo held; "
                                    "exec sleep 60")
                         .arg(lockFile, device)});
        ASSERT_TRUE(other.waitForReadyRead(30000));
        // The lock names the program "sleep": until the shell has become it,
        // the lock reads as stale.
        ASSERT_TRUE(waitUntil([&] {
            return readFile(QStringLiteral("/proc/%1/comm").arg(other.processId())).trimmed() == "sleep";
        })) << "the holder never became sleep";
    }
    StopTvk(1);
    const QString box = onlyBox();
    EXPECT_EQ(box.toStdString(),
              (text(3332).arg(1).arg(device, text(3650)) + QStringLiteral(" | ") + text(274)).toStdString());
    EXPECT_FALSE(box.contains(text(3333)));
    EXPECT_FALSE(box.contains(QStringLiteral("ermission")));
    if (c.holder == Holder::AnotherProcess) {
        other.kill();
        other.waitForFinished();
        QFile::remove(lockFile);
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, PortInUseTest,
                         testing::Values(InUseCase{Holder::SerialPortOfThisProgram, 0},
                                         InUseCase{Holder::SerialPortOfThisProgram, 1},
                                         InUseCase{Holder::AnotherProcess, 0}, InUseCase{Holder::AnotherProcess, 1}),
                         caseName);

// Each cause in its own words: a device that is not there, a file that is
// not a terminal, a device the user may not open (the group advice follows),
// settings the port cannot take.
TEST_F(LinkTest, EachCauseOfAPortThatDoesNotOpenIsNamed)
{
    const QString notATerminal = work() + QStringLiteral("/plain-file");
    writeFile(notATerminal, "x");
    struct Row {
        QString device;
        QString format;
        uint16_t cause;
    } rows[] = {
        {work() + QStringLiteral("/no-such-device"), {}, 3652},
        {notATerminal, {}, 3653},
        {sim->ptyPath(), QStringLiteral("9X3"), 3654},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.device.toStdString());
        IniFile ini(home() + QStringLiteral("/QLN.INI"));
        ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM2"), r.device);
        ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM2Format"), r.format.isEmpty() ? QStringLiteral("8N1") : r.format);
        boxes.clear();
        StopTvk(2);
        EXPECT_EQ(onlyBox().toStdString(),
                  (text(3332).arg(2).arg(r.device, text(r.cause)) + QStringLiteral(" | ") + text(274)).toStdString());
    }
    // A refused permission is the one cause that gets the group advice.
    EXPECT_EQ(PortCauseText(TPortCause::Denied), text(3651));
}
