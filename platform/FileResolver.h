#pragma once
// The one place where a stored or typed path becomes a path on this system:
// a backslash is read as '/', and an existing file or folder is found whatever
// the case of each part of its name.
#include <QString>

// Backslashes to slashes, nothing else.
QString normalizeSeparators(const QString& path);

// The existing path that matches, part by part, without regard to case; when a
// part does not exist, the rest is kept as given (so a file to create keeps the
// case the system gives it, in the folder that does exist).
QString resolvePath(const QString& path);

// True when resolvePath finds an existing file (not a folder).
bool fileExists(const QString& path);
