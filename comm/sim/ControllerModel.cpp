/*
 * Answers controller requests from simulated memory, flash, cards, tasks and clock. A framed
 * request goes through answer(), which prepares the reply header, applies any set failure, then
 * reads or changes the state for that message code. Update records and raw bytes have their own
 * entries: msgGotoProgFlash must come before osFrame() responds, and any answered request restarts
 * the count of an erase stream. Tasks and the oscilloscope have no timer; they move on only when
 * their state is requested. Nothing here takes a lock, so calls must not overlap.
 */
#include "comm/sim/ControllerModel.h"

#include "model/codec/ByteIO.h"

#include <algorithm>
#include <cmath>

namespace {

using M = tMessagePC;

// Erase streams are taken after this many "EU" or "ES" pairs in a row: a
// controller that starts while the stream runs sees many of them.
constexpr int kClearPairs = 10;
// The record of raw bytes keeps at most this many.
constexpr qsizetype kRawBytesKept = 1 << 20;
// The oscilloscope triggers this long after its start and is full this long
// after the trigger (at most; short records fill sooner).

uint32_t linear(const TFarAddress& a)
{
    // The mask wraps addresses at 1 MiB and relies on kMemorySize being a power of two.
    // F000h:A000h gives FA000h, while FFFFh:0010h passes the end and gives 0.
    return (uint32_t(a.segment) * 16 + a.offset) & (TControllerModel::kMemorySize - 1);
}


} // namespace

TControllerModel::TControllerModel()
    : memory(kMemorySize, 0), userFlash(kMemorySize, 0xFF), bank(kMemorySize, 0xFF)
{
    // The signature is what identifies a card in its parameters, so each slot gets one, empty
    // slots included.
    for (int slot = 0; slot < kSimSlots; ++slot)
        params[size_t(slot)][tParameterType::_SIGNATURE].setB(kSimCardIds[size_t(slot)]);
    inputs[1] = 0x0005;
    outputs[1] = 0x0000;
    TKXNStatus can;
    can.State = 0;
    cardStatus[2].set(can);
    // Must follow the assignments to inputs and outputs, since it copies them into the card
    // records.
    syncCardStatus();
    // Loads repeat every seven tasks, from 5 to 65 tenths of a per cent, so neighbouring tasks can
    // be told apart.
    for (size_t t = 0; t < tasks.size(); ++t)
        tasks[t].load = uint16_t(10 * (t % 7) + 5);
    status.StatusDisplay = 'r';
}

TTvkInfo TControllerModel::programInfo() const
{
    ByteReader r(reinterpret_cast<const char*>(userFlash.data() + kProgramInfo), TTvkInfo::kSize);
    TTvkInfo info;
    readValue(r, info);
    return info;
}

void TControllerModel::setProgramInfo(const TTvkInfo& info)
{
    QByteArray image;
    ByteWriter w(image);
    writeValue(w, info);
    // Only the user flash changes. A bank copied earlier no longer matches if the bytes differ,
    // and msgBankOk then answers False until the next msgRamToBank.
    std::copy(image.begin(), image.end(), userFlash.begin() + kProgramInfo);
}

// The status records of the input and output cards follow their values.
void TControllerModel::syncCardStatus()
{
    // Rank 1 of each kind is the card in slot A or B. The input's low byte goes first, and bits
    // above 15 are not carried over. A value written straight into the public arrays shows here
    // only after the next call.
    cardStatus[0].bytes[0] = uint8_t(inputs[1]);
    cardStatus[0].bytes[1] = uint8_t(inputs[1] >> 8);
    TKXFStatus out;
    out.Outputs = uint8_t(outputs[1]);
    out.Fault = false;
    cardStatus[1].set(out);
}

tTypeBase TControllerModel::getVar(const TFarAddress& at, uint8_t size) const
{
    tTypeBase v;
    const uint32_t base = linear(at);
    // Each byte address is wrapped separately, so a value may straddle the end of memory. A size
    // beyond tTypeBase::kSize is cut, and bytes past the size keep their initial value.
    for (int i = 0; i < std::min<int>(size, tTypeBase::kSize); ++i)
        v.bytes[size_t(i)] = memory[(base + uint32_t(i)) & (kMemorySize - 1)];
    return v;
}

void TControllerModel::setVar(const TFarAddress& at, const tTypeBase& value, uint8_t size)
{
    const uint32_t base = linear(at);
    // Only the given number of bytes is written; the neighbouring RAM stays as it was.
    for (int i = 0; i < std::min<int>(size, tTypeBase::kSize); ++i)
        memory[(base + uint32_t(i)) & (kMemorySize - 1)] = value.bytes[size_t(i)];
}

tInfoVersPC TControllerModel::answer(const tInfoDuPC& q)
{
    lastRaw_ = 0;   // a frame ends any erase stream
    clearPairs_ = 0;
    clearKind_ = 0;
    tInfoVersPC a;
    a.typeMessage = q.typeMessage;
    a.longueur = uint16_t(replyLength(q));
    // A positive count spoils that many replies and then stops, a negative one spoils them without
    // end, and 0 does nothing. With 2, the third request of that type is answered normally.
    if (const auto f = faults.failing.find(q.typeMessage); f != faults.failing.end() && f->second != 0) {
        if (f->second > 0)
            --f->second;
        // The reply carries the next message code, wrapped so that it stays below kMessageCount.
        // Returning here means the request has no effect on the model's state.
        a.typeMessage = tMessagePC((uint8_t(q.typeMessage) + 1) % kMessageCount);
        return a;
    }
    const QDateTime now = QDateTime::currentDateTime().addSecs(clockOffsetSeconds);
    switch (q.typeMessage) {
    case M::msgGetVar:
        a.valeurGetVar = getVar(q.adrVarGet, q.nbByteGetVar);
        a.nbByteGetVar = q.nbByteGetVar;
        break;
    case M::msgSetVar: setVar(q.adrVarSet, q.valeurSetVar, q.nbByteSetVar); break;
    case M::msgGetETOR:
        a.numOrdreCarteET = q.numOrdreCarteE;
        a.valeurET = q.numOrdreCarteE < inputs.size() ? int32_t(inputs[q.numOrdreCarteE]) : 0;
        break;
    case M::msgGetSTOR:
        a.numOrdreCarte = q.numOrdreCarteE;
        a.valeurE = q.numOrdreCarteE < outputs.size() ? outputs[q.numOrdreCarteE] : 0;
        break;
    case M::msgSetSTOR: setOutputs(q.numOrdreSTOR, q.valeurSTOR, q.bitsToChange); break;
    case M::msgSetDate: {
        const QDate date(q.annee, q.mois, q.jour);
        // The offset moves by whole days: going from the 10th to the 8th of a month adds -172800
        // seconds. An impossible date leaves the clock alone.
        if (date.isValid())
            clockOffsetSeconds += QDateTime::currentDateTime().addSecs(clockOffsetSeconds).date().daysTo(date) * 86400;
        break;
    }
    case M::msgSetTime: {
        const QTime time(q.heure, q.minute, q.seconde);
        // The step stays within the current day. Setting 00:10 when the clock reads 23:50 moves it
        // back 85200 seconds, not forward 20 minutes.
        if (time.isValid())
            clockOffsetSeconds += now.time().secsTo(time);
        break;
    }
    case M::msgGetDate:
        a.jour = uint16_t(now.date().day());
        a.mois = uint16_t(now.date().month());
        a.annee = uint16_t(now.date().year());
        break;
    case M::msgGetTime:
        a.heure = uint16_t(now.time().hour());
        a.minute = uint16_t(now.time().minute());
        a.seconde = uint16_t(now.time().second());
        break;
    case M::msgRAZdefautSaveTable: saveTableOk = true; break;
    case M::msgGetSavedVar: {
        a.numVarGet = q.numVarGet;
        const auto it = saveTable.find(q.numVarGet);
        // An unknown number leaves the value at its default, yet the number and byte count are
        // still echoed.
        if (it != saveTable.end())
            a.valeurGet = it->second;
        a.nbByteGet = q.nbByteGet;
        break;
    }
    case M::msgSetSavedVar: {
        // Starting from a new value means a short write replaces the whole entry; no bytes of the
        // earlier value remain behind it.
        tTypeBase v;
        std::copy_n(q.valeurSet.bytes.begin(), std::min<int>(q.nbByteSet, tTypeBase::kSize), v.bytes.begin());
        saveTable[q.numVarSet] = v;
        break;
    }
    case M::msgRestartSysteme:
        running = true;
        for (TSimTask& t : tasks)
            t.status = TStatus::Running;
        break;
    case M::msgStopSysteme:
        running = false;
        for (TSimTask& t : tasks)
            t.status = TStatus::Halted;
        break;
    case M::msgGotoProgFlash:
        // Opens the mode osFrame() needs and drops whatever an unfinished update had collected.
        programming_ = true;
        osIncoming_.clear();
        osBlocks_ = 0;
        break;
    case M::msgClearScope: scopeState = tEtatScope::vide; scopeSample = 0; break;
    case M::msgConfigScope: scopeConfig = q.configScope; break;
    case M::msgStartScope:
        scopeState = tEtatScope::attenteDeclenchement;
        scopeStarted = QDateTime::currentDateTime();
        scopeSample = 0;
        break;
    case M::msgStopScope:
        // A full record survives a stop and can still be read; a start that has not filled yet is
        // abandoned.
        if (scopeState != tEtatScope::plein)
            scopeState = tEtatScope::vide;
        break;
    case M::msgScopeState:
        // The state moves only here, so a client has to poll to see the record become full.
        advanceScope();
        a.etatScope = scopeState;
        break;
    case M::msgFirstScopeAcq: readScope(a, true); break;
    case M::msgNextScopeAcq: readScope(a, false); break;
    case M::msgSavedVarState: a.savedVarOk = saveTableOk && !faults.falseOkFlags; break;
    case M::msgGotoUserFlash:
        // The whole flash is erased, program name and date included, even when the flag is made to
        // answer False. The bank keeps its copy.
        std::fill(userFlash.begin(), userFlash.end(), uint8_t(0xFF));
        a.okToProg = !faults.falseOkFlags;
        break;
    case M::msgUserRomProg: writeRom(q, a); break;
    case M::msgSetCN_OK: cnOk = true; break;
    case M::msgResetCN_OK: cnOk = false; break;
    case M::msgGetCN_OK: a.GetCN_OK = cnOk; break;
    case M::msgGetVersion: a.Version.setText(version); break;
    case M::msgRamToBank:
        // The source is the user flash, not the RAM array. The copy is made whatever the flag
        // answers.
        bank = userFlash;
        bankValid = true;
        a.RamToBankOk = !faults.falseOkFlags;
        break;
    // Compares the full contents, so any later change to the user flash makes this False even
    // though bankValid stays set.
    case M::msgBankOk: a.BankOk = bankValid && bank == userFlash && !faults.falseOkFlags; break;
    case M::msgstart:
    case M::msgstop:
    case M::msgResume:
    case M::msgkill: taskCommand(q.typeMessage, q.numTask); break;
    case M::msgWriteParams:
        // Card positions count from 0 here and in the other parameter and status requests, while
        // PosCan and PosTest count from 1.
        if (q.PosCardWrite < kSimSlots)
            params[q.PosCardWrite] = q.Params;
        break;
    case M::msgReadParams:
        if (q.PosCardRead < kSimSlots)
            a.Params = params[q.PosCardRead];
        // Only the reply is altered; the stored signature is kept and returns once the fault is
        // cleared.
        if (faults.badSignature)
            a.Params[tParameterType::_SIGNATURE].setB(0);
        break;
    case M::msgGetCardStatus:
        if (q.PosCardStatus < kSimSlots)
            a.CardStatus = cardStatus[q.PosCardStatus];
        break;
    case M::msgWriteBitParam:
    case M::msgWriteByteParam:
    case M::msgWriteWordParam:
    case M::msgWriteLongParam:
    case M::msgWriteRealParam: {
        // Both values become array indexes below, so a bad slot or parameter type must leave
        // before the reference is taken.
        if (q.PosCardParam >= kSimSlots || uint8_t(q.ParamType) >= kParameterCount)
            break;
        tTypeBase& p = params[q.PosCardParam][q.ParamType];
        if (q.typeMessage == M::msgWriteBitParam)
            p.setBO(q.BitParam);
        else if (q.typeMessage == M::msgWriteByteParam)
            p.setB(q.ByteParam);
        else if (q.typeMessage == M::msgWriteWordParam)
            p.setW(q.WordParam);
        else if (q.typeMessage == M::msgWriteLongParam)
            p.setLI(q.LongParam);
        else
            p.setR(q.RealParam);
        break;
    }
    case M::msgGetProgramStatus: {
        advanceTasks();
        const int entries = programStatusEntries(q.FirstTask, q.LastTask);
        // The first half of the entries carries states and the second half the loads of the same
        // tasks. With FirstTask 3 and four entries, entries 0 and 1 are the states of tasks 3 and
        // 4, and entries 2 and 3 their loads. The modulo keeps the index inside the task table.
        const int states = entries / 2;
        for (int i = 0; i < entries; ++i) {
            const size_t task = size_t(q.FirstTask + (i < states ? i : i - states)) % tasks.size();
            if (i < states)
                a.ProgramStatus[size_t(i)] = {tasks[task].status, tasks[task].trace};
            else
                a.ProgramStatus[size_t(i)].setCharge(tasks[task].load);
        }
        break;
    }
    case M::msgGetTvkStatus:
        status.WatchDog = cnOk;   // the contact the accessories window opens and closes
        a.TvkStatus = status;
        break;
    case M::msgGetTvkInfo: a.TvkInfo = programInfo(); break;
    case M::msgGetData:
        // The count is capped at the table size, and the reply reports the capped number.
        a.Answer.NumberOfAnswer = std::min<uint8_t>(q.Request.NumberOfRequest, kDataNumbers);
        for (int i = 0; i < a.Answer.NumberOfAnswer; ++i)
            a.Answer.DataAnswerTab[size_t(i)] = watchValue(q.Request.DataRequestTab[size_t(i)]);
        break;
    case M::msgInitCards:
        // A controller without a program starts its cards with their defaults.
        for (int slot = 0; slot < kSimSlots; ++slot) {
            params[size_t(slot)] = tParams{};
            params[size_t(slot)][tParameterType::_SIGNATURE].setB(kSimCardIds[size_t(slot)]);
        }
        break;
    case M::msgStartCan: startCan(q.PosCan, true); break;
    case M::msgStopCan: startCan(q.PosCan, false); break;
    case M::msgClearError:
        if (q.PosCan >= 1 && q.PosCan <= kSimSlots) {
            TKXNStatus s = cardStatus[q.PosCan - 1u].KXNStatus();
            s.Error = false;
            s.ErrorCounter = 0;
            cardStatus[q.PosCan - 1u].set(s);
        }
        break;
    case M::msgStartTest:
    case M::msgStopTest: {   // the stop names no slot: the rack's CANopen card in C
        // A start with PosTest 1 to 10 uses that slot less one; a stop, or a start outside that
        // range, falls back to index 2, slot C.
        const size_t slot = q.typeMessage == M::msgStartTest && q.PosTest >= 1 && q.PosTest <= kSimSlots ? q.PosTest - 1u : 2u;
        TKXNStatus s = cardStatus[slot].KXNStatus();
        s.TestInProgress = q.typeMessage == M::msgStartTest;
        cardStatus[slot].set(s);
        break;
    }
    }
    return a;
}

void TControllerModel::setOutputs(uint8_t rank, uint16_t value, uint16_t bits)
{
    if (rank >= outputs.size())
        return;
    // Only bits set in the mask change. Outputs 0Fh with value F0h and mask 3Ch become 33h: 03h is
    // kept and 30h is taken from the value.
    outputs[rank] = uint16_t((outputs[rank] & ~bits) | (value & bits));
    syncCardStatus();
}

void TControllerModel::startCan(uint8_t posCan, bool on)
{
    // Positions count from 1, so 0 has to be refused before the subtraction.
    if (posCan < 1 || posCan > kSimSlots)
        return;
    TCardStatus& cs = cardStatus[posCan - 1u];
    TKXNStatus s = cs.KXNStatus();
    s.State = on ? 5 : 0;   // operational, or stopped
    // Counts every start request, even for a card that is already operational.
    if (on)
        ++s.TxCanCounter;
    cs.set(s);
}

// Block of the program download: nbByteCodeRom bytes at segRom:offsetRom of
// the user flash, acknowledged with the 16-bit sum of those bytes.
void TControllerModel::writeRom(const tInfoDuPC& q, tInfoVersPC& a)
{
    const uint32_t base = linear({q.offsetRom, q.segRom});
    // The length comes from the request, so it is capped at the size of the code array before the
    // loop reads from it.
    const int n = std::min<int>(q.nbByteCodeRom, tInfoDuPC::kCodeRomSize);
    uint16_t sum = 0;
    for (int i = 0; i < n; ++i) {
        userFlash[(base + uint32_t(i)) & (kMemorySize - 1)] = q.codeRom[size_t(i)];
        sum = uint16_t(sum + q.codeRom[size_t(i)]);
    }
    // The bytes are already in flash when the sum is reported one too high, so sending the block
    // again writes the same place.
    a.userCrc = faults.wrongByteSum ? uint16_t(sum + 1) : sum;
}

void TControllerModel::taskCommand(tMessagePC code, uint8_t task)
{
    if (task >= tasks.size())
        return;
    TSimTask& t = tasks[task];
    switch (code) {
    case M::msgstart: t.status = TStatus::Running; t.trace = 1; break;
    case M::msgstop: t.status = TStatus::Suspended; break;
    case M::msgResume: t.status = TStatus::Running; break;
    case M::msgkill: t.status = TStatus::Halted; break;
    default: break;
    }
}

// Running tasks move on one line at every look.
void TControllerModel::advanceTasks()
{
    for (TSimTask& t : tasks)
        if (t.status == TStatus::Running)
            t.trace = uint16_t(t.trace % std::max<uint16_t>(t.lines, 1) + 1);
}

void TControllerModel::advanceScope()
{
    if (scopeState != tEtatScope::attenteDeclenchement && scopeState != tEtatScope::attentePlein)
        return;
    const qint64 ms = scopeStarted.msecsTo(QDateTime::currentDateTime());
    // 500 points with a period of 2 take 100 ms, unless scopeFillMaxMs is lower. A period of 0
    // counts as 1.
    const int fillMs = std::min<int>(scopeFillMaxMs, scopeConfig.nbPoints * std::max<int>(scopeConfig.periodeAcq, 1) / 10);
    // Both tests run in one call, so a late poll can go from waiting for the trigger straight to
    // full. Without a trigger condition the filling state comes at once, but the time to full
    // still includes scopeTriggerMs.
    if (scopeConfig.conditionDeclenchement == tConditionDeclenchement::aucune || ms >= scopeTriggerMs)
        scopeState = tEtatScope::attentePlein;
    if (scopeState == tEtatScope::attentePlein && ms >= scopeTriggerMs + fillMs)
        scopeState = tEtatScope::plein;
}

// Recorded samples: variable j (from 1) is a sine of amplitude 100 x j, in
// the form of the trigger variable's type. With a logic trigger every variable
// is a logic card's 24 signals as one square wave, low for 5 x j samples, then
// high (FFFFFFh in the low three bytes) as long; byte 3 carries j and the last
// word the sample's index, so a reader can tell where each sample landed.
tTypeBase TControllerModel::sample(int variable, int index) const
{
    if (scopeConfig.typeVarDeclenchement == tTypeVarDeclenchement::ESlogique) {
        tTypeBase v;
        // Variable 2 is low for indexes 0 to 9 and high for 10 to 19. The variable must be at
        // least 1, or the division fails; readScope() passes j + 1.
        v.setLI(int32_t((index / (5 * variable)) % 2 ? 0x00FFFFFFu : 0u) | int32_t(uint32_t(variable) << 24));
        v.setAW(3, uint16_t(index));
        return v;
    }
    const int points = std::max<int>(scopeConfig.nbPoints, 1);
    // Variable j makes j full periods over the record. With 100 points, variable 1 peaks at 100 at
    // index 25.
    const double value = 100.0 * variable * std::sin(2 * M_PI * variable * index / points);
    tTypeBase v;
    switch (scopeConfig.typeVarDeclenchement) {
    case tTypeVarDeclenchement::Reel: v.setR(value); break;
    case tTypeVarDeclenchement::virguleFixe: v.setVF({uint16_t(std::fabs(value - std::trunc(value)) * 65536), int32_t(value)}); break;
    default: v.setLI(int32_t(std::lround(value))); break;
    }
    return v;
}

void TControllerModel::readScope(tInfoVersPC& a, bool first)
{
    if (first)
        scopeSample = 0;
    // The index advances by one per row and carries over between replies, so a repeated
    // msgNextScopeAcq returns the following rows, not the same ones. Columns beyond nbVariable
    // keep their defaults.
    for (auto& row : a.resultatScope) {
        for (int j = 0; j < int(row.size()); ++j)
            if (j < scopeConfig.nbVariable)
                row[size_t(j)] = sample(j + 1, scopeSample);
        ++scopeSample;
    }
}

// One watch value: the six bytes of a card's status from the byte that
// CardInfoType names, the bytes of RAM at an address, or a saved value.
tTypeBase TControllerModel::watchValue(const TDataRequest& r) const
{
    tTypeBase v;
    switch (r.DataType) {
    case TDataType::CardStatusType:
        // The start is held to kSize - 6 so that six bytes can be copied without running past the
        // record.
        if (r.CardNumber < kSimSlots)
            std::copy_n(cardStatus[r.CardNumber].bytes.begin() + std::min<int>(r.CardInfoType, TCardStatus::kSize - 6), 6, v.bytes.begin());
        break;
    case TDataType::AdressStatusType: {
        // AdressSize is the value's type code (bit, byte, 16-bit, 32-bit,
        // real), not its byte count.
        static constexpr uint8_t kTypeBytes[] = {1, 1, 2, 4, 6};
        // Code 3 reads four bytes and code 4 reads six. An unknown code reads none and leaves the
        // default value.
        v = getVar(r.Adress, r.AdressSize < 5 ? kTypeBytes[r.AdressSize] : 0);
        break;
    }
    case TDataType::VariableStatusType: {
        const auto it = saveTable.find(r.Number);
        if (it != saveTable.end())
            v = it->second;
        break;
    }
    // An unknown type still yields a default value, so later answers keep the position of their
    // requests.
    default: break;
    }
    return v;
}

// Operating-system update: start (kind 0, Num = blocks), data (kind 1, Num =
// index, the block after the 5 header bytes), end (kind 2). Each frame is
// acknowledged with a 5-byte record echoing its kind and number.
QByteArray TControllerModel::osFrame(const QByteArray& record)
{
    if (!programming_ || record.size() < 5)
        return {};
    ByteReader r(record);
    const uint16_t len = r.u16();
    const uint8_t kind = r.u8();
    const uint16_t num = r.u16();
    if (kind == 0) {
        osBlocks_ = num;
        osIncoming_.clear();
    } else if (kind == 1) {
        const QByteArray data = record.mid(5, len - 5);
        // The block number alone fixes the position, so blocks may come out of order or twice. If
        // block 2 comes first with 256 bytes, the buffer grows to 768 and the 512 bytes before it
        // are filled with FFh.
        const qsizetype at = qsizetype(num) * 256;
        if (osIncoming_.size() < at + data.size())
            osIncoming_.resize(at + data.size(), char(0xFF));
        std::copy(data.begin(), data.end(), osIncoming_.begin() + at);
    } else if (kind == 2) {
        // The finished image replaces the old one only at the end record. The mode closes with it,
        // so any further record gets an empty reply until msgGotoProgFlash comes again.
        osImage = osIncoming_;
        programming_ = false;
    }
    QByteArray ack;
    ByteWriter w(ack);
    w.u16(5);
    w.u8(kind);
    w.u16(num);
    return ack;
}

void TControllerModel::eraseUserProgram()
{
    std::fill(userFlash.begin(), userFlash.end(), uint8_t(0xFF));
    // The bank's bytes stay but no longer count as a valid copy. RAM and card parameters are not
    // touched.
    bankValid = false;
    saveTable.clear();
    running = false;
    for (TSimTask& t : tasks)
        t.status = TStatus::Halted;
}

void TControllerModel::rawByte(uint8_t byte)
{
    rawBytes.append(char(byte));
    if (rawBytes.size() > kRawBytesKept)   // a simulator left running keeps the latest only
        rawBytes.remove(0, rawBytes.size() - kRawBytesKept / 2);
    const bool windowOpen = !clearOnlyAtPowerUp || std::chrono::steady_clock::now() < powerUpUntil_;
    const bool pair = lastRaw_ == 'E' && (byte == 'U' || byte == 'S') && windowOpen;
    // Has to come before the count below, so that pairs of one kind never add to those of the
    // other.
    if (pair && byte != clearKind_) {   // a stream of the other kind starts
        clearKind_ = byte;
        clearPairs_ = 0;
    }
    // Testing for equality makes the erase happen once: the eleventh and later pairs of the same
    // unbroken stream only raise the count.
    if (pair && ++clearPairs_ == kClearPairs) {
        if (byte == 'U') {
            eraseUserProgram();
            ++memoryClears;
        } else {
            osImage.clear();
            ++systemClears;
        }
        status.StatusDisplay = 'c';   // the display's "c": erased, waiting
    }
    // An E may open the next pair, so it leaves the count alone. Any other byte that completes no
    // pair breaks the run, as does a U or S outside the power-up window.
    if (byte != 'E' && !pair)
        clearPairs_ = 0;
    lastRaw_ = byte;
}

void TControllerModel::powerUp(int windowMs)
{
    // The steady clock keeps the window's length independent of changes to the host's time.
    // Resetting the count and last byte means pairs seen before power-up do not count.
    powerUpUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(windowMs);
    clearPairs_ = 0;
    lastRaw_ = 0;
}
