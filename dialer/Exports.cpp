// The modem dialer library KRDDIA: the entry points the program binds by name.
// For now they keep what they are given and open no window.
#include "model/host/Libraries.h"
#include <type_traits>

QUILDER_EXPORT void Open(THostRef) {}

// Each entry point has exactly the type the program binds it with.
static_assert(std::is_same_v<decltype(&Open), decltype(TDialerLibrary::Open)>);
