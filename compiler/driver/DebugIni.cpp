/*
 * Reads switches, a missing one counting as false, and writes trace values under keys the caller
 * chooses, all through one ini object whose path is fixed at construction.
 */
#include "compiler/driver/DebugIni.h"
#include "platform/UserHome.h"

TDebugIni::TDebugIni() : ini_(userFile("DEBUG.INI")) {}

bool TDebugIni::Lst() const { return ini_.readBool("Files", "Lst", false); }
bool TDebugIni::Asm() const { return ini_.readBool("Files", "Asm", false); }
bool TDebugIni::DebuggerEnabled() const { return ini_.readBool("Debugger", "Enabled", false); }

void TDebugIni::Test(const QString& key, int value) { ini_.writeInteger("Test", key, value); }
void TDebugIni::Test(const QString& key, const QString& value) { ini_.writeString("Test", key, value); }
