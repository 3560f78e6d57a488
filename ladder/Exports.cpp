// The ladder library KRDLAD: the entry points the program binds by name.
#include "ladder/LadderLibrary.h"
#include "model/host/Libraries.h"
#include "model/services/Language.h"

#include <type_traits>

namespace {
// The library's texts are in Str/KRDLAD.STR from the moment it is loaded.
const bool kLanguageNamed = (SetLanguageRessource(QStringLiteral("KRDLAD.STR")), true);
}

QUILDER_EXPORT void Open(THostRef host, TCardList** cardList, TVarList** varList) { LadderOpen(host, cardList, varList); }
QUILDER_EXPORT void Show(const QString* path) { LadderShow(path ? *path : QString()); }
QUILDER_EXPORT void Hide() { LadderHide(); }
QUILDER_EXPORT bool Close() { return LadderClose(); }
QUILDER_EXPORT bool HandBack(QByteArray* text) { return LadderHandBack(text); }
QUILDER_EXPORT bool Store() { return LadderStore(); }
QUILDER_EXPORT void Drop() { LadderDrop(); }

// Each entry point has exactly the type the program binds it with.
static_assert(std::is_same_v<decltype(&Open), decltype(TLadderLibrary::Open)>);
static_assert(std::is_same_v<decltype(&Show), decltype(TLadderLibrary::Show)>);
static_assert(std::is_same_v<decltype(&Hide), decltype(TLadderLibrary::Hide)>);
static_assert(std::is_same_v<decltype(&Close), decltype(TLadderLibrary::Close)>);
static_assert(std::is_same_v<decltype(&HandBack), decltype(TLadderLibrary::HandBack)>);
static_assert(std::is_same_v<decltype(&Store), decltype(TLadderLibrary::Store)>);
static_assert(std::is_same_v<decltype(&Drop), decltype(TLadderLibrary::Drop)>);
