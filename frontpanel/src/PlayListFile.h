#pragma once
// The play-list file: plain text, one full path per line ending in CR LF, and after the items one
// empty line for the list's end marker. Readers take white-space-separated tokens, so a path with
// a blank is kept between double quotes. Reading never writes the file.

#include "platform/Types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kWaveListExtension = ".zsl";
inline constexpr const char* kMidiListExtension = ".zml";
// Paths of this many characters or more fit no item buffer: the writer leaves them out and the
// reader skips them.
inline constexpr size_t kListPathLimit = 146;

struct PlayListSkip {
    enum class Reason : uint8_t {
        TooLong,
        NoFileName, // a drive or directory alone
        NotText, // control characters: the file is not a text file
        NoClosingQuote, // a double quote its line does not close
    };
    Reason reason;
    std::string token; // cut to a readable length for the report
};

struct PlayListContents {
    std::vector<std::string> paths; // the items in list order
    std::vector<PlayListSkip> skipped; // the first few skipped tokens
    size_t skippedCount = 0; // all of them
};

// The items of a list file's text; tokens that cannot be items are skipped and noted.
[[nodiscard]] PlayListContents ParsePlayListText(std::string_view text);
// The text of a list file for the items, end marker included; paths of kListPathLimit characters
// or more are left out.
[[nodiscard]] std::string FormatPlayListText(const std::vector<std::string>& paths);

// A list file longer than this is no play list: a list box holds far fewer items.
inline constexpr size_t kPlayListFileLimit = 1 << 20;

// True when the file can be opened for reading.
[[nodiscard]] bool FileExists(LPCSTR path);
// Reads an open list file to its end; nothing when the file runs past kPlayListFileLimit (it is not
// read further). An item whose file is missing stays: it may come back (a drive mounted later), and a
// list saved again must not lose it.
[[nodiscard]] std::optional<PlayListContents> ReadPlayList(HFILE file);

// Reads a list file through the drive mapping. False when the file cannot be opened or is refused as above.
[[nodiscard]] bool ReadPlayListFile(LPCSTR path, PlayListContents& contents);

// The user's report of what a load skipped; empty when nothing was skipped.
[[nodiscard]] std::string SkippedReport(const PlayListContents& contents);
