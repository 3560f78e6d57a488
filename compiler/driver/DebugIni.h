#pragma once
// The compiler's switches file DEBUG.INI in the per-user folder: [Files] Lst
// and Asm, [Debugger] Enabled, and the progress trace in [Test] that shows how
// far the last compile got.
#include "platform/IniFile.h"
#include <QString>

class TDebugIni {
public:
    TDebugIni();
    bool Lst() const;
    bool Asm() const;
    bool DebuggerEnabled() const;
    // [Test] key = value.
    void Test(const QString& key, int value);
    void Test(const QString& key, const QString& value);

private:
    IniFile ini_;
};
