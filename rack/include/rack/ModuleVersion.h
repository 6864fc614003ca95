#pragma once
// A loaded library's file version as its version resource gives it.

#include "platform/Types.h"

#include <cstdint>

struct LibraryVersion {
    uint16_t major = 1;
    uint16_t minor = 0;
};

// The high and low words of the file version's most significant double word; 1.0 when the
// resource cannot be read.
[[nodiscard]] LibraryVersion ModuleVersion(HINSTANCE module);

[[nodiscard]] constexpr bool VersionAtLeast(LibraryVersion version, uint16_t major, uint16_t minor)
{
    return version.major > major || (version.major == major && version.minor >= minor);
}
