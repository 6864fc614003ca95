#include "sequencer/songfile/SongReader.h"

#include "sequencer/songfile/SongFileCodes.h"

#include "sequencer/core/KeyList.h"
#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/SongPosition.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/core/TrackEdits.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "engine/EngineImports.h"
#include "engine/Song.h"
#include "engine/TempoOffset.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kHighestChannel = 15;
constexpr uint32_t kOwnRecordBytes = 4; // id, subtype and a one-byte value
constexpr uint32_t kOwnTrackRecordBytes = 5; // OWN_TRACK's value has two bytes
constexpr uint8_t kHeldReleaseVelocity = 64; // a note's release velocity until its note-off gives one

// Puts the take's events into the list in time order, after the list's own at equal clocks.
int16_t MergeInto(TrackEventList& list, TrackEventList& take)
{
    EventCursor cursor;
    int16_t result = EngCursorAttach(&cursor, &list, kLockExclusive);
    if (result != 0)
        return result;
    result = MergeList(cursor, &take, 0);
    DetachCursor(cursor, 0);
    return result;
}

// A message with no duration yet, written in two wide stores: the engine reads the event back in wide
// loads at once, and a load that spans several narrow stores stalls until they have all left for the
// cache, which took about a tenth of the time of reading a song.
TimedEvent MessageEvent(uint8_t status, uint8_t data1, uint8_t data2, uint8_t data3, uint32_t clock)
{
    static_assert(sizeof(TimedEvent) == 10 && offsetof(TimedEvent, status) == 5 && offsetof(TimedEvent, time) == 6);
    const uint64_t head = data1 | data2 << 8 | data3 << 16 | static_cast<uint64_t>(status) << 40
        | static_cast<uint64_t>(clock) << 48;
    const auto tail = static_cast<uint32_t>(clock);
    TimedEvent event;
    std::memcpy(static_cast<void*>(&event), &head, sizeof head);
    std::memcpy(reinterpret_cast<char*>(static_cast<void*>(&event)) + offsetof(TimedEvent, time), &tail, sizeof tail);
    return event;
}

// Whether a note-off of the number finds a note to end, by the pairing's rule: any channel.
bool EndsAPendingNote(const RecordBuffer& buffer, uint8_t note)
{
    return std::any_of(buffer.pending, buffer.pending + buffer.pendingCount,
        [note](const RecordBuffer::PendingNote& entry) { return entry.note->data1 == note; });
}

} // namespace

SongReader::SongReader(BufReader& reader, Song& song, uint8_t& format)
    : SmfReader(reader, song.ppq)
    , m_song(song)
    , m_tracks(*song.tracks)
    , m_documentFormat(format)
{
}

SongReader::~SongReader()
{
    FreeBuffers();
}

Track* SongReader::ExistingTrack(int32_t index) const
{
    return index >= 0 && index < m_tracks.capacity ? m_tracks.At(static_cast<int16_t>(index)) : nullptr;
}

uint16_t SongReader::TrackAt(int32_t index, Track*& track)
{
    if (index < 0 || index >= m_tracks.capacity)
        return READ_BAD_CHUNK;
    const auto slot = static_cast<int16_t>(index);
    track = m_tracks.At(slot);
    if (!track) {
        if (!m_tracks.NewTrack(slot, false))
            return READ_FAILED;
        track = m_tracks.At(slot);
    }
    return READ_OK;
}

void SongReader::AssignChannel(Track& track, uint8_t channel)
{
    const uint8_t old = track.channel;
    if (old == channel)
        return;
    const uint16_t port = track.port;
    if (port >= m_tracks.portCount) {
        track.channel = channel;
        return;
    }
    // The settings follow the track to its new channel unless another track holds that channel, and
    // a channel that no track uses any more goes back to its defaults.
    if (old != kNoChannel && channel != kNoChannel && m_tracks.FindOnChannel(port, channel, -1) < 0) {
        const ChannelSetting* from = m_tracks.SettingsOf(port, old);
        ChannelSetting* to = m_tracks.SettingsOf(port, channel);
        if (from && to)
            *to = *from;
    }
    track.channel = channel;
    if (old != kNoChannel && m_tracks.FindOnChannel(port, old, -1) < 0) {
        if (ChannelSetting* left = m_tracks.SettingsOf(port, old))
            *left = ChannelSetting {};
    }
}

uint16_t SongReader::MakeBuffers()
{
    const int count = m_singleBuffer ? 1 : kChannels;
    for (int i = 0; i < count; ++i) {
        m_buffers[i] = RecordBuffer::Create(0);
        if (!m_buffers[i] || m_buffers[i]->failed)
            return READ_FAILED;
    }
    return READ_OK;
}

void SongReader::FreeBuffers()
{
    for (RecordBuffer*& buffer : m_buffers) {
        delete buffer;
        buffer = nullptr;
    }
}

uint16_t SongReader::GiveTake(RecordBuffer& buffer, int32_t index, bool nameByChannel)
{
    TrackEventList* take = buffer.Finish(RecordBuffer::kCurrentClock);
    if (!take)
        return READ_FAILED;
    if (CountEvents(*take) == 0) {
        delete take;
        return READ_OK;
    }
    Track* track = nullptr;
    const uint16_t result = TrackAt(index, track);
    if (result != READ_OK) {
        delete take;
        return result;
    }
    if (nameByChannel && track->events) {
        // A format 0 file of several chunks: each adds its events to the channel's track.
        const int16_t merged = MergeInto(*track->events, *take);
        delete take;
        if (merged != 0)
            return READ_FAILED;
    } else {
        delete track->events;
        track->events = take;
    }
    if (!nameByChannel)
        return READ_OK;
    char name[16];
    std::snprintf(name, sizeof name, "tk%d", static_cast<int>(index + 1));
    return m_tracks.SetName(static_cast<int16_t>(index), name, false) ? READ_OK : READ_FAILED;
}

uint16_t SongReader::ReadTrack()
{
    m_singleBuffer = m_format != 0;
    m_chunkChannel = -1;
    uint16_t result = MakeBuffers();
    if (result == READ_OK)
        result = SmfReader::ReadTrack();
    if (result == READ_OK && m_singleBuffer) {
        result = GiveTake(*m_buffers[0], m_track, false);
        // A first chunk that leaves its track empty, such as a conductor track of tempo and meter
        // changes only, does not use up a track index.
        const Track* track = ExistingTrack(m_track);
        if (result == READ_OK && (!m_firstChunk || (track && track->IsUsed())))
            ++m_track;
    }
    for (int channel = 0; result == READ_OK && !m_singleBuffer && channel < kChannels; ++channel)
        result = GiveTake(*m_buffers[channel], channel, true);
    m_firstChunk = false;
    FreeBuffers();
    // Checked once all is read, since a later meter moves the bar lines under earlier chunks.
    if (result == READ_OK && ++m_chunksRead == m_chunks && !EndsInCountedBar())
        result = READ_BAD_CHUNK;
    return result;
}

uint16_t SongReader::OnChannel(uint8_t firstData)
{
    const auto status = static_cast<uint8_t>(m_runningStatus);
    const uint8_t secondData = HasSecondDataByte(status) ? GetByte() : 0;
    // A data byte has its top bit clear; one that has it set would be stored as a note no key plays.
    if (Unreadable() || firstData >= 0x80 || secondData >= 0x80)
        return READ_BAD_CHUNK;
    const auto channel = static_cast<uint8_t>(status & 0x0Fu);
    const auto kind = static_cast<uint8_t>(status & 0xF0u);
    const int32_t index = m_singleBuffer ? m_track : channel;

    Track* track = nullptr;
    uint16_t result = READ_OK;
    if (!m_singleBuffer || m_chunkChannel < 0) {
        result = TrackAt(index, track);
        if (result != READ_OK)
            return result;
        if (m_singleBuffer)
            m_chunkChannel = channel;
        AssignChannel(*track, channel);
    } else if (channel != m_chunkChannel && m_ownVersion != 1) {
        m_chunkChannel = -1; // the next message gives the track its channel again
    }

    const bool isSetUp = (kind == kControlChange && (firstData == kVolumeController || firstData == kPanController))
        || kind == kProgramChange;
    if (isSetUp && m_clock == 0 && m_ownVersion <= 1) {
        // Foreign files set their channels up at the start; the settings keep that, not the events.
        if (!track && (result = TrackAt(index, track)) != READ_OK)
            return result;
        if (ChannelSetting* setting = m_tracks.SettingsOf(track->port, track->channel)) {
            if (kind == kProgramChange)
                setting->program = firstData;
            else if (firstData == kVolumeController)
                setting->volume = secondData;
            else
                setting->pan = secondData;
        }
        return READ_OK;
    }

    RecordBuffer& buffer = *m_buffers[m_singleBuffer ? 0 : channel];
    buffer.current = m_clock;
    return Store(buffer, status, firstData, secondData);
}

uint16_t SongReader::Store(RecordBuffer& buffer, uint8_t status, uint8_t data1, uint8_t data2)
{
    const auto kind = static_cast<uint8_t>(status & 0xF0u);
    if (kind == kNoteOff || (kind == kNoteOn && data2 == 0)) {
        // A file has no key that was down before it began: a note-off that ends no note is a stray
        // one, such as a doubled note-off, and is dropped rather than made a note from the start.
        if (!EndsAPendingNote(buffer, data1))
            return buffer.failed ? READ_FAILED : READ_OK;
        const uint8_t noteOff[] = { status, data1, data2 };
        return EngPairNoteOff(&buffer, noteOff) == 0 && !buffer.failed ? READ_OK : READ_FAILED;
    }
    // A note-on that finds 255 notes held fails the read and is not kept.
    const bool noteOn = kind == kNoteOn;
    if (noteOn && buffer.pendingCount == kMaxPendingNotes)
        return READ_FAILED;
    const TimedEvent event = MessageEvent(status, data1, data2, noteOn ? kHeldReleaseVelocity : uint8_t { 0 }, m_clock);
    if (buffer.failed || EngInsertEvent(&buffer.takeCursor, &event) != 0) {
        buffer.failed = 1;
        return READ_FAILED;
    }
    // Appending leaves the cursor on the end marker right behind the new event, which stays where it
    // is while the take grows at its end.
    if (noteOn)
        buffer.pending[buffer.pendingCount++] = RecordBuffer::PendingNote { buffer.takeCursor.current - 1, m_clock };
    return READ_OK;
}

uint16_t SongReader::OnMeta(uint8_t type)
{
    const uint32_t length = GetVarLen();
    if (Unreadable())
        return READ_BAD_CHUNK;
    const uint32_t start = Consumed();
    uint16_t result = READ_OK;
    switch (type) {
    case kMetaText:
        if (m_clock == 0)
            result = ReadName(type, length);
        break;
    case kMetaTrackName:
        result = ReadName(type, length);
        break;
    case kMetaChannelPrefix:
        if (m_clock == 0 && length >= 1)
            result = ReadChannelPrefix();
        break;
    case kMetaTempo:
        result = ReadTempo();
        break;
    case kMetaTimeSignature:
        result = ReadTimeSignature();
        break;
    case kMetaKeySignature:
        result = ReadKeySignature();
        break;
    case kMetaOwn:
        result = ReadOwnRecord(length);
        break;
    default:
        break; // end of track, system exclusive and every other type are passed over
    }
    // A longer event than its type needs is read correctly: the rest of its length is passed over.
    const uint32_t consumed = Consumed() - start;
    if (consumed < length)
        SkipBytes(length - consumed);
    return Unreadable() ? READ_BAD_CHUNK : result;
}

uint16_t SongReader::ReadName(uint8_t type, uint32_t length)
{
    GetText(length);
    if (type == kMetaText) {
        // Text names only a track that has no name yet.
        const Track* track = ExistingTrack(m_track);
        if (track && track->name && track->name[0] != '\0')
            return READ_OK;
    }
    Track* track = nullptr;
    const uint16_t result = TrackAt(m_track, track);
    if (result != READ_OK)
        return result;
    return m_tracks.SetName(static_cast<int16_t>(m_track), m_text, false) ? READ_OK : READ_FAILED;
}

uint16_t SongReader::ReadChannelPrefix()
{
    const uint8_t channel = GetByte();
    if (channel > kHighestChannel)
        return READ_OK;
    m_chunkChannel = channel;
    Track* track = nullptr;
    const uint16_t result = TrackAt(m_track, track);
    if (result == READ_OK)
        AssignChannel(*track, channel);
    return result;
}

uint16_t SongReader::ReadTempo()
{
    uint32_t tempo = GetByte();
    tempo = tempo << 8 | GetByte();
    tempo = tempo << 8 | GetByte();
    // No clock can run at a tempo of 0.
    if (tempo == 0)
        return READ_BAD_CHUNK;
    return m_song.tempoMap->SetTempo(m_clock, tempo, false, m_song) ? READ_OK : READ_FAILED;
}

uint16_t SongReader::ReadTimeSignature()
{
    const uint8_t numerator = GetByte();
    const uint8_t power = GetByte();
    const uint8_t midiClocksPerClick = GetByte();
    const uint8_t thirtySecondsPerQuarter = GetByte();
    if (!BarNumberFits(m_clock))
        return READ_BAD_CHUNK;
    const MeterList* before = m_song.meterList;
    MeterCursor cursor;
    const int16_t result = MeterList::SetTimeSignature(
        m_song, cursor, m_clock, numerator, power, midiClocksPerClick, thirtySecondsPerQuarter, false);
    DetachCursor(cursor, 0);
    // A meter no bar can be measured in (numerator 0, a denominator too fine for the resolution), or
    // one whose bars push later meters past the song's last clock, is invalid data; anything else that
    // went wrong is the song's own failure. Only a renumbering, which replaces the list, can move
    // meters; one added after the last stands in order by its making.
    const bool renumbered = m_song.meterList != before;
    if (result == kMeterRefused || (result == 0 && renumbered && !MetersInOrder()))
        return READ_BAD_CHUNK;
    return result == 0 ? READ_OK : READ_FAILED;
}

uint64_t SongReader::BarOf(uint32_t clock)
{
    MeterCursor cursor;
    if (cursor.Attach(*m_song.meterList, kLockShared) != 0)
        return 0; // the meter list refuses the change itself
    cursor.Seek(clock);
    const MeterValues meter = cursor.meter;
    DetachCursor(cursor, 0);
    const uint32_t barLength = LengthsOf(m_song.ppq, meter.numerator, meter.power, meter.clicks).bar;
    return meter.bar + (barLength == 0 ? 0u : (clock - meter.clock) / barLength);
}

bool SongReader::BarNumberFits(uint32_t clock)
{
    return BarOf(clock) <= UINT16_MAX;
}

bool SongReader::EndsInCountedBar()
{
    // The song's length runs to the bar line after its last event, and that bar needs a number too.
    uint32_t latest = 0;
    for (int16_t i = 0; i <= m_tracks.highest; ++i) {
        const Track* track = m_tracks.At(i);
        if (track && track->events)
            latest = std::max(latest, SoundingEnd(*track->events));
    }
    return latest == 0 || BarOf(latest) < UINT16_MAX;
}

uint32_t SongReader::SoundingEnd(TrackEventList& list)
{
    // A note of no length still sounds for a clock, and is saved so; a song read again after a save
    // must end where it ended the first time.
    const uint32_t end = list.End();
    EventCursor cursor;
    if (EngCursorAttach(&cursor, &list, kLockShared) != 0)
        return end;
    bool lastIsEmptyNote = false;
    if (EngCursorSeek(&cursor, end) == 0) {
        for (bool more = !OnEndMarker(cursor); more; more = StepForward(cursor))
            lastIsEmptyNote = (cursor.current->status & 0xF0u) == kNoteOn && cursor.current->extra == 0;
    }
    DetachCursor(cursor, 0);
    return lastIsEmptyNote ? end + 1 : end;
}

bool SongReader::MetersInOrder()
{
    EventCursor cursor;
    if (EngCursorAttach(&cursor, m_song.meterList, kLockShared) != 0)
        return false;
    SeekFirst(cursor);
    bool inOrder = true;
    uint32_t clock = 0;
    uint16_t bar = 0;
    for (bool more = !OnEndMarker(cursor); more && inOrder; more = StepForward(cursor)) {
        const uint32_t at = CursorClock(cursor);
        inOrder = at <= kLastSongClock && cursor.current->extra > bar && (bar == 0 || at > clock);
        clock = at;
        bar = cursor.current->extra;
    }
    DetachCursor(cursor, 0);
    return inOrder;
}

uint16_t SongReader::ReadKeySignature()
{
    TimedEvent key;
    key.data1 = GetByte(); // sharps, or flats when negative
    key.data2 = GetByte(); // 0 major, 1 minor
    key.data3 = static_cast<uint8_t>(SongPositionOf(m_song, m_clock).bar);
    key.status = EK_KEY;
    key.time = m_clock;
    EventCursor cursor;
    if (EngCursorAttach(&cursor, m_song.keyList, kLockExclusive) != 0)
        return READ_FAILED;
    if (EngCursorSeek(&cursor, m_clock) == 0 && !OnEndMarker(cursor) && CursorClock(cursor) == m_clock)
        DeleteEventAt(cursor);
    const int16_t inserted = EngInsertInOrder(&cursor, &key);
    DetachCursor(cursor, 1);
    return inserted == 0 ? READ_OK : READ_FAILED;
}

uint16_t SongReader::ReadOwnRecord(uint32_t length)
{
    // Records too short for what they claim, and records of other ids, are passed over whole.
    if (length < kOwnRecordBytes || GetByte() != kOwnRecordId)
        return READ_OK;
    const uint16_t subtype = GetBE16();
    if (subtype == OWN_TRACK)
        return length < kOwnTrackRecordBytes ? READ_OK : ApplyOwnRecord(subtype, GetBE16());
    return ApplyOwnRecord(subtype, GetByte());
}

uint16_t SongReader::ApplyOwnRecord(uint16_t subtype, uint16_t value)
{
    const auto byte = static_cast<uint8_t>(value);
    Track* track = nullptr;
    uint16_t result = READ_OK;
    switch (subtype) {
    case OWN_TRACK:
        if (value < m_tracks.capacity) {
            m_track = value;
        } else if (const int16_t free = m_tracks.FindFreeSlot(); free >= 0) {
            m_track = free; // a full table keeps the current index
        }
        return READ_OK;
    case OWN_TRANSPOSE:
        if ((result = TrackAt(m_track, track)) == READ_OK)
            track->transpose = static_cast<int8_t>(byte);
        return result;
    case OWN_MUTE:
        if ((result = TrackAt(m_track, track)) == READ_OK && byte != ((track->flags & TRK_MUTE) ? 1 : 0)) {
            track->flags = static_cast<uint8_t>((byte & 1u) ? track->flags | TRK_MUTE : track->flags & ~TRK_MUTE);
            m_tracks.UpdateAudible();
        }
        return result;
    case OWN_SOLO:
        if (m_track < 0 || m_track >= m_tracks.capacity)
            return READ_BAD_CHUNK;
        return m_tracks.SetSolo(static_cast<int16_t>(m_track), byte != 0, false, true) ? READ_OK : READ_FAILED;
    case OWN_TEMPO_OFFSET:
        SetTempoOffset(static_cast<int8_t>(byte));
        MarkOwnSongFile();
        if (m_ownVersion == 0)
            m_ownVersion = 1;
        return READ_OK;
    case OWN_VERSION:
        m_ownVersion = byte;
        MarkOwnSongFile();
        return READ_OK;
    case OWN_PROGRAM:
    case OWN_VOLUME:
    case OWN_PAN:
        if ((result = TrackAt(m_track, track)) != READ_OK)
            return result;
        if (ChannelSetting* setting = m_tracks.SettingsOf(track->port, track->channel)) {
            uint8_t& field = subtype == OWN_PROGRAM ? setting->program
                : subtype == OWN_VOLUME             ? setting->volume
                                                    : setting->pan;
            field = byte;
        }
        return READ_OK;
    default:
        return READ_OK; // known records the program does not use, and unknown ones
    }
}

void SongReader::MarkOwnSongFile()
{
    if (m_documentFormat != kFormatRiff)
        m_documentFormat = kFormatOwn;
}

void SongReader::SetTempoOffset(int8_t beatsPerMinute)
{
    m_song.tempoOffset->SetBeatsPerMinute(beatsPerMinute);
    m_song.tempoMap->RecomputeTimes(0, m_song);
    TempoCursor cursor;
    cursor.SetEntry(m_song.tempoMap->entries, m_song);
    m_song.transport.tempo = cursor.Seek(m_song.transport.clock, m_song);
}
