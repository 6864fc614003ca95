#pragma once
// Reads a whole input file (scripts, headers, bitmaps, icons) into memory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace rescomp {

// Files larger than this are refused: no resource of a 16-bit module comes near it.
inline constexpr uintmax_t kMaxInputFileBytes = 16u * 1024u * 1024u;

// nullopt when the file cannot be opened or read or is too large.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);

} // namespace rescomp
