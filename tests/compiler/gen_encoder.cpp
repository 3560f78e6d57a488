// Every instruction form of the encoder against nasm: the same instruction is
// written as nasm source, assembled at test time, and the bytes compared.
// Where the encoder uses a longer encoding than nasm picks (nasm prefers the
// accumulator and shift-by-one short forms), the bytes must be the documented
// ones and objdump must read both as the same instruction.
#include "compiler/base/CompileErrors.h"
#include "compiler/driver/CompilerEntry.h"
#include "compiler/gen/CodeGen.h"
#include "compiler/gen/Encoder.h"
#include "compiler/gen/Registers.h"
#include "tests/support/Oracle.h"
#include <gtest/gtest.h>
#include <functional>
#include <type_traits>

namespace {

using namespace reg;

// One row of the encoder table. The same instruction is held twice, as calls on the encoder and as
// nasm source, so the two must be kept in step when either is edited. The name ends up in the
// gtest test name, so it has to be unique and made of letters, digits or underscores. A null
// longForm demands byte equality with nasm.
struct Form {
    const char* name;
    std::function<void(TEncoder&)> generate;
    const char* nasm;
    const char* longForm = nullptr;   // the encoder's bytes where nasm picks a shorter form
};

// gtest finds this by argument-dependent lookup when it prints a parameter; without it a failure
// would show the raw bytes of the struct instead of the row's name.
void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }

// Runs the calls against a fresh object file, so the first byte emitted sits at position 0. The
// absolute jump targets in the table depend on that start.
QByteArray encode(const std::function<void(TEncoder&)>& generate)
{
    TObjectFile obj;
    TEncoder enc(obj);
    generate(enc);
    return obj.Code();
}

// The nasm text spells out `strict word`, `near` or `[word si+4]` where nasm would otherwise
// choose a shorter immediate, jump or displacement than the encoder emits. Rows whose shorter form
// is not avoided that way carry the encoder's own bytes as a fourth member.
std::vector<Form> forms()
{
    using E = TEncoder;
    return {
        // fixed forms and data
        {"Int", [](E& e) { e.ObjInt(0xED); }, "int 0xED"},
        {"Word", [](E& e) { e.ObjWord(0x1158); }, "dw 0x1158"},
        {"Ret", [](E& e) { e.ObjRet(); }, "ret"},
        {"Cld", [](E& e) { e.ObjCld(); }, "cld"},
        {"RepMovsb", [](E& e) { e.ObjRepMovsb(); }, "rep movsb"},
        {"PrefixES",
         [](E& e) {
             // A prefix is no instruction by itself, so a one-byte CLD follows to give nasm
             // something to attach it to. Expected here: 26 FC.
             e.ObjPrefixES();
             e.ObjCld();
         },
         "es cld"},
        {"PrefixCS",
         [](E& e) {
             e.ObjPrefixCS();
             e.ObjCld();
         },
         "cs cld"},
        {"PrefixDS",
         [](E& e) {
             e.ObjPrefixDS();
             e.ObjCld();
         },
         "ds cld"},
        {"PushImm16", [](E& e) { e.ObjPushImm16(0x1234); }, "push strict word 0x1234"},
        {"PushImm16Zero", [](E& e) { e.ObjPushImm16(0); }, "push strict word 0"},
        {"PushImm32", [](E& e) { e.ObjPushImm32(0x12345678); }, "push strict dword 0x12345678"},
        // register in the opcode byte
        {"PushReg16",
         [](E& e) {
             // Walks the hardware register numbers 0 to 7, which run AX, CX, DX, BX, SP, BP, SI,
             // DI. The nasm list must keep this order: BX is number 3, after DX, and not number 1.
             for (uint8_t r = 0; r < 8; ++r)
                 e.ObjPushReg16(Reg16(r));
         },
         "push ax\npush cx\npush dx\npush bx\npush sp\npush bp\npush si\npush di"},
        {"PopReg16",
         [](E& e) {
             for (uint8_t r = 0; r < 8; ++r)
                 e.ObjPopReg16(Reg16(r));
         },
         "pop ax\npop cx\npop dx\npop bx\npop sp\npop bp\npop si\npop di"},
        {"PushReg32",
         [](E& e) {
             // In 16-bit code a 32-bit register needs the operand-size prefix, so PUSH EAX is 66
             // 50 where PUSH AX is just 50.
             e.ObjPushReg32(EAX);
             e.ObjPushReg32(EDX);
         },
         "push eax\npush edx"},
        {"PopReg32",
         [](E& e) {
             e.ObjPopReg32(EBX);
             e.ObjPopReg32(EAX);
         },
         "pop ebx\npop eax"},
        {"PushSeg",
         [](E& e) {
             e.ObjPushSeg(ES);
             e.ObjPushSeg(CS);
             e.ObjPushSeg(SS);
             e.ObjPushSeg(DS);
         },
         "push es\npush cs\npush ss\npush ds"},
        {"PopSeg",
         [](E& e) {
             // Fewer registers than for the pushes: the 386 has no POP CS, as 0F introduces the
             // two-byte opcodes there.
             e.ObjPopSeg(ES);
             e.ObjPopSeg(DS);
         },
         "pop es\npop ds"},
        {"IncDec",
         [](E& e) {
             e.ObjIncReg16(CX);
             e.ObjDecReg16(BX);
         },
         "inc cx\ndec bx"},
        {"MovReg8Imm",
         [](E& e) {
             e.ObjMovReg8Imm(BL, 0x7F);
             e.ObjMovReg8Imm(AH, 0);
         },
         "mov bl, 0x7F\nmov ah, 0"},
        {"MovReg16Imm",
         [](E& e) {
             e.ObjMovReg16Imm(DI, 0x1234);
             e.ObjMovReg16Imm(CX, 6);
         },
         "mov di, 0x1234\nmov cx, 6"},
        {"AddAXImm16", [](E& e) { e.ObjAddAXImm16(8); }, "add ax, strict word 8"},
        // register to register
        {"MovReg8Reg8",
         [](E& e) {
             // Destination first, then source. A register-to-register MOV can be encoded in two
             // directions with the same effect, so byte equality also pins which operand goes into
             // which ModR/M field.
             e.ObjMovReg8Reg8(AL, AH);
             e.ObjMovReg8Reg8(AL, DL);
             e.ObjMovReg8Reg8(AL, DH);
         },
         "mov al, ah\nmov al, dl\nmov al, dh"},
        {"XchgReg8",
         [](E& e) {
             // The exchange itself is symmetric, but the operand order still decides the ModR/M
             // byte, so swapping the arguments would break the comparison with nasm.
             e.ObjXchgReg8(AL, AH);
             e.ObjXchgReg8(DL, DH);
         },
         "xchg al, ah\nxchg dl, dh"},
        {"Add",
         [](E& e) {
             e.ObjAddReg8(AL, BL);
             e.ObjAddReg16(AX, BX);
             e.ObjAddReg16(DI, AX);
             e.ObjAddReg32(EAX, EBX);
         },
         "add al, bl\nadd ax, bx\nadd di, ax\nadd eax, ebx"},
        {"Sub",
         [](E& e) {
             e.ObjSubReg8(AL, BL);
             e.ObjSubReg16(AX, BX);
             e.ObjSubReg32(EAX, EBX);
         },
         "sub al, bl\nsub ax, bx\nsub eax, ebx"},
        {"And",
         [](E& e) {
             e.ObjAndReg8(AL, BL);
             e.ObjAndReg16(AX, BX);
         },
         "and al, bl\nand ax, bx"},
        {"Or",
         [](E& e) {
             e.ObjOrReg8(AL, BL);
             e.ObjOrReg16(AX, BX);
         },
         "or al, bl\nor ax, bx"},
        {"Xor",
         [](E& e) {
             // XOR of a register with itself clears it. The byte division uses two of these: 31 D2
             // zeroes DX before the word DIV, and 30 E4 cuts the quotient in AX to a byte.
             e.ObjXorReg8(AH, AH);
             e.ObjXorReg16(DX, DX);
             e.ObjXorReg16(CX, CX);
             e.ObjXorReg32(EAX, EAX);
         },
         "xor ah, ah\nxor dx, dx\nxor cx, cx\nxor eax, eax"},
        {"Cmp",
         [](E& e) {
             e.ObjCmpReg8(AL, BL);
             e.ObjCmpReg16(AX, BX);
             // Both orders are covered because CMP is not symmetric. The goto case table needs CMP
             // BX,AX (39 C3), selector against limit; CMP AX,BX would be 39 D8 and turn the JA
             // that follows around.
             e.ObjCmpReg16(BX, AX);
             e.ObjCmpReg32(EAX, EBX);
         },
         "cmp al, bl\ncmp ax, bx\ncmp bx, ax\ncmp eax, ebx"},
        {"MovReg16Seg", [](E& e) { e.ObjMovReg16Seg(DS, AX); }, "mov ax, ds"},
        {"MovSegReg16",
         [](E& e) {
             // The source comes first here, the reverse of the register-to-register moves above:
             // (AX, DS) loads DS from AX. Segment and general registers have distinct types, so
             // swapped arguments do not compile.
             e.ObjMovSegReg16(AX, DS);
             e.ObjMovSegReg16(AX, ES);
         },
         "mov ds, ax\nmov es, ax"},
        // one register operand with a sub-code
        {"ShiftsCL",
         [](E& e) {
             e.ObjShlReg8CL(AL);
             e.ObjShlReg16CL(BX);
             e.ObjShrReg8CL(AL);
             e.ObjShrReg16CL(AX);
             e.ObjShrReg32CL(EAX);
         },
         "shl al, cl\nshl bx, cl\nshr al, cl\nshr ax, cl\nshr eax, cl"},
        {"ShiftImm",
         [](E& e) {
             // A count of 8 has just the immediate form C1 /n ib. A count of 1 also has the
             // shorter D1 form, which nasm picks, hence the separate row after this one.
             e.ObjShlReg16Imm(AX, 8);
             e.ObjShrReg16Imm(AX, 8);
         },
         "shl ax, 8\nshr ax, 8"},
        {"ShlByOne", [](E& e) { e.ObjShlReg16Imm(AX, 1); }, "shl ax, 1", "C1 E0 01"},
        {"Mul",
         [](E& e) {
             // The other factor is implied by the width: AL, AX or EAX. The product is twice as
             // wide and goes to AX, DX:AX or EDX:EAX, so the word and long forms overwrite DX or
             // EDX.
             e.ObjMulReg8(BL);
             e.ObjMulReg16(BX);
             e.ObjMulReg32(EBX);
         },
         "mul bl\nmul bx\nmul ebx"},
        {"ImulImm",
         [](E& e) {
             // 3 and 6 are the multipliers that the goto and call case tables apply to the
             // selector. Both would fit a sign-extended byte, so `strict word` holds nasm to the
             // 69 opcode with a full word.
             e.ObjImulReg16Imm(BX, 3);
             e.ObjImulReg16Imm(BX, 6);
         },
         "imul bx, bx, strict word 3\nimul bx, bx, strict word 6"},
        {"Div",
         [](E& e) {
             e.ObjDivReg8(BL);
             e.ObjDivReg16(BX);
         },
         "div bl\ndiv bx"},
        {"Idiv32", [](E& e) { e.ObjIdivReg32(EBX); }, "cdq\nidiv ebx"},
        {"Neg32", [](E& e) { e.ObjNegReg32(EAX); }, "neg eax"},
        {"Not",
         [](E& e) {
             e.ObjNotReg8(AL);
             e.ObjNotReg16(AX);
         },
         "not al\nnot ax"},
        {"AndImm", [](E& e) { e.ObjAndReg16Imm(BX, 0x1234); }, "and bx, strict word 0x1234"},
        {"AndAXImm", [](E& e) { e.ObjAndReg16Imm(AX, 1); }, "and ax, strict word 1", "81 E0 01 00"},
        {"CmpImm8", [](E& e) { e.ObjCmpReg8Imm(BL, 1); }, "cmp bl, 1"},
        {"CmpALImm8", [](E& e) { e.ObjCmpReg8Imm(AL, 0xFF); }, "cmp al, 0xFF", "80 F8 FF"},
        {"Setcc",
         [](E& e) {
             // Equality first, then the unsigned conditions (b, a, be, ae), then the signed ones
             // (l, g, le, ge). SETcc writes a single byte, leaving the rest of AX as it was. The
             // last call takes BL to show that the register reaches the ModR/M byte.
             e.ObjSete(AL);
             e.ObjSetne(AL);
             e.ObjSetb(AL);
             e.ObjSeta(AL);
             e.ObjSetbe(AL);
             e.ObjSetae(AL);
             e.ObjSetl(AL);
             e.ObjSetg(AL);
             e.ObjSetle(AL);
             e.ObjSetge(BL);
         },
         "sete al\nsetne al\nsetb al\nseta al\nsetbe al\nsetae al\nsetl al\nsetg al\nsetle al\nsetge bl"},
        // bit operations
        {"Bt",
         [](E& e) {
             // Bit 0 is the one the conditional jumps on a truth value copy into the carry flag
             // (0F BA E0 00); 15 is the highest bit of a word.
             e.ObjBtImm(AX, 0);
             e.ObjBtcImm(AX, 0);
             e.ObjBtImm(BX, 15);
         },
         "bt ax, 0\nbtc ax, 0\nbt bx, 15"},
        {"BtMemory", [](E& e) { e.ObjBtImm(Mod::NoDisp, Rm::SI, 3); }, "bt word [si], 3"},
        {"BtsBtr",
         [](E& e) {
             e.ObjBtsReg16(AX, BX);
             e.ObjBtrReg16(AX, BX);
             e.ObjBtsReg32(EAX, EBX);
             e.ObjBtrReg32(EAX, EBX);
         },
         "bts ax, bx\nbtr ax, bx\nbts eax, ebx\nbtr eax, ebx"},
        // memory operands
        {"MovReg8MemSI", [](E& e) { e.ObjMovReg8Mem(Mod::NoDisp, CL, Rm::SI, 0); }, "mov cl, [si]"},
        {"MovReg8MemDisp16", [](E& e) { e.ObjMovReg8Mem(Mod::Disp16, AL, Rm::SI, 0x0004); }, "mov al, [word si+4]"},
        {"MovReg8MemDirectBL", [](E& e) { e.ObjMovReg8Mem(Mod::NoDisp, BL, Rm::Direct, 0xFF80); }, "mov bl, [0xFF80]"},
        {"MovALMemDirect", [](E& e) { e.ObjMovReg8Mem(Mod::NoDisp, AL, Rm::Direct, 0xFF80); }, "mov al, [0xFF80]",
         "8A 06 80 FF"},
        {"MovReg16MemSI", [](E& e) { e.ObjMovReg16Mem(Mod::NoDisp, AX, Rm::SI, 0); }, "mov ax, [si]"},
        {"MovReg16MemDisp16",
         [](E& e) {
             // Offsets 4 and 6 would fit a one-byte displacement. Mod::Disp16 emits a word
             // regardless, so the nasm side writes `[word si+4]` to get the same length.
             e.ObjMovReg16Mem(Mod::Disp16, AX, Rm::SI, 4);
             e.ObjMovReg16Mem(Mod::Disp16, DX, Rm::SI, 6);
         },
         "mov ax, [word si+4]\nmov dx, [word si+6]"},
        {"MovAXMemDirect", [](E& e) { e.ObjMovReg16Mem(Mod::NoDisp, AX, Rm::Direct, 0x1234); }, "mov ax, [0x1234]",
         "8B 06 34 12"},
        {"MovMemReg8Direct", [](E& e) { e.ObjMovMemReg8(Mod::NoDisp, AL, Rm::Direct, 0x1234); }, "mov [0x1234], al",
         "88 06 34 12"},
        {"MovMemReg8SI", [](E& e) { e.ObjMovMemReg8(Mod::NoDisp, AL, Rm::SI, 0); }, "mov [si], al"},
        {"MovMemReg16Direct",
         [](E& e) {
             // AX is left out because nasm has the short form A3 for it; it gets its own row
             // below. The SP and BP stores at 0FEFh and 0FEDh are the ones GeneAsmInit(3, 0x1000)
             // emits.
             e.ObjMovMemReg16(Mod::NoDisp, DX, Rm::Direct, 0x1234);
             e.ObjMovMemReg16(Mod::NoDisp, SP, Rm::Direct, 0x0FEF);
             e.ObjMovMemReg16(Mod::NoDisp, BP, Rm::Direct, 0x0FED);
         },
         "mov [0x1234], dx\nmov [0x0FEF], sp\nmov [0x0FED], bp"},
        {"MovMemAXDirect", [](E& e) { e.ObjMovMemReg16(Mod::NoDisp, AX, Rm::Direct, 0x1234); }, "mov [0x1234], ax",
         "89 06 34 12"},
        {"MovMemReg16SI", [](E& e) { e.ObjMovMemReg16(Mod::NoDisp, AX, Rm::SI, 0); }, "mov [si], ax"},
        {"MovMemImm16", [](E& e) { e.ObjMovMemImm16(0xFF84, 12); }, "mov word [0xFF84], 12"},
        {"PushMem",
         [](E& e) {
             e.ObjPushMem16(Mod::NoDisp, Rm::Direct, 0x1234);
             e.ObjPushMem32(Mod::NoDisp, Rm::Direct, 0x1234);
             e.ObjPushMem16(Mod::Disp16, Rm::SI, 4);
         },
         "push word [0x1234]\npush dword [0x1234]\npush word [word si+4]"},
        {"PushMemNoDisp", [](E& e) { e.ObjPushMem16NoDisp(Rm::DI); }, "push word [di]"},
        {"PopMem",
         [](E& e) {
             e.ObjPopMem16(Mod::NoDisp, Rm::Direct, 0x1234);
             e.ObjPopMem32(Mod::NoDisp, Rm::Direct, 0x1234);
         },
         "pop word [0x1234]\npop dword [0x1234]"},
        // jumps and the call, forwards and backwards (nasm computes the displacement)
        {"JumpsForward",
         [](E& e) {
             // One target seen from growing positions, so each displacement differs. The first JNC
             // ends at 4 and holds 256 - 4 = 252; the JMP starts at 20, ends at 23 and holds 256 -
             // 23 = 233.
             e.ObjJnc(TJumpTarget::At(0x100));
             e.ObjJc(TJumpTarget::At(0x100));
             e.ObjJa(TJumpTarget::At(0x100));
             e.ObjJe(TJumpTarget::At(0x100));
             e.ObjJo(TJumpTarget::At(0x100));
             e.ObjJmp(TJumpTarget::At(0x100));
             e.ObjCall(TJumpTarget::At(0x100));
         },
         "jnc near 0x100\njc near 0x100\nja near 0x100\nje near 0x100\njo near 0x100\njmp near 0x100\ncall 0x100"},
        {"JumpsBackward",
         [](E& e) {
             // 300 bytes of filler put the targets beyond the reach of a one-byte displacement.
             // The JMP ends at 303, so its field is 100 - 303 = -203.
             for (int i = 0; i < 300; ++i)
                 e.ObjCld();
             e.ObjJmp(TJumpTarget::At(100));
             e.ObjJe(TJumpTarget::At(0));
             e.ObjCall(TJumpTarget::At(0));
         },
         "times 300 cld\njmp near 100\nje near 0\ncall 0"},
        // Over half the segment: IP wraps at 64 KB, so a 16-bit displacement
        // reaches every offset of the segment, backwards and forwards.
        {"JumpsBackOverHalfTheSegment",
         [](E& e) {
             // The JMP ends at 40003, and 0 - 40003 does not fit a signed word. Modulo 65536 it
             // becomes 25533, a forward displacement that wraps past the end of the segment to
             // offset 0.
             for (int i = 0; i < 40000; ++i)
                 e.ObjCld();
             e.ObjJmp(TJumpTarget::At(0));
             e.ObjJe(TJumpTarget::At(1));
             e.ObjCall(TJumpTarget::At(2));
         },
         "times 40000 cld\njmp near 0\nje near 1\ncall 2"},
        {"JumpForwardOverHalfTheSegment",
         [](E& e) {
             // The JMP occupies 0 to 2 and the JNC 3 to 6. The JNC knows its target at once: 40010
             // - 7 = 40003. The JMP is emitted with an empty field whose position, 1, is kept for
             // the correction.
             const uint16_t at = e.ObjJmp(kForward);
             e.ObjJnc(TJumpTarget::At(40010));
             for (int i = 0; i < 40010; ++i)
                 e.ObjCld();
             // Patching after the filler must give the same bytes as emitting with a known target:
             // 40005 - 3 = 40002, above 32767 and so read by the processor as a negative
             // displacement that wraps.
             e.ObjPatchJump(at, TJumpTarget::At(40005));
         },
         "jmp near 40005\njnc near 40010\ntimes 40010 cld"},
        {"CallNextInstruction", [](E& e) { e.ObjCallNext(); }, "call $+3"},
    };
}

// Empty because a test needs nothing beyond its table row; each run encodes into its own object
// file.
class EncoderForms : public ::testing::TestWithParam<Form> {};

// Assembles the row's nasm text and compares it with the encoder's bytes. Rows without a long form
// end at byte equality; the others go on to three checks that together show a longer encoding of
// the same instruction.
TEST_P(EncoderForms, BytesEqualNasm)
{
    // An assertion, not a skip: without the tools the forms would go unchecked while the run still
    // looked green.
    ASSERT_TRUE(haveTool("nasm") && haveTool("objdump"))
        << "nasm and objdump are the oracles: install them (scripts/deps)";
    const Form& f = GetParam();
    const QByteArray ours = encode(f.generate);
    QString error;
    const QByteArray theirs = assembleNasm(f.nasm, &error);
    // An empty result means nasm rejected the source, so the test stops here with nasm's message
    // before comparing anything.
    ASSERT_FALSE(theirs.isEmpty()) << error.toStdString();
    if (f.longForm == nullptr) {
        EXPECT_EQ(toHex(ours).toStdString(), toHex(theirs).toStdString());
        return;
    }
    // Example: SHL AX,1 is C1 E0 01 from the encoder and D1 E0 from nasm. The bytes must differ,
    // ours must equal the documented ones, and objdump must read both alike. Equal bytes would
    // mean the row no longer needs a long form.
    EXPECT_NE(toHex(ours), toHex(theirs)) << "nasm now picks the same form; drop the long form";
    // The expected text goes through fromHex and toHex so that both sides have the same spelling.
    EXPECT_EQ(toHex(ours).toStdString(), toHex(fromHex(f.longForm)).toStdString());
    EXPECT_EQ(disassemble(ours, &error).join("; ").toStdString(), disassemble(theirs, &error).join("; ").toStdString());
}

// The row's name replaces gtest's running index, so one form can be selected with a filter such as
// Forms/EncoderForms.BytesEqualNasm/Ret.
INSTANTIATE_TEST_SUITE_P(Forms, EncoderForms, ::testing::ValuesIn(forms()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- documented bytes ----

TEST(EncoderBytes, DocumentedExamples)
{
    // Fixed byte strings, so these rows need neither nasm nor objdump to run.
    struct Case {
        std::function<void(TEncoder&)> generate;
        const char* bytes;
    };
    // The first two rows differ only in the mode: Disp16 appends 1234h low byte first, while
    // NoDisp with SI drops it and stops after the ModR/M byte. The IDIV row begins with 66 99, the
    // CDQ that extends EAX into EDX:EAX before the division.
    const Case cases[] = {
        {[](TEncoder& e) { e.ObjMovReg16Mem(Mod::Disp16, AX, Rm::SI, 0x1234); }, "8B 84 34 12"},
        {[](TEncoder& e) { e.ObjMovReg16Mem(Mod::NoDisp, AX, Rm::SI, 0x1234); }, "8B 04"},
        {[](TEncoder& e) { e.ObjPushImm32(0x12345678); }, "66 68 78 56 34 12"},
        {[](TEncoder& e) { e.ObjIdivReg32(EBX); }, "66 99 66 F7 FB"},
        {[](TEncoder& e) { e.ObjImulReg16Imm(BX, 3); }, "69 DB 03 00"},
        {[](TEncoder& e) { e.ObjMovSegReg16(AX, DS); }, "8E D8"},
        {[](TEncoder& e) { e.ObjMovReg16Seg(DS, AX); }, "8C D8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toHex(encode(c.generate)).toStdString(), c.bytes);
}

// ---- jumps and corrections ----

TEST(Jumps, ForwardJumpAndPatch)
{
    TObjectFile obj;
    TEncoder e(obj);
    for (int i = 0; i < 100; ++i)
        e.ObjCld();
    // The jump starts at 100 and its opcode is one byte, so the position returned for a later
    // patch is 101.
    EXPECT_EQ(e.ObjJmp(kForward), 101);
    EXPECT_EQ(toHex(obj.Code().mid(100)), "E9 00 00");
    e.ObjPatchJump(101, TJumpTarget::At(200));
    EXPECT_EQ(toHex(obj.Code().mid(100)), "E9 61 00");   // 200 - 103 = 97
    EXPECT_EQ(obj.ObjPosition(), 103);   // a correction leaves the end where it was
    // Appending after the patch shows that new code still goes to the end: 103 bytes plus the RET
    // make 104.
    e.ObjRet();
    EXPECT_EQ(obj.Code().size(), 104);
}

TEST(Jumps, BackwardJumpsAndConditionalDisplacement)
{
    TObjectFile obj;
    TEncoder e(obj);
    // One data byte and 299 CLDs make 300 bytes, so the JMP starts at 300 and ends at 303.
    obj.AppendByte(0);
    for (int i = 1; i < 300; ++i)
        e.ObjCld();
    e.ObjJmp(TJumpTarget::At(100));
    EXPECT_EQ(toHex(obj.Code().mid(300)), "E9 35 FF");   // -203
    // A jump to its own first byte.
    const uint16_t self = obj.ObjPosition();
    // Displacements count from the end of the instruction, so a three-byte jump to its own start
    // holds -3, which is FFFDh.
    e.ObjJmp(TJumpTarget::At(self));
    EXPECT_EQ(toHex(obj.Code().mid(self)), "E9 FD FF");

    TObjectFile obj2;
    TEncoder e2(obj2);
    for (int i = 0; i < 10; ++i)
        e2.ObjCld();
    // A conditional near jump has a two-byte opcode, so its field lies two bytes after its start,
    // at 12, and not one as for JMP.
    EXPECT_EQ(e2.ObjJe(kForward), 12);
    EXPECT_EQ(toHex(obj2.Code().mid(10)), "0F 84 00 00");
    e2.ObjPatchJump(12, TJumpTarget::At(10));   // back to its own opcode: counted from its position + 4
    EXPECT_EQ(toHex(obj2.Code().mid(10)), "0F 84 FC FF");
}

// Position 0 is a real target: a jump back to the first byte of the code
// reaches it, emitted or patched.
TEST(Jumps, TargetZeroIsNotAPlaceholder)
{
    TObjectFile obj;
    TEncoder e(obj);
    for (int i = 0; i < 50; ++i)
        e.ObjCld();
    e.ObjJmp(TJumpTarget::At(0));
    EXPECT_EQ(toHex(obj.Code().mid(50)), "E9 CB FF");   // 0 - 53
    // A forward jump leaves 00 00 in its field, yet At(0) must still yield a computed
    // displacement. If the two were represented alike, the patch would leave the zeros in place.
    // The JNC starts at 53, its field is at 55 and it ends at 57.
    const uint16_t at = e.ObjJnc(kForward);
    e.ObjPatchJump(at, TJumpTarget::At(0));
    EXPECT_EQ(toHex(obj.Code().mid(53)), "0F 83 C7 FF");   // 0 - 57
}

TEST(Jumps, CallRelativeOrAbsolute)
{
    TObjectFile obj;
    TEncoder e(obj);
    for (int i = 0; i < 50; ++i)
        e.ObjCld();
    // The call is three bytes like JMP: field at 51, end at 53, displacement 0 - 53 = -53, stored
    // as CB FF.
    EXPECT_EQ(e.ObjCall(TJumpTarget::At(0)), 51);
    EXPECT_EQ(toHex(obj.Code().mid(50)), "E8 CB FF");
    // The zero field is a placeholder; left unpatched, it would call the instruction right after
    // it.
    e.ObjCall(kForward);
    EXPECT_EQ(toHex(obj.Code().mid(53)), "E8 00 00");
}

// IP wraps at 64 KB: a near jump or call reaches every offset of its code
// segment, the displacement taken modulo 65536 (no target is out of reach).
TEST(Jumps, DisplacementWrapsAroundTheSegment)
{
    // `at` is the position of the displacement field, not of the opcode, so one formula serves
    // one-byte and two-byte opcodes: target - (at + 2), modulo 65536. For {65533, 0} that is 0 -
    // 65535, which wraps to 1; for {100, 100} it is -2, stored as 65534.
    struct Case {
        uint16_t at, target, displacement;
    };
    // The displacement counts from at + 2.
    const Case cases[] = {
        {0, 32769, 32767},   {0, 32770, 32768},     {40000, 7234, 32768}, {40000, 7233, 32767},
        {65533, 32767, 32768}, {0, 40000, 39998},   {40000, 0, 25534},    {65533, 0, 1},
        {0, 65535, 65533},   {100, 100, 65534},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TEncoder::Displacement(c.at, c.target), c.displacement) << c.at << " " << c.target;
    // An emitted jump back over 40,000 bytes lands on its target.
    TObjectFile obj;
    TEncoder e(obj);
    obj.AppendByte(0);
    // With the data byte this makes 40001 bytes, so the JMP ends at 40004 and its field is 65536 -
    // 40004 = 25532, or 63BCh.
    for (int i = 1; i < 40001; ++i)
        e.ObjCld();
    e.ObjJmp(TJumpTarget::At(0));
    EXPECT_EQ(toHex(obj.Code().mid(40001)), "E9 BC 63");   // 0 - 40004 + 65536
}

// Both patches overwrite the word at a position returned earlier by an emitting call; they do not
// add to what is there.
TEST(Patches, WordAndWordPlusTwo)
{
    TObjectFile obj;
    TEncoder e(obj);
    const uint16_t at = e.ObjMovReg16Imm(AX, 0);
    EXPECT_EQ(at, 1);
    e.ObjPatchWord(at, 0x0102);
    EXPECT_EQ(toHex(obj.Code()), "B8 02 01");
    // Stores the value plus 2, wrapped to 16 bits: FFFFh + 2 gives 0001h. The 0102h from the
    // previous patch plays no part.
    e.ObjPatchWordPlus2(at, 0xFFFF);
    EXPECT_EQ(toHex(obj.Code()), "B8 01 00");
    // The code is three bytes long, so a word at 2 would need bytes 2 and 3. A patch that only
    // partly fits is refused with an exception and does not extend the code.
    EXPECT_THROW(e.ObjPatchWord(2, 0), std::out_of_range);
}

}   // namespace

// ---- what does not compile ----

// A register of the wrong width or kind, a bare number for a ModR/M mode, a
// bare number for a jump target, an operation code or a runtime function: each
// is refused by the compiler, so the mistakes never reach a test run.
namespace {
// The positive check gives the refusals below their meaning: if the method gained a parameter,
// they would hold for the wrong reason, and this line would fail to compile.
static_assert(std::is_invocable_v<decltype(&TEncoder::ObjPushReg16), TEncoder&, Reg16>);
static_assert(!std::is_invocable_v<decltype(&TEncoder::ObjPushReg16), TEncoder&, SegReg>);   // ES where AX is meant
static_assert(!std::is_invocable_v<decltype(&TEncoder::ObjPushReg16), TEncoder&, Reg8>);
// A plain number is refused too; a loop over register numbers has to write the cast Reg16(r).
static_assert(!std::is_invocable_v<decltype(&TEncoder::ObjPushReg16), TEncoder&, int>);
static_assert(!std::is_invocable_v<decltype(&TEncoder::ObjMulReg8), TEncoder&, Reg16>);
static_assert(!std::is_invocable_v<decltype(&TEncoder::ObjAddReg32), TEncoder&, Reg16, Reg16>);
// The accepted signature, again as the counterpart for the two refusals that follow, each of which
// replaces a single argument by an int.
static_assert(std::is_invocable_v<decltype(&TEncoder::ObjMovReg16Mem), TEncoder&, Mod, Reg16, Rm, uint16_t>);
static_assert(!std::is_invocable_v<decltype(&TEncoder::ObjMovReg16Mem), TEncoder&, int, Reg16, Rm, uint16_t>);
static_assert(!std::is_invocable_v<decltype(&TEncoder::ObjMovReg16Mem), TEncoder&, Mod, Reg16, int, uint16_t>);
// Neither an implicit conversion nor an explicit construction from a number is possible, so a
// target has to be written as TJumpTarget::At(n), or as kForward when it is not known yet.
static_assert(!std::is_convertible_v<int, TJumpTarget> && !std::is_constructible_v<TJumpTarget, uint16_t>);
static_assert(!std::is_invocable_v<decltype(&TEncoder::ObjJmp), TEncoder&, int>);
// Two positions side by side would be easy to swap; requiring a TJumpTarget for the second keeps
// field and target apart.
static_assert(!std::is_invocable_v<decltype(&TEncoder::ObjPatchJump), TEncoder&, uint16_t, uint16_t>);
// Code that holds a raw byte has to go through OperationFromByte first.
static_assert(!std::is_invocable_v<decltype(&TCodeGenerator::GenerateOperation), TCodeGenerator&, uint8_t>);
static_assert(
    !std::is_invocable_v<decltype(&TCodeGenerator::GeneAsmCallSystemFunction), TCodeGenerator&, int, const QString&>);
}   // namespace
