/*
 * Rewrites one input message for the thru port, sends it, then updates the record of sounding
 * notes. Holding or releasing follows a successful send, so a note-off that could not go out
 * leaves its note held. Both sides pack the same note-off word, which is how a release finds the
 * note its note-on left.
 */
#include "Thru.h"

#include "engine/MidiSend.h"
#include "engine/PlayerSteps.h"
#include "engine/ThruConfig.h"

namespace engine {

namespace {

    uint16_t HeldWord(uint8_t noteOffStatus, uint8_t note)
    {
        // Status 0x83 and note 0x3C give 0x3C83. A note-off status has bit 7 set, so no such word
        // is 0, the mark of a free place.
        return static_cast<uint16_t>(noteOffStatus | note << 8);
    }

} // namespace

void EchoThru(EngineShared& shared, ThruConfig& thru, uint8_t status, uint8_t data1, uint8_t data2)
{
    const uint8_t kind = static_cast<uint8_t>(status & 0xF0u);
    const bool note = kind == 0x80 || kind == 0x90;
    // Only notes are transposed: a controller or program number is no pitch.
    if (note)
        data1 = FoldNote(data1 + thru.transpose);
    // -1 keeps the input's own channel.
    if (thru.channel != -1)
        status = static_cast<uint8_t>(kind | (thru.channel & 0x0F));
    if (!SendOnPort(shared, thru.port, static_cast<uint32_t>(status | data1 << 8 | data2 << 16)))
        return;
    // A note-on with velocity 0 is a note-off: 0x93 releases the word made with 0x83.
    if (kind == 0x90 && data2 > 0)
        ThruHoldNote(shared, thru, status, data1);
    else if (note)
        ThruReleaseNote(thru, static_cast<uint8_t>(0x80u | (status & 0x0Fu)), data1);
}

void ThruHoldNote(EngineShared& shared, ThruConfig& thru, uint8_t status, uint8_t note)
{
    if (!thru.heldNotes || thru.poolSize == 0)
        return;
    const uint16_t word = HeldWord(static_cast<uint8_t>(status - 0x10), note);
    for (uint16_t i = 0; i < thru.poolSize; ++i) {
        if (thru.heldNotes[i] == 0) {
            thru.heldNotes[i] = word;
            return;
        }
    }
    if (thru.nextSlot >= thru.poolSize)
        thru.nextSlot = 0;
    uint16_t& oldest = thru.heldNotes[thru.nextSlot];
    SendHeldNoteOff(shared, thru.port, oldest);
    oldest = word;
    thru.nextSlot = static_cast<uint16_t>((thru.nextSlot + 1) % thru.poolSize);
}

void ThruReleaseNote(ThruConfig& thru, uint8_t status, uint8_t note)
{
    const uint16_t word = HeldWord(status, note);
    for (uint16_t i = 0; thru.heldNotes && i < thru.poolSize; ++i) {
        if (thru.heldNotes[i] == word) {
            thru.heldNotes[i] = 0;
            return;
        }
    }
}

} // namespace engine
