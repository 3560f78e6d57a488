#pragma once
// The last serial port that could not be opened, and why: the communication
// library notes it when an open fails (and clears it when one succeeds); the
// transfers and debug mode read it to tell the user which device failed and
// the cause, in one message. Safe to use from any thread.
#include "platform/PortCause.h"

#include <QString>
#include <cstdint>
#include <optional>

struct TPortFailure {
    uint8_t port = 0;          // COM<port>
    QString device;            // the device QLN.INI maps it to; empty when none
    TPortCause cause = TPortCause::Other;   // why, as the device itself shows (PortCause.h)
};

void NotePortFailure(const TPortFailure& failure);
void ClearPortFailure();
std::optional<TPortFailure> LastPortFailure();
