/*
 * Turns a disc description into a table of tracks and converts sectors to the address forms the
 * drive reports. The parser takes the text line by line and gives up at the first broken rule, so
 * a disc it returns has at least one track, consecutive numbers, rising start sectors and a
 * lead-out after the last. TrackAt(), EndOf() and the drive's own lookups rely on these properties
 * without checking them.
 */
#include "cdrom/DiscDescription.h"

#include <charconv>

namespace platform::cdrom {

namespace {

    constexpr int kMaxTrack = 99;
    constexpr int kMaxMinute = 99;

    std::string_view Trim(std::string_view s)
    {
        // Carriage returns count as blanks, so files with CRLF line ends parse the same.
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
            s.remove_suffix(1);
        return s;
    }

    // The next blank-separated word of `line`, taken off it.
    std::string_view NextWord(std::string_view& line)
    {
        // From "track 1 0:02.00" this takes "track" and leaves " 1 0:02.00". A used-up line gives
        // an empty word, which Number() and Time() refuse.
        line = Trim(line);
        size_t end = line.find_first_of(" \t");
        std::string_view word = line.substr(0, end);
        line = end == std::string_view::npos ? std::string_view() : line.substr(end);
        return word;
    }

    std::optional<int> Number(std::string_view text, int max)
    {
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used, so "12x" fails. The negative test is needed because
        // from_chars accepts a minus sign.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
            return std::nullopt;
        return value;
    }

    // "m:ss.ff" as a sector number (disc time less the lead-in).
    std::optional<int32_t> Time(std::string_view text)
    {
        size_t colon = text.find(':');
        size_t dot = text.find('.');
        if (colon == std::string_view::npos || dot == std::string_view::npos || dot < colon)
            return std::nullopt;
        auto minute = Number(text.substr(0, colon), kMaxMinute);
        auto second = Number(text.substr(colon + 1, dot - colon - 1), 59);
        auto frame = Number(text.substr(dot + 1), kSectorsPerSecond - 1);
        if (!minute || !second || !frame)
            return std::nullopt;
        // "3:10.20" is 190 * 75 + 20 - 150 = 14120. Times before 0:02.00 come out negative and are
        // left to the caller to refuse.
        return (*minute * 60 + *second) * kSectorsPerSecond + *frame - kLeadInSectors;
    }

} // namespace

const DiscTrack& DiscDescription::TrackAt(int32_t sector) const
{
    const DiscTrack* found = &tracks.front();
    // Starts are in rising order, so the last match is the track wanted. A sector before the first
    // track gives the first track.
    for (const DiscTrack& track : tracks)
        if (track.startSector <= sector)
            found = &track;
    return *found;
}

int32_t DiscDescription::EndOf(const DiscTrack& track) const
{
    // The index comes from the address, so the track must be an element of this disc's own vector,
    // not a copy.
    size_t index = static_cast<size_t>(&track - tracks.data());
    return index + 1 < tracks.size() ? tracks[index + 1].startSector : leadOutSector;
}

std::optional<DiscDescription> ParseDiscDescription(std::string_view text, const std::filesystem::path& folder)
{
    DiscDescription disc;
    bool leadOutSeen = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // A last line without a newline ends the loop by leaving the text empty.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        std::string_view keyword = NextWord(line);
        // Blank lines and comments were skipped above, so they may still follow the lead-out.
        if (leadOutSeen)
            return std::nullopt; // nothing follows the lead-out
        if (keyword == "track") {
            auto number = Number(NextWord(line), kMaxTrack);
            auto start = Time(NextWord(line));
            // The path is a single word: one containing a blank leaves text on the line, and the
            // test below rejects it.
            std::string_view wav = NextWord(line);
            if (!number || *number == 0 || !start || *start < 0 || !Trim(line).empty())
                return std::nullopt;
            // Numbers without gaps let the drive find a track by subtraction, and rising starts
            // mean that no track is empty.
            if (!disc.tracks.empty()
                && (*number != disc.tracks.back().number + 1 || *start <= disc.tracks.back().startSector))
                return std::nullopt;
            DiscTrack track { *number, *start, {} };
            if (!wav.empty())
                track.wav = folder / std::filesystem::path(std::string(wav));
            disc.tracks.push_back(std::move(track));
        } else if (keyword == "leadout") {
            auto start = Time(NextWord(line));
            if (!start || disc.tracks.empty() || *start <= disc.tracks.back().startSector || !Trim(line).empty())
                return std::nullopt;
            disc.leadOutSector = *start;
            leadOutSeen = true;
        } else {
            return std::nullopt;
        }
    }
    // Reached with the flag unset for an empty text or one cut short.
    if (!leadOutSeen)
        return std::nullopt;
    return disc;
}

uint32_t SectorToRedBook(int32_t sector)
{
    // Adding the lead-in makes sector 0 into 150 frames, that is 0:02.00 or 0x000200.
    int32_t frames = sector + kLeadInSectors;
    if (frames < 0)
        frames = 0;
    uint32_t minute = static_cast<uint32_t>(frames / (60 * kSectorsPerSecond));
    uint32_t second = static_cast<uint32_t>(frames / kSectorsPerSecond % 60);
    uint32_t frame = static_cast<uint32_t>(frames % kSectorsPerSecond);
    return (minute << 16) | (second << 8) | frame;
}

DiscTime SectorsToTime(int32_t sectors)
{
    if (sectors < 0)
        sectors = 0;
    // Sector 14120 gives 3:08.20. The minute wraps at 256 to fit its byte.
    return DiscTime { static_cast<uint8_t>(sectors / (60 * kSectorsPerSecond) % 256),
        static_cast<uint8_t>(sectors / kSectorsPerSecond % 60), static_cast<uint8_t>(sectors % kSectorsPerSecond) };
}

} // namespace platform::cdrom
