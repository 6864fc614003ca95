/*
 * Changes the display timer's period for this object's lifetime if the song's transport runs at
 * construction; SetTimer with the same window and id replaces the timer, so the destructor
 * restores the normal period.
 */
#include "sequencer/core/DisplayTimer.h"

#include "sequencer/core/SequencerClient.h"

#include "engine/EngineClient.h"
#include "platform/Messages.h"

DisplayTimerSlowdown::DisplayTimerSlowdown()
{
    const EngineClient* client = SequencerClient();
    if (client && client->mainWindow && client->song.transport.Runs()) {
        m_window = client->mainWindow;
        SetTimer(m_window, kDisplayTimer, kDisplayPeriodUnderBoxMs, nullptr);
    }
}

DisplayTimerSlowdown::~DisplayTimerSlowdown()
{
    if (m_window)
        SetTimer(m_window, kDisplayTimer, kDisplayPeriodMs, nullptr);
}
