#pragma once
// Standard MIDI Files made for tests: one track at one tick a millisecond, so times read plainly.

#include "platform/Types.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::testing {

struct TestNote {
    uint8_t channel = 0;
    uint8_t key = 60;
    uint32_t startMs = 0;
    uint32_t durationMs = 100;
};

// A short MIDI message and when it is sent.
struct TimedMessage {
    uint32_t ms = 0;
    DWORD message = 0;
};

// A format 0 file with the notes (velocity 100) and the end of its track at `lengthMs`.
[[nodiscard]] std::string MidiFileWithNotes(const std::vector<TestNote>& notes, uint32_t lengthMs);
// A format 0 file of the messages, in time order, and the end of its track at `lengthMs`.
[[nodiscard]] std::string MidiFileOf(const std::vector<TimedMessage>& messages, uint32_t lengthMs);
void WriteTestFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace platform::testing
