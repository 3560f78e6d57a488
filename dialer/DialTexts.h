#pragma once
// The dialer's text numbers in Str/KRDDIA.STR, and the transcript's lines,
// which are the system's own and stay as they are, spelling included.
#include <cstdint>

namespace dialtext {
enum : uint16_t {
    Dial = 1,
    Hangup = 2,
    Cancel = 3,          // the Close button while a sequence runs
    Close = 4,
    Number = 5,
    Caption = 6,
    Initialising = 7,
    Canceled = 8,
    WrongAnswer = 9,     // appended to the status of the step
    NoAnswer = 10,
    Initialised = 11,
    Dialling = 12,       // followed by a blank and the seconds left
    Connected = 13,
    Busy = 14,
    NoConnection = 15,
    EscapeSent = 16,
    HangupSent = 17,
    HungUp = 18,
    TranscriptFailed = 19,   // %1: the transcript's path
    BadNumber = 20,          // %1: the first character of the number no dial string holds
    ModemAnswer = 21,        // followed by a blank and the modem's final answer to the dial
    PortOpen = 22,           // %1: the port's name, %2: the cause, one of the six below
    PortInUse = 23,
    PortDenied = 24,
    PortMissing = 25,
    PortNotSerial = 26,
    PortSettings = 27,
    PortRefused = 28,
    CommandTooLong = 29,     // %1: the command's key, %2: its length, %3: the most one send carries
    NumberTooLong = 3980,    // %1: the number's length, %2: the most a settings value holds
    SettingTooLong = 3981,   // %1: the key, %2: its section, %3: the most a settings value holds
    CallUpAtQuit = 4260,     // %1: the number of the call still up, %2: its port
};
}

namespace transcript {
inline constexpr char Opening[] = "Openning com port";
inline constexpr char Closing[] = "Closing com port";
inline constexpr char NoAnswer[] = "Error : no answer";
inline constexpr char Error[] = "Error : ";  // followed by the modem's final answer to a dial
inline constexpr char NotContained[] = "Error : answer does not contain : ";
inline constexpr char Or[] = " or ";
inline constexpr char Different[] = "Error : command and answer different";
inline constexpr char Ok[] = "Ok";
inline constexpr char Canceled[] = "Canceled";
inline constexpr char Connected[] = "Connected";
inline constexpr char Busy[] = "Buzy";
}
