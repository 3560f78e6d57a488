// The oscilloscope library KRDSCO: the entry points the program binds by name.
// For now they keep what they are given and open no window.
#include "model/host/Libraries.h"
#include <type_traits>

static THostRef mainForm = nullptr;

QUILDER_EXPORT void Open(THostRef host, TCardList**)
{
    mainForm = host;
}
QUILDER_EXPORT void Show() {}
QUILDER_EXPORT void Hide() {}

// Each entry point has exactly the type the program binds it with.
static_assert(std::is_same_v<decltype(&Open), decltype(TScopeLibrary::Open)>);
static_assert(std::is_same_v<decltype(&Show), decltype(TScopeLibrary::Show)>);
static_assert(std::is_same_v<decltype(&Hide), decltype(TScopeLibrary::Hide)>);
