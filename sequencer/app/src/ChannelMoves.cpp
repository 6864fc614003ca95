/*
 * Moves a track to another port and channel and carries the channel's settings with it. A setting
 * is copied only into a free channel, so tracks already there keep theirs.
 */
#include "sequencer/app/ChannelMoves.h"

#include "sequencer/core/Track.h"
#include "sequencer/core/TrackTable.h"

void MoveTrackSetup(TrackTable& table, int16_t index, uint16_t port, uint8_t channel)
{
    Track* track = table.At(index);
    if (!track)
        return;
    const uint16_t oldPort = track->port;
    const uint8_t oldChannel = track->channel;
    // Tracks are found by channel alone, so the track itself keeps a port move from copying.
    const bool oldReal = oldChannel < kChannelsPerPort && oldPort < table.portCount;
    if (oldReal && channel < kChannelsPerPort && port < table.portCount && table.FindOnChannel(port, channel, -1) < 0) {
        if (const ChannelSetting* from = table.SettingsOf(oldPort, oldChannel))
            if (ChannelSetting* to = table.SettingsOf(port, channel))
                *to = *from;
    }
    track->port = port;
    track->channel = channel;
    // Tested after the track has its new place: finding nobody now means the old channel is empty,
    // and its settings go back to the defaults.
    if (oldReal && table.FindOnChannel(oldPort, oldChannel, -1) < 0) {
        if (ChannelSetting* setting = table.SettingsOf(oldPort, oldChannel))
            *setting = ChannelSetting {};
    }
}
