#pragma once
// The code generator: one GeneAsm routine per fixed instruction sequence. For
// every instruction a routine writes the listing line and then has the encoder
// emit the same instruction, so the listings and the object code stay in step.
//
// Conventions of the generated code: the processor stack is the evaluation
// stack; bit, byte and integer values are one word (bytes with a zero high
// byte), longs one double word (low word on top), reals and strings the far
// address of the value (segment pushed first, offset on top). Two-operand
// operations pop the right operand first. DS is the controller's data segment,
// CS the task's code (its literal pool is CS-relative).
//
// The generator counts the evaluation stack as a stack-machine code generator
// keeps its depth: every PUSH and POP it emits, and every runtime call's
// removal of its arguments, moves StackDepth. GenerateOperation checks each
// operation against what its operands and result take, and a block or
// statement compiler checks with CheckStackDepth that it leaves the depth it
// found: an unbalanced routine or statement is an EStack at compile time,
// never a task that corrupts the controller's stack.
#include "compiler/gen/GenStage.h"
#include "compiler/gen/Encoder.h"
#include "compiler/gen/Listing.h"
#include "compiler/gen/OperationCodes.h"
#include "compiler/gen/Registers.h"
#include "compiler/gen/RuntimeFunctions.h"
#include <QAnyStringView>
#include <QString>
#include <cstdint>
#include <functional>

// What the generator needs to know of the task being compiled.
struct TGenTask {
    uint8_t TaskNumber = 1;   // 1-based, in compile order, the event task included
    bool EventSeen = false;   // the event task was compiled earlier in this compile
    bool EventTask = false;   // the task being compiled is the event task
};

// What an operation does to the evaluation stack, in bytes (negative: it
// pops more than it pushes); 0 for the codes that generate nothing.
int OperationStackEffect(TOperation op);

class TCodeGenerator {
public:
    // Allocates a temporary of a local variable kind in the data segment and
    // returns its offset (the compile's local heap).
    using TempAllocator = std::function<uint16_t(uint8_t kind)>;
    static constexpr uint8_t kKindReal = 44;   // 6 bytes
    static constexpr uint8_t kKindString = 45;   // 256 bytes

    TCodeGenerator(TObjectFile& obj, TListing& listing, TempAllocator allocTemp);

    TEncoder& Encoder() { return enc_; }
    TListing& Listing() { return listing_; }
    uint16_t ObjPosition() const { return enc_.ObjPosition(); }

    TGenTask Task;

    // ---- the evaluation stack ----
    // Bytes pushed by the generated code and not yet popped.
    int StackDepth() const { return enc_.StackDepth(); }
    // EStack "Evaluation stack unbalanced in <where>: ..." when the depth is
    // not the expected one.
    void CheckStackDepth(int expected, const QString& where) const;
    // The same with the place described (where() giving its text) only when
    // the check fails: a check after every statement builds no text.
    template <class Where>
    void CheckStackDepthAt(int expected, Where&& where) const
    {
        if (StackDepth() != expected)
            CheckStackDepth(expected, where());
    }

    // ---- frame: task entry and runtime calls ----
    void GeneAsmInit(uint8_t taskNumber, uint16_t contextBase);
    // A runtime call; the function removes its arguments (counted from the
    // runtime table) and answers in registers.
    // The comment is text for the listing only, turned into a string only when one is written.
    void GeneAsmCallSystemFunction(TSystemFunction f, QAnyStringView comment);
    void GeneAsmCallUserFunction(TUserFunction f, QAnyStringView comment);
    void GeneAsmCallscheduler();
    void GeneAsmCallSuivant();
    void GeneAsmMovBL(uint8_t value);
    void GeneAsmCompareALBL();

    // ---- typed operations ----
    void GenerateOperation(TOperation code);

    void GeneAsmBitNot();
    void GeneAsmBitAnd();
    void GeneAsmBitOr();
    void GeneAsmBitExclusiveOr();
    void GeneAsmBitEqual();
    void GeneAsmBitDifferent();

    void GeneAsmByteNot();
    void GeneAsmBytePlus();
    void GeneAsmByteMinus();
    void GeneAsmByteMultiply();
    void GeneAsmByteDivide();
    void GeneAsmByteModulus();
    void GeneAsmByteAnd();
    void GeneAsmByteOr();
    void GeneAsmByteExclusiveOr();
    void GeneAsmByteLeftShift();
    void GeneAsmByteRightShift();
    void GeneAsmByteEqual();
    void GeneAsmByteDifferent();
    void GeneAsmByteLower();
    void GeneAsmByteGreater();
    void GeneAsmByteLowerEqual();
    void GeneAsmByteGreaterEqual();

    void GeneAsmIntegerNot();
    void GeneAsmIntegerPlus();
    void GeneAsmIntegerMinus();
    void GeneAsmIntegerMultiply();
    void GeneAsmIntegerDivide();
    void GeneAsmIntegerModulus();
    void GeneAsmIntegerAnd();
    void GeneAsmIntegerOr();
    void GeneAsmIntegerExclusiveOr();
    void GeneAsmIntegerLeftShift();
    void GeneAsmIntegerRightShift();
    void GeneAsmIntegerEqual();
    void GeneAsmIntegerDifferent();
    void GeneAsmIntegerLower();
    void GeneAsmIntegerGreater();
    void GeneAsmIntegerLowerEqual();
    void GeneAsmIntegerGreaterEqual();

    void GeneAsmLongNeg();
    void GeneAsmLongPlus();
    void GeneAsmLongMinus();
    void GeneAsmLongMultiply();
    void GeneAsmLongDivide();
    void GeneAsmLongModulus();
    void GeneAsmLongEqual();
    void GeneAsmLongDifferent();
    void GeneAsmLongLower();
    void GeneAsmLongGreater();
    void GeneAsmLongLowerEqual();
    void GeneAsmLongGreaterEqual();

    void GeneAsmRealNeg();
    void GeneAsmRealPlus();
    void GeneAsmRealMinus();
    void GeneAsmRealMultiply();
    void GeneAsmRealDivide();
    void GeneAsmRealPower();
    void GeneAsmRealEqual();
    void GeneAsmRealDifference();
    void GeneAsmRealLower();
    void GeneAsmRealGreater();
    void GeneAsmRealLowerEqual();
    void GeneAsmRealGreaterEqual();

    void GeneAsmStringPlus();
    void GeneAsmStringEqual();
    void GeneAsmStringDifference();
    void GeneAsmStringLower();
    void GeneAsmStringGreater();
    void GeneAsmStringLowerEqual();
    void GeneAsmStringGreaterEqual();

    // ---- control flow, trace and debug code ----
    // A label is a known jump target: the position of the next instruction.
    TJumpTarget GeneAsmLabel(const QString& name);
    // Each jump and call returns the position of its displacement field, for
    // a correction (ObjPatchJump) when the target was not yet known.
    uint16_t GeneAsmJmp(TJumpTarget target, const QString& name);
    uint16_t GeneAsmJc(TJumpTarget target, const QString& name);   // JE: after GeneAsmCompareALBL, AL = BL
    uint16_t GeneAsmIfJmp(TJumpTarget target, const QString& name);   // pops a truth value, jumps when true
    // JO: jumps when the signed arithmetic before it overflowed (a FOR loop's
    // long step, right after the sum is stored: PUSH and POP keep the flags).
    uint16_t GeneAsmJo(TJumpTarget target, const QString& name);
    uint16_t GeneAsmIfNotJmp(TJumpTarget target, const QString& name);   // pops a truth value, jumps when false
    // A SUB's call: relative to a known SUB, the word 0 for one not yet defined.
    uint16_t GeneAsmCall(TJumpTarget target, const QString& name);
    void GeneAsmRet();
    void GeneAsmPushPile();
    // Table dispatch on a selector popped from the stack; endJump receives the
    // position of the JA displacement (to the end label), entryCount the
    // position of the word to patch with the number of entries minus 1.
    void GeneAsmGotoCase(uint16_t& endJump, uint16_t& entryCount);
    void GeneAsmCallCase(uint16_t& endJump, uint16_t& entryCount);
    void GeneAsmModifVarTrace(uint16_t line);
    void GeneAsmCallDebug(uint16_t line);

    // ---- value loads, stores and conversions ----
    uint16_t GeneAsmPushWord(uint16_t value);   // position of the pushed immediate word
    void GeneAsmPushLong(uint32_t value);
    void GeneAsmPushAX();
    void GeneAsmPushDXAX();
    void GeneAsmPushMask();
    // Removes the word on top of the stack (POP AX): a value no runtime call
    // took, such as the channel byte INPUT leaves under its variables.
    void GeneAsmPopWord();

    void GeneAsmPushWordFromAdress(uint16_t offset);
    void GeneAsmPushWordReverseFromAdress(uint16_t offset);
    void GeneAsmPushLongFromAdress(uint16_t offset);
    void GeneAsmPushLongReverseFromAdress(uint16_t offset);

    void GeneAsmModifyCharFromString(uint16_t address, uint8_t index, uint8_t character);
    void GeneAsmPushWordIntoString(uint16_t address, uint8_t index);
    void GeneAsmPushWordReverseIntoString(uint16_t address, uint8_t index);
    void GeneAsmPushLongIntoString(uint16_t address, uint8_t index);
    void GeneAsmPushLongReverseIntoString(uint16_t address, uint8_t index);

    void GeneAsmPushLocalBit(uint16_t address);
    void GeneAsmPushLocalByte(uint16_t address);
    void GeneAsmPushLocalInteger(uint16_t address);
    void GeneAsmPushLocalLong(uint16_t address);
    void GeneAsmPushLocalAdress(uint16_t address);
    void GeneAsmPopLocalBit(uint16_t address);
    void GeneAsmPopLocalByte(uint16_t address);
    void GeneAsmPopLocalInteger(uint16_t address);
    void GeneAsmPopLocalLong(uint16_t address);
    void GeneAsmPopLocalRealAdress(uint16_t address);
    void GeneAsmPopLocalStringAdress(uint16_t address);

    void GeneAsmSavedIntegerVariableToLocal(uint16_t saved, uint16_t address);
    void GeneAsmSavedRealVariableToLocal(uint16_t saved, uint16_t address);

    void GeneAsmPushGlobalIntegerConstant(uint16_t table);
    void GeneAsmPushLocalRealConstantAdress(uint16_t address);
    void GeneAsmPushLocalStringConstantAdress(uint16_t address);

    void GeneAsmBitSet();
    void GeneAsmBitReset();
    void GeneAsmLongBitSet();
    void GeneAsmLongBitReset();
    void GeneAsmIntegerToByte();
    void GeneAsmLongToBit();

    void GeneAsmByteNumberToInteger(uint8_t k);
    void GeneAsmIntegerToByteNumber(uint8_t k);
    void GeneAsmLongToByteNumber(uint8_t k);
    void GeneAsmMaskByteNumber(uint8_t k);

    void GeneAsmBitToInteger();
    void GeneAsmBitToLong();
    void GeneAsmByteToLong();
    void GeneAsmIntegerToLong();
    void GeneAsmLongToInteger();
    void GeneAsmBitToReal(uint16_t temp);
    void GeneAsmByteToRealAdress(uint16_t temp);
    void GeneAsmIntegerToRealAdress(uint16_t temp);
    void GeneAsmLongToReal(uint16_t temp);

private:
    // Listing helpers: the banner of a routine, and one instruction line.
    // Every routine of the generator calls them, so the test of the switches
    // is made in line and the text is built only when a listing is written.
    void banner(const char* routine)
    {
        if (listing())
            writeBanner(routine);
    }
    void line(const QString& mnemonic, const QString& operand1 = QString(), const QString& operand2 = QString(),
              const QString& comment = QString());
    // The same for literal texts, turned into strings only when a listing is written.
    void line(const char* mnemonic, const char* operand1 = "", const char* operand2 = "", const char* comment = "")
    {
        if (listing())
            writeLine(mnemonic, operand1, operand2, comment);
    }
    bool listing() const { return listing_.AsmSwitch || listing_.LstSwitch; }
    void writeBanner(const char* routine);
    void writeLine(const char* mnemonic, const char* operand1, const char* operand2, const char* comment);

    // Shared sequences
    void popRightLeft16();   // POP BX; POP AX
    void popRightLeft32();   // POP EBX; POP EAX
    void popCountAndValue();   // POP CX; POP AX
    void byteResult(void (TEncoder::*op)(Reg8, Reg8), const char* mnemonic, const char* comment);
    void byteDivide();   // POP BX; POP AX; XOR BH,BH; XOR DX,DX; DIV BX
    void clearAH();   // XOR AH,AH ;Do a logical XOR
    void maskBit0();   // AND AX,0001h
    void pushAX();   // PUSH AX
    void pushEAX(const char* operand = "EAX", const char* comment = "");
    // How the listing names the register SETcc sets: AL for the equality
    // tests, AX for the other comparisons (the instruction always sets AL).
    enum class SetOperand { AL, AX };
    using SetCC = void (TEncoder::*)(Reg8);
    void compare8(SetCC setcc, const char* setName, SetOperand listed);
    void compare16(SetCC setcc, const char* setName, SetOperand listed);
    void compare32(SetCC setcc, const char* setName, SetOperand listed);
    void setAndPush(SetCC setcc, const char* setName, SetOperand listed);
    void runtimeCall(RuntimeKind kind, uint8_t number, QAnyStringView comment);   // with its banner
    void runtimeCallBody(RuntimeKind kind, uint8_t number, QAnyStringView comment);   // INT 0EDh; DW
    void realOperation(RuntimeKind kind, uint8_t function, const char* comment);
    void realCompare(TSystemFunction function, const char* comment);
    void stringCompare();
    void caseDispatch(uint16_t& endJump, uint16_t& entryCount, uint16_t entrySize);
    void popFarAddress();   // POP SI; POP ES
    void prefixES();   // ES:
    void storeToData(Reg16 reg16, uint16_t address);   // MOV DS:[a],reg16
    void copyFromFarToLocal();   // the common part of the real and string copies
    void toRealThroughLong(uint16_t temp);
    void clearEAX();   // XOR EAX,EAX ;EAX=0
    void savedToLocal(uint16_t saved, uint16_t address, uint16_t size);

    TEncoder enc_;
    TListing& listing_;
    TempAllocator allocTemp_;
};
