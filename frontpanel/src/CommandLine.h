#pragma once
// BRISANTA's command line: which units open in which order, and what each player unit loads and
// does. Parsed once at start-up; the frame and the units query it while they open.

#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CommandLineEntry {
    uint8_t unit = 0; // 0 main panel, 1 mixer, 2 CD, 3 wave, 4 MIDI
    std::optional<std::string> listFile;
    uint16_t playMode = 4;
    int16_t track = 0;
    uint16_t stayStopped = 0;
    uint16_t autoMode = 0; // 0 none, 1 "a", 2 "m"
    int16_t autoInterval = -1;
};

// Units of the entries.
inline constexpr uint8_t kUnitMain = 0;
inline constexpr uint8_t kUnitMixer = 1;
inline constexpr uint8_t kUnitCd = 2;
inline constexpr uint8_t kUnitWave = 3;
inline constexpr uint8_t kUnitMidi = 4;

// What a query asks for.
enum class CommandLineKind : uint8_t { Order, ListFile, PlayMode, Track, StayStopped, AutoMode, AutoInterval };

// The longest list path kept, terminator excluded: the units' path buffers hold 146 characters.
inline constexpr size_t kMaxListPath = 145;

class CommandLine {
public:
    // Parses; a command line it cannot read shows "Invalid Command Line." and answers no query.
    explicit CommandLine(std::string_view text);

    bool Ok() const { return m_ok; }
    // The unit numbers of the five entries, in entry order; nothing while the line is invalid.
    std::optional<std::array<uint16_t, 5>> Order() const;
    // The first entry naming the unit; nothing while the line is invalid or no entry names it.
    const CommandLineEntry* EntryFor(uint8_t unit) const;
    // The C-style query: copies the answer to `out` (a 16-bit value, five for the order, a
    // 146-character buffer for the list file, a byte for the auto mode); nonzero when answered.
    BOOL Query(uint8_t unit, CommandLineKind kind, void* out) const;

private:
    bool Parse(std::string_view text);

    bool m_ok = true;
    std::array<CommandLineEntry, 5> m_entries {};
};
