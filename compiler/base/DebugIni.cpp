#include "compiler/base/DebugIni.h"
#include "platform/UserHome.h"

TDebugIni::TDebugIni() : ini_(userFile("DEBUG.INI")), trace_(ini_.path()) {}

// The switches come from the content the trace holds: the file is read once.
bool TDebugIni::Lst() const { return readBool("Files", "Lst"); }
bool TDebugIni::Asm() const { return readBool("Files", "Asm"); }
bool TDebugIni::DebuggerEnabled() const { return readBool("Debugger", "Enabled"); }

// As IniFile::readBool with false by default: an integer, true when not 0.
bool TDebugIni::readBool(const QString& section, const QString& key) const
{
    bool ok = false;
    const int v = trace_.readString(section, key).toInt(&ok, 10);
    return ok && v != 0;
}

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
