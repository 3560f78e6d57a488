/*
 * Describes the runtime's functions as data and answers questions about them: which entry belongs
 * to a kind and number, which data word selects a function, and how many stack bytes its arguments
 * take. The constant list at the top is the single source. The lookup builds an index over it on
 * the first call and hands out pointers to the list's own entries, and the argument count goes
 * through that lookup. The call word and its decoding are pure arithmetic, inverse to each other,
 * and do not consult the list.
 */
#include "compiler/gen/RuntimeFunctions.h"
#include <array>
#include <cstddef>

namespace {
// Numbers are unique only within a kind, so a row is identified by both columns: number 1 is
// "ReadSavedVar" under S and "Locate" under U.
constexpr RuntimeKind S = RuntimeKind::System;
constexpr RuntimeKind U = RuntimeKind::User;

// Arguments and answers are given for the calls whose sites are known; the
// other entries carry their number and comment only.
const std::vector<TRuntimeFunction> kFunctions = {
    {S, 1, "ReadSavedVar", "wfw", 'n'},
    {S, 2, "Sauvegarde ok", "", 'a'},
    {S, 3, "RAZ defaut sauvegarde", "", 'n'},
    {S, 6, "Start Task", "w", 'n'},
    {S, 7, "Process Suspend", "w", 'n'},
    {S, 8, "Process Resume", "w", 'n'},
    {S, 9, "Diffuse", "w", 'n'},
    {S, 10, "Signal", "w", 'n'},
    {S, 11, "Wait Event", "w", 'n'},
    {S, 12, "Kill", "w", 'n'},
    {S, 13, "Delay", "w", 'n'},
    {S, 14, "Set masque evenement urgent", "wwww", 'n'},
    {S, 15, "Restart tache urgente", "w", 'n'},
    {S, 16, "Get evenement urgent", "", 'a'},
    {S, 17, "Set masque ETOR", "wlw", 'n'},
    {S, 18, "Set masque STOR", "ww", 'n'},
    {S, 19, "GetETOR", "w", 'd'},
    {S, 20, "GetSTOR", "w", 'a'},
    {S, 21, "SetSTOR", "www", 'n'},
    // INPUT pushes its channel's byte once, under the first variable's four
    // arguments: "ReadComOk" removes its four and reads the channel from the
    // word beneath them, which the statement removes after its last variable.
    {S, 22, "ReadComOk", "wwff", 'n'},
    {S, 24, "RewriteCom", "w", 'n'},
    {S, 25, "ResetCom", "w", 'n'},
    {S, 26, "InCount", "w", 'a'},
    {S, 27, "OutCount", "w", 'a'},
    {S, 28, "Com out empty", "w", 'a'},
    {S, 29, "PosString", "ff", 'a'},
    {S, 30, "LeftString", "ffww", 'n'},
    {S, 31, "RightString", "ffww", 'n'},
    {S, 32, "LeftTrim", "ffw", 'n'},
    {S, 33, "RightTrim", "ffw", 'n'},
    {S, 34, "MidString", "ffwww", 'n'},
    {S, 35, "FillString", "fwww", 'n'},
    {S, 36, "UpCaseString", "ffw", 'n'},
    {S, 37, "LowCaseString", "ffw", 'n'},
    {S, 38, "compareString", "ff", 'a'},
    {S, 39, "AddString", "fffw", 'n'},
    {S, 40, "Time to Str", "lf", 'n'},
    {S, 41, "Date to Str", "lf", 'n'},
    {S, 42, "Current Time", "", 'd'},
    {S, 43, "Current Date", "", 'd'},
    {S, 44, "Str2Real", "ff", 'n'},
    {S, 45, "Real2Str", "ff", 'n'},
    {S, 46, "NegReal", "ff", 'n'},
    {S, 47, "AddReal", "fff", 'n'},
    {S, 48, "SubReal", "fff", 'n'},
    {S, 49, "MulReal", "fff", 'n'},
    {S, 50, "DivReal", "fff", 'n'},
    {S, 51, "Trunc Real", "f", 'd'},
    {S, 52, "AbsReal", "ff", 'n'},
    {S, 53, "SignReal", "ff", 'n'},
    {S, 54, "RealLT", "ff", 'a'},
    {S, 55, "RealLE", "ff", 'a'},
    {S, 56, "fRealEQ", "ff", 'a'},
    {S, 57, "RealGE", "ff", 'a'},
    {S, 58, "RealGT", "ff", 'a'},
    {S, 59, "SqrtReal", "ff", 'n'},
    {S, 60, "SinReal", "ff", 'n'},
    {S, 61, "CosReal", "ff", 'n'},
    {S, 62, "fTanReal", "ff", 'n'},
    {S, 63, "ArcTanReal", "ff", 'n'},
    {S, 64, "ArcSinReal", "ff", 'n'},
    {S, 65, "ArcCosReal", "ff", 'n'},
    {S, 66, "Int Real", "ff", 'n'},
    {S, 67, "ExpReal", "ff", 'n'},
    {S, 68, "LnReal", "ff", 'n'},
    {S, 69, "FracReal", "ff", 'n'},
    {S, 70, "LongToReal", "lf", 'n'},
    {S, 71, "RealFormat", "fwwwwwf", 'n'},
    {S, 72, "Get Date", "ffff", 'n'},
    {S, 73, "Set Date", "www", 'n'},
    {S, 74, "Get Time", "fff", 'n'},
    {S, 75, "Set Time", "www", 'n'},
    {S, 76, "Get time of day", "", 'd'},
    {S, 77, "Reset a chaud", "", 'a'},
    {S, 78, "Detection Defaut Secteur Active", "w", 'n'},
    {S, 79, "Config comm", "wwwwww", 'n'},
    {S, 80, "TX 485", "ww", 'n'},
    {S, 81, "Get long time of day", "f", 'n'},
    {S, 82, "Setup counter", "wwww", 'n'},
    {S, 83, "get counter", "w", 'a'},
    {S, 84, "Clear counter", "w", 'n'},
    {S, 85, "Set CN_OK", "", 'n'},
    {S, 86, "Reset CN_OK", "", 'n'},
    {S, 87, "Get CN_OK", "", 'a'},
    {S, 88, "Cambox", "wwfwlwww", 'n'},
    {S, 89, "CamboxSeg", "wwwll", 'n'},
    {S, 90, "Cambox Delay", "wwll", 'n'},
    {S, 91, "Cambox control", "ww", 'n'},

    {U, 0, "Cls", "ww", 'n'},
    {U, 1, "Locate", "www", 'n'},
    {U, 2, "Cursor", "ww", 'n'},
    {U, 3, "Inkey", "w", 'a'},
    {U, 4, "Wait Key", "wf", 'n'},
    {U, 5, "Edit", "wffwwwwww", 'n'},
    {U, 6, "Print", "wf", 'n'},
    {U, 7, "Write char", "ww", 'n'},
    {U, 8, "Status", "w", 'a'},
    {U, 9, "Restart System", "", 'n'},
    {U, 10, "RealPower", "fff", 'n'},
    {U, 11, "Ram to bank", "", 'n'},
    {U, 12, "Bank to ram", "", 'n'},
    {U, 13, "Bank Ok", "", 'a'},
    {U, 14, "Menu", "w", 'n'},
    {U, 15, "Param", "w", 'n'},
    {U, 16, "Manu", "w", 'n'},
    {U, 17, "Variable", "w", 'n'},
    {U, 18, "Memory", "w", 'n'},
    {U, 19, "Clock", "w", 'n'},
    {U, 20, "Power-On Ok", "", 'a'},
    {U, 22, "CalcCRC", "f", 'a'},
    {U, 23, "Box", "wwwwwww", 'n'},
    {U, 24, "Font", "ww", 'n'},
    {U, 25, "HLine", "wwwww", 'n'},
    {U, 26, "Led", "www", 'n'},
    {U, 27, "Pixel", "wwww", 'n'},
    {U, 28, "VLine", "wwwww", 'n'},
    {U, 29, "EditDollar", "wffwww", 'n'},
    {U, 30, "Write saved bit var", "www", 'n'},
    {U, 31, "Write saved byte var", "www", 'n'},
    {U, 32, "Write saved bit to byte var", "wwww", 'n'},
    {U, 33, "Write saved word var", "www", 'n'},
    {U, 34, "Write saved bit to word var", "wwww", 'n'},
    {U, 35, "Write saved byte to word var", "wwww", 'n'},
    {U, 36, "Write saved long var", "wwl", 'n'},
    {U, 37, "Write saved real var", "wwf", 'n'},
    {U, 38, "Read saved bit var", "ww", 'a'},
    {U, 39, "Read saved byte var", "ww", 'a'},
    {U, 40, "Read saved word var", "ww", 'a'},
    {U, 41, "Read saved long var", "ww", 'd'},
    {U, 42, "Read saved real var", "wwf", 'n'},
    {U, 43, "Write globale bit var", "fwww", 'n'},
    {U, 44, "Write globale byte var", "fwww", 'n'},
    {U, 45, "Write globale bit to byte var", "fwwww", 'n'},
    {U, 46, "Write globale word var", "fwww", 'n'},
    {U, 47, "Write globale bit to word var", "fwwww", 'n'},
    {U, 48, "Write globale byte to word var", "fwwww", 'n'},
    {U, 49, "Write global long var", "fwwl", 'n'},
    {U, 50, "Write globale real var", "fwwf", 'n'},
    {U, 51, "Write globale string var", "fwwwf", 'n'},
    {U, 52, "Read globale bit var", "fww", 'a'},
    {U, 53, "Read globale byte var", "fww", 'a'},
    {U, 54, "Read globale word var", "fww", 'a'},
    {U, 55, "Read globale long var", "fww", 'd'},
    {U, 56, "Read globale real var", "fww", 'd'},
    {U, 57, "Read globale string var", "fwww", 'd'},
    {U, 58, "Write bit param", nullptr, 'n'},
    {U, 59, "Write byte param", nullptr, 'n'},
    {U, 60, "Write word param", nullptr, 'n'},
    {U, 62, "Write real param", "wwf", 'n'},
    {U, 63, "Read bit param", nullptr, 'n'},
    {U, 64, "Read Byte param", nullptr, 'n'},
    {U, 65, "Read word param", nullptr, 'n'},
    {U, 67, "Read real param", "wwf", 'n'},
    {U, 68, "StartCan", "wwww", 'n'},
    {U, 69, "StopCan", "w", 'n'},
    {U, 70, "ReadError", "w", 'a'},
    {U, 71, "ReadErrorCounter", "w", 'a'},
    {U, 72, "ReadByteSetup", "www", 'a'},
    {U, 73, "ReadWordSetup", "www", 'a'},
    {U, 74, "ReadLongSetup", "www", 'd'},
    {U, 75, "WriteByteSetup", "wwww", 'n'},
    {U, 76, "WriteWordSetup", "wwww", 'n'},
    {U, 77, "WriteLongSetup", "wwwl", 'n'},
    {U, 78, "ReadByteLocal", "ww", 'a'},
    {U, 79, "ReadWordLocal", "ww", 'a'},
    {U, 80, "ReadLongLocal", "ww", 'd'},
    {U, 81, "WriteByteLocal", "www", 'n'},
    {U, 82, "WriteWordLocal", "www", 'n'},
    {U, 83, "WriteLongLocal", "wwl", 'n'},
    {U, 84, "ReadByteRemote", "www", 'a'},
    {U, 85, "ReadWordRemote", "www", 'a'},
    {U, 86, "ReadLongRemote", "www", 'd'},
    {U, 87, "WriteByteRemote", "wwww", 'n'},
    {U, 88, "WriteWordRemote", "wwww", 'n'},
    {U, 89, "WriteLongRemote", "wwwl", 'n'},
    {U, 90, "ReadPDOEvent", "ww", 'a'},
    {U, 91, "ReadPDO", "wwf", 'n'},
    {U, 92, "WritePDO", "wwf", 'n'},
    {U, 93, "SetupCan", "wll", 'n'},
    {U, 94, "ReadCanEvent", "w", 'a'},
    {U, 95, "ReadCan", "wf", 'n'},
    {U, 96, "WriteCan", "wf", 'n'},
    {U, 97, "Set seek", "wl", 'n'},
    {U, 98, "GetSeek", "w", 'd'},
    {U, 100, "ReadSDOEvent", "w", 'a'},
    {U, 101, "ReadSDOIndex", "w", 'a'},
    {U, 102, "ReadSDOSubIndex", "w", 'a'},
    {U, 103, "SetKeyDelay", "ww", 'n'},
    {U, 104, "SetKeyRepeat", "ww", 'n'},
    {U, 105, "Readkey", "", 'a'},
    {U, 106, "BackLight", "ww", 'n'},
    {U, 107, "Beep", "w", 'n'},
    {U, 108, "Buzzer", "ww", 'n'},
    {U, 109, "Batt Ok", "", 'a'},
    {U, 110, "Debug", "w", 'n'},
    {U, 111, "PlcInit", "ffff", 'n'},
    {U, 112, "PlcReadInputs", "", 'n'},
    {U, 113, "PlcGetInp", "w", 'd'},
    {U, 114, "PlcGetInpPe", "w", 'd'},
    {U, 115, "PlcGetInpNe", "w", 'd'},
    {U, 116, "PlcGetOut", "w", 'a'},
    {U, 117, "PlcSetOut", "www", 'n'},
    {U, 118, "PlcWriteOutputs", "", 'n'},
    {U, 119, "Write global bit to long var", "fwwww", 'n'},
    {U, 120, "Write saved bit to long var", "wwww", 'n'},
    {U, 121, "GetFault", "", 'a'},
    {U, 122, "Read InternalBits", "w", 'a'},
    {U, 123, "WriteInternalBits", "ww", 'n'},
};
}   // namespace

// Hands out the list itself, not a copy. It is constant and lives until the program ends, so
// references and entry pointers taken from it stay valid while the program runs.
const std::vector<TRuntimeFunction>& RuntimeFunctions() { return kFunctions; }

// Costs one array access once the index exists. The first call must come after kFunctions has been
// constructed, so not from another source file's static initializer: the index is filled once and
// is not refreshed, and an empty list would leave every slot null for good.
const TRuntimeFunction* FindRuntimeFunction(RuntimeKind kind, uint8_t number)
{
    // Every call the compiler generates looks its function up: a table by kind
    // and number, the first entry of the list for each, built once.
    static const std::array<const TRuntimeFunction*, 512> byNumber = [] {
        // The empty braces set all 512 slots to nullptr. Numbers without a row, such as system 4
        // or user 21, keep that value, and this is how the lookup reports them.
        std::array<const TRuntimeFunction*, 512> t{};
        // The loop variable has to be a reference: its address is stored below, and the address of
        // a copy would dangle after the iteration.
        for (const TRuntimeFunction& f : kFunctions) {
            // System functions fill slots 0 to 255 and user functions 256 to 511, the comparison
            // counting as 0 or 1. User 123 lands in slot 256 + 123 = 379. The slot is itself a
            // reference, so the assignment below writes into the array.
            const TRuntimeFunction*& slot = t[std::size_t(f.kind == RuntimeKind::User) * 256 + f.number];
            if (slot == nullptr)
                slot = &f;
        }
        return t;
    }();
    // Must use the same index formula as the filling loop. An 8-bit number cannot leave its half
    // of the array, so no range check is needed.
    return byNumber[std::size_t(kind == RuntimeKind::User) * 256 + number];
}

// Works for any number, listed or not. System 38 gives 38 * 4 = 152, and user 38 gives 1038 * 4 =
// 4152.
uint16_t RuntimeCallWord(RuntimeKind kind, uint8_t number)
{
    const unsigned n = kind == RuntimeKind::System ? number : number + 1000u;
    // The cast loses nothing: the largest value is (255 + 1000) * 4 = 5020.
    return static_cast<uint16_t>(n * 4);
}

// Undoes RuntimeCallWord. True means only that the word lies in one of the two number ranges: word
// 16 decodes to system 4, for which FindRuntimeFunction returns nullptr, so a caller that needs
// the entry must still test the pointer.
bool DecodeRuntimeCallWord(uint16_t word, RuntimeKind& kind, uint8_t& number)
{
    // Without this test the division would round down, and 153 would pass for system 38, whose
    // word is 152.
    if (word % 4 != 0)
        return false;
    const unsigned n = word / 4;
    if (n < 256) {
        kind = RuntimeKind::System;
        number = static_cast<uint8_t>(n);
        return true;
    }
    // The upper bound protects the narrowing cast: 1256 - 1000 = 256 would wrap to 0 and select
    // user function 0.
    if (n >= 1000 && n < 1256) {
        kind = RuntimeKind::User;
        number = static_cast<uint8_t>(n - 1000);
        return true;
    }
    // Reached by the gap from 256 to 999 and by anything from 1256 up. Like the earlier failure,
    // it leaves kind and number as the caller set them.
    return false;
}

// The enum type supplies the kind, so equal numbers cannot be confused: CompareString and the user
// function ReadSavedBit are both 38 but reach different entries.
const TRuntimeFunction* FindRuntimeFunction(TSystemFunction f)
{
    return FindRuntimeFunction(RuntimeKind::System, RuntimeNumber(f));
}

const TRuntimeFunction* FindRuntimeFunction(TUserFunction f)
{
    return FindRuntimeFunction(RuntimeKind::User, RuntimeNumber(f));
}

// Adds up the sizes of the argument letters. "ReadSavedVar" with "wfw" gives 2 + 4 + 2 = 8, and
// "Cambox" with "wwfwlwww" gives 20. For "ReadComOk" the result is 12, which leaves out the
// channel word lying beneath its arguments.
int RuntimeArgumentBytes(RuntimeKind kind, uint8_t number)
{
    const TRuntimeFunction* f = FindRuntimeFunction(kind, number);
    // The entry must be tested before its arguments are read. A result of 0 is therefore
    // ambiguous: unknown number, arguments not described (nullptr), or a function that takes none
    // (an empty string, for which the loop below does not run).
    if (f == nullptr || f->arguments == nullptr)
        return 0;
    int bytes = 0;
    // Every letter other than 'w' counts as four bytes, so a new letter of another size in the
    // list needs its own case here.
    for (const char* a = f->arguments; *a != '\0'; ++a)
        bytes += *a == 'w' ? 2 : 4;   // a word; a long or a far address
    return bytes;
}
