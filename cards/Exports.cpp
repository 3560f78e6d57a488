// The card configuration library KRDCFG: the entry points the program binds
// by name. Each hands its call to the library's dialog slots (CardLibrary);
// nothing else lives here.
#include "cards/CardLibrary.h"
#include "model/host/Libraries.h"
#include "model/services/Language.h"

#include <type_traits>

namespace {

// When the library loads: its texts are KRDCFG.STR, and every number the
// dialogs show or read has a point (the number module's own rule).
const bool loaded = [] {
    SetLanguageRessource(QStringLiteral("KRDCFG.STR"));
    return true;
}();

} // namespace

QUILDER_EXPORT void Open(THostRef host, TCardList** cards) { cards::Library().Open(host, cards); }
QUILDER_EXPORT void Affect(uint8_t slot) { cards::Library().Affect(slot); }
QUILDER_EXPORT void Show(uint8_t slot) { cards::Library().Show(slot); }
QUILDER_EXPORT void Hide(uint8_t slot) { cards::Library().Hide(slot); }
QUILDER_EXPORT void Print(uint8_t slot) { cards::Library().Print(slot); }
QUILDER_EXPORT void Delete(uint8_t slot) { cards::Library().Delete(slot); }
QUILDER_EXPORT bool HandBack(uint8_t slot) { return cards::Library().HandBack(slot); }
QUILDER_EXPORT void ProjectKeys(uint8_t slot, QStringList* keys) { cards::Library().ProjectKeys(slot, keys); }
QUILDER_EXPORT void Normal() { cards::Library().Normal(); }
QUILDER_EXPORT void Manual() { cards::Library().Manual(); }

// Each entry point has exactly the type the program binds it with.
static_assert(std::is_same_v<decltype(&Open), decltype(TSetupLibrary::Open)>);
static_assert(std::is_same_v<decltype(&Affect), decltype(TSetupLibrary::Affect)>);
static_assert(std::is_same_v<decltype(&Show), decltype(TSetupLibrary::Show)>);
static_assert(std::is_same_v<decltype(&Hide), decltype(TSetupLibrary::Hide)>);
static_assert(std::is_same_v<decltype(&Print), decltype(TSetupLibrary::Print)>);
static_assert(std::is_same_v<decltype(&Delete), decltype(TSetupLibrary::Delete)>);
static_assert(std::is_same_v<decltype(&HandBack), decltype(TSetupLibrary::HandBack)>);
static_assert(std::is_same_v<decltype(&ProjectKeys), decltype(TSetupLibrary::ProjectKeys)>);
static_assert(std::is_same_v<decltype(&Normal), decltype(TSetupLibrary::Normal)>);
static_assert(std::is_same_v<decltype(&Manual), decltype(TSetupLibrary::Manual)>);
