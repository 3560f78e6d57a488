#include "compiler/base/DebugIni.h"
#include "platform/UserHome.h"

TDebugIni::TDebugIni() : ini_(userFile("DEBUG.INI")) {}

TDebugIni::~TDebugIni() { Flush(); }

bool TDebugIni::Lst() const { return ini_.readBool("Files", "Lst", false); }
bool TDebugIni::Asm() const { return ini_.readBool("Files", "Asm", false); }
bool TDebugIni::DebuggerEnabled() const { return ini_.readBool("Debugger", "Enabled", false); }

void TDebugIni::Test(const QString& key, int value) { Test(key, QString::number(value)); }

void TDebugIni::Test(const QString& key, const QString& value) {
    changed_ = true;
    for (auto& [k, v] : test_) {
        if (k == key) {
            v = value;
            return;
        }
    }
    test_.emplace_back(key, value);
}

void TDebugIni::Flush() {
    if (!changed_) return;
    changed_ = false;
    for (const auto& [key, value] : test_) {
        if (ini_.readString("Test", key) != value) ini_.writeString("Test", key, value);
    }
}
