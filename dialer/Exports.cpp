// The modem dialer library KRDDIA: the entry point the program binds by name.
#include "dialer/DialLibrary.h"
#include "model/host/Libraries.h"
#include "model/services/Language.h"

#include <type_traits>

namespace {
// The library's texts are in Str/KRDDIA.STR from the moment it is loaded.
const bool kLanguageNamed = (SetLanguageRessource(QStringLiteral("KRDDIA.STR")), true);
}

QUILDER_EXPORT void Open(THostRef mainForm) { DialerOpen(mainForm); }

// The entry point has exactly the type the program binds it with.
static_assert(std::is_same_v<decltype(&Open), decltype(TDialerLibrary::Open)>);
