#pragma once
// How a track player walks its track, one message at a time: the next event prepared with the
// track's channel, port and transposition, the note-offs its notes owe kept in due order, and the
// held message moved on. The tick runs these at interrupt time and the transport start and the
// catch-up of an unmuted track in window code, so they allocate nothing and call nothing.

#include "engine/EngineShared.h"
#include "engine/TrackPlayer.h"

#include <cstdint>

class TrackPlayState;

namespace engine {

// The next event's time once the track is played out.
constexpr uint32_t kTrackExhausted = 0xFFFFFFFF;

// A note plus a transpose, folded into 0 to 127 by whole octaves.
[[nodiscard]] uint8_t FoldNote(int note);

// The event under the cursor becomes the next event, with the track's channel over a channel
// message's own and the port in data3; untransposed, and no note-off is scheduled.
void LoadEventUnderCursor(TrackPlayState& state);
// For a note-on as the next event: transposes it and schedules its note-off at its end (a duration of
// 0 counts as 1). With every slot taken the note-off is dropped and the overflow flag set.
void ScheduleNoteOff(TrackPlayState& state);
// Steps on to the following event and loads it as LoadEventUnderCursor does.
void LoadFollowingEvent(TrackPlayState& state);
// Steps on to the following event and prepares it, its note-off scheduled.
void LoadNextEvent(TrackPlayState& state);

// Links a filled slot into the due-ordered chain behind the head, after those due at the same clock;
// into an empty chain as its head.
void InsertPending(TrackPlayState& state, int16_t slot);
// Unlinks the earliest note-off into the message and due time and frees its slot. False when
// nothing is pending.
bool PopPending(TrackPlayState& state, uint32_t& due, PlayerMessage& message);

// The player of the track in the running transport, or null.
[[nodiscard]] TrackPlayer* FindPlayer(const EngineShared& shared, uint16_t track);

// The player takes its next message, a due note-off before an event of the same clock, and its
// countdown; it goes idle when its track and note-offs are used up. The held message is not sent.
void PrepareNextMessage(TrackPlayer& player);
// One step of draining a player: a held note-off with clocks still to wait is due now, else the
// earliest pending note-off is taken; with none left the player goes idle. Returns the state.
uint8_t NextNoteOff(TrackPlayer& player);

} // namespace engine
