#pragma once
// The folder of the running program: everything the system ships (Str/, LIB/,
// GFX/, Help/, OS/) lies beside it. Never the working directory.
#include <QString>

// Folder of the process's executable, or the folder a test has set.
QString programFolder();

// Tests point the program folder elsewhere; an empty path restores the default.
void setProgramFolder(const QString& folder);
