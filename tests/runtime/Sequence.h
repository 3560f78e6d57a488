#pragma once
// A code generator writing into memory beside the emulator that runs what it
// wrote: the tests build a sequence with GeneAsm routines, run it, and read
// the stack and the data segment.
#include "compiler/gen/CodeGen.h"
#include "tests/runtime/Emulator.h"
#include <QByteArray>
#include <string>
#include <vector>

class TSequence {
public:
    TSequence();

    TObjectFile Obj;
    TListing Listing;
    TCodeGenerator Gen;
    TEmulator Emu;

    // Temporaries handed to the generator, upward from 0100h.
    std::vector<uint16_t> Temps;

    // Loads the code at CS:codeOffset and runs it from its first to its last
    // byte; "" on success.
    std::string Run(uint16_t codeOffset = 0);

    // Bytes the sequence left on the stack.
    int StackBytes() const { return TEmulator::kStackTop - Emu.SP(); }

    // Operands in the data segment, upward from 8000h: the address of the value.
    uint16_t PlaceReal(double value);
    uint16_t PlaceString(const QByteArray& characters);
    uint16_t PlaceBytes(const QByteArray& bytes);

    double RealAt(uint16_t segment, uint16_t offset) const;
    QByteArray StringAt(uint16_t segment, uint16_t offset) const;
    // The far address on top of the stack (offset on top, segment below).
    uint16_t TopSegment() const { return Emu.StackWord(1); }
    uint16_t TopOffset() const { return Emu.StackWord(0); }

private:
    uint16_t nextTemp_ = 0x0100;
    uint16_t nextData_ = 0x8000;
};
