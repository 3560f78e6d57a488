#pragma once
// The byte log of the line: when QUILDER_COMMLOG names a file, every frame and
// every raw byte written or read is appended to it, one line each, with the
// time and the direction ("> " to the controller, "< " from it) before the
// bytes in hexadecimal. Safe to call from any thread.
#include <QByteArray>

enum class TLogDirection { ToController, FromController };

void commLog(TLogDirection direction, const QByteArray& bytes, const char* note = nullptr);
