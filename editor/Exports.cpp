// The task editor library KRDTAS: the entry points the program binds by name.
// For now they keep what they are given and open no window.
#include "model/host/Libraries.h"
#include <type_traits>

static THostRef mainForm = nullptr;

QUILDER_EXPORT void Open(THostRef host, TCardList**, TConstList**, TVarList**, TTaskList**, THighLight*)
{
    mainForm = host;
}
QUILDER_EXPORT void SetText(uint8_t, const QString*, const QByteArray*) {}
QUILDER_EXPORT bool GetText(uint8_t, QByteArray*) { return false; }
QUILDER_EXPORT int32_t GetTextLen(uint8_t) { return 0; }
QUILDER_EXPORT void DeleteText(uint8_t) {}
QUILDER_EXPORT void Show(uint8_t, int32_t) {}
QUILDER_EXPORT void ShowError(uint8_t, int32_t, const QString*) {}
QUILDER_EXPORT void Print(uint8_t) {}
QUILDER_EXPORT void Hide(uint8_t) {}
QUILDER_EXPORT void Normal(uint8_t) {}
QUILDER_EXPORT void Manual(uint8_t) {}
QUILDER_EXPORT void Refresh(uint8_t) {}

// Each entry point has exactly the type the program binds it with.
static_assert(std::is_same_v<decltype(&Open), decltype(TTaskLibrary::Open)>);
static_assert(std::is_same_v<decltype(&SetText), decltype(TTaskLibrary::SetText)>);
static_assert(std::is_same_v<decltype(&GetText), decltype(TTaskLibrary::GetText)>);
static_assert(std::is_same_v<decltype(&GetTextLen), decltype(TTaskLibrary::GetTextLen)>);
static_assert(std::is_same_v<decltype(&DeleteText), decltype(TTaskLibrary::DeleteText)>);
static_assert(std::is_same_v<decltype(&Show), decltype(TTaskLibrary::Show)>);
static_assert(std::is_same_v<decltype(&ShowError), decltype(TTaskLibrary::ShowError)>);
static_assert(std::is_same_v<decltype(&Print), decltype(TTaskLibrary::Print)>);
static_assert(std::is_same_v<decltype(&Hide), decltype(TTaskLibrary::Hide)>);
static_assert(std::is_same_v<decltype(&Normal), decltype(TTaskLibrary::Normal)>);
static_assert(std::is_same_v<decltype(&Manual), decltype(TTaskLibrary::Manual)>);
static_assert(std::is_same_v<decltype(&Refresh), decltype(TTaskLibrary::Refresh)>);
