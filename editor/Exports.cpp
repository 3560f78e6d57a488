// The task editor library KRDTAS: the entry points the program binds by name.
// Each hands its call to the table of editor windows (EditorTable); nothing
// else lives here.
#include "editor/EditorTable.h"
#include "model/services/Language.h"
#include <type_traits>

namespace {

// The library's texts are read from Str/KRDTAS.STR from the moment it loads.
const bool kLanguageSet = [] {
    SetLanguageRessource(QStringLiteral("KRDTAS.STR"));
    return true;
}();

} // namespace

QUILDER_EXPORT void Open(THostRef host, TCardList** cardList, TConstList** constList, TVarList** varList,
                         TTaskList** taskList, THighLight* highLight)
{
    EditorTable().Open(host, cardList, constList, varList, taskList, highLight);
}

QUILDER_EXPORT void SetText(uint8_t task, const QString* name, const QByteArray* text)
{
    EditorTable().SetText(task, name ? *name : QString(), text);
}

// The caller's buffer receives the text when it was changed (and not empty).
QUILDER_EXPORT bool GetText(uint8_t task, QByteArray* text) { return EditorTable().GetText(task, text); }
QUILDER_EXPORT int32_t GetTextLen(uint8_t task) { return EditorTable().GetTextLen(task); }
QUILDER_EXPORT void DeleteText(uint8_t task) { EditorTable().DeleteText(task); }
QUILDER_EXPORT void Show(uint8_t task, int32_t line) { EditorTable().Show(task, line); }

QUILDER_EXPORT void ShowError(uint8_t task, int32_t position, const QString* message)
{
    EditorTable().ShowError(task, position, message ? *message : QString());
}

QUILDER_EXPORT void Print(uint8_t task) { EditorTable().Print(task); }
QUILDER_EXPORT void Hide(uint8_t task) { EditorTable().Hide(task); }
QUILDER_EXPORT void Normal(uint8_t task) { EditorTable().Normal(task); }
QUILDER_EXPORT void Manual(uint8_t task) { EditorTable().Manual(task); }
QUILDER_EXPORT void Refresh(uint8_t task) { EditorTable().Refresh(task); }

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
