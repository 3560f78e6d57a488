// A stand-in for one of the program's libraries: built like them (hidden
// symbols, loaded with dlopen), it names its own language file.
#include "model/services/Language.h"
#include <QByteArray>
#include <cstring>

static QByteArray lastText;

extern "C" __attribute__((visibility("default"))) void ModuleSetRessource(const char* name)
{
    SetLanguageRessource(QString::fromUtf8(name));
}

extern "C" __attribute__((visibility("default"))) const char* ModuleReadString(int number)
{
    lastText = ReadString(static_cast<uint16_t>(number)).toUtf8();
    return lastText.constData();
}
