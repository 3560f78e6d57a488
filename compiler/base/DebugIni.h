#pragma once
// The compiler's switches file DEBUG.INI in the per-user folder: [Files] Lst
// and Asm, [Debugger] Enabled, and the progress trace in [Test] that shows how
// far the last compile got.
//
// The progress values are kept as the compile runs and written when the
// compile ends, whether it succeeded or failed: every write of an INI file is a
// whole, synced rewrite, far too slow for a trace written at every step.
#include "platform/IniFile.h"
#include <QString>
#include <utility>
#include <vector>

class TDebugIni {
public:
    TDebugIni();
    ~TDebugIni();   // writes what is left
    TDebugIni(const TDebugIni&) = delete;
    TDebugIni& operator=(const TDebugIni&) = delete;

    bool Lst() const;
    bool Asm() const;
    bool DebuggerEnabled() const;
    // [Test] key = value.
    void Test(const QString& key, int value);
    void Test(const QString& key, const QString& value);
    // Writes the [Test] values that changed since the last write.
    void Flush();

private:
    IniFile ini_;
    std::vector<std::pair<QString, QString>> test_;   // in order of first use
    bool changed_ = false;
};
