// Value loads, stores and conversions: constants, runtime answers, locals,
// reads through far addresses, stores into strings, saved variables, the
// literal pool, bits and bytes inside words, and conversions between types.
#include "compiler/gen/CodeGen.h"
#include "compiler/gen/Registers.h"
#include "compiler/gen/RuntimeFunctions.h"

using namespace reg;

// Builds listing text only; the encoder receives the numeric address separately, so changing this
// format leaves the object bytes alone.
static QString dataAddress(uint32_t address) { return "DS:[" + hexWord(address) + "]"; }

static QString farOperand(const char* prefix, uint32_t offset)
{
    return QString(prefix) + "ES:[SI+" + hexWord(offset) + "]";
}

// ---- constants and runtime answers ----

uint16_t TCodeGenerator::GeneAsmPushWord(uint16_t value)
{
    banner("GeneAsmPushWord");
    // Only the listing text depends on listing(). The encoder call stays outside the guard, so the
    // object bytes are the same with or without a listing; the same pattern is used below wherever
    // an operand has to be formatted.
    if (listing())
        line("PUSH", hexWord(value));
    enc_.ObjPushImm16(value);
    // The immediate is the last thing the push writes, so its offset lies two bytes back from the
    // current position. The caller can use that offset to patch the value later, which is why
    // nothing may be emitted between the push and this line.
    return static_cast<uint16_t>(enc_.ObjPosition() - 2);
}

// A 32-bit push leaves the low word on top of the stack, so code that pops AX and then DX gets low
// and high word in that order.
void TCodeGenerator::GeneAsmPushLong(uint32_t value)
{
    banner("GeneAsmPushLong");
    if (listing())
        line("PUSH", "DWord " + hexLong(value));
    enc_.ObjPushImm32(value);
}

void TCodeGenerator::GeneAsmPushAX()
{
    banner("GeneAsmPushAX");
    pushAX();
}

// DX goes first so that AX ends on top, giving DX:AX the same stack layout as a 32-bit push.
void TCodeGenerator::GeneAsmPushDXAX()
{
    banner("GeneAsmPushDXAX");
    line("PUSH", "DX");
    enc_.ObjPushReg16(DX);
    pushAX();
}

void TCodeGenerator::GeneAsmPopWord()
{
    banner("GeneAsmPopWord");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
}

// Expects the value on top and the bit number below it. Leaves the mask on top and the shifted
// value below: bit number 3 with value 1 gives mask 0008h over 0008h, with value 0 it gives 0008h
// over 0000h.
void TCodeGenerator::GeneAsmPushMask()
{
    banner("GeneAsmPushMask");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    line("POP", "CX");
    enc_.ObjPopReg16(CX);
    // BX starts as a single 1 bit and is shifted by the same CL as the value, so mask and value
    // stay lined up.
    line("MOV", "BX", "01h");
    enc_.ObjMovReg16Imm(BX, 1);
    line("SHL", "BX", "CL");
    enc_.ObjShlReg16CL(BX);
    line("SHL", "AX", "CL");
    enc_.ObjShlReg16CL(AX);
    pushAX();
    line("PUSH", "BX");
    enc_.ObjPushReg16(BX);
}

// ---- reads through a far address (offset on top, segment below) ----

void TCodeGenerator::popFarAddress()
{
    // The offset must come off first because GeneAsmPushLocalAdress and the constant address
    // pushes put the segment down before it. SI and ES are overwritten.
    line("POP", "SI");
    enc_.ObjPopReg16(SI);
    line("POP", "ES");
    enc_.ObjPopSeg(ES);
}

// [SI] addresses DS by default, and the override holds for one instruction only. It therefore has
// to be emitted directly before every far access, twice for a long.
void TCodeGenerator::prefixES()
{
    line("ES:");
    enc_.ObjPrefixES();
}

void TCodeGenerator::GeneAsmPushWordFromAdress(uint16_t offset)
{
    banner("GeneAsmPushWordFromAdress");
    popFarAddress();
    prefixES();
    if (listing())
        line("PUSH", farOperand("Word PTR ", offset));
    enc_.ObjPushMem16(Mod::Disp16, Rm::SI, offset);
}

// Reads a word stored high byte first. Memory bytes 12h 34h load as AX = 3412h, and the exchange
// turns that into 1234h before the push.
void TCodeGenerator::GeneAsmPushWordReverseFromAdress(uint16_t offset)
{
    banner("GeneAsmPushWordReverseFromAdress");
    popFarAddress();
    prefixES();
    if (listing())
        line("MOV", "AX", farOperand("PTR ", offset));
    enc_.ObjMovReg16Mem(Mod::Disp16, AX, Rm::SI, offset);
    line("XCHG", "AL", "AH");
    enc_.ObjXchgReg8(AL, AH);
    pushAX();
}

void TCodeGenerator::GeneAsmPushLongFromAdress(uint16_t offset)
{
    banner("GeneAsmPushLongFromAdress");
    // Offset of the upper word, computed at generation time and wrapping within 16 bits.
    const uint16_t high = static_cast<uint16_t>(offset + 2);
    popFarAddress();
    prefixES();
    if (listing())
        line("PUSH", farOperand("Word PTR ", high));
    // The upper word is pushed first so that the low word ends on top, the layout of a 32-bit
    // push. Pushing straight from memory leaves AX and DX untouched.
    enc_.ObjPushMem16(Mod::Disp16, Rm::SI, high);
    prefixES();
    if (listing())
        line("PUSH", farOperand("Word PTR ", offset));
    enc_.ObjPushMem16(Mod::Disp16, Rm::SI, offset);
}

// Reads a long stored high byte first by swapping the bytes of each word and then the order of the
// words. Memory bytes 12h 34h 56h 78h give AX = 1234h and DX = 5678h after the exchanges.
void TCodeGenerator::GeneAsmPushLongReverseFromAdress(uint16_t offset)
{
    banner("GeneAsmPushLongReverseFromAdress");
    const uint16_t high = static_cast<uint16_t>(offset + 2);
    popFarAddress();
    prefixES();
    if (listing())
        line("MOV", "AX", farOperand("PTR ", offset));
    enc_.ObjMovReg16Mem(Mod::Disp16, AX, Rm::SI, offset);
    prefixES();
    if (listing())
        line("MOV", "DX", farOperand("PTR ", high));
    enc_.ObjMovReg16Mem(Mod::Disp16, DX, Rm::SI, high);
    line("XCHG", "AL", "AH");
    enc_.ObjXchgReg8(AL, AH);
    line("XCHG", "DL", "DH");
    enc_.ObjXchgReg8(DL, DH);
    // AX, taken from the lower address, is the high word here and so goes down first; DX ends on
    // top as the low word. The example above becomes the long 12345678h.
    pushAX();
    line("PUSH", "DX");
    enc_.ObjPushReg16(DX);
}

// ---- stores into a local string at a + i ----

void TCodeGenerator::storeToData(Reg16 reg16, uint16_t address)
{
    // The listing knows two names only: anything other than AX is shown as DX. Call this with AX
    // or DX, or the listing will disagree with the encoded instruction.
    if (listing())
        line("MOV", dataAddress(address), reg16 == AX ? "AX" : "DX");
    enc_.ObjMovMemReg16(Mod::NoDisp, reg16, Rm::Direct, address);
}

void TCodeGenerator::GeneAsmModifyCharFromString(uint16_t address, uint8_t index, uint8_t character)
{
    banner("GeneAsmModifyCharFromString");
    // The sum is fixed at generation time, so no index register is needed at run time. The index
    // is not compared with the string's length, and the length byte is left as it is. Index 0 is
    // the string's first byte, which GeneAsmPopLocalStringAdress reads as the length.
    const uint16_t at = static_cast<uint16_t>(address + index);
    if (listing())
        line("MOV", "AL", QString::number(character, 16).toUpper().rightJustified(2, '0'));
    enc_.ObjMovReg8Imm(AL, character);
    if (listing())
        line("MOV", dataAddress(at), "AL");
    enc_.ObjMovMemReg8(Mod::NoDisp, AL, Rm::Direct, at);
}

// Stores the popped word low byte first: 1234h puts 34h at address + index and 12h one byte
// further on.
void TCodeGenerator::GeneAsmPushWordIntoString(uint16_t address, uint8_t index)
{
    banner("GeneAsmPushWordIntoString");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    storeToData(AX, static_cast<uint16_t>(address + index));
}

// Exchanging the halves before the store puts the high byte first: 1234h leaves bytes 12h 34h in
// the string, the order GeneAsmPushWordReverseFromAdress reads back.
void TCodeGenerator::GeneAsmPushWordReverseIntoString(uint16_t address, uint8_t index)
{
    banner("GeneAsmPushWordReverseIntoString");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    line("XCHG", "AL", "AH");
    enc_.ObjXchgReg8(AL, AH);
    storeToData(AX, static_cast<uint16_t>(address + index));
}

void TCodeGenerator::GeneAsmPushLongIntoString(uint16_t address, uint8_t index)
{
    banner("GeneAsmPushLongIntoString");
    const uint16_t at = static_cast<uint16_t>(address + index);
    // The low word is on top, so AX receives it and DX the high word; storing AX first and DX two
    // bytes on keeps the long low byte first in memory.
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    line("POP", "DX");
    enc_.ObjPopReg16(DX);
    storeToData(AX, at);
    storeToData(DX, static_cast<uint16_t>(at + 2));
}

// Mirror of GeneAsmPushLongReverseFromAdress. For 12345678h the pops give AX = 5678h and DX =
// 1234h, the exchanges make them 7856h and 3412h, and storing DX before AX leaves bytes 12h 34h
// 56h 78h.
void TCodeGenerator::GeneAsmPushLongReverseIntoString(uint16_t address, uint8_t index)
{
    banner("GeneAsmPushLongReverseIntoString");
    const uint16_t at = static_cast<uint16_t>(address + index);
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    line("POP", "DX");
    enc_.ObjPopReg16(DX);
    line("XCHG", "AL", "AH");
    enc_.ObjXchgReg8(AL, AH);
    line("XCHG", "DL", "DH");
    enc_.ObjXchgReg8(DL, DH);
    storeToData(DX, at);
    storeToData(AX, static_cast<uint16_t>(at + 2));
}

// ---- local variables ----

void TCodeGenerator::GeneAsmPushLocalBit(uint16_t address)
{
    banner("GeneAsmPushLocalBit");
    if (listing())
        line("MOV", "AL", dataAddress(address));
    enc_.ObjMovReg8Mem(Mod::NoDisp, AL, Rm::Direct, address);
    // The load fills AL only while the push takes all of AX, so the masking has to come between
    // the two.
    maskBit0();
    pushAX();
}

void TCodeGenerator::GeneAsmPushLocalByte(uint16_t address)
{
    banner("GeneAsmPushLocalByte");
    if (listing())
        line("MOV", "AL", dataAddress(address));
    enc_.ObjMovReg8Mem(Mod::NoDisp, AL, Rm::Direct, address);
    // AH still holds whatever was there before the byte load; without this step it would be pushed
    // as the high half of the value.
    clearAH();
    pushAX();
}

void TCodeGenerator::GeneAsmPushLocalInteger(uint16_t address)
{
    banner("GeneAsmPushLocalInteger");
    if (listing())
        line("PUSH", "Word Ptr " + dataAddress(address));
    // Uses a memory push, so no register changes. A direct address refers to DS by default, hence
    // no segment prefix.
    enc_.ObjPushMem16(Mod::NoDisp, Rm::Direct, address);
}

void TCodeGenerator::GeneAsmPushLocalLong(uint16_t address)
{
    banner("GeneAsmPushLocalLong");
    if (listing())
        line("PUSH", "DWord Ptr " + dataAddress(address));
    enc_.ObjPushMem32(Mod::NoDisp, Rm::Direct, address);
}

// Leaves a far address, segment below offset, in the order popFarAddress and copyFromFarToLocal
// take it off again.
void TCodeGenerator::GeneAsmPushLocalAdress(uint16_t address)
{
    banner("GeneAsmPushLocalAdress");
    line("PUSH", "DS");
    enc_.ObjPushSeg(DS);
    if (listing())
        line("PUSH", hexWord(address));
    enc_.ObjPushImm16(address);
}

void TCodeGenerator::GeneAsmPopLocalBit(uint16_t address)
{
    banner("GeneAsmPopLocalBit");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    // Masking before the store means that only the lowest bit of the popped word counts: 2 is
    // stored as 0, 3 as 1.
    maskBit0();
    if (listing())
        line("MOV", dataAddress(address), "AL");
    enc_.ObjMovMemReg8(Mod::NoDisp, AL, Rm::Direct, address);
}

void TCodeGenerator::GeneAsmPopLocalByte(uint16_t address)
{
    banner("GeneAsmPopLocalByte");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    clearAH();
    if (listing())
        line("MOV", dataAddress(address), "AL");
    // A byte is stored although a word was popped, so the neighbouring byte of the local data is
    // not touched.
    enc_.ObjMovMemReg8(Mod::NoDisp, AL, Rm::Direct, address);
}

void TCodeGenerator::GeneAsmPopLocalInteger(uint16_t address)
{
    banner("GeneAsmPopLocalInteger");
    if (listing())
        line("POP", "Word Ptr " + dataAddress(address));
    enc_.ObjPopMem16(Mod::NoDisp, Rm::Direct, address);
}

void TCodeGenerator::GeneAsmPopLocalLong(uint16_t address)
{
    banner("GeneAsmPopLocalLong");
    if (listing())
        line("POP", "DWord Ptr " + dataAddress(address));
    enc_.ObjPopMem32(Mod::NoDisp, Rm::Direct, address);
}

// ES:DI := DS:destination was set up by the caller; the source's far address
// is popped into DS:SI around the copy, DS being saved on the stack.
void TCodeGenerator::copyFromFarToLocal()
{
    // ES must be copied from DS before DS is replaced below. There is no move between two segment
    // registers, so the value travels through AX. DI is all that the caller has to load
    // beforehand.
    line("MOV", "AX", "DS");
    enc_.ObjMovReg16Seg(DS, AX);
    line("MOV", "ES", "AX");
    enc_.ObjMovSegReg16(AX, ES);
    line("POP", "SI");
    enc_.ObjPopReg16(SI);
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    // DS is saved only after both halves of the source address are off the stack, otherwise the
    // pops would fetch the wrong words. The saved DS is left on top, so each caller must end with
    // POP DS; until then local data cannot be reached through DS.
    line("PUSH", "DS");
    enc_.ObjPushSeg(DS);
    line("MOV", "DS", "AX");
    enc_.ObjMovSegReg16(AX, DS);
}

void TCodeGenerator::GeneAsmPopLocalRealAdress(uint16_t address)
{
    banner("GeneAsmPopLocalRealAdress");
    // With the direction flag clear, MOVSB walks upwards from the first byte; a set flag would
    // copy the bytes below both addresses instead.
    line("CLD");
    enc_.ObjCld();
    line("MOV", "CX", "6");
    enc_.ObjMovReg16Imm(CX, 6);
    if (listing())
        line("MOV", "DI", hexWord(address));
    enc_.ObjMovReg16Imm(DI, address);
    copyFromFarToLocal();
    line("REP", "MOVSB");
    enc_.ObjRepMovsb();
    line("POP", "DS");
    enc_.ObjPopSeg(DS);
}

// Copies a string whose first byte is its length. The count comes from the source alone, so the
// destination needs room for the source's length plus one byte.
void TCodeGenerator::GeneAsmPopLocalStringAdress(uint16_t address)
{
    banner("GeneAsmPopLocalStringAdress");
    line("CLD");
    enc_.ObjCld();
    if (listing())
        line("MOV", "DI", hexWord(address));
    enc_.ObjMovReg16Imm(DI, address);
    copyFromFarToLocal();
    // Only CL is loaded from the length byte, so the whole of CX has to be zero first or REP would
    // count with a stale high byte.
    line("XOR", "CX", "CX");
    enc_.ObjXorReg16(CX, CX);
    line("DS:");
    enc_.ObjPrefixDS();
    line("MOV", "CL", "DS:[SI]");
    enc_.ObjMovReg8Mem(Mod::NoDisp, CL, Rm::SI, 0);
    // Adds one for the length byte itself: length 3 copies 4 bytes, an empty string copies 1, and
    // length 255 gives 256 without overflow because CX is 16 bits wide.
    line("INC", "CX");
    enc_.ObjIncReg16(CX);
    line("REP", "MOVSB");
    enc_.ObjRepMovsb();
    line("POP", "DS");
    enc_.ObjPopSeg(DS);
}

// ---- saved variables ----

void TCodeGenerator::savedToLocal(uint16_t saved, uint16_t address, uint16_t size)
{
    // The arguments go down in a fixed order: saved variable, segment and offset of the local,
    // size in bytes. That order is the calling convention of ReadSavedVar and must not change on
    // this side alone.
    if (listing())
        line("PUSH", hexWord(saved));
    enc_.ObjPushImm16(saved);
    line("PUSH", "DS");
    enc_.ObjPushSeg(DS);
    if (listing())
        line("PUSH", hexWord(address));
    enc_.ObjPushImm16(address);
    if (listing())
        line("PUSH", QString::number(size));
    enc_.ObjPushImm16(size);
    GeneAsmCallSystemFunction(sysfn::ReadSavedVar, "ReadSavedVar");
}

void TCodeGenerator::GeneAsmSavedIntegerVariableToLocal(uint16_t saved, uint16_t address)
{
    banner("GeneAsmSavedIntegerVariableToLocal");
    savedToLocal(saved, address, 2);
}

void TCodeGenerator::GeneAsmSavedRealVariableToLocal(uint16_t saved, uint16_t address)
{
    banner("GeneAsmSavedRealVariableToLocal");
    // Six bytes is the size of a real, the same count GeneAsmPopLocalRealAdress copies.
    savedToLocal(saved, address, 6);
}

// ---- literal pool (CS-relative) ----

void TCodeGenerator::GeneAsmPushGlobalIntegerConstant(uint16_t table)
{
    banner("GeneAsmPushGlobalIntegerConstant");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    // Table entries are words, so the popped index is doubled: index 3 in a table at 0100h reads
    // the word at 0106h. The emitted code makes no range check, so the index must already lie
    // within the table.
    line("SHL", "AX", "1");
    enc_.ObjShlReg16Imm(AX, 1);
    if (listing())
        line("MOV", "DI", hexWord(table));
    enc_.ObjMovReg16Imm(DI, table);
    line("ADD", "DI", "AX");
    enc_.ObjAddReg16(DI, AX);
    // The table sits in the code segment, whereas [DI] would read from DS; the prefix must
    // directly precede the push.
    line("CS:");
    enc_.ObjPrefixCS();
    line("PUSH", "Word PTR [DI]");
    enc_.ObjPushMem16NoDisp(Rm::DI);
}

void TCodeGenerator::GeneAsmPushLocalRealConstantAdress(uint16_t address)
{
    banner("GeneAsmPushLocalRealConstantAdress");
    // Pushes CS where a local would push DS. The result is still an ordinary far address, so the
    // code that consumes it need not know whether it refers to a constant or a variable.
    line("PUSH", "CS");
    enc_.ObjPushSeg(CS);
    if (listing())
        line("PUSH", hexWord(address));
    enc_.ObjPushImm16(address);
}

void TCodeGenerator::GeneAsmPushLocalStringConstantAdress(uint16_t address)
{
    banner("GeneAsmPushLocalStringConstantAdress");
    line("PUSH", "CS");
    enc_.ObjPushSeg(CS);
    if (listing())
        line("PUSH", hexWord(address));
    enc_.ObjPushImm16(address);
}

// ---- bits inside words (bit number on top, the word below) ----

void TCodeGenerator::GeneAsmBitSet()
{
    banner("GeneAsmBitSet");
    popRightLeft16();
    // With a register operand BTS takes the bit number modulo 16, so 17 sets bit 1. Example: word
    // 0001h and bit 3 give 0009h.
    line("BTS", "AX", "BX");
    enc_.ObjBtsReg16(AX, BX);
    pushAX();
}

void TCodeGenerator::GeneAsmBitReset()
{
    banner("GeneAsmBitReset");
    popRightLeft16();
    // Clears the bit, again modulo 16: word 000Fh with bit 0 becomes 000Eh.
    line("BTR", "AX", "BX");
    enc_.ObjBtrReg16(AX, BX);
    pushAX();
}

void TCodeGenerator::GeneAsmLongBitSet()
{
    banner("GeneAsmLongBitSet");
    popRightLeft32();
    // The 32-bit form takes the bit number modulo 32, which is why the long variants need their
    // own instruction.
    line("BTS", "EAX", "EBX");
    enc_.ObjBtsReg32(EAX, EBX);
    pushEAX();
}

void TCodeGenerator::GeneAsmLongBitReset()
{
    banner("GeneAsmLongBitReset");
    popRightLeft32();
    line("BTR", "EAX", "EBX");
    enc_.ObjBtrReg32(EAX, EBX);
    pushEAX();
}

// Extracts one bit as a word of 0 or 1, despite the name. The bit number is on top: for value
// 0014h and bit 2, the shift gives 5 and the mask leaves 1.
void TCodeGenerator::GeneAsmIntegerToByte()
{
    banner("GeneAsmIntegerToByte");
    line("POP", "CX", "", "Retrieve bit number");
    enc_.ObjPopReg16(CX);
    line("POP", "AX", "", "Retrieve integer value");
    enc_.ObjPopReg16(AX);
    line("SHR", "AX", "CL");
    enc_.ObjShrReg16CL(AX);
    maskBit0();
    pushAX();
}

void TCodeGenerator::GeneAsmLongToBit()
{
    banner("GeneAsmLongToBit");
    line("POP", "CX", "", "Retrieve bit number");
    enc_.ObjPopReg16(CX);
    line("POP", "EAX", "", "Retrieve long value");
    enc_.ObjPopReg32(EAX);
    // The shift must work on EAX so that bits 16 to 31 can reach bit 0; afterwards a 16-bit push
    // is enough for the result.
    line("SHR", "EAX", "CL");
    enc_.ObjShrReg32CL(EAX);
    maskBit0();
    pushAX();
}

// ---- bytes inside words and longs ----

void TCodeGenerator::GeneAsmByteNumberToInteger(uint8_t k)
{
    banner("GeneAsmByteNumberToInteger");
    line("POP", "AX", "", "Retrieve  value");
    enc_.ObjPopReg16(AX);
    // Places a byte in an otherwise zero word. With 34h on the stack, k = 0 gives 0034h and any
    // other k gives 3400h; the shift also drops whatever was in the high half.
    if (k == 0) {
        line("MOV", "AH", "00");
        enc_.ObjMovReg8Imm(AH, 0);
    } else {
        line("SHL", "AX", "8");
        enc_.ObjShlReg16Imm(AX, 8);
    }
    line("PUSH", "AX", "", "Pushing low order byte");
    enc_.ObjPushReg16(AX);
}

void TCodeGenerator::GeneAsmIntegerToByteNumber(uint8_t k)
{
    banner("GeneAsmIntegerToByteNumber");
    line("POP", "AX", "", "Retrieve integer value");
    enc_.ObjPopReg16(AX);
    // k = 1 selects the high byte, every other k the low one: 1234h yields 0012h or 0034h.
    if (k == 1) {
        line("MOV", "AL", "AH", "Pushing high order byte");
        enc_.ObjMovReg8Reg8(AL, AH);
    }
    line("MOV", "AH", "0");
    enc_.ObjMovReg8Imm(AH, 0);
    pushAX();
}

void TCodeGenerator::GeneAsmLongToByteNumber(uint8_t k)
{
    banner("GeneAsmLongToByteNumber");
    line("POP", "AX", "", "Retrieve low part of long value");
    enc_.ObjPopReg16(AX);
    line("POP", "DX", "", "Retrieve high part of long  value");
    enc_.ObjPopReg16(DX);
    // Maps the byte number to the register half that holds it once AX has the low word and DX the
    // high one. For 12345678h, k = 0 to 3 yields 78h, 56h, 34h and 12h.
    static const struct {
        Reg8 reg;
        const char* name;
    } sources[4] = {{AL, nullptr}, {AH, "AH"}, {DL, "DL"}, {DH, "DH"}};
    // Byte 0 is already in AL, so entry 0 and its null name are not used. A k above 3 also skips
    // the move and yields byte 0.
    if (k >= 1 && k <= 3) {
        if (listing())
            line("MOV", "AL", sources[k].name, "Pushing high order byte");
        enc_.ObjMovReg8Reg8(AL, sources[k].reg);
    }
    line("MOV", "AH", "0");
    enc_.ObjMovReg8Imm(AH, 0);
    pushAX();
}

void TCodeGenerator::GeneAsmMaskByteNumber(uint8_t k)
{
    banner("GeneAsmMaskByteNumber");
    line("POP", "AX", "", "Retrieve integer value");
    enc_.ObjPopReg16(AX);
    // Clears byte k and keeps the other: 1234h becomes 1200h for k = 0 and 0034h otherwise. The
    // cleared byte is where GeneAsmByteNumberToInteger places its byte for the same k.
    if (k == 0) {
        line("MOV", "AL", "0");
        enc_.ObjMovReg8Imm(AL, 0);
    } else {
        line("MOV", "AH", "0");
        enc_.ObjMovReg8Imm(AH, 0);
    }
    pushAX();
}

// ---- conversions ----

void TCodeGenerator::GeneAsmBitToInteger()
{
    banner("GeneAsmBitToInteger");
    line("POP", "AX", "", "Retrieve bit value");
    enc_.ObjPopReg16(AX);
    maskBit0();
    line("PUSH", "AX", "", "Store integer");
    enc_.ObjPushReg16(AX);
}

// A 16-bit POP leaves the upper half of EAX unchanged, so the conversions to long must clear it
// before they pop AX.
void TCodeGenerator::clearEAX()
{
    line("XOR", "EAX", "EAX", "EAX=0");
    enc_.ObjXorReg32(EAX, EAX);
}

void TCodeGenerator::GeneAsmBitToLong()
{
    banner("GeneAsmBitToLong");
    clearEAX();
    line("POP", "AX", "", "Retrieve bit value");
    enc_.ObjPopReg16(AX);
    maskBit0();
    pushEAX("DWord EAX", "Store long");
}

void TCodeGenerator::GeneAsmByteToLong()
{
    banner("GeneAsmByteToLong");
    clearEAX();
    line("POP", "AX", "", "Retrieve byte value");
    enc_.ObjPopReg16(AX);
    // Only the low byte of the popped word is the value, so AH is cleared too: 12FFh on the stack
    // becomes the long 000000FFh.
    line("MOV", "AH", "00");
    enc_.ObjMovReg8Imm(AH, 0);
    pushEAX("DWord EAX", "Store long");
}

// Widens with zeros, not with the sign: FFFFh becomes 0000FFFFh, that is 65535.
void TCodeGenerator::GeneAsmIntegerToLong()
{
    banner("GeneAsmIntegerToLong");
    clearEAX();
    line("POP", "AX", "", "Retrieve integer value");
    enc_.ObjPopReg16(AX);
    pushEAX("DWord EAX", "Store long");
}

// Keeps the low word and drops the high one without a range check: 00012345h becomes 2345h.
void TCodeGenerator::GeneAsmLongToInteger()
{
    banner("GeneAsmLongToInteger");
    line("POP", "EAX", "", "Retrieve long value");
    enc_.ObjPopReg32(EAX);
    line("PUSH", "AX", "", "Pushing integer");
    enc_.ObjPushReg16(AX);
}

// Expects the long on the stack. The address of temp is pushed once as an argument of LongToReal
// and once more as the result, so what remains is a far address, not the real itself. The
// temporary must therefore stay unchanged for as long as that address is in use.
void TCodeGenerator::toRealThroughLong(uint16_t temp)
{
    GeneAsmPushLocalAdress(temp);
    GeneAsmCallSystemFunction(sysfn::LongToReal, "LongToReal");
    GeneAsmPushLocalAdress(temp);
}

void TCodeGenerator::GeneAsmBitToReal(uint16_t temp)
{
    banner("GeneAsmBitToReal");
    // The nested call writes its own banner, so the listing shows both steps of the conversion.
    GeneAsmBitToLong();
    toRealThroughLong(temp);
}

void TCodeGenerator::GeneAsmByteToRealAdress(uint16_t temp)
{
    banner("GeneAsmByteToRealAdress");
    GeneAsmByteToLong();
    toRealThroughLong(temp);
}

void TCodeGenerator::GeneAsmIntegerToRealAdress(uint16_t temp)
{
    banner("GeneAsmIntegerToRealAdress");
    GeneAsmIntegerToLong();
    toRealThroughLong(temp);
}

void TCodeGenerator::GeneAsmLongToReal(uint16_t temp)
{
    banner("GeneAsmLongToReal");
    // The operand is a long already, so no widening step is needed.
    toRealThroughLong(temp);
}
