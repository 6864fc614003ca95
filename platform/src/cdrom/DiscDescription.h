#pragma once
// A simulated audio disc as a small text file describes it: its table of contents in disc times
// and, per track, an optional WAV file heard while the track plays.
//
//   # comment
//   track 1 0:02.00 intro.wav
//   track 2 3:10.20
//   leadout 7:31.05
//
// Times are minute:second.frame (75 frames a second). Tracks are numbered one after another from
// any first number up to 99, start at 0:02.00 or later and in order, and the lead-out follows the
// last. A WAV path is taken relative to the description's folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::cdrom {

// Sectors as the drive counts them: 0 is disc time 0:02.00.
inline constexpr int32_t kSectorsPerSecond = 75;
inline constexpr int32_t kLeadInSectors = 150;

struct DiscTrack {
    int number = 0;
    int32_t startSector = 0;
    std::filesystem::path wav; // empty: the track is silent
};

struct DiscDescription {
    std::vector<DiscTrack> tracks;
    int32_t leadOutSector = 0;

    [[nodiscard]] int Lowest() const { return tracks.front().number; }
    [[nodiscard]] int Highest() const { return tracks.back().number; }
    // The track holding `sector` (the last one at or past the lead-out).
    [[nodiscard]] const DiscTrack& TrackAt(int32_t sector) const;
    [[nodiscard]] int32_t EndOf(const DiscTrack& track) const;
};

// Nullopt for a text that breaks any rule above.
[[nodiscard]] std::optional<DiscDescription> ParseDiscDescription(std::string_view text, const std::filesystem::path& folder);

// The drive's 32-bit disc address of a sector: frame, second, minute, 0 from the low byte up.
[[nodiscard]] uint32_t SectorToRedBook(int32_t sector);
// A span of sectors as minute, second, frame (no lead-in).
struct DiscTime {
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t frame = 0;
};
[[nodiscard]] DiscTime SectorsToTime(int32_t sectors);

} // namespace platform::cdrom
