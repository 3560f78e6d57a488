#pragma once
// The help contexts the program's windows ask for. Each has its page in the
// program's help, Help/Quilder/<context>.html (the index for 0); a test
// checks that every one of them has its own page and that the code asks for
// no other.
namespace helpctx {
inline constexpr int Index = 0;            // the main window's Help menu and F1
inline constexpr int CardDialog = 1513;    // the card dialog and the cards' configuration windows
inline constexpr int ConstDialog = 1514;
inline constexpr int VarDialog = 1515;
inline constexpr int TaskDialog = 1516;
inline constexpr int Instructions = 1517;  // the task editor's instruction dialogs and designers
inline constexpr int Ladder = 1518;        // the ladder editor's dialogs
inline constexpr int kAll[] = {Index, CardDialog, ConstDialog, VarDialog, TaskDialog, Instructions, Ladder};
} // namespace helpctx
