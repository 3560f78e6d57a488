#include "compiler/base/DebugIni.h"
#include "platform/Cp1252.h"
#include "platform/UserHome.h"
#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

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

// The number as QString::number writes it, without building a QString at
// every step.
void TDebugIni::Test(const char* key, int value)
{
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    test(key, QByteArrayView(digits, end - digits));
}

void TDebugIni::Test(const char* key, const QString& value) { test(key, encode1252(value)); }

// A trace that cannot be written costs the compile nothing: it only shows
// progress. A value equal to the one last written is not written again.
void TDebugIni::test(const char* key, QByteArrayView value)
{
    auto it = std::find_if(written_.begin(), written_.end(),
                           [key](const Written& w) { return std::strcmp(w.key, key) == 0; });
    if (it == written_.end()) {
        written_.push_back({key, trace_.keyId("Test", QString::fromLatin1(key)), value.toByteArray()});
        trace_.writeValue(written_.back().id, value);
        return;
    }
    if (it->value == value)
        return;
    // Kept in the same buffer: no allocation per step.
    it->value.resize(value.size());
    std::memcpy(it->value.data(), value.data(), size_t(value.size()));
    trace_.writeValue(it->id, value);
}
