#pragma once
// The names of the main window's controls that the shell's commands use after
// the window is built: one constant per name, so a misspelt name fails to
// compile instead of finding nothing.
namespace Names {
// Project menu and its tool buttons.
inline constexpr char MainMenuItemFichier[] = "MainMenuItemFichier";
inline constexpr char MainMenuItemNew[] = "MainMenuItemNew";
inline constexpr char MainMenuItemOpen[] = "MainMenuItemOpen";
inline constexpr char MainMenuItemSave[] = "MainMenuItemSave";
inline constexpr char MainMenuItemSaveAs[] = "MainMenuItemSaveAs";
inline constexpr char MainMenuItemCopy[] = "MainMenuItemCopy";
inline constexpr char MainMenuItemClose[] = "MainMenuItemClose";
inline constexpr char MainMenuItemQuit[] = "MainMenuItemQuit";
// Edition and Configuration menus.
inline constexpr char MainMenuItemEdit[] = "MainMenuItemEdit";
inline constexpr char MainMenuItemAdd[] = "MainMenuItemAdd";
inline constexpr char MainMenuItemModify[] = "MainMenuItemModify";
inline constexpr char MainMenuItemDelete[] = "MainMenuItemDelete";
inline constexpr char MainMenuItemView[] = "MainMenuItemView";
inline constexpr char MainMenuItemConfig[] = "MainMenuItemConfig";
inline constexpr char MainMenuItemAccessoires[] = "MainMenuItemAccessoires";
// Debug menu.
inline constexpr char MainMenuItemDebug[] = "MainMenuItemDebug";
inline constexpr char MainMenuItemDebugConfiguration[] = "MainMenuItemDebugConfiguration";
inline constexpr char MainMenuItemDebugTask[] = "MainMenuItemDebugTask";
// Options menu.
inline constexpr char MainMenuItemHighlight[] = "MainMenuItemHighlight";
inline constexpr char MainMenuItemMultitache[] = "MainMenuItemMultitache";
inline constexpr char MainMenuItemVesk80[] = "MainMenuItemVesk80";
inline constexpr char MainMenuItemVesk640[] = "MainMenuItemVesk640";
inline constexpr char MainMenuItemCodeTrace[] = "MainMenuItemCodeTrace";
inline constexpr char MainMenuItemCodeDebug[] = "MainMenuItemCodeDebug";
inline constexpr char MainMenuItemParenthese[] = "MainMenuItemParenthese";
inline constexpr char MainMenuItemCOM[] = "MainMenuItemCOM";   // followed by 1 to 4
// Menu tool bar.
inline constexpr char MainToolButtonEdit[] = "MainToolButtonEdit";
inline constexpr char MainToolButtonDebug[] = "MainToolButtonDebug";
// The recent projects below Quit: this prefix and the entry's number from 1.
inline constexpr char MainMBMenuRecent[] = "MainMBMenuRecent";

// The command tool bar: each button runs the item it stands for and shares
// its enabled state.
struct ButtonAndItem {
    const char* button;
    const char* item;
};
inline constexpr ButtonAndItem kToolButtonItems[] = {
    {"MainToolButtonNew", "MainMenuItemNew"},
    {"MainToolButtonOpen", "MainMenuItemOpen"},
    {"MainToolButtonSave", "MainMenuItemSave"},
    {"MainToolButtonPrint", "MainMenuItemPrint"},
    {"MainToolButtonAdd", "MainMenuItemAdd"},
    {"MainToolButtonModify", "MainMenuItemModify"},
    {"MainToolButtonDelete", "MainMenuItemDelete"},
    {"MainToolButtonView", "MainMenuItemView"},
    {"MainToolButtonCompile", "MainMenuItemCompile"},
    {"MainToolButtonLink", "MainMenuItemModeDebug"},
    {"MainToolButtonReceiveSetup", "MainMenuItemReceiveSetup"},
    {"MainToolButtonSendSetup", "MainMenuItemSendSetup"},
    {"MainToolButtonReceiveVariables", "MainMenuItemReceiveVariables"},
    {"MainToolButtonSendVariables", "MainMenuItemSendVariables"},
    {"MainToolButtonSendTasks", "MainMenuItemSendTasks"},
    {"MainToolButtonClearTasks", "MainMenuItemClearTasks"},
    {"MainToolButtonRunTvk", "MainMenuItemRunTvk"},
    {"MainToolButtonStopTvk", "MainMenuItemStopTvk"},
    {"MainToolButtonTerminal", "MainMenuItemTerminal"},
    {"MainToolButtonScope", "MainMenuItemScope"},
};
// The menu tool bar: each button drops down its menu and is usable exactly
// while the menu is.
inline constexpr ButtonAndItem kMenuButtonMenus[] = {
    {"MainToolButtonProject", "MainMenuItemFichier"},
    {"MainToolButtonCommunication", "MainMenuItemCommunication"},
    {"MainToolButtonDebug", "MainMenuItemDebug"},
    {"MainToolButtonOptions", "MainMenuItemOptions"},
    {"MainToolButtonHelp", "MainMenuItemHelp"},
};
} // namespace Names
