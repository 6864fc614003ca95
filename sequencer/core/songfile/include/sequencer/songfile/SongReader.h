#pragma once
// Reads a Standard MIDI File, or the program's own song file, into the song: tracks with their names,
// channels and events, the channel settings, tempo, meter and key changes, and the own records' track
// set-up. Format 0 files are split into one track per channel.
//
// The song must be empty. It changes as the file is read, so after a failure it holds whatever was
// read before; the caller empties it again.

#include "sequencer/songfile/SmfReader.h"

#include "engine/RecordBuffer.h"

#include <cstdint>

class Song;
class Track;
class TrackEventList;
class TrackTable;

class SongReader : public SmfReader {
public:
    // The format byte becomes kFormatOwn when the file turns out to carry own records.
    SongReader(BufReader& reader, Song& song, uint8_t& format);
    ~SongReader() override;

    [[nodiscard]] uint16_t ReadTrack() override;

    [[nodiscard]] uint8_t OwnVersion() const { return m_ownVersion; }

protected:
    [[nodiscard]] uint16_t OnMeta(uint8_t type) override;
    [[nodiscard]] uint16_t OnChannel(uint8_t firstData) override;

private:
    static constexpr int kChannels = 16;

    // The track at the index; null for an empty slot or an index outside the table.
    [[nodiscard]] Track* ExistingTrack(int32_t index) const;
    // The track at the index, made when missing: READ_BAD_CHUNK for an index outside the table,
    // READ_FAILED when it cannot be made.
    [[nodiscard]] uint16_t TrackAt(int32_t index, Track*& track);
    void AssignChannel(Track& track, uint8_t channel);
    [[nodiscard]] uint16_t ReadOwnRecord(uint32_t length);
    [[nodiscard]] uint16_t ApplyOwnRecord(uint16_t subtype, uint16_t value);
    [[nodiscard]] uint16_t ReadTempo();
    [[nodiscard]] uint16_t ReadTimeSignature();
    // The number of the bar that holds the clock, however large.
    [[nodiscard]] uint64_t BarOf(uint32_t clock);
    // Whether the bar that holds the clock has a number the meter list can keep (16 bits).
    [[nodiscard]] bool BarNumberFits(uint32_t clock);
    // Whether the bar line that ends the song, after the tracks' last event, has a number.
    [[nodiscard]] bool EndsInCountedBar();
    // The end of the track's last event, counting a note of no length as one clock long.
    [[nodiscard]] static uint32_t SoundingEnd(TrackEventList& list);
    // Whether the meters, re-clocked from their bars, still lie in order within the song's clocks.
    [[nodiscard]] bool MetersInOrder();
    [[nodiscard]] uint16_t ReadKeySignature();
    [[nodiscard]] uint16_t ReadName(uint8_t type, uint32_t length);
    [[nodiscard]] uint16_t ReadChannelPrefix();
    void SetTempoOffset(int8_t beatsPerMinute);
    // An own record makes a Standard MIDI File an own song file; a RIFF file stays one, so that a save
    // keeps its container.
    void MarkOwnSongFile();
    [[nodiscard]] uint16_t Store(RecordBuffer& buffer, uint8_t status, uint8_t data1, uint8_t data2);
    [[nodiscard]] uint16_t MakeBuffers();
    void FreeBuffers();
    // Hands a finished take to the track at the index; an empty take goes nowhere.
    [[nodiscard]] uint16_t GiveTake(RecordBuffer& buffer, int32_t index, bool nameByChannel);

    Song& m_song;
    TrackTable& m_tracks;
    uint8_t& m_documentFormat;
    uint8_t m_ownVersion = 0;
    int32_t m_track = 0; // current track index; kept wide so that no count of chunks can wrap it
    int16_t m_chunkChannel = -1;
    bool m_singleBuffer = true;
    RecordBuffer* m_buffers[kChannels] = {};
    bool m_firstChunk = true;
    uint16_t m_chunksRead = 0;
};
