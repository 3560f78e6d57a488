#pragma once
// Numbers of the ladder library's texts in its language file Str/KRDLAD.STR.
#include <cstdint>

namespace ladtext {
inline constexpr uint16_t Ready = 4;                 // status panel 0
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
} // namespace ladtext
