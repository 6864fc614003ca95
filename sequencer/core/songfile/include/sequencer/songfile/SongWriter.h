#pragma once
// Writes the song as a Standard MIDI File (format 1), a RIFF MIDI file or the program's own song file:
// a conductor track of tempo, meter and key changes, then one chunk per track, with note-offs rebuilt
// from the notes' durations.
//
// Standard mode writes each track's set-up as controller and program messages and bakes its transpose
// into the notes; own mode keeps set-up, transpose, mute, solo, the tempo offset and the file version
// in own records and the notes as stored.

#include "sequencer/songfile/SmfWriter.h"

#include <cstdint>

class EventList;
class Song;
class Track;
class TrackPlayState;
struct TimedEvent;

class SongWriter : public SmfWriter {
public:
    // The format byte: kFormatOwn for own mode, kFormatRiff for a RIFF MIDI file, else a Standard
    // MIDI File.
    SongWriter(Song& song, uint8_t format);

    // The whole file into the writer's bytes. False when memory ran short for the conductor list or
    // a track's play state: a file without those events would lose them.
    [[nodiscard]] bool WriteSong();

private:
    [[nodiscard]] bool IsWritten(const Track* track, bool allTracks) const;
    void WriteHeader(uint16_t chunks);
    // A track chunk; index -1 is the conductor track.
    [[nodiscard]] bool WriteTrack(EventList* list, int32_t index);
    void WriteTrackSetUp(const Track& track, uint16_t index);
    [[nodiscard]] bool WriteEvents(EventList& list, const Track* track);
    // Schedules the note-off of a note-on about to be written, ending the note due first at its clock
    // when the table is full.
    void ScheduleNoteOffWithRoom(TrackPlayState& state, uint32_t& lastClock);
    // Writes the earliest pending note-off at the clock.
    void WriteFirstNoteOff(TrackPlayState& state, uint32_t& lastClock, uint32_t clock);
    void WriteEvent(uint32_t delta, const TimedEvent& event);
    void WriteMeta(uint32_t delta, uint8_t type, const uint8_t* data, uint32_t length);
    void WriteText(uint32_t delta, uint8_t type, const char* text);
    void WriteOwnRecord(uint16_t subtype, uint16_t value);

    Song& m_song;
    bool m_standard;
    bool m_riff;
    uint32_t m_length = 0; // of the Standard MIDI File so far
};
