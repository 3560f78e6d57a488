#pragma once
// Appending to a log that may be a terminal, a pipe or a device as well as a
// file. The bytes go to the end through the system's own append mode, so
// nothing ever seeks: a terminal or a pipe has no position to go to, and an
// opening for appending that seeks to the end fails there with a warning on
// every line. Every log of the link (the program's byte log, the
// simulator's frame log) appends here.
#include <QByteArray>
#include <QString>

// Appends the bytes to the file (made when missing); with no bytes it only
// tries the opening. False, with the system's reason in `error` when given,
// when the file cannot be opened or does not take every byte.
bool appendToFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
