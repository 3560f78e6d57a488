#pragma once
// Small helpers of the compiler front's tests.
#include <QString>
#include <ostream>

// Lets GoogleTest print texts in its messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
