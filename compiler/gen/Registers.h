#pragma once
// Registers and addressing fields of the instruction encoder, typed by what
// they are: an 8-bit register cannot stand where a 16-bit one is meant, a
// segment register is no general register, and a ModR/M mode is not a number.
// The values are the processor's own encoding.
#include "compiler/gen/GenStage.h"
#include <cstdint>

enum class Reg8 : uint8_t { AL, CL, DL, BL, AH, CH, DH, BH };
enum class Reg16 : uint8_t { AX, CX, DX, BX, SP, BP, SI, DI };
// 32-bit registers, used with the operand-size prefix.
enum class Reg32 : uint8_t { EAX, ECX, EDX, EBX, ESP, EBP, ESI, EDI };
enum class SegReg : uint8_t { ES, CS, SS, DS };

// The mode of a memory operand (the ModR/M byte's mod field); register
// operands are the register forms' own business.
enum class Mod : uint8_t {
    NoDisp = 0,   // [SI], [DI], or a direct address with Rm::Direct (which has a disp16)
    Disp8 = 1,   // never produced by the code generator
    Disp16 = 2,   // [SI+disp16]
};
// The base of a memory operand (the ModR/M byte's rm field) in the forms the
// code generator uses.
enum class Rm : uint8_t { SI = 4, DI = 5, Direct = 6 };

constexpr uint8_t code(Reg8 r) { return static_cast<uint8_t>(r); }
constexpr uint8_t code(Reg16 r) { return static_cast<uint8_t>(r); }
constexpr uint8_t code(Reg32 r) { return static_cast<uint8_t>(r); }
constexpr uint8_t code(SegReg r) { return static_cast<uint8_t>(r); }
constexpr uint8_t code(Mod m) { return static_cast<uint8_t>(m); }
constexpr uint8_t code(Rm m) { return static_cast<uint8_t>(m); }

// The registers by their assembler names, for code that reads like the listing.
namespace reg {
using enum Reg8;
using enum Reg16;
using enum Reg32;
using enum SegReg;
}   // namespace reg
