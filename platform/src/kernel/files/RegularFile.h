#pragma once
// Opening a host file for the programs: only a regular file is opened. A named pipe or a device is
// refused before anything can wait on it, so no input a user names can freeze the desktop in open().

#include "kernel/files/UniqueFd.h"

#include <filesystem>
#include <sys/types.h>

namespace platform {

// Opens with the open(2) flags (close-on-exec added). On failure errno says why: EISDIR for a
// folder, ENXIO for anything else that is not a regular file.
[[nodiscard]] UniqueFd OpenRegularFile(const std::filesystem::path& path, int flags, mode_t createMode = 0);

} // namespace platform
