#pragma once
// Numbers of the ladder library's texts in its language file Str/KRDLAD.STR.
#include "platform/HelpContexts.h"
#include <cstdint>

namespace ladtext {
inline constexpr uint16_t OkButton = 1;              // the dialogs' buttons
inline constexpr uint16_t CancelButton = 2;
inline constexpr uint16_t HelpButton = 3;
inline constexpr uint16_t Ready = 4;                 // status panel 0: the cursor tool (4 to 17: the tools)
inline constexpr uint16_t LinkTool = 5;
inline constexpr uint16_t ContactTool = 8;           // + the contact's kind (NO, NF, FP, FN)
inline constexpr uint16_t CoilTool = 12;             // + the coil's kind (normal, inverted, set, reset)
inline constexpr uint16_t TimerTool = 16;
inline constexpr uint16_t CounterTool = 17;
inline constexpr uint16_t Caption = 26;              // "Langage LADDER"
inline constexpr uint16_t InitBit = 59;              // the three system bits
inline constexpr uint16_t HalfSecondClock = 60;
inline constexpr uint16_t SecondClock = 61;
inline constexpr uint16_t LocalPrefix = 95;          // default local names: prefix + index
inline constexpr uint16_t GenerationError = 134;     // 134 + code 0 to 4
inline constexpr uint16_t CloseAnyway = 148;
inline constexpr uint16_t Saving = 157;              // wait window while saving
inline constexpr uint16_t SaveFailed = 158;          // + name + ".Lad"
inline constexpr uint16_t Loading = 159;             // wait window while loading
inline constexpr uint16_t LoadFailed = 160;          // + name + ".La_ : " + code
inline constexpr uint16_t KeptAs = 161;              // + the names the unreadable files are kept under
inline constexpr uint16_t Damaged = 162;             // + name + ".Lad : " + what is wrong
inline constexpr uint16_t TextNotWritten = 163;      // + the task text file's name
inline constexpr uint16_t StoredKept = 164;          // the stored diagram is kept as it was
// Why a file of the store or the load failed (%1 its name, %2 the system's
// own text), and the line that tells the editor does not open.
inline constexpr uint16_t WorkingNotCreated = 4240;
inline constexpr uint16_t WorkingNotWritten = 4241;
inline constexpr uint16_t StoredNotCreated = 4242;
inline constexpr uint16_t StoredNotWritten = 4243;
inline constexpr uint16_t NotOpened = 4244;
inline constexpr uint16_t EarlierKept = 4245;       // %1: a backup name that holds a diagram kept earlier
inline constexpr uint16_t BackupNotMade = 4380;     // %1 the backup's name, %2 why it could not be made
inline constexpr uint16_t WorkingNotRead = 4381;    // %1 the file's name, %2 the system's reason
inline constexpr uint16_t StoredNotRead = 4382;
inline constexpr uint16_t RefusedNetwork = 165;      // "Network %1": where a refused generation stopped
inline constexpr uint16_t RefusedElement = 166;      // network %1, element %2, row %3 of the network, column %4
inline constexpr uint16_t LineTooLong = 167;         // a generated line of %1 characters, before the line
inline constexpr uint16_t FreeTextCaption = 171;     // the free text dialog
inline constexpr uint16_t BlockName = 172;           // the block dialog's labels
inline constexpr uint16_t BlockValue = 173;
inline constexpr uint16_t CountDirection = 174;      // + 1 up, + 2 down
inline constexpr uint16_t GotoPrompt = 177;
inline constexpr uint16_t Rename = 178;              // the names tree's menu
inline constexpr uint16_t NameTooLong = 179;         // status panel 1: %1 the longest name
// 180 to 191: why a working file is refused (ladderReason, LadderModel.h).
inline constexpr uint16_t Unreadable = 192;          // a file that cannot be read
inline constexpr uint16_t ZipReason = 193;
inline constexpr uint16_t TextTooLong = 200;         // the text's size %1 and the limit %2
inline constexpr uint16_t CodeTooBig = 4040;          // %1 the compiler's reason, %2 the network
inline constexpr uint16_t GoOnAnyway = 3701;        // a hand-back refused: go on with the earlier text?
// Why a dialog refuses what was typed (shown in the dialog).
inline constexpr uint16_t CharacterNotInCodePage = 201; // %1 the character
inline constexpr uint16_t TextNoRoom = 202;          // %1 the longest text
inline constexpr uint16_t NameCharacter = 203;       // %1 the character
inline constexpr uint16_t NameReserved = 204;        // %1 the word of the language
inline constexpr uint16_t NameNeeded = 205;
inline constexpr uint16_t BlockNameTaken = 206;      // %1 the name
inline constexpr uint16_t BlockNameTwin = 3753;      // %1 the name typed, %2 the other block's
inline constexpr uint16_t LocalNameTaken = 207;      // %1 the name
inline constexpr uint16_t NotANumber = 208;          // %1 the character
inline constexpr uint16_t NumberIncomplete = 209;
inline constexpr uint16_t ValueTooLarge = 210;       // %1 the bound
inline constexpr uint16_t ValueTooSmall = 211;       // %1 the bound
// A timer's preset is a whole number of its unit: a fraction is refused,
// naming the units the field takes.
inline constexpr uint16_t WholeMilliseconds = 4383;
inline constexpr uint16_t WholeSeconds = 4384;
inline constexpr uint16_t WholeMinutes = 4385;
// A network number that names none of the diagram's networks is refused with
// the networks it has: 1 to %1, the one network, or none.
inline constexpr uint16_t NetworksOneTo = 4386;
inline constexpr uint16_t OneNetwork = 4387;
inline constexpr uint16_t NoNetwork = 4388;
// Why the print dialog refuses a range or a list.
inline constexpr uint16_t RangeEndBeforeStart = 4389;   // %1 the first network
inline constexpr uint16_t ListNotIncreasing = 4390;     // %1 the number, %2 the one before it
inline constexpr uint16_t ListCharacter = 4391;         // %1 the character
inline constexpr uint16_t ListDashAlone = 4392;         // a "-" without a number on each side
inline constexpr uint16_t ListEmpty = 4393;
inline constexpr uint16_t VariableNeeded = 212;
inline constexpr uint16_t NameMakesProgramWord = 3751;  // %1 the name, %2 the word the program uses itself
inline constexpr uint16_t NamesMakeOneWord = 3752;      // %1 and %2 the names, %3 the word they both make
inline constexpr uint16_t NameRefused = 213;         // a stored name refused at the close           // + the transfer's code 2 to 6: why a stored file is refused
// The editing, names, dialogs and printing.
inline constexpr uint16_t CoilNotHere = 46;
inline constexpr uint16_t ContactNotHere = 47;
inline constexpr uint16_t ParallelNotOnBlock = 48;
inline constexpr uint16_t ParallelNotHere = 49;
inline constexpr uint16_t NoRoomForBlock = 52;
inline constexpr uint16_t Network = 53;               // "Réseau" before a network's number
inline constexpr uint16_t CoilNotInput = 54;
inline constexpr uint16_t CoilNotSystemBit = 55;
inline constexpr uint16_t RootLocal = 56;
inline constexpr uint16_t PrintJob = 57;
inline constexpr uint16_t PrintTitle = 58;
inline constexpr uint16_t TimerPrefix = 62;
inline constexpr uint16_t CounterPrefix = 63;
inline constexpr uint16_t RootInputs = 64;
inline constexpr uint16_t RootOutputs = 65;
inline constexpr uint16_t RootGlobal = 66;
inline constexpr uint16_t RootSystem = 67;
inline constexpr uint16_t GotoCaption = 72;
inline constexpr uint16_t CommentCaption = 73;
inline constexpr uint16_t LocalEditorCaption = 94;
inline constexpr uint16_t LinkNotEmpty = 96;
inline constexpr uint16_t LinkNotInCoilColumn = 97;
inline constexpr uint16_t ContactNotInCoilColumn = 98;
inline constexpr uint16_t ConditionText = 139;
inline constexpr uint16_t ActionText = 140;
inline constexpr uint16_t ActionOnlyInCoilColumn = 141;
inline constexpr uint16_t ConditionNotInCoilColumn = 142;
inline constexpr uint16_t ConditionNotHere = 143;
inline constexpr uint16_t ActionNotHere = 144;
inline constexpr uint16_t CoilNotOnElement = 145;
inline constexpr uint16_t ConditionPrompt = 146;
inline constexpr uint16_t ActionPrompt = 147;
inline constexpr uint16_t DeleteNetworkQuestion = 156;
inline constexpr uint16_t HelpFile = 2000;
inline constexpr int HelpContext = helpctx::Ladder;
} // namespace ladtext
