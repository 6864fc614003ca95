// Compiled into the engine library and into the sequencer's transport, which prepares players in
// window code exactly as the tick moves them on.

#include "engine/PlayerSteps.h"

#include "engine/TrackPlayState.h"

namespace engine {

namespace {

    constexpr int kHighestNote = 127;
    constexpr int kOctave = 12;
    constexpr uint8_t kChannelBits = 0x0F;

    // Relies on each block's last counted slot being its end marker; the status is not looked at.
    bool OnLastEndMarker(const EventCursor& cursor)
    {
        return cursor.current == cursor.block->events + cursor.block->count - 1 && !cursor.block->next;
    }

    // The forward step, passing over the end markers of blocks that are followed by others.
    void StepToNextEvent(EventCursor& cursor)
    {
        // On the list's last end marker neither branch moves the cursor and the condition ends the
        // loop, so stepping again stays there.
        do {
            if (cursor.current != cursor.block->events + cursor.block->count - 1) {
                ++cursor.current;
            } else if (cursor.block->next) {
                cursor.block = cursor.block->next;
                cursor.current = cursor.block->events;
            }
        } while (cursor.current->status == EK_END && !OnLastEndMarker(cursor));
    }

    int16_t PopFreeSlot(TrackPlayState& state)
    {
        return state.stackCount == 0 ? int16_t { -1 } : state.freeStack[--state.stackCount];
    }

    void PushFreeSlot(TrackPlayState& state, int16_t slot)
    {
        if (state.stackCount < state.stackCapacity)
            state.freeStack[state.stackCount++] = slot;
    }

    bool IsNoteOn(uint8_t status)
    {
        return (status & 0xF0u) == 0x90u;
    }

} // namespace

// Brings a note into 0 to 127 by whole octaves, rounding the number of octaves up, so it keeps its
// pitch class: 130 becomes 118 and -3 becomes 9.
uint8_t FoldNote(int note)
{
    if (note > kHighestNote)
        note -= kOctave * ((note - kHighestNote + kOctave - 1) / kOctave);
    if (note < 0)
        note += kOctave * ((-note + kOctave - 1) / kOctave);
    return static_cast<uint8_t>(note);
}

// Refreshes state.next from the cursor without moving it. A missing list or the final end marker
// yields kTrackExhausted, which the other steps test before they use the event.
void LoadEventUnderCursor(TrackPlayState& state)
{
    const EventCursor& cursor = state.cursor;
    if (!cursor.list) {
        state.next.time = kTrackExhausted;
        return;
    }
    const Event& event = *cursor.current;
    state.next = ToTimedEvent(event, OnLastEndMarker(cursor) ? kTrackExhausted : cursor.block->base + event.offset);
    if (!IsMidiStatus(state.next.status))
        return;
    // System messages have no channel to replace.
    if (state.channel != kKeepChannel && state.next.status < 0xF0)
        state.next.status = static_cast<uint8_t>((state.next.status & ~kChannelBits) | (state.channel & kChannelBits));
    // The port takes the place of the third data byte, and PrepareNextMessage passes it on as the
    // message's port.
    state.next.data3 = static_cast<uint8_t>(state.port);
}

// Transposes a loaded note-on and enters its note-off in the chain. It must run once per loaded
// event, since a second run would transpose again and take another slot.
void ScheduleNoteOff(TrackPlayState& state)
{
    TimedEvent& next = state.next;
    if (next.time == kTrackExhausted || !IsNoteOn(next.status))
        return;
    next.data1 = FoldNote(next.data1 + state.transpose);
    const int16_t slot = PopFreeSlot(state);
    if (slot < 0) {
        // With no slot free the note-on stays in next, but no note-off joins the chain.
        state.overflow = kOverflowed;
        return;
    }
    PendingNoteOff& noteOff = state.slots[slot];
    noteOff.velocity = state.cursor.current->data3; // the stored release velocity, not the port over it
    // A length of 0 counts as one clock. The note-off is queued before its note-on is sent, and a
    // later due time keeps PrepareNextMessage from releasing it first.
    noteOff.due = next.time + (next.extra == 0 ? 1u : next.extra);
    noteOff.note = next.data1;
    noteOff.status = static_cast<uint8_t>(next.status - 0x10);
    noteOff.port = static_cast<uint8_t>(state.port);
    noteOff.next = -1;
    // InsertPending needs a head that is due earlier than the new slot, so an empty chain and a
    // new earliest entry are settled here.
    if (state.head < 0 || state.slots[state.head].due >= noteOff.due) {
        noteOff.next = state.head;
        state.head = slot;
        return;
    }
    InsertPending(state, slot);
}

void LoadFollowingEvent(TrackPlayState& state)
{
    if (state.cursor.list)
        StepToNextEvent(state.cursor);
    LoadEventUnderCursor(state);
}

void LoadNextEvent(TrackPlayState& state)
{
    LoadFollowingEvent(state);
    ScheduleNoteOff(state);
}

// Links the slot behind entries due at the same clock: 20 put into 10, 20, 30 goes between 20 and
// 30. The head itself is never replaced.
void InsertPending(TrackPlayState& state, int16_t slot)
{
    const uint32_t due = state.slots[slot].due;
    int16_t at = state.head;
    while (state.slots[at].next >= 0 && state.slots[state.slots[at].next].due <= due)
        at = state.slots[at].next;
    state.slots[slot].next = state.slots[at].next;
    state.slots[at].next = slot;
}

// Takes the earliest note-off from the chain and returns its slot to the free stack. With an empty
// chain the message is left untouched.
bool PopPending(TrackPlayState& state, uint32_t& due, PlayerMessage& message)
{
    if (state.head < 0) {
        due = kTrackExhausted;
        return false;
    }
    const int16_t slot = state.head;
    const PendingNoteOff& noteOff = state.slots[slot];
    message = PlayerMessage { noteOff.status, noteOff.note, noteOff.velocity, noteOff.port };
    due = noteOff.due;
    state.head = noteOff.next;
    PushFreeSlot(state, slot);
    return true;
}

TrackPlayer* FindPlayer(const EngineShared& shared, uint16_t track)
{
    for (uint16_t i = 0; shared.engPlayers && i < shared.engPlayerCount; ++i) {
        TrackPlayer* player = shared.engPlayers[i];
        if (player && player->track == track)
            return player;
    }
    return nullptr;
}

// Fills the held message with whichever comes first, the earliest pending note-off or the prepared
// event, and sets its countdown. The player goes idle once both sources are used up.
void PrepareNextMessage(TrackPlayer& player)
{
    if (!player.playState) {
        player.state = kPlayerIdle;
        return;
    }
    TrackPlayState& state = *player.playState;
    const TimedEvent& next = state.next;
    player.heldDue = next.time;
    // A note-off due at the same clock as the next event goes first, so a repeated note is ended
    // before it is struck again. After the last event the remaining note-offs still come out.
    if (state.head >= 0 && (next.time == kTrackExhausted || next.time >= state.slots[state.head].due)) {
        PopPending(state, player.heldDue, player.message);
    } else if (next.time == kTrackExhausted) {
        player.state = kPlayerIdle;
        return;
    } else {
        // The message has to be copied first, because LoadNextEvent overwrites the event that next
        // refers to.
        player.message = PlayerMessage { next.status, next.data1, next.data2, next.data3 };
        LoadNextEvent(state);
    }
    // Counts from the previous message's due clock: 192 followed by 240 gives 48. Anything due no
    // later gets 0 instead of a wrapped difference.
    player.countdown = player.heldDue > player.lastDue ? player.heldDue - player.lastDue : 0;
    player.lastDue = player.heldDue;
}

// Gives out the note-offs a player still owes, one per call and without waiting for their due
// clocks; the player turns idle when none is left. A held message that is not a note-off is
// overwritten and so never sent.
uint8_t NextNoteOff(TrackPlayer& player)
{
    // Clearing the countdown marks this note-off as handed out, so the next call moves on to the
    // chain.
    if (player.countdown != 0 && (player.message.status & 0xF0u) == 0x80u) {
        player.countdown = 0;
        return player.state;
    }
    if (!player.playState || !PopPending(*player.playState, player.heldDue, player.message))
        player.state = kPlayerIdle;
    else
        player.countdown = 0;
    return player.state;
}

} // namespace engine
