#include "compiler/gen/Encoder.h"
#include "compiler/base/CompileErrors.h"
#include <stdexcept>

namespace {
constexpr uint8_t kOperandSize = 0x66;

uint8_t modrmByte(uint8_t mod, uint8_t reg, uint8_t rm)
{
    return static_cast<uint8_t>(mod * 64 + reg * 8 + rm);
}

bool hasDisp16(uint8_t mod, uint8_t rm)
{
    return mod == 2 || (mod == 0 && rm == 6);
}
}

// ---- helpers ----

void TEncoder::modrm(uint8_t mod, uint8_t reg, uint8_t rm, uint16_t disp)
{
    byte(modrmByte(mod, reg, rm));
    if (hasDisp16(mod, rm))
        word(disp);
    else if (mod == 1)
        byte(static_cast<uint8_t>(disp));
}

void TEncoder::regReg(uint8_t opcode, uint8_t dst, uint8_t src)
{
    byte(opcode);
    byte(modrmByte(3, src, dst));
    done();
}

void TEncoder::regReg32(uint8_t opcode, uint8_t dst, uint8_t src)
{
    byte(kOperandSize);
    regReg(opcode, dst, src);
}

void TEncoder::subCode(uint8_t opcode, uint8_t sub, uint8_t r)
{
    byte(opcode);
    byte(modrmByte(3, sub, r));
}

void TEncoder::setcc(uint8_t condition, uint8_t r)
{
    byte(0x0F);
    byte(condition);
    byte(modrmByte(3, 0, r));
    done();
}

// ---- fixed forms and data ----

void TEncoder::ObjInt(uint8_t n) { byte(0xCD); byte(n); done(); }
void TEncoder::ObjWord(uint16_t w) { word(w); done(); }
void TEncoder::ObjRet() { byte(0xC3); done(); }
void TEncoder::ObjCld() { byte(0xFC); done(); }
void TEncoder::ObjRepMovsb() { byte(0xF3); byte(0xA4); done(); }
void TEncoder::ObjPrefixES() { byte(0x26); done(); }
void TEncoder::ObjPrefixCS() { byte(0x2E); done(); }
void TEncoder::ObjPrefixDS() { byte(0x3E); done(); }
void TEncoder::ObjPushImm16(uint16_t value) { byte(0x68); word(value); done(); }

void TEncoder::ObjPushImm32(uint32_t value)
{
    byte(kOperandSize);
    byte(0x68);
    obj_.AppendDWord(value);
    done();
}

// ---- register in the opcode byte ----

void TEncoder::ObjPushReg16(uint8_t r) { byte(0x50 + r); done(); }
void TEncoder::ObjPushReg32(uint8_t r) { byte(kOperandSize); ObjPushReg16(r); }
void TEncoder::ObjPopReg16(uint8_t r) { byte(0x58 + r); done(); }
void TEncoder::ObjPopReg32(uint8_t r) { byte(kOperandSize); ObjPopReg16(r); }
void TEncoder::ObjPushSeg(uint8_t s) { byte(static_cast<uint8_t>(s * 8 + 6)); done(); }
void TEncoder::ObjPopSeg(uint8_t s) { byte(static_cast<uint8_t>(s * 8 + 7)); done(); }
void TEncoder::ObjIncReg16(uint8_t r) { byte(0x40 + r); done(); }
void TEncoder::ObjDecReg16(uint8_t r) { byte(0x48 + r); done(); }
void TEncoder::ObjMovReg8Imm(uint8_t r, uint8_t value) { byte(0xB0 + r); byte(value); done(); }

uint16_t TEncoder::ObjMovReg16Imm(uint8_t r, uint16_t value)
{
    byte(0xB8 + r);
    const uint16_t at = obj_.ObjPosition();
    word(value);
    done();
    return at;
}

void TEncoder::ObjAddAXImm16(uint16_t value) { byte(0x05); word(value); done(); }

// ---- register to register ----

void TEncoder::ObjMovReg8Reg8(uint8_t dst, uint8_t src) { regReg(0x88, dst, src); }
void TEncoder::ObjXchgReg8(uint8_t a, uint8_t b) { regReg(0x86, b, a); }
void TEncoder::ObjAddReg8(uint8_t dst, uint8_t src) { regReg(0x00, dst, src); }
void TEncoder::ObjAddReg16(uint8_t dst, uint8_t src) { regReg(0x01, dst, src); }
void TEncoder::ObjAddReg32(uint8_t dst, uint8_t src) { regReg32(0x01, dst, src); }
void TEncoder::ObjSubReg8(uint8_t dst, uint8_t src) { regReg(0x28, dst, src); }
void TEncoder::ObjSubReg16(uint8_t dst, uint8_t src) { regReg(0x29, dst, src); }
void TEncoder::ObjSubReg32(uint8_t dst, uint8_t src) { regReg32(0x29, dst, src); }
void TEncoder::ObjAndReg8(uint8_t dst, uint8_t src) { regReg(0x20, dst, src); }
void TEncoder::ObjAndReg16(uint8_t dst, uint8_t src) { regReg(0x21, dst, src); }
void TEncoder::ObjOrReg8(uint8_t dst, uint8_t src) { regReg(0x08, dst, src); }
void TEncoder::ObjOrReg16(uint8_t dst, uint8_t src) { regReg(0x09, dst, src); }
void TEncoder::ObjXorReg8(uint8_t dst, uint8_t src) { regReg(0x30, dst, src); }
void TEncoder::ObjXorReg16(uint8_t dst, uint8_t src) { regReg(0x31, dst, src); }
void TEncoder::ObjXorReg32(uint8_t dst, uint8_t src) { regReg32(0x31, dst, src); }
void TEncoder::ObjCmpReg8(uint8_t dst, uint8_t src) { regReg(0x38, dst, src); }
void TEncoder::ObjCmpReg16(uint8_t dst, uint8_t src) { regReg(0x39, dst, src); }
void TEncoder::ObjCmpReg32(uint8_t dst, uint8_t src) { regReg32(0x39, dst, src); }
void TEncoder::ObjMovReg16Seg(uint8_t s, uint8_t r) { regReg(0x8C, r, s); }
void TEncoder::ObjMovSegReg16(uint8_t r, uint8_t s) { regReg(0x8E, r, s); }

// ---- one register operand with a sub-code ----

void TEncoder::ObjShlReg8CL(uint8_t r) { subCode(0xD2, 4, r); done(); }
void TEncoder::ObjShlReg16CL(uint8_t r) { subCode(0xD3, 4, r); done(); }
void TEncoder::ObjShrReg8CL(uint8_t r) { subCode(0xD2, 5, r); done(); }
void TEncoder::ObjShrReg16CL(uint8_t r) { subCode(0xD3, 5, r); done(); }
void TEncoder::ObjShrReg32CL(uint8_t r) { byte(kOperandSize); ObjShrReg16CL(r); }
void TEncoder::ObjShlReg16Imm(uint8_t r, uint8_t count) { subCode(0xC1, 4, r); byte(count); done(); }
void TEncoder::ObjShrReg16Imm(uint8_t r, uint8_t count) { subCode(0xC1, 5, r); byte(count); done(); }
void TEncoder::ObjMulReg8(uint8_t r) { subCode(0xF6, 4, r); done(); }
void TEncoder::ObjMulReg16(uint8_t r) { subCode(0xF7, 4, r); done(); }
void TEncoder::ObjMulReg32(uint8_t r) { byte(kOperandSize); ObjMulReg16(r); }
void TEncoder::ObjImulReg16Imm(uint8_t r, uint16_t value) { subCode(0x69, r, r); word(value); done(); }
void TEncoder::ObjDivReg8(uint8_t r) { subCode(0xF6, 6, r); done(); }
void TEncoder::ObjDivReg16(uint8_t r) { subCode(0xF7, 6, r); done(); }

void TEncoder::ObjIdivReg32(uint8_t r)
{
    byte(kOperandSize);
    byte(0x99);   // CDQ
    byte(kOperandSize);
    subCode(0xF7, 7, r);
    done();
}

void TEncoder::ObjNegReg32(uint8_t r) { byte(kOperandSize); subCode(0xF7, 3, r); done(); }
void TEncoder::ObjNotReg8(uint8_t r) { subCode(0xF6, 2, r); done(); }
void TEncoder::ObjNotReg16(uint8_t r) { subCode(0xF7, 2, r); done(); }
void TEncoder::ObjAndReg16Imm(uint8_t r, uint16_t value) { subCode(0x81, 4, r); word(value); done(); }
void TEncoder::ObjCmpReg8Imm(uint8_t r, uint8_t value) { subCode(0x80, 7, r); byte(value); done(); }
void TEncoder::ObjSete(uint8_t r) { setcc(0x94, r); }
void TEncoder::ObjSetne(uint8_t r) { setcc(0x95, r); }
void TEncoder::ObjSetb(uint8_t r) { setcc(0x92, r); }
void TEncoder::ObjSeta(uint8_t r) { setcc(0x97, r); }
void TEncoder::ObjSetbe(uint8_t r) { setcc(0x96, r); }
void TEncoder::ObjSetae(uint8_t r) { setcc(0x93, r); }
void TEncoder::ObjSetl(uint8_t r) { setcc(0x9C, r); }
void TEncoder::ObjSetg(uint8_t r) { setcc(0x9F, r); }
void TEncoder::ObjSetle(uint8_t r) { setcc(0x9E, r); }
void TEncoder::ObjSetge(uint8_t r) { setcc(0x9D, r); }

// ---- bit operations ----

void TEncoder::ObjBtImm(uint8_t mod, uint8_t rm, uint8_t bit)
{
    byte(0x0F); byte(0xBA); byte(modrmByte(mod, 4, rm)); byte(bit); done();
}

void TEncoder::ObjBtcImm(uint8_t mod, uint8_t rm, uint8_t bit)
{
    byte(0x0F); byte(0xBA); byte(modrmByte(mod, 7, rm)); byte(bit); done();
}

void TEncoder::ObjBtsReg16(uint8_t mod, uint8_t rm, uint8_t reg)
{
    byte(0x0F); byte(0xAB); byte(modrmByte(mod, reg, rm)); done();
}

void TEncoder::ObjBtsReg32(uint8_t mod, uint8_t rm, uint8_t reg) { byte(kOperandSize); ObjBtsReg16(mod, rm, reg); }

void TEncoder::ObjBtrReg16(uint8_t mod, uint8_t rm, uint8_t reg)
{
    byte(0x0F); byte(0xB3); byte(modrmByte(mod, reg, rm)); done();
}

void TEncoder::ObjBtrReg32(uint8_t mod, uint8_t rm, uint8_t reg) { byte(kOperandSize); ObjBtrReg16(mod, rm, reg); }

// ---- memory operands ----

void TEncoder::ObjMovReg8Mem(uint8_t mod, uint8_t reg, uint8_t rm, uint16_t disp)
{
    byte(0x8A); modrm(mod, reg, rm, disp); done();
}

void TEncoder::ObjMovReg16Mem(uint8_t mod, uint8_t reg, uint8_t rm, uint16_t disp)
{
    byte(0x8B); modrm(mod, reg, rm, disp); done();
}

void TEncoder::ObjMovMemReg8(uint8_t mod, uint8_t reg, uint8_t rm, uint16_t disp)
{
    byte(0x88); modrm(mod, reg, rm, disp); done();
}

void TEncoder::ObjMovMemReg16(uint8_t mod, uint8_t reg, uint8_t rm, uint16_t disp)
{
    byte(0x89); modrm(mod, reg, rm, disp); done();
}

void TEncoder::ObjMovMemImm16(uint16_t address, uint16_t value)
{
    byte(0xC7); modrm(0, 0, 6, address); word(value); done();
}

void TEncoder::ObjPushMem16(uint8_t mod, uint8_t rm, uint16_t disp)
{
    byte(0xFF); modrm(mod, 6, rm, disp); done();
}

void TEncoder::ObjPushMem32(uint8_t mod, uint8_t rm, uint16_t disp) { byte(kOperandSize); ObjPushMem16(mod, rm, disp); }

void TEncoder::ObjPushMem16NoDisp(uint8_t mod, uint8_t rm)
{
    if (hasDisp16(mod, rm) || mod == 1)
        throw std::invalid_argument("ObjPushMem16NoDisp: addressing form needs a displacement");
    byte(0xFF); byte(modrmByte(mod, 6, rm)); done();
}

void TEncoder::ObjPopMem16(uint8_t mod, uint8_t rm, uint16_t disp)
{
    byte(0x8F); modrm(mod, 0, rm, disp); done();
}

void TEncoder::ObjPopMem32(uint8_t mod, uint8_t rm, uint16_t disp) { byte(kOperandSize); ObjPopMem16(mod, rm, disp); }

// ---- jumps, call and corrections ----

uint16_t TEncoder::Displacement(uint16_t at, uint16_t target)
{
    const long d = long(target) - (long(at) + 2);
    if (d > 32767 || d < -32768)
        throw EContext("Too long jump");
    return static_cast<uint16_t>(d);
}

uint16_t TEncoder::jump(JumpTarget target)
{
    const uint16_t at = obj_.ObjPosition();
    word(target ? Displacement(at, *target) : 0);
    done();
    return at;
}

uint16_t TEncoder::ObjJnc(JumpTarget target) { byte(0x0F); byte(0x83); return jump(target); }
uint16_t TEncoder::ObjJc(JumpTarget target) { byte(0x0F); byte(0x82); return jump(target); }
uint16_t TEncoder::ObjJa(JumpTarget target) { byte(0x0F); byte(0x87); return jump(target); }
uint16_t TEncoder::ObjJe(JumpTarget target) { byte(0x0F); byte(0x84); return jump(target); }
uint16_t TEncoder::ObjJmp(JumpTarget target) { byte(0xE9); return jump(target); }

uint16_t TEncoder::ObjCall(uint16_t target, bool relative)
{
    byte(0xE8);
    const uint16_t at = obj_.ObjPosition();
    word(relative ? Displacement(at, target) : target);
    done();
    return at;
}

void TEncoder::ObjPatchJump(uint16_t at, uint16_t target)
{
    obj_.PatchWord(at, Displacement(at, target));
}

void TEncoder::ObjPatchWord(uint16_t at, uint16_t value)
{
    obj_.PatchWord(at, value);
}

void TEncoder::ObjPatchWordPlus2(uint16_t at, uint16_t value)
{
    obj_.PatchWord(at, static_cast<uint16_t>(value + 2));
}
