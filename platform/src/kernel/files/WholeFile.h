#pragma once
// Reading a small host file whole, and replacing one whole so that a failure leaves the old file.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct WholeFile {
    enum class Status {
        Read,
        Missing, // neither the file nor, possibly, its folder exists
        Failed, // exists but cannot be read, is not a regular file, or is over the size limit
    };
    Status status = Status::Missing;
    std::string bytes;
};

[[nodiscard]] WholeFile ReadWholeFile(const std::filesystem::path& path, size_t maxBytes);

// Writes the bytes to a new file beside the target and renames it over the target, keeping the
// target's permissions. A symbolic link is followed, so the file it names is replaced.
[[nodiscard]] bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace platform
