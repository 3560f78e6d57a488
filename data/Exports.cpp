// The array and cam data library KRDDAT: the entry points the program binds
// by name. Each hands its call to the table of editor windows (DataTable);
// nothing else lives here.
#include "data/DataTable.h"
#include "model/services/Language.h"
#include <type_traits>

namespace {

// The library's texts are read from Str/KRDDAT.STR from the moment it loads.
const bool kLanguageSet = [] {
    SetLanguageRessource(QStringLiteral("KRDDAT.STR"));
    return true;
}();

} // namespace

QUILDER_EXPORT void Open(THostRef host, TCardList** cards) { DataTable().Open(host, cards); }
QUILDER_EXPORT bool SetData(int32_t id, TVar* v) { return DataTable().SetData(id, v); }
QUILDER_EXPORT bool GetData(int32_t id, TVar* v) { return DataTable().GetData(id, v); }
QUILDER_EXPORT int32_t GetDataLen(int32_t id) { return DataTable().GetDataLen(id); }
QUILDER_EXPORT void DeleteData(int32_t id) { DataTable().DeleteData(id); }
QUILDER_EXPORT void Show(int32_t id) { DataTable().Show(id); }
QUILDER_EXPORT void Hide(int32_t id) { DataTable().Hide(id); }

// Each entry point has exactly the type the program binds it with.
static_assert(std::is_same_v<decltype(&Open), decltype(TDataLibrary::Open)>);
static_assert(std::is_same_v<decltype(&SetData), decltype(TDataLibrary::SetData)>);
static_assert(std::is_same_v<decltype(&GetData), decltype(TDataLibrary::GetData)>);
static_assert(std::is_same_v<decltype(&GetDataLen), decltype(TDataLibrary::GetDataLen)>);
static_assert(std::is_same_v<decltype(&DeleteData), decltype(TDataLibrary::DeleteData)>);
static_assert(std::is_same_v<decltype(&Show), decltype(TDataLibrary::Show)>);
static_assert(std::is_same_v<decltype(&Hide), decltype(TDataLibrary::Hide)>);
