/*
 * Picks the string for the transport state and formats number pairs for display.
 */
#include "sequencer/app/StatusTexts.h"

#include "engine/TransportState.h"

#include <cstdio>

// The order matters, as flags can be combined: paused together with standby reads as standby.
unsigned StateStringId(uint16_t transportFlags)
{
    if (transportFlags & TS_STANDBY)
        return IDS_STATE_STANDBY;
    if (transportFlags & TS_RECORDING)
        return IDS_STATE_RECORDING;
    if (transportFlags & TS_PLAYING)
        return IDS_STATE_PLAYING;
    if (transportFlags & TS_PAUSED)
        return IDS_STATE_PAUSED;
    return IDS_STATE_STOPPED;
}

// Pads to two digits, so 5 and 7 give 05:07.
std::string TwoPairs(unsigned first, unsigned second)
{
    char text[24];
    std::snprintf(text, sizeof text, "%02u:%02u", first, second);
    return text;
}
