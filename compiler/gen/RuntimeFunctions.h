#pragma once
// The controller runtime's functions that compiled code calls: INT 0EDh
// followed by a data word, n * 4 for system function n and (n + 1000) * 4 for
// user function n. The runtime takes its arguments from the stack and removes
// them; it answers in AX (a word or a truth value) or DX:AX (a long), or writes
// a real or a string through a far address passed to it.
//
// One table serves the code generator (the number and the comment its call
// carries in the listing) and the emulated runtime of the tests (the
// arguments and the answer).
#include "compiler/gen/GenStage.h"
#include <cstdint>
#include <vector>

enum class RuntimeKind : uint8_t { System, User };

struct TRuntimeFunction {
    RuntimeKind kind;
    uint8_t number;
    const char* comment;   // the listing comment of the call
    // The arguments in the order the call site pushes them: 'w' a word,
    // 'l' a long (32-bit push), 'f' a far address (segment, then offset).
    // nullptr while the call sites that fix them are not described yet.
    const char* arguments;
    // The answer: 'n' none, 'a' AX, 'd' DX:AX.
    char result;
};

const std::vector<TRuntimeFunction>& RuntimeFunctions();
// The entry for a function; nullptr for a number the runtime does not have.
const TRuntimeFunction* FindRuntimeFunction(RuntimeKind kind, uint8_t number);
// The data word that follows INT 0EDh.
uint16_t RuntimeCallWord(RuntimeKind kind, uint8_t number);
// The function a data word selects; false when the word names none.
bool DecodeRuntimeCallWord(uint16_t word, RuntimeKind& kind, uint8_t& number);

// The functions compiled code calls, by name: a call site names its function,
// never a bare number. A number without a name here is written
// TSystemFunction{n} (the tests of the runtime's refusals do).
enum class TSystemFunction : uint8_t {
    ReadSavedVar = 1,
    // Tasks and events.
    StartTask = 6,
    ProcessSuspend = 7,
    ProcessResume = 8,
    Diffuse = 9,
    Signal = 10,
    WaitEvent = 11,
    Kill = 12,
    Delay = 13,
    SetMasqueEvenementUrgent = 14,
    RestartTacheUrgente = 15,
    CompareString = 38,
    AddString = 39,
    NegReal = 46,
    AddReal = 47,
    SubReal = 48,
    MulReal = 49,
    DivReal = 50,
    RealLT = 54,
    RealLE = 55,
    RealEQ = 56,
    RealGE = 57,
    RealGT = 58,
    LongToReal = 70,
    RealFormat = 71,
    // The expression and string functions, the terminal and the channels.
    SauvegardeOk = 2,
    GetEvenementUrgent = 16,
    ReadComOk = 22,
    RewriteCom = 24,
    ResetCom = 25,
    PosString = 29,
    LeftString = 30,
    RightString = 31,
    LeftTrim = 32,
    RightTrim = 33,
    MidString = 34,
    FillString = 35,
    UpCaseString = 36,
    LowCaseString = 37,
    TimeToStr = 40,
    DateToStr = 41,
    CurrentTime = 42,
    CurrentDate = 43,
    Str2Real = 44,
    Real2Str = 45,
    TruncReal = 51,
    AbsReal = 52,
    SignReal = 53,
    SqrtReal = 59,
    SinReal = 60,
    CosReal = 61,
    TanReal = 62,
    ArcTanReal = 63,
    ArcSinReal = 64,
    ArcCosReal = 65,
    IntReal = 66,
    ExpReal = 67,
    LnReal = 68,
    FracReal = 69,
    GetTimeOfDay = 76,
    ResetAChaud = 77,
    ConfigComm = 79,
    Tx485 = 80,
    GetLongTimeOfDay = 81,
    GetCounter = 83,
    GetCnOk = 87,
    // The system, input-output and clock statements.
    RazDefautSauvegarde = 3,
    SetMasqueETOR = 17,
    SetMasqueSTOR = 18,
    GetETOR = 19,
    GetSTOR = 20,
    SetSTOR = 21,
    GetDate = 72,
    SetDate = 73,
    GetTime = 74,
    SetTime = 75,
    DetectionDefautSecteur = 78,
    SetupCounter = 82,
    ClearCounter = 84,
    SetCnOk = 85,
    ResetCnOk = 86,
    // The card, channel, terminal and task functions.
    InCount = 26,
    OutCount = 27,
    ComOutEmpty = 28,
    // The cam boxes.
    Cambox = 88,
    CamboxSeg = 89,
    CamboxDelay = 90,
    CamboxControl = 91,
};
enum class TUserFunction : uint8_t {
    Cls = 0,
    Inkey = 3,
    WaitKey = 4,
    // The system menus on the operator terminal.
    Menu = 14,
    Param = 15,
    Manu = 16,
    Variable = 17,
    Memory = 18,
    Clock = 19,
    RealPower = 10,
    // Saved variables, by their save-table number.
    WriteSavedBit = 30,
    WriteSavedByte = 31,
    WriteSavedBitToByte = 32,
    WriteSavedWord = 33,
    WriteSavedBitToWord = 34,
    WriteSavedByteToWord = 35,
    WriteSavedLong = 36,
    WriteSavedReal = 37,
    ReadSavedBit = 38,
    ReadSavedByte = 39,
    ReadSavedWord = 40,
    ReadSavedLong = 41,
    ReadSavedReal = 42,
    // Global variables, by their far address, index and element count.
    WriteGlobalBit = 43,
    WriteGlobalByte = 44,
    WriteGlobalBitToByte = 45,
    WriteGlobalWord = 46,
    WriteGlobalBitToWord = 47,
    WriteGlobalByteToWord = 48,
    WriteGlobalLong = 49,
    WriteGlobalReal = 50,
    WriteGlobalString = 51,
    ReadGlobalBit = 52,
    ReadGlobalByte = 53,
    ReadGlobalWord = 54,
    ReadGlobalLong = 55,
    ReadGlobalReal = 56,
    ReadGlobalString = 57,
    Debug = 110,
    WriteGlobalBitToLong = 119,
    WriteSavedBitToLong = 120,
    // The expression and string functions, the terminal and the channels.
    Locate = 1,
    Cursor = 2,
    Print = 6,
    WriteChar = 7,
    BankOk = 13,
    PowerOnOk = 20,
    CalcCRC = 22,
    Box = 23,
    Font = 24,
    HLine = 25,
    Led = 26,
    Pixel = 27,
    VLine = 28,
    SetSeek = 97,
    SetKeyDelay = 103,
    SetKeyRepeat = 104,
    BackLight = 106,
    Beep = 107,
    Buzzer = 108,
    BattOk = 109,
    GetFault = 121,
    ReadInternalBits = 122,
    // The system, input-output and clock statements.
    RestartSystem = 9,
    RamToBank = 11,
    BankToRam = 12,
    // The card, channel, terminal and task functions.
    Edit = 5,
    Status = 8,
    EditDollar = 29,
    GetSeek = 98,
    Readkey = 105,
    // Card parameters, the CANopen card, the PLC images and the cam boxes.
    WriteRealParam = 62,
    ReadRealParam = 67,
    StartCan = 68,
    StopCan = 69,
    ReadError = 70,
    ReadErrorCounter = 71,
    ReadByteSetup = 72,
    ReadWordSetup = 73,
    ReadLongSetup = 74,
    WriteByteSetup = 75,
    WriteWordSetup = 76,
    WriteLongSetup = 77,
    ReadByteLocal = 78,
    ReadWordLocal = 79,
    ReadLongLocal = 80,
    WriteByteLocal = 81,
    WriteWordLocal = 82,
    WriteLongLocal = 83,
    ReadByteRemote = 84,
    ReadWordRemote = 85,
    ReadLongRemote = 86,
    WriteByteRemote = 87,
    WriteWordRemote = 88,
    WriteLongRemote = 89,
    ReadPDOEvent = 90,
    ReadPDO = 91,
    WritePDO = 92,
    SetupCan = 93,
    ReadCanEvent = 94,
    ReadCan = 95,
    WriteCan = 96,
    ReadSDOEvent = 100,
    ReadSDOIndex = 101,
    ReadSDOSubIndex = 102,
    PlcInit = 111,
    PlcReadInputs = 112,
    PlcGetInp = 113,
    PlcGetInpPe = 114,
    PlcGetInpNe = 115,
    PlcGetOut = 116,
    PlcSetOut = 117,
    PlcWriteOutputs = 118,
    WriteInternalBits = 123,
};
constexpr uint8_t RuntimeNumber(TSystemFunction f) { return static_cast<uint8_t>(f); }
constexpr uint8_t RuntimeNumber(TUserFunction f) { return static_cast<uint8_t>(f); }
const TRuntimeFunction* FindRuntimeFunction(TSystemFunction f);
const TRuntimeFunction* FindRuntimeFunction(TUserFunction f);
// The bytes of arguments the function removes from the stack; 0 for a
// function the table gives no arguments for (its call sites are not written
// yet: the stack check of the first statement that calls it says so).
int RuntimeArgumentBytes(RuntimeKind kind, uint8_t number);

namespace sysfn {
using enum TSystemFunction;
}
namespace userfn {
using enum TUserFunction;
}
