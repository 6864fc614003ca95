/*
 * Turns a song in memory into a format 1 MIDI file: the sequencer's own variant, a standard file,
 * or a standard file wrapped in RIFF. WriteSong sends the header, then a conductor track built
 * from the tempo, meter and key lists, then the chosen tracks. WriteTrack gives a chunk its set-up
 * at clock 0, the events merged with their note-offs, and an end mark. Sizes go out as zeros and
 * are patched later, from a byte count per chunk and the running total in m_length.
 */
#include "sequencer/songfile/SongWriter.h"

#include "sequencer/songfile/SongFileCodes.h"

#include "sequencer/core/KeyList.h"
#include "sequencer/core/MeterList.h"
#include "sequencer/core/SettingsStore.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/core/WorkList.h"

#include "engine/PlayerSteps.h"
#include "engine/Song.h"
#include "engine/TempoOffset.h"
#include "engine/TrackPlayState.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kHeaderChunkLength = 6;
constexpr uint16_t kWrittenFormat = 1;
constexpr uint32_t kSmfHeaderBytes = 14;
constexpr uint32_t kChunkHeaderBytes = 8;
// RIFF, its size, RMID, data and its size take four bytes each, which makes 20 and puts the two
// sizes at offsets 4 and 16.
constexpr uint32_t kRiffPrefixBytes = 20;
constexpr size_t kRiffSizeOffset = 4;
constexpr size_t kRiffDataSizeOffset = 16;
constexpr uint8_t kThirtySecondsPerQuarter = 8;
constexpr uint32_t kMidiClocksPerQuarter = 24;

struct ListDeleter {
    void operator()(EventList* list) const { delete list; }
};

// MIDI clocks per metronome click, the inverse of the reading side's clicks per bar. A meter without
// clicks counts one click per beat.
uint8_t MidiClocksPerClick(uint8_t numerator, uint8_t power, uint8_t clicksPerBar)
{
    // Power 2 is a quarter of 24 clocks, power 3 an eighth of 12, so six eighths with 2 clicks a
    // bar give 6 * 12 / 2 = 36. A shift by 32 or more is undefined in C++, hence the test before
    // it.
    const uint32_t clocksPerBeat = power >= 32 ? 0u : (4 * kMidiClocksPerQuarter) >> power;
    if (clicksPerBar == 0)
        return static_cast<uint8_t>(clocksPerBeat > 0xFF ? 0xFF : clocksPerBeat);
    const uint32_t clocks = numerator * clocksPerBeat / clicksPerBar;
    return static_cast<uint8_t>(clocks > 0xFF ? 0xFF : clocks);
}

} // namespace

// RIFF sets both flags, since what it wraps is a standard file.
SongWriter::SongWriter(Song& song, uint8_t format)
    : m_song(song)
    , m_standard(format != kFormatOwn)
    , m_riff(format == kFormatRiff)
{
}

bool SongWriter::IsWritten(const Track* track, bool allTracks) const
{
    return track && track->IsUsed() && (allTracks || (track->flags & TRK_AUDIBLE));
}

bool SongWriter::WriteSong()
{
    const TrackTable& tracks = *m_song.tracks;
    // The own format keeps every used track, so the setting is read only for standard files.
    const bool allTracks = !m_standard || static_cast<int16_t>(ReadSettingInt(CFG_WRITE_MUTED_TRACKS, 0)) != 0;
    // Starts at 1 for the conductor track. Both loops must ask IsWritten with the same allTracks,
    // or the header would announce another number of chunks than follows.
    uint16_t chunks = 1;
    for (int16_t i = 0; i <= tracks.highest; ++i)
        chunks = static_cast<uint16_t>(chunks + (IsWritten(tracks.At(i), allTracks) ? 1 : 0));
    WriteHeader(chunks);

    std::unique_ptr<EventList, ListDeleter> conductor(SequencerList::Create<WorkList>());
    if (!conductor
        || m_song.tempoMap->WriteToList(*conductor, m_song.meterList, m_song.keyList, m_standard, m_song) != 0)
        return false;
    if (!WriteTrack(conductor.get(), -1))
        return false;
    for (int16_t i = 0; i <= tracks.highest; ++i) {
        const Track* track = tracks.At(i);
        if (IsWritten(track, allTracks) && !WriteTrack(track->events, i))
            return false;
    }
    if (m_riff) {
        // With 100 bytes of MIDI data the file has 120. The RIFF size leaves out its own tag and
        // size field and is 112; the data size is 100.
        const uint32_t fileLength = kRiffPrefixBytes + m_length;
        PatchLE32(kRiffSizeOffset, fileLength - 8);
        PatchLE32(kRiffDataSizeOffset, fileLength - kRiffPrefixBytes);
    }
    return true;
}

void SongWriter::WriteHeader(uint16_t chunks)
{
    if (m_riff) {
        // The two sizes are patched in once the file is written.
        PutTag("RIFF");
        PutLE32(0);
        PutTag("RMID");
        PutTag("data");
        PutLE32(0);
    }
    PutTag("MThd");
    PutBE32(kHeaderChunkLength);
    PutBE16(kWrittenFormat);
    PutBE16(chunks);
    PutBE16(m_song.ppq);
    // Does not include the RIFF prefix, which WriteSong adds at the end.
    m_length = kSmfHeaderBytes;
}

bool SongWriter::WriteTrack(EventList* list, int32_t index)
{
    PutTag("MTrk");
    const size_t lengthOffset = Offset();
    PutBE32(0);
    // Counting starts behind the length field, because a chunk's length covers neither its tag nor
    // itself. The end mark below does belong to it.
    ResetCount();
    const Track* track = index >= 0 ? m_song.tracks->At(static_cast<int16_t>(index)) : nullptr;
    if (track) {
        WriteTrackSetUp(*track, static_cast<uint16_t>(index));
    } else if (!m_standard) {
        WriteOwnRecord(OWN_VERSION, kOwnVersionWritten);
        WriteOwnRecord(OWN_TEMPO_OFFSET, static_cast<uint8_t>(m_song.tempoOffset->BeatsPerMinute()));
    }
    if (list && !WriteEvents(*list, track))
        return false;
    const uint8_t endOfTrack[] = { 0x00, kStatusMeta, kMetaEndOfTrack, 0x00 };
    for (uint8_t byte : endOfTrack)
        PutByte(byte);
    const uint32_t length = Count();
    m_length += length + kChunkHeaderBytes;
    PatchBE32(lengthOffset, length);
    return true;
}

// All of this goes out with delta 0 ahead of the events, so WriteEvents can count its clocks from
// 0.
void SongWriter::WriteTrackSetUp(const Track& track, uint16_t index)
{
    if (!m_standard) {
        WriteOwnRecord(OWN_TRACK, index);
        if (track.flags & TRK_MUTE)
            WriteOwnRecord(OWN_MUTE, 1);
        if (track.flags & TRK_SOLO)
            WriteOwnRecord(OWN_SOLO, 1);
        // Kept as a two's complement byte, -12 as 0xF4. The notes themselves stay untransposed in
        // this format.
        WriteOwnRecord(OWN_TRANSPOSE, static_cast<uint8_t>(track.transpose));
    }
    if (track.name)
        WriteText(0, kMetaTrackName, track.name);
    if (track.channel == kNoChannel)
        return;
    const uint8_t channel = track.channel;
    WriteMeta(0, kMetaChannelPrefix, &channel, 1);
    const ChannelSetting* found = m_song.tracks->SettingsOf(track.port, channel);
    const ChannelSetting setting = found ? *found : ChannelSetting {};
    if (m_standard) {
        const auto controller = static_cast<uint8_t>(kControlChange | channel);
        const uint8_t volume[] = { controller, kVolumeController, setting.volume };
        const uint8_t pan[] = { controller, kPanController, setting.pan };
        const uint8_t program[] = { static_cast<uint8_t>(kProgramChange | channel), setting.program, 0 };
        // A data byte must be below 0x80, or a reader would take it for a status byte, so a
        // setting outside that range is left out.
        if (setting.volume < 0x80)
            PutChannelEvent(0, volume);
        if (setting.pan < 0x80)
            PutChannelEvent(0, pan);
        if (setting.program < 0x80)
            PutChannelEvent(0, program);
        return;
    }
    if (setting.program != kSettingNotSet)
        WriteOwnRecord(OWN_PROGRAM, setting.program);
    if (setting.volume != kSettingNotSet)
        WriteOwnRecord(OWN_VOLUME, setting.volume);
    if (setting.pan != kSettingNotSet)
        WriteOwnRecord(OWN_PAN, setting.pan);
}

bool SongWriter::WriteEvents(EventList& list, const Track* track)
{
    // The play state puts note-offs among the events in time order, as the track would play.
    TrackPlayState* state = TrackPlayState::Create();
    if (!state)
        return false;
    // Only a standard file gets transposed notes; the own format has its OWN_TRANSPOSE record, and
    // doing both would shift the notes twice. Channel and port must be set before Attach, which
    // already applies them to the first event.
    state->transpose = static_cast<int16_t>(track && m_standard ? track->transpose : 0);
    state->channel = track ? track->channel : kKeepChannel;
    state->port = track ? track->port : 0;
    state->Attach(&list, 0);
    // Attach loads the first event but queues no note-off for it.
    engine::ScheduleNoteOff(*state);
    uint32_t lastClock = 0;
    for (;;) {
        const uint32_t next = state->next.time;
        // A note from 0 to 96 followed by an event at 96 gives the deltas 0, 96 and 0, with the
        // note-off in the middle. This test comes before the one for exhaustion so that note-offs
        // still pending after the last event are written too.
        const bool noteOffFirst = state->head >= 0 && next >= state->slots[state->head].due;
        if (noteOffFirst) {
            // A note-off goes before an event of the same clock; a note that would end past the last
            // clock a file may hold ends on it.
            uint32_t due = 0;
            PlayerMessage noteOff;
            engine::PopPending(*state, due, noteOff);
            due = std::min(due, kLastSongClock);
            const uint8_t message[] = { noteOff.status, noteOff.data1, noteOff.data2 };
            PutChannelEvent(due - lastClock, message);
            lastClock = due;
        } else if (next == engine::kTrackExhausted) {
            break;
        } else {
            WriteEvent(next - lastClock, state->next);
            lastClock = next;
            engine::LoadNextEvent(*state);
        }
    }
    delete state;
    return true;
}

void SongWriter::WriteEvent(uint32_t delta, const TimedEvent& event)
{
    if (event.status >= 0x80 && event.status < 0xF0) {
        const uint8_t message[] = { event.status, event.data1, event.data2 };
        PutChannelEvent(delta, message);
        return;
    }
    switch (event.status) {
    case EK_TEMPO: {
        // The file holds three bytes, highest first: 500000 goes out as 07 A1 20.
        const uint32_t tempo = TempoOfEvent(ToEvent(event));
        const uint8_t data[]
            = { static_cast<uint8_t>(tempo >> 16), static_cast<uint8_t>(tempo >> 8), static_cast<uint8_t>(tempo) };
        WriteMeta(delta, kMetaTempo, data, sizeof data);
        break;
    }
    case EK_METER: {
        // The denominator is a power of two: 6/8 with 2 clicks a bar gives 6, 3, 36, 8.
        const uint8_t data[] = { event.data1, event.data2, MidiClocksPerClick(event.data1, event.data2, event.data3),
            kThirtySecondsPerQuarter };
        WriteMeta(delta, kMetaTimeSignature, data, sizeof data);
        break;
    }
    case EK_KEY: {
        const uint8_t data[] = { event.data1, event.data2 };
        WriteMeta(delta, kMetaKeySignature, data, sizeof data);
        break;
    }
    default:
        break; // nothing else belongs in a song file
    }
}

void SongWriter::WriteMeta(uint32_t delta, uint8_t type, const uint8_t* data, uint32_t length)
{
    PutVarLen(delta);
    PutByte(kStatusMeta);
    PutByte(type);
    PutVarLen(length);
    for (uint32_t i = 0; i < length; ++i)
        PutByte(data[i]);
}

void SongWriter::WriteText(uint32_t delta, uint8_t type, const char* text)
{
    const size_t length = std::strlen(text);
    if (length != 0)
        WriteMeta(delta, type, reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(length));
}

void SongWriter::WriteOwnRecord(uint16_t subtype, uint16_t value)
{
    // The subtype follows the id, high byte first. Only OWN_TRACK has a value of two bytes; of the
    // others just the low byte is kept.
    uint8_t data[5] = { kOwnRecordId, static_cast<uint8_t>(subtype >> 8), static_cast<uint8_t>(subtype) };
    uint32_t length = 4;
    if (subtype == OWN_TRACK) {
        data[3] = static_cast<uint8_t>(value >> 8);
        data[4] = static_cast<uint8_t>(value);
        length = 5;
    } else {
        data[3] = static_cast<uint8_t>(value);
    }
    WriteMeta(0, kMetaOwn, data, length);
}
