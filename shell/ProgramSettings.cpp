#include "shell/ProgramSettings.h"
#include "platform/IniFile.h"
#include "platform/UserHome.h"
#include <array>
#include <utility>

namespace {

IniFile SettingsFile() { return IniFile(userFile(QStringLiteral("QLN.INI"))); }

// The four styles in file order, each with its section.
std::array<std::pair<const char*, TAspect THighLight::*>, 4> Styles()
{
    return {{{"Normal", &THighLight::NormalAspect},
             {"Keyword", &THighLight::KeyWordAspect},
             {"String", &THighLight::StringAspect},
             {"Comment", &THighLight::CommentAspect}}};
}

} // namespace

bool ReadAssistant()
{
    return SettingsFile().readBool(QStringLiteral("Setup"), QStringLiteral("Assistant"), false);
}

void ReadHighLight(THighLight& highLight)
{
    const IniFile ini = SettingsFile();
    for (const auto& [section, member] : Styles()) {
        const QString s = QLatin1String(section);
        TAspect& aspect = highLight.*member;
        aspect.ForeGroundColor = uint32_t(ini.readInteger(s, QStringLiteral("ForeGround"), 0));
        aspect.BackGroundColor = uint32_t(ini.readInteger(s, QStringLiteral("BackGround"), 16777215));
        aspect.ForeGroundIndex = uint8_t(ini.readInteger(s, QStringLiteral("ForeGroundIndex"), 0));
        aspect.BackGroundIndex = uint8_t(ini.readInteger(s, QStringLiteral("BackGroundIndex"), 0));
    }
}

bool WriteProgramSettings(bool assistant, const THighLight& highLight)
{
    IniFile ini = SettingsFile();
    bool ok = ini.writeBool(QStringLiteral("Setup"), QStringLiteral("Assistant"), assistant);
    for (const auto& [section, member] : Styles()) {
        const QString s = QLatin1String(section);
        const TAspect& aspect = highLight.*member;
        ok = ini.writeInteger(s, QStringLiteral("ForeGround"), int(aspect.ForeGroundColor)) && ok;
        ok = ini.writeInteger(s, QStringLiteral("BackGround"), int(aspect.BackGroundColor)) && ok;
        ok = ini.writeInteger(s, QStringLiteral("ForeGroundIndex"), aspect.ForeGroundIndex) && ok;
        ok = ini.writeInteger(s, QStringLiteral("BackGroundIndex"), aspect.BackGroundIndex) && ok;
    }
    return ok;
}
