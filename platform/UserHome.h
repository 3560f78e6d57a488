#pragma once
// The per-user folder that stands for the Windows directory of the original
// system: QLN.INI and DEBUG.INI live here. $QUILDER_HOME, else ~/.config/quilder.
#include <QString>

// The folder, created when missing.
QString userHome();

// Path of a file in the per-user folder, found whatever the case of its name
// when it exists, else with the name as given.
QString userFile(const QString& name);
