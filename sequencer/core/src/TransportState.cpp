/*
 * Points position at m_position first, because Reset writes through that pointer.
 */
#include "sequencer/core/TransportState.h"

TransportState::TransportState()
    : position(&m_position)
{
    Reset();
}

void TransportState::Reset()
{
    clock = 0;
    *position = BarBeatTick {};
    returnPosition = 0;
    end = kNoEnd;
    tempo = kDefaultTempo;
}
