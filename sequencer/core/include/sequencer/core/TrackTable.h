#pragma once
// The song's tracks by index, and for every output port the program, volume and pan of its 16
// channels. Its operations keep each track's audible state right and announce every change; the
// audible changes go straight to the transport instead of the main window.
//
// Window code only. Indexes outside the table are refused.

#include "sequencer/core/Track.h"

#include "engine/EngineHeapObject.h"
#include "platform/Types.h"

#include <cstdint>

class EventList;
struct SongChange;

inline constexpr uint8_t kSettingNotSet = 255; // nothing is sent for it

#pragma pack(push, 1)
// The program, volume and pan of one port and channel, shared by every track on them.
struct ChannelSetting {
    uint8_t program = 0;
    uint8_t volume = 100;
    uint8_t pan = kSettingNotSet;
};
#pragma pack(pop)

static_assert(sizeof(ChannelSetting) == 3);

inline constexpr uint16_t kChannelsPerPort = 16;
inline constexpr uint16_t kDefaultMaxTracks = 1000;
// The track array is one block of a 16-bit byte size.
inline constexpr uint16_t kMaxTrackCapacity = 16383;

// Where audible changes go: the transport, which applies them to a running song. Until one is set
// they go nowhere.
using TrackChangeRoute = void (*)(SongChange& change);
void SetTrackChangeRoute(TrackChangeRoute route);

class TrackTable : public EngineHeapObject {
public:
    // A table of the setting's capacity (1 to kMaxTrackCapacity) with port 0's default channel
    // settings; null when memory is short.
    [[nodiscard]] static TrackTable* Create();
    ~TrackTable();
    TrackTable(const TrackTable&) = delete;
    TrackTable& operator=(const TrackTable&) = delete;

    // A new track in the slot: no name, port 0, no channel, no events, audible. A reusable track
    // already there is replaced. FALSE, with the out-of-memory box and the slot unchanged, when it
    // cannot be made.
    BOOL NewTrack(int16_t index, bool notify);
    // Removes the track with its name and events; the highest index moves down past unused tracks.
    void DeleteTrack(int16_t index, bool notify);
    // A copy of the track (port, channel, transpose, flags, its own name and events) into the slot; the
    // tracks from that slot up move one slot up. FALSE, with the out-of-memory box where memory ran
    // short and the table unchanged, when there is no such track or no room above the highest.
    BOOL CopyTrack(int16_t from, int16_t to, bool notify);
    // Moves the track to the index; the tracks between shift by one towards the slot it left.
    BOOL MoveTrack(int16_t from, int16_t to, bool notify);
    // The first slot that is empty or holds an unused track; -1 when the table is full.
    [[nodiscard]] int16_t FindFreeSlot() const;

    // Searches run from the index after `after` up to the highest; -1 when nothing matches.
    // Tracks are matched by channel alone: the port is not compared.
    [[nodiscard]] int16_t FindOnChannel(uint16_t port, uint8_t channel, int16_t after) const;
    [[nodiscard]] int16_t FindRecordTrack(int16_t after) const;
    // From index 0.
    [[nodiscard]] int16_t FindListIndex(const EventList* list) const;
    [[nodiscard]] bool HasSolo() const;

    // With any track soloed, exactly the soloed tracks are audible; otherwise exactly the unmuted ones.
    void UpdateAudible();
    // An empty slot first gets a track; FALSE when it cannot.
    BOOL SetSolo(int16_t index, bool solo, bool exclusive, bool notify);
    // Clear solo, or mute, on every track but `except` (-1: on all).
    void ClearSoloExcept(int16_t except);
    void ClearMuteExcept(int16_t except);
    void SetChannelMute(uint16_t port, uint8_t channel, bool mute, bool exclusive, bool notify);
    void SetChannelSolo(uint16_t port, uint8_t channel, bool solo, bool exclusive, bool notify);
    void ClearRecordArm();
    // An empty text removes the name. An empty slot first gets a track; FALSE when it or the name
    // cannot be made.
    BOOL SetName(int16_t index, LPCSTR text, bool notify);

    // Runs `action` with the index of every track on the channel, as FindOnChannel finds them.
    template <class Action> void ForEachOnChannel(uint8_t channel, Action action) const
    {
        for (int16_t i = FindOnChannel(0, channel, -1); i >= 0; i = FindOnChannel(0, channel, i))
            action(i);
    }

    // The track in the slot, or null for an empty slot or an index outside the table.
    [[nodiscard]] Track* At(int16_t index) const;
    // The settings of a port and channel; null for a port that has none.
    [[nodiscard]] ChannelSetting* SettingsOf(uint16_t port, uint8_t channel) const;

    Track** tracks = nullptr; // capacity slots, null = empty
    ChannelSetting** portSettings = nullptr; // portCount arrays of kChannelsPerPort
    uint16_t capacity = 0;
    int16_t highest = -1; // highest index of a used track
    uint16_t count = 0; // allocated tracks
    uint16_t portCount = 0;

private:
    TrackTable() = default;
    [[nodiscard]] bool InTable(int16_t index) const { return index >= 0 && index < capacity; }
    void ChangeAudible(int16_t index, bool audible);
    void ClearFlagExcept(int16_t except, uint8_t flag, uint32_t mask, bool recomputeAudible);
    void DestroyTrack(int16_t index);
    [[nodiscard]] Track* MakeCopy(const Track& source) const;
    void LowerHighestPastEmpty();
};

// A notice with the mask for every track on the channel (of any port, as FindOnChannel matches).
void NotifyChannelTracks(TrackTable& table, uint16_t port, uint8_t channel, uint32_t mask);
