#pragma once
// The per-user folder of the program's settings, where QLN.INI and DEBUG.INI
// live: $QUILDER_HOME, else ~/.config/quilder.
#include <QString>

// The folder, created when missing.
QString userHome();

// Path of a file in the per-user folder, found whatever the case of its name
// when it exists, else with the name as given.
QString userFile(const QString& name);
