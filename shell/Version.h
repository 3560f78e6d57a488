#pragma once
// The program's version as the splash and about windows show it.
#include <QString>

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRelease = 1;

// "Version 2.11": the major and minor numbers joined by a point, then the release digit.
inline QString VersionText()
{
    return QStringLiteral("Version ") + QString::number(kVersionMajor) + QLatin1Char('.')
           + QString::number(kVersionMinor) + QString::number(kVersionRelease);
}
