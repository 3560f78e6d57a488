// The array and cam data library KRDDAT: the entry points the program binds by name.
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
QUILDER_EXPORT bool SetData(int32_t, TVar*) { return false; }
QUILDER_EXPORT bool GetData(int32_t, TVar*) { return false; }
QUILDER_EXPORT int32_t GetDataLen(int32_t) { return 0; }
QUILDER_EXPORT void DeleteData(int32_t) {}
QUILDER_EXPORT void Show(int32_t) {}
QUILDER_EXPORT void Hide(int32_t) {}

// Each entry point has exactly the type the program binds it with.
static_assert(std::is_same_v<decltype(&Open), decltype(TDataLibrary::Open)>);
static_assert(std::is_same_v<decltype(&SetData), decltype(TDataLibrary::SetData)>);
static_assert(std::is_same_v<decltype(&GetData), decltype(TDataLibrary::GetData)>);
static_assert(std::is_same_v<decltype(&GetDataLen), decltype(TDataLibrary::GetDataLen)>);
static_assert(std::is_same_v<decltype(&DeleteData), decltype(TDataLibrary::DeleteData)>);
static_assert(std::is_same_v<decltype(&Show), decltype(TDataLibrary::Show)>);
static_assert(std::is_same_v<decltype(&Hide), decltype(TDataLibrary::Hide)>);
