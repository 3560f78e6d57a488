#pragma once
// The instruction encoder: one operation per x86 instruction form, each
// appending the instruction's bytes to the object file and then checking the
// code size. The target is 16-bit real-mode code for a 386-class processor;
// 32-bit forms carry the operand-size prefix 66h.
//
// Registers and ModR/M fields are passed as in Registers.h. A memory operand
// carries a 16-bit displacement exactly when its addressing form has one
// (mod 2, or mod 0 with rm 6 for a direct address).
#include "compiler/gen/GenStage.h"
#include "compiler/gen/ObjectFile.h"
#include <cstdint>
#include <optional>

// The target of a jump: a code position, or not yet known. A jump to a target
// not yet known is emitted with displacement 0 and corrected later with
// ObjPatchJump; position 0 is a target like any other.
using JumpTarget = std::optional<uint16_t>;
inline constexpr JumpTarget kForward = std::nullopt;

class TEncoder {
public:
    explicit TEncoder(TObjectFile& obj) : obj_(obj) {}

    TObjectFile& Object() { return obj_; }
    uint16_t ObjPosition() const { return obj_.ObjPosition(); }

    // Fixed forms and data
    void ObjInt(uint8_t n);
    void ObjWord(uint16_t w);
    void ObjRet();
    void ObjCld();
    void ObjRepMovsb();
    void ObjPrefixES();
    void ObjPrefixCS();
    void ObjPrefixDS();
    void ObjPushImm16(uint16_t value);
    void ObjPushImm32(uint32_t value);

    // Register in the opcode byte
    void ObjPushReg16(uint8_t r);
    void ObjPushReg32(uint8_t r);
    void ObjPopReg16(uint8_t r);
    void ObjPopReg32(uint8_t r);
    void ObjPushSeg(uint8_t s);
    void ObjPopSeg(uint8_t s);
    void ObjIncReg16(uint8_t r);
    void ObjDecReg16(uint8_t r);
    void ObjMovReg8Imm(uint8_t r, uint8_t value);
    uint16_t ObjMovReg16Imm(uint8_t r, uint16_t value);   // position of the immediate word
    void ObjAddAXImm16(uint16_t value);

    // Register to register
    void ObjMovReg8Reg8(uint8_t dst, uint8_t src);
    void ObjXchgReg8(uint8_t a, uint8_t b);
    void ObjAddReg8(uint8_t dst, uint8_t src);
    void ObjAddReg16(uint8_t dst, uint8_t src);
    void ObjAddReg32(uint8_t dst, uint8_t src);
    void ObjSubReg8(uint8_t dst, uint8_t src);
    void ObjSubReg16(uint8_t dst, uint8_t src);
    void ObjSubReg32(uint8_t dst, uint8_t src);
    void ObjAndReg8(uint8_t dst, uint8_t src);
    void ObjAndReg16(uint8_t dst, uint8_t src);
    void ObjOrReg8(uint8_t dst, uint8_t src);
    void ObjOrReg16(uint8_t dst, uint8_t src);
    void ObjXorReg8(uint8_t dst, uint8_t src);
    void ObjXorReg16(uint8_t dst, uint8_t src);
    void ObjXorReg32(uint8_t dst, uint8_t src);
    void ObjCmpReg8(uint8_t dst, uint8_t src);
    void ObjCmpReg16(uint8_t dst, uint8_t src);
    void ObjCmpReg32(uint8_t dst, uint8_t src);
    void ObjMovReg16Seg(uint8_t s, uint8_t r);   // MOV r16, sreg
    void ObjMovSegReg16(uint8_t r, uint8_t s);   // MOV sreg, r16

    // One register operand with a sub-code
    void ObjShlReg8CL(uint8_t r);
    void ObjShlReg16CL(uint8_t r);
    void ObjShrReg8CL(uint8_t r);
    void ObjShrReg16CL(uint8_t r);
    void ObjShrReg32CL(uint8_t r);
    void ObjShlReg16Imm(uint8_t r, uint8_t count);
    void ObjShrReg16Imm(uint8_t r, uint8_t count);
    void ObjMulReg8(uint8_t r);
    void ObjMulReg16(uint8_t r);
    void ObjMulReg32(uint8_t r);
    void ObjImulReg16Imm(uint8_t r, uint16_t value);
    void ObjDivReg8(uint8_t r);
    void ObjDivReg16(uint8_t r);
    void ObjIdivReg32(uint8_t r);   // CDQ, then IDIV r32
    void ObjNegReg32(uint8_t r);
    void ObjNotReg8(uint8_t r);
    void ObjNotReg16(uint8_t r);
    void ObjAndReg16Imm(uint8_t r, uint16_t value);
    void ObjCmpReg8Imm(uint8_t r, uint8_t value);
    void ObjSete(uint8_t r);
    void ObjSetne(uint8_t r);
    void ObjSetb(uint8_t r);
    void ObjSeta(uint8_t r);
    void ObjSetbe(uint8_t r);
    void ObjSetae(uint8_t r);
    void ObjSetl(uint8_t r);
    void ObjSetg(uint8_t r);
    void ObjSetle(uint8_t r);
    void ObjSetge(uint8_t r);

    // Bit operations (register or memory operand without displacement)
    void ObjBtImm(uint8_t mod, uint8_t rm, uint8_t bit);
    void ObjBtcImm(uint8_t mod, uint8_t rm, uint8_t bit);
    void ObjBtsReg16(uint8_t mod, uint8_t rm, uint8_t reg);
    void ObjBtsReg32(uint8_t mod, uint8_t rm, uint8_t reg);
    void ObjBtrReg16(uint8_t mod, uint8_t rm, uint8_t reg);
    void ObjBtrReg32(uint8_t mod, uint8_t rm, uint8_t reg);

    // Memory operands
    void ObjMovReg8Mem(uint8_t mod, uint8_t reg, uint8_t rm, uint16_t disp);
    void ObjMovReg16Mem(uint8_t mod, uint8_t reg, uint8_t rm, uint16_t disp);
    void ObjMovMemReg8(uint8_t mod, uint8_t reg, uint8_t rm, uint16_t disp);
    void ObjMovMemReg16(uint8_t mod, uint8_t reg, uint8_t rm, uint16_t disp);
    void ObjMovMemImm16(uint16_t address, uint16_t value);
    void ObjPushMem16(uint8_t mod, uint8_t rm, uint16_t disp);
    void ObjPushMem32(uint8_t mod, uint8_t rm, uint16_t disp);
    void ObjPushMem16NoDisp(uint8_t mod, uint8_t rm);
    void ObjPopMem16(uint8_t mod, uint8_t rm, uint16_t disp);
    void ObjPopMem32(uint8_t mod, uint8_t rm, uint16_t disp);

    // Jumps and the call: each returns the position of its displacement field.
    // EContext "Too long jump" when the displacement does not fit in 16 bits.
    uint16_t ObjJnc(JumpTarget target);
    uint16_t ObjJc(JumpTarget target);
    uint16_t ObjJa(JumpTarget target);
    uint16_t ObjJe(JumpTarget target);
    uint16_t ObjJmp(JumpTarget target);
    // relative: the displacement reaches target; not relative: the word is
    // target itself (0 for a call corrected later, or the CALL 0 of the case
    // tables that calls the next instruction).
    uint16_t ObjCall(uint16_t target, bool relative);

    // Corrections of code already emitted; none changes the code size.
    void ObjPatchJump(uint16_t at, uint16_t target);   // the displacement at `at` reaches target
    void ObjPatchWord(uint16_t at, uint16_t value);
    void ObjPatchWordPlus2(uint16_t at, uint16_t value);

    // Displacement from the field at `at` to target; EContext "Too long jump"
    // outside -32768..32767.
    static uint16_t Displacement(uint16_t at, uint16_t target);

private:
    void byte(uint8_t b) { obj_.AppendByte(b); }
    void word(uint16_t w) { obj_.AppendWord(w); }
    void done() { obj_.ObjCheckSize(); }
    void modrm(uint8_t mod, uint8_t reg, uint8_t rm, uint16_t disp);
    void regReg(uint8_t opcode, uint8_t dst, uint8_t src);
    void regReg32(uint8_t opcode, uint8_t dst, uint8_t src);
    void subCode(uint8_t opcode, uint8_t sub, uint8_t r);
    void setcc(uint8_t condition, uint8_t r);
    uint16_t jump(JumpTarget target);

    TObjectFile& obj_;
};
