/*
 * Appends x86 machine code to the object buffer obj_, for 16-bit code that reaches 32-bit operands
 * through a prefix. An instruction is written strictly in order: prefix, opcode, ModRM byte,
 * displacement, immediate, and then done(). Pushes and pops also adjust depth_, which follows the
 * emitted instructions in sequence and knows nothing of jumps. Jumps return the position of their
 * displacement word, so one emitted before its target is known can be completed later through
 * ObjPatchJump.
 */
#include "compiler/gen/Encoder.h"
#include "compiler/base/CompileErrors.h"
#include <stdexcept>

namespace {
// Switches the one instruction that follows from 16-bit to 32-bit operands, so it must be written
// before the opcode each time.
constexpr uint8_t kOperandSize = 0x66;

// In this mode the rm field names a register instead of a memory address.
constexpr uint8_t kRegisterMode = 3;

// Packs two bits of mod, three of reg and three of rm: 3, 3, 0 gives 192 + 24 + 0 = D8h. Nothing
// is masked, so a field out of range would spill into its neighbour.
uint8_t modrmByte(uint8_t mod, uint8_t reg, uint8_t rm) { return static_cast<uint8_t>(mod * 64 + reg * 8 + rm); }

// Direct addressing is the exception among the NoDisp forms: it has no base register, and a 16-bit
// address follows the ModRM byte.
bool hasDisp16(Mod mod, Rm rm) { return mod == Mod::Disp16 || (mod == Mod::NoDisp && rm == Rm::Direct); }
}   // namespace

// ---- helpers ----

void TEncoder::modrm(Mod mod, uint8_t reg, Rm rm, uint16_t disp)
{
    // The processor expects the displacement right after this byte. A form without one ignores
    // disp, and Disp8 keeps only the low byte, which the processor sign-extends, so it covers -128
    // to 127.
    byte(modrmByte(code(mod), reg, code(rm)));
    if (hasDisp16(mod, rm))
        word(disp);
    else if (mod == Mod::Disp8)
        byte(static_cast<uint8_t>(disp));
}

// The source goes into the reg field and the destination into rm, so callers must pass the opcode
// variant with that direction. ADD AX, BX becomes 01h D8h.
void TEncoder::regReg(uint8_t opcode, uint8_t dst, uint8_t src)
{
    byte(opcode);
    byte(modrmByte(kRegisterMode, src, dst));
    done();
}

void TEncoder::regReg32(uint8_t opcode, uint8_t dst, uint8_t src)
{
    byte(kOperandSize);
    regReg(opcode, dst, src);
}

// For these opcodes the reg field selects the operation instead of a register. done() is left to
// the caller because an immediate may still have to follow.
void TEncoder::subCode(uint8_t opcode, uint8_t sub, uint8_t r)
{
    byte(opcode);
    byte(modrmByte(kRegisterMode, sub, r));
}

// Sets the 8-bit register to 1 or 0 from the current flags, so no instruction that changes flags
// may come between the comparison and this one.
void TEncoder::setcc(uint8_t condition, Reg8 r)
{
    byte(0x0F);
    byte(condition);
    byte(modrmByte(kRegisterMode, 0, code(r)));
    done();
}

// ---- fixed forms and data ----

void TEncoder::ObjInt(uint8_t n)
{
    byte(0xCD);
    byte(n);
    done();
}
void TEncoder::ObjWord(uint16_t w)
{
    word(w);
    done();
}
void TEncoder::ObjRet()
{
    byte(0xC3);
    done();
}
void TEncoder::ObjCld()
{
    byte(0xFC);
    done();
}
void TEncoder::ObjRepMovsb()
{
    byte(0xF3);
    byte(0xA4);
    done();
}
// A prefix is emitted by a call of its own and affects whichever instruction is written next.
void TEncoder::ObjPrefixES()
{
    byte(0x26);
    done();
}
void TEncoder::ObjPrefixCS()
{
    byte(0x2E);
    done();
}
void TEncoder::ObjPrefixDS()
{
    byte(0x3E);
    done();
}
void TEncoder::ObjPushImm16(uint16_t value)
{
    byte(0x68);
    word(value);
    depth_ += 2;
    done();
}

// The prefix widens the immediate to four bytes, so depth_ grows by 4 here and by 2 in the 16-bit
// form.
void TEncoder::ObjPushImm32(uint32_t value)
{
    byte(kOperandSize);
    byte(0x68);
    obj_.AppendDWord(value);
    depth_ += 4;
    done();
}

// ---- register in the opcode byte ----

void TEncoder::ObjPushReg16(Reg16 r)
{
    byte(0x50 + code(r));
    depth_ += 2;
    done();
}
void TEncoder::ObjPushReg32(Reg32 r)
{
    byte(kOperandSize);
    byte(0x50 + code(r));
    depth_ += 4;
    done();
}
void TEncoder::ObjPopReg16(Reg16 r)
{
    byte(0x58 + code(r));
    depth_ -= 2;
    done();
}
void TEncoder::ObjPopReg32(Reg32 r)
{
    byte(kOperandSize);
    byte(0x58 + code(r));
    depth_ -= 4;
    done();
}
// The segment number sits in bits 3 and 4 of the opcode: ES = 0 gives 06h, CS = 1 gives 0Eh, DS =
// 3 gives 1Eh. The formula holds for numbers 0 to 3 only.
void TEncoder::ObjPushSeg(SegReg s)
{
    byte(static_cast<uint8_t>(code(s) * 8 + 6));
    depth_ += 2;
    done();
}
// Not usable with CS: 1 * 8 + 7 is 0Fh, which introduces the two-byte opcodes.
void TEncoder::ObjPopSeg(SegReg s)
{
    byte(static_cast<uint8_t>(code(s) * 8 + 7));
    depth_ -= 2;
    done();
}
void TEncoder::ObjIncReg16(Reg16 r)
{
    byte(0x40 + code(r));
    done();
}
void TEncoder::ObjDecReg16(Reg16 r)
{
    byte(0x48 + code(r));
    done();
}
void TEncoder::ObjMovReg8Imm(Reg8 r, uint8_t value)
{
    byte(0xB0 + code(r));
    byte(value);
    done();
}

uint16_t TEncoder::ObjMovReg16Imm(Reg16 r, uint16_t value)
{
    byte(0xB8 + code(r));
    // Taken between opcode and immediate, so the caller gets the offset of the value itself and
    // can patch it later.
    const uint16_t at = obj_.ObjPosition();
    word(value);
    done();
    return at;
}

void TEncoder::ObjAddAXImm16(uint16_t value)
{
    byte(0x05);
    word(value);
    done();
}

// ---- register to register ----

void TEncoder::ObjMovReg8Reg8(Reg8 dst, Reg8 src) { regReg(0x88, code(dst), code(src)); }
void TEncoder::ObjXchgReg8(Reg8 a, Reg8 b) { regReg(0x86, code(b), code(a)); }
void TEncoder::ObjAddReg8(Reg8 dst, Reg8 src) { regReg(0x00, code(dst), code(src)); }
void TEncoder::ObjAddReg16(Reg16 dst, Reg16 src) { regReg(0x01, code(dst), code(src)); }
void TEncoder::ObjAddReg32(Reg32 dst, Reg32 src) { regReg32(0x01, code(dst), code(src)); }
void TEncoder::ObjSubReg8(Reg8 dst, Reg8 src) { regReg(0x28, code(dst), code(src)); }
void TEncoder::ObjSubReg16(Reg16 dst, Reg16 src) { regReg(0x29, code(dst), code(src)); }
void TEncoder::ObjSubReg32(Reg32 dst, Reg32 src) { regReg32(0x29, code(dst), code(src)); }
void TEncoder::ObjAndReg8(Reg8 dst, Reg8 src) { regReg(0x20, code(dst), code(src)); }
void TEncoder::ObjAndReg16(Reg16 dst, Reg16 src) { regReg(0x21, code(dst), code(src)); }
void TEncoder::ObjOrReg8(Reg8 dst, Reg8 src) { regReg(0x08, code(dst), code(src)); }
void TEncoder::ObjOrReg16(Reg16 dst, Reg16 src) { regReg(0x09, code(dst), code(src)); }
void TEncoder::ObjXorReg8(Reg8 dst, Reg8 src) { regReg(0x30, code(dst), code(src)); }
void TEncoder::ObjXorReg16(Reg16 dst, Reg16 src) { regReg(0x31, code(dst), code(src)); }
void TEncoder::ObjXorReg32(Reg32 dst, Reg32 src) { regReg32(0x31, code(dst), code(src)); }
// The comparisons change only the flags, as if src had been subtracted from dst; a SETcc or
// conditional jump then reads them.
void TEncoder::ObjCmpReg8(Reg8 dst, Reg8 src) { regReg(0x38, code(dst), code(src)); }
void TEncoder::ObjCmpReg16(Reg16 dst, Reg16 src) { regReg(0x39, code(dst), code(src)); }
void TEncoder::ObjCmpReg32(Reg32 dst, Reg32 src) { regReg32(0x39, code(dst), code(src)); }
// Takes the source first, unlike the moves above. The segment register has to occupy the reg
// field, which is why it is passed in the src position.
void TEncoder::ObjMovReg16Seg(SegReg s, Reg16 r) { regReg(0x8C, code(r), code(s)); }
// Also source first. This opcode loads from rm into reg, so the segment is again passed as src
// although it is the destination.
void TEncoder::ObjMovSegReg16(Reg16 r, SegReg s) { regReg(0x8E, code(r), code(s)); }

// ---- one register operand with a sub-code ----

void TEncoder::ObjShlReg8CL(Reg8 r)
{
    subCode(0xD2, 4, code(r));
    done();
}
void TEncoder::ObjShlReg16CL(Reg16 r)
{
    subCode(0xD3, 4, code(r));
    done();
}
void TEncoder::ObjShrReg8CL(Reg8 r)
{
    subCode(0xD2, 5, code(r));
    done();
}
void TEncoder::ObjShrReg16CL(Reg16 r)
{
    subCode(0xD3, 5, code(r));
    done();
}
void TEncoder::ObjShrReg32CL(Reg32 r)
{
    byte(kOperandSize);
    subCode(0xD3, 5, code(r));
    done();
}
void TEncoder::ObjShlReg16Imm(Reg16 r, uint8_t count)
{
    subCode(0xC1, 4, code(r));
    byte(count);
    done();
}
void TEncoder::ObjShrReg16Imm(Reg16 r, uint8_t count)
{
    subCode(0xC1, 5, code(r));
    byte(count);
    done();
}
void TEncoder::ObjMulReg8(Reg8 r)
{
    subCode(0xF6, 4, code(r));
    done();
}
void TEncoder::ObjMulReg16(Reg16 r)
{
    subCode(0xF7, 4, code(r));
    done();
}
void TEncoder::ObjMulReg32(Reg32 r)
{
    byte(kOperandSize);
    subCode(0xF7, 4, code(r));
    done();
}
// The instruction has separate source and destination fields; naming r in both gives r = r *
// value, of which the low 16 bits are kept.
void TEncoder::ObjImulReg16Imm(Reg16 r, uint16_t value)
{
    subCode(0x69, code(r), code(r));
    word(value);
    done();
}
void TEncoder::ObjDivReg8(Reg8 r)
{
    subCode(0xF6, 6, code(r));
    done();
}
// Divides DX:AX, so DX must be set up beforehand. A zero divisor or a quotient wider than 16 bits
// raises the processor's divide error.
void TEncoder::ObjDivReg16(Reg16 r)
{
    subCode(0xF7, 6, code(r));
    done();
}

// CDQ spreads the sign of EAX over EDX, because the division takes EDX:EAX as its dividend. Each
// of the two instructions needs its own prefix. The divisor must not be in EDX, which CDQ
// overwrites.
void TEncoder::ObjIdivReg32(Reg32 r)
{
    byte(kOperandSize);
    byte(0x99);   // CDQ
    byte(kOperandSize);
    subCode(0xF7, 7, code(r));
    done();
}

void TEncoder::ObjNegReg32(Reg32 r)
{
    byte(kOperandSize);
    subCode(0xF7, 3, code(r));
    done();
}
void TEncoder::ObjNotReg8(Reg8 r)
{
    subCode(0xF6, 2, code(r));
    done();
}
void TEncoder::ObjNotReg16(Reg16 r)
{
    subCode(0xF7, 2, code(r));
    done();
}
void TEncoder::ObjAndReg16Imm(Reg16 r, uint16_t value)
{
    subCode(0x81, 4, code(r));
    word(value);
    done();
}
void TEncoder::ObjCmpReg8Imm(Reg8 r, uint8_t value)
{
    subCode(0x80, 7, code(r));
    byte(value);
    done();
}
void TEncoder::ObjSete(Reg8 r) { setcc(0x94, r); }
void TEncoder::ObjSetne(Reg8 r) { setcc(0x95, r); }
// Below and above, here and in the next three, compare unsigned values.
void TEncoder::ObjSetb(Reg8 r) { setcc(0x92, r); }
void TEncoder::ObjSeta(Reg8 r) { setcc(0x97, r); }
void TEncoder::ObjSetbe(Reg8 r) { setcc(0x96, r); }
void TEncoder::ObjSetae(Reg8 r) { setcc(0x93, r); }
// Less and greater, from here on, compare signed values: FFFFh is less than 1 here but above it in
// the unsigned forms.
void TEncoder::ObjSetl(Reg8 r) { setcc(0x9C, r); }
void TEncoder::ObjSetg(Reg8 r) { setcc(0x9F, r); }
void TEncoder::ObjSetle(Reg8 r) { setcc(0x9E, r); }
void TEncoder::ObjSetge(Reg8 r) { setcc(0x9D, r); }

// ---- bit operations ----

void TEncoder::bitTest(uint8_t opcode, uint8_t modrmValue)
{
    byte(0x0F);
    byte(opcode);
    byte(modrmValue);
}

// Copies the chosen bit into the carry flag, where ObjJc and ObjJnc can test it. Sub-code 4 makes
// this a plain test; ObjBtcImm uses 7 with the same opcode and also flips the bit.
void TEncoder::ObjBtImm(Reg16 r, uint8_t bit)
{
    bitTest(0xBA, modrmByte(kRegisterMode, 4, code(r)));
    byte(bit);
    done();
}

void TEncoder::ObjBtImm(Mod mod, Rm rm, uint8_t bit)
{
    // There is no parameter for a displacement, so forms that need one are refused. The check
    // precedes the first byte, so a refused call leaves the buffer unchanged.
    if (hasDisp16(mod, rm) || mod == Mod::Disp8)
        throw std::invalid_argument("ObjBtImm: addressing form needs a displacement");
    bitTest(0xBA, modrmByte(code(mod), 4, code(rm)));
    byte(bit);
    done();
}

void TEncoder::ObjBtcImm(Reg16 r, uint8_t bit)
{
    bitTest(0xBA, modrmByte(kRegisterMode, 7, code(r)));
    byte(bit);
    done();
}
void TEncoder::ObjBtsReg16(Reg16 dst, Reg16 bit)
{
    // The register with the bit number takes the reg field and the changed register takes rm.
    bitTest(0xAB, modrmByte(kRegisterMode, code(bit), code(dst)));
    done();
}
void TEncoder::ObjBtrReg16(Reg16 dst, Reg16 bit)
{
    bitTest(0xB3, modrmByte(kRegisterMode, code(bit), code(dst)));
    done();
}

void TEncoder::ObjBtsReg32(Reg32 dst, Reg32 bit)
{
    byte(kOperandSize);
    bitTest(0xAB, modrmByte(kRegisterMode, code(bit), code(dst)));
    done();
}

void TEncoder::ObjBtrReg32(Reg32 dst, Reg32 bit)
{
    byte(kOperandSize);
    bitTest(0xB3, modrmByte(kRegisterMode, code(bit), code(dst)));
    done();
}

// ---- memory operands ----

void TEncoder::ObjMovReg8Mem(Mod mod, Reg8 reg, Rm rm, uint16_t disp)
{
    // 8Ah and 8Bh load, 88h and 89h store; the register is in the reg field either way, so the
    // opcode alone decides the direction.
    byte(0x8A);
    modrm(mod, code(reg), rm, disp);
    done();
}
void TEncoder::ObjMovReg16Mem(Mod mod, Reg16 reg, Rm rm, uint16_t disp)
{
    byte(0x8B);
    modrm(mod, code(reg), rm, disp);
    done();
}
void TEncoder::ObjMovMemReg8(Mod mod, Reg8 reg, Rm rm, uint16_t disp)
{
    byte(0x88);
    modrm(mod, code(reg), rm, disp);
    done();
}
void TEncoder::ObjMovMemReg16(Mod mod, Reg16 reg, Rm rm, uint16_t disp)
{
    byte(0x89);
    modrm(mod, code(reg), rm, disp);
    done();
}

// The address belongs to the ModRM part and therefore comes before the value: C7h 06h, address,
// value.
void TEncoder::ObjMovMemImm16(uint16_t address, uint16_t value)
{
    byte(0xC7);
    modrm(Mod::NoDisp, 0, Rm::Direct, address);
    word(value);
    done();
}

void TEncoder::ObjPushMem16(Mod mod, Rm rm, uint16_t disp)
{
    byte(0xFF);
    modrm(mod, 6, rm, disp);
    depth_ += 2;
    done();
}

void TEncoder::ObjPushMem32(Mod mod, Rm rm, uint16_t disp)
{
    byte(kOperandSize);
    byte(0xFF);
    modrm(mod, 6, rm, disp);
    depth_ += 4;
    done();
}

void TEncoder::ObjPushMem16NoDisp(Rm rm)
{
    // Direct addressing would need an address this signature cannot pass. The exception comes
    // before any byte is written or depth_ changes.
    if (hasDisp16(Mod::NoDisp, rm))
        throw std::invalid_argument("ObjPushMem16NoDisp: addressing form needs a displacement");
    byte(0xFF);
    byte(modrmByte(code(Mod::NoDisp), 6, code(rm)));
    depth_ += 2;
    done();
}

void TEncoder::ObjPopMem16(Mod mod, Rm rm, uint16_t disp)
{
    byte(0x8F);
    modrm(mod, 0, rm, disp);
    depth_ -= 2;
    done();
}

void TEncoder::ObjPopMem32(Mod mod, Rm rm, uint16_t disp)
{
    byte(kOperandSize);
    byte(0x8F);
    modrm(mod, 0, rm, disp);
    depth_ -= 4;
    done();
}

// ---- jumps, call and corrections ----

// IP wraps at the end of the 64 KB code segment, so a 16-bit displacement
// taken modulo 65536 reaches every offset of the segment, backwards or
// forwards; the task's code never leaves its segment ("Task too big").
uint16_t TEncoder::Displacement(uint16_t at, uint16_t target)
{
    // The processor adds the displacement to the offset after the word, hence at + 2. With at =
    // 0100h, target 0150h gives 004Eh and target 00F0h gives FFEEh, which wraps backwards.
    return static_cast<uint16_t>(target - (at + 2));
}

uint16_t TEncoder::jump(TJumpTarget target)
{
    const uint16_t at = obj_.ObjPosition();
    // An unknown target gets 0 as a placeholder. The caller must keep the returned position and
    // pass it to ObjPatchJump, or the jump would simply fall through to the next instruction.
    word(target.IsKnown() ? Displacement(at, target.Position()) : 0);
    done();
    return at;
}

// The long form with a 16-bit displacement is used whatever the distance, so the instruction's
// size is settled before the target is known and a later patch fits.
uint16_t TEncoder::ObjJnc(TJumpTarget target)
{
    byte(0x0F);
    byte(0x83);
    return jump(target);
}
uint16_t TEncoder::ObjJc(TJumpTarget target)
{
    byte(0x0F);
    byte(0x82);
    return jump(target);
}
uint16_t TEncoder::ObjJa(TJumpTarget target)
{
    byte(0x0F);
    byte(0x87);
    return jump(target);
}
uint16_t TEncoder::ObjJe(TJumpTarget target)
{
    byte(0x0F);
    byte(0x84);
    return jump(target);
}
uint16_t TEncoder::ObjJo(TJumpTarget target)
{
    byte(0x0F);
    byte(0x80);
    return jump(target);
}
uint16_t TEncoder::ObjJmp(TJumpTarget target)
{
    byte(0xE9);
    return jump(target);
}
// depth_ stays as it is, since the return address is gone again once the callee returns.
uint16_t TEncoder::ObjCall(TJumpTarget target)
{
    byte(0xE8);
    return jump(target);
}

// With displacement 0 the call lands on the very next instruction and leaves that instruction's
// offset on the stack. No return takes it off, so unlike ObjCall this one counts the two bytes.
void TEncoder::ObjCallNext()
{
    byte(0xE8);
    word(0);
    depth_ += 2;
    done();
}

// at must be a position returned by one of the jump methods, as the displacement is computed
// relative to it.
void TEncoder::ObjPatchJump(uint16_t at, TJumpTarget target)
{
    if (!target.IsKnown())
        throw std::invalid_argument("ObjPatchJump: the target is not known yet");
    obj_.PatchWord(at, Displacement(at, target.Position()));
}

// Writes the value as given, for immediates and addresses; jump displacements go through
// ObjPatchJump.
void TEncoder::ObjPatchWord(uint16_t at, uint16_t value) { obj_.PatchWord(at, value); }

// Adds 2 modulo 65536 before writing, so FFFEh is stored as 0.
void TEncoder::ObjPatchWordPlus2(uint16_t at, uint16_t value) { obj_.PatchWord(at, static_cast<uint16_t>(value + 2)); }
