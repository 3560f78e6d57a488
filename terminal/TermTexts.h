/*
 * Gives the terminal's messages, window titles and captions compile-time names, so callers need
 * not repeat bare numbers. Each value must agree with the entry in the language file: changing one
 * side alone makes another text appear.
 */
#pragma once
// Numbers of the terminal's texts in its language file Str/KRDTER.STR.
#include <cstdint>

namespace termtext {
inline constexpr uint16_t ExchangeFailed = 1;
// States 0 to 2 select texts 5, 6 and 7, which is why 6 and 7 have no names here; a state of 3
// would land on Restarted.
inline constexpr uint16_t Halted = 5;           // 5 + the task's state
inline constexpr uint16_t Restarted = 8;
inline constexpr uint16_t WatchdogOn = 9;
inline constexpr uint16_t WatchdogOff = 10;
inline constexpr uint16_t WatchdogSet = 11;
inline constexpr uint16_t WatchdogReset = 12;
inline constexpr uint16_t WatchdogWhat = 13;
inline constexpr uint16_t SavedNotValid = 14;
inline constexpr uint16_t NotSaved = 15;
inline constexpr uint16_t NoVariable = 16;
inline constexpr uint16_t BadValue = 17;
inline constexpr uint16_t NoCard = 18;
inline constexpr uint16_t NoParameter = 19;
inline constexpr uint16_t NoInput = 20;
inline constexpr uint16_t NoOutput = 21;
inline constexpr uint16_t Ok = 22;
inline constexpr uint16_t Stopped = 23;   // a command or paste stopped by the user
inline constexpr uint16_t Caption = 134;
inline constexpr uint16_t TaskTitle = 135;
inline constexpr uint16_t TerminalTitle = 136;
inline constexpr uint16_t WatchTitle = 137;
inline constexpr uint16_t GridName = 138;
inline constexpr uint16_t GridState = 139;
inline constexpr uint16_t GridLine = 140;
// Does not follow GridLine's 140, so the grid captions cannot be fetched by counting up from
// GridName.
inline constexpr uint16_t GridLoad = 251;
inline constexpr uint16_t VarTypeFirst = 152;
inline constexpr uint16_t ParametersGroup = 205;
inline constexpr uint16_t StatesGroup = 211;
inline constexpr uint16_t CardsRoot = 231;
inline constexpr uint16_t VariablesGroup = 232;
inline constexpr uint16_t TasksGroup = 233;
inline constexpr uint16_t IndexCaption = 234;
inline constexpr uint16_t IndexLabel = 235;
inline constexpr uint16_t Cancel = 236;
inline constexpr uint16_t PickerWait = 300;
} // namespace termtext
