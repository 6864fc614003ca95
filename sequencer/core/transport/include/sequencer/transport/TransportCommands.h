#pragma once
// The sequencer's single entry to the transport, and what stops it and changes a running song: the
// stop with its note-off flush and controller reset, and the track changes (tempo, transpose, port,
// channel, mute and unmute, program, volume, pan) that reach the players while they play.
//
// Window code only.

#include "platform/Types.h"

#include <cstdint>

class Song;
struct Event;
struct SongChange;

// TransportCommand codes, in the command's low byte
inline constexpr uint16_t TC_PLAY = 0;
inline constexpr uint16_t TC_RECORD = 1;
inline constexpr uint16_t TC_STOP = 2;
inline constexpr uint16_t TC_PAUSE = 3;
inline constexpr uint16_t TC_INIT = 4; // after start-up: nothing to do
inline constexpr uint16_t TC_EXIT = 5; // the main window is gone: nothing to do
inline constexpr uint16_t TC_TRACK_CHANGE = 6;
inline constexpr uint16_t TC_THRU = 7;
inline constexpr uint16_t TC_METRONOME = 8;

// For TC_PLAY and TC_RECORD the start's result (1 running, 0 not started), else 0.
uint16_t TransportCommand(uint16_t command, uint16_t value, SongChange* change);
// Where the track table sends its audible changes.
void RouteTrackChange(SongChange& change);

// Stops a running, stopping or clock-only transport: every sounding note ended, the controllers
// reset, the players and cursors freed and a recording's take merged. A pause keeps the record
// standby.
void StopTransport(uint16_t pause);
// All notes off and the usual controllers back to 0 on every channel of every open port, then the
// pitch bends centred.
void MidiPanic();

void ApplyTrackChange(const SongChange& change);
// Copy one property of the track into its running play state; from its next event on it applies.
void SetPlayingTranspose(int16_t track);
void SetPlayingPort(int16_t track);
void SetPlayingChannel(int16_t track);
// Catches an unmuted track up to the position and sets it playing.
void ChaseTrack(int16_t track);

// The event's status and data bytes, now, on the port; a channel other than -1 replaces the
// status's own. Only MIDI statuses, only to an open port.
void SendTrackMessage(const Event& event, uint16_t port, int16_t channel);
// The track's program, volume and pan as the mask's CHG_ bits ask; -1 for a track without a channel.
int16_t SendTrackSetup(int16_t track, uint16_t maskLow, uint16_t maskHigh, Song& song);
