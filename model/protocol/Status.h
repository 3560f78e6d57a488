#pragma once
// The status records the controller sends back to the poll requests, and the
// watch-list records of the terminal: task states, controller status and
// program information, a card's live status in its per-model forms, and the
// 40-entry request and answer tables. Their byte layouts are the wire layouts;
// each is read and written field by field by the codecs declared at the end.
#include "model/protocol/Values.h"

#include <array>
#include <cstdint>

// ---------------------------------------------------------------------------
// Task states.

enum class TStatus : uint8_t { Halted = 0, Suspended = 1, Running = 2 };

// One task's state and current line. The same 3 bytes are read as the task's
// load in tenths (Charge, the first two bytes) in the entries after the states.
struct TTaskStatus {
    static constexpr int kSize = 3;
    TStatus Status = TStatus::Halted;
    uint16_t Trace = 0;

    uint16_t Charge() const { return uint16_t(uint8_t(Status) | (Trace & 0xFF) << 8); }
    void setCharge(uint16_t load);
    friend bool operator==(const TTaskStatus&, const TTaskStatus&) = default;
};

// ---------------------------------------------------------------------------
// Controller status and program information.

struct TTvkStatus {
    static constexpr int kSize = 2;
    bool WatchDog = false;           // the watchdog contact
    uint8_t StatusDisplay = 0;
    friend bool operator==(const TTvkStatus&, const TTvkStatus&) = default;
};

// Name, date and time of the program stored in the controller.
struct TTvkInfo {
    static constexpr int kSize = 31;
    TShortString<8> ProgramName;
    TShortString<10> ProgramDate;
    TShortString<10> ProgramTime;
    friend bool operator==(const TTvkInfo&, const TTvkInfo&) = default;
};

// ---------------------------------------------------------------------------
// A card's live status. Its 104 bytes hold one of the forms below, chosen by
// the card model in the slot (the form is not tagged: the reader knows the
// model from the project).

// Encoder cards (first series, SSI, new series).
struct TKXAStatus {
    static constexpr int kSize = 7;
    double Position = 0;
    uint8_t Flags = 0;
    friend bool operator==(const TKXAStatus&, const TKXAStatus&) = default;
};
using TKXKStatus = TKXAStatus;
using TKXPStatus = TKXAStatus;

// Servo cards (first series, SSI, new series): following error, speed and
// command voltage beside the position.
struct TKXBStatus {
    static constexpr int kSize = 25;
    double Position = 0;
    double Fe = 0;
    double Vitesse = 0;
    double Voltage = 0;
    uint8_t Flags = 0;
    friend bool operator==(const TKXBStatus&, const TKXBStatus&) = default;
};
using TKXLStatus = TKXBStatus;
using TKXMStatus = TKXBStatus;

// 8-output card.
struct TKXFStatus {
    static constexpr int kSize = 2;
    uint8_t Outputs = 0;             // bit i-1 = output i
    bool Fault = false;
    friend bool operator==(const TKXFStatus&, const TKXFStatus&) = default;
};

// Stepper card, new series.
struct TKXQStatus {
    static constexpr int kSize = 13;
    double Position = 0;
    double Vitesse = 0;
    uint8_t Flags = 0;
    friend bool operator==(const TKXQStatus&, const TKXQStatus&) = default;
};

// CANopen card.
struct TKXNStatus {
    static constexpr int kSize = 104;
    bool Error = false;
    uint16_t ErrorCounter = 0;
    uint8_t State = 0;
    int32_t ServerSDORxCounter = 0;
    int32_t ServerSDOTxCounter = 0;
    int32_t ClientSDOTxCounter = 0;
    int32_t ClientSDORxCounter = 0;
    std::array<int32_t, 8> TxPDOCounter{};
    std::array<int32_t, 8> RxPDOCounter{};
    int32_t TxCanCounter = 0;
    int32_t RxCanCounter = 0;
    bool SDOReceived = false;
    uint16_t SDOIndex = 0;
    uint16_t SDOSubIndex = 0;
    bool TestInProgress = false;
    double Erreur = 0;
    friend bool operator==(const TKXNStatus&, const TKXNStatus&) = default;
};

struct TCardStatus {
    static constexpr int kSize = 104;
    std::array<uint8_t, kSize> bytes{};

    // The record forms, decoded from the bytes.
    TKXAStatus KXAStatus() const;    // encoder card
    TKXBStatus KXBStatus() const;    // servo card
    uint8_t KXCStatus() const { return bytes[0]; }                        // 8 inputs, bit i-1 = input i
    std::array<uint8_t, 2> KXDStatus() const { return {bytes[0], bytes[1]}; }   // 16 inputs, by block
    std::array<uint8_t, 3> KXEStatus() const { return {bytes[0], bytes[1], bytes[2]}; }   // 24 inputs
    TKXFStatus KXFStatus() const;    // 8 outputs
    std::array<uint8_t, 2> KXGStatus() const { return {bytes[0], bytes[1]}; }   // 16 outputs, by block
    std::array<double, 4> KXHStatus() const;   // 4 analogue inputs
    std::array<double, 2> KXJStatus() const;   // 2 analogue outputs
    TKXKStatus KXKStatus() const { return KXAStatus(); }   // SSI encoder card
    TKXLStatus KXLStatus() const { return KXBStatus(); }   // SSI servo card
    TKXMStatus KXMStatus() const { return KXBStatus(); }   // servo card, new series
    TKXNStatus KXNStatus() const;    // CANopen card
    TKXPStatus KXPStatus() const { return KXAStatus(); }   // encoder card, new series
    TKXQStatus KXQStatus() const;    // stepper card, new series

    // Writing a form: its bytes from offset 0; the bytes after it are kept.
    // Reals out of the 6-byte range throw Real48RangeError.
    void set(const TKXAStatus& s);
    void set(const TKXBStatus& s);
    void set(const TKXFStatus& s);
    void set(const TKXQStatus& s);
    void set(const TKXNStatus& s);
    void setReals(const double* values, int count);   // the analogue forms

    friend bool operator==(const TCardStatus&, const TCardStatus&) = default;
};

// ---------------------------------------------------------------------------
// The terminal's watch list: what the poll thread asks for (TRequest) and what
// the controller answers (TAnswer), entry n answering request entry n.

enum class TDataType : uint8_t { NoneType = 0, CardStatusType = 1, AdressStatusType = 2, VariableStatusType = 3 };

// One watch request. The fields after DataType are overlaid by kind: only those
// of its DataType go on the wire.
struct TDataRequest {
    static constexpr int kSize = 6;
    TDataType DataType = TDataType::NoneType;
    // CardStatusType
    uint8_t CardInfoType = 0;
    uint8_t CardNumber = 0;          // slot 0..9
    // AdressStatusType
    TFarAddress Adress;
    uint8_t AdressSize = 0;
    // VariableStatusType
    uint16_t Number = 0;             // saved-variable number
    uint8_t VariableSize = 0;
    friend bool operator==(const TDataRequest&, const TDataRequest&) = default;
};

constexpr int kDataNumbers = 40;

struct TRequest {
    static constexpr int kSize = 1 + kDataNumbers * TDataRequest::kSize;
    uint8_t NumberOfRequest = 0;     // 0..40
    std::array<TDataRequest, kDataNumbers> DataRequestTab{};   // [0] is entry 1
    friend bool operator==(const TRequest&, const TRequest&) = default;
};
static_assert(TRequest::kSize == 241);

struct TAnswer {
    static constexpr int kSize = 1 + kDataNumbers * tTypeBase::kSize;
    uint8_t NumberOfAnswer = 0;
    std::array<tTypeBase, kDataNumbers> DataAnswerTab{};       // [0] answers entry 1
    friend bool operator==(const TAnswer&, const TAnswer&) = default;
};
static_assert(TAnswer::kSize == 241);

// Field-by-field codecs, at the records' exact widths.
void writeValue(ByteWriter& w, const TTaskStatus& v);
void readValue(ByteReader& r, TTaskStatus& v);
void writeValue(ByteWriter& w, const TTvkStatus& v);
void readValue(ByteReader& r, TTvkStatus& v);
void writeValue(ByteWriter& w, const TTvkInfo& v);
void readValue(ByteReader& r, TTvkInfo& v);
void writeValue(ByteWriter& w, const TCardStatus& v);
void readValue(ByteReader& r, TCardStatus& v);
void writeValue(ByteWriter& w, const TDataRequest& v);
void readValue(ByteReader& r, TDataRequest& v);
void writeValue(ByteWriter& w, const TRequest& v);
void readValue(ByteReader& r, TRequest& v);
void writeValue(ByteWriter& w, const TAnswer& v);
void readValue(ByteReader& r, TAnswer& v);
