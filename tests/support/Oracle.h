#pragma once
// Independent oracles for generated code: nasm assembles the same instructions
// written as assembler source; objdump disassembles bytes into instructions.
#include <QByteArray>
#include <QString>
#include <QStringList>

// True when the tool can be found on the path.
bool haveTool(const QString& name);

// Assembles 16-bit source ("bits 16" is put in front) into a flat binary.
// On failure returns an empty array and sets error to nasm's messages.
QByteArray assembleNasm(const QString& source, QString* error);

// Disassembles 16-bit code (objdump -D -b binary -m i8086, Intel syntax): one
// text per instruction, blanks collapsed and operand size words ("BYTE PTR",
// "WORD PTR", "DWORD PTR") removed and numbers in decimal, so two encodings of
// one instruction give the same text.
QStringList disassemble(const QByteArray& code, QString* error);

// "0F 84 00 00" -> bytes; and back.
QByteArray fromHex(const char* spaced);
QString toHex(const QByteArray& bytes);
