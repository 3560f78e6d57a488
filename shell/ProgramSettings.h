#pragma once
// The program's own settings in QLN.INI: the assistant option and the editor
// colours. Read when the main window is created, written when it closes. A
// settings file without the colours gives each style a colour of its own
// (keywords, strings and comments stand out from the normal text).
#include "model/host/HostContext.h"

bool ReadAssistant();
void ReadHighLight(THighLight& highLight);

// False when QLN.INI could not be written.
bool WriteProgramSettings(bool assistant, const THighLight& highLight);
