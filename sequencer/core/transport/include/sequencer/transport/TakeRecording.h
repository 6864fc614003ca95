#pragma once
// A recording's take: begun with the transport, handed to the armed track at the stop.
//
// Window code only.

#include "platform/Types.h"

#include <cstdint>

class Song;

inline constexpr UINT IDS_NEW_TRACK_NAME = 11437;

// A fresh record buffer from the clock for the song's first armed track.
void BeginRecording(Song& song, uint32_t startClock);
// Ends the notes still held on the clock before the position and gives the take to the armed track,
// replacing its events, with a notice of the recorded range. A failed take leaves the track empty.
void EndRecording(uint32_t position);
