/*
 * Keeps a song's tracks in an array of slots that may be empty, plus the channel settings of each
 * port. Flag scans such as HasSolo stop at highest, so code that fills, moves or empties a slot
 * must keep highest and count in step. UpdateAudible derives TRK_AUDIBLE from the solo and mute
 * bits in each track's flags. Edits are announced through NotifySongChange, but audible changes go
 * to the installed route instead.
 */
#include "sequencer/core/TrackTable.h"

#include "sequencer/core/EngineHeap.h"
#include "sequencer/core/ListOperations.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/SettingsStore.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/TaskHeap.h"
#include "sequencer/core/TrackEventList.h"

#include <algorithm>

namespace {

TrackChangeRoute g_trackChangeRoute = nullptr;

void Notify(int16_t track, uint32_t mask)
{
    SongChange change = MakeSongChange(track, mask);
    NotifySongChange(change);
}

} // namespace

void SetTrackChangeRoute(TrackChangeRoute route)
{
    g_trackChangeRoute = route;
}

TrackTable* TrackTable::Create()
{
    TrackTable* table = new TrackTable();
    if (!table)
        return nullptr;
    const UINT wanted = ReadSettingInt(CFG_MAX_TRACKS, kDefaultMaxTracks);
    table->capacity = static_cast<uint16_t>(std::clamp<UINT>(wanted, 1, kMaxTrackCapacity));
    table->tracks = EngineNewArray<Track*>(table->capacity);
    table->portSettings = EngineNewArray<ChannelSetting*>(1);
    ChannelSetting* port0 = EngineNewArray<ChannelSetting>(kChannelsPerPort);
    if (!table->tracks || !table->portSettings || !port0) {
        // The table does not own port 0's array yet, so its destructor would not free it.
        EngineFree(port0);
        delete table;
        return nullptr;
    }
    std::fill_n(port0, kChannelsPerPort, ChannelSetting {});
    table->portSettings[0] = port0;
    table->portCount = 1;
    return table;
}

TrackTable::~TrackTable()
{
    for (int16_t i = 0; i <= highest; ++i)
        DestroyTrack(i);
    EngineFree(tracks);
    for (uint16_t port = 0; port < portCount; ++port)
        EngineFree(portSettings[port]);
    EngineFree(portSettings);
}

// The index must lie within the table. The track's list and name go with it, but highest is left
// for the caller to correct, and no notice is sent.
void TrackTable::DestroyTrack(int16_t index)
{
    Track* track = tracks[index];
    if (!track)
        return;
    delete track->events;
    TaskFree(track->name);
    delete track;
    tracks[index] = nullptr;
    --count;
}

Track* TrackTable::At(int16_t index) const
{
    return InTable(index) ? tracks[index] : nullptr;
}

ChannelSetting* TrackTable::SettingsOf(uint16_t port, uint8_t channel) const
{
    if (port >= portCount || channel >= kChannelsPerPort)
        return nullptr;
    return &portSettings[port][channel];
}

BOOL TrackTable::NewTrack(int16_t index, bool notify)
{
    if (!InTable(index))
        return FALSE;
    // Allocated before the old track is destroyed, so running out of memory leaves the slot as it
    // was.
    Track* track = new Track();
    if (!track) {
        OutOfMemoryBox(MainWindow());
        return FALSE;
    }
    DestroyTrack(index);
    tracks[index] = track;
    highest = std::max(highest, index);
    ++count;
    if (notify)
        Notify(index, CHG_TRACK_ALL);
    return TRUE;
}

// Empties the slot without shifting later tracks down. When the highest track goes, highest falls
// to the next used one: with unused tracks in 3 and 4, deleting 5 sets it to 2 if that is used. It
// becomes 0 when none is.
void TrackTable::DeleteTrack(int16_t index, bool notify)
{
    if (!At(index))
        return;
    DestroyTrack(index);
    if (index == highest) {
        highest = 0;
        for (int16_t below = static_cast<int16_t>(index - 1); below >= 0; --below) {
            if (tracks[below] && tracks[below]->IsUsed()) {
                highest = below;
                break;
            }
        }
    }
    if (notify)
        Notify(index, CHG_ALL);
}

Track* TrackTable::MakeCopy(const Track& source) const
{
    Track* copy = new Track();
    if (!copy)
        return nullptr;
    copy->port = source.port;
    copy->channel = source.channel;
    copy->transpose = source.transpose;
    copy->flags = source.flags;
    // A source without a name or list counts as copied; if either allocation fails, the whole copy
    // is given up.
    const bool named = !source.name || (copy->name = TaskStrDup(source.name)) != nullptr;
    const bool listed = !source.events
        || (copy->events = CopyEventList(SequencerList::Create<TrackEventList>(), *source.events)) != nullptr;
    if (named && listed)
        return copy;
    TaskFree(copy->name);
    delete copy->events;
    delete copy;
    return nullptr;
}

// At or below highest the copy is inserted, which needs a slot beyond highest: copying 0 to 1 with
// highest at 3 moves slots 1 to 3 up to 2 to 4. Above highest it takes the slot without a shift.
// The copy is made before anything moves, so a failure leaves the table unchanged.
BOOL TrackTable::CopyTrack(int16_t from, int16_t to, bool notify)
{
    const Track* source = At(from);
    if (!source || !InTable(to) || (to <= highest && highest + 1 >= capacity))
        return FALSE;
    Track* copy = MakeCopy(*source);
    if (!copy) {
        OutOfMemoryBox(MainWindow());
        return FALSE;
    }
    if (to <= highest) {
        // DeleteTrack can leave an unused track above highest, which the shift would overwrite
        // without freeing.
        DestroyTrack(static_cast<int16_t>(highest + 1));
        std::copy_backward(tracks + to, tracks + highest + 1, tracks + highest + 2);
        ++highest;
    } else {
        DestroyTrack(to);
        highest = to;
    }
    tracks[to] = copy;
    ++count;
    if (notify)
        Notify(to, CHG_ALL);
    return TRUE;
}

BOOL TrackTable::MoveTrack(int16_t from, int16_t to, bool notify)
{
    if (!At(from) || !InTable(to))
        return FALSE;
    // Tracks between the two slots close the gap: from 1 to 3, tracks 2 and 3 move to 1 and 2.
    // Each copy runs in the direction that reads a slot before overwriting it.
    Track* moving = tracks[from];
    if (from < to)
        std::copy(tracks + from + 1, tracks + to + 1, tracks + from);
    else
        std::copy_backward(tracks + to, tracks + from, tracks + from + 1);
    tracks[to] = moving;
    highest = std::max(highest, to);
    LowerHighestPastEmpty();
    if (notify)
        Notify(to, CHG_ALL);
    return TRUE;
}

// Stops at 0 even when slot 0 is empty, so a highest of 0 does not prove that a track exists.
void TrackTable::LowerHighestPastEmpty()
{
    while (highest > 0 && !tracks[highest])
        --highest;
}

// A slot with an unused track counts as free, so the slot returned may still hold one; NewTrack
// replaces it.
int16_t TrackTable::FindFreeSlot() const
{
    for (uint16_t i = 0; i < capacity; ++i) {
        if (!tracks[i] || !tracks[i]->IsUsed())
            return static_cast<int16_t>(i);
    }
    return -1;
}

// Pass -1 to start, then each result to go on to the next match; the port is not compared.
int16_t TrackTable::FindOnChannel(uint16_t, uint8_t channel, int16_t after) const
{
    for (int16_t i = static_cast<int16_t>(after + 1); i <= highest; ++i) {
        if (tracks[i] && tracks[i]->channel == channel)
            return i;
    }
    return -1;
}

int16_t TrackTable::FindRecordTrack(int16_t after) const
{
    for (int16_t i = static_cast<int16_t>(after + 1); i <= highest; ++i) {
        if (tracks[i] && (tracks[i]->flags & TRK_RECORD))
            return i;
    }
    return -1;
}

int16_t TrackTable::FindListIndex(const EventList* list) const
{
    for (int16_t i = 0; i <= highest; ++i) {
        if (tracks[i] && tracks[i]->events == list)
            return i;
    }
    return -1;
}

bool TrackTable::HasSolo() const
{
    for (int16_t i = 0; i <= highest; ++i) {
        if (tracks[i] && (tracks[i]->flags & TRK_SOLO))
            return true;
    }
    return false;
}

// A solo overrides mutes: a track both soloed and muted is audible, and one with neither falls
// silent. Without a solo, mute alone decides.
void TrackTable::UpdateAudible()
{
    const bool anySolo = HasSolo();
    for (int16_t i = 0; i <= highest; ++i) {
        Track* track = tracks[i];
        if (!track)
            continue;
        const bool audible = anySolo ? (track->flags & TRK_SOLO) != 0 : (track->flags & TRK_MUTE) == 0;
        if (audible != ((track->flags & TRK_AUDIBLE) != 0))
            ChangeAudible(i, audible);
    }
}

void TrackTable::ChangeAudible(int16_t index, bool audible)
{
    Track* track = tracks[index];
    track->flags = static_cast<uint8_t>(audible ? track->flags | TRK_AUDIBLE : track->flags & ~TRK_AUDIBLE);
    SongChange change = MakeSongChange(index, CHG_AUDIBLE);
    if (g_trackChangeRoute)
        g_trackChangeRoute(change);
    change.sent = 1;
}

BOOL TrackTable::SetSolo(int16_t index, bool solo, bool exclusive, bool notify)
{
    if (!InTable(index) || (!tracks[index] && !NewTrack(index, notify)))
        return FALSE;
    // Clears this track's solo too, since -1 matches no index. That makes the test below succeed,
    // so UpdateAudible also runs when the track was already soloed.
    if (exclusive && solo)
        ClearSoloExcept(-1);
    Track* track = tracks[index];
    if (((track->flags & TRK_SOLO) != 0) != solo) {
        track->flags = static_cast<uint8_t>(solo ? track->flags | TRK_SOLO : track->flags & ~TRK_SOLO);
        UpdateAudible();
        if (notify)
            Notify(index, CHG_SOLO);
    }
    return TRUE;
}

void TrackTable::ClearSoloExcept(int16_t except)
{
    ClearFlagExcept(except, TRK_SOLO, CHG_SOLO, false);
}

void TrackTable::ClearMuteExcept(int16_t except)
{
    ClearFlagExcept(except, TRK_MUTE, CHG_MUTE, true);
}

// Notices go out whatever the caller's notify says. Solo clearing leaves audibility to the caller;
// mute clearing recomputes it before each notice.
void TrackTable::ClearFlagExcept(int16_t except, uint8_t flag, uint32_t mask, bool recomputeAudible)
{
    for (int16_t i = 0; i <= highest; ++i) {
        Track* track = tracks[i];
        if (i == except || !track || !(track->flags & flag))
            continue;
        track->flags = static_cast<uint8_t>(track->flags & ~flag);
        if (recomputeAudible)
            UpdateAudible();
        Notify(i, mask);
    }
}

void TrackTable::SetChannelMute(uint16_t, uint8_t channel, bool mute, bool exclusive, bool notify)
{
    if (exclusive && mute)
        ClearMuteExcept(-1);
    ForEachOnChannel(channel, [&](int16_t i) {
        Track* track = tracks[i];
        if (((track->flags & TRK_MUTE) != 0) == mute)
            return;
        track->flags = static_cast<uint8_t>(mute ? track->flags | TRK_MUTE : track->flags & ~TRK_MUTE);
        UpdateAudible();
        if (notify)
            Notify(i, CHG_MUTE);
    });
}

void TrackTable::SetChannelSolo(uint16_t, uint8_t channel, bool solo, bool exclusive, bool notify)
{
    bool first = true;
    ForEachOnChannel(channel, [&](int16_t i) {
        // Exclusive applies to the first track alone; with tracks 2 and 5 on the channel, clearing
        // again at 5 would undo the solo of 2.
        SetSolo(i, solo, exclusive && first, notify);
        first = false;
    });
}

void TrackTable::ClearRecordArm()
{
    for (int16_t i = 0; i <= highest; ++i) {
        Track* track = tracks[i];
        if (!track || !(track->flags & TRK_RECORD))
            continue;
        track->flags = static_cast<uint8_t>(track->flags & ~TRK_RECORD);
        Notify(i, CHG_TRACK_ALL);
    }
}

BOOL TrackTable::SetName(int16_t index, LPCSTR text, bool notify)
{
    if (!InTable(index) || (!tracks[index] && !NewTrack(index, notify)))
        return FALSE;
    Track* track = tracks[index];
    // The old name is freed before the copy, so text must not point at it. If the copy fails, the
    // track stays unnamed and no notice goes out.
    TaskFree(track->name);
    track->name = nullptr;
    if (text && text[0] != '\0') {
        track->name = TaskStrDup(text);
        if (!track->name) {
            OutOfMemoryBox(MainWindow());
            return FALSE;
        }
    }
    if (notify)
        Notify(index, track->name ? CHG_NAME : CHG_TRACK_ALL);
    return TRUE;
}

void NotifyChannelTracks(TrackTable& table, uint16_t, uint8_t channel, uint32_t mask)
{
    table.ForEachOnChannel(channel, [mask](int16_t i) { Notify(i, mask); });
}
