// The generator's frame (task entry, runtime calls) and its control flow
// (labels, jumps, calls, case tables, trace and debug code).
#include "compiler/gen/CodeGen.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/gen/Registers.h"
#include "compiler/gen/RuntimeFunctions.h"

using namespace reg;

// Each generated instruction goes two ways: enc_ writes its bytes to the object file, and listing_
// takes the matching assembler text. The two are separate calls, so a change to one side has to be
// repeated on the other, or the listing no longer shows what runs. allocTemp is kept and called
// later, by the real and string operations.
TCodeGenerator::TCodeGenerator(TObjectFile& obj, TListing& listing, TempAllocator allocTemp)
    : enc_(obj), listing_(listing), allocTemp_(std::move(allocTemp))
{}

void TCodeGenerator::writeBanner(const char* routine)
{
    listing_.WriteAsmLine("", "", "", "", QString("----") + routine + "----");
}

// The depth is that of the generated program at this point, in bytes, not of the compiler itself.
// A difference in either direction throws EStack.
void TCodeGenerator::CheckStackDepth(int expected, const QString& where) const
{
    if (StackDepth() != expected)
        throw EStack(QStringLiteral("Evaluation stack unbalanced in %1: %2 bytes, %3 expected")
                         .arg(where)
                         .arg(StackDepth())
                         .arg(expected));
}

void TCodeGenerator::line(const QString& mnemonic, const QString& operand1, const QString& operand2,
                          const QString& comment)
{
    if (listing())
        listing_.WriteAsmLine("", mnemonic, operand1, operand2, comment);
}

// Writes without testing listing(), unlike line() above, so the test is up to the caller.
void TCodeGenerator::writeLine(const char* mnemonic, const char* operand1, const char* operand2, const char* comment)
{
    listing_.WriteAsmLine("", QString::fromLatin1(mnemonic), QString::fromLatin1(operand1),
                          QString::fromLatin1(operand2), QString::fromLatin1(comment));
}

static QString dataAddress(uint16_t address) { return "DS:[" + hexWord(address) + "]"; }

// ---- frame ----

void TCodeGenerator::GeneAsmInit(uint8_t taskNumber, uint16_t contextBase)
{
    banner("GeneAsmInit");
    const int e = Task.EventSeen ? 1 : 0;
    // Context records lie 11 bytes apart, going down from contextBase, and an event task already
    // seen shifts the numbering by one. With contextBase 1000h and task 3, end is 0FEAh, so SP is
    // saved at 0FE4h and BP at 0FE2h; with EventSeen set, end is 0FF5h instead.
    const uint16_t end = static_cast<uint16_t>(contextBase - 11 * (taskNumber - 1 - e));
    const uint16_t spSlot = static_cast<uint16_t>(end - 6);
    const uint16_t bpSlot = static_cast<uint16_t>(end - 8);
    if (listing())
        line("MOV", dataAddress(spSlot), "SP");
    // Mod::NoDisp together with Rm::Direct selects the form that carries a plain 16-bit address.
    enc_.ObjMovMemReg16(Mod::NoDisp, SP, Rm::Direct, spSlot);
    if (listing())
        line("MOV", dataAddress(bpSlot), "BP");
    enc_.ObjMovMemReg16(Mod::NoDisp, BP, Rm::Direct, bpSlot);
}

void TCodeGenerator::runtimeCall(RuntimeKind kind, uint8_t number, QAnyStringView comment)
{
    banner(kind == RuntimeKind::System ? "GeneAsmCallSystemFunction" : "GeneAsmCallUserFunction");
    runtimeCallBody(kind, number, comment);
}

// Kept apart from runtimeCall so that GeneAsmCallDebug can make the same call under its own
// banner.
void TCodeGenerator::runtimeCallBody(RuntimeKind kind, uint8_t number, QAnyStringView comment)
{
    if (listing())
        line("INT", "0EDh", "", kind == RuntimeKind::System ? "System function" : "User function");
    enc_.ObjInt(0xED);
    // This word is data inside the code: the return address that INT saves points at it, so it has
    // to follow the INT directly, with nothing generated in between.
    const uint16_t word = RuntimeCallWord(kind, number);
    if (listing())
        line("DW", hexWord(word), "", comment.toString());
    enc_.ObjWord(word);
    // The call consumes its arguments, and the encoder cannot see that from an INT, so the tracked
    // depth is lowered by hand.
    enc_.AdjustStack(-RuntimeArgumentBytes(kind, number));
}

void TCodeGenerator::GeneAsmCallSystemFunction(TSystemFunction f, QAnyStringView comment)
{
    runtimeCall(RuntimeKind::System, RuntimeNumber(f), comment);
}

void TCodeGenerator::GeneAsmCallUserFunction(TUserFunction f, QAnyStringView comment)
{
    runtimeCall(RuntimeKind::User, RuntimeNumber(f), comment);
}

// A bare INT: no function word follows and the tracked depth stays as it is.
void TCodeGenerator::GeneAsmCallscheduler()
{
    banner("GeneAsmCallscheduler");
    enc_.ObjInt(0xEC);
}

void TCodeGenerator::GeneAsmCallSuivant()
{
    banner("GeneAsmCallSuivant");
    enc_.ObjInt(0xEB);
}

void TCodeGenerator::GeneAsmMovBL(uint8_t value)
{
    banner("GeneAsmMovBL");
    if (listing())
        line("MOV", "BL", hexByte(value));
    enc_.ObjMovReg8Imm(BL, value);
}

// Only sets the flags. GeneAsmJc tests them, so nothing that changes flags may be generated
// between the two.
void TCodeGenerator::GeneAsmCompareALBL()
{
    line("CMP", "AL", "BL", "Test for equal");
    enc_.ObjCmpReg8(AL, BL);
}

// ---- control flow ----

TJumpTarget TCodeGenerator::GeneAsmLabel(const QString& name)
{
    banner("GeneAsmLabel");
    if (listing())
        listing_.WriteAsmLine(name + ":", "", "", "", "");
    return TJumpTarget::At(enc_.ObjPosition());
}

uint16_t TCodeGenerator::GeneAsmJmp(TJumpTarget target, const QString& name)
{
    banner("GeneAsmJmp");
    if (listing())
        line("JMP", name);
    return enc_.ObjJmp(target);
}

// Emits JE, not JC: the jump is taken when the last comparison found its operands equal.
uint16_t TCodeGenerator::GeneAsmJc(TJumpTarget target, const QString& name)
{
    banner("GeneAsmJc");
    if (listing())
        line("JE", name);
    return enc_.ObjJe(target);
}

uint16_t TCodeGenerator::GeneAsmJo(TJumpTarget target, const QString& name)
{
    banner("GeneAsmJo");
    if (listing())
        line("JO", name);
    return enc_.ObjJo(target);
}

// Pops a truth value and copies its bit 0 into the carry flag, which JC then tests. Only that bit
// counts, so a word of 2 is false. The word is gone from the stack whether or not the jump is
// taken.
uint16_t TCodeGenerator::GeneAsmIfJmp(TJumpTarget target, const QString& name)
{
    banner("GeneAsmIfJmp");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    line("BT", "AX", "0");
    enc_.ObjBtImm(AX, 0);
    if (listing())
        line("JC", name);
    return enc_.ObjJc(target);
}

uint16_t TCodeGenerator::GeneAsmIfNotJmp(TJumpTarget target, const QString& name)
{
    banner("GeneAsmIfNotJmp");
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    line("BT", "AX", "0");
    enc_.ObjBtImm(AX, 0);
    if (listing())
        line("JNC", name);
    return enc_.ObjJnc(target);
}

uint16_t TCodeGenerator::GeneAsmCall(TJumpTarget target, const QString& name)
{
    banner("GeneAsmCall");
    if (listing())
        line("CALL", name);
    return enc_.ObjCall(target);
}

void TCodeGenerator::GeneAsmRet()
{
    banner("GeneAsmRet");
    line("RET");
    enc_.ObjRet();
}

// On the 386 and later, which the 32-bit registers used elsewhere need, PUSH SP stores the value
// SP had before the push.
void TCodeGenerator::GeneAsmPushPile()
{
    banner("GeneAsmPushPile");
    line("PUSH", "SP");
    enc_.ObjPushReg16(SP);
}

void TCodeGenerator::caseDispatch(uint16_t& endJump, uint16_t& entryCount, uint16_t entrySize)
{
    line("POP", "BX", "", "Selector");
    enc_.ObjPopReg16(BX);
    // Turns the selector, counted from 1, into an index from 0. Selector 0 becomes 0FFFFh, which
    // the unsigned JA below sends to the end as well.
    line("DEC", "BX");
    enc_.ObjDecReg16(BX);
    line("MOV", "AX", "0h");
    // The 0 is a placeholder: its position goes back through entryCount, to be filled in once the
    // table is known. JA leaves only for an index above this value, so an index equal to it is
    // still dispatched.
    entryCount = enc_.ObjMovReg16Imm(AX, 0);
    line("CMP", "BX", "AX");
    enc_.ObjCmpReg16(BX, AX);
    line("JA", "FinCase");
    endJump = enc_.ObjJa(kForward);
    if (listing())
        line("MUL", "BX", QString::number(entrySize));
    // Gives the byte offset of the entry: selector 3 with 3-byte entries is index 2, offset 6. The
    // address of the table is not known yet, so it is found at run time by the CALL below.
    enc_.ObjImulReg16Imm(BX, entrySize);
    // CALL 0 calls the next instruction: its address is left on the stack.
    line("CALL", "0");
    enc_.ObjCallNext();
    line("POP", "AX");
    enc_.ObjPopReg16(AX);
    // POP AX, ADD AX,8, ADD AX,BX, PUSH AX and RET are 8 bytes: AX then
    // points at the first entry, right after the RET.
    line("ADD", "08H");
    enc_.ObjAddAXImm16(8);
    line("ADD", "AX", "BX");
    enc_.ObjAddReg16(AX, BX);
    line("PUSH", "AX");
    enc_.ObjPushReg16(AX);
    line("RET");
    enc_.ObjRet();
    // The RET takes the entry's address pushed just before it.
    enc_.AdjustStack(-2);
}

// An entry must take exactly 3 bytes, the size of a near JMP, or the computed addresses miss it.
void TCodeGenerator::GeneAsmGotoCase(uint16_t& endJump, uint16_t& entryCount)
{
    banner("GeneAsmGotoCase");
    caseDispatch(endJump, entryCount, 3);
}

// Here an entry must take exactly 6 bytes, enough for a near CALL and a near JMP.
void TCodeGenerator::GeneAsmCallCase(uint16_t& endJump, uint16_t& entryCount)
{
    banner("GeneAsmCallCase");
    caseDispatch(endJump, entryCount, 6);
}

void TCodeGenerator::GeneAsmModifVarTrace(uint16_t lineNumber)
{
    banner("GeneAsmModifVarTrace");
    uint16_t address = 0xFF80;
    QString operand = "DS:[$FF80]";
    // The word at FF80h belongs to the event task and the others follow. Task 2 uses FF82h if an
    // event task was seen and FF84h if not, so the first ordinary task gets FF82h in both cases
    // when the event task takes number 1.
    if (!Task.EventTask && Task.EventSeen) {
        address = static_cast<uint16_t>(0xFF80 + 2 * (Task.TaskNumber - 1));
        operand = "DS:[$FF80+(Num-1)*2]";
    } else if (!Task.EventTask) {
        address = static_cast<uint16_t>(0xFF80 + 2 * Task.TaskNumber);
        operand = "DS:[$FF80+Num*2]";
    }
    if (listing())
        line("MOV", operand, "Numero");
    enc_.ObjMovMemImm16(address, lineNumber);
}

void TCodeGenerator::GeneAsmCallDebug(uint16_t lineNumber)
{
    banner("GeneAsmCallDebug");
    if (listing())
        line("PUSH", hexWord(lineNumber));
    enc_.ObjPushImm16(lineNumber);
    // The line number just pushed is the argument that this call consumes.
    runtimeCallBody(RuntimeKind::User, RuntimeNumber(userfn::Debug), "Debug");
}
