#pragma once
// Windows-1252, the encoding of every text file and record text of the system.
// Texts are decoded when read and encoded when written, nowhere else.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Decodes Windows-1252 bytes. The five codes the code page leaves undefined
// (81h, 8Dh, 8Fh, 90h, 9Dh) decode to the control characters of the same value.
QString decode1252(QByteArrayView bytes);

// Encodes to Windows-1252. A character the code page cannot hold becomes '?'
// and, when ok is given, sets it to false.
// A view, so a part of a text is encoded without a copy of its own.
QByteArray encode1252(QStringView text, bool* ok = nullptr);

// True when every character of the text has a Windows-1252 code.
bool fitsIn1252(const QString& text);

// The index of the first character without a Windows-1252 code, or -1.
qsizetype firstOutside1252(QStringView text);

// The first character without a Windows-1252 code, whole (a character beyond
// the 16-bit range is a pair of units), as a refusal names it to the user
// (one that shows nothing, a separator, format or control character, by its
// code: "U+2028");
// empty when every character has a code. at, when given, receives its index
// (-1 when there is none). Every text typed into the system that becomes part
// of a task text is checked with it.
QString characterOutside1252(QStringView text, qsizetype* at = nullptr);
