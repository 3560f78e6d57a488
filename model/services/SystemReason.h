#pragma once
// The system's reason for a failed file operation, in the program's language:
// the common error numbers (and platform/'s kNotRegularFile) have texts of the
// language file, any other keeps the system's own words. A program without a
// language file (qcompile) gets the system's words for all of them.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

QString SystemReason(int errorNumber);

// The reason of a failed file call of platform/: the system's reason of its
// error number, or the platform's own words where there is none.
QString FileFailure(int errorNumber, const QString& platformText);

// A text of the language file, or the given words where there is no language
// file (a tool such as qcompile): its boxes still say something.
QString ProgramText(uint16_t number, const char* withoutLanguageFile);

// The word a box names a field of a record by, in the program's language: a
// binary record's field has only its layout's name, which is no word of the
// program. A field without a word of its own (a key of a text file, which the
// user reads in the file as it is written) keeps its name.
QString FieldWord(const char* field);

// A record named by its field (ShownField) and what is wrong with it, in the
// program's language.
QString NamedProblem(const QString& name, const QString& problem);

// A text read from a file as a box shows it: the file may hold anything, and
// a box shows no raw bytes. No name a project holds has a character beyond
// printable ASCII, so every other one is written as its code: the byte the
// file holds (Windows-1252), \x1B or \xE9, or \u200B for a character the
// code page has none for; a backslash of the text is doubled. A text longer
// than kShownFieldLength characters is cut there with "..." (one character)
// marking the cut. Every record field that a box names goes through here.
inline constexpr int kShownFieldLength = 40;
QString ShownField(const QString& text);

// A text another party gave (the controller's program name, a switch the
// user typed) as a message shows it: its control characters, C0 and C1,
// written as \xNN, so that it can neither break a line nor reach a terminal
// raw; a byte kept by Utf8KeepingBytes written as \xNN too; the rest as it
// stands.
QString ControlsEscaped(const QString& text);

// Bytes meant as UTF-8 (a command-line argument) as a text, losing none: each
// byte that is no part of a sound UTF-8 sequence becomes the lone surrogate
// DC80h to DCFFh of its value, which no decoded text holds, so that
// ControlsEscaped shows the byte itself rather than a replacement character.
QString Utf8KeepingBytes(QByteArrayView bytes);
// The byte a character of Utf8KeepingBytes keeps, or -1 when it is a
// character of the text (a sound pair of surrogates is one).
int KeptByte(QStringView text, qsizetype at);
