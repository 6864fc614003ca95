#pragma once
// Starting the transport: the devices opened, a take prepared when a recording was asked for, the
// tempo and meter cursors set at the position, a player for every track with events, each track's
// program, volume and pan sent and its controllers, programs, pressure and pitch bend chased up to the
// position, and only then the song set playing. The chase also catches up a track unmuted while
// playing.
//
// Window code only.

#include "platform/Messages.h"

#include <cstdint>

class Song;
class TrackPlayState;

// The transport notice to the main window and its children; lParam the song's BarBeatTick.
inline constexpr UINT UM_TRANSPORT = WM_USER + 9;
inline constexpr WPARAM UMT_TICK = 0; // the state changed, or the display timer fired
inline constexpr WPARAM UMT_START = 1;
inline constexpr WPARAM UMT_STOP = 2;

inline constexpr UINT IDS_NEED_RECORD_CHANNEL = 11329;
inline constexpr UINT IDS_MIDI_NOT_RESPONDING = 11380;
// The main window's command that opens the MIDI input dialog.
inline constexpr WPARAM IDM_MIDI_INPUT = 13206;

// 1 when the transport runs (also when it ran already), 0 when it could not start; then nothing is
// left of the attempt but the devices it opened.
uint16_t StartTransport(Song& song);

// The play state's cursor goes to the first event at or after `upToClock`; every controller,
// program, channel pressure and pitch bend met from `fromClock` on is kept in the chase table, the
// latest of each kind, and the event reached is prepared as the clock prepares it.
void CollectChaseState(TrackPlayState& state, uint32_t upToClock, uint32_t fromClock);
// The next collected message (status, data1, data2, port, the low byte of the event's duration) and
// 0; 1 once every one was handed out, when the table goes.
uint8_t NextChaseEvent(uint8_t* message);
