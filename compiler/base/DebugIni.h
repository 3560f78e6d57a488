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
#include <QString>
#include <utility>
#include <vector>

class TDebugIni {
public:
    TDebugIni();
    TDebugIni(const TDebugIni&) = delete;
    TDebugIni& operator=(const TDebugIni&) = delete;

    bool Lst() const;
    bool Asm() const;
    bool DebuggerEnabled() const;
    // [Test] key = value, written at once.
    void Test(const QString& key, int value);
    void Test(const QString& key, const QString& value);

private:
    bool readBool(const QString& section, const QString& key) const;
    IniFile ini_;
    IniTraceFile trace_;
    std::vector<std::pair<QString, QString>> written_;   // what this compile last wrote, by key
};
