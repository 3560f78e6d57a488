#pragma once
// No file is left half-written: a rewrite goes to a temporary file beside the
// target, is flushed and synced, then renamed over it.
#include <QByteArray>
#include <QString>

// Writes the whole content; on failure the target is untouched, the temporary
// file removed, and error (when given) says what failed. Returns true on success.
bool writeFileAtomic(const QString& path, const QByteArray& content, QString* error = nullptr);

// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const QString& path, QByteArray& content, QString* error = nullptr);
