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

// Writes the bytes to a new file made exclusively beside the target, flushes it to the disk and
// renames it over the target, keeping the target's permissions and, where allowed, its owner. A
// symbolic link is followed, so the file it names is replaced, except one that another user may have
// planted in a shared sticky folder such as /tmp. False, the target untouched, when such a link is
// in the way or the target is not a regular file or one the caller may not write (a file no one may
// write counts as read-only for the superuser too).
[[nodiscard]] bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes);
// The same for the file a DOS path names; false when the path names none.
[[nodiscard]] bool ReplaceDosFile(const char* dosPath, std::string_view bytes);

} // namespace platform
