/*
 * Runs nasm and objdump as child processes on files in a temporary directory, which is removed
 * when the calling function returns. Both directions go through runTool, which counts a failed
 * start, a timeout, a crash and a nonzero exit code alike as failure. Disassembled lines are then
 * reduced to a common spelling, so tests can compare them as plain text.
 */
#include "tests/support/Oracle.h"
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

bool haveTool(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Either pointer may be null. Output is set only on success and error only on failure, so the
// other one keeps what the caller had in it.
static bool runTool(const QString& program, const QStringList& arguments, QByteArray* output, QString* error)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + ": " + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    if (output)
        *output = p.readAllStandardOutput();
    return true;
}

QByteArray assembleNasm(const QString& source, QString* error)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("code.asm"), out = dir.filePath("code.bin");
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly))
        return QByteArray();
    f.write(("bits 16\n" + source + "\n").toLatin1());
    // Closed before nasm starts, so the buffered source is on disk when nasm reads it.
    f.close();
    if (!runTool("nasm", {"-f", "bin", "-o", out, in}, nullptr, error))
        return QByteArray();
    QFile b(out);
    if (!b.open(QIODevice::ReadOnly))
        return QByteArray();
    return b.readAll();
}

// objdump writes 1 for a shift count and 0x1 for an immediate: numbers are
// compared in decimal.
static QString decimalNumbers(const QString& text)
{
    static const QRegularExpression hex("0x([0-9a-fA-F]+)");
    QString out;
    qsizetype last = 0;
    for (auto it = hex.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the previous match and this one, then the number: "mov ax,0x10"
        // becomes "mov ax,16".
        out += text.mid(last, m.capturedStart() - last) + QString::number(m.captured(1).toULongLong(nullptr, 16));
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

QStringList disassemble(const QByteArray& code, QString* error)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("code.bin");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(code);
    f.close();
    QByteArray text;
    if (!runTool("objdump", {"-D", "-b", "binary", "-m", "i8086", "-M", "intel", path}, &text, error))
        return {};
    // Instruction lines read "  offset:\tbytes\tinstruction"; a long
    // instruction continues on a line with bytes only.
    static const QRegularExpression sizeWords("\\b(BYTE|WORD|DWORD) PTR ");
    QStringList result;
    for (const QString& line : QString::fromLatin1(text).split('\n')) {
        const QStringList parts = line.split('\t');
        // An instruction line splits at its tabs into offset, bytes and text. Headings and
        // byte-only continuation lines have fewer than three parts and drop out here.
        if (parts.size() < 3 || !parts[0].trimmed().endsWith(':'))
            continue;
        QString instruction = parts.mid(2).join(' ').simplified();
        // With this and the decimal step, "add BYTE PTR [bx],0x1" ends as "add [bx],1".
        instruction.remove(sizeWords);
        result << decimalNumbers(instruction);
    }
    return result;
}

QByteArray fromHex(const char* spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

QString toHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}
