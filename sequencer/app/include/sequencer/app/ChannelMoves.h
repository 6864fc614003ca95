#pragma once
// Moving a track to another output port or channel while the settings of the channels follow: the
// old channel's program, volume and pan go along to a channel no track uses yet, and a channel no
// track uses any more returns to the defaults.

#include <cstdint>

class TrackTable;

// Sets the track's port and channel; no notice.
void MoveTrackSetup(TrackTable& table, int16_t index, uint16_t port, uint8_t channel);
