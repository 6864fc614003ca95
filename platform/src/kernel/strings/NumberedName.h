#pragma once
// The text name of something named by number (a resource or a window property): "#12" for 12.

#include "platform/Types.h"

#include <string>

namespace platform {

// Appended, not joined to a literal with +: GCC 12 misreads that as overlapping copies.
[[nodiscard]] inline std::string NumberedName(LPCSTR name)
{
    return std::string("#").append(std::to_string(reinterpret_cast<uintptr_t>(name)));
}

} // namespace platform
