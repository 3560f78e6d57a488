/*
 * Runs a simulator on a pseudo-terminal and connects the host's message functions to it through a
 * dynamically loaded library. Start must succeed before OpenLine, which calls the pointers it
 * bound. SentRecords then turns the simulator's frame log into bare records, checking each frame
 * with the CRC routine here.
 */
#include "tests/terminal/SimLink.h"
#include "tests/support/LineWait.h"
#include "platform/IniFile.h"
#include "shell/RequestRoutine.h"
#include "tests/support/TestSupport.h"
#include <dlfcn.h>

uint16_t Crc16ModbusOracle(const QByteArray& bytes)
{
    uint16_t crc = 0xFFFF;
    for (char c : bytes) {
        // Without the cast, a signed char such as 0x81 would extend to 0xFF81 and corrupt the high
        // byte.
        crc ^= uint8_t(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

SimLink::SimLink() = default;

SimLink::~SimLink()
{
    // The line and the library's side close first, while the simulator is still running.
    CloseLine();
    if (close_)
        close_();
    if (sim_)
        sim_->stop();
    // The library stays loaded: its objects may still be referenced by Qt's
    // queued events until the process ends.
}

bool SimLink::Start(THostContext& host, const QString& logPath)
{
    TSimOptions options;
    options.logPath = logPath;
    sim_ = std::make_unique<TSimulator>(options);
    if (!sim_->start(&error_))
        return false;
    IniFile ini(qEnvironmentVariable("QUILDER_HOME") + QStringLiteral("/QLN.INI"));
    // The path comes from the started simulator, so this entry cannot be written earlier.
    ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), sim_->ptyPath());
    library_ = dlopen(binaryPath(QStringLiteral("bin/LIB/KRDCOM.so")).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        error_ = QString::fromLocal8Bit(dlerror());
        return false;
    }
    auto bind = [this](const char* name) { return dlsym(library_, name); };
    host.OpenCommDialog = reinterpret_cast<FnOpenCommDialog>(bind("OpenCommDialog"));
    host.CloseCommDialog = reinterpret_cast<FnVoid>(bind("CloseCommDialog"));
    host.SendMessageToTvk = reinterpret_cast<FnSendMessage>(bind("SendMessage"));
    host.SendMessageToThread = &SendMessageToThread;
    // Kept before the check below, so the destructor can call it even when another entry point is
    // missing.
    close_ = host.CloseCommDialog;
    if (!host.OpenCommDialog || !host.SendMessageToTvk || !close_) {
        error_ = QStringLiteral("KRDCOM lacks an entry point");
        return false;
    }
    return true;
}

void SimLink::OpenLine(THostContext& host)
{
    host.OpenCommDialog(1);
    RequestLine().Open(host.SendMessageToTvk);
    lineOpen_ = true;
}

void SimLink::CloseLine()
{
    if (lineOpen_)
        RequestLine().Close();
    lineOpen_ = false;
}

QList<QByteArray> SimLink::SentRecords(QString* badFrame) const
{
    QList<QByteArray> records;
    waitLineRead(*sim_);
    for (const TSimFrame& f : sim_->frames()) {
        if (!f.fromProgram)
            continue;
        const QByteArray& b = f.bytes;
        // Drops the start byte, two CRC bytes and end byte: an 8-byte frame yields a 4-byte
        // record.
        const QByteArray record = b.mid(1, b.size() - 4);
        const uint16_t crc = Crc16ModbusOracle(record);
        // The size test comes first so short frames are never indexed; the CRC travels low byte
        // first.
        const bool sound = b.size() >= 7 && uint8_t(b[0]) == 0x0A && uint8_t(b[b.size() - 1]) == 0x0D &&
                           uint8_t(b[b.size() - 3]) == (crc & 0xFF) && uint8_t(b[b.size() - 2]) == (crc >> 8);
        if (!sound && badFrame)
            *badFrame = QString::fromLatin1(b.toHex(' '));
        // Unsound frames are appended too; badFrame keeps the last one.
        records.append(record);
    }
    return records;
}
