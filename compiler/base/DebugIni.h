#pragma once
// The compiler's switches file DEBUG.INI in the per-user folder: [Files] Lst
// and Asm, [Debugger] Enabled, and the progress trace in [Test] that shows how
// far the last compile got.
//
// The progress trace is written while the compile runs, at every step, so a
// compile that crashes or is killed leaves the task and step it reached. The
// file is read once per compile (the switches too) and each write puts the
// bytes that changed back in place, the file whole after each, without
// waiting for the disk (IniTraceFile), so a step costs one system call and
// the hundreds of steps of a large project well under a millisecond; a value
// equal to the one last written is not written again.
#include "platform/IniFile.h"
#include <QByteArray>
#include <QString>
#include <vector>

class TDebugIni {
public:
    TDebugIni();
    TDebugIni(const TDebugIni&) = delete;
    TDebugIni& operator=(const TDebugIni&) = delete;

    bool Lst() const;
    bool Asm() const;
    bool DebuggerEnabled() const;
    // [Test] key = value, written at once. Keys are the fixed names of the
    // steps ("Lex", "Run", ...), so each is named to the trace file once.
    void Test(const char* key, int value);
    void Test(const char* key, const QString& value);

private:
    // A key of [Test] and the value this compile last wrote to it.
    struct Written {
        const char* key;
        int id;   // the trace file's
        QByteArray value;
    };
    bool readBool(const QString& section, const QString& key) const;
    void test(const char* key, QByteArrayView value);
    IniFile ini_;
    IniTraceFile trace_;
    std::vector<Written> written_;
};
