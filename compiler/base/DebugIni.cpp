#include "compiler/base/DebugIni.h"
#include "platform/UserHome.h"

TDebugIni::TDebugIni() : ini_(userFile("DEBUG.INI")), trace_(ini_.path()) {}

bool TDebugIni::Lst() const { return ini_.readBool("Files", "Lst", false); }
bool TDebugIni::Asm() const { return ini_.readBool("Files", "Asm", false); }
bool TDebugIni::DebuggerEnabled() const { return ini_.readBool("Debugger", "Enabled", false); }

void TDebugIni::Test(const QString& key, int value) { Test(key, QString::number(value)); }

// A trace that cannot be written costs the compile nothing: it only shows
// progress.
void TDebugIni::Test(const QString& key, const QString& value)
{
    for (auto& [k, v] : written_) {
        if (k == key) {
            if (v == value)
                return;
            v = value;
            trace_.writeString("Test", key, value);
            return;
        }
    }
    written_.emplace_back(key, value);
    trace_.writeString("Test", key, value);
}
