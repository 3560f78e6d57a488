#pragma once
// The program's locked request routine, the one entry through which library
// windows send controller requests (the host context's SendMessageToThread).
#include "model/host/HostContext.h"

// Until debug mode shares the link with the poll thread there is nothing to
// send through: every request is refused with a non-zero result, as when no
// reply came.
uint8_t SendMessageToThread(tInfoDuPC* request, tInfoVersPC* reply, uint16_t timeOut, uint8_t retry);
