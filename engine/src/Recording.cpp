// A take grows at its end through the buffer's exclusive cursor, with blocks only from the spare
// pool; note-ons wait in a fixed table for the note-offs that give them their durations.

#include "Recording.h"

#include "EngineApi.h"
#include "engine/RecordBuffer.h"

using namespace engine;

namespace {

constexpr uint8_t kFirstModeController = 121;
constexpr uint8_t kHeldReleaseVelocity = 64; // until a note-off gives the note its own
constexpr uint8_t kLoneNoteVelocity = 100;

uint8_t KindOf(uint8_t status)
{
    return static_cast<uint8_t>(status & 0xF0u);
}

// Ends the pending note of the number that began first, whatever its channel; a note-off whose
// note-on came before the take becomes a whole note from the take's start. 0, or the store's code.
// The table keeps the notes in the order they began: a note-off that passed over a later note of its
// number to end one that began long before could leave that later one longer than a duration holds,
// and a song saved with its notes ended in order would not come back as it was.
int16_t PairNoteOff(RecordBuffer& buffer, uint8_t status, uint8_t note, uint8_t velocity)
{
    RecordBuffer::PendingNote* const end = buffer.pending + buffer.pendingCount;
    for (RecordBuffer::PendingNote* entry = buffer.pending; entry != end; ++entry) {
        Event* stored = entry->note;
        if (stored->data1 != note)
            continue;
        stored->extra = NoteDuration(entry->start, buffer.current);
        if (KindOf(status) == 0x80)
            stored->data3 = velocity;
        // Step by step: the table rarely holds more than a chord, too few entries for a block move.
        for (; entry + 1 != end; ++entry)
            *entry = entry[1];
        --buffer.pendingCount;
        return 0;
    }
    TimedEvent lone;
    lone.data1 = note;
    lone.data2 = kLoneNoteVelocity;
    lone.data3 = velocity;
    lone.extra = NoteDuration(buffer.start, buffer.current);
    lone.status = static_cast<uint8_t>(0x90u | (status & 0x0Fu));
    lone.time = buffer.start;
    return EngInsertInOrder(&buffer.workCursor, &lone);
}

} // namespace

namespace engine {

void RecordMessage(RecordBuffer& buffer, uint32_t clock, uint8_t status, uint8_t data1, uint8_t data2)
{
    const uint8_t kind = KindOf(status);
    if (status < 0x80 || (kind == 0xB0 && data1 >= kFirstModeController))
        return;
    buffer.current = clock;
    // A message the store has no block for is lost, but does not fail the take: the dry pool has
    // stopped the transport, and what was recorded before is kept.
    if (kind == 0x80 || (kind == 0x90 && data2 == 0)) {
        (void)PairNoteOff(buffer, status, data1, data2);
        return;
    }
    const bool noteOn = kind == 0x90;
    // A note that finds the table full fails the take; it is stored all the same but waits for no
    // note-off, which would have no place to find it.
    const bool pendingFull = noteOn && buffer.pendingCount >= kMaxPendingNotes;
    if (pendingFull)
        buffer.failed = 1;
    TimedEvent event;
    event.data1 = data1;
    event.data2 = data2;
    event.data3 = noteOn ? kHeldReleaseVelocity : 0;
    event.status = status;
    event.time = clock;
    if (EngInsertEvent(&buffer.takeCursor, &event) != 0)
        return;
    // Appending leaves the cursor on the end marker right behind the new event.
    if (noteOn && !pendingFull)
        buffer.pending[buffer.pendingCount++] = RecordBuffer::PendingNote { buffer.takeCursor.current - 1, clock };
}

} // namespace engine

extern "C" int16_t EngPairNoteOff(RecordBuffer* buffer, const uint8_t* message)
{
    const int16_t result = PairNoteOff(*buffer, message[0], message[1], message[2]);
    if (result != 0)
        buffer->failed = 1;
    return result;
}
