#pragma once
// A compiled project loaded into the emulator the way the controller loads a
// download: the controller image <project>.BIN, refused when its CRC is wrong,
// gives the 33 task entries; a task runs from its entry's code segment and
// offset, with the flash page that its entry names selected at segment 6000h
// (the page file <project>.B0<page>). The layout is read here byte by byte,
// independently of the compiler's writers.
#include "tests/runtime/Emulator.h"
#include <QString>
#include <array>
#include <string>

struct TControllerTask {
    uint16_t StackOffset = 0, StackSegment = 0, CodeOffset = 0, CodeSegment = 0;
    uint8_t AutoStart = 0, PageFlash = 0, Rapide = 0;
    uint16_t DataSeg = 0;
    bool Present() const { return CodeSegment != 0; }
};

class TControllerProject {
public:
    static constexpr uint16_t kFlashSegment = 0x6000;

    // Reads <folder>/<project>.BIN; "" or what is wrong with it.
    std::string Load(const QString& folder, const QString& project);
    const std::array<TControllerTask, 33>& Tasks() const { return tasks_; }
    // Selects the task's flash page (its page file at 6000:0000) and runs one
    // pass of the task: from its entry to the yield before its jump back to
    // the start of its loop.
    std::string RunPass(TEmulator& emu, int record) const;

    // CRC-16/XMODEM computed bit by bit (polynomial 1021h, initial value 0).
    static uint16_t Crc16(const QByteArray& bytes);

private:
    QString folder_, project_;
    std::array<TControllerTask, 33> tasks_{};
};
