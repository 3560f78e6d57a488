#pragma once
// The listings of the task being compiled: the assembler listing <task>.ASM
// (Asm switch) and the program listing <task>.LST (Lst switch), which also
// receives the compile trace of the statement and expression compilers.
//
// Both are Windows-1252 text with CRLF line ends. Their lines are gathered in
// memory and each file is written whole when it is closed, so a listing is
// never left half-written. Inside a compile the listings are outputs of its
// set (Outputs): staged empty when created, so a folder that cannot take them
// fails at the start of the task, staged whole when closed, and replaced with
// the compile's other outputs, or not at all. Without a set, creating a
// listing empties the file at once and closing it writes it.
#include "compiler/gen/GenStage.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

class TOutputSet;

// Number texts of the listings: upper-case hexadecimal followed by "h".
QString hexWord(uint32_t value);   // at least 5 digits: 0FF80h
QString hexByte(uint32_t value);   // 3 digits: 0EDh, 000h
QString hexLong(uint32_t value);   // 8 digits: FFFFFFFFh

class TListing {
public:
    // The two switches of DEBUG.INI [Files], read at the start of a compile.
    bool AsmSwitch = false;
    bool LstSwitch = false;
    // The compile's output set, or null.
    TOutputSet* Outputs = nullptr;

    // Creates <path>.ASM when the Asm switch is on; ESyntaxic CannotCreate
    // (the file, the system's reason, its folder) when it cannot be created.
    void OpenAsmFile(const QString& taskPath);
    // Writes and closes the .ASM when the Asm switch is on and it is open;
    // ESyntaxic "Can't close <task>.ASM" when the write fails.
    void CloseAsmFile();
    bool AsmOpen() const { return asm_.open; }

    // Creates <path>.LST when the Lst switch is on; ESyntaxic CannotCreate
    // when it cannot be created.
    void OpenListing(const QString& taskPath);
    void CloseListing();
    bool ListingOpen() const { return lst_.open; }
    // Closes both without writing them (a compile that failed).
    void Abandon() { asm_.open = lst_.open = false; }

    // One listing line (label, mnemonic, operand 1, operand 2, comment) to the
    // .ASM and the .LST. A line with no label and no mnemonic is a banner: only
    // the .LST gets it, as an empty line, ";" and the comment, an empty line.
    void WriteAsmLine(const QString& label, const QString& mnemonic, const QString& operand1, const QString& operand2,
                      const QString& comment);

    // A compile trace line to the .LST (nothing when it is not open).
    void WriteTrace(const QString& line);

    // The five header lines and the two trailer lines of the .ASM.
    void WriteAsmHeader(const QString& programName);
    void WriteAsmTrailer();

    // The text of one instruction line as both files show it (no line end).
    static QString FormatLine(const QString& label, const QString& mnemonic, const QString& operand1,
                              const QString& operand2, const QString& comment);

    // What has been written so far to each open file (for inspection).
    const QByteArray& AsmText() const { return asm_.text; }
    const QByteArray& LstText() const { return lst_.text; }

private:
    struct File {
        QString path;
        QString name;   // file name without folder, for messages
        QByteArray text;
        bool open = false;
        void line(const QString& text);
    };
    void create(File& file, const QString& taskPath, const char* extension);
    void close(File& file);
    bool write(const File& file, const QByteArray& text);

    File asm_, lst_;
};

// The assembler include file <task>.INC: the image's fixed prefix and its
// literal pool as DB lines, written with the task image.
class TIncludeFile {
public:
    // Creates the file; false when it cannot be created.
    bool Create(const QString& path);
    void WritePrefix();   // twelve DB lines of the image prefix
    void WriteReal(const uint8_t* bytes);   // six DB lines of a 6-byte real
    void WriteString(const QByteArray& characters);   // DB "characters" (no length byte)
    bool Close();   // writes the file; false on failure

    static QString DbLine(uint8_t value);   // "DB 081h"
    static QString PrefixDbText(uint8_t value);   // "DB 9Eh" as the prefix lines read

private:
    QString path_;
    QByteArray text_;
    bool open_ = false;
};
