#pragma once
// The instruction encoder: one operation per x86 instruction form, each
// appending the instruction's bytes to the object file and then checking the
// code size. The target is 16-bit real-mode code for a 386-class processor;
// 32-bit forms carry the operand-size prefix 66h.
//
// Registers and ModR/M fields are typed (Registers.h). A memory operand
// carries a 16-bit displacement exactly when its addressing form has one
// (Mod::Disp16, or Mod::NoDisp with Rm::Direct for a direct address).
//
// The encoder counts what the instructions it emits do to the stack (PUSH and
// POP, the CALL to the next instruction), so the code generator can check the
// evaluation stack's depth; a runtime call's removal of its arguments is
// counted by whoever emits the call (AdjustStack).
#include "compiler/gen/GenStage.h"
#include "compiler/gen/ObjectFile.h"
#include "compiler/gen/Registers.h"
#include <cstdint>

// The target of a jump or call: a code position that is known, or a target
// not yet known. It cannot be made from a bare number, so a jump to position 0
// is never written by accident where "not yet known" was meant: a known
// target is TJumpTarget::At(position) or a label (GeneAsmLabel), an unknown
// one kForward. A jump to a target not yet known is emitted with displacement
// 0 and corrected later with ObjPatchJump; position 0 is a target like any
// other.
class TJumpTarget {
public:
    static constexpr TJumpTarget At(uint16_t position) { return TJumpTarget(position); }
    static constexpr TJumpTarget Forward() { return TJumpTarget(); }
    constexpr bool IsKnown() const { return known_; }
    // The position of a known target (0 for one not yet known).
    constexpr uint16_t Position() const { return position_; }
    friend constexpr bool operator==(const TJumpTarget&, const TJumpTarget&) = default;

private:
    constexpr TJumpTarget() = default;
    constexpr explicit TJumpTarget(uint16_t position) : position_(position), known_(true) {}
    uint16_t position_ = 0;
    bool known_ = false;
};
inline constexpr TJumpTarget kForward = TJumpTarget::Forward();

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
    void ObjPushReg16(Reg16 r);
    void ObjPushReg32(Reg32 r);
    void ObjPopReg16(Reg16 r);
    void ObjPopReg32(Reg32 r);
    void ObjPushSeg(SegReg s);
    void ObjPopSeg(SegReg s);
    void ObjIncReg16(Reg16 r);
    void ObjDecReg16(Reg16 r);
    void ObjMovReg8Imm(Reg8 r, uint8_t value);
    uint16_t ObjMovReg16Imm(Reg16 r, uint16_t value);   // position of the immediate word
    void ObjAddAXImm16(uint16_t value);

    // Register to register
    void ObjMovReg8Reg8(Reg8 dst, Reg8 src);
    void ObjXchgReg8(Reg8 a, Reg8 b);
    void ObjAddReg8(Reg8 dst, Reg8 src);
    void ObjAddReg16(Reg16 dst, Reg16 src);
    void ObjAddReg32(Reg32 dst, Reg32 src);
    void ObjSubReg8(Reg8 dst, Reg8 src);
    void ObjSubReg16(Reg16 dst, Reg16 src);
    void ObjSubReg32(Reg32 dst, Reg32 src);
    void ObjAndReg8(Reg8 dst, Reg8 src);
    void ObjAndReg16(Reg16 dst, Reg16 src);
    void ObjOrReg8(Reg8 dst, Reg8 src);
    void ObjOrReg16(Reg16 dst, Reg16 src);
    void ObjXorReg8(Reg8 dst, Reg8 src);
    void ObjXorReg16(Reg16 dst, Reg16 src);
    void ObjXorReg32(Reg32 dst, Reg32 src);
    void ObjCmpReg8(Reg8 dst, Reg8 src);
    void ObjCmpReg16(Reg16 dst, Reg16 src);
    void ObjCmpReg32(Reg32 dst, Reg32 src);
    void ObjMovReg16Seg(SegReg s, Reg16 r);   // MOV r16, sreg
    void ObjMovSegReg16(Reg16 r, SegReg s);   // MOV sreg, r16

    // One register operand with a sub-code
    void ObjShlReg8CL(Reg8 r);
    void ObjShlReg16CL(Reg16 r);
    void ObjShrReg8CL(Reg8 r);
    void ObjShrReg16CL(Reg16 r);
    void ObjShrReg32CL(Reg32 r);
    void ObjShlReg16Imm(Reg16 r, uint8_t count);
    void ObjShrReg16Imm(Reg16 r, uint8_t count);
    void ObjMulReg8(Reg8 r);
    void ObjMulReg16(Reg16 r);
    void ObjMulReg32(Reg32 r);
    void ObjImulReg16Imm(Reg16 r, uint16_t value);
    void ObjDivReg8(Reg8 r);
    void ObjDivReg16(Reg16 r);
    void ObjIdivReg32(Reg32 r);   // CDQ, then IDIV r32
    void ObjNegReg32(Reg32 r);
    void ObjNotReg8(Reg8 r);
    void ObjNotReg16(Reg16 r);
    void ObjAndReg16Imm(Reg16 r, uint16_t value);
    void ObjCmpReg8Imm(Reg8 r, uint8_t value);
    void ObjSete(Reg8 r);
    void ObjSetne(Reg8 r);
    void ObjSetb(Reg8 r);
    void ObjSeta(Reg8 r);
    void ObjSetbe(Reg8 r);
    void ObjSetae(Reg8 r);
    void ObjSetl(Reg8 r);
    void ObjSetg(Reg8 r);
    void ObjSetle(Reg8 r);
    void ObjSetge(Reg8 r);

    // Bit operations: on a register, or (BT) on a memory operand without
    // displacement.
    void ObjBtImm(Reg16 r, uint8_t bit);
    void ObjBtImm(Mod mod, Rm rm, uint8_t bit);
    void ObjBtcImm(Reg16 r, uint8_t bit);
    void ObjBtsReg16(Reg16 dst, Reg16 bit);
    void ObjBtsReg32(Reg32 dst, Reg32 bit);
    void ObjBtrReg16(Reg16 dst, Reg16 bit);
    void ObjBtrReg32(Reg32 dst, Reg32 bit);

    // Memory operands
    void ObjMovReg8Mem(Mod mod, Reg8 reg, Rm rm, uint16_t disp);
    void ObjMovReg16Mem(Mod mod, Reg16 reg, Rm rm, uint16_t disp);
    void ObjMovMemReg8(Mod mod, Reg8 reg, Rm rm, uint16_t disp);
    void ObjMovMemReg16(Mod mod, Reg16 reg, Rm rm, uint16_t disp);
    void ObjMovMemImm16(uint16_t address, uint16_t value);
    void ObjPushMem16(Mod mod, Rm rm, uint16_t disp);
    void ObjPushMem32(Mod mod, Rm rm, uint16_t disp);
    void ObjPushMem16NoDisp(Rm rm);   // [SI] or [DI]
    void ObjPopMem16(Mod mod, Rm rm, uint16_t disp);
    void ObjPopMem32(Mod mod, Rm rm, uint16_t disp);

    // Jumps and the call: each returns the position of its displacement field.
    // Every target in the code segment is in reach (IP wraps at 64 KB).
    uint16_t ObjJnc(TJumpTarget target);
    uint16_t ObjJc(TJumpTarget target);
    uint16_t ObjJa(TJumpTarget target);
    uint16_t ObjJe(TJumpTarget target);
    uint16_t ObjJo(TJumpTarget target);
    uint16_t ObjJmp(TJumpTarget target);
    // A known target is called relative to the call; one not yet known gets
    // the word 0, corrected later with ObjPatchJump.
    uint16_t ObjCall(TJumpTarget target);
    // CALL 0: calls the next instruction, which finds its own address on the
    // stack (the case tables).
    void ObjCallNext();

    // Corrections of code already emitted; none changes the code size.
    void ObjPatchJump(uint16_t at, TJumpTarget target);   // the displacement at `at` reaches target
    void ObjPatchWord(uint16_t at, uint16_t value);
    void ObjPatchWordPlus2(uint16_t at, uint16_t value);

    // Displacement from the field at `at` to target, modulo 65536: a near
    // jump or call reaches every offset of its segment.
    static uint16_t Displacement(uint16_t at, uint16_t target);

    // Bytes the emitted code has pushed on the stack and not popped.
    int StackDepth() const { return depth_; }
    // What code emitted outside the PUSH and POP forms does to the stack: a
    // runtime function removing its arguments, a RET taking a pushed address.
    void AdjustStack(int bytes) { depth_ += bytes; }

private:
    void byte(uint8_t b) { obj_.AppendByte(b); }
    void word(uint16_t w) { obj_.AppendWord(w); }
    void done() { obj_.ObjCheckSize(); }
    void modrm(Mod mod, uint8_t reg, Rm rm, uint16_t disp);
    void regReg(uint8_t opcode, uint8_t dst, uint8_t src);
    void regReg32(uint8_t opcode, uint8_t dst, uint8_t src);
    void subCode(uint8_t opcode, uint8_t sub, uint8_t r);
    void setcc(uint8_t condition, Reg8 r);
    void bitTest(uint8_t opcode, uint8_t modrm);
    uint16_t jump(TJumpTarget target);

    TObjectFile& obj_;
    int depth_ = 0;
};
