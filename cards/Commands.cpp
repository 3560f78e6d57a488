/*
 * Turns each controller command into one request and sends it through the host. The parameter
 * writes, the output forcing and the CAN commands fill in their own fields and all end in send,
 * which tests the gate, holds the line for the length of the call and reduces the outcome to true
 * or false. The motion commands take a separate path, through a handler that can be exchanged at
 * run time.
 */
#include "cards/Commands.h"

#include "model/services/CommonServices.h"
#include "platform/Beep.h"

#include <QApplication>
#include <QCursor>

namespace cards {

namespace {

// Takes the line for one request and gives it back, with the cursor.
class RequestScope {
public:
    // The constructor takes the line and the destructor gives it back, so no way out of send can
    // leave it held.
    explicit RequestScope(THostContext& host) : host_(host)
    {
        host_.RessourcePrise = true;
        // Without a QApplication, as in a console program, the cast gives null and the cursor is
        // left alone; the destructor makes the same test so that the calls stay paired.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~RequestScope()
    {
        host_.RessourcePrise = false;
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    }
    // A copy would give back the line and restore the cursor a second time.
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

private:
    THostContext& host_;
};

tInfoDuPC request(tMessagePC code, int length)
{
    tInfoDuPC q;
    q.typeMessage = code;
    q.longueur = uint16_t(length);
    return q;
}

// Sends one request after the gate; true when the controller answered.
bool send(THostContext& host, tInfoDuPC& q, const char* key)
{
    // The gate is tested before the scope is opened, because the scope sets the very flag that
    // closes the gate. A host without a send function is refused in the same way.
    if (!GateOpen(host) || !host.SendMessageToThread)
        return false;
    RequestScope scope(host);
    const QString name = QString::fromLatin1(key);
    const int retry = GetRetry(name, 5);
    const int timeOut = GetTimeOut(name, 10);
    tInfoVersPC reply;
    // Zero is the one result that counts as success. The scope ends after the result is known, so
    // the line is free again when the caller acts on it.
    return host.SendMessageToThread(&q, &reply, uint16_t(timeOut), uint8_t(retry)) == 0;
}

// A parameter write: the slot and parameter, then the value that fill puts in.
template <class Fill>
bool writeParam(THostContext& host, tMessagePC code, int length, const char* key, uint8_t slot, uint8_t paramType,
                Fill fill)
{
    tInfoDuPC q = request(code, length);
    q.PosCardParam = slot;
    q.ParamType = tParameterType(paramType);
    // The fill callback runs last and sets the one value field that belongs to the message code.
    fill(q);
    return send(host, q, key);
}

// A CAN command: beeps when it cannot be sent or fails.
void sendCan(THostContext& host, tInfoDuPC& q, const char* key)
{
    // By now send has returned, so the line and the cursor are already given back when the beep
    // sounds.
    if (!send(host, q, key))
        beep();
}

// A CAN command that carries the card's slot alone (as slot + 1).
void sendCanSlot(THostContext& host, tMessagePC code, const char* key, uint8_t slot)
{
    tInfoDuPC q = request(code, 4);
    q.PosCan = uint8_t(slot + 1);
    sendCan(host, q, key);
}

} // namespace

bool GateOpen(const THostContext& host) { return host.DebugMode && !host.RessourcePrise; }

bool WriteBitParam(THostContext& host, uint8_t slot, uint8_t paramType, bool value)
{
    // The key is spelled with a small p, unlike the message code. It is what the retry count and
    // time-out are looked up by, so correcting its spelling would miss settings kept under it.
    return writeParam(host, tMessagePC::msgWriteBitParam, 6, "msgWriteBitparam", slot, paramType,
                      [&](tInfoDuPC& q) { q.BitParam = value; });
}

bool WriteByteParam(THostContext& host, uint8_t slot, uint8_t paramType, uint8_t value)
{
    return writeParam(host, tMessagePC::msgWriteByteParam, 6, "msgWriteByteparam", slot, paramType,
                      [&](tInfoDuPC& q) { q.ByteParam = value; });
}

bool WriteWordParam(THostContext& host, uint8_t slot, uint8_t paramType, uint16_t value)
{
    return writeParam(host, tMessagePC::msgWriteWordParam, 7, "msgWriteWordparam", slot, paramType,
                      [&](tInfoDuPC& q) { q.WordParam = value; });
}

bool WriteLongParam(THostContext& host, uint8_t slot, uint8_t paramType, int32_t value)
{
    return writeParam(host, tMessagePC::msgWriteLongParam, 9, "msgWriteLongparam", slot, paramType,
                      [&](tInfoDuPC& q) { q.LongParam = value; });
}

bool WriteRealParam(THostContext& host, uint8_t slot, uint8_t paramType, double value)
{
    return writeParam(host, tMessagePC::msgWriteRealParam, 11, "msgWriteRealparam", slot, paramType,
                      [&](tInfoDuPC& q) { q.RealParam = value; });
}

bool SetOutputBit(THostContext& host, uint8_t ordinal, uint8_t bit, uint8_t value)
{
    tInfoDuPC q = request(tMessagePC::msgSetSTOR, 8);
    q.numOrdreSTOR = ordinal;
    // Bit and value are both masked: output 3 set to 1 gives 8 here and 8 as the bits to change,
    // and set to 0 gives 0 and 8. The second word names a single output, which keeps the others
    // out of the request.
    q.valeurSTOR = uint16_t((value & 1u) << (bit & 15u));
    q.bitsToChange = uint16_t(1u << (bit & 15u));
    return send(host, q, "msgSetSTOR");
}

void StartCan(THostContext& host, uint8_t slot, uint8_t bitRate, uint8_t nodeId, uint8_t timeOut)
{
    tInfoDuPC q = request(tMessagePC::msgStartCan, 7);
    q.PosCan = uint8_t(slot + 1);
    // The lowest three bits are kept, so a rate of 8 would become 0.
    q.VitesseCan = tFreq(bitRate & 7u);
    q.NodeId = nodeId;
    q.TimeOut = timeOut;
    sendCan(host, q, "msgStartCan");
}

void StopCan(THostContext& host, uint8_t slot) { sendCanSlot(host, tMessagePC::msgStopCan, "msgStopCan", slot); }

void ClearCanError(THostContext& host, uint8_t slot)
{
    sendCanSlot(host, tMessagePC::msgClearError, "msgClearError", slot);
}

void StartCanTest(THostContext& host, uint8_t slot, uint8_t distantNodeId)
{
    tInfoDuPC q = request(tMessagePC::msgStartTest, 5);
    q.PosTest = uint8_t(slot + 1);
    q.NodeIdDistant = distantNodeId;
    sendCan(host, q, "msgStartTest");
}

void StopCanTest(THostContext& host)
{
    tInfoDuPC q = request(tMessagePC::msgStopTest, 3);
    sendCan(host, q, "msgStopTest");
}

bool WriteAnalogOutput(THostContext& host, uint8_t, uint8_t, double) { return GateOpen(host); }

namespace {

void placeholderMotion(THostContext& host, TMotion, const TMotionArgs&)
{
    if (!GateOpen(host))
        beep();
}

TMotionHandler& motionHandler()
{
    // Being local to the function, the handler is built at the first call, whatever the order in
    // which other static objects are set up.
    static TMotionHandler handler = placeholderMotion;
    return handler;
}

} // namespace

void Motion(THostContext& host, TMotion command) { Motion(host, command, TMotionArgs{}); }

void Motion(THostContext& host, TMotion command, const TMotionArgs& args)
{
    // Calling an empty std::function throws, hence the test.
    if (motionHandler())
        motionHandler()(host, command, args);
    else
        placeholderMotion(host, command, args);
}

TMotionHandler SetMotionHandler(TMotionHandler handler)
{
    // The old handler is moved out before the new one goes in. An empty argument brings the
    // placeholder back, so the stored handler can be called after this.
    TMotionHandler previous = std::move(motionHandler());
    motionHandler() = handler ? std::move(handler) : TMotionHandler(placeholderMotion);
    return previous;
}

} // namespace cards
