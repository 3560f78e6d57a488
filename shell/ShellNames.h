/*
 * Holds the object names by which the shell finds menu items, menus and tool buttons, and two
 * tables that tie buttons to what they stand for. A constant's text has to equal the object name
 * set on the control, letter for letter. Two constants are prefixes that become a full name once a
 * number is appended. The tables write their names out as literals instead of using the constants,
 * so a renamed control has to be changed in its constant and in each table row that mentions it.
 */
#pragma once
// The names of the main window's controls that the shell's commands use after
// the window is built: one constant per name, so a misspelt name fails to
// compile instead of finding nothing.
namespace Names {
// Project menu and its tool buttons.
inline constexpr char MainMenuItemFichier[] = "MainMenuItemFichier";
// The matching button, MainToolButtonNew, has no constant here and is named just in
// kToolButtonItems; the same goes for MainToolButtonOpen.
inline constexpr char MainMenuItemNew[] = "MainMenuItemNew";
inline constexpr char MainMenuItemOpen[] = "MainMenuItemOpen";
inline constexpr char MainMenuItemSave[] = "MainMenuItemSave";
// Save as, Copy, Close and Quit have no row in kToolButtonItems, so no command button follows
// their enabled state.
inline constexpr char MainMenuItemSaveAs[] = "MainMenuItemSaveAs";
inline constexpr char MainMenuItemCopy[] = "MainMenuItemCopy";
inline constexpr char MainMenuItemClose[] = "MainMenuItemClose";
inline constexpr char MainMenuItemQuit[] = "MainMenuItemQuit";
// Edition and Configuration menus.
inline constexpr char MainMenuItemEdit[] = "MainMenuItemEdit";
// Add, Modify, Delete and View each have a row in kToolButtonItems: disabling one of these items
// is meant to disable its button too.
inline constexpr char MainMenuItemAdd[] = "MainMenuItemAdd";
inline constexpr char MainMenuItemModify[] = "MainMenuItemModify";
inline constexpr char MainMenuItemDelete[] = "MainMenuItemDelete";
inline constexpr char MainMenuItemView[] = "MainMenuItemView";
inline constexpr char MainMenuItemConfig[] = "MainMenuItemConfig";
inline constexpr char MainMenuItemAccessoires[] = "MainMenuItemAccessoires";
// Debug menu.
inline constexpr char MainMenuItemDebug[] = "MainMenuItemDebug";
// An item of its own, not to be confused with MainMenuItemDebug, the menu that MainToolButtonDebug
// drops down, or with MainMenuItemModeDebug, the item behind MainToolButtonLink.
inline constexpr char MainMenuItemDebugConfiguration[] = "MainMenuItemDebugConfiguration";
inline constexpr char MainMenuItemDebugTask[] = "MainMenuItemDebugTask";
// Options menu.
inline constexpr char MainMenuItemHighlight[] = "MainMenuItemHighlight";
inline constexpr char MainMenuItemMultitache[] = "MainMenuItemMultitache";
// The digits here and in the next name are part of fixed names; nothing is appended, unlike
// MainMenuItemCOM.
inline constexpr char MainMenuItemVesk80[] = "MainMenuItemVesk80";
inline constexpr char MainMenuItemVesk640[] = "MainMenuItemVesk640";
inline constexpr char MainMenuItemCodeTrace[] = "MainMenuItemCodeTrace";
inline constexpr char MainMenuItemCodeDebug[] = "MainMenuItemCodeDebug";
inline constexpr char MainMenuItemParenthese[] = "MainMenuItemParenthese";
// A prefix, not a complete name: for port 3 the name to look up is "MainMenuItemCOM3".
inline constexpr char MainMenuItemCOM[] = "MainMenuItemCOM";   // followed by 1 to 4
// Menu tool bar.
inline constexpr char MainToolButtonEdit[] = "MainToolButtonEdit";
// Has a row in kMenuButtonMenus and so follows MainMenuItemDebug. MainToolButtonEdit is in neither
// table, so its state has to be set separately.
inline constexpr char MainToolButtonDebug[] = "MainToolButtonDebug";
// Further controls whose states the main window sets.
inline constexpr char MainMenuItemCheckFlash[] = "MainMenuItemCheckFlash";
// The names of this group are sorted by character code, menu items first and tool buttons after
// them; that puts OSUpdate before Options. The order has no effect on the program but makes a
// double entry easy to see.
inline constexpr char MainMenuItemClearTasks[] = "MainMenuItemClearTasks";
inline constexpr char MainMenuItemCommunication[] = "MainMenuItemCommunication";
inline constexpr char MainMenuItemCompile[] = "MainMenuItemCompile";
inline constexpr char MainMenuItemCopyFlash[] = "MainMenuItemCopyFlash";
inline constexpr char MainMenuItemDebugKV71RT[] = "MainMenuItemDebugKV71RT";
// The slots are numbered from 0 and have a complete constant each, whereas the COM items are
// numbered from 1 and share a prefix.
inline constexpr char MainMenuItemDebugSlot0[] = "MainMenuItemDebugSlot0";
inline constexpr char MainMenuItemDebugSlot1[] = "MainMenuItemDebugSlot1";
inline constexpr char MainMenuItemDebugSlot2[] = "MainMenuItemDebugSlot2";
inline constexpr char MainMenuItemFlash[] = "MainMenuItemFlash";
inline constexpr char MainMenuItemHelp[] = "MainMenuItemHelp";
inline constexpr char MainMenuItemInformations[] = "MainMenuItemInformations";
inline constexpr char MainMenuItemLangue[] = "MainMenuItemLangue";
inline constexpr char MainMenuItemModeDebug[] = "MainMenuItemModeDebug";
inline constexpr char MainMenuItemOSClear[] = "MainMenuItemOSClear";
inline constexpr char MainMenuItemOSUpdate[] = "MainMenuItemOSUpdate";
inline constexpr char MainMenuItemOptions[] = "MainMenuItemOptions";
inline constexpr char MainMenuItemPrint[] = "MainMenuItemPrint";
// A different control from MainMenuItemFichier: the tool button MainToolButtonProject is tied to
// MainMenuItemFichier, not to this one.
inline constexpr char MainMenuItemProjet[] = "MainMenuItemProjet";
inline constexpr char MainMenuItemReceiveSetup[] = "MainMenuItemReceiveSetup";
inline constexpr char MainMenuItemReceiveVariables[] = "MainMenuItemReceiveVariables";
inline constexpr char MainMenuItemRemote[] = "MainMenuItemRemote";
inline constexpr char MainMenuItemRunTvk[] = "MainMenuItemRunTvk";
inline constexpr char MainMenuItemScope[] = "MainMenuItemScope";
// The spelling "Seach" is part of the name. Changing it here alone would make the lookup find
// nothing.
inline constexpr char MainMenuItemSeachAll[] = "MainMenuItemSeachAll";
inline constexpr char MainMenuItemSendSetup[] = "MainMenuItemSendSetup";
inline constexpr char MainMenuItemSendTasks[] = "MainMenuItemSendTasks";
inline constexpr char MainMenuItemSendVariables[] = "MainMenuItemSendVariables";
inline constexpr char MainMenuItemSetup[] = "MainMenuItemSetup";
inline constexpr char MainMenuItemSort[] = "MainMenuItemSort";
inline constexpr char MainMenuItemStopTvk[] = "MainMenuItemStopTvk";
inline constexpr char MainMenuItemTasks[] = "MainMenuItemTasks";
inline constexpr char MainMenuItemTerminal[] = "MainMenuItemTerminal";
inline constexpr char MainMenuItemVariables[] = "MainMenuItemVariables";
inline constexpr char MainMenuItemWizard[] = "MainMenuItemWizard";
// From here on come tool buttons. Each has a row in kToolButtonItems that names the menu item it
// runs.
inline constexpr char MainToolButtonAdd[] = "MainToolButtonAdd";
inline constexpr char MainToolButtonClearTasks[] = "MainToolButtonClearTasks";
inline constexpr char MainToolButtonCompile[] = "MainToolButtonCompile";
inline constexpr char MainToolButtonDelete[] = "MainToolButtonDelete";
// The one command button whose ending differs from its item's: it stands for
// MainMenuItemModeDebug, so the item's name cannot be derived from the button's and the table is
// needed.
inline constexpr char MainToolButtonLink[] = "MainToolButtonLink";
inline constexpr char MainToolButtonModify[] = "MainToolButtonModify";
inline constexpr char MainToolButtonPrint[] = "MainToolButtonPrint";
inline constexpr char MainToolButtonReceiveSetup[] = "MainToolButtonReceiveSetup";
inline constexpr char MainToolButtonReceiveVariables[] = "MainToolButtonReceiveVariables";
inline constexpr char MainToolButtonRunTvk[] = "MainToolButtonRunTvk";
inline constexpr char MainToolButtonSave[] = "MainToolButtonSave";
inline constexpr char MainToolButtonScope[] = "MainToolButtonScope";
inline constexpr char MainToolButtonSendSetup[] = "MainToolButtonSendSetup";
inline constexpr char MainToolButtonSendTasks[] = "MainToolButtonSendTasks";
inline constexpr char MainToolButtonSendVariables[] = "MainToolButtonSendVariables";
inline constexpr char MainToolButtonStopTvk[] = "MainToolButtonStopTvk";
inline constexpr char MainToolButtonTerminal[] = "MainToolButtonTerminal";
inline constexpr char MainToolButtonView[] = "MainToolButtonView";
// The recent projects below Quit: this prefix and the entry's number from 1.
inline constexpr char MainMBMenuRecent[] = "MainMBMenuRecent";

// The command tool bar: each button runs the item it stands for and shares
// its enabled state.
struct ButtonAndItem {
    // Both pointers refer to string literals, which live as long as the program; nothing is to be
    // freed.
    const char* button;
    // A command item in kToolButtonItems, but a whole menu in kMenuButtonMenus.
    const char* item;
};
// The array takes its length from its rows and has no end marker, so a range-based for loop covers
// a new row without further change. A button should have one row at most, as two rows would give
// it two items to run and two states to follow.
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
