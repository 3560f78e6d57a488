#pragma once
// Register numbers and addressing fields of the instruction encoder: the
// processor's own encoding, passed as small integers.
#include "compiler/gen/GenStage.h"
#include <cstdint>

namespace reg {
// 16-bit registers
constexpr uint8_t AX = 0, CX = 1, DX = 2, BX = 3, SP = 4, BP = 5, SI = 6, DI = 7;
// 8-bit registers
constexpr uint8_t AL = 0, CL = 1, DL = 2, BL = 3, AH = 4, CH = 5, DH = 6, BH = 7;
// 32-bit registers (with the operand-size prefix)
constexpr uint8_t EAX = 0, ECX = 1, EDX = 2, EBX = 3, ESP = 4, EBP = 5, ESI = 6, EDI = 7;
// segment registers
constexpr uint8_t ES = 0, CS = 1, SS = 2, DS = 3;
}

// The ModR/M fields of the 16-bit addressing forms the code generator uses.
namespace addr {
constexpr uint8_t ModNoDisp = 0;     // [SI], [DI], or a direct address with rm Direct
constexpr uint8_t ModDisp8 = 1;      // never produced by the code generator
constexpr uint8_t ModDisp16 = 2;     // [SI+disp16]
constexpr uint8_t ModRegister = 3;   // a register operand
constexpr uint8_t RmSI = 4, RmDI = 5, RmDirect = 6;
}
