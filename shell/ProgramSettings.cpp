#include "shell/ProgramSettings.h"
#include "shell/ColourWindow.h"
#include "platform/IniFile.h"
#include "platform/UserHome.h"
#include <array>
#include <utility>

namespace {

IniFile SettingsFile() { return IniFile(userFile(QStringLiteral("QLN.INI"))); }

// The four styles in file order, each with its section and what a settings
// file without it gives: a text colour of the colour window's grid with its
// position (black for normal text, navy for keywords, maroon for strings,
// grey for comments), so that the window shows it as it is, on the white
// background stored with position 0 that the settings file has always given.
struct TStyle {
    const char* section;
    TAspect THighLight::*member;
    TAspect fresh;
};
std::array<TStyle, 4> Styles()
{
    enum : uint8_t { kBlack = 0, kMaroon = 1, kNavy = 4, kGrey = 8 };
    auto text = [](uint8_t position) { return TAspect{TColorGrid::ColourValue(position), position, 0xFFFFFF, 0}; };
    return {{{"Normal", &THighLight::NormalAspect, text(kBlack)},
             {"Keyword", &THighLight::KeyWordAspect, text(kNavy)},
             {"String", &THighLight::StringAspect, text(kMaroon)},
             {"Comment", &THighLight::CommentAspect, text(kGrey)}}};
}

} // namespace

bool ReadAssistant()
{
    return SettingsFile().readBool(QStringLiteral("Setup"), QStringLiteral("Assistant"), false);
}

void ReadHighLight(THighLight& highLight)
{
    const IniFile ini = SettingsFile();
    for (const auto& [section, member, fresh] : Styles()) {
        const QString s = QLatin1String(section);
        TAspect& aspect = highLight.*member;
        aspect.ForeGroundColor = uint32_t(ini.readInteger(s, QStringLiteral("ForeGround"), int(fresh.ForeGroundColor)));
        aspect.BackGroundColor = uint32_t(ini.readInteger(s, QStringLiteral("BackGround"), int(fresh.BackGroundColor)));
        aspect.ForeGroundIndex = uint8_t(ini.readInteger(s, QStringLiteral("ForeGroundIndex"), fresh.ForeGroundIndex));
        aspect.BackGroundIndex = uint8_t(ini.readInteger(s, QStringLiteral("BackGroundIndex"), fresh.BackGroundIndex));
    }
}

bool WriteProgramSettings(bool assistant, const THighLight& highLight)
{
    IniFile ini = SettingsFile();
    bool ok = ini.writeBool(QStringLiteral("Setup"), QStringLiteral("Assistant"), assistant);
    for (const TStyle& style : Styles()) {
        const QString s = QLatin1String(style.section);
        const TAspect& aspect = highLight.*style.member;
        ok = ini.writeInteger(s, QStringLiteral("ForeGround"), int(aspect.ForeGroundColor)) && ok;
        ok = ini.writeInteger(s, QStringLiteral("BackGround"), int(aspect.BackGroundColor)) && ok;
        ok = ini.writeInteger(s, QStringLiteral("ForeGroundIndex"), aspect.ForeGroundIndex) && ok;
        ok = ini.writeInteger(s, QStringLiteral("BackGroundIndex"), aspect.BackGroundIndex) && ok;
    }
    return ok;
}
