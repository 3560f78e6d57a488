// The card configuration library KRDCFG: the entry points the program binds by name.
// For now they keep what they are given and open no window.
#include "model/host/Libraries.h"
#include <type_traits>

static THostRef mainForm = nullptr;
static TCardList** cardList = nullptr;

QUILDER_EXPORT void Open(THostRef host, TCardList** cards)
{
    mainForm = host;
    cardList = cards;
}
QUILDER_EXPORT void Affect(uint8_t) {}
QUILDER_EXPORT void Show(uint8_t) {}
QUILDER_EXPORT void Hide(uint8_t) {}
QUILDER_EXPORT void Print(uint8_t) {}
QUILDER_EXPORT void Delete(uint8_t) {}
QUILDER_EXPORT void Normal() {}
QUILDER_EXPORT void Manual() {}

// Each entry point has exactly the type the program binds it with.
static_assert(std::is_same_v<decltype(&Open), decltype(TSetupLibrary::Open)>);
static_assert(std::is_same_v<decltype(&Affect), decltype(TSetupLibrary::Affect)>);
static_assert(std::is_same_v<decltype(&Show), decltype(TSetupLibrary::Show)>);
static_assert(std::is_same_v<decltype(&Hide), decltype(TSetupLibrary::Hide)>);
static_assert(std::is_same_v<decltype(&Print), decltype(TSetupLibrary::Print)>);
static_assert(std::is_same_v<decltype(&Delete), decltype(TSetupLibrary::Delete)>);
static_assert(std::is_same_v<decltype(&Normal), decltype(TSetupLibrary::Normal)>);
static_assert(std::is_same_v<decltype(&Manual), decltype(TSetupLibrary::Manual)>);
