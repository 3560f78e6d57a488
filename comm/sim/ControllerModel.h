#pragma once
// The simulated controller: what quilder-sim answers from. It holds the state
// a real controller keeps (1 MiB of RAM, the user flash and its bank, the save
// table and its validity flag, per-slot card parameters and status records,
// task states with trace lines and loads, inputs and outputs per card, the
// clock, the watchdog contact, the program name, date and time, the
// operating-system version and image, the oscilloscope's state machine and
// samples) and answers every message code 0 to 52 from it. It also takes the
// operating-system update frames and the memory-clear byte streams.
//
// The model knows nothing of the line: the simulator (Simulator.h) frames,
// paces and spoils replies. The model's own faults are those of a controller
// that answers but refuses or errs: false ok flags, a wrong byte sum, a bad
// card signature.
#include "model/protocol/Messages.h"

#include <QByteArray>
#include <QDateTime>
#include <array>
#include <map>
#include <vector>

// Faults the controller itself shows (the link stays sound).
struct TModelFaults {
    bool falseOkFlags = false;    // okToProg, RamToBankOk, BankOk, savedVarOk answer False
    bool wrongByteSum = false;    // userCrc is the block's sum plus one
    bool badSignature = false;    // _SIGNATURE of every slot reads 0, as from a card of another kind
};

// The rack's fixed card set: a 16-input card in A, an 8-output card in B and a
// CANopen card in C (identification bytes 84h, A3h, 88h); D to J empty.
constexpr int kSimSlots = 10;
constexpr std::array<uint8_t, kSimSlots> kSimCardIds = {0x84, 0xA3, 0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

struct TSimTask {
    TStatus status = TStatus::Halted;
    uint16_t trace = 1;     // current line
    uint16_t lines = 20;    // a running task walks lines 1..lines
    uint16_t load = 0;      // tenths of a per cent
};

class TControllerModel {
public:
    static constexpr int kMemorySize = 1 << 20;
    static constexpr int kTaskCount = 65;
    static constexpr uint32_t kImageBase = 0xFA000;
    static constexpr uint32_t kProgramInfo = kImageBase + 445;

    TControllerModel();

    // The reply to one request: header and the fields of its code; longueur
    // is the reply's full length (replyLength of the request).
    tInfoVersPC answer(const tInfoDuPC& request);

    // One operating-system update frame's record (Len word first); the reply
    // record to frame back, empty when the controller is not in its
    // programming mode.
    QByteArray osFrame(const QByteArray& record);
    bool programmingMode() const { return programming_; }

    // Raw bytes outside frames: the memory-clear streams "EU..." (user program)
    // and "ES..." (operating system), taken when the controller starts.
    void rawByte(uint8_t byte);

    // State, open to the simulator's users and tests.
    TModelFaults faults;
    std::vector<uint8_t> memory;       // RAM, linear addresses
    std::vector<uint8_t> userFlash;    // pages 0..7 at i x 64 KiB, the image at FA000h
    std::vector<uint8_t> bank;         // the flash bank: a copy of the program
    bool bankValid = false;
    std::map<uint16_t, tTypeBase> saveTable;
    bool saveTableOk = true;
    std::array<tParams, kSimSlots> params{};
    std::array<TCardStatus, kSimSlots> cardStatus{};
    std::array<uint32_t, kSimSlots + 1> inputs{};    // by rank among the input cards, from 1
    std::array<uint16_t, kSimSlots + 1> outputs{};   // by rank among the output cards, from 1
    std::array<TSimTask, kTaskCount> tasks{};
    bool running = false;
    qint64 clockOffsetSeconds = 0;                   // controller clock = host clock + offset
    TTvkStatus status;                               // WatchDog follows cnOk
    bool cnOk = true;                                // the watchdog contact: closed while all is well
    // The stored program's name, date and time: bytes 445 to 475 of its image
    // in the user flash, erased flash (bytes FFh) when there is none.
    TTvkInfo programInfo() const;
    void setProgramInfo(const TTvkInfo& info);
    // The version the compiled images ask for at least (2.1).
    QString version = QStringLiteral("2.1");
    QByteArray osImage;
    int memoryClears = 0;                            // user-program erases taken
    int systemClears = 0;                            // operating-system erases taken
    // Oscilloscope.
    tConfigScope scopeConfig;
    tEtatScope scopeState = tEtatScope::vide;
    int scopeSample = 0;                             // next sample index of the readout
    QDateTime scopeStarted;

private:
    void setVar(const TFarAddress& at, const tTypeBase& value, uint8_t size);
    tTypeBase getVar(const TFarAddress& at, uint8_t size) const;
    void writeRom(const tInfoDuPC& q, tInfoVersPC& a);
    void advanceTasks();
    void advanceScope();
    void readScope(tInfoVersPC& a, bool first);
    tTypeBase sample(int variable, int index) const;
    tTypeBase watchValue(const TDataRequest& r) const;
    void taskCommand(tMessagePC code, uint8_t task);
    void setOutputs(uint8_t rank, uint16_t value, uint16_t bits);
    void syncCardStatus();
    void startCan(uint8_t posCan, bool on);
    void eraseUserProgram();

    bool programming_ = false;
    uint16_t osBlocks_ = 0;
    QByteArray osIncoming_;
    uint8_t lastRaw_ = 0;
    int clearPairs_ = 0;
    uint8_t clearKind_ = 0;
};
