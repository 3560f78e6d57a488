/*
 * Builds the text of the task listings and of the assembler include file in memory and writes each
 * file whole when it is closed. Opening a listing first writes it empty, so a bad folder is
 * reported before any line is gathered. Instruction lines go through one formatter to whichever of
 * the two listings is switched on and open, while banners and trace lines reach the program
 * listing alone. The include file is separate: it keeps its own text and reports failure by return
 * value instead of an exception.
 */
#include "compiler/gen/Listing.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/base/OutputSet.h"
#include "compiler/gen/ObjectFile.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileResolver.h"
#include <cerrno>

// Upper-case hexadecimal digits, at least `digits` of them, and "h"; built in
// one step, as every instruction's operands are.
static QString hexDigits(uint32_t value, int digits)
{
    // Digits come out lowest first, and a 32-bit value has at most eight. 0xED gives "DE", which
    // is padded to three digits and reversed into "0EDh".
    char reversed[8];
    int length = 0;
    do {
        reversed[length++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value != 0);
    char text[16];
    int n = 0;
    for (int i = length; i < digits; ++i)
        text[n++] = '0';
    while (length > 0)
        text[n++] = reversed[--length];
    text[n++] = 'h';
    return QString::fromLatin1(text, n);
}

// The mask leaves at most four significant digits, so the fifth is a leading zero and the text
// starts with a decimal digit, as an assembler needs to tell a number from a name.
QString hexWord(uint32_t value) { return hexDigits(value & 0xFFFF, 5); }
QString hexByte(uint32_t value) { return hexDigits(value & 0xFF, 3); }
QString hexLong(uint32_t value) { return hexDigits(value, 8); }

// ---- TListing ----

void TListing::File::line(const QString& text)
{
    this->text += encode1252(text);
    this->text += "\r\n";
}

void TListing::create(File& file, const QString& taskPath, const char* extension)
{
    file.path = resolvePath(normalizeSeparators(taskPath) + extension);
    file.name = taskFileName(taskPath) + extension;
    file.text.clear();
    file.open = false;
    if (!write(file, QByteArray()))
        throw CannotCreate(file.path, errno);
    // Set only after the empty write succeeds, so a listing that could not be created takes no
    // lines and its close does nothing.
    file.open = true;
}

void TListing::close(File& file)
{
    if (!file.open)
        return;
    // On failure the exception leaves the open flag set and the gathered text intact.
    if (!write(file, file.text))
        throw ESyntaxic("Can't close " + file.name);
    file.open = false;
}

bool TListing::write(const File& file, const QByteArray& text)
{
    // A failure leaves the system's error number for the caller's message.
    errno = 0;
    if (!Outputs)
        return writeFileAtomic(file.path, text);
    try {
        Outputs->Stage(file.path, text);
        return true;
    } catch (const ESyntaxic&) {
        return false;
    }
}

void TListing::OpenAsmFile(const QString& taskPath)
{
    if (AsmSwitch)
        create(asm_, taskPath, ".ASM");
}

void TListing::CloseAsmFile()
{
    if (AsmSwitch)
        close(asm_);
}

void TListing::OpenListing(const QString& taskPath)
{
    if (LstSwitch)
        create(lst_, taskPath, ".LST");
}

// Needs no switch test: a listing that was never created is not open, and close returns at once.
void TListing::CloseListing() { close(lst_); }

// With tab stops every 8 columns, operands shorter than 32 characters bring the comment to the
// same column: 3 characters and four tabs reach column 32, as do 12 characters and three tabs.
static int tabsAfterOperands(int length)
{
    if (length < 8)
        return 4;
    if (length < 16)
        return 3;
    if (length < 24)
        return 2;
    return 1;
}

QString TListing::FormatLine(const QString& label, const QString& mnemonic, const QString& operand1,
                             const QString& operand2, const QString& comment)
{
    QString line = label + "\t\t" + mnemonic + "\t" + operand1;
    if (!operand2.isEmpty())
        line += "," + operand2;
    line += QString(tabsAfterOperands(int(operand1.size() + operand2.size())), '\t');
    return line + ";" + comment;
}

void TListing::WriteAsmLine(const QString& label, const QString& mnemonic, const QString& operand1,
                            const QString& operand2, const QString& comment)
{
    const bool banner = label.isEmpty() && mnemonic.isEmpty();
    if (!banner && AsmSwitch && asm_.open)
        asm_.line(FormatLine(label, mnemonic, operand1, operand2, comment));
    if (!LstSwitch || !lst_.open)
        return;
    if (banner) {
        lst_.line(QString());
        lst_.line(";" + comment);
        lst_.line(QString());
    } else {
        lst_.line(FormatLine(label, mnemonic, operand1, operand2, comment));
    }
}

void TListing::WriteTrace(const QString& line)
{
    if (LstSwitch && lst_.open)
        lst_.line(line);
}

void TListing::WriteAsmHeader(const QString& programName)
{
    // Directives go in the mnemonic column because a line with both label and mnemonic empty would
    // be taken for a banner and miss the .ASM.
    WriteAsmLine("", "CODE SEGMENT", "WORD PUBLIC", "", "");
    WriteAsmLine("", "ASSUME", "CS:CODE", "", "");
    WriteAsmLine("", ".386", "", "", "");
    WriteAsmLine("", "PUBLIC", programName, "", "");
    WriteAsmLine("", "Include ", programName + ".inc", "", "");
}

void TListing::WriteAsmTrailer()
{
    WriteAsmLine("", "CODE", "ENDS", "", "");
    WriteAsmLine("", "END", "", "", "");
}

// ---- TIncludeFile ----

bool TIncludeFile::Create(const QString& path)
{
    path_ = resolvePath(normalizeSeparators(path));
    text_.clear();
    open_ = writeFileAtomic(path_, QByteArray());
    return open_;
}

QString TIncludeFile::DbLine(uint8_t value) { return "DB " + hexByte(value); }

QString TIncludeFile::PrefixDbText(uint8_t value)
{
    // Pads to two digits without the extra leading zero of DbLine: 0x9E gives "DB 9Eh" here and
    // "DB 09Eh" there.
    return "DB " + QString::number(value, 16).toUpper().rightJustified(2, '0') + "h";
}

void TIncludeFile::WritePrefix()
{
    static const uint8_t prefix[12] = {0x9E, 0, 0, 0, 0, 0x80, 0x9E, 0, 0, 0, 0, 0};
    for (uint8_t b : prefix)
        text_ += encode1252(PrefixDbText(b)) + "\r\n";
}

void TIncludeFile::WriteReal(const uint8_t* bytes)
{
    // Reads exactly six bytes, so the caller's buffer must hold at least that many.
    for (int i = 0; i < 6; ++i)
        text_ += encode1252(DbLine(bytes[i])) + "\r\n";
}

void TIncludeFile::WriteString(const QByteArray& characters) { text_ += "DB \"" + characters + "\"\r\n"; }

bool TIncludeFile::Close()
{
    if (!open_)
        return true;
    // Cleared before the write, so a second Close returns true without writing, even after a
    // failure.
    open_ = false;
    return writeFileAtomic(path_, text_);
}
