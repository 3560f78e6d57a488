#include "dialer/ModemSettings.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "platform/UserHome.h"

#include <algorithm>

namespace {

const QString kSection = QLatin1String(kModemSection);
constexpr char kCr = '\r';

// The section, each key read with its default; a key that is not there is
// written with its default, so that the file lists every key after the first
// use. A key that is there is only read: what the user wrote in the file (a
// line longer than a value holds, a word where a number goes) stays as it
// stands, never replaced by what was read of it.
class TModemSection {
public:
    TModemSection() : ini_(userFile(QStringLiteral("QLN.INI"))) {}

    QString text(const char* key, const char* def)
    {
        const QString value = ini_.readString(kSection, QLatin1String(key), QLatin1String(def));
        if (absent(key))
            ini_.writeString(kSection, QLatin1String(key), value);
        return value;
    }
    QByteArray bytes(const char* key, const char* def) { return encode1252(text(key, def)); }
    int integer(const char* key, int def)
    {
        const int value = ini_.readInteger(kSection, QLatin1String(key), def);
        if (absent(key))
            ini_.writeInteger(kSection, QLatin1String(key), value);
        return value;
    }
    bool boolean(const char* key, bool def)
    {
        const bool value = ini_.readBool(kSection, QLatin1String(key), def);
        if (absent(key))
            ini_.writeBool(kSection, QLatin1String(key), value);
        return value;
    }
    // How many characters of the key's value the file holds beyond what a
    // read gives (a line written by hand longer than a value holds).
    int cut(const char* key) const
    {
        return std::max(0, ini_.readLength(kSection, QLatin1String(key)) - IniFile::kMaxValue);
    }
    bool absent(const char* key) const { return !ini_.keyExists(kSection, QLatin1String(key)); }
    void write(const char* key, const QString& value) { ini_.writeString(kSection, QLatin1String(key), value); }
    std::optional<QString> readWhole(const char* key) const { return ini_.readWholeString(kSection, QLatin1String(key)); }

private:
    IniFile ini_;
};

// Notes the command when it is the first one too long for one send. It is
// measured as the file holds it: a value the read gave cut counts whole, so
// that a cut command is never sent and the refusal names what the user wrote.
void measure(TOverlongCommand& overlong, const TModemSection& m, const char* key, const QByteArray& command)
{
    const int size = int(command.size()) + m.cut(key);
    if (overlong.Key.isEmpty() && size > kMaxCommand)
        overlong = {QByteArray(key), size};
}

} // namespace

TDialSettings ReadDialSettings(const QString& number, const QByteArray& dialCharacters)
{
    TModemSection m;
    TDialSettings s;
    s.Init1 = m.bytes("Init1", "ATZ") + kCr;
    s.Init1TimeOut = m.integer("Init1TimeOut", 5);
    s.Init2 = m.bytes("Init2", "AT&D0&S0") + kCr;
    s.Init2TimeOut = m.integer("Init2TimeOut", 5);
    s.Dial = m.bytes("Dial", "ATDT");
    s.DialTimeOut = m.integer("DialTimeOut", 600);
    s.Ok = m.bytes("Ok", "OK");
    s.Connect = m.bytes("Connect", "CONNECT");
    s.Busy = m.bytes("Busy", "BUSY");
    s.ContinueOnError = m.boolean("ContinueOnError", false);
    s.Dial += dialCharacters + kCr;
    measure(s.Overlong, m, "Init1", s.Init1);
    measure(s.Overlong, m, "Init2", s.Init2);
    measure(s.Overlong, m, "Dial", s.Dial);
    if (!s.Overlong.Key.isEmpty())
        return s;
    const QString kept = number.trimmed();
    if (IniFile::keepsWhole(kept))
        m.write(kModemNumberKey, kept);
    else
        s.OverlongNumber = int(kept.size());
    return s;
}

THangupSettings ReadHangupSettings()
{
    TModemSection m;
    THangupSettings s;
    s.Command = m.bytes("Command", "+++");
    s.Hangup = m.bytes("Hangup", "ATH") + kCr;
    s.Ok = m.bytes("Ok", "OK");
    s.HangupOk = m.bytes("HangupOk", "NO CARRIER");
    s.CommandTimeOut = m.integer("CommandTimeOut", 20);
    s.HangupTimeOut = m.integer("HangupTimeOut", 20);
    s.ContinueOnError = m.boolean("ContinueOnError", false);
    measure(s.Overlong, m, "Command", s.Command);
    measure(s.Overlong, m, "Hangup", s.Hangup);
    return s;
}

TModemNumber ReadModemNumber()
{
    TModemSection m;
    if (m.absent(kModemNumberKey))
        return {};
    const std::optional<QString> whole = m.readWhole(kModemNumberKey);
    return whole ? TModemNumber{*whole, true} : TModemNumber{QString(), false};
}
