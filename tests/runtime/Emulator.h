#pragma once
// Runs generated code in a 16-bit real-mode x86 emulator (unicorn) with a stub
// of the controller's runtime behind INT 0EDh (runtime functions), INT 0ECh
// (scheduler) and INT 0EBh (next task). The code runs in its own segment, DS
// is the controller's data segment 2000h, the stack has a segment of its own.
// Every runtime call is logged.
#include "compiler/gen/RuntimeFunctions.h"
#include <QByteArray>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

struct uc_struct;

// One argument of a runtime call as the stub read it from the stack.
struct RuntimeArgument {
    char kind;         // 'w' word, 'l' long, 'f' far address
    uint32_t value;    // the word, the long, or segment << 16 | offset
    uint16_t segment() const { return static_cast<uint16_t>(value >> 16); }
    uint16_t offset() const { return static_cast<uint16_t>(value); }
};

struct RuntimeCall {
    uint8_t interrupt;            // 0EDh, 0ECh or 0EBh
    RuntimeKind kind = RuntimeKind::System;
    uint8_t number = 0;
    std::string name;             // the function's comment in the table
    std::vector<RuntimeArgument> arguments;   // in push order
    uint16_t ip = 0;              // address of the instruction after the INT
    uint16_t sp = 0;   // SP once the runtime removed the arguments
};

class TEmulator {
public:
    static constexpr uint16_t kCodeSegment = 0x1000;
    static constexpr uint16_t kDataSegment = 0x2000;
    static constexpr uint16_t kStackSegment = 0x3000;
    static constexpr uint16_t kStackTop = 0xFFF0;
    // Saved variables of the stub, read by ReadSavedVar.
    static constexpr uint16_t kSavedSegment = 0x4000;

    TEmulator();
    ~TEmulator();
    TEmulator(const TEmulator&) = delete;
    TEmulator& operator=(const TEmulator&) = delete;

    // Memory
    void Write(uint16_t segment, uint16_t offset, const QByteArray& bytes);
    QByteArray Read(uint16_t segment, uint16_t offset, int count) const;
    void WriteData(uint16_t offset, const QByteArray& bytes) { Write(kDataSegment, offset, bytes); }
    QByteArray ReadData(uint16_t offset, int count) const { return Read(kDataSegment, offset, count); }
    uint16_t DataWord(uint16_t offset) const;
    void LoadCode(const QByteArray& code, uint16_t at = 0) { Write(kCodeSegment, at, code); }

    // The stack
    uint16_t SP() const;
    uint16_t StackWord(int index) const;     // index 0 is the word on top
    uint32_t StackLong(int index) const;     // the long whose low word is word `index`
    void Push16(uint16_t value);
    void Push32(uint32_t value);

    // Registers by unicorn's register id
    uint32_t Register(int id) const;
    void SetRegister(int id, uint32_t value);

    // Runs from CS:start until CS:end is reached, at most maxInstructions.
    // Returns "" on success, else what went wrong (a fault, an interrupt the
    // runtime does not have, a runtime function the stub cannot serve, the
    // instruction limit).
    std::string Run(uint16_t start, uint16_t end, uint64_t maxInstructions = 1000000);
    // Runs a task's code from codeSegment:entry until it gives the processor
    // to the next task (INT 0EBh) right before its jump back to loopStart: one
    // pass of a PROG, the yields of its CALL and GOTO statements included.
    // "" or what went wrong.
    std::string RunPass(uint16_t codeSegment, uint16_t entry, uint16_t loopStart, uint64_t maxInstructions = 1000000);

    const std::vector<RuntimeCall>& Calls() const { return calls_; }

    // The line markers of the debug code option (the runtime's Debug call
    // with the line number), each with the stack pointer after the call took
    // its argument and the depth of near calls (SUB calls) it was made at.
    // With TrackCallDepth on, a balanced task reaches every marker with SP at
    // kStackTop less one return address per open call.
    struct LineMarker {
        uint16_t line;
        uint16_t sp;
        int callDepth;
    };
    const std::vector<LineMarker>& Markers() const { return markers_; }
    // Follows every near CALL and RET the code runs (costs a callback per
    // instruction, so only the tests that check the markers turn it on).
    void TrackCallDepth();
    // The answers of runtime functions the stub has no model for: the value
    // put in AX (or DX:AX) when the function is called.
    std::map<std::pair<RuntimeKind, uint8_t>, uint32_t> Answers;
    // The devices behind the channels, by device code (the channel byte):
    // what "Print" and "Write char" wrote to each, and the lines "ReadComOk"
    // reads from each, one per variable, in order.
    std::map<uint16_t, QByteArray> Printed;
    std::map<uint16_t, std::deque<QByteArray>> Typed;
    // The rack's digital cards, by card ordinal: the 32 inputs "GetETOR"
    // answers, the 16 outputs "SetSTOR" changes under its mask and "GetSTOR"
    // answers. The clock: day, month, year and hours, minutes, seconds as
    // "Set Date" and "Set Time" set them and "Get Date" and "Get Time" give
    // them back (with the day of the week after the year).
    std::map<uint16_t, uint32_t> Inputs;
    std::map<uint16_t, uint16_t> Outputs;
    uint16_t Date[3] = {1, 1, 2000};
    uint16_t Time[3] = {0, 0, 0};
    // The cards of the rack: the real parameters written, by slot and
    // parameter number, and the PLC output images, by output card number.
    std::map<std::pair<uint16_t, uint16_t>, double> CardParameters;
    std::map<uint16_t, uint16_t> PlcOutputs;

private:
    friend struct RuntimeStub;
    static void onInterrupt(uc_struct* uc, uint32_t number, void* self);
    static void onCode(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    void interrupt(uint32_t number);
    void fail(const std::string& what);

    uc_struct* uc_ = nullptr;
    std::vector<RuntimeCall> calls_;
    std::vector<LineMarker> markers_;
    bool trackingCalls_ = false;
    int callDepth_ = 0;
    std::string error_;
    bool stopAtNextTask_ = false;
    bool nextTaskReached_ = false;
    uint16_t loopStart_ = 0;
};
