#pragma once
// The start-up log: when QUILDER_STARTUP_LOG names a file, every start-up and
// closing step of the program is appended to it, one line each ("progress 12",
// "status ...", "bound KRDCFG", "shown 85", "freed KRDCFG", ...).
#include <QString>

void StartupLog(const QString& line);
