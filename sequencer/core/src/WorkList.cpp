/*
 * Unlocks the list, ignoring both notify and the write flag.
 */
#include "sequencer/core/WorkList.h"

int16_t WorkList::Release(uint16_t)
{
    bool wasWrite = false;
    return Unlock(wasWrite);
}
