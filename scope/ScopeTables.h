#pragma once
// The oscilloscope's fixed tables: channels and their colours, the amplitude
// and time-base choices, the sample store's shape, the language text numbers
// and the time-out keys of its messages. One place for every constant the
// window, the drawing, the printout and the tests share.
#include <QColor>
#include <array>
#include <cstdint>

inline constexpr int kScopeChannels = 6;          // channels and recorded variables
inline constexpr int kScopeSampleCount = 4000;    // values in the sample store
inline constexpr int kScopeRowsPerReply = 5;      // sample instants per readout reply
inline constexpr int kScopeSlots = 10;            // rack slots A to J
inline constexpr int kScopeTriggerPage = 6;       // the notebook's page "Tps"

// Signal codes of the logic cards: the first input card and the first output card.
inline constexpr uint16_t kFirstInputCardCode = 10241;
inline constexpr uint16_t kFirstOutputCardCode = 10251;

// Channel colours 1..6: curves, channel labels and their blinking.
inline const std::array<QColor, kScopeChannels> kChannelColours = {
    QColor(255, 255, 255), QColor(255, 0, 255), QColor(0, 255, 255),
    QColor(255, 255, 0),   QColor(0, 0, 255),   QColor(0, 255, 0)};

// Amplitudes in units per division, by index 1..12 (entry 0 unused).
inline constexpr std::array<double, 13> kAmplitudes = {0, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500};
inline constexpr std::array<const char*, 13> kAmplitudeCaptions = {
    "", "0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "50", "100", "200", "500"};
inline constexpr int kAmplitudeCount = 12;

// Time bases in milliseconds per division (the labels' Tags) and their captions.
inline constexpr std::array<uint16_t, 12> kTimeBases = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
inline constexpr std::array<const char*, 12> kTimeBaseCaptions = {
    "1ms", "2ms", "5ms", "10ms", "20ms", "50ms", "0.1s", "0.2s", "0.5s", "1s", "2s", "5s"};

// Screen: divisions across and down.
inline constexpr int kDivisionsX = 10;
inline constexpr int kDivisionsY = 8;

// Language texts of KRDSCO.STR.
namespace ScopeText {
enum : uint16_t {
    Start = 3, Control = 4, Points = 5, Periode = 6, Amplitude = 7, Entree = 8, UnitPerDiv = 9, None = 10,
    Tor = 12, ServoSignals = 14, TimeBaseName = 26, TimeBaseUnit = 27, Card = 30, Value = 31,
    Condition = 32, Level = 33, AxisValue = 35, EncoderSignals = 44, In = 49, Out = 50, Trigger = 51,
    Caption = 52, ReadoutFailed = 55, StateEmpty = 57, StateWaitTrigger = 58, StateWaitFull = 59,
    StateReading = 60, PictureUnreadable = 61, PrinterFailed = 62,
    // Why a readout failed: no reply in time, the link lost, a damaged reply.
    ReasonTimeOut = 63, ReasonLinkLost = 64, ReasonBadReply = 65,
};
// A number a field refused: %1 the text, %2 the field's name, %3 and %4 its range.
inline constexpr uint16_t NumberNotTaken = 4500;
}
