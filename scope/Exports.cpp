// The oscilloscope library KRDSCO: the entry points the program binds by name.
#include "model/host/Libraries.h"
#include "model/services/Language.h"
#include "scope/ScopeLibrary.h"

#include <type_traits>

namespace {
// The library's texts are in Str/KRDSCO.STR from the moment it is loaded.
const bool kLanguageNamed = (SetLanguageRessource(QStringLiteral("KRDSCO.STR")), true);
}

QUILDER_EXPORT void Open(THostRef host, TCardList** cardList) { ScopeOpen(host, cardList); }
QUILDER_EXPORT void Show() { ScopeShow(); }
QUILDER_EXPORT void Hide() { ScopeHide(); }

// Each entry point has exactly the type the program binds it with.
static_assert(std::is_same_v<decltype(&Open), decltype(TScopeLibrary::Open)>);
static_assert(std::is_same_v<decltype(&Show), decltype(TScopeLibrary::Show)>);
static_assert(std::is_same_v<decltype(&Hide), decltype(TScopeLibrary::Hide)>);
