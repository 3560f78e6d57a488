// Typed operations: the routine of every operation code.
#include "compiler/gen/CodeGen.h"
#include "compiler/gen/OperationCodes.h"
#include "compiler/gen/Registers.h"
#include "compiler/gen/RuntimeFunctions.h"

using namespace reg;

// ---- shared sequences ----

void TCodeGenerator::popRightLeft16()
{
    // The right operand was pushed last, so it comes off first. Left in AX and right in BX is what
    // subtraction, division and the ordered comparisons rely on; swapping the pops would turn 7 -
    // 5 into 5 - 7.
    line("POP", "BX");
    enc_.ObjPopReg16(BX);
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
}

void TCodeGenerator::popRightLeft32()
{
    // Same order as popRightLeft16, but each pop takes 4 bytes, so both operands must really be
    // longs.
    line("POP", "EBX");
    enc_.ObjPopReg32(EBX);
    line("POP", "EAX");
    enc_.ObjPopReg32(EAX);
}

void TCodeGenerator::popCountAndValue()
{
    // The count is on top and goes to CX because the shift instructions take a variable count only
    // from CL. The high byte of the count is therefore ignored.
    line("POP", "CX");
    enc_.ObjPopReg16(CX);
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
}

void TCodeGenerator::clearAH()
{
    // Values are pushed as whole words, so whatever the byte operation left in AH has to go before
    // the push.
    line("XOR", "AH", "AH", "Do a logical XOR");
    enc_.ObjXorReg8(AH, AH);
}

void TCodeGenerator::maskBit0()
{
    // Leaves a clean 0 or 1 in the whole of AX, whatever AH and the upper bits of AL held.
    line("AND", "AX", "0001h");
    enc_.ObjAndReg16Imm(AX, 1);
}

void TCodeGenerator::pushAX()
{
    line("PUSH", "AX");
    enc_.ObjPushReg16(AX);
}

// operand and comment reach the listing only; the instruction is PUSH EAX in any case.
void TCodeGenerator::pushEAX(const char* operand, const char* comment)
{
    line("PUSH", operand, "", comment);
    enc_.ObjPushReg32(EAX);
}

// POP BX; POP AX; <op> AL,BL; XOR AH,AH; PUSH AX
void TCodeGenerator::byteResult(void (TEncoder::*op)(Reg8, Reg8), const char* mnemonic, const char* comment)
{
    // op is the encoder method for one register-to-register byte instruction. It works on AL and
    // BL alone, so high bytes of the operands never enter the result.
    popRightLeft16();
    if (listing())
        line(mnemonic, "AL", "BL", comment);
    (enc_.*op)(AL, BL);
    clearAH();
    pushAX();
}

// Uses the flags of the comparison made just before, so it must follow it directly. The
// instruction always sets AL; listed only chooses the register name shown in the listing.
void TCodeGenerator::setAndPush(SetCC setcc, const char* setName, SetOperand listed)
{
    if (listing())
        line(setName, listed == SetOperand::AL ? "AL" : "AX");
    (enc_.*setcc)(AL);
    // SETcc writes AL only and AH still holds what was there before, often part of the left
    // operand. Without the mask that would be pushed as part of the truth value.
    maskBit0();
    pushAX();
}

// Compares left with right, so the condition reads in source order: with 3 on the left and 5 on
// the right, SETB gives 1. High bytes are not looked at.
void TCodeGenerator::compare8(SetCC setcc, const char* setName, SetOperand listed)
{
    popRightLeft16();
    line("CMP", "AL", "BL", "Test for equal");
    enc_.ObjCmpReg8(AL, BL);
    setAndPush(setcc, setName, listed);
}

void TCodeGenerator::compare16(SetCC setcc, const char* setName, SetOperand listed)
{
    popRightLeft16();
    line("CMP", "AX", "BX", "Test for equal");
    enc_.ObjCmpReg16(AX, BX);
    setAndPush(setcc, setName, listed);
}

// Takes 8 bytes off the stack but pushes a 2-byte truth value, like the narrower comparisons.
void TCodeGenerator::compare32(SetCC setcc, const char* setName, SetOperand listed)
{
    popRightLeft32();
    line("CMP", "EAX", "EBX", "Test for equal");
    enc_.ObjCmpReg32(EAX, EBX);
    setAndPush(setcc, setName, listed);
}

// ---- the dispatcher ----

namespace {

// The list holds the codes whose operands are one word; any code not in it counts as 4 bytes. A
// new word-sized operation must be added here, or the depth check in GenerateOperation will throw
// for it. It does not check the range of the code itself, which OperationStackEffect does first.
constexpr int valueBytes(TOperation op)
{
    const uint8_t c = OperationByte(op);
    for (const uint8_t w : {2,  3,  4,  8,  9,  12, 13, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 31, 32,
                            35, 36, 37, 38, 39, 40, 41, 42, 43, 47, 48, 49, 53, 54, 58, 59, 63, 64, 68, 69})
        if (c == w)
            return 2;   // bits, bytes and integers are one word
    return 4;   // a long, or the far address of a real or a string
}

// This test and the next depend on the numeric order of the codes: the unary operations and the
// comparisons must each stay one unbroken range.
constexpr bool isUnary(TOperation op) { return OperationByte(op) >= 2 && OperationByte(op) <= 6; }
constexpr bool isComparison(TOperation op) { return OperationByte(op) >= 41 && OperationByte(op) <= 72; }

}   // namespace

// Net change of the stack in bytes, negative when it shrinks. Adding integers pops 4 and pushes 2,
// giving -2; comparing longs pops 8 and pushes 2, giving -6; adding strings replaces two far
// addresses by one, giving -4.
int OperationStackEffect(TOperation op)
{
    const uint8_t c = OperationByte(op);
    // Codes outside the range generate nothing in GenerateOperation, so no change is the matching
    // answer.
    if (c < kFirstOperation || c > kLastOperation)
        return 0;
    // One operand is replaced by a result of the same size.
    if (isUnary(op))
        return 0;
    // Two operands of the type are popped (a shift count is a word like its
    // byte or integer value); a comparison pushes a truth value word, any
    // other operation a value of its type.
    const int operand = valueBytes(op);
    return isComparison(op) ? 2 - 2 * operand : -operand;
}

// The operands must already be on the stack, left below right, when this is called. The routine
// chosen replaces them by the result, and the depth is then checked against OperationStackEffect,
// so a routine and its entry in that table have to be changed together.
void TCodeGenerator::GenerateOperation(TOperation code)
{
    // Taken before any routine pops its operands. The check is relative to this depth, so values
    // of an outer expression lying deeper in the stack do not disturb it.
    const int before = StackDepth();
    switch (code) {
    case TOperation::BitNot: GeneAsmBitNot(); break;
    case TOperation::ByteNot: GeneAsmByteNot(); break;
    case TOperation::IntegerNot: GeneAsmIntegerNot(); break;
    case TOperation::LongNeg: GeneAsmLongNeg(); break;
    case TOperation::RealNeg: GeneAsmRealNeg(); break;
    case TOperation::RealPower: GeneAsmRealPower(); break;
    case TOperation::ByteMultiply: GeneAsmByteMultiply(); break;
    case TOperation::IntegerMultiply: GeneAsmIntegerMultiply(); break;
    case TOperation::LongMultiply: GeneAsmLongMultiply(); break;
    case TOperation::RealMultiply: GeneAsmRealMultiply(); break;
    case TOperation::ByteDivide: GeneAsmByteDivide(); break;
    case TOperation::IntegerDivide: GeneAsmIntegerDivide(); break;
    case TOperation::LongDivide: GeneAsmLongDivide(); break;
    case TOperation::RealDivide: GeneAsmRealDivide(); break;
    case TOperation::ByteModulus: GeneAsmByteModulus(); break;
    case TOperation::IntegerModulus: GeneAsmIntegerModulus(); break;
    case TOperation::LongModulus: GeneAsmLongModulus(); break;
    case TOperation::BitAnd: GeneAsmBitAnd(); break;
    case TOperation::ByteAnd: GeneAsmByteAnd(); break;
    case TOperation::IntegerAnd: GeneAsmIntegerAnd(); break;
    case TOperation::ByteLeftShift: GeneAsmByteLeftShift(); break;
    case TOperation::IntegerLeftShift: GeneAsmIntegerLeftShift(); break;
    case TOperation::ByteRightShift: GeneAsmByteRightShift(); break;
    case TOperation::IntegerRightShift: GeneAsmIntegerRightShift(); break;
    case TOperation::BytePlus: GeneAsmBytePlus(); break;
    case TOperation::IntegerPlus: GeneAsmIntegerPlus(); break;
    case TOperation::LongPlus: GeneAsmLongPlus(); break;
    case TOperation::RealPlus: GeneAsmRealPlus(); break;
    case TOperation::StringPlus: GeneAsmStringPlus(); break;
    case TOperation::ByteMinus: GeneAsmByteMinus(); break;
    case TOperation::IntegerMinus: GeneAsmIntegerMinus(); break;
    case TOperation::LongMinus: GeneAsmLongMinus(); break;
    case TOperation::RealMinus: GeneAsmRealMinus(); break;
    case TOperation::BitOr: GeneAsmBitOr(); break;
    case TOperation::ByteOr: GeneAsmByteOr(); break;
    case TOperation::IntegerOr: GeneAsmIntegerOr(); break;
    case TOperation::BitExclusiveOr: GeneAsmBitExclusiveOr(); break;
    case TOperation::ByteExclusiveOr: GeneAsmByteExclusiveOr(); break;
    case TOperation::IntegerExclusiveOr: GeneAsmIntegerExclusiveOr(); break;
    case TOperation::BitEqual: GeneAsmBitEqual(); break;
    case TOperation::ByteEqual: GeneAsmByteEqual(); break;
    case TOperation::IntegerEqual: GeneAsmIntegerEqual(); break;
    case TOperation::LongEqual: GeneAsmLongEqual(); break;
    case TOperation::RealEqual: GeneAsmRealEqual(); break;
    case TOperation::StringEqual: GeneAsmStringEqual(); break;
    case TOperation::BitDifferent: GeneAsmBitDifferent(); break;
    case TOperation::ByteDifferent: GeneAsmByteDifferent(); break;
    case TOperation::IntegerDifferent: GeneAsmIntegerDifferent(); break;
    case TOperation::LongDifferent: GeneAsmLongDifferent(); break;
    case TOperation::RealDifference: GeneAsmRealDifference(); break;
    case TOperation::StringDifference: GeneAsmStringDifference(); break;
    case TOperation::ByteLower: GeneAsmByteLower(); break;
    case TOperation::IntegerLower: GeneAsmIntegerLower(); break;
    case TOperation::LongLower: GeneAsmLongLower(); break;
    case TOperation::RealLower: GeneAsmRealLower(); break;
    case TOperation::StringLower: GeneAsmStringLower(); break;
    case TOperation::ByteGreater: GeneAsmByteGreater(); break;
    case TOperation::IntegerGreater: GeneAsmIntegerGreater(); break;
    case TOperation::LongGreater: GeneAsmLongGreater(); break;
    case TOperation::RealGreater: GeneAsmRealGreater(); break;
    case TOperation::StringGreater: GeneAsmStringGreater(); break;
    case TOperation::ByteLowerEqual: GeneAsmByteLowerEqual(); break;
    case TOperation::IntegerLowerEqual: GeneAsmIntegerLowerEqual(); break;
    case TOperation::LongLowerEqual: GeneAsmLongLowerEqual(); break;
    case TOperation::RealLowerEqual: GeneAsmRealLowerEqual(); break;
    case TOperation::StringLowerEqual: GeneAsmStringLowerEqual(); break;
    case TOperation::ByteGreaterEqual: GeneAsmByteGreaterEqual(); break;
    case TOperation::IntegerGreaterEqual: GeneAsmIntegerGreaterEqual(); break;
    case TOperation::LongGreaterEqual: GeneAsmLongGreaterEqual(); break;
    case TOperation::RealGreaterEqual: GeneAsmRealGreaterEqual(); break;
    case TOperation::StringGreaterEqual: GeneAsmStringGreaterEqual(); break;
    // Returns rather than breaks, so the depth check is skipped too.
    default: return;   // the empty byte stack, the marker, codes above the last
    }
    // Reached only when a routine has run. The name is passed as a lambda, so the string is not
    // built at this point.
    CheckStackDepthAt(before + OperationStackEffect(code), [] { return QStringLiteral("GenerateOperation"); });
}

// ---- bits: operands 0 or 1, results masked to bit 0 ----

void TCodeGenerator::GeneAsmBitNot()
{
    banner("GeneAsmBitNot");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    // The mask comes before the flip: a word of 3 becomes 1 and then 0. After it only bit 0 can be
    // set, so the flipped value needs no second mask.
    maskBit0();
    line("BTC", "AX", "0");
    enc_.ObjBtcImm(AX, 0);
    pushAX();
}

void TCodeGenerator::GeneAsmBitAnd()
{
    banner("GeneAsmBitAnd");
    popRightLeft16();
    line("AND", "AL", "BL", "Do a logical AND");
    enc_.ObjAndReg8(AL, BL);
    // The AND changed AL only, so AH still holds the high byte of the left operand.
    maskBit0();
    pushAX();
}

void TCodeGenerator::GeneAsmBitOr()
{
    banner("GeneAsmBitOr");
    popRightLeft16();
    line("OR", "AL", "BL", "Do a logical OR");
    enc_.ObjOrReg8(AL, BL);
    maskBit0();
    pushAX();
}

void TCodeGenerator::GeneAsmBitExclusiveOr()
{
    banner("GeneAsmBitExclusiveOr");
    popRightLeft16();
    line("XOR", "AL", "BL", "Do a logical XOR");
    enc_.ObjXorReg8(AL, BL);
    maskBit0();
    pushAX();
}

// Compares the whole low bytes, not just bit 0, so it relies on both operands being 0 or 1: 1 and
// 3 would count as different.
void TCodeGenerator::GeneAsmBitEqual()
{
    banner("GeneAsmBitEqual");
    compare8(&TEncoder::ObjSete, "SETE", SetOperand::AL);
}

void TCodeGenerator::GeneAsmBitDifferent()
{
    banner("GeneAsmBitDifferent");
    compare8(&TEncoder::ObjSetne, "SETNE", SetOperand::AX);
}

// ---- bytes: words with a zero high byte, results cut back to a byte ----

void TCodeGenerator::GeneAsmByteNot()
{
    banner("GeneAsmByteNot");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    // NOT AL leaves AH alone, so clearing it first is enough: 0Fh becomes 00F0h. Inverting the
    // whole of AX would fill the high byte with ones.
    clearAH();
    line("NOT", "AL");
    enc_.ObjNotReg8(AL);
    pushAX();
}

// Wraps at 256: 200 + 100 pushes 44, as the carry out of AL is lost.
void TCodeGenerator::GeneAsmBytePlus()
{
    banner("GeneAsmBytePlus;");
    byteResult(&TEncoder::ObjAddReg8, "ADD", "Adding bytes");
}

// Wraps below zero: 5 - 7 pushes 254, and the borrow does not reach the high byte.
void TCodeGenerator::GeneAsmByteMinus()
{
    banner("GeneAsmByteMinus;");
    byteResult(&TEncoder::ObjSubReg8, "SUB", "Sub bytes");
}

void TCodeGenerator::GeneAsmByteAnd()
{
    banner("GeneAsmByteAnd");
    byteResult(&TEncoder::ObjAndReg8, "AND", "Do a logical AND");
}

void TCodeGenerator::GeneAsmByteOr()
{
    banner("GeneAsmByteOr");
    byteResult(&TEncoder::ObjOrReg8, "OR", "Do a logical OR");
}

void TCodeGenerator::GeneAsmByteExclusiveOr()
{
    banner("GeneAsmByteExclusiveOr");
    byteResult(&TEncoder::ObjXorReg8, "XOR", "Do a logical XOR");
}

// The whole 16-bit product is pushed (200 * 2 gives 400): stored programs
// rely on it. A byte division after it therefore meets a dividend above 255.
void TCodeGenerator::GeneAsmByteMultiply()
{
    banner("GeneAsmByteMultiply");
    popRightLeft16();
    line("MUL", "BL", "", "Multiply AL by BL and store result in AX");
    // Only AL enters the product, so a high byte in the left operand is dropped: 400 * 3 is
    // computed as 144 * 3 and gives 432. There is no clearAH after it, unlike in the other byte
    // operations.
    enc_.ObjMulReg8(BL);
    pushAX();
}

// A byte division divides the whole dividend word by the divisor byte: DIV BL
// would fault the controller as soon as the quotient exceeds 255 (400 / 1).
// The quotient and remainder are those of DIV BL wherever it does not fault;
// the quotient is then cut to a byte like every byte result.
void TCodeGenerator::byteDivide()
{
    popRightLeft16();
    line("XOR", "BH", "BH", "Divisor byte");
    // The word division uses all of BX, so the high byte of the divisor must be zero for it to act
    // as a byte.
    enc_.ObjXorReg8(BH, BH);
    line("XOR", "DX", "DX", "Do a logical XOR");
    // DIV BX divides DX:AX, so anything left in DX would count as the upper half of the dividend.
    // Afterwards the quotient is in AX and the remainder in DX, where the two callers pick them
    // up. A divisor of 0 raises the processor's divide error.
    enc_.ObjXorReg16(DX, DX);
    line("DIV", "BX", "", "Divide AX by BX and store result in AX");
    enc_.ObjDivReg16(BX);
}

void TCodeGenerator::GeneAsmByteDivide()
{
    banner("GeneAsmByteDivide");
    byteDivide();
    // Cuts the quotient to a byte: 400 / 1 leaves 400 in AX and pushes 144.
    clearAH();
    pushAX();
}

// The remainder is below the divisor byte, so a byte already.
void TCodeGenerator::GeneAsmByteModulus()
{
    banner("GeneAsmByteModulus");
    byteDivide();
    line("PUSH", "DX");
    enc_.ObjPushReg16(DX);
}

// Bits shifted out of AL are lost: 129 shifted by 1 gives 2. The processor uses only the low five
// bits of CL, so counts 8 to 31 give 0 while a count of 32 leaves the value unchanged.
void TCodeGenerator::GeneAsmByteLeftShift()
{
    banner("GeneAsmByteLeftShift;");
    popCountAndValue();
    line("SHL", "AL", "CL", "Do the shift");
    enc_.ObjShlReg8CL(AL);
    clearAH();
    pushAX();
}

// Only AL is shifted, so a high byte does not move down into the result: 400 shifted right by 1
// gives 72, whereas a byte division of 400 by 2 gives 200.
void TCodeGenerator::GeneAsmByteRightShift()
{
    banner("GeneAsmByteRightShift");
    popCountAndValue();
    line("SHR", "AL", "CL", "Do the shift");
    enc_.ObjShrReg8CL(AL);
    clearAH();
    pushAX();
}

// As only low bytes are compared, a byte product of 400 is equal to 144 here.
void TCodeGenerator::GeneAsmByteEqual()
{
    banner("GeneAsmByteEqual");
    compare8(&TEncoder::ObjSete, "SETE", SetOperand::AL);
}

void TCodeGenerator::GeneAsmByteDifferent()
{
    banner("GeneAsmByteDifferent");
    compare8(&TEncoder::ObjSetne, "SETNE", SetOperand::AX);
}

// Bytes are unsigned, hence SETB and its relatives rather than SETL: 200 is not lower than 100.
void TCodeGenerator::GeneAsmByteLower()
{
    banner("GeneAsmByteLower");
    compare8(&TEncoder::ObjSetb, "SETB", SetOperand::AX);
}

void TCodeGenerator::GeneAsmByteGreater()
{
    banner("GeneAsmByteGreater");
    compare8(&TEncoder::ObjSeta, "SETA", SetOperand::AX);
}

void TCodeGenerator::GeneAsmByteLowerEqual()
{
    banner("GeneAsmByteLowerEqual");
    compare8(&TEncoder::ObjSetbe, "SETBE", SetOperand::AX);
}

// SETAE is the exact opposite of the SETB in GeneAsmByteLower, so for the same operands one of the
// two always pushes 1 and the other 0.
void TCodeGenerator::GeneAsmByteGreaterEqual()
{
    banner("GeneAsmByteGreaterEqual");
    compare8(&TEncoder::ObjSetae, "SETAE", SetOperand::AX);
}

// ---- integers: 16 bits, unsigned where it matters ----

void TCodeGenerator::GeneAsmIntegerNot()
{
    banner("GeneAsmIntegerNot");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    line("NOT", "AX");
    enc_.ObjNotReg16(AX);
    pushAX();
}

// Wraps at 65536: 65535 + 1 gives 0. The bits are the same whether the operands are read as signed
// or unsigned.
void TCodeGenerator::GeneAsmIntegerPlus()
{
    banner("GeneAsmIntegerPlus;");
    popRightLeft16();
    line("ADD", "AX", "BX", "Adding bytes");
    enc_.ObjAddReg16(AX, BX);
    pushAX();
}

// AX is the left operand, so this is left minus right; 3 - 5 wraps to 65534.
void TCodeGenerator::GeneAsmIntegerMinus()
{
    banner("GeneAsmIntegerMinus;");
    popRightLeft16();
    line("SUB", "AX", "BX", "Sub integers");
    enc_.ObjSubReg16(AX, BX);
    pushAX();
}

void TCodeGenerator::GeneAsmIntegerAnd()
{
    banner("GeneAsmIntegerAnd");
    popRightLeft16();
    line("AND", "AX", "BX", "Do a logical AND");
    enc_.ObjAndReg16(AX, BX);
    pushAX();
}

void TCodeGenerator::GeneAsmIntegerOr()
{
    banner("GeneAsmIntegerOr");
    popRightLeft16();
    line("OR", "AX", "BX", "Do a logical OR");
    enc_.ObjOrReg16(AX, BX);
    pushAX();
}

void TCodeGenerator::GeneAsmIntegerExclusiveOr()
{
    banner("GeneAsmIntegerExclusiveOr");
    popRightLeft16();
    line("XOR", "AX", "BX", "Do a logical XOR");
    enc_.ObjXorReg16(AX, BX);
    pushAX();
}

void TCodeGenerator::GeneAsmIntegerMultiply()
{
    banner("GeneAsmIntegerMultiply");
    popRightLeft16();
    line("MUL", "BX", "", "Multiply AL by BL and store result in AX");
    // The product goes to DX:AX and only AX is pushed, so the upper half is lost: 300 * 300 is
    // 90000 and gives 24464. The old content of DX is lost too.
    enc_.ObjMulReg16(BX);
    pushAX();
}

void TCodeGenerator::GeneAsmIntegerDivide()
{
    banner("GeneAsmIntegerDivide");
    popRightLeft16();
    line("XOR", "DX", "DX", "Do a logical XOR");
    // Zero in DX makes this an unsigned division of a 16-bit value, 0FFFFh / 2 giving 7FFFh. It
    // also means that the quotient always fits in AX, which leaves a divisor of 0 as the only case
    // that raises the divide error.
    enc_.ObjXorReg16(DX, DX);
    line("DIV", "BX", "", "Divide AX by BX and store result in AX");
    enc_.ObjDivReg16(BX);
    pushAX();
}

void TCodeGenerator::GeneAsmIntegerModulus()
{
    banner("GeneAsmIntegerModulus");
    popRightLeft16();
    line("XOR", "DX", "DX", "Do a logical XOR");
    enc_.ObjXorReg16(DX, DX);
    line("DIV", "BX", "", "Divide AX by BX and store result in AX");
    enc_.ObjDivReg16(BX);
    // DIV leaves the remainder in DX: 17 by 5 gives 3 in AX and 2 in DX, and the 2 is pushed.
    line("PUSH", "DX");
    enc_.ObjPushReg16(DX);
}

// Counts 16 to 31 push 0; since the processor takes the count modulo 32, 32 changes nothing.
void TCodeGenerator::GeneAsmIntegerLeftShift()
{
    banner("GeneAsmIntegerLeftShift;");
    popCountAndValue();
    line("SHL", "AX", "CL", "Do the shift");
    enc_.ObjShlReg16CL(AX);
    pushAX();
}

// SHR brings in zeros from the left, in line with unsigned integers: 8000h shifted by 1 gives
// 4000h, not 0C000h.
void TCodeGenerator::GeneAsmIntegerRightShift()
{
    banner("GeneAsmIntegerRightShift");
    popCountAndValue();
    line("SHR", "AX", "CL", "Do the shift");
    enc_.ObjShrReg16CL(AX);
    pushAX();
}

void TCodeGenerator::GeneAsmIntegerEqual()
{
    banner("GeneAsmIntegerEqual");
    compare16(&TEncoder::ObjSete, "SETE", SetOperand::AL);
}

void TCodeGenerator::GeneAsmIntegerDifferent()
{
    banner("GeneAsmIntegerDifferent");
    compare16(&TEncoder::ObjSetne, "SETNE", SetOperand::AX);
}

// Unsigned, so 0FFFFh is not lower than 1. The long comparisons further down use the signed
// conditions instead, and the two sets must not be mixed.
void TCodeGenerator::GeneAsmIntegerLower()
{
    banner("GeneAsmIntegerLower");
    compare16(&TEncoder::ObjSetb, "SETB", SetOperand::AX);
}

void TCodeGenerator::GeneAsmIntegerGreater()
{
    banner("GeneAsmIntegerGreater");
    compare16(&TEncoder::ObjSeta, "SETA", SetOperand::AX);
}

void TCodeGenerator::GeneAsmIntegerLowerEqual()
{
    banner("GeneAsmIntegerLowerEqual");
    compare16(&TEncoder::ObjSetbe, "SETBE", SetOperand::AX);
}

void TCodeGenerator::GeneAsmIntegerGreaterEqual()
{
    banner("GeneAsmIntegerGreaterEqual");
    compare16(&TEncoder::ObjSetae, "SETAE", SetOperand::AX);
}

// ---- longs: 32 bits, signed where it matters ----

void TCodeGenerator::GeneAsmLongNeg()
{
    banner("GeneAsmLongNeg");
    line("POP", "EAX");
    enc_.ObjPopReg32(EAX);
    // Two's complement negation: 80000000h has no positive counterpart in 32 bits and stays as it
    // is.
    line("NEG", "EAX");
    enc_.ObjNegReg32(EAX);
    pushEAX();
}

void TCodeGenerator::GeneAsmLongPlus()
{
    banner("GeneAsmLongPlus;");
    popRightLeft32();
    line("ADD", "EAX", "EBX", "Adding bytes");
    enc_.ObjAddReg32(EAX, EBX);
    pushEAX();
}

// Left minus right, wrapping at 32 bits without any overflow test.
void TCodeGenerator::GeneAsmLongMinus()
{
    banner("GeneAsmLongMinus;");
    popRightLeft32();
    line("SUB", "EAX", "EBX", "Sub long");
    enc_.ObjSubReg32(EAX, EBX);
    pushEAX();
}

// Listed as IMUL, emitted as MUL: the low double word, the only part pushed,
// is the same for both.
void TCodeGenerator::GeneAsmLongMultiply()
{
    banner("GeneAsmLongMultiply");
    popRightLeft32();
    line("IMUL", "EBX", "", "Multiply EAX by EBX and store result in EDX:EAX");
    // For example, -2 * 3 is multiplied as 0FFFFFFFEh * 3, whose low double word 0FFFFFFFAh is -6.
    // The part in EDX is dropped.
    enc_.ObjMulReg32(EBX);
    pushEAX();
}

// Listed as IDIV, emitted as CDQ then IDIV, so EDX holds the dividend's sign.
void TCodeGenerator::GeneAsmLongDivide()
{
    banner("GeneAsmLongDivide");
    popRightLeft32();
    line("IDIV", "EBX", "", "Divide EAX by EBX and store result in EAX");
    // Signed division rounds toward zero: -7 / 2 gives -3. A divisor of 0, or 80000000h divided by
    // -1, whose quotient does not fit, raises the divide error.
    enc_.ObjIdivReg32(EBX);
    pushEAX("DWord EAX");
}

void TCodeGenerator::GeneAsmLongModulus()
{
    banner("GeneAsmLongModulus");
    popRightLeft32();
    line("IDIV", "EBX", "", "Divide AL by BL and store result in AX");
    enc_.ObjIdivReg32(EBX);
    // EDX holds the remainder, which takes the sign of the dividend: -7 by 2 pushes -1.
    line("PUSH", "DWord EDX");
    enc_.ObjPushReg32(EDX);
}

void TCodeGenerator::GeneAsmLongEqual()
{
    banner("GeneAsmLongEqual");
    compare32(&TEncoder::ObjSete, "SETE", SetOperand::AL);
}

void TCodeGenerator::GeneAsmLongDifferent()
{
    banner("GeneAsmLongDifferent");
    compare32(&TEncoder::ObjSetne, "SETNE", SetOperand::AX);
}

// SETL is the signed condition: -1 is lower than 1. SETB would read -1 as 0FFFFFFFFh and answer
// the opposite.
void TCodeGenerator::GeneAsmLongLower()
{
    banner("GeneAsmLongLower");
    compare32(&TEncoder::ObjSetl, "SETL", SetOperand::AX);
}

void TCodeGenerator::GeneAsmLongGreater()
{
    banner("GeneAsmLongGreater");
    compare32(&TEncoder::ObjSetg, "SETG", SetOperand::AX);
}

void TCodeGenerator::GeneAsmLongLowerEqual()
{
    banner("GeneAsmLongLowerEqual");
    compare32(&TEncoder::ObjSetle, "SETLE", SetOperand::AX);
}

void TCodeGenerator::GeneAsmLongGreaterEqual()
{
    banner("GeneAsmLongGreaterEqual");
    compare32(&TEncoder::ObjSetge, "SETGE", SetOperand::AX);
}

// ---- reals: far addresses; the runtime computes into a temporary ----

void TCodeGenerator::realOperation(RuntimeKind kind, uint8_t function, const char* comment)
{
    // Gets a place for the result, pushes its address on top of the operand addresses as the last
    // argument, and pushes it again after the call as the value of the expression. The result on
    // the stack is thus an address, not the number, and the temporary must keep its content until
    // that address has been used.
    const uint16_t temp = allocTemp_(kKindReal);
    GeneAsmPushLocalAdress(temp);
    // The call has to consume the temporary's address along with those of the operands: for two
    // operands 12 bytes go and 4 come back, which is the -4 that GenerateOperation checks.
    runtimeCall(kind, function, comment);
    GeneAsmPushLocalAdress(temp);
}

// With one operand, one address is taken and one left, so the depth does not change.
void TCodeGenerator::GeneAsmRealNeg()
{
    banner("GeneAsmRealNeg");
    realOperation(RuntimeKind::System, RuntimeNumber(sysfn::NegReal), "NegReal");
}

void TCodeGenerator::GeneAsmRealPlus()
{
    banner("GeneAsmRealPlus");
    realOperation(RuntimeKind::System, RuntimeNumber(sysfn::AddReal), "AddReal");
}

void TCodeGenerator::GeneAsmRealMinus()
{
    banner("GeneAsmRealMinus");
    realOperation(RuntimeKind::System, RuntimeNumber(sysfn::SubReal), "SubReal");
}

void TCodeGenerator::GeneAsmRealMultiply()
{
    banner("GeneAsmRealMultiply");
    realOperation(RuntimeKind::System, RuntimeNumber(sysfn::MulReal), "MulReal");
}

void TCodeGenerator::GeneAsmRealDivide()
{
    banner("GeneAsmRealDivide");
    realOperation(RuntimeKind::System, RuntimeNumber(sysfn::DivReal), "DivReal");
}

void TCodeGenerator::GeneAsmRealPower()
{
    banner("GeneAsmRealPower");
    // The power is a user function, the other real operations are system functions; the kind must
    // match the function's own numbering.
    realOperation(RuntimeKind::User, RuntimeNumber(userfn::RealPower), "RealPower");
}

// No temporary is needed: the answer comes back in AX and is pushed as it is, without a mask, so
// the function must leave a full truth value word there.
void TCodeGenerator::realCompare(TSystemFunction function, const char* comment)
{
    GeneAsmCallSystemFunction(function, comment);
    pushAX();
}

void TCodeGenerator::GeneAsmRealEqual()
{
    banner("GeneAsmRealEqual");
    realCompare(sysfn::RealEQ, "fRealEQ");
}

// Built on the equality function by inverting its answer: equal gives 1, flipped to 0.
void TCodeGenerator::GeneAsmRealDifference()
{
    banner("GeneAsmRealDifference");
    GeneAsmCallSystemFunction(sysfn::RealEQ, "RealEQ");
    line("BTC", "AX", "0");
    enc_.ObjBtcImm(AX, 0);
    // BTC changes bit 0 only; the other bits of AX come straight from the runtime and are removed
    // here.
    maskBit0();
    pushAX();
}

void TCodeGenerator::GeneAsmRealLower()
{
    banner("GeneAsmRealLower");
    realCompare(sysfn::RealLT, "RealLT");
}

void TCodeGenerator::GeneAsmRealGreater()
{
    banner("GeneAsmRealGreater");
    realCompare(sysfn::RealGT, "RealGT");
}

void TCodeGenerator::GeneAsmRealLowerEqual()
{
    banner("GeneAsmRealLowerEqual");
    realCompare(sysfn::RealLE, "RealLE");
}

void TCodeGenerator::GeneAsmRealGreaterEqual()
{
    banner("GeneAsmRealGreaterEqual");
    realCompare(sysfn::RealGE, "RealGE");
}

// ---- strings ----

void TCodeGenerator::GeneAsmStringPlus()
{
    banner("GeneAsmStringPlus");
    const uint16_t temp = allocTemp_(kKindString);
    line("PUSH", "DS");
    // Segment first, then offset, so that the offset ends up at the lower address, as in any far
    // pointer in memory.
    enc_.ObjPushSeg(DS);
    if (listing())
        line("PUSH", hexWord(temp));
    enc_.ObjPushImm16(temp);
    // This word is the last argument, above the address of the temporary. With the two operand
    // addresses the call has 14 bytes to consume, and the result address pushed after it brings
    // the net change to -4.
    GeneAsmPushWord(255);
    GeneAsmCallSystemFunction(sysfn::AddString, "AddString");
    // The address of the temporary is pushed a second time, now as the result. As with reals, only
    // the address is on the stack, so the text must stay in place until it is used.
    line("PUSH", "DS");
    enc_.ObjPushSeg(DS);
    if (listing())
        line("PUSH", hexWord(temp));
    enc_.ObjPushImm16(temp);
}

// compareString answers in AL: FFh below, 0 equal, 1 above.
void TCodeGenerator::stringCompare() { GeneAsmCallSystemFunction(sysfn::CompareString, "compareString"); }

// Bit 0 is enough to tell equality: it is set in both 0FFh and 1 and clear in 0. Flipping it gives
// 1 for equal strings only.
void TCodeGenerator::GeneAsmStringEqual()
{
    banner("GeneAsmStringEqual");
    stringCompare();
    line("BTC", "AX", "0");
    enc_.ObjBtcImm(AX, 0);
    // After the flip an answer of 0FFh is 0FEh, and AH is whatever the call left; the mask reduces
    // both to a plain 0.
    maskBit0();
    pushAX();
}

// Bit 0 of the answer is already the result, 1 for below as well as above, so it needs no flip.
void TCodeGenerator::GeneAsmStringDifference()
{
    banner("GeneAsmStringDifference");
    stringCompare();
    maskBit0();
    pushAX();
}

// Tests for the one answer that means below. The condition is therefore SETE on the answer code
// and not SETB or SETL as for numbers.
void TCodeGenerator::GeneAsmStringLower()
{
    banner("GeneAsmStringLower");
    stringCompare();
    line("CMP", "AL", "0FFH");
    enc_.ObjCmpReg8Imm(AL, 0xFF);
    setAndPush(&TEncoder::ObjSete, "SETE", SetOperand::AX);
}

void TCodeGenerator::GeneAsmStringGreater()
{
    banner("GeneAsmStringGreater");
    stringCompare();
    line("CMP", "AL", "01H");
    enc_.ObjCmpReg8Imm(AL, 0x01);
    setAndPush(&TEncoder::ObjSete, "SETE", SetOperand::AX);
}

// Lower or equal is taken as not above: both 0FFh and 0 differ from 1, so SETNE gives 1 for them.
void TCodeGenerator::GeneAsmStringLowerEqual()
{
    banner("GeneAsmStringLowerEqual");
    stringCompare();
    line("CMP", "AL", "01H");
    enc_.ObjCmpReg8Imm(AL, 0x01);
    setAndPush(&TEncoder::ObjSetne, "SETNE", SetOperand::AX);
}

// The counterpart: anything but 0FFh, that is 0 or 1, means greater or equal.
void TCodeGenerator::GeneAsmStringGreaterEqual()
{
    banner("GeneAsmStringGreaterEqual");
    stringCompare();
    line("CMP", "AL", "0FFH");
    enc_.ObjCmpReg8Imm(AL, 0xFF);
    setAndPush(&TEncoder::ObjSetne, "SETNE", SetOperand::AX);
}
