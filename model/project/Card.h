#pragma once
// The card records: what sits in each slot of the rack. A record is the card's
// name, a free information text, 100 reserved bytes, its model, then the
// settings of that model (one variant per model, all starting at byte 613).
// Twelve records form the card list and the card file <project>.CFG.
//
// In memory a record is an ordinary C++ struct: texts are QStrings, 6-byte
// reals are doubles, and every model has its own member (KXA ... KXQ, Comm1,
// Comm2); only the member of the card's Model is significant. The record also
// keeps its 5238 bytes as last read or written (Bytes): writing a record puts
// its fields over those bytes, so whatever no field covers (the rest of a text
// field after its characters, the part of the variant area that the model does
// not use) stays as it was, and the variants overlay each other as they do on
// disk (see changeModel).
//
// Name arrays and invert-flag arrays hold channel 1 at index 0.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

inline constexpr int kCardSize = 5238;             // one slot record
inline constexpr int kCardVariantOffset = 613;     // where every variant starts
inline constexpr int kCardVariantAreaSize = kCardSize - kCardVariantOffset;
inline constexpr int kCardSlotCount = 12;          // slots 0 to 9 = rack A to J, 10 and 11 = serial ports
inline constexpr int kRackSlotCount = 10;
inline constexpr int kSerial1Slot = 10;
inline constexpr int kSerial2Slot = 11;
inline constexpr int kCardFileSize = kCardSlotCount * kCardSize;
static_assert(kCardVariantAreaSize == 4625, "the 16-input card's variant fills the record");
static_assert(kCardFileSize == 62856);

enum class TModel : uint8_t {
    None = 0,
    KXACard = 1,     // incremental encoder
    KXBCard = 2,     // servo axis
    KXCCard = 3,     // 8 digital inputs
    KXDCard = 4,     // 16 digital inputs
    KXECard = 5,     // 24 digital inputs
    KXFCard = 6,     // 8 digital outputs
    KXGCard = 7,     // 16 digital outputs
    KXHCard = 8,     // 4 analogue inputs
    KXJCard = 9,     // 2 analogue outputs
    Comm1Card = 10,  // serial port 1 (slot 10 only)
    Comm2Card = 11,  // serial port 2 (slot 11 only)
    KXKCard = 12,    // SSI encoder
    KXLCard = 13,    // SSI servo axis
    KXMCard = 14,    // servo axis, new series
    KXNCard = 15,    // CANopen (settings kept in the project file)
    KXPCard = 16,    // incremental encoder, new series
    KXQCard = 17,    // stepper axis, new series
};
inline constexpr int kLastModel = 17;

// Unit of an axis's positions.
enum class TUnit : uint8_t { Mms = 0, Points, Degrees, Radians, Inches, Rev, Meter, Units };

// Homing method of an axis.
enum class THomeType : uint8_t {
    Immediate = 0,
    EncoderZeroPositiveDirection,
    EncoderZeroNegativeDirection,
    SensorPositiveDirection,
    SensorNegativeDirection,
    FastSensorPositiveDirection,
    FastSensorNegativeDirection,
    SensorEncoderZeroPositiveDirection,
    SensorEncoderZeroNegativeDirection,
    FastSensorEncoderZeroPositiveDirection,
    FastSensorEncoderZeroNegativeDirection,
};

using TChannelNames8 = std::array<QString, 8>;
using TInvertFlags8 = std::array<bool, 8>;

// Incremental encoder card (model 1; model 16 has the same layout). 23 bytes.
struct TKXA {
    TUnit AxisUnit = TUnit::Mms;
    double ProgramZero = 0;
    uint16_t EncoderResolution = 0;
    double UnitPerRevolution = 0;
    bool EncoderInvert = false;
    bool AxisModulo = false;
    double ModuloValue = 0;
};
using TKXP = TKXA;

// Servo axis card (model 2), integer gains. 360 bytes.
struct TKXB {
    TUnit AxisUnit = TUnit::Mms;
    double ProgramZero = 0;
    double DefaultAcceleration = 0;
    double DefaultDeceleration = 0;
    double DefaultVelocity = 0;
    bool Sinus = false;
    THomeType HomeType = THomeType::Immediate;
    double HomeVelocity = 0;
    double HomeShift = 0;
    QString HomeInput;                  // at most 255 characters
    bool HomeCardInput = false;
    uint16_t Proportionnal = 0;
    uint16_t Derived = 0;
    uint16_t Integral = 0;
    uint16_t IntegralLimit = 0;
    uint16_t OutputVelocity = 0;
    uint16_t VelocityFeedForward = 0;
    uint16_t Global = 0;
    uint16_t DeadZone = 0;
    bool VoltageCommandInvert = false;
    double MaximalFollowingError = 0;
    double MinimalPositionError = 0;
    uint16_t EncoderResolution = 0;
    double UnitPerRevolution = 0;
    bool EncoderInvert = false;
    bool AxisModulo = false;
    double ModuloValue = 0;
    bool ThrustsActivation = false;
    double MinimalThrust = 0;
    double MaximalThrust = 0;
    double SinusValue = 0;
};

// 8 digital inputs card (model 3). 2057 bytes.
struct TKXC {
    uint8_t Filter = 0;
    TChannelNames8 InputName;           // at most 255 characters each
    TInvertFlags8 InputInvert{};
};

// 16 digital inputs card (model 4), two blocks of 8. 4625 bytes.
struct TKXD {
    QString Bloc1Name;
    QString Bloc2Name;
    uint8_t Filter = 0;
    TChannelNames8 Bloc1InputName;
    TInvertFlags8 Bloc1InputInvert{};
    TChannelNames8 Bloc2InputName;
    TInvertFlags8 Bloc2InputInvert{};
};

// 24 digital inputs card (model 5), three blocks of 8. 3217 bytes.
struct TKXE {
    static constexpr int kInputNameCapacity = 100;   // input names of this card are shorter
    QString Bloc1Name;
    QString Bloc2Name;
    QString Bloc3Name;
    uint8_t Filter = 0;
    TChannelNames8 Bloc1InputName;      // at most 100 characters each
    TInvertFlags8 Bloc1InputInvert{};
    TChannelNames8 Bloc2InputName;
    TInvertFlags8 Bloc2InputInvert{};
    TChannelNames8 Bloc3InputName;
    TInvertFlags8 Bloc3InputInvert{};
};

// 8 digital outputs card (model 6). 2058 bytes.
struct TKXF {
    TChannelNames8 OutputName;
    TInvertFlags8 OutputInvert{};
    uint16_t BackLight = 0;             // 0 off, 1 always on, else standby delay
};

// 16 digital outputs card (model 7), two blocks of 8. 4624 bytes.
struct TKXG {
    QString Bloc1Name;
    QString Bloc2Name;
    TChannelNames8 Bloc1OutputName;
    TInvertFlags8 Bloc1OutputInvert{};
    TChannelNames8 Bloc2OutputName;
    TInvertFlags8 Bloc2OutputInvert{};
};

// 4 analogue inputs card (model 8). 1024 bytes.
struct TKXH {
    std::array<QString, 4> InputName;
};

// 2 analogue outputs card (model 9). 512 bytes.
struct TKXJ {
    std::array<QString, 2> OutputName;
};

// Serial port 1 (model 10, slot 10). 6 bytes. The four settings are indexes
// into the serial-port dialog's lists: Speed 0..8 = 150 .. 19200 baud, Data
// 0..4 = 4 .. 8 bits, Parity 0..2 = none, even, odd, Stop 0..1 = 1, 2 bits.
struct TComm1 {
    uint8_t UNUSED1 = 0;
    uint8_t UNUSED2 = 0;
    uint8_t Speed = 0;
    uint8_t Data = 0;
    uint8_t Parity = 0;
    uint8_t Stop = 0;
};

// Serial port 2 (model 11, slot 11): one spare byte fewer. 5 bytes.
struct TComm2 {
    uint8_t UNUSED = 0;
    uint8_t Speed = 0;
    uint8_t Data = 0;
    uint8_t Parity = 0;
    uint8_t Stop = 0;
};

// SSI encoder card (model 12). 23 bytes.
struct TKXK {
    TUnit AxisUnit = TUnit::Mms;
    double ProgramZero = 0;
    uint16_t EncoderResolution = 0;
    double UnitPerRevolution = 0;
    double ModuloValue = 0;             // the SSI number of points
    uint8_t EncoderDivisor = 0;
    uint8_t EncoderBits = 0;
};

// SSI servo axis card (model 13): the servo card without EncoderInvert and
// AxisModulo, then the SSI settings. 360 bytes.
struct TKXL {
    TUnit AxisUnit = TUnit::Mms;
    double ProgramZero = 0;
    double DefaultAcceleration = 0;
    double DefaultDeceleration = 0;
    double DefaultVelocity = 0;
    bool Sinus = false;
    THomeType HomeType = THomeType::Immediate;
    double HomeVelocity = 0;
    double HomeShift = 0;
    QString HomeInput;
    bool HomeCardInput = false;
    uint16_t Proportionnal = 0;
    uint16_t Derived = 0;
    uint16_t Integral = 0;
    uint16_t IntegralLimit = 0;
    uint16_t OutputVelocity = 0;
    uint16_t VelocityFeedForward = 0;
    uint16_t Global = 0;
    uint16_t DeadZone = 0;
    bool VoltageCommandInvert = false;
    double MaximalFollowingError = 0;
    double MinimalPositionError = 0;
    uint16_t EncoderResolution = 0;
    double UnitPerRevolution = 0;
    double ModuloValue = 0;
    bool ThrustsActivation = false;
    double MinimalThrust = 0;
    double MaximalThrust = 0;
    double SinusValue = 0;
    uint8_t EncoderDivisor = 0;
    uint8_t EncoderBits = 0;
};

// Servo axis card, new series (model 14): real gains, notch filter and analogue
// command settings. 411 bytes.
struct TKXM {
    TUnit AxisUnit = TUnit::Mms;
    double ProgramZero = 0;
    double DefaultAcceleration = 0;
    double DefaultDeceleration = 0;
    double DefaultVelocity = 0;
    bool Sinus = false;
    THomeType HomeType = THomeType::Immediate;
    double HomeVelocity = 0;
    double HomeShift = 0;
    QString HomeInput;
    bool HomeCardInput = false;
    double Proportionnal = 0;
    double Derived = 0;
    double Integral = 0;
    double OutputVelocity = 0;
    double VelocityFeedForward = 0;
    bool VoltageCommandInvert = false;
    double MaximalFollowingError = 0;
    double MinimalPositionError = 0;
    uint16_t EncoderResolution = 0;
    double UnitPerRevolution = 0;
    bool EncoderInvert = false;
    bool AxisModulo = false;
    double ModuloValue = 0;
    bool ThrustsActivation = false;
    double MinimalThrust = 0;
    double MaximalThrust = 0;
    double SinusValue = 0;
    bool FilterActivated = false;
    double CentralFrequency = 0;
    double BandWidth = 0;
    double Gain = 0;
    double VoltageCommandOffset = 0;
    double VoltageCommandMax = 0;
    double TorqueForward = 0;
};

// CANopen card (model 15): its settings live in the project file.
struct TKXN {};

// Stepper axis card, new series (model 17). 338 bytes.
struct TKXQ {
    TUnit AxisUnit = TUnit::Mms;
    double ProgramZero = 0;
    double DefaultAcceleration = 0;
    double DefaultDeceleration = 0;
    double DefaultVelocity = 0;
    bool Sinus = false;
    THomeType HomeType = THomeType::Immediate;
    double HomeVelocity = 0;
    double HomeShift = 0;
    QString HomeInput;
    bool HomeCardInput = false;
    uint16_t EncoderResolution = 0;     // motor steps per revolution
    double UnitPerRevolution = 0;
    bool MotorInvert = false;
    bool AxisModulo = false;
    double ModuloValue = 0;
    bool PulseInvert = false;
    uint16_t THigh = 0;                 // half microseconds
    uint16_t TSetupHold = 0;
    bool ThrustsActivation = false;
    double MinimalThrust = 0;
    double MaximalThrust = 0;
    double SinusValue = 0;
    bool EnableInvert = false;
    bool ILimitInvert = false;
};

struct TCard {
    QString Name;                       // at most 255 characters; empty for an empty slot
    QString Info;                       // at most 255 characters
    std::array<uint8_t, 100> Reserved{};
    TModel Model = TModel::None;
    TKXA KXA;
    TKXB KXB;
    TKXC KXC;
    TKXD KXD;
    TKXE KXE;
    TKXF KXF;
    TKXG KXG;
    TKXH KXH;
    TKXJ KXJ;
    TComm1 Comm1;
    TComm2 Comm2;
    TKXK KXK;
    TKXL KXL;
    TKXM KXM;
    TKXN KXN;
    TKXP KXP;
    TKXQ KXQ;
    // The record's bytes as last read or written (see the top of this file).
    std::array<uint8_t, kCardSize> Bytes{};
};

using TCardArray = std::array<TCard, kCardSlotCount>;

// True for the model bytes 0 to 17.
bool isKnownModel(uint8_t model);

// What a card is to the rack and to the task language: an axis (the encoders,
// the servos and the stepper), logic inputs or outputs, analog inputs or
// outputs, or none of these (an empty slot, the CANopen and serial cards).
enum class TCardClass : uint8_t { None, Axis, DigitalInput, DigitalOutput, AnalogInput, AnalogOutput };
TCardClass cardClass(TModel model);
inline bool isAxisModel(TModel model) { return cardClass(model) == TCardClass::Axis; }

// Size of a model's variant in bytes (0 for None and the CANopen card).
int variantSize(TModel model);

// Why the record's bytes (kCardSize of them) cannot be the record of that slot,
// or an empty text when they can: an unknown model byte, a serial-port model
// outside its slot, a text longer than its field.
QString checkCardBytes(const char* record, int slot);

// Reads every field from kCardSize bytes (every model's member, so a later
// change of model sees the bytes it overlays) and keeps the bytes.
void readCard(const char* record, TCard& card);

// The record's bytes: its stored bytes with the name, information, reserved
// bytes, model and the fields of its model's variant written over them. A
// field whose value is unchanged keeps its stored bytes. A real that does not
// fit in a 6-byte real keeps its stored bytes and clears *ok.
QByteArray cardBytes(const TCard& card, bool* ok = nullptr);

// Brings the stored bytes up to date with the fields (reals that do not fit
// keep their stored bytes).
void storeCard(TCard& card);

// Gives the record another model: the current variant is stored first, then the
// new model's variant is read from the same bytes, as when the variants overlay
// each other on disk. No default is written (see InitCard).
void changeModel(TCard& card, TModel model);

// The fields of the record's variant, one "Name=value" line each, texts as
// hexadecimal bytes, reals as the hexadecimal bits of the double (for
// diagnostics and tests).
QStringList describeVariant(const TCard& card);
