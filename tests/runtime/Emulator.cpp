/*
 * Drives the unicorn library as a real-mode processor and turns the interrupts of the running code
 * into calls of the runtime stub. Run and RunPass start the code; each interrupt then arrives in
 * interrupt(), which ends a pass, has RuntimeStub serve the call or fails. A failure inside a hook
 * is kept in error_ and returned once uc_emu_start comes back. Neither run method clears the
 * logged calls or the markers, so they add up over several runs.
 */
#include "tests/runtime/Emulator.h"
#include "tests/runtime/RuntimeStub.h"
#include <unicorn/unicorn.h>
#include <stdexcept>

namespace {
// 2000h:0010h gives 20010h. Nothing wraps at one megabyte: FFFFh:0010h gives 100000h, the first
// address past the mapped memory.
uint32_t linear(uint16_t segment, uint16_t offset)
{
    return uint32_t(segment) * 16 + offset;
}

void check(uc_err err, const char* what)
{
    if (err != UC_ERR_OK)
        throw std::runtime_error(std::string(what) + ": " + uc_strerror(err));
}
}

TEmulator::TEmulator()
{
    check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "uc_open");
    check(uc_mem_map(uc_, 0, 0x100000, UC_PROT_ALL), "uc_mem_map");
    uc_hook hook;
    // A begin address above the end address, here 1 and 0, makes unicorn apply the hook
    // everywhere. The object goes along as user data, which is how the static callback finds its
    // way back to it.
    check(uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&TEmulator::onInterrupt), this, 1, 0),
          "uc_hook_add");
    SetRegister(UC_X86_REG_CS, kCodeSegment);
    SetRegister(UC_X86_REG_DS, kDataSegment);
    SetRegister(UC_X86_REG_ES, kDataSegment);
    SetRegister(UC_X86_REG_SS, kStackSegment);
    SetRegister(UC_X86_REG_SP, kStackTop);
}

TEmulator::~TEmulator()
{
    if (uc_)
        uc_close(uc_);
}

void TEmulator::Write(uint16_t segment, uint16_t offset, const QByteArray& bytes)
{
    check(uc_mem_write(uc_, linear(segment, offset), bytes.constData(), size_t(bytes.size())), "uc_mem_write");
}

QByteArray TEmulator::Read(uint16_t segment, uint16_t offset, int count) const
{
    QByteArray bytes(count, '\0');
    check(uc_mem_read(uc_, linear(segment, offset), bytes.data(), size_t(count)), "uc_mem_read");
    return bytes;
}

uint16_t TEmulator::DataWord(uint16_t offset) const
{
    const QByteArray b = ReadData(offset, 2);
    return static_cast<uint16_t>(uint8_t(b[0]) | uint8_t(b[1]) << 8);
}

uint32_t TEmulator::Register(int id) const
{
    // Has to start at zero: reading a 16-bit register fills only the low two bytes.
    uint32_t value = 0;
    check(uc_reg_read(uc_, id, &value), "uc_reg_read");
    return value;
}

void TEmulator::SetRegister(int id, uint32_t value)
{
    check(uc_reg_write(uc_, id, &value), "uc_reg_write");
}

uint16_t TEmulator::SP() const
{
    return static_cast<uint16_t>(Register(UC_X86_REG_SP));
}

uint16_t TEmulator::StackWord(int index) const
{
    const QByteArray b = Read(kStackSegment, static_cast<uint16_t>(SP() + 2 * index), 2);
    return static_cast<uint16_t>(uint8_t(b[0]) | uint8_t(b[1]) << 8);
}

uint32_t TEmulator::StackLong(int index) const
{
    // The low word lies at the lower address: 5678h on top with 1234h below it gives 12345678h.
    return StackWord(index) | uint32_t(StackWord(index + 1)) << 16;
}

void TEmulator::Push16(uint16_t value)
{
    const uint16_t sp = static_cast<uint16_t>(SP() - 2);
    SetRegister(UC_X86_REG_SP, sp);
    Write(kStackSegment, sp, QByteArray(1, char(value & 0xFF)) + QByteArray(1, char(value >> 8)));
}

void TEmulator::Push32(uint32_t value)
{
    // The high word goes first so that the low word ends up on top, the order StackLong reads.
    Push16(static_cast<uint16_t>(value >> 16));
    Push16(static_cast<uint16_t>(value));
}

std::string TEmulator::Run(uint16_t start, uint16_t end, uint64_t maxInstructions)
{
    error_.clear();
    SetRegister(UC_X86_REG_CS, kCodeSegment);
    // The zero means no time limit, so the instruction count is what stops an endless loop.
    const uc_err err = uc_emu_start(uc_, linear(kCodeSegment, start), linear(kCodeSegment, end), 0,
                                    maxInstructions);
    // Looked at before err, because a run stopped by fail() comes back from unicorn as UC_ERR_OK.
    if (!error_.empty())
        return error_;
    if (err != UC_ERR_OK)
        return std::string("emulation: ") + uc_strerror(err);
    const uint16_t ip = static_cast<uint16_t>(Register(UC_X86_REG_IP));
    // Reaching the instruction limit is no error for unicorn either, so the place where the code
    // stopped decides. CS is compared too, since the same offset in another segment is not the
    // end.
    if (ip != end || Register(UC_X86_REG_CS) != kCodeSegment)
        return "stopped at " + std::to_string(ip) + " before the end (instruction limit?)";
    return "";
}

std::string TEmulator::RunPass(uint16_t codeSegment, uint16_t entry, uint16_t loopStart, uint64_t maxInstructions)
{
    error_.clear();
    // Set for this run only; under Run a next-task interrupt is logged and the code goes on.
    stopAtNextTask_ = true;
    loopStart_ = loopStart;
    nextTaskReached_ = false;
    callDepth_ = 0;
    SetRegister(UC_X86_REG_CS, codeSegment);
    // Linear address 0 holds the interrupt table: no task code ever runs there.
    const uc_err err = uc_emu_start(uc_, linear(codeSegment, entry), 0, 0, maxInstructions);
    stopAtNextTask_ = false;
    if (!error_.empty())
        return error_;
    if (err != UC_ERR_OK)
        return std::string("emulation: ") + uc_strerror(err);
    if (!nextTaskReached_)
        return "stopped at " + std::to_string(Register(UC_X86_REG_IP)) + " before the next task (instruction limit?)";
    return "";
}

void TEmulator::TrackCallDepth()
{
    // A second hook would count every call twice.
    if (trackingCalls_)
        return;
    uc_hook hook;
    check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&TEmulator::onCode), this, 1, 0),
          "uc_hook_add");
    trackingCalls_ = true;
}

// Runs before each instruction and looks at its first byte alone, so the depth follows the E8h and
// C3h forms and no others.
void TEmulator::onCode(uc_struct* uc, uint64_t address, uint32_t size, void* self)
{
    (void)size;
    uint8_t opcode = 0;
    if (uc_mem_read(uc, address, &opcode, 1) != UC_ERR_OK)
        return;
    auto* emu = static_cast<TEmulator*>(self);
    if (opcode == 0xE8)   // CALL rel16
        ++emu->callDepth_;
    else if (opcode == 0xC3)   // RET
        --emu->callDepth_;
}

void TEmulator::onInterrupt(uc_struct* uc, uint32_t number, void* self)
{
    (void)uc;
    static_cast<TEmulator*>(self)->interrupt(number);
}

void TEmulator::fail(const std::string& what)
{
    // Keeps the first failure, which is the cause; later ones may only follow from it.
    if (error_.empty())
        error_ = what;
    uc_emu_stop(uc_);
}

void TEmulator::interrupt(uint32_t number)
{
    RuntimeCall call;
    call.interrupt = static_cast<uint8_t>(number);
    call.ip = static_cast<uint16_t>(Register(UC_X86_REG_IP));
    if (number == 0xEC || number == 0xEB) {
        // A single task: the scheduler and the next task come straight back.
        call.name = number == 0xEC ? "scheduler" : "next task";
        calls_.push_back(call);
        // CALL and GOTO statements yield through the same interrupt, so the pass ends only where
        // the jump back to the loop's start comes next.
        if (number == 0xEB && stopAtNextTask_) {
            // JMP near (E9 rel16) back to the loop's start ends the pass.
            const uint16_t cs = static_cast<uint16_t>(Register(UC_X86_REG_CS));
            const QByteArray next = Read(cs, call.ip, 3);
            // The displacement counts from the end of the 3-byte jump and wraps at 16 bits: with
            // ip 0150h and the bytes E9 B5 FF, 0153h + FFB5h gives 0108h.
            const uint16_t target = static_cast<uint16_t>(call.ip + 3 + (uint8_t(next[1]) | uint8_t(next[2]) << 8));
            if (uint8_t(next[0]) == 0xE9 && target == loopStart_) {
                nextTaskReached_ = true;
                uc_emu_stop(uc_);
            }
        }
        return;
    }
    if (number != 0xED) {
        fail(number == 0 ? "divide error" : "interrupt " + std::to_string(number));
        return;
    }
    const std::string problem = RuntimeStub::Serve(*this, call);
    // Only a call that was served becomes a marker, since its line number is taken from the
    // arguments the stub has read.
    if (problem.empty() && call.kind == RuntimeKind::User && call.number == RuntimeNumber(userfn::Debug))
        markers_.push_back({static_cast<uint16_t>(call.arguments[0].value), SP(), callDepth_});
    // Logged even when the stub reported a problem, so the last entry shows the call that failed.
    calls_.push_back(call);
    if (!problem.empty())
        fail(problem);
}
