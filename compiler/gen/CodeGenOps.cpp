// Typed operations: the routine of every operation code.
#include "compiler/gen/CodeGen.h"
#include "compiler/gen/OperationCodes.h"
#include "compiler/gen/Registers.h"
#include "compiler/gen/RuntimeFunctions.h"

using namespace reg;

// ---- shared sequences ----

void TCodeGenerator::popRightLeft16()
{
    line("POP", "BX");
    enc_.ObjPopReg16(BX);
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
}

void TCodeGenerator::popRightLeft32()
{
    line("POP", "EBX");
    enc_.ObjPopReg32(EBX);
    line("POP", "EAX");
    enc_.ObjPopReg32(EAX);
}

void TCodeGenerator::popCountAndValue()
{
    line("POP", "CX");
    enc_.ObjPopReg16(CX);
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
}

void TCodeGenerator::clearAH()
{
    line("XOR", "AH", "AH", "Do a logical XOR");
    enc_.ObjXorReg8(AH, AH);
}

void TCodeGenerator::maskBit0()
{
    line("AND", "AX", "0001h");
    enc_.ObjAndReg16Imm(AX, 1);
}

void TCodeGenerator::pushAX()
{
    line("PUSH", "AX");
    enc_.ObjPushReg16(AX);
}

void TCodeGenerator::pushEAX(const QString& operand, const QString& comment)
{
    line("PUSH", operand, "", comment);
    enc_.ObjPushReg32(EAX);
}

// POP BX; POP AX; <op> AL,BL; XOR AH,AH; PUSH AX
void TCodeGenerator::byteResult(void (TEncoder::*op)(uint8_t, uint8_t), const char* mnemonic, const char* comment)
{
    popRightLeft16();
    line(mnemonic, "AL", "BL", comment);
    (enc_.*op)(AL, BL);
    clearAH();
    pushAX();
}

void TCodeGenerator::setAndPush(void (TEncoder::*setcc)(uint8_t), const char* setName, bool listAL)
{
    line(setName, listAL ? "AL" : "AX");
    (enc_.*setcc)(AL);
    maskBit0();
    pushAX();
}

void TCodeGenerator::compare8(void (TEncoder::*setcc)(uint8_t), const char* setName, bool listAL)
{
    popRightLeft16();
    line("CMP", "AL", "BL", "Test for equal");
    enc_.ObjCmpReg8(AL, BL);
    setAndPush(setcc, setName, listAL);
}

void TCodeGenerator::compare16(void (TEncoder::*setcc)(uint8_t), const char* setName, bool listAL)
{
    popRightLeft16();
    line("CMP", "AX", "BX", "Test for equal");
    enc_.ObjCmpReg16(AX, BX);
    setAndPush(setcc, setName, listAL);
}

void TCodeGenerator::compare32(void (TEncoder::*setcc)(uint8_t), const char* setName, bool listAL)
{
    popRightLeft32();
    line("CMP", "EAX", "EBX", "Test for equal");
    enc_.ObjCmpReg32(EAX, EBX);
    setAndPush(setcc, setName, listAL);
}

// ---- the dispatcher ----

void TCodeGenerator::GenerateOperation(uint8_t code)
{
    using Routine = void (TCodeGenerator::*)();
    static const Routine routines[opcode::Last + 1] = {
        nullptr, nullptr,
        &TCodeGenerator::GeneAsmBitNot, &TCodeGenerator::GeneAsmByteNot, &TCodeGenerator::GeneAsmIntegerNot,
        &TCodeGenerator::GeneAsmLongNeg, &TCodeGenerator::GeneAsmRealNeg, &TCodeGenerator::GeneAsmRealPower,
        &TCodeGenerator::GeneAsmByteMultiply, &TCodeGenerator::GeneAsmIntegerMultiply,
        &TCodeGenerator::GeneAsmLongMultiply, &TCodeGenerator::GeneAsmRealMultiply,
        &TCodeGenerator::GeneAsmByteDivide, &TCodeGenerator::GeneAsmIntegerDivide,
        &TCodeGenerator::GeneAsmLongDivide, &TCodeGenerator::GeneAsmRealDivide,
        &TCodeGenerator::GeneAsmByteModulus, &TCodeGenerator::GeneAsmIntegerModulus,
        &TCodeGenerator::GeneAsmLongModulus,
        &TCodeGenerator::GeneAsmBitAnd, &TCodeGenerator::GeneAsmByteAnd, &TCodeGenerator::GeneAsmIntegerAnd,
        &TCodeGenerator::GeneAsmByteLeftShift, &TCodeGenerator::GeneAsmIntegerLeftShift,
        &TCodeGenerator::GeneAsmByteRightShift, &TCodeGenerator::GeneAsmIntegerRightShift,
        &TCodeGenerator::GeneAsmBytePlus, &TCodeGenerator::GeneAsmIntegerPlus, &TCodeGenerator::GeneAsmLongPlus,
        &TCodeGenerator::GeneAsmRealPlus, &TCodeGenerator::GeneAsmStringPlus,
        &TCodeGenerator::GeneAsmByteMinus, &TCodeGenerator::GeneAsmIntegerMinus,
        &TCodeGenerator::GeneAsmLongMinus, &TCodeGenerator::GeneAsmRealMinus,
        &TCodeGenerator::GeneAsmBitOr, &TCodeGenerator::GeneAsmByteOr, &TCodeGenerator::GeneAsmIntegerOr,
        &TCodeGenerator::GeneAsmBitExclusiveOr, &TCodeGenerator::GeneAsmByteExclusiveOr,
        &TCodeGenerator::GeneAsmIntegerExclusiveOr,
        &TCodeGenerator::GeneAsmBitEqual, &TCodeGenerator::GeneAsmByteEqual, &TCodeGenerator::GeneAsmIntegerEqual,
        &TCodeGenerator::GeneAsmLongEqual, &TCodeGenerator::GeneAsmRealEqual, &TCodeGenerator::GeneAsmStringEqual,
        &TCodeGenerator::GeneAsmBitDifferent, &TCodeGenerator::GeneAsmByteDifferent,
        &TCodeGenerator::GeneAsmIntegerDifferent, &TCodeGenerator::GeneAsmLongDifferent,
        &TCodeGenerator::GeneAsmRealDifference, &TCodeGenerator::GeneAsmStringDifference,
        &TCodeGenerator::GeneAsmByteLower, &TCodeGenerator::GeneAsmIntegerLower, &TCodeGenerator::GeneAsmLongLower,
        &TCodeGenerator::GeneAsmRealLower, &TCodeGenerator::GeneAsmStringLower,
        &TCodeGenerator::GeneAsmByteGreater, &TCodeGenerator::GeneAsmIntegerGreater,
        &TCodeGenerator::GeneAsmLongGreater, &TCodeGenerator::GeneAsmRealGreater,
        &TCodeGenerator::GeneAsmStringGreater,
        &TCodeGenerator::GeneAsmByteLowerEqual, &TCodeGenerator::GeneAsmIntegerLowerEqual,
        &TCodeGenerator::GeneAsmLongLowerEqual, &TCodeGenerator::GeneAsmRealLowerEqual,
        &TCodeGenerator::GeneAsmStringLowerEqual,
        &TCodeGenerator::GeneAsmByteGreaterEqual, &TCodeGenerator::GeneAsmIntegerGreaterEqual,
        &TCodeGenerator::GeneAsmLongGreaterEqual, &TCodeGenerator::GeneAsmRealGreaterEqual,
        &TCodeGenerator::GeneAsmStringGreaterEqual,
    };
    static_assert(sizeof(routines) / sizeof(routines[0]) == opcode::Last + 1);
    if (code > opcode::Last || routines[code] == nullptr)
        return;
    (this->*routines[code])();
}

// ---- bits: operands 0 or 1, results masked to bit 0 ----

void TCodeGenerator::GeneAsmBitNot()
{
    banner("GeneAsmBitNot");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    maskBit0();
    line("BTC", "AX", "0");
    enc_.ObjBtcImm(3, AX, 0);
    pushAX();
}

void TCodeGenerator::GeneAsmBitAnd()
{
    banner("GeneAsmBitAnd");
    popRightLeft16();
    line("AND", "AL", "BL", "Do a logical AND");
    enc_.ObjAndReg8(AL, BL);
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

void TCodeGenerator::GeneAsmBitEqual()
{
    banner("GeneAsmBitEqual");
    compare8(&TEncoder::ObjSete, "SETE", true);
}

void TCodeGenerator::GeneAsmBitDifferent()
{
    banner("GeneAsmBitDifferent");
    compare8(&TEncoder::ObjSetne, "SETNE", false);
}

// ---- bytes: words with a zero high byte, results cut back to a byte ----

void TCodeGenerator::GeneAsmByteNot()
{
    banner("GeneAsmByteNot");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    clearAH();
    line("NOT", "AL");
    enc_.ObjNotReg8(AL);
    pushAX();
}

void TCodeGenerator::GeneAsmBytePlus()
{
    banner("GeneAsmBytePlus;");
    byteResult(&TEncoder::ObjAddReg8, "ADD", "Adding bytes");
}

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

// The product is cut to a byte like every other byte result, so that the
// value on the stack keeps a zero high byte (a following byte division would
// otherwise divide the whole product and overflow).
void TCodeGenerator::GeneAsmByteMultiply()
{
    banner("GeneAsmByteMultiply");
    popRightLeft16();
    line("MUL", "BL", "", "Multiply AL by BL and store result in AX");
    enc_.ObjMulReg8(BL);
    clearAH();
    pushAX();
}

void TCodeGenerator::GeneAsmByteDivide()
{
    banner("GeneAsmByteDivide");
    popRightLeft16();
    line("DIV", "BL", "", "Divide AL by BL and store result in AX");
    enc_.ObjDivReg8(BL);
    clearAH();
    pushAX();
}

void TCodeGenerator::GeneAsmByteModulus()
{
    banner("GeneAsmByteModulus");
    popRightLeft16();
    line("DIV", "BL", "", "Divide AL by BL and store result in AX");
    enc_.ObjDivReg8(BL);
    line("SHR", "AX", "8");
    enc_.ObjShrReg16Imm(AX, 8);
    pushAX();
}

void TCodeGenerator::GeneAsmByteLeftShift()
{
    banner("GeneAsmByteLeftShift;");
    popCountAndValue();
    line("SHL", "AL", "CL", "Do the shift");
    enc_.ObjShlReg8CL(AL);
    clearAH();
    pushAX();
}

void TCodeGenerator::GeneAsmByteRightShift()
{
    banner("GeneAsmByteRightShift");
    popCountAndValue();
    line("SHR", "AL", "CL", "Do the shift");
    enc_.ObjShrReg8CL(AL);
    clearAH();
    pushAX();
}

void TCodeGenerator::GeneAsmByteEqual()
{
    banner("GeneAsmByteEqual");
    compare8(&TEncoder::ObjSete, "SETE", true);
}

void TCodeGenerator::GeneAsmByteDifferent()
{
    banner("GeneAsmByteDifferent");
    compare8(&TEncoder::ObjSetne, "SETNE", false);
}

void TCodeGenerator::GeneAsmByteLower()
{
    banner("GeneAsmByteLower");
    compare8(&TEncoder::ObjSetb, "SETB", false);
}

void TCodeGenerator::GeneAsmByteGreater()
{
    banner("GeneAsmByteGreater");
    compare8(&TEncoder::ObjSeta, "SETA", false);
}

void TCodeGenerator::GeneAsmByteLowerEqual()
{
    banner("GeneAsmByteLowerEqual");
    compare8(&TEncoder::ObjSetbe, "SETBE", false);
}

void TCodeGenerator::GeneAsmByteGreaterEqual()
{
    banner("GeneAsmByteGreaterEqual");
    compare8(&TEncoder::ObjSetae, "SETAE", false);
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

void TCodeGenerator::GeneAsmIntegerPlus()
{
    banner("GeneAsmIntegerPlus;");
    popRightLeft16();
    line("ADD", "AX", "BX", "Adding bytes");
    enc_.ObjAddReg16(AX, BX);
    pushAX();
}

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
    enc_.ObjMulReg16(BX);
    pushAX();
}

void TCodeGenerator::GeneAsmIntegerDivide()
{
    banner("GeneAsmIntegerDivide");
    popRightLeft16();
    line("XOR", "DX", "DX", "Do a logical XOR");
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
    line("PUSH", "DX");
    enc_.ObjPushReg16(DX);
}

void TCodeGenerator::GeneAsmIntegerLeftShift()
{
    banner("GeneAsmIntegerLeftShift;");
    popCountAndValue();
    line("SHL", "AX", "CL", "Do the shift");
    enc_.ObjShlReg16CL(AX);
    pushAX();
}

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
    compare16(&TEncoder::ObjSete, "SETE", true);
}

void TCodeGenerator::GeneAsmIntegerDifferent()
{
    banner("GeneAsmIntegerDifferent");
    compare16(&TEncoder::ObjSetne, "SETNE", false);
}

void TCodeGenerator::GeneAsmIntegerLower()
{
    banner("GeneAsmIntegerLower");
    compare16(&TEncoder::ObjSetb, "SETB", false);
}

void TCodeGenerator::GeneAsmIntegerGreater()
{
    banner("GeneAsmIntegerGreater");
    compare16(&TEncoder::ObjSeta, "SETA", false);
}

void TCodeGenerator::GeneAsmIntegerLowerEqual()
{
    banner("GeneAsmIntegerLowerEqual");
    compare16(&TEncoder::ObjSetbe, "SETBE", false);
}

void TCodeGenerator::GeneAsmIntegerGreaterEqual()
{
    banner("GeneAsmIntegerGreaterEqual");
    compare16(&TEncoder::ObjSetae, "SETAE", false);
}

// ---- longs: 32 bits, signed where it matters ----

void TCodeGenerator::GeneAsmLongNeg()
{
    banner("GeneAsmLongNeg");
    line("POP", "EAX");
    enc_.ObjPopReg32(EAX);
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
    enc_.ObjMulReg32(EBX);
    pushEAX();
}

// Listed as IDIV, emitted as CDQ then IDIV, so EDX holds the dividend's sign.
void TCodeGenerator::GeneAsmLongDivide()
{
    banner("GeneAsmLongDivide");
    popRightLeft32();
    line("IDIV", "EBX", "", "Divide EAX by EBX and store result in EAX");
    enc_.ObjIdivReg32(EBX);
    pushEAX("DWord EAX");
}

void TCodeGenerator::GeneAsmLongModulus()
{
    banner("GeneAsmLongModulus");
    popRightLeft32();
    line("IDIV", "EBX", "", "Divide AL by BL and store result in AX");
    enc_.ObjIdivReg32(EBX);
    line("PUSH", "DWord EDX");
    enc_.ObjPushReg32(EDX);
}

void TCodeGenerator::GeneAsmLongEqual()
{
    banner("GeneAsmLongEqual");
    compare32(&TEncoder::ObjSete, "SETE", true);
}

void TCodeGenerator::GeneAsmLongDifferent()
{
    banner("GeneAsmLongDifferent");
    compare32(&TEncoder::ObjSetne, "SETNE", false);
}

void TCodeGenerator::GeneAsmLongLower()
{
    banner("GeneAsmLongLower");
    compare32(&TEncoder::ObjSetl, "SETL", false);
}

void TCodeGenerator::GeneAsmLongGreater()
{
    banner("GeneAsmLongGreater");
    compare32(&TEncoder::ObjSetg, "SETG", false);
}

void TCodeGenerator::GeneAsmLongLowerEqual()
{
    banner("GeneAsmLongLowerEqual");
    compare32(&TEncoder::ObjSetle, "SETLE", false);
}

void TCodeGenerator::GeneAsmLongGreaterEqual()
{
    banner("GeneAsmLongGreaterEqual");
    compare32(&TEncoder::ObjSetge, "SETGE", false);
}

// ---- reals: far addresses; the runtime computes into a temporary ----

void TCodeGenerator::realOperation(bool user, uint8_t function, const char* comment)
{
    const uint16_t temp = allocTemp_(kKindReal);
    GeneAsmPushLocalAdress(temp);
    if (user)
        GeneAsmCallUserFunction(function, comment);
    else
        GeneAsmCallSystemFunction(function, comment);
    GeneAsmPushLocalAdress(temp);
}

void TCodeGenerator::GeneAsmRealNeg()
{
    banner("GeneAsmRealNeg");
    realOperation(false, sysfn::NegReal, "NegReal");
}

void TCodeGenerator::GeneAsmRealPlus()
{
    banner("GeneAsmRealPlus");
    realOperation(false, sysfn::AddReal, "AddReal");
}

void TCodeGenerator::GeneAsmRealMinus()
{
    banner("GeneAsmRealMinus");
    realOperation(false, sysfn::SubReal, "SubReal");
}

void TCodeGenerator::GeneAsmRealMultiply()
{
    banner("GeneAsmRealMultiply");
    realOperation(false, sysfn::MulReal, "MulReal");
}

void TCodeGenerator::GeneAsmRealDivide()
{
    banner("GeneAsmRealDivide");
    realOperation(false, sysfn::DivReal, "DivReal");
}

void TCodeGenerator::GeneAsmRealPower()
{
    banner("GeneAsmRealPower");
    realOperation(true, userfn::RealPower, "RealPower");
}

void TCodeGenerator::realCompare(uint8_t function, const char* comment)
{
    GeneAsmCallSystemFunction(function, comment);
    pushAX();
}

void TCodeGenerator::GeneAsmRealEqual()
{
    banner("GeneAsmRealEqual");
    realCompare(sysfn::RealEQ, "fRealEQ");
}

void TCodeGenerator::GeneAsmRealDifference()
{
    banner("GeneAsmRealDifference");
    GeneAsmCallSystemFunction(sysfn::RealEQ, "RealEQ");
    line("BTC", "AX", "0");
    enc_.ObjBtcImm(3, AX, 0);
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
    enc_.ObjPushSeg(DS);
    line("PUSH", hexWord(temp));
    enc_.ObjPushImm16(temp);
    GeneAsmPushWord(255);
    GeneAsmCallSystemFunction(sysfn::AddString, "AddString");
    line("PUSH", "DS");
    enc_.ObjPushSeg(DS);
    line("PUSH", hexWord(temp));
    enc_.ObjPushImm16(temp);
}

// compareString answers in AL: FFh below, 0 equal, 1 above.
void TCodeGenerator::stringCompare()
{
    GeneAsmCallSystemFunction(sysfn::CompareString, "compareString");
}

void TCodeGenerator::GeneAsmStringEqual()
{
    banner("GeneAsmStringEqual");
    stringCompare();
    line("BTC", "AX", "0");
    enc_.ObjBtcImm(3, AX, 0);
    maskBit0();
    pushAX();
}

void TCodeGenerator::GeneAsmStringDifference()
{
    banner("GeneAsmStringDifference");
    stringCompare();
    maskBit0();
    pushAX();
}

void TCodeGenerator::GeneAsmStringLower()
{
    banner("GeneAsmStringLower");
    stringCompare();
    line("CMP", "AL", "0FFH");
    enc_.ObjCmpReg8Imm(AL, 0xFF);
    setAndPush(&TEncoder::ObjSete, "SETE", false);
}

void TCodeGenerator::GeneAsmStringGreater()
{
    banner("GeneAsmStringGreater");
    stringCompare();
    line("CMP", "AL", "01H");
    enc_.ObjCmpReg8Imm(AL, 0x01);
    setAndPush(&TEncoder::ObjSete, "SETE", false);
}

void TCodeGenerator::GeneAsmStringLowerEqual()
{
    banner("GeneAsmStringLowerEqual");
    stringCompare();
    line("CMP", "AL", "01H");
    enc_.ObjCmpReg8Imm(AL, 0x01);
    setAndPush(&TEncoder::ObjSetne, "SETNE", false);
}

void TCodeGenerator::GeneAsmStringGreaterEqual()
{
    banner("GeneAsmStringGreaterEqual");
    stringCompare();
    line("CMP", "AL", "0FFH");
    enc_.ObjCmpReg8Imm(AL, 0xFF);
    setAndPush(&TEncoder::ObjSetne, "SETNE", false);
}
