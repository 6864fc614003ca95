#pragma once
// Recording MIDI input into the take of a running recording, at interrupt time.

#include <cstdint>

class RecordBuffer;

namespace engine {

// Stores one channel message at the clock, pairing note-offs with their note-ons. Controllers 121
// and above (the channel mode messages) are not recorded. A note-on that finds 255 notes pending
// fails the take; a message the spare pool has no block for is lost and the take kept.
void RecordMessage(RecordBuffer& buffer, uint32_t clock, uint8_t status, uint8_t data1, uint8_t data2);

} // namespace engine
