/*
 * Resolves a COM port number to a device path and line settings, reading QLN.INI afresh on each
 * lookup. Both lookups turn port 0 away before they build a key and share one helper for the path,
 * so their defaults agree.
 */
#include "comm/PortSettings.h"

#include "platform/IniFile.h"
#include "platform/UserHome.h"

namespace {

const QString kSection = QStringLiteral("Ports");

} // namespace

bool parsePortFormat(const QString& format, TPortSettings& settings)
{
    const QString f = format.trimmed().toUpper();
    if (f.size() != 3)
        return false;
    const int dataBits = f[0].digitValue();
    const char parity = char(f[1].toLatin1());
    const int stopBits = f[2].digitValue();
    // Everything is checked before the first assignment, so a rejected format such as "9N1" leaves
    // settings as they were. A non-digit gives -1 and fails the range test.
    if (dataBits < 5 || dataBits > 8 || QByteArrayView("NEOSM").indexOf(parity) < 0 || (stopBits != 1 && stopBits != 2))
        return false;
    settings.dataBits = dataBits;
    settings.parity = parity;
    settings.stopBits = stopBits;
    return true;
}

namespace {

QString deviceIn(const IniFile& ini, uint8_t port)
{
    // Port 3 defaults to /dev/ttyS2. Callers must exclude port 0, which would give a negative
    // number here.
    return ini.readString(kSection, QStringLiteral("COM%1").arg(port), QStringLiteral("/dev/ttyS%1").arg(port - 1));
}

} // namespace

QString portDevice(uint8_t port)
{
    if (port == 0)
        return QString();
    return deviceIn(IniFile(userFile(QStringLiteral("QLN.INI"))), port);
}

std::optional<TPortSettings> portSettings(uint8_t port)
{
    if (port == 0)
        return std::nullopt;
    const IniFile ini(userFile(QStringLiteral("QLN.INI")));
    const QString com = QStringLiteral("COM%1").arg(port);
    TPortSettings s;
    s.device = deviceIn(ini, port);
    s.baud = ini.readInteger(kSection, com + QStringLiteral("Baud"), 38400);
    const QString format = ini.readString(kSection, com + QStringLiteral("Format"), QStringLiteral("8N1"));
    if (s.device.isEmpty() || s.baud <= 0 || !parsePortFormat(format, s))
        return std::nullopt;
    return s;
}
