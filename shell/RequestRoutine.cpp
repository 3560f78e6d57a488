#include "shell/RequestRoutine.h"

uint8_t SendMessageToThread(tInfoDuPC*, tInfoVersPC*, uint16_t, uint8_t)
{
    return 1;
}
