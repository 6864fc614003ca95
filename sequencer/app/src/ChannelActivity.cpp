/*
 * Measures how busy each MIDI channel is by counting the track events between two song positions.
 * The mapper functions supply a mask of channels to look at, and ActivityCounter walks the audible
 * tracks on those channels from the position it last counted to. That stored position is the only
 * state carried between calls.
 */
#include "sequencer/app/ChannelActivity.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "engine/EngineImports.h"
#include "platform/Multimedia.h"

bool MapperChannels(WORD& mask)
{
    MIDIOUTCAPS caps;
    if (midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps) != MMSYSERR_NOERROR)
        return false;
    mask = caps.wChannelMask;
    return true;
}

WORD MapperChannelsOrAll()
{
    WORD mask = 0;
    return MapperChannels(mask) ? mask : kAllChannels;
}

bool ActivityCounter::Count(const TrackTable* table, uint32_t position, WORD channels, int16_t* levels)
{
    // Unsigned on purpose: a position that went back gives a huge span and counts as a jump.
    const uint32_t span = position - m_lastCounted;
    // A short step leaves m_lastCounted alone, so small advances add up until a full span is
    // reached.
    if (span < kSpanClocks)
        return false;
    // After a jump just the last kSpanClocks are counted, not all the events passed over.
    if (span >= m_jumpClocks)
        m_lastCounted = position - kSpanClocks;
    for (uint8_t channel = 0; table && channel < kActivityChannels; ++channel) {
        if (!(channels & (1u << channel)))
            continue;
        table->ForEachOnChannel(channel, [&](int16_t index) {
            const Track* track = table->At(index);
            if (!(track->flags & TRK_AUDIBLE) || !track->events)
                return;
            EventCursor cursor;
            if (EngCursorAttach(&cursor, track->events, kLockShared) != 0)
                return;
            EngCursorSeek(&cursor, m_lastCounted);
            for (bool more = !OnEndMarker(cursor) && CursorClock(cursor) <= position; more;
                 more = StepForward(cursor) && CursorClock(cursor) <= position)
                levels[channel] = static_cast<int16_t>(levels[channel] + 2);
            DetachCursor(cursor, 1);
        });
    }
    m_lastCounted = position;
    return true;
}
